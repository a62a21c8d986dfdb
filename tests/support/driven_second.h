/* The second of the test build's driven clock, kept in a file that the
 * program, the engines it starts and its later runs share: decimal
 * seconds, read and moved on under the file's lock. */
#ifndef QZL_TESTS_DRIVEN_SECOND_H
#define QZL_TESTS_DRIVEN_SECOND_H

#ifdef __cplusplus
extern "C" {
#endif

/* The variable that names the file. */
#define DRIVEN_CLOCK_VARIABLE "DRIVEN_CLOCK"

/* Reads the second in PATH into *SECOND, after moving it on by STEP; an
 * empty or new file starts at the wall clock's second. 0 on success, -1
 * when the file cannot be read or written (errno tells why). */
int driven_second(const char *path, int step, long long *second);

#ifdef __cplusplus
}
#endif

#endif
