// Tests of the platform layer on whichever platform it is built for: the
// clock runs forward, threads start with their argument, and the wake-up
// primitive neither loses a signal nor leaves a waiter of a broadcast asleep.
#include <gtest/gtest.h>

#include <atomic>

#include "tree/platform/platform.h"

namespace {

TEST(PlatformTest, ClockNeverRunsBackwards) {
  int last = NowMs();
  for (int i = 0; i < 1000; i++) {
    int now = NowMs();
    EXPECT_GE(now, last);
    last = now;
    YieldThread();
  }
}

struct Counter {
  std::atomic<int> Value{0};
};

int Increment(void* arg) {
  ((Counter*)arg)->Value++;
  return 0;
}

TEST(PlatformTest, ThreadsRunTheirEntryOnTheirArgument) {
  Counter c;
  for (int i = 0; i < 8; i++) ASSERT_TRUE(StartThread(Increment, &c));
  while (c.Value < 8) YieldThread();
  EXPECT_EQ(c.Value, 8);
}

// A waiter in the pattern of the worker records: under the lock, wait while
// the shared count has not reached its target.
struct Shared {
  CWakeup Wake;
  int Go = 0;                    // guarded by Wake's lock
  std::atomic<int> Waiting{0};   // waiters about to wait
  std::atomic<int> Woken{0};     // waiters that saw Go
  std::atomic<int> Ended{0};
};

int Waiter(void* arg) {
  Shared* s = (Shared*)arg;
  s->Wake.Lock();
  s->Waiting++;
  while (!s->Go) s->Wake.Wait();
  s->Woken++;
  s->Wake.Unlock();
  s->Ended++;
  return 0;
}

TEST(PlatformTest, SignalSentBeforeTheWaiterWaitsIsNotLost) {
  Shared s;
  ASSERT_TRUE(s.Wake.Create());
  s.Wake.Lock();
  s.Go = 1;
  s.Wake.Signal();
  s.Wake.Unlock();
  ASSERT_TRUE(StartThread(Waiter, &s));
  while (s.Ended < 1) YieldThread();
  EXPECT_EQ(s.Woken, 1);
  s.Wake.Destroy();
  EXPECT_FALSE(s.Wake.Exists());
}

TEST(PlatformTest, SignalWakesAWaitingThread) {
  Shared s;
  ASSERT_TRUE(s.Wake.Create());
  ASSERT_TRUE(StartThread(Waiter, &s));
  while (s.Waiting < 1) YieldThread();
  s.Wake.Lock();  // held once the waiter is inside Wait
  s.Go = 1;
  s.Wake.Signal();
  s.Wake.Unlock();
  while (s.Ended < 1) YieldThread();
  EXPECT_EQ(s.Woken, 1);
  s.Wake.Destroy();
}

TEST(PlatformTest, BroadcastWakesEveryWaiter) {
  Shared s;
  ASSERT_TRUE(s.Wake.Create());
  const int n = 4;
  for (int i = 0; i < n; i++) ASSERT_TRUE(StartThread(Waiter, &s));
  while (s.Waiting < n) YieldThread();
  s.Wake.Lock();
  s.Go = 1;
  s.Wake.Broadcast();
  s.Wake.Unlock();
  while (s.Ended < n) YieldThread();
  EXPECT_EQ(s.Woken, n);
  s.Wake.Destroy();
}

TEST(PlatformTest, PrimitiveCanBeCreatedAgainAfterDestroy) {
  CWakeup w;
  EXPECT_FALSE(w.Exists());
  for (int i = 0; i < 3; i++) {
    ASSERT_TRUE(w.Create());
    EXPECT_TRUE(w.Exists());
    w.Lock();
    w.Signal();
    w.Broadcast();
    w.Unlock();
    w.Destroy();
    EXPECT_FALSE(w.Exists());
  }
}

TEST(PlatformTest, IdleThreadStartsAndIsCancelled) {
  CancelIdleThread();  // none started: nothing to do
  for (int i = 0; i < 3; i++) {
    ASSERT_TRUE(StartIdleThread(nullptr));
    CancelIdleThread();
  }
  ASSERT_TRUE(StartIdleThread(nullptr));
  ASSERT_TRUE(StartIdleThread(nullptr));  // the first one is cancelled first
  CancelIdleThread();
  CancelIdleThread();
  EXPECT_EQ(IdleThreadMain(nullptr), 0);
}

}  // namespace
