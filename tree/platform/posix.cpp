// POSIX platform layer: wall clock, yield, detached threads, and the worker
// wake-up primitive as a mutex with a condition variable.
#include "tree/platform/platform.h"

#include <new>

#include <pthread.h>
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

namespace {

struct ThreadStart {
  ThreadEntry Entry;
  void* Arg;
};

void* ThreadTrampoline(void* p) {
  ThreadStart start = *(ThreadStart*)p;
  delete (ThreadStart*)p;
  start.Entry(start.Arg);
  return nullptr;
}

struct WakeupObjects {
  pthread_mutex_t Mutex;
  pthread_cond_t Cond;
};

}  // namespace

bool StartThread(ThreadEntry entry, void* arg) {
  ThreadStart* start = new (std::nothrow) ThreadStart{entry, arg};
  if (!start) return false;
  pthread_t id;
  if (pthread_create(&id, nullptr, ThreadTrampoline, start) != 0) {
    delete start;
    return false;
  }
  // Never joined: detached, so that an ended worker leaves nothing behind.
  pthread_detach(id);
  return true;
}

int IdleThreadMain(void* /*arg*/) { return 0; }

namespace {

// Kept joinable, so that its id stays valid for the cancel after it has ended.
pthread_t IdleThreadId;
bool IdleThreadStarted = false;

void* IdleTrampoline(void* arg) {
  IdleThreadMain(arg);
  return nullptr;
}

}  // namespace

bool StartIdleThread(void* arg) {
  CancelIdleThread();
  if (pthread_create(&IdleThreadId, nullptr, IdleTrampoline, arg) != 0) return false;
  IdleThreadStarted = true;
  return true;
}

void CancelIdleThread() {
  if (!IdleThreadStarted) return;
  pthread_cancel(IdleThreadId);  // it may have ended already; the join reclaims it either way
  pthread_join(IdleThreadId, nullptr);
  IdleThreadStarted = false;
}

static_assert(sizeof(WakeupObjects) <= 192 && alignof(WakeupObjects) <= 16,
              "CWakeup::Storage too small for a mutex and a condition variable");

static WakeupObjects* Objects(unsigned char* storage) { return (WakeupObjects*)storage; }

CWakeup::CWakeup() : Created(0) {}

bool CWakeup::Create() {
  WakeupObjects* o = new (Storage) WakeupObjects;
  if (pthread_mutex_init(&o->Mutex, nullptr) != 0) return false;
  if (pthread_cond_init(&o->Cond, nullptr) != 0) {
    pthread_mutex_destroy(&o->Mutex);
    return false;
  }
  Created = 1;
  return true;
}

void CWakeup::Destroy() {
  if (!Created) return;
  pthread_cond_destroy(&Objects(Storage)->Cond);
  pthread_mutex_destroy(&Objects(Storage)->Mutex);
  Created = 0;
}

void CWakeup::Lock() { pthread_mutex_lock(&Objects(Storage)->Mutex); }
void CWakeup::Unlock() { pthread_mutex_unlock(&Objects(Storage)->Mutex); }
void CWakeup::Wait() { pthread_cond_wait(&Objects(Storage)->Cond, &Objects(Storage)->Mutex); }
void CWakeup::Signal() { pthread_cond_signal(&Objects(Storage)->Cond); }
void CWakeup::Broadcast() { pthread_cond_broadcast(&Objects(Storage)->Cond); }
