// Iterative deepening and the probes: known mates, the printed lines, the
// iteration limits, the probe depth codes with their sign rule, and the
// recursion bound on lines of checks.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e.h"
#include "tests/search/search_fixture.h"

namespace {

const char* const MateIn1 = "6k1/5ppp/8/8/8/8/q7/3R2K1 w - -";
const char* const MateIn2 = "7k/8/8/8/8/8/1R6/R5K1 w - -";
const char* const MateIn3 = "8/7k/8/8/8/8/R7/1R4K1 w - -";
const char* const Mated = "7k/6Q1/6K1/8/8/8/8/8 b - -";
const char* const Stalemated = "7k/5Q2/6K1/8/8/8/8/8 b - -";
const char* const QueenUp = "4k3/8/8/8/8/8/8/3QK3 w - -";
// White is a queen down and keeps checking the open black king.
const char* const Checks = "7k/6p1/5Q2/8/8/8/qr6/6K1 w - -";
// Qe8+ Kh7 Qh5+ Kg8 repeats for ever: white's only way not to lose.
const char* const Perpetual = "6k1/6p1/5p2/7Q/8/8/rr6/6K1 w - -";

int Count(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) n++;
  return n;
}

// What Think prints from fen up to depth, without a time limit.
std::string ThinkAloud(TestSearch& s, const char* fen, int depth) {
  if (!s.Load(fen)) return "refused";
  s.TimeLimit = 0;
  s.MaxDepth = depth;
  s.Quiet = 0;
  testing::internal::CaptureStdout();
  s.Think();
  return testing::internal::GetCapturedStdout();
}

TEST(Think, FindsMates) {
  struct Case {
    const char* fen;
    int depth;
    int plies;               // the mate's length in plies
    const char* firstMove;   // null when several first moves mate as fast
  } cases[] = {{MateIn1, 3, 1, "d1d8"}, {MateIn2, 5, 3, nullptr}, {MateIn3, 7, 5, nullptr}};
  for (const Case& c : cases) {
    TestSearch s;
    ASSERT_TRUE(s.Load(c.fen));
    s.TimeLimit = 0;
    s.MaxDepth = c.depth;
    int v = s.Think();
    EXPECT_EQ(v, -(32000 - c.plies - 1)) << c.fen;  // from the mated side's view
    EXPECT_EQ(SearchInfoScore(-v).Value, (c.plies + 1) / 2);
    if (c.firstMove) {
      EXPECT_STREQ(s.BestMove, c.firstMove);
    }
    EXPECT_EQ((int)strlen(s.BestMove), 4) << c.fen;
    EXPECT_EQ(s.Recursion, 0);
  }
}

TEST(Think, MateAndStalemateAtTheRoot) {
  struct Case {
    const char* fen;
    int value;
  } cases[] = {{Mated, 31999}, {Stalemated, 0}};
  for (const Case& c : cases) {
    TestSearch s;
    ASSERT_TRUE(s.Load(c.fen));
    s.TimeLimit = 0;
    s.MaxDepth = 4;
    strcpy(s.PonderMove, "xxxx");
    s.Quiet = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.Think(), c.value);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "bestmove \n");
    EXPECT_STREQ(s.BestMove, "");
  }
}

TEST(Think, PrintsFromIterationFiveOn) {
  TestSearch s;
  std::string out = ThinkAloud(s, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -", 6);
  EXPECT_EQ(Count(out, "info depth 6 \n"), 1) << out;
  EXPECT_EQ(Count(out, "info depth 5 "), 0);
  EXPECT_EQ(Count(out, "bestmove "), 1);
  EXPECT_GE(Count(out, "info score cp "), 2);
  size_t depth6 = out.find("info depth 6 \n");
  EXPECT_NE(out.find("info score cp "), std::string::npos);
  EXPECT_LT(out.find("info score cp "), depth6);        // iteration 5 printed
  EXPECT_NE(out.find("info score cp ", depth6), std::string::npos);  // and 6
  std::string last = out.substr(out.rfind("bestmove "));
  EXPECT_NE(last.find(" ponder "), std::string::npos) << out;
  EXPECT_EQ(last.find('\n'), last.size() - 1) << out;  // the last line
  EXPECT_EQ(s.IterDepth, 7);
}

// Black mates in 4 behind long lines of checks and captures, which nest the
// search far past the 20 stored path keys.
const char* const LongLines = "rnb1k1nr/2pp4/p7/1p2ppPp/PP3PP1/B2Pb3/2q1N2K/RN1Q1B1R b - -";

bool LegalAtRoot(const char* fen, const std::string& move) {
  TestSearch s;
  if (!s.Load(fen)) return false;
  int m = s.FindMove(move.c_str());
  if (m == 0) return false;
  UndoInfo undo;
  s.MakeMove(m, undo);
  bool legal = s.LastMoveLegal();
  s.UnmakeMove(m, undo);
  return legal;
}

TEST(Think, EveryRootInfoLineStartsWithARootMove) {
  TestSearch s;
  std::string out = ThinkAloud(s, LongLines, 7);
  int iteration = 5, printed[8] = {0};
  std::string last;
  for (const std::string& line : e2e::Lines(out)) {
    if (line.rfind("info depth ", 0) == 0) iteration = atoi(line.c_str() + 11);
    if (line.rfind("info score ", 0) != 0) continue;
    ASSERT_GE(iteration, 5);
    ASSERT_LE(iteration, 7);
    printed[iteration]++;
    size_t pv = line.find(" pv ");
    ASSERT_NE(pv, std::string::npos) << line;
    std::string first = line.substr(pv + 4, line.find(' ', pv + 4) - pv - 4);
    EXPECT_TRUE(LegalAtRoot(LongLines, first)) << line;
    last = line;
  }
  EXPECT_EQ(last.rfind("info score mate 4 ", 0), 0u) << out;  // h5g4 mates in 4
  for (int d = 5; d <= 7; d++) EXPECT_GE(printed[d], 1) << "iteration " << d << "\n" << out;
  EXPECT_EQ(s.Ply, 0);
}

TEST(Think, SelDepthCountsPliesFromTheRoot) {
  // Blocked pawns and distant kings: no capture, check or promotion within
  // seven plies, so the deepest node of iteration 7 is 7 plies from the root,
  // however often internal deepening and the null move re-enter the search.
  TestSearch s;
  std::string out = ThinkAloud(s, "4k3/8/8/p1p1p1p1/P1P1P1P1/8/8/4K3 w - -", 7);
  size_t at = out.find("info depth 7 \n");
  ASSERT_NE(at, std::string::npos) << out;
  size_t line = out.find("info score ", at);
  ASSERT_NE(line, std::string::npos) << out;
  std::string info = out.substr(line, out.find('\n', line) - line);
  EXPECT_NE(info.find(" depth 7 nodes "), std::string::npos) << info;
  EXPECT_NE(info.find(" seldepth 7 hashfull "), std::string::npos) << info;
}

TEST(Think, OneMoveLineHasNoPonderMove) {
  TestSearch s;
  ASSERT_TRUE(s.Load(MateIn1));
  s.TimeLimit = 0;
  s.MaxDepth = 2;
  s.Quiet = 0;
  testing::internal::CaptureStdout();
  s.Think();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "bestmove d1d8\n");
  EXPECT_STREQ(s.PonderMove, "");
}

TEST(Think, MateScoresEndATimedSearchAfterFiveIterations) {
  for (int timed = 0; timed < 2; timed++) {
    TestSearch s;
    ASSERT_TRUE(s.Load(MateIn1));
    s.TimeLimit = timed ? 100000000 : 0;
    s.MaxDepth = 9;
    s.Think();
    // Mate values from iteration 2 on: five of them end the timed search.
    EXPECT_EQ(s.IterDepth, timed ? 6 : 10) << timed;
  }
}

TEST(Probe, DepthCodesAndSignRule) {
  for (int code = -2; code <= 6; code++) {
    TestSearch s;
    ASSERT_TRUE(s.Load(QueenUp));
    s.ProbeDepth = code;
    s.Nodes = 0;
    int v = s.Probe();
    EXPECT_LT(v, -700) << code;  // answered for black, who moved into the position
    EXPECT_GT(s.Nodes, code == -1 ? -1 : 0);
    EXPECT_EQ(s.Quiet, 0);
    EXPECT_EQ(s.Ply, 0);
    TestSearch t;
    ASSERT_TRUE(t.Load(QueenUp));
    t.ProbeDepth = code;
    EXPECT_EQ(t.ProbeSideToMove(), -v) << code;
    if (code > 3) {
      EXPECT_EQ(s.MaxDepth, code);
      EXPECT_EQ(s.TimeLimit, 0);
      EXPECT_EQ(s.IterDepth, code + 1);
    }
  }
}

TEST(Probe, CodeBelowMinusOneActsAsOne) {
  for (const char* fen : {QueenUp, Checks, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -"}) {
    TestSearch s;
    ASSERT_TRUE(s.Load(fen));
    s.ProbeDepth = -2;
    int a = s.Probe();
    s.ProbeDepth = 1;
    EXPECT_EQ(s.Probe(), a) << fen;
  }
}

TEST(Probe, MatedAndStalematedPositions) {
  struct Case {
    const char* fen;
    int code;
    int value;
  } cases[] = {
      // Every code counts the mated position's own key, as the full search does.
      {Mated, -1, 31999}, {Mated, 0, 31999}, {Mated, 1, 31999}, {Mated, 3, 31999},
      {Mated, 4, 31999},  {Mated, 6, 31999}, {Stalemated, 1, 0}, {Stalemated, 2, 0},
      {Stalemated, 5, 0},
  };
  for (const Case& c : cases) {
    TestSearch s;
    ASSERT_TRUE(s.Load(c.fen));
    s.ProbeDepth = c.code;
    EXPECT_EQ(s.Probe(), c.value) << c.fen << " code " << c.code;
  }
}

TEST(Probe, StaticProbeInCheckIsAOnePlySearch) {
  TestSearch s, t;
  ASSERT_TRUE(s.Load("r3k3/8/8/8/8/8/8/K6R w - -"));
  ASSERT_TRUE(t.Load("r3k3/8/8/8/8/8/8/K6R w - -"));
  EXPECT_EQ(s.StaticProbe(), t.SearchFixed(1, -32001, 32001));
}

TEST(Probe, PrintsNothing) {
  TestSearch s;
  ASSERT_TRUE(s.Load(MateIn2));
  s.Quiet = 0;
  s.ProbeDepth = 5;
  testing::internal::CaptureStdout();
  s.Probe();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(s.Quiet, 0);
}

TEST(Probe, LinesOfChecksEndAtEveryCode) {
  for (const char* fen : {Perpetual, Checks}) {
    for (int code = -1; code <= 6; code++) {
      TestSearch s;
      ASSERT_TRUE(s.Load(fen));
      char before[100], after[100];
      s.GetFen(before);
      s.ProbeDepth = code;
      int v = s.Probe();
      EXPECT_GE(v, -32000);
      EXPECT_LE(v, 32000);
      EXPECT_EQ(s.Recursion, 0);
      s.GetFen(after);
      EXPECT_STREQ(before, after);
      // Deep enough to see the repetition, the search holds the draw.
      if (fen == Perpetual && code >= 4) {
        EXPECT_EQ(v, 0) << code;
      }
    }
  }
}

TEST(RecursionBound, EverySearchStopsAtTheBound) {
  TestSearch s;
  ASSERT_TRUE(s.Load(Checks));
  s.ReadyTable();
  int stand = s.Evaluate();
  char pv[1024] = "";
  s.Recursion = MaxRecursion - 1;
  s.Nodes = 0;
  s.Stop = 0;
  s.TimeLimit = 0;
  EXPECT_EQ(s.SearchFixed(3, -32001, 32001), stand);
  EXPECT_EQ(s.Quiesce(-32001, 32001), stand);
  EXPECT_EQ(s.Search(5, -999999, 999999, pv, 1), stand);
  EXPECT_EQ(s.AlphaBeta(3, -32001, 32001), s.AlphaBeta(0, -32001, 32001));
  EXPECT_EQ(s.Nodes, 3);
  EXPECT_EQ(s.Recursion, MaxRecursion - 1);
  EXPECT_EQ(s.Ply, 0);
}

TEST(RecursionBound, DeepLineOfChecksStaysBounded) {
  // Near the bound a fixed-depth search of a checking position still ends and
  // gives the frames back.
  TestSearch s;
  ASSERT_TRUE(s.Load(Checks));
  s.Recursion = MaxRecursion - 12;
  int v = s.SearchFixed(2, -32001, 32001);
  EXPECT_GE(v, -32000);
  EXPECT_LE(v, 32000);
  EXPECT_EQ(s.Recursion, MaxRecursion - 12);
}

TEST(PlainAlphaBeta, FindsMateInOneAndTheQueen) {
  TestSearch s;
  ASSERT_TRUE(s.Load(MateIn1));
  s.HashMove = s.Killer1 = s.Killer2 = 0;
  EXPECT_EQ(s.AlphaBetaRoot(2, -32001, 32001), 32000);
  ASSERT_TRUE(s.Load(Mated));
  EXPECT_EQ(s.AlphaBetaRoot(2, -32001, 32001), -32000);
  ASSERT_TRUE(s.Load(Stalemated));
  EXPECT_EQ(s.AlphaBetaRoot(2, -32001, 32001), 0);
  ASSERT_TRUE(s.Load("4k3/8/8/3q4/8/8/8/3QK3 w - -"));
  EXPECT_GT(s.AlphaBetaRoot(1, -32001, 32001), 700);
}

}  // namespace

TEST(Think, TableWithoutMemoryStillSearches) {
  // What a table falls back to when no allocation succeeds: no buckets. Every
  // probe misses and every store is dropped, and the search still finds a mate.
  TestSearch s;
  s.CreateHash(s.HashMb);
  delete[] s.Hash->Raw;
  s.Hash->Raw = nullptr;
  s.Hash->Buckets = nullptr;
  s.Hash->Size = 0;
  int data = 7, move = 9;
  s.Hash->Store(12345, 5 << 20 | 3 << 16 | 42, 99);
  s.Hash->Probe(12345, data, move);
  EXPECT_EQ(data, 7);
  EXPECT_EQ(move, 9);
  ASSERT_TRUE(s.Load(MateIn1));
  s.TimeLimit = 0;
  s.MaxDepth = 3;
  EXPECT_EQ(s.Think(), -(32000 - 2));
  EXPECT_STREQ(s.BestMove, "d1d8");
}
