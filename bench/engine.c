/* The trivial engine of the benchmarks: it ignores its options, writes an
 * optional padding of per-match lines (env BENCH_REPORT_BYTES, default none)
 * and then a fixed result block of four words per robot, naming the robots
 * given on its command line. Built static so that its own start-up is as
 * cheap as a program's can be. For the parallel rows it can first sleep
 * (BENCH_SLEEP_MS) or keep a processor busy (BENCH_BURN_MS). With -c it
 * only lists each robot as compiled, as the engine's compile-only switch
 * does for a good robot, and takes no time. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static char buf[1 << 16];
static size_t used;

static void flush_buf(void) {
  size_t done = 0;
  while (done < used) {
    ssize_t n = write(1, buf + done, used - done);
    if (n <= 0) _exit(1);
    done += (size_t)n;
  }
  used = 0;
}

static void put(const char* s, size_t n) {
  if (used + n > sizeof buf) flush_buf();
  memcpy(buf + used, s, n);
  used += n;
}

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void take_time(void) {
  const char* sleep_ms = getenv("BENCH_SLEEP_MS");
  const char* burn_ms = getenv("BENCH_BURN_MS");
  if (sleep_ms) {
    long ms = atol(sleep_ms);
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
  }
  if (burn_ms) {
    const double until = now_ms() + (double)atol(burn_ms);
    volatile unsigned long spin = 0;
    while (now_ms() < until) ++spin;
  }
}

/* -c ROBOT...: a listing that compiles every robot. */
static int compile_only(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    char text[160];
    int n = snprintf(text, sizeof text, "Compiling %-20s\n  code utilization:   1%%   (  13 / 1000)\n\n", argv[i]);
    if (n > 0 && (size_t)n < sizeof text) put(text, (size_t)n);
  }
  flush_buf();
  return 0;
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (strcmp(argv[i], "-c") == 0) return compile_only(argc, argv);
  take_time();
  const char* pad = getenv("BENCH_REPORT_BYTES");
  long long bytes = pad ? atoll(pad) : 0;
  static const char line[] = "match 1: r1.r damage=100 r2.r damage=27 r3.r damage=0 r4.r damage=64\n";
  while (bytes > 0) {
    size_t n = sizeof line - 1;
    if ((long long)n > bytes) n = (size_t)bytes;
    put(line, n);
    bytes -= (long long)n;
  }
  put("\n", 1);
  int place = 1;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    char text[160];
    int n = snprintf(text, sizeof text, "%d: %s wins=%d ties=0\n", place, argv[i], place == 1);
    if (n > 0 && (size_t)n < sizeof text) put(text, (size_t)n);
    ++place;
  }
  flush_buf();
  return 0;
}
