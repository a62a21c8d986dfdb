/* The least a start-up can do with a results archive: read it once in
 * 64 KiB blocks, split each row into its fields, find each robot by name and
 * fingerprint, and credit each combination's first complete set of runs
 * (runs 1 to RUNS of one entry, one after another) to the robots' counters.
 *
 * Usage: archive_floor FILE RUNS NAME SOURCE [NAME SOURCE]...
 * Prints the combinations credited and the matches counted. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kFields = 24, kRobots = 32, kSlots = 1 << 16 };

struct Set {
  uint32_t combination; /* 0: free slot */
  int complete;
  long long entry, next;
  long long matches;
  long long wins[4], ties[4];
  int robot[4];
};

static struct Set sets[kSlots];
static const char* names[kRobots];
static const char* sources[kRobots];
static int robots;
static long long runs_per_set;
static long long counters[kRobots][3];
static long credited;

static struct Set* slot_of(uint32_t combination) {
  uint32_t h = combination * 2654435761u;
  for (uint32_t i = h >> 16;; i = (i + 1) & (kSlots - 1)) {
    if (sets[i].combination == combination) return &sets[i];
    if (sets[i].combination == 0) {
      sets[i].combination = combination;
      return &sets[i];
    }
  }
}

static int robot_of(const char* name, size_t n, const char* source, size_t m) {
  for (int r = 0; r < robots; ++r)
    if (strlen(names[r]) == n && memcmp(names[r], name, n) == 0 && strlen(sources[r]) == m &&
        memcmp(sources[r], source, m) == 0)
      return r;
  return -1;
}

static void take_row(char** f, size_t* len) {
  const long long matches = atoll(f[2]), entry = atoll(f[4]), run = atoll(f[5]);
  uint32_t combination = 0;
  int robot[4];
  for (int p = 0; p < 4; ++p) {
    robot[p] = robot_of(f[6 + 4 * p], len[6 + 4 * p], f[7 + 4 * p], len[7 + 4 * p]);
    if (robot[p] < 0) return;
    combination |= 1u << robot[p];
  }
  struct Set* s = slot_of(combination);
  if (s->complete) return;
  if (run == 1) {
    s->entry = entry;
    s->next = 1;
    s->matches = 0;
    memset(s->wins, 0, sizeof s->wins);
    memset(s->ties, 0, sizeof s->ties);
  } else if (s->entry != entry || s->next != run) {
    s->next = 0;
    return;
  }
  s->matches += matches;
  for (int p = 0; p < 4; ++p) {
    s->robot[p] = robot[p];
    s->wins[p] += atoll(f[8 + 4 * p]);
    s->ties[p] += atoll(f[9 + 4 * p]);
  }
  s->next = run + 1;
  if (run < runs_per_set) return;
  s->complete = 1;
  ++credited;
  for (int p = 0; p < 4; ++p) {
    counters[s->robot[p]][0] += s->matches;
    counters[s->robot[p]][1] += s->wins[p];
    counters[s->robot[p]][2] += s->ties[p];
  }
}

/* One row, without its line end, cut into fields in place. */
static void take_line(char* line, size_t n, int header) {
  char* f[kFields + 1];
  size_t len[kFields + 1];
  int count = 0;
  char* start = line;
  for (size_t i = 0; i <= n && count <= kFields; ++i)
    if (i == n || line[i] == ',') {
      f[count] = start;
      len[count] = (size_t)(line + i - start);
      line[i] = '\0';
      ++count;
      start = line + i + 1;
    }
  if (!header && count == kFields) take_row(f, len);
}

int main(int argc, char** argv) {
  if (argc < 5 || argc % 2 == 0) {
    fprintf(stderr, "usage: archive_floor FILE RUNS NAME SOURCE [NAME SOURCE]...\n");
    return 2;
  }
  runs_per_set = atoll(argv[2]);
  for (int i = 3; i + 1 < argc && robots < kRobots; i += 2, ++robots) {
    names[robots] = argv[i];
    sources[robots] = argv[i + 1];
  }
  int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  static char buf[(1 << 16) + 4096];
  size_t kept = 0;
  int header = 1;
  for (ssize_t got; (got = read(fd, buf + kept, (1 << 16))) > 0;) {
    size_t end = kept + (size_t)got, from = 0;
    for (size_t i = 0; i < end; ++i)
      if (buf[i] == '\n') {
        const size_t n = i > from && buf[i - 1] == '\r' ? i - 1 - from : i - from;
        take_line(buf + from, n, header);
        header = 0;
        from = i + 1;
      }
    kept = end - from;
    memmove(buf, buf + from, kept);
    if (kept > 4096) return 1; /* no row is that long */
  }
  close(fd);
  long long matches = 0;
  for (int r = 0; r < robots; ++r) matches += counters[r][0];
  printf("%ld %lld\n", credited, matches);
  return 0;
}
