// The quiescence and fixed-depth searches: stand pat, captures only, king
// captures, mate and stalemate values, the piece-key repetition test and the
// depth kept by checking moves.
#include <gtest/gtest.h>

#include "tests/search/search_fixture.h"

namespace {

const char* const HangingQueen = "4k3/8/8/3q4/8/8/8/3QK3 w - -";
const char* const Mated = "7k/6Q1/6K1/8/8/8/8/8 b - -";
const char* const Stalemated = "7k/5Q2/6K1/8/8/8/8/8 b - -";
// Nc7+ forks the king on e8 and the queen on a8; there is nothing to capture.
const char* const KnightFork = "q3k3/8/8/1N6/8/8/7P/4K3 w - -";

TEST(Quiescence, EmptyWindowCountsNothing) {
  TestSearch s;
  ASSERT_TRUE(s.Load(HangingQueen));
  s.Nodes = 0;
  EXPECT_EQ(s.Quiesce(50, 50), 50);
  EXPECT_EQ(s.Quiesce(60, 10), 60);
  EXPECT_EQ(s.Nodes, 0);
}

TEST(Quiescence, WinsAHangingQueen) {
  TestSearch s;
  ASSERT_TRUE(s.Load(HangingQueen));
  int stand = s.Evaluate();
  int v = s.Quiesce(-32001, 32001);
  EXPECT_GT(v, stand + 700);
  EXPECT_GT(v, 700);
  EXPECT_EQ(s.Ply, 0);
}

TEST(Quiescence, StandPatAboveBetaIsReturnedItself) {
  TestSearch s;
  ASSERT_TRUE(s.Load("4k3/8/8/8/8/8/8/3QK3 w - -"));
  int stand = s.Evaluate();
  ASSERT_GT(stand, 500);
  EXPECT_EQ(s.Quiesce(-100, 0), stand);
}

TEST(Quiescence, PushesNoPromotionWithoutCheck) {
  TestSearch s;
  ASSERT_TRUE(s.Load("7k/P7/8/8/8/8/8/4K3 w - -"));
  EXPECT_EQ(s.Quiesce(-32001, 32001), s.Evaluate());
}

TEST(Quiescence, MateAndStalemate) {
  TestSearch s;
  ASSERT_TRUE(s.Load(Mated));
  EXPECT_EQ(s.Quiesce(-32001, 32001), 1 - 32000);  // its own key counted
  // Stalemate is not seen without check: the stand-pat value stands.
  ASSERT_TRUE(s.Load(Stalemated));
  EXPECT_EQ(s.Quiesce(-32001, 32001), s.Evaluate());
  // In check with a legal move, at least the stand-pat value or alpha.
  ASSERT_TRUE(s.Load("r3k3/8/8/8/8/8/8/K7 w - -"));
  EXPECT_GE(s.Quiesce(-32001, 32001), s.Evaluate());
  EXPECT_EQ(s.Quiesce(5000, 5001), 5000);
}

TEST(Quiescence, RepeatedPieceKeyIsADraw) {
  TestSearch s;
  ASSERT_TRUE(s.Load(HangingQueen));
  s.PushKey(s.Key);
  s.Nodes = 0;
  EXPECT_EQ(s.Quiesce(-32001, 32001), 0);
  EXPECT_EQ(s.Nodes, 1);
  EXPECT_EQ(s.Ply, 1);
  // A full key on the path is another key: no draw.
  s.ClearPath();
  s.PushKey(s.FullKey());
  EXPECT_GT(s.Quiesce(-32001, 32001), 700);
}

TEST(BothSearches, KingCaptureEndsTheLine) {
  TestSearch s;
  // Invalid input: the side not to move is in check.
  if (!s.Load("4k3/8/8/8/8/8/8/4R1K1 w - -")) GTEST_SKIP() << "the board refuses such positions";
  EXPECT_EQ(s.Quiesce(-32001, 32001), 32000);
  EXPECT_EQ(s.SearchFixed(2, -32001, 32001), 32000);
  EXPECT_EQ(s.Ply, 0);
}

TEST(FixedDepth, NoLegalMoveWhateverTheWindow) {
  struct Case {
    const char* fen;
    int value;
  } cases[] = {{Mated, 1 - 32000}, {Stalemated, 0}};
  int windows[][2] = {{-32001, 32001}, {100, 200}, {-500, -400}};
  for (const Case& c : cases) {
    for (auto& w : windows) {
      TestSearch s;
      ASSERT_TRUE(s.Load(c.fen));
      for (int depth = 1; depth <= 3; depth++) EXPECT_EQ(s.SearchFixed(depth, w[0], w[1]), c.value);
    }
  }
}

TEST(FixedDepth, ChecksAreSearchedAtTheSameDepth) {
  // At depth 1 the fork is a check, so the reply is searched by the
  // fixed-depth search with the queen capture after it; quiescence alone
  // sees nothing to capture.
  TestSearch s;
  ASSERT_TRUE(s.Load(KnightFork));
  int quiet = s.Quiesce(-32001, 32001);
  EXPECT_LT(quiet, -300);
  int fixed = s.SearchFixed(1, -32001, 32001);
  EXPECT_GT(fixed, 100);
  EXPECT_EQ(s.Ply, 0);
}

TEST(FixedDepth, DeeperSearchSeesQuietMates) {
  // Ra7 then Rb8 mate: two quiet moves, found at depth 3 (the mating move
  // is a check and keeps its depth).
  TestSearch s;
  ASSERT_TRUE(s.Load("7k/8/8/8/8/8/1R6/R5K1 w - -"));
  EXPECT_LT(s.SearchFixed(1, -32001, 32001), 31000);
  // The mated position holds the fourth key of the line.
  EXPECT_EQ(s.SearchFixed(3, -32001, 32001), 32000 - 4);
}

TEST(BothSearches, MatesCountTheDistanceAsTheFullSearchDoes) {
  // Rxe8 mates on the back rank; a capture, so the quiescence search sees it.
  const char* const MateByCapture = "4q2k/6pp/8/8/8/8/8/K3R3 w - -";
  struct Case {
    const char* fen;
    int depth;  // 0: quiescence
    int pathKeys;
    int value;
  } cases[] = {
      {Mated, 0, 0, 1 - 32000},          {Mated, 0, 5, 6 - 32000},          {Mated, 2, 3, 4 - 32000},
      {MateByCapture, 0, 0, 32000 - 2},  {MateByCapture, 0, 7, 32000 - 9},  {MateByCapture, 1, 0, 32000 - 2},
      {MateByCapture, 3, 4, 32000 - 6},  {"7k/8/8/8/8/8/1R6/R5K1 w - -", 3, 2, 32000 - 6},
  };
  for (const Case& c : cases) {
    TestSearch s;
    ASSERT_TRUE(s.Load(c.fen));
    for (int i = 0; i < c.pathKeys; i++) s.PushKey(1000 + i);  // keys no position has
    int v = c.depth == 0 ? s.Quiesce(-32001, 32001) : s.SearchFixed(c.depth, -32001, 32001);
    EXPECT_EQ(v, c.value) << c.fen << " depth " << c.depth << " keys " << c.pathKeys;
    EXPECT_EQ(s.Ply, c.pathKeys);
    // The full search, from the same ply, gives the same distance.
    if (c.depth > 0) {
      char pv[1024] = "";
      EXPECT_EQ(s.Search(c.depth + 1, -999999, 999999, pv, 0), c.value) << c.fen;
    }
  }
}

}  // namespace
