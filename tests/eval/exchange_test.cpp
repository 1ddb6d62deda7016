// Exchange and threat terms: SwapOff with its bound, BestCaptureGain,
// Threats, and the first-gain evaluator See.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_map>

#include "eval/eval.h"
#include "eval_fixture.h"

namespace {

constexpr u64 Bit(int i) { return u64(1) << i; }
constexpr u64 P = Bit(0), P2 = Bit(1), N = Bit(8), N2 = Bit(9), B = Bit(16), R = Bit(24), R2 = Bit(25),
              Q = Bit(32), K = Bit(40);

// The exchange minimax exactly as defined: every attacker at every level.
int ReferenceSwap(u64 own, u64 other, int target) {
  int result = 0;
  for (int i = 0; i <= 40; i++) {
    if (!(own & Bit(i))) continue;
    int v = target - ReferenceSwap(other, own & ~Bit(i), SwapValue[i]);
    result = std::max(result, v);
  }
  return result;
}

// The same minimax over attacker counts by value group (one decimal digit
// each), memoised, for sets too large for ReferenceSwap.
typedef std::unordered_map<uint64_t, int> SwapMemo;
int GroupedSwap(uint64_t own, uint64_t other, int target, SwapMemo& memo) {
  static const int values[6] = {100, 320, 330, 500, 900, 32000};
  uint64_t key = (own * 1000000 + other) * 40000 + (uint64_t)target;
  auto it = memo.find(key);
  if (it != memo.end()) return it->second;
  int result = 0;
  uint64_t digit = 1;
  for (int g = 0; g < 6; g++, digit *= 10) {
    if ((own / digit) % 10 == 0) continue;
    result = std::max(result, target - GroupedSwap(other, own - digit, values[g], memo));
  }
  memo[key] = result;
  return result;
}

uint64_t Groups(u64 set) {
  uint64_t n = 0, digit = 1;
  for (int g = 0; g < 6; g++, digit *= 10)
    for (int i = 8 * g; i < 8 * g + 8 && i <= 40; i++)
      if (set & Bit(i)) n += digit;
  return n;
}

u64 RandomSet(std::mt19937& rng, int maxBits) {
  u64 set = 0;
  int n = (int)(rng() % (maxBits + 1));
  while (__builtin_popcountll(set) < n) set |= Bit((int)(rng() % 41));
  return set;
}

// See as defined: the first positive capture in bit order.
int ReferenceSee(int own, int other, int target) {
  for (int i = 0; i < 16; i++) {
    if (!(own & (1 << i))) continue;
    int r = target - ReferenceSee(other, own & ~(1 << i), SeeValues[i]);
    if (r > 0) return r;
  }
  return 0;
}

}  // namespace

class ExchangeTest : public EvalTest {};

TEST_F(ExchangeTest, SwapOffWorkedCases) {
  struct Case {
    u64 own, other;
    int target, want;
  };
  const Case cases[] = {
      {0, P | N, 900, 0},          // nothing to capture with
      {P | Q, N, 0, 0},            // nothing to win
      {P, 0, 900, 900},            // undefended queen taken by a pawn
      {P, P2, 320, 220},           // knight defended by a pawn
      {N, P, 100, 0},              // pawn defended by a pawn: 100 - 320 < 0
      {K, P, 100, 0},              // the king may not take a defended pawn
      {K, 0, 100, 100},            // but takes an undefended one
      {P | Q, N, 500, 500},        // pawn takes, the knight does not recapture
      {Q, N, 500, 0},              // queen alone: 500 - (900 - 0) < 0
      {R | R2, N | N2, 330, 0},    // RxB loses the rook to the first knight
      {N | R, B | R2, 500, 180},   // NxR and a recapture (320); RxR only nets 10
  };
  CSearch s;
  for (const Case& c : cases) {
    EXPECT_EQ(s.SwapOff(c.own, c.other, c.target), ReferenceSwap(c.own, c.other, c.target));
    EXPECT_EQ(s.SwapOff(c.own, c.other, c.target), c.want) << std::hex << c.own << " " << c.other;
  }
}

TEST_F(ExchangeTest, SwapOffEqualsTheFullMinimaxOnOrdinarySquares) {
  std::mt19937 rng(12345);
  const int targets[5] = {100, 320, 330, 500, 900};
  CSearch s;
  for (int n = 0; n < 3000; n++) {
    u64 own = RandomSet(rng, 4), other = RandomSet(rng, 4);
    int target = targets[rng() % 5];
    int calls = 0;
    int got = SwapOffCounted(own, other, target, &calls);
    ASSERT_EQ(got, ReferenceSwap(own, other, target)) << std::hex << own << " " << other << std::dec << " " << target;
    ASSERT_LT(calls, SwapCallBudget);  // never near the cut-off
    ASSERT_EQ(s.SwapOff(own, other, target), got);
  }
}

TEST_F(ExchangeTest, SwapOffIsBoundedOnCrowdedSquares) {
  // Full minimax would take about two million calls for six against six and
  // astronomically many for the sets below.
  const u64 full = (u64(1) << 41) - 1;
  struct Case {
    u64 own, other;
  };
  const Case cases[] = {
      {0x3F3F3F3F3Full, 0x3F3F3F3F3Full},  // six of each kind a side
      {full, full},                        // every bit
      {full, P},
      {Bit(32) | Bit(33) | Bit(34) | Bit(35) | Bit(36) | Bit(37), Bit(24) | Bit(25) | Bit(26) | Bit(27) | Bit(28)},
  };
  for (const Case& c : cases) {
    for (int target : {100, 500, 900}) {
      int calls = 0;
      int got = SwapOffCounted(c.own, c.other, target, &calls);
      EXPECT_LE(calls, SwapCallBudget + 100) << std::hex << c.own;
      EXPECT_GE(got, 0);
      EXPECT_LE(got, target);
    }
  }
  // Bits above the king's are not attackers.
  CSearch s;
  EXPECT_EQ(s.SwapOff(~full, 0, 900), 0);
  EXPECT_EQ(s.SwapOff(P | ~full, 0, 900), 900);
}

// Squares with up to ten attackers a side, compared with the minimax over
// attacker counts: the values stay exact well beyond ordinary squares.
TEST_F(ExchangeTest, SwapOffStaysExactOnBusySquares) {
  std::mt19937 rng(2024);
  const int targets[5] = {100, 320, 330, 500, 900};
  int maxCalls = 0;
  for (int n = 0; n < 400; n++) {
    u64 own = RandomSet(rng, 10), other = RandomSet(rng, 10);
    int target = targets[rng() % 5];
    int calls = 0;
    int got = SwapOffCounted(own, other, target, &calls);
    maxCalls = std::max(maxCalls, calls);
    SwapMemo memo;
    ASSERT_EQ(got, GroupedSwap(Groups(own), Groups(other), target, memo)) << std::hex << own << " " << other;
  }
  EXPECT_LE(maxCalls, SwapCallBudget + 100);
  printf("most calls on a busy square: %d\n", maxCalls);
}

TEST_F(ExchangeTest, BestCaptureGainAndThreats) {
  struct Case {
    const char* fen;
    int gain, threats;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/R3K3 w - -", 0, 0},                 // black has only its king
      {"4k3/8/8/8/8/8/8/R3K3 b - -", 0, 0},                 // black has only its king
      {"4k3/8/8/8/N7/8/8/4K3 w - -", 0, 6},                 // one undefended knight
      {"7k/8/8/8/8/1n6/8/R5K1 w - -", 0, 31},               // rook hangs to a knight
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - -", 900, 100 / 16},     // pawn takes the queen
      {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - -", 220, 0},          // knight defended by a pawn
      {"4k3/8/2p5/3n4/4P3/8/8/4K3 b - -", 0, 220 / 16},     // black's view of the same
  };
  CSearch s;
  for (const Case& c : cases) {
    Set(s, c.fen);
    s.BuildAttackMaps();
    EXPECT_EQ(s.BestCaptureGain(), c.gain) << c.fen;
    EXPECT_EQ(s.Threats(), c.threats) << c.fen;
  }
}

TEST_F(ExchangeTest, UndefendedPenaltiesAreReadAtEveryCall) {
  struct Case {
    const char* fen;
    int want;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/Q3K3 w - -", 1},  {"4k3/8/8/8/8/8/8/R3K3 w - -", 2},
      {"4k3/8/8/8/8/8/8/B3K3 w - -", 4},  {"4k3/8/8/8/8/8/8/N3K3 w - -", 8},
      {"4k3/8/8/8/8/8/P7/4K3 w - -", 16}, {"4k3/8/8/8/8/8/8/3QK3 w - -", 0},  // the king defends d1
      {"q3k3/8/8/8/8/8/8/4K3 b - -", 1},  {"4k3/p7/8/8/8/8/8/4K3 b - -", 16},
  };
  CSearch s;
  for (const Case& c : cases) {
    Set(s, c.fen);
    s.BuildAttackMaps();
    ParamValues[ParQUndefend] = 1;
    ParamValues[ParRUndefend] = 2;
    ParamValues[ParBUndefend] = 4;
    ParamValues[ParNUndefend] = 8;
    ParamValues[ParPUndefend] = 16;
    EXPECT_EQ(s.Threats(), c.want) << c.fen;
    ParamValues[ParPUndefend] = 32;
    EXPECT_EQ(s.Threats(), c.want == 16 ? 32 : c.want) << c.fen;
  }
}

TEST_F(ExchangeTest, SideTestsDifferInFormButAgree) {
  CSearch s;
  Set(s, "4k3/8/2p5/3n4/4P3/8/8/4K3 w - -");
  s.BuildAttackMaps();
  s.Side = 2;
  int gainBlack = s.BestCaptureGain();
  int threatsBlack = s.Threats();
  s.Side = 1;
  int gainWhite = s.BestCaptureGain();
  int threatsWhite = s.Threats();
  for (int side : {0, 3, 7}) {
    s.Side = side;
    EXPECT_EQ(s.BestCaptureGain(), gainBlack) << side;  // anything but 1 is black
    EXPECT_EQ(s.Threats(), threatsWhite) << side;       // anything but 2 is white
  }
  EXPECT_NE(gainBlack, gainWhite);
  EXPECT_NE(threatsBlack, threatsWhite);
}

TEST_F(ExchangeTest, SeeTakesTheFirstGain) {
  EXPECT_EQ(SeeValue(0), 100);
  EXPECT_EQ(SeeValue(9), 320);
  EXPECT_EQ(SeeValue(11), 330);
  EXPECT_EQ(SeeValue(13), 500);
  EXPECT_EQ(SeeValue(14), 900);
  EXPECT_EQ(SeeValue(15), 30000);
  EXPECT_EQ(SeeValue(16), 0);
  EXPECT_EQ(SeeValue(0xFFFFFFFFu), 0);
  EXPECT_EQ(See(1, 0, 320), 320);
  EXPECT_EQ(See(1 << 8, 1, 100), 0);  // knight takes a defended pawn: loses
  EXPECT_EQ(See(0, 1, 900), 0);
  std::mt19937 rng(777);
  for (int n = 0; n < 3000; n++) {
    int own = 0, other = 0;
    for (int k = (int)(rng() % 5); k > 0; k--) own |= 1 << (rng() % 16);
    for (int k = (int)(rng() % 5); k > 0; k--) other |= 1 << (rng() % 16);
    int target = (int)(rng() % 1000);
    ASSERT_EQ(See(own, other, target), ReferenceSee(own, other, target)) << own << " " << other;
  }
  int calls = 0;
  SeeCounted(0xFFFF, 0xFFFF, 100, &calls);
  EXPECT_LE(calls, SwapCallBudget + 100);
  EXPECT_GE(See(-1, -1, 900), 0);  // bits above 15 are not attackers
}
