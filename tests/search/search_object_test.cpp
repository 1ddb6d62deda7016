// The search object's small operations: best and ponder texts, the time
// check, and the info line with its score mapping and nodes per second.
#include <gtest/gtest.h>

#include <string>

#include "tests/search/search_fixture.h"
#include "tree/platform/platform.h"

namespace {

TEST(SearchObject, SplitsBestAndPonderMoves) {
  struct Case {
    const char* text;
    const char* best;
    const char* ponder;
  } cases[] = {
      {"e2e4 e7e5 g1f3 ", "e2e4", "e7e5"},
      {"e2e4 ", "e2e4", ""},
      {"e2e4", "e2e4", ""},
      {"a7a8q b7b8n ", "a7a8q", "b7b8n"},
      {"", "", ""},
      {"averyveryverylongword x", "averyvery", "x"},  // cut to the field, not past it
  };
  for (const Case& c : cases) {
    TestSearch s;
    strcpy(s.PonderMove, "zzzz");
    s.SetBestPonder(c.text);
    EXPECT_STREQ(s.BestMove, c.best) << c.text;
    EXPECT_STREQ(s.PonderMove, c.ponder) << c.text;
  }
  TestSearch s;
  strcpy(s.BestMove, "d2d4");
  strcpy(s.PonderMove, "d7d5");
  s.SetBestPonder(nullptr);
  EXPECT_STREQ(s.BestMove, "d2d4");
  EXPECT_STREQ(s.PonderMove, "");
}

TEST(SearchObject, TimeCheckReadsTheClockEvery301Nodes) {
  TestSearch s;
  s.Nodes = 0;
  s.NodesAtCheck = 0;
  s.Stop = 0;
  s.Infinite = 0;
  s.TimeLimit = 10;
  s.StartMs = NowMs() - 1000000;  // long past the limit
  for (int i = 0; i < 300; i++) s.CheckTime();
  EXPECT_EQ(s.Nodes, 300);
  EXPECT_EQ(s.Stop, 0);
  s.CheckTime();
  EXPECT_EQ(s.Stop, 1);
  EXPECT_EQ(s.NodesAtCheck, 0);
  for (int i = 0; i < 5; i++) s.CheckTime();
  EXPECT_EQ(s.Stop, 1);
  EXPECT_EQ(s.NodesAtCheck, 0);
  EXPECT_EQ(s.Nodes, 306);

  // With time left the mark moves on.
  s.Stop = 0;
  s.Nodes = 0;
  s.NodesAtCheck = 0;
  s.StartMs = NowMs();
  s.TimeLimit = 1000000;
  for (int i = 0; i < 301; i++) s.CheckTime();
  EXPECT_EQ(s.NodesAtCheck, 301);
  EXPECT_EQ(s.Stop, 0);
}

TEST(SearchObject, NoLimitOrInfiniteNeverStops) {
  for (int mode = 0; mode < 2; mode++) {
    TestSearch s;
    s.Nodes = s.NodesAtCheck = s.Stop = 0;
    s.StartMs = NowMs() - 1000000;
    s.TimeLimit = mode == 0 ? 0 : 10;
    s.Infinite = mode == 1;
    for (int i = 0; i < 1000; i++) s.CheckTime();
    EXPECT_EQ(s.Stop, 0);
    EXPECT_EQ(s.Nodes, 1000);
  }
}

TEST(InfoLine, ScoreMapping) {
  // Mates print as moves to mate: the alpha-beta root value 32000 - n has n
  // one more than the plies to the mated position.
  struct Case {
    int v;
    const char* kind;
    int printed;
  } search[] = {{31998, "mate", 1},   {31996, "mate", 2},   {32000 - 10, "mate", 5}, {31999, "mate", 1},
                {-31999, "mate", 0},  {-31997, "mate", -1}, {10 - 32000, "mate", -5}, {32000, "cp", 32000},
                {-32000, "cp", -32000}, {31950, "mate", 25},  {-31950, "mate", -25},   {31949, "cp", 31949},
                {-31949, "cp", -31949}, {0, "cp", 0},        {-150, "cp", -150},     {999999, "cp", 999999}};
  for (const Case& c : search) {
    InfoScoreField f = SearchInfoScore(c.v);
    EXPECT_STREQ(f.Kind, c.kind) << c.v;
    EXPECT_EQ(f.Value, c.printed) << c.v;
  }
  // A tree root's best child is worth 32000 minus its plies to the mated
  // position: 32000, 31998, 31996 for mates in 1, 2, 3 and -31999, -31997
  // for mated in 1, 2. A distance of the wrong parity has no mate to show.
  Case tree[] = {{32000, "mate", 1},    {31998, "mate", 2},   {31996, "mate", 3},   {31994, "mate", 4},
                 {-31999, "mate", -1},  {-31997, "mate", -2}, {-31995, "mate", -3}, {31999, "cp", 31999},
                 {31997, "cp", 31997},  {-32000, "cp", -32000}, {-31998, "cp", -31998}, {31950, "mate", 26},
                 {31949, "cp", 31949},  {-40, "cp", -40},     {999999, "cp", 999999}};
  for (const Case& c : tree) {
    InfoScoreField f = TreeInfoScore(c.v, false);
    EXPECT_STREQ(f.Kind, c.kind) << c.v;
    EXPECT_EQ(f.Value, c.printed) << c.v;
  }
  // A root without children is mated now or stalemated; nothing else has a
  // distance to show.
  Case root[] = {{-32000, "mate", 0}, {31996, "cp", 31996}, {-31997, "cp", -31997}, {0, "cp", 0}};
  for (const Case& c : root) {
    InfoScoreField f = TreeInfoScore(c.v, true);
    EXPECT_STREQ(f.Kind, c.kind) << c.v;
    EXPECT_EQ(f.Value, c.printed) << c.v;
  }
}

TEST(InfoLine, NodesPerSecond) {
  struct Case {
    int nodes, ms, nps;
  } cases[] = {{1500000, 750, 2000000}, {3000000, 1999, 3000000}, {3000000, 2000, 1500000},
               {1000, 0, 1000000},      {2000000, 500, 2000000},  {1999999, 1000, 1999999},
               {5, -3, 5000}};
  for (const Case& c : cases) EXPECT_EQ(InfoNps(c.nodes, c.ms), c.nps) << c.nodes << " " << c.ms;
}

TEST(InfoLine, PrintedOnlyFromDepthFive) {
  TestSearch s;
  s.Quiet = 0;
  s.Nodes = 1234;
  s.SelDepth = 7;
  s.StartMs = NowMs();
  char pv[] = "e2e4 e7e5 ";
  s.IterDepth = 4;
  testing::internal::CaptureStdout();
  s.PrintInfo(100, pv);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  s.IterDepth = 5;
  testing::internal::CaptureStdout();
  s.PrintInfo(31996, pv);
  std::string out = testing::internal::GetCapturedStdout();
  char expectStart[] = "info score mate 2 depth 7 nodes 1234 time ";
  EXPECT_EQ(out.compare(0, strlen(expectStart), expectStart), 0) << out;
  EXPECT_NE(out.find(" seldepth 7 hashfull 0 pv e2e4 e7e5 \n"), std::string::npos) << out;
}

}  // namespace
