// Windows platform layer: performance-counter clock, yield, threads, and the
// worker wake-up primitive as an auto-reset event guarded by a critical section.
#include "tree/platform/platform.h"

#include <ctime>
#include <new>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

struct Clock {
  double Frequency;  // counts per second; -1 when the counter is unusable
  LONGLONG Base;     // counter value at the first call
};

Clock StartClock() {
  Clock c{-1.0, 0};
  LARGE_INTEGER f, now;
  if (QueryPerformanceFrequency(&f) && f.QuadPart > 0 && QueryPerformanceCounter(&now)) {
    c.Frequency = (double)f.QuadPart;
    c.Base = now.QuadPart;
  }
  return c;
}

}  // namespace

int NowMs() {
  // Wall-clock milliseconds from the first call. The first caller is the main
  // thread before any probe is handed out; the static is thread-safe anyway.
  static const Clock clock = StartClock();
  if (clock.Frequency > 0) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (int)((double)(now.QuadPart - clock.Base) * 1000.0 / clock.Frequency);
  }
  // The C runtime's clock counts wall time since the process started here.
  return (int)((double)std::clock() * 1000.0 / CLOCKS_PER_SEC);
}

void YieldThread() { Sleep(0); }

namespace {

struct ThreadStart {
  ThreadEntry Entry;
  void* Arg;
};

DWORD WINAPI ThreadTrampoline(LPVOID p) {
  ThreadStart start = *(ThreadStart*)p;
  delete (ThreadStart*)p;
  return (DWORD)start.Entry(start.Arg);
}

// The lock guards the caller's condition and the two counters; the event
// carries the wake-up itself, and being auto-reset it keeps a signal set
// before the waiter arrives.
struct WakeupObjects {
  CRITICAL_SECTION Section;
  HANDLE Event;
  int Waiters;      // threads inside Wait
  int ToWake;       // waiters a Broadcast has yet to release
};

}  // namespace

bool StartThread(ThreadEntry entry, void* arg) {
  ThreadStart* start = new (std::nothrow) ThreadStart{entry, arg};
  if (!start) return false;
  // Default security and stack size.
  HANDLE h = CreateThread(nullptr, 0, ThreadTrampoline, start, 0, nullptr);
  if (!h) {
    delete start;
    return false;
  }
  // Never joined: the handle is not needed, and closing it does not end the thread.
  CloseHandle(h);
  return true;
}

int IdleThreadMain(void* /*arg*/) { return 0; }

namespace {

HANDLE IdleThreadHandle = nullptr;

DWORD WINAPI IdleTrampoline(LPVOID arg) { return (DWORD)IdleThreadMain(arg); }

}  // namespace

bool StartIdleThread(void* arg) {
  CancelIdleThread();
  IdleThreadHandle = CreateThread(nullptr, 0, IdleTrampoline, arg, 0, nullptr);
  return IdleThreadHandle != nullptr;
}

void CancelIdleThread() {
  if (!IdleThreadHandle) return;
  // Windows has no cancellation point to stop at; the thread ends at once by
  // itself, so waiting for it ends it as surely and leaves nothing behind.
  WaitForSingleObject(IdleThreadHandle, INFINITE);
  CloseHandle(IdleThreadHandle);
  IdleThreadHandle = nullptr;
}

static_assert(sizeof(WakeupObjects) <= 192 && alignof(WakeupObjects) <= 16,
              "CWakeup::Storage too small for an event and a critical section");

static WakeupObjects* Objects(unsigned char* storage) { return (WakeupObjects*)storage; }

CWakeup::CWakeup() : Created(0) {}

bool CWakeup::Create() {
  WakeupObjects* o = new (Storage) WakeupObjects;
  // Unnamed, auto-reset, not signalled.
  o->Event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!o->Event) return false;
  InitializeCriticalSection(&o->Section);
  o->Waiters = 0;
  o->ToWake = 0;
  Created = 1;
  return true;
}

void CWakeup::Destroy() {
  if (!Created) return;
  DeleteCriticalSection(&Objects(Storage)->Section);
  CloseHandle(Objects(Storage)->Event);
  Created = 0;
}

void CWakeup::Lock() { EnterCriticalSection(&Objects(Storage)->Section); }
void CWakeup::Unlock() { LeaveCriticalSection(&Objects(Storage)->Section); }

void CWakeup::Wait() {
  WakeupObjects* o = Objects(Storage);
  o->Waiters++;
  LeaveCriticalSection(&o->Section);
  WaitForSingleObject(o->Event, INFINITE);
  EnterCriticalSection(&o->Section);
  o->Waiters--;
  // An auto-reset event releases one waiter per set: a broadcast passes the
  // wake-up on from one released waiter to the next.
  if (o->ToWake > 0 && --o->ToWake > 0) SetEvent(o->Event);
}

void CWakeup::Signal() { SetEvent(Objects(Storage)->Event); }

void CWakeup::Broadcast() {
  WakeupObjects* o = Objects(Storage);
  o->ToWake = o->Waiters;
  SetEvent(o->Event);
}
