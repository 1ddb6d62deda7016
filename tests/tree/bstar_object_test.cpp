// B* root queries, the tree info line and the expansion budgets of a
// depth-limited search.
#include <climits>
#include <string>

#include "tests/tree/bstar_fixture.h"
#include "tree/platform/platform.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

TEST_F(BStarTree, RootQueriesWithoutAndWithRunnersUp) {
  TreeNode* root = MakeRoot(White);
  EXPECT_EQ(bs->SetBest(), 0);
  EXPECT_EQ(bs->BestNode, nullptr);
  EXPECT_EQ(bs->SecondBestReal(), -999999);
  EXPECT_EQ(bs->CalcBestOtherOpt(), -999999);
  EXPECT_EQ(bs->SecondBestOpt(), 0);

  TreeNode* best = Kid(root, 40, 60);
  EXPECT_EQ(bs->SetBest(), 40);
  EXPECT_EQ(bs->BestNode, best);
  EXPECT_EQ(bs->SecondBestReal(), -999999);
  EXPECT_EQ(bs->CalcBestOtherOpt(), -999999);
  EXPECT_EQ(bs->BestOtherOpt, -999999);

  // The pending OptVal sits on the child with the lowest RealVal, so CalcBestOtherOpt has to look
  // at all children except the best. SecondBestOpt picks the runner-up by RealVal first, and the
  // two tied at 10 offer 30 and 80.
  Kid(root, 10, 30);
  Kid(root, 10, 80);
  Kid(root, -50, UNDEFINED);
  bs->SetBest();
  EXPECT_EQ(bs->SecondBestReal(), 10);
  EXPECT_EQ(bs->CalcBestOtherOpt(), 999999);  // a pending bound counts as 999999
  EXPECT_EQ(bs->BestOtherOpt, 999999);
  EXPECT_EQ(bs->SecondBestOpt(), 80);  // equal values: the higher OptVal
}

std::string InfoOf(BStar& bs) {
  CaptureStdout();
  bs.PrintInfo();
  return GetCapturedStdout();
}

TEST_F(BStarTree, InfoLineCutsThePvAt21Moves) {
  TreeNode* root = MakeRoot(White);
  TreeNode* x = Kid(root, 35, 0, 0, 0.0, 0, "e2e4");
  for (int i = 0; i < 24; i++) x = Kid(x, 0, 0, 0, 0.0, 0, i % 2 ? "g1f3" : "b8c6");
  bs->SetBest();
  // With the time held to 1 the rate is fixed as well: 7 expansions * 1000 / 1 = 7000.
  bs->Expansions = 7;
  bs->StartTime = NowMs() + 100000;  // time is held to at least 1
  std::string pv = "e2e4 ";
  for (int i = 0; i < 20; i++) pv += i % 2 ? "g1f3 " : "b8c6 ";
  EXPECT_EQ(InfoOf(*bs), "info score cp 35 depth 21 nodes 7 time 1 nps 7000 seldepth 21 hashfull 0 pv " + pv + "\n");
}

TEST_F(BStarTree, InfoLineMapsTheMateOfAProbedChild) {
  TreeNode* root = MakeRoot(White);
  TreeNode* child = Kid(root, 31990, 0, 0, 0.0, 0, "e2e4");
  bs->SetBest();
  // Each expected mate count equals (32000 - |value|) / 2 + 1 in whole division: 10 / 2 + 1 = 6
  // and 49 / 2 + 1 = 25. The value 31991 is positive but an odd 9 away, and stays a plain score.
  struct Case {
    int value;
    const char* score;
  } cases[] = {{31990, "mate 6"}, {-31951, "mate -25"}, {31991, "cp 31991"}};
  for (const Case& c : cases) {
    child->RealVal = c.value;
    EXPECT_EQ(InfoOf(*bs).rfind(std::string("info score ") + c.score + " depth 1 ", 0), 0u) << c.value;
  }
}

TEST_F(BStarTree, InfoLineWithoutBestChildShowsTheRootFromItsSideToMove) {
  TreeNode* root = MakeRoot(White);
  bs->SetBest();
  bs->Expansions = 1;
  bs->StartTime = NowMs() + 100000;
  root->RealVal = 32000;  // the side to move is mated
  EXPECT_EQ(InfoOf(*bs), "info score mate 0 depth 0 nodes 1 time 1 nps 1000 seldepth 0 hashfull 0 pv \n");
  // A root value that is still unset has to print as 0, not as the marker number.
  root->RealVal = UNDEFINED;
  EXPECT_EQ(InfoOf(*bs).rfind("info score cp 0 depth 0 ", 0), 0u);
}

struct BudgetCase {
  int depth, stop, a, b;
};

// In these rows stop is 2 * 3^(depth+1), with -3 counted as depth 1. The share a is 60 percent of
// stop rounded down and b is the rest, so the two add up to stop: depth 2 gives 54, split into 32
// (from 32.4) and 22.
const BudgetCase kBudgets[] = {
    {1, 18, 10, 8},        {-3, 18, 10, 8},       {2, 54, 32, 22},        {3, 162, 97, 65},
    {4, 486, 291, 195},    {5, 1458, 874, 584},   {6, 4374, 2624, 1750},  {7, 13122, 7873, 5249},
    {16, 258280326, 154968195, 103312131},        {17, 774840978, 464904586, 309936392},
};

TEST(BStarBudgets, DepthLimitsGiveTheExpansionBudgets) {
  for (const BudgetCase& c : kBudgets) {
    int stop, a, b;
    BStar::DepthBudgets(c.depth, &stop, &a, &b);
    EXPECT_EQ(stop, c.stop) << "depth " << c.depth;
    EXPECT_EQ(a, c.a) << "depth " << c.depth;
    EXPECT_EQ(b, c.b) << "depth " << c.depth;
  }
}

TEST(BStarBudgets, DeepLimitsDoNotOverflow) {
  // Depth 18 is the first where the formula leaves the int range: 2 * 3^19 = 2324522934 is above
  // INT_MAX. From here on only the lower limits and the sum are checked, not exact values.
  for (int d : {18, 20, 31, 1000, INT_MAX}) {
    int stop, a, b;
    BStar::DepthBudgets(d, &stop, &a, &b);
    EXPECT_GT(stop, BStarMaxExpansions) << d;
    EXPECT_GT(a, 0) << d;
    EXPECT_GT(b, 0) << d;
    EXPECT_EQ(a + b, stop) << d;
  }
}

}  // namespace
