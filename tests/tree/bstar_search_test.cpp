// The B* search on real positions: expansion values, draws, mates, the end
// tests of the main loop, depth budgets, tree reuse with itself and with
// MCTS_AB, a full node pool, and probes on worker threads.
#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "eval/eval.h"
#include "tests/tree/tree_fixture.h"
#include "tests/tree/tree_search_util.h"
#include "tree/bstar.h"
#include "tree/mcts.h"
#include "tree/workers.h"

namespace {

using treetest::FenAfter;
using treetest::IsLegal;
using treetest::LegalMoves;
using treetest::Output;
using treetest::Parse;

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ";
const char* const MateInOne = "6k1/5ppp/8/8/8/8/8/R5K1 w - - ";
// This is the position MateInOne reaches after a1a8.
const char* const MatedRoot = "R5k1/5ppp/8/8/8/8/8/6K1 b - - ";
const char* const StalematedRoot = "k7/8/1Q6/8/8/8/8/7K b - - ";
const char* const SingleMove = "8/8/8/8/8/6k1/8/6rK w - - ";  // only Kxg1
const char* const Promotion = "8/4P3/8/8/8/8/k7/7K w - - ";
const char* const Middlegame = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - ";

// The info lines without their times, and the chosen move.
std::string Summary(const Output& out) {
  std::string s = out.bestmove + "|";
  for (const std::string& line : out.info) {
    // The cut runs from " time " up to " seldepth ", which also removes the nps that depends on
    // the time. The node count stays in, so two runs compare equal only if they made the same
    // number of expansions at each info line.
    std::string t = line.substr(0, line.find(" time ")) + line.substr(line.find(" seldepth "));
    s += t + "|";
  }
  return s;
}

// An expanded node with children, below x (x excluded), depth first.
TreeNode* ExpandedDescendant(TreeNode* x, int minDepth, int depth = 0) {
  // Children of x stand at depth 1, so a minDepth of 2 skips them and asks for a grandchild or
  // deeper. A node is tested before its own subtree is entered, and the first match wins, not the
  // largest subtree.
  for (TreeNode* c = x->Child; c; c = c->Next) {
    if (depth + 1 >= minDepth && c->Child && c->SubtreeSize != 0) return c;
    if (TreeNode* d = ExpandedDescendant(c, minDepth, depth + 1)) return d;
  }
  return nullptr;
}

}  // namespace

// Fixture with one BStar per test. Most tests go through Search(), which also checks the output
// and the node pool; tests of a single expansion build a bare root with FreshRoot() and call
// Expand themselves.
class BStarSearch : public TreeTest {
 protected:
  void SetUp() override {
    // The static initializer runs once per process, on the first SetUp. The comma expression sets
    // the level before the tables are built and then yields true.
    static bool evalReady = (SetEvalLevel(2), InitEvalTables(), true);
    (void)evalReady;
    TreeTest::SetUp();
    // Static probes keep the searches quick; the mate tests probe deeper.
    SetProbeDepth(-1);
    b = std::make_unique<BStar>();
  }
  void TearDown() override {
    // Worker threads are stopped before the base class tears down, so a test that starts workers
    // need not stop them itself.
    WorkerPool.StopAll();
    TreeTest::TearDown();
  }
  Output Search(const char* fen, int depthLimit, int timeLimit = 0) {
    // Both limits are set again for each call because a search writes its computed time budget
    // back into TimeLimit.
    b->DepthLimit = depthLimit;
    b->TimeLimit = timeLimit;
    testing::internal::CaptureStdout();
    b->Search(fen);
    Output out = Parse(testing::internal::GetCapturedStdout());
    EXPECT_EQ(out.bestmoveLines, 1);
    EXPECT_GE(out.info.size(), 1u) << "every search closes with an info line";
    if (RootNode) {
      // Nodes reachable from the root must equal the nodes taken from the pool. A subtree that was
      // detached but not released, for example when a descendant becomes the new root, makes the
      // right side larger and fails here.
      EXPECT_EQ(CountNodes(RootNode), PoolNodeCount() - FreeNodeCount()) << "nodes outside the tree";
    }
    return out;
  }
  // A fresh root for the position, as the search entry makes one.
  TreeNode* FreshRoot(const char* fen) {
    // The old RootNode is overwritten, not released, so a test that already has a tree must call
    // ClearTree first.
    RootNode = TreeNode::Allocate();
    snprintf(RootNode->Fen, sizeof RootNode->Fen, "%s", fen);
    // The side to move is the letter after the first space, so the text must contain one.
    b->RootColor = fen[strcspn(fen, " ") + 1] == 'w' ? White : Black;
    b->DepthLimit = 1;  // the pending evaluation makes no time test then
    return RootNode;
  }
  std::unique_ptr<BStar> b;
};

TEST_F(BStarSearch, ExpansionGivesChildrenTheirBoundsAndPendingValues) {
  TreeNode* root = FreshRoot(StartFen);
  b->Expand(root);
  EXPECT_EQ(b->Expansions, 1);
  EXPECT_EQ(b->PhaseExpansions, 1);
  EXPECT_EQ(root->MoveCount, 20);
  EXPECT_EQ(root->SubtreeSize, 1);  // sizes count expanded nodes
  EXPECT_EQ(root->OptVal, UNDEFINED);
  EXPECT_EQ(root->PessVal, -UNDEFINED);
  // A parent's value is the negated value of its best child, since each node is valued from the
  // side that moved into it.
  EXPECT_EQ(root->RealVal, -TreeNode::BestChild(root)->RealVal);
  TreeNode* child = nullptr;
  for (TreeNode* c = root->Child; c; c = c->Next) {
    EXPECT_EQ(c->Color, Black);
    EXPECT_EQ(c->ProbeVal, c->RealVal);
    EXPECT_NE(c->OptVal, UNDEFINED) << "own root: optimistic probe";
    EXPECT_EQ(c->PessVal, -UNDEFINED);
    EXPECT_EQ(c->Closed, 0);
    if (!strcmp(c->MoveText, "e2e4")) child = c;
  }
  ASSERT_NE(child, nullptr);
  // Below an other node whose PessVal is still open the OptVals are pending
  // until the pending evaluation fills them in.
  b->Expand(child);
  EXPECT_EQ(root->SubtreeSize, 2);
  for (TreeNode* g = child->Child; g; g = g->Next) {
    EXPECT_EQ(g->OptVal, UNDEFINED);
    // Bounds swap roles and sign between levels: the child's optimistic bound, already probed,
    // limits its replies from below.
    EXPECT_EQ(g->PessVal, -child->OptVal);
  }
  // The target has to be set before the pending evaluation, because the Prb values it fills in are
  // measured against it.
  b->TargetVal = 0;
  b->EvaluatePendingRoot();
  for (TreeNode* g = child->Child; g; g = g->Next) {
    EXPECT_NE(g->OptVal, UNDEFINED);
    EXPECT_GE(g->Prb, 0.0);
    EXPECT_LE(g->Prb, 1.0);
  }
  // Expanding again only counts.
  b->Expand(child);
  // The three are the root, e2e4, and e2e4 once more. The last one adds neither children nor
  // subtree size.
  EXPECT_EQ(b->Expansions, 3);
  EXPECT_EQ(child->MoveCount, 20);
  EXPECT_EQ(root->SubtreeSize, 2);
}

TEST_F(BStarSearch, RepeatedPositionsAreSettledDrawsAndTheRootIsNeverOne) {
  std::string afterNf3 = FenAfter(StartFen, "g1f3");
  AddGameHistory(afterNf3.c_str());
  AddGameHistory(StartFen);  // the root itself is in the history too
  TreeNode* root = FreshRoot(StartFen);
  b->Expand(root);
  ASSERT_EQ(root->MoveCount, 20);
  TreeNode* draw = nullptr;
  for (TreeNode* c = root->Child; c; c = c->Next)
    if (!strcmp(c->MoveText, "g1f3")) draw = c;
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->RealVal, 0);
  EXPECT_EQ(draw->OptVal, 0);
  EXPECT_EQ(draw->PessVal, 0);
  // A MoveCount of -1 marks a draw by repetition, which keeps it apart from the 0 of a position
  // without legal moves.
  EXPECT_EQ(draw->MoveCount, -1);
  EXPECT_EQ(draw->Closed, 1);
  EXPECT_TRUE(BStar::IsDraw(draw));
  // Expanding the draw again adds to its size and values it by rule A.
  b->TargetVal = 1;  // at an other node: T' = 1 >= O = 0
  b->Expand(draw);
  EXPECT_EQ(draw->SubtreeSize, 1);
  EXPECT_DOUBLE_EQ(draw->Prb, 0.0);
  // All bounds of the draw are 0, so the rule has no slope to interpolate on: a target of 0 or
  // more gives 0, and one just below gives 1.
  b->TargetVal = -1;
  b->Expand(draw);
  EXPECT_EQ(draw->SubtreeSize, 2);
  EXPECT_DOUBLE_EQ(draw->Prb, 1.0);
  // One for the root's own expansion and two for the repeated visits to the draw, which are passed
  // up to the root.
  EXPECT_EQ(root->SubtreeSize, 1 + 2);
}

TEST_F(BStarSearch, PositionsWithoutMovesAreSettledWithMateOrDrawValues) {
  struct Case {
    const char* fen;
    // The mated root holds +32000, not -32000, because its value is seen from the side that gave
    // the mate.
    int value;
  } cases[] = {{MatedRoot, 32000}, {StalematedRoot, 0}};
  for (const Case& c : cases) {
    ClearTree();
    TreeNode* root = FreshRoot(c.fen);
    b->Expand(root);
    EXPECT_EQ(root->MoveCount, 0) << c.fen;
    EXPECT_EQ(root->Child, nullptr);
    EXPECT_EQ(root->RealVal, c.value);
    EXPECT_EQ(root->OptVal, c.value);
    EXPECT_EQ(root->PessVal, c.value);
    EXPECT_EQ(root->Closed, 1);
  }
}

TEST_F(BStarSearch, PromotionChildrenCarryTheirLetter) {
  TreeNode* root = FreshRoot(Promotion);
  b->Expand(root);
  std::vector<std::string> texts;
  for (TreeNode* c = root->Child; c; c = c->Next) texts.push_back(c->MoveText);
  // The letter is lower case although White promotes.
  for (const char* m : {"e7e8q", "e7e8r", "e7e8b", "e7e8n"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), m), texts.end()) << m;
}

TEST_F(BStarSearch, RootWithoutLegalMoveEndsAtOnceWithoutReadingAChild) {
  struct Case {
    const char* fen;
    const char* score;
  } cases[] = {{MatedRoot, "info score mate 0 depth 0 nodes 1 "}, {StalematedRoot, "info score cp 0 depth 0 nodes 1 "}};
  for (const Case& c : cases) {
    ClearTree();
    Output out = Search(c.fen, 0);
    // The printed move is "0000" while BestMoveText stays empty, so the two differ when there is
    // no move. The single expansion is the one that finds the root has no children.
    EXPECT_EQ(out.bestmove, "0000");
    EXPECT_STREQ(b->BestMoveText, "");
    ASSERT_EQ(out.info.size(), 1u);
    EXPECT_EQ(out.info[0].rfind(c.score, 0), 0u) << out.info[0];
    EXPECT_EQ(b->Expansions, 1);
  }
}

TEST_F(BStarSearch, SingleLegalMoveIsPlayedAfterTheRootExpansion) {
  ASSERT_EQ(LegalMoves(SingleMove).size(), 1u);
  // Without a depth limit and with a time limit of 0 the search would have its full default time.
  // The count of one expansion shows that it stopped for the lack of a choice, not for a limit.
  Output out = Search(SingleMove, 0);
  EXPECT_EQ(out.bestmove, "h1g1");
  EXPECT_STREQ(b->BestMoveText, "h1g1");
  EXPECT_EQ(out.info.size(), 1u);
  EXPECT_EQ(b->Expansions, 1);
  EXPECT_EQ(b->BestOtherOpt, -999999);
}

TEST_F(BStarSearch, MateAtTheRootEndsWithoutFurtherExpansion) {
  SetProbeDepth(1);
  Output out = Search(MateInOne, 0);
  EXPECT_EQ(out.bestmove, "a1a8");
  EXPECT_EQ(b->Expansions, 1);
  EXPECT_GE(TreeNode::BestChild(RootNode)->RealVal, 31951);
}

TEST_F(BStarSearch, SlowTakesTheHangingQueenWithRealProbes) {
  SetProbeDepth(1);
  Output out = Search("rnb1kbnr/pppp1ppp/8/4p3/3qP3/5N2/PPPP1PPP/RNBQKB1R w KQkq - ", 1);
  EXPECT_EQ(out.bestmove, "f3d4");
  EXPECT_GT(TreeNode::BestChild(RootNode)->RealVal, 300);  // a queen for a knight
}

TEST_F(BStarSearch, DepthLimitsBoundTheExpansions) {
  for (int depth : {1, 2}) {
    ClearTree();
    Output out = Search(Middlegame, depth);
    int stop, a, bb;
    BStar::DepthBudgets(depth, &stop, &a, &bb);
    // The budget may be passed by one expansion: depth 1 has a stop of 18 and allows 19 here.
    EXPECT_LE(b->Expansions, stop + 1) << depth;
    EXPECT_GT(b->Expansions, 1) << depth;
    EXPECT_EQ(b->BudgetA, a);
    EXPECT_EQ(b->BudgetB, bb);
    EXPECT_TRUE(IsLegal(Middlegame, out.bestmove)) << out.bestmove;
    EXPECT_EQ(out.bestmove, b->BestMoveText);
    // Expanding a node that already has children raises the counter but not the size, so the size
    // can fall behind Expansions but not exceed it.
    EXPECT_LE(RootNode->SubtreeSize, b->Expansions);
  }
  // A depth limit makes no time test, whatever the time limit says.
  ClearTree();
  Search(Middlegame, 1, 1);
  EXPECT_GT(b->Expansions, 1);
  EXPECT_EQ(b->TimeLimit, 59985);
}

TEST_F(BStarSearch, TimeBudgetFromTheLimits) {
  struct Case {
    // The cases fit a deduction of 15 from larger limits: 16 becomes 1, and the default 59985 is
    // 60000 - 15. The limits 10 and -5 are kept as given, and with a depth limit the time of 500
    // is replaced by the default.
    int depth, time, budget;
  } cases[] = {{0, 0, 59985}, {0, 10, 10}, {0, 16, 1}, {0, -5, -5}, {3, 500, 59985}};
  for (const Case& c : cases) {
    ClearTree();
    b->DepthLimit = c.depth;
    b->TimeLimit = c.time;
    testing::internal::CaptureStdout();
    // Both positions end after the root expansion, so even the budget of 59985 costs no real
    // waiting.
    b->Search(c.depth ? SingleMove : StalematedRoot);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(b->TimeLimit, c.budget) << c.time;
  }
}

TEST_F(BStarSearch, ExpandedDescendantIsReusedWithoutARootExpansion) {
  Search(Middlegame, 1);
  TreeNode* q = ExpandedDescendant(RootNode, 2);
  ASSERT_NE(q, nullptr);
  // The text is copied because the last search below builds a new tree and releases q.
  std::string fen = q->Fen;
  int size = q->SubtreeSize;
  int children = q->MoveCount;
  Output out = Search(fen.c_str(), 1);
  // Comparing pointers proves that the node itself was taken over; a rebuilt root could hold the
  // same position in another node. Its links to parent and siblings must be gone, or walks from
  // the new root would leave the tree.
  EXPECT_EQ(RootNode, q);
  EXPECT_EQ(q->Parent, nullptr);
  EXPECT_EQ(q->Next, nullptr);
  EXPECT_EQ(q->MoveCount, children);
  EXPECT_GE(q->SubtreeSize, size);
  EXPECT_TRUE(IsLegal(fen.c_str(), out.bestmove));
  // The same position again is never found below itself: a new tree.
  Search(fen.c_str(), 1);
  EXPECT_EQ(RootNode->Parent, nullptr);
  EXPECT_EQ(RootNode->Move, 0);
}

TEST_F(BStarSearch, TreeIsSharedWithMctsAbInEitherOrder) {
  MCTS_AB m;
  m.DepthLimit = 2;
  // MCTS_AB has a probe depth of its own, so the fixture's setting does not replace this one.
  m.ProbeDepth = -1;
  testing::internal::CaptureStdout();
  m.Search(Middlegame);
  testing::internal::GetCapturedStdout();
  TreeNode* q = ExpandedDescendant(RootNode, 2);
  ASSERT_NE(q, nullptr);
  std::string fen = q->Fen;
  Output out = Search(fen.c_str(), 1);
  EXPECT_EQ(RootNode, q);
  EXPECT_TRUE(IsLegal(fen.c_str(), out.bestmove)) << out.bestmove;

  // And back: MCTS_AB on a B* grandchild.
  TreeNode* r = ExpandedDescendant(RootNode, 2);
  ASSERT_NE(r, nullptr);
  std::string fen2 = r->Fen;
  testing::internal::CaptureStdout();
  m.Search(fen2.c_str());
  Output back = Parse(testing::internal::GetCapturedStdout());
  EXPECT_EQ(RootNode, r);
  EXPECT_TRUE(IsLegal(fen2.c_str(), back.bestmove)) << back.bestmove;
  // MCTS_AB was run without the Search() helper, so its pool check is repeated here by hand.
  EXPECT_EQ(CountNodes(RootNode), PoolNodeCount() - FreeNodeCount());
}

TEST_F(BStarSearch, ReusedMctsAbDrawsStayDraws) {
  // Every reply to Ng5 repeats a position of the game: MCTS_AB marks them all
  // as draws; B* reusing that node must not probe them into other values.
  const std::string afterNg5 = FenAfter(Middlegame, "f3g5");
  for (const std::string& reply : LegalMoves(afterNg5.c_str()))
    AddGameHistory(FenAfter(afterNg5.c_str(), reply).c_str());
  MCTS_AB m;
  m.DepthLimit = 1;
  m.ProbeDepth = -1;
  testing::internal::CaptureStdout();
  m.Search(Middlegame);
  testing::internal::GetCapturedStdout();
  TreeNode* q = nullptr;
  for (TreeNode* c = RootNode->Child; c; c = c->Next)
    if (strcmp(c->MoveText, "f3g5") == 0) q = c;
  ASSERT_NE(q, nullptr);
  // A depth limit of 1 may leave Ng5 as a leaf. It needs children before the takeover, since the
  // draws to be kept are marked on them.
  if (!q->Child) m.Expand(q);
  int draws = 0;
  for (TreeNode* c = q->Child; c; c = c->Next) draws += c->MoveCount == -1;
  // This guards against an empty pass: without drawn children the loop below would prove nothing
  // about keeping them.
  ASSERT_GT(draws, 20);
  Search(afterNg5.c_str(), 1);
  ASSERT_EQ(RootNode, q);
  for (TreeNode* c = q->Child; c; c = c->Next) {
    ASSERT_EQ(c->MoveCount, -1) << c->MoveText;
    EXPECT_EQ(c->RealVal, 0) << c->MoveText;
    EXPECT_EQ(c->OptVal, 0) << c->MoveText;
    EXPECT_EQ(c->PessVal, 0) << c->MoveText;
    EXPECT_EQ(c->Closed, 1) << c->MoveText;
  }
}

TEST_F(BStarSearch, FullPoolStopsTheSearchWithTheTreeBuiltSoFar) {
  // The search is called directly here because the held nodes lie outside the tree and would fail
  // the helper's pool check. With 60 nodes left, the root, its 20 children and one set of 20
  // replies use 41, and a second set no longer fits in the remaining 19.
  TreeNode* held = HoldPoolBut(60);
  b->DepthLimit = 3;
  testing::internal::CaptureStdout();
  b->Search(StartFen);
  Output out = Parse(testing::internal::GetCapturedStdout());
  EXPECT_TRUE(IsLegal(StartFen, out.bestmove)) << out.bestmove;
  EXPECT_TRUE(b->PoolFull);
  EXPECT_LT(b->Expansions, 10);
  EXPECT_FALSE(out.info.empty());
  // The node left unexpanded is not mistaken for a mate or a stalemate.
  for (TreeNode* c = RootNode->Child; c; c = c->Next)
    if (!c->Child) {
      EXPECT_EQ(c->Closed, 0);
    }
  GiveBackPool(held);
}

TEST_F(BStarSearch, TextTheBoardCannotHoldLeavesTheTreeAlone) {
  Search(SingleMove, 1);
  TreeNode* kept = RootNode;
  testing::internal::CaptureStdout();
  b->Search("not a position");
  // Rejected text gives a move line but no info line, so this call cannot go through the helper,
  // which expects one.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "bestmove 0000\n");
  EXPECT_EQ(RootNode, kept);
}

TEST_F(BStarSearch, SelfTestSearchesItsPositionWithTheTrailingWords) {
  b->DepthLimit = 1;
  testing::internal::CaptureStdout();
  b->SelfTest();
  Output out = Parse(testing::internal::GetCapturedStdout());
  const char* fen = "r3kb1r/1pp3p1/p3bp1p/5q2/3QN3/1P6/PBP3P1/3RR1K1 w kq - ";
  EXPECT_TRUE(IsLegal(fen, out.bestmove)) << out.bestmove;
  EXPECT_EQ(RootNode->MoveCount, (int)LegalMoves(fen).size());
  // The root keeps the full text, including the words after the position, while the legality
  // checks above use the bare position.
  EXPECT_NE(strstr(RootNode->Fen, "bm Qd7+;"), nullptr);
}

using ThreadedBStarSearch = BStarSearch;

// Probes of depth codes 1 to 3 use no table, so the tree grown with four
// workers is the one grown inline.
TEST_F(ThreadedBStarSearch, WorkersGrowTheSameTreeAsInlineProbes) {
  Output inlined = Search(Middlegame, 2);
  // The numbers are copied now because ClearTree releases the nodes they come from. Clearing also
  // matters for the comparison: both searches have to start without a tree to reuse.
  int expansions = b->Expansions, value = RootNode->RealVal, size = RootNode->SubtreeSize;
  ClearTree();
  StartWorkers(4);
  Output threaded = Search(Middlegame, 2);
  EXPECT_EQ(threaded.bestmove, inlined.bestmove);
  EXPECT_EQ(Summary(threaded), Summary(inlined));
  EXPECT_EQ(b->Expansions, expansions);
  EXPECT_EQ(RootNode->RealVal, value);
  EXPECT_EQ(RootNode->SubtreeSize, size);
  SetProbeDepth(1);
  Output mate = Search(MateInOne, 2);
  EXPECT_EQ(mate.bestmove, "a1a8");
}
