/* Prints time(NULL) and the value time() stores through its argument. */
#include <stdio.h>
#include <time.h>

int main(void) {
  time_t stored = 0;
  time_t returned = time(&stored);
  printf("%lld %lld\n", (long long)time(NULL), (long long)(stored == returned ? stored : -1));
  return 0;
}
