// The MCTS_AB search: stop rules and time budget, mates, repetition draws,
// promotions, tree reuse between searches, a full node pool, and parallel
// probes that grow the same tree as inline ones.
#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "eval/eval.h"
#include "tests/tree/tree_fixture.h"
#include "tests/tree/tree_search_util.h"
#include "tree/mcts.h"
#include "tree/workers.h"

namespace {

using treetest::FenAfter;
using treetest::LegalMoves;
using treetest::Output;
using treetest::Parse;

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ";
const char* const MateInOne = "6k1/5ppp/8/8/8/8/8/R5K1 w - - ";
const char* const MatedRoot = "R5k1/5ppp/8/8/8/8/8/6K1 b - - ";
const char* const StalematedRoot = "k7/8/1Q6/8/8/8/8/7K b - - ";
const char* const Middlegame = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - ";

// A field of an info line: the word after the given key.
std::string Field(const std::string& line, const std::string& key) {
  std::istringstream in(line);
  std::string w;
  while (in >> w)
    if (w == key && (in >> w)) return w;
  return "";
}

std::string Pv(const std::string& line) {
  size_t p = line.find(" pv ");
  return p == std::string::npos ? "" : line.substr(p + 4);
}

}  // namespace

class MctsTest : public TreeTest {
 protected:
  void SetUp() override {
    static bool evalReady = (SetEvalLevel(2), InitEvalTables(), true);
    (void)evalReady;
    TreeTest::SetUp();
    m = std::make_unique<MCTS_AB>();
  }
  void TearDown() override {
    WorkerPool.StopAll();
    TreeTest::TearDown();
  }
  Output Search(const char* fen, int depthLimit, int probeDepth = 1, int timeLimit = 0) {
    m->DepthLimit = depthLimit;
    m->TimeLimit = timeLimit;
    m->ProbeDepth = probeDepth;
    testing::internal::CaptureStdout();
    m->Search(fen);
    Output out = Parse(testing::internal::GetCapturedStdout());
    EXPECT_EQ(out.bestmoveLines, 1);
    if (RootNode) {
      EXPECT_EQ(CountNodes(RootNode), PoolNodeCount() - FreeNodeCount()) << "nodes outside the tree";
    }
    return out;
  }
  std::unique_ptr<MCTS_AB> m;
};

TEST_F(MctsTest, MateInOneEndsTheRunAtOnce) {
  Output out = Search(MateInOne, 3);
  EXPECT_EQ(out.bestmove, "a1a8");
  EXPECT_EQ(m->Expansions, 1);
  // The checkmated child is worth 32000; the root one ply further, -31999.
  EXPECT_EQ(RootNode->RealVal, -31999);
  ASSERT_EQ(out.info.size(), 2u);  // the first report and the closing line
  EXPECT_EQ(Pv(out.info[1]), "a1a8 ");
  EXPECT_EQ(Field(out.info[1], "depth"), "1");
  EXPECT_EQ(Field(out.info[1], "nodes"), "1");
}

TEST_F(MctsTest, DoesNotLeaveItsQueenEnPrise) {
  const char* cases[] = {
      "rnbqkbnr/ppp1pppp/8/3p4/4Q3/8/PPPP1PPP/RNB1KBNR w KQkq - ",    // the pawn attacks the queen
      "r1bqkbnr/pppp1ppp/2n5/4p3/4P2Q/8/PPPP1PPP/RNB1KBNR w KQkq - ",  // Qxe5+? loses it to Nxe5
  };
  for (const char* fen : cases) {
    Output out = Search(fen, 2);
    std::vector<std::string> legal = LegalMoves(fen);
    ASSERT_NE(std::find(legal.begin(), legal.end(), out.bestmove), legal.end()) << out.bestmove;
    // The move must hold up against a three-ply search of the reply.
    CSearch s;
    ASSERT_TRUE(s.SetFen(FenAfter(fen, out.bestmove).c_str()));
    s.ProbeDepth = 3;
    EXPECT_GT(s.Probe(), -300) << fen << " " << out.bestmove;
    ClearTree();
  }
}

TEST_F(MctsTest, TimeBudgetFromTheLimits) {
  struct Case {
    int depthLimit, timeLimit, budget;
  };
  const Case cases[] = {{0, 0, 59985}, {0, 10, 10}, {0, 16, 1}, {0, 1000, 985}, {3, 500, 59985}, {1, 0, 59985}};
  for (const Case& k : cases) {
    Search(MatedRoot, k.depthLimit, 1, k.timeLimit);  // ends at once
    EXPECT_EQ(m->TimeLimit, k.budget) << k.depthLimit << " " << k.timeLimit;
  }
}

TEST_F(MctsTest, RootExpansionThatUsesUpTheBudgetPrintsOnlyTheBestMove) {
  Output out = Search(Middlegame, 0, 4, 16);  // a 1 ms budget against 30 depth-4 probes
  EXPECT_TRUE(out.info.empty());
  EXPECT_EQ(m->Expansions, 1);
  std::vector<std::string> legal = LegalMoves(Middlegame);
  EXPECT_NE(std::find(legal.begin(), legal.end(), out.bestmove), legal.end());
}

TEST_F(MctsTest, RootWithoutLegalMovesReadsNoChild) {
  Output mated = Search(MatedRoot, 1);
  EXPECT_EQ(mated.bestmove, "0000");
  EXPECT_STREQ(m->BestMoveText, "");
  EXPECT_EQ(RootNode->RealVal, 32000);
  ASSERT_EQ(mated.info.size(), 1u);
  EXPECT_EQ(Field(mated.info[0], "mate"), "0");
  EXPECT_EQ(Pv(mated.info[0]), "");

  Output stale = Search(StalematedRoot, 1);
  EXPECT_EQ(stale.bestmove, "0000");
  EXPECT_EQ(m->Expansions, MctsDepthBudget(1) + 1);  // the root, expanded again and again
  ASSERT_EQ(stale.info.size(), 1u);
  EXPECT_EQ(Field(stale.info[0], "cp"), "0");
}

TEST_F(MctsTest, TextTheBoardCannotHoldLeavesTheTreeAlone) {
  Search(StartFen, 1);
  TreeNode* root = RootNode;
  const int freeNodes = FreeNodeCount();
  for (const char* bad : {"not a fen at all", "", "rnbqkbnr/pppppppp/8/8 w"}) {
    Output out = Search(bad, 1);
    EXPECT_EQ(out.bestmove, "0000") << bad;
    EXPECT_EQ(RootNode, root);
    EXPECT_EQ(FreeNodeCount(), freeNodes);
  }
}

TEST_F(MctsTest, AllRootMovesRepeatingStopsAfterOneCycle) {
  const char* fen = "7k/8/8/8/8/8/8/K7 w - - ";
  std::vector<std::string> legal = LegalMoves(fen);
  ASSERT_EQ(legal.size(), 3u);
  for (const std::string& mv : legal) AddGameHistory(FenAfter(fen, mv).c_str());
  Output out = Search(fen, 3);
  EXPECT_EQ(out.bestmove, legal[0]);
  EXPECT_EQ(out.info.size(), 2u);
  EXPECT_EQ(RootNode->MoveCount, -1);
  for (TreeNode* c = RootNode->Child; c; c = c->Next) {
    EXPECT_EQ(c->RealVal, 0);
    EXPECT_EQ(c->MoveCount, -1);
    EXPECT_EQ(c->OptVal, UNDEFINED);  // never probed
  }
}

TEST_F(MctsTest, EarlierDrawBeatsALaterChildOfEqualValue) {
  // Bare kings after e1d1 e8d8 d1e1 d8e8: Kd1 repeats the game and is a draw,
  // every other move is probed to 0 as well. The first of equal children is
  // the best, so the draw, generated before Kf1, stays the choice.
  const char* fen = "4k3/8/8/8/8/8/8/4K3 w - - ";
  std::string pos = fen;
  for (const char* mv : {"e1d1", "e8d8", "d1e1", "d8e8"}) {
    pos = FenAfter(pos.c_str(), mv);
    AddGameHistory(pos.c_str());
  }
  Output out = Search(fen, 1);
  EXPECT_EQ(out.bestmove, "e1d1");
  TreeNode* best = TreeNode::BestChild(RootNode);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->MoveCount, -1);
  EXPECT_EQ(best->RealVal, 0);
}

TEST_F(MctsTest, ExpansionMarksRepeatedChildrenAndLeavesAsDraws) {
  const std::string afterE4 = FenAfter(StartFen, "e2e4");
  AddGameHistory(afterE4.c_str());
  Search(StartFen, 1);
  int draws = 0;
  TreeNode* leaf = nullptr;
  for (TreeNode* c = RootNode->Child; c; c = c->Next) {
    if (strcmp(c->MoveText, "e2e4") == 0) {
      EXPECT_EQ(c->MoveCount, -1);
      EXPECT_EQ(c->RealVal, 0);
      EXPECT_EQ(c->Child, nullptr);  // never expanded
    }
    if (c->MoveCount == -1) draws++;
    for (TreeNode* g = c->Child; g && !leaf; g = g->Next)
      if (g->MoveCount == 0) leaf = g;
  }
  EXPECT_EQ(draws, 1);
  // A leaf whose position turns out to repeat when it is expanded.
  ASSERT_NE(leaf, nullptr);
  AddGameHistory(leaf->Fen);
  const int before = m->Expansions;
  m->Expand(leaf);
  EXPECT_EQ(m->Expansions, before + 1);
  EXPECT_EQ(leaf->RealVal, 0);
  EXPECT_EQ(leaf->MoveCount, -1);
  EXPECT_EQ(leaf->Child, nullptr);
}

TEST_F(MctsTest, ExpansionClearsTheSettledMarkOfPooledNodes) {
  // Nodes come back from the pool with whatever settled mark a B* search left;
  // a later B* search reusing this tree must not see them as settled.
  Search(StartFen, 1);
  std::vector<TreeNode*> stack{RootNode};
  while (!stack.empty()) {
    TreeNode* n = stack.back();
    stack.pop_back();
    n->Closed = 1;
    for (TreeNode* c = n->Child; c; c = c->Next) stack.push_back(c);
  }
  ClearTree();
  AddGameHistory(FenAfter(Middlegame, "f3g5").c_str());
  Search(Middlegame, 1);
  int open = 0, settled = 0;
  for (TreeNode* c = RootNode->Child; c; c = c->Next) {
    if (c->MoveCount == -1) {
      EXPECT_EQ(c->Closed, 1) << c->MoveText;
      settled++;
    } else {
      EXPECT_EQ(c->Closed, 0) << c->MoveText;
      open++;
    }
  }
  EXPECT_EQ(settled, 1);
  EXPECT_GT(open, 20);
}

TEST_F(MctsTest, PromotionsCarryTheirLetter) {
  const char* fen = "8/4P3/8/8/8/8/k7/7K w - - ";
  Output out = Search(fen, 1);
  EXPECT_EQ(out.bestmove, "e7e8q");
  ASSERT_FALSE(out.info.empty());
  EXPECT_EQ(Pv(out.info.back()).substr(0, 6), "e7e8q ");
  std::string promotions;
  for (TreeNode* c = RootNode->Child; c; c = c->Next)
    if (strncmp(c->MoveText, "e7e8", 4) == 0) promotions += std::string(c->MoveText) + " ";
  EXPECT_EQ(promotions.size(), 24u) << promotions;  // four promotions, each with its letter
}

TEST_F(MctsTest, ExpandedDescendantIsReusedWithItsCounts) {
  Search(Middlegame, 2);
  TreeNode* g = nullptr;
  for (TreeNode* c = RootNode->Child; c && !g; c = c->Next)
    for (TreeNode* gc = c->Child; gc && !g; gc = gc->Next)
      if (gc->SubtreeSize > 0 && gc->MoveCount > 0) g = gc;
  ASSERT_NE(g, nullptr) << "no expanded grandchild after the search";
  const int visits = g->SubtreeSize;
  const int size = CountNodes(g);
  std::string fen = g->Fen;

  Search(fen.c_str(), 1);
  EXPECT_EQ(RootNode, g);
  EXPECT_EQ(g->Parent, nullptr);
  EXPECT_EQ(g->Next, nullptr);
  EXPECT_LE(m->Expansions, MctsDepthBudget(1) + 1);  // no root expansion, counted from 0
  EXPECT_GT(g->SubtreeSize, visits);
  EXPECT_GE(CountNodes(g), size);

  // The same position again: the root itself is never matched.
  Search(fen.c_str(), 1);
  EXPECT_LE(RootNode->SubtreeSize, m->Expansions);
  EXPECT_EQ(RootNode->Parent, nullptr);
}

TEST_F(MctsTest, FullPoolStopsTheSearchWithTheTreeBuiltSoFar) {
  TreeNode* held = HoldPoolBut(300);
  m->DepthLimit = 3;
  m->ProbeDepth = 1;
  testing::internal::CaptureStdout();
  m->Search(StartFen);
  Output out = Parse(testing::internal::GetCapturedStdout());
  EXPECT_TRUE(treetest::IsLegal(StartFen, out.bestmove)) << out.bestmove;
  EXPECT_TRUE(m->PoolFull);
  EXPECT_LT(m->Expansions, 10);
  EXPECT_FALSE(out.info.empty());
  GiveBackPool(held);
}

using ThreadedMctsTest = MctsTest;

// Probes of depth codes 1 to 3 use no table, so a depth-limited search grows
// the same tree whether its probes run inline or on four threads.
TEST_F(ThreadedMctsTest, WorkersGrowTheSameTreeAsInlineProbes) {
  auto summary = [](const Output& out) {
    std::string s = out.bestmove + "|";
    for (const std::string& line : out.info) s += Field(line, "cp") + " " + Pv(line) + "|";
    return s;
  };
  Output inlined = Search(Middlegame, 2, 1);
  const int expansions = m->Expansions;
  const int rootValue = RootNode->RealVal;
  const int rootVisits = RootNode->SubtreeSize;
  ClearTree();

  StartWorkers(4);
  Output threaded = Search(Middlegame, 2, 1);
  EXPECT_EQ(summary(threaded), summary(inlined));
  EXPECT_EQ(m->Expansions, expansions);
  EXPECT_EQ(RootNode->RealVal, rootValue);
  EXPECT_EQ(RootNode->SubtreeSize, rootVisits);

  Output mate = Search(MateInOne, 2);
  EXPECT_EQ(mate.bestmove, "a1a8");
}

// UCT: RealVal + sqrt(ln N * 2000 / (visits + 1)), truncated; terminal
// children are no candidates and the first of equal scores wins.
TEST_F(MctsTest, SelectTakesTheHighestUpperBound) {
  struct Child {
    int real, visits, moveCount;
  };
  struct Case {
    const char* name;
    int visits;
    std::vector<Child> children;
    int chosen;  // index of the leaf reached, -1 for the start node itself
  };
  const Case cases[] = {
      {"unvisited 50 scores 117 against 110 at 3 visits scoring 143", 10, {{50, 0, 0}, {110, 3, 0}}, 1},
      {"unvisited 50 scores 117 against 100 at 9 visits scoring 121", 10, {{50, 0, 0}, {100, 9, 0}}, 1},
      {"unvisited 50 scores 117 against 96 at 9 visits scoring 117: first wins", 10, {{50, 0, 0}, {96, 9, 0}}, 0},
      {"first visit: the highest value", 1, {{10, 0, 0}, {30, 0, 0}, {20, 0, 0}}, 1},
      {"terminal children are skipped", 1, {{90, 0, -1}, {30, 0, 0}}, 1},
      {"every child terminal", 5, {{90, 0, -1}, {30, 0, -1}}, -1},
      {"values at the floor still give a leaf", 1, {{-32001, 0, 0}, {-32005, 0, 0}}, 0},
  };
  for (const Case& k : cases) {
    TreeNode* root = Make(1, "", 0);
    RootNode = root;
    root->SubtreeSize = k.visits;
    std::vector<TreeNode*> kids;
    for (const Child& c : k.children) {
      TreeNode* n = AddChild(root, "", c.real);
      n->SubtreeSize = c.visits;
      n->MoveCount = c.moveCount;
      kids.push_back(n);
    }
    root->MoveCount = (int)kids.size();
    TreeNode* leaf = m->Select(root);
    if (k.chosen < 0) {
      EXPECT_EQ(leaf, root) << k.name;
      EXPECT_EQ(root->MoveCount, -1) << k.name;
      EXPECT_EQ(root->SubtreeSize, k.visits) << k.name;
    } else {
      EXPECT_EQ(leaf, kids[k.chosen]) << k.name;
      EXPECT_EQ(root->SubtreeSize, k.visits + 1) << k.name;
      EXPECT_EQ(leaf->SubtreeSize, k.children[k.chosen].visits) << "the leaf's count is its expansion's";
    }
    ClearTree();
  }
}

TEST(MctsDepthBudgetTest, GrowsThreefoldPerDepth) {
  EXPECT_EQ(MctsDepthBudget(1), 18);
  EXPECT_EQ(MctsDepthBudget(2), 54);
  EXPECT_EQ(MctsDepthBudget(5), 1458);
  EXPECT_GT(MctsDepthBudget(7), MctsMaxExpansions);
  EXPECT_GT(MctsDepthBudget(1000), MctsMaxExpansions);  // no overflow
  EXPECT_EQ(MctsDepthBudget(-4), 18);
}
