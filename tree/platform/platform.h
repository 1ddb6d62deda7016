// The platform layer: millisecond clock, processor yield, worker threads and
// their wake-up primitive. One implementation per platform (posix.cpp,
// win32.cpp), chosen by the build; nothing above this folder knows which.
#pragma once

// Milliseconds of a monotonic wall clock; only differences are meaningful.
int NowMs();

// Gives up the processor once; called between two polls of a flag.
void YieldThread();

// Starts a thread running entry(arg) with default attributes and stack size.
// The thread is never joined: it ends by returning, and whoever waits for it
// polls a flag that it clears. False when the thread could not be created.
typedef int (*ThreadEntry)(void* arg);
bool StartThread(ThreadEntry entry, void* arg);

// The idle thread: StartIdleThread starts one thread running IdleThreadMain,
// which ends at once, and CancelIdleThread cancels it and gives its resources
// back (nothing when none was started). Nothing in the engine calls them.
int IdleThreadMain(void* arg);
bool StartIdleThread(void* arg);
void CancelIdleThread();

// A wake-up primitive with its lock, one per worker record: the waiting side
// takes the lock, tests its condition and calls Wait while it does not hold;
// the waking side changes the condition under the lock and calls Signal (one
// waiter) or Broadcast (all). A signal sent before the waiter waits is never
// lost. POSIX implements it with a mutex and a condition variable; Windows
// with an auto-reset event (Wait = unlock, wait for the event, lock again),
// the lock being one of its own.
class CWakeup {
 public:
  CWakeup();
  // Creates the primitive; false on failure. Must not be called while the
  // primitive exists (Destroy first).
  bool Create();
  void Destroy();
  bool Exists() const { return Created != 0; }
  void Lock();
  void Unlock();
  // The three below are called with the lock held.
  void Wait();
  void Signal();
  void Broadcast();

 private:
  int Created;
  // Room for the platform's objects (mutex and condition variable, or event
  // and critical section); each implementation checks that they fit.
  alignas(16) unsigned char Storage[192];
};
