// POSIX platform layer.
#include "tree/platform/platform.h"

#include <sched.h>
#include <time.h>

static long long MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

int NowMs() {
  // UCI time is wall time: a monotonic clock, not the process's processor
  // time, which runs fast while workers are busy and slow on a loaded machine.
  // Counted from the first call so that the int never overflows in practice.
  static const long long base = MonotonicMs();
  return (int)(MonotonicMs() - base);
}

void YieldThread() { sched_yield(); }
