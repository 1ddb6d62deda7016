// The platform layer: millisecond clock, processor yield, worker threads and
// their wake-up primitive. One implementation per platform (posix.cpp,
// win32.cpp), chosen by the build; nothing above this folder knows which.
#pragma once

// Milliseconds of a monotonic wall clock; only differences are meaningful.
int NowMs();

// Gives up the processor once; called between two polls of a flag.
void YieldThread();
