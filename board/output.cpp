// Shared output routine.
#include "board/output.h"

#include <cstdarg>
#include <cstdio>

// Without the flush, text sent to a pipe could wait in the buffer.
void Print(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vprintf(fmt, args);
  va_end(args);
  fflush(stdout);
}
