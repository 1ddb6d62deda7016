// Evaluation paths allocate nothing and share no mutable state: each thread
// evaluating its own search object gets the single-threaded values.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "eval/eval.h"
#include "eval_fixture.h"
#include "positions.h"

namespace {
std::atomic<long> Allocations{0};
}

// Kept out of line so the compiler does not pair the malloc and free inside
// with the new and delete expressions that reach them.
__attribute__((noinline)) void* operator new(std::size_t n) {
  Allocations++;
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int PositionCount = sizeof EvalPositions / sizeof EvalPositions[0];

// Everything a static probe computes, folded into one number.
long ProbeTerms(CSearch& s) {
  long v = s.Evaluate();
  s.BuildAttackMaps();
  v = v * 31 + s.BestCaptureGain();
  v = v * 31 + s.Threats();
  v = v * 31 + s.LazyEval();
  return v;
}

}  // namespace

class EvalAllocationTest : public EvalTest {};

TEST_F(EvalAllocationTest, EvaluationPathsAllocateNothing) {
  CSearch s;
  for (int level : {0, 1, 2}) {
    SetEvalLevel(level);
    for (const char* fen : EvalPositions) {
      Set(s, fen);
      long before = Allocations.load();
      ProbeTerms(s);
      s.SwapOff(~u64(0), ~u64(0), 900);
      EXPECT_EQ(Allocations.load(), before) << fen;
    }
  }
}

class EvalThreadedTest : public EvalTest {};

TEST_F(EvalThreadedTest, ThreadsEvaluatingTheirOwnObjectsAgree) {
  std::vector<long> want(PositionCount);
  {
    CSearch s;
    for (int i = 0; i < PositionCount; i++) {
      Set(s, EvalPositions[i]);
      want[i] = ProbeTerms(s);
    }
  }
  const int threads = 4;
  std::vector<int> mismatches(threads, 0);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; t++) {
    pool.emplace_back([t, &want, &mismatches] {
      CSearch s;
      for (int round = 0; round < 3; round++)
        for (int i = (t * 37) % PositionCount, n = 0; n < PositionCount; n++, i = (i + 1) % PositionCount) {
          s.SetFen(EvalPositions[i]);
          if (ProbeTerms(s) != want[i]) mismatches[t]++;
        }
    });
  }
  for (std::thread& th : pool) th.join();
  for (int t = 0; t < threads; t++) EXPECT_EQ(mismatches[t], 0) << t;
}
