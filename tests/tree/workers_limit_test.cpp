// A worker start whose threads cannot be created: run in a child process
// whose address space has no room left for a thread's stack.
#include <gtest/gtest.h>

#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tree/workers.h"

namespace {

long AddressSpaceBytes() {
  FILE* f = fopen("/proc/self/statm", "r");
  if (!f) return -1;
  long pages = -1;
  if (fscanf(f, "%ld", &pages) != 1) pages = -1;
  fclose(f);
  return pages < 0 ? -1 : pages * sysconf(_SC_PAGESIZE);
}

}  // namespace

TEST(WorkerStart, ThreadsThatCannotBeCreatedLowerTheCountWithoutWaiting) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "an address-space limit would starve the sanitizer's own mappings";
#endif
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(30);  // a start that waits for a thread that never came would hang here
    long bytes = AddressSpaceBytes();
    if (bytes <= 0) _exit(100);
    rlimit r;
    r.rlim_cur = r.rlim_max = (rlim_t)bytes + (1 << 20);
    if (setrlimit(RLIMIT_AS, &r) != 0) _exit(100);
    StartWorkers(4);
    _exit(WorkerPool.Count);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the start crashed or hung";
  int count = WEXITSTATUS(status);
  if (count == 100 || count == 4) GTEST_SKIP() << "no address-space limit takes effect here";
  EXPECT_LT(count, 4);
  EXPECT_GE(count, 0);
}
