// The shared output routine for UCI replies and info lines: printf-like,
// writes to standard output and flushes at once.
#pragma once

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void Print(const char* fmt, ...);
