// Invariant checks of the tree searches. The Linux build keeps them in every
// build type (NDEBUG does not remove them): a failed check names the file,
// line and function and ends the program. The Windows build has none.
#pragma once

#ifdef _WIN32
#define VK_CHECK(cond) ((void)0)
#else
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void CheckFailed(const char* cond, const char* file, int line, const char* func) {
  fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", file, line, func, cond);
  fflush(stderr);
  abort();
}

#define VK_CHECK(cond) ((cond) ? (void)0 : CheckFailed(#cond, __FILE__, __LINE__, __PRETTY_FUNCTION__))
#endif
