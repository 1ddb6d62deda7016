// The worker pool: inline probes, the job's values, the optimistic probe, and
// worker threads (started, restarted, held to 256, ended).
#include <vector>

#include "tests/tree/tree_fixture.h"
#include "tree/workers.h"

namespace {

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ";
const char* const MatedBlack = "R5k1/5ppp/8/8/8/8/8/6K1 b - - ";

// Children of the position, one per legal move, with the FEN after the move;
// the caller submits them.
void BuildChildren(TreeNode* parent, const char* fen) {
  CBoard b;
  ASSERT_TRUE(b.SetFen(fen));
  snprintf(parent->Fen, sizeof parent->Fen, "%s", fen);
  parent->Color = b.Side;
  MoveList list;
  b.GenAll(list);
  int n = 0;
  for (int i = 0; i < list.Count; i++) {
    UndoInfo u;
    b.MakeMove(list.Moves[i], u);
    if (b.LastMoveLegal()) {
      TreeNode* c = TreeNode::Allocate();
      c->Color = b.Side;
      b.GetFen(c->Fen);
      parent->Add(c);
      n++;
    }
    b.UnmakeMove(list.Moves[i], u);
  }
  parent->MoveCount = n;
}

void SubmitAll(TreeNode* parent, int depth) {
  for (TreeNode* c = parent->Child; c; c = c->Next) {
    c->RealVal = -32000;
    c->ProbeVal = UNDEFINED;
    SubmitNode(c, false, depth);
  }
  WorkerPool.WaitIdle();
}

std::vector<int> Values(TreeNode* parent) {
  std::vector<int> v;
  for (TreeNode* c = parent->Child; c; c = c->Next) v.push_back(c->RealVal);
  return v;
}

}  // namespace

class WorkerTest : public TreeTest {
 protected:
  void TearDown() override {
    WorkerPool.StopAll();
    TreeTest::TearDown();
  }
};

TEST(CompressMateScoreTest, MapsMateScoresOnly) {
  const int cases[][2] = {{31951, 8500}, {31999, 5140},   {32000, 5070}, {-31951, -1640},
                          {-31999, -5000}, {31950, 31950}, {-31950, -31950}, {0, 0}};
  for (const auto& k : cases) EXPECT_EQ(CompressMateScore(k[0]), k[1]) << k[0];
}

TEST(ProbeToTreeTest, MovesMatesWithADistanceOnePlyOut) {
  // A probe's checkmate, 31999, is the tree's 32000; a captured king, the
  // edge of the mate range and markers stay as they are.
  const int cases[][2] = {{31999, 32000},  {31951, 31952},   {-31999, -32000}, {-31951, -31952},
                          {32000, 32000},  {-32000, -32000}, {31950, 31950},   {-31950, -31950},
                          {0, 0},          {999999, 999999}, {-999999, -999999}};
  for (const auto& k : cases) EXPECT_EQ(ProbeToTree(k[0]), k[1]) << k[0];
}

TEST_F(WorkerTest, InlineProbeRunsBeforeSubmitReturnsForCountsOneAndZero) {
  for (int count : {1, 0, -3}) {
    StartWorkers(count);
    EXPECT_LE(WorkerPool.Count, 1);
    TreeNode* root = Make(1);
    RootNode = root;
    BuildChildren(root, StartFen);
    TreeNode* c = root->Child;
    c->ProbeVal = UNDEFINED;
    SubmitNode(c, false, 1);
    EXPECT_NE(c->ProbeVal, UNDEFINED);
    EXPECT_EQ(c->RealVal, c->ProbeVal);
    EXPECT_TRUE(WorkerPool.AllIdle());
    EXPECT_EQ(WorkerPool.AllStopped(), count <= 0);  // count 1 starts one idle thread
    ClearTree();
  }
}

TEST_F(WorkerTest, NodeWithoutFenIsNotProbed) {
  TreeNode* root = Make(1, StartFen);
  RootNode = root;
  TreeNode* c = AddChild(root, "", -32000);
  c->ProbeVal = UNDEFINED;
  SubmitNode(c, true, 1);
  EXPECT_EQ(c->RealVal, -32000);
  EXPECT_EQ(c->ProbeVal, UNDEFINED);
  EXPECT_EQ(c->OptVal, UNDEFINED);
}

TEST_F(WorkerTest, AutomaticDepthFollowsTheParentsMoveCount) {
  const int cases[][2] = {{19, 1}, {40, 1}, {18, 2}, {10, 2}, {9, 3}, {1, 3}};
  for (const auto& k : cases) {
    TreeNode* root = Make(2);
    RootNode = root;
    root->MoveCount = k[0];
    TreeNode* c = AddChild(root, StartFen);
    c->ProbeVal = UNDEFINED;
    SubmitNode(c, false, 0);
    EXPECT_EQ(Workers[0].Search.ProbeDepth, k[1]) << k[0] << " moves";
    ClearTree();
  }
}

TEST_F(WorkerTest, OptimisticValueOfProbedAndOfMatedNodes) {
  // Already probed: only the optimistic value is computed, from a null move.
  TreeNode* root = Make(2);
  RootNode = root;
  TreeNode* c = AddChild(root, StartFen, 123);
  c->ProbeVal = 123;
  SubmitNode(c, true, 1);
  EXPECT_EQ(c->RealVal, 123);
  EXPECT_EQ(c->ProbeVal, 123);
  CWorker& other = Workers[1];
  ASSERT_TRUE(other.Search.SetFen(StartFen));
  other.Search.ProbeDepth = 1;
  EXPECT_EQ(c->OptVal, other.ProbeOptimistic());
  EXPECT_NE(c->OptVal, UNDEFINED);

  // A mated side to move: the probe gives the mate, and the optimistic value
  // copies it without a further probe.
  TreeNode* root2 = Make(1);
  TreeNode* mated = AddChild(root2, MatedBlack);
  mated->ProbeVal = UNDEFINED;
  SubmitNode(mated, true, 1);
  EXPECT_EQ(mated->RealVal, 32000);
  EXPECT_EQ(mated->OptVal, 32000);
  TreeNode::Release(root2);
}

TEST_F(WorkerTest, ProbeInCheckCountsLegalReplies) {
  struct Case {
    const char* fen;
    int bonus;  // 0 for a mate
  };
  const Case cases[] = {
      {MatedBlack, 0},
      {"k7/8/8/8/8/8/8/K6r w - - ", 2600},   // Ka2, Kb2
      {"k7/8/8/8/8/8/8/4K2r w - - ", 2000},  // Kd2, Ke2, Kf2
  };
  CWorker& w = Workers[2];
  for (const Case& k : cases) {
    ASSERT_TRUE(w.Search.SetFen(k.fen));
    ASSERT_TRUE(w.Search.InCheck());
    int got = w.ProbeInCheck();
    if (k.bonus == 0) {
      EXPECT_EQ(got, 32000) << k.fen;
      continue;
    }
    CSearch s;
    s.SetFen(k.fen);
    int r = -s.Evaluate() + k.bonus;
    EXPECT_EQ(got, r < 0 ? 0 : r) << k.fen;
    EXPECT_EQ(w.ProbeOptimistic(), got) << "in check, the optimistic probe is the in-check value";
  }
}

TEST_F(WorkerTest, OptimisticProbeLeavesThePositionAsItFoundIt) {
  const char* fen = "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 ";
  CWorker& w = Workers[3];
  for (int depth : {-1, 0, 1, 4}) {
    ASSERT_TRUE(w.Search.SetFen(fen));
    w.Search.ProbeDepth = depth;
    u64 key = w.Search.Key;
    int fifty = w.Search.Fifty;
    w.ProbeOptimistic();
    char out[96];
    w.Search.GetFen(out);
    EXPECT_STREQ(out, fen) << "depth " << depth;
    EXPECT_EQ(w.Search.Key, key);
    EXPECT_EQ(w.Search.Fifty, fifty);
  }
}

using ThreadedWorkerTest = WorkerTest;

// Parallel probes give the values that inline probes give, after a start, a
// second start with fewer threads, and a start held to 256 records.
TEST_F(ThreadedWorkerTest, ProbesMatchInlineProbes) {
  TreeNode* root = Make(1);
  RootNode = root;
  BuildChildren(root, "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - ");
  SubmitAll(root, 2);
  const std::vector<int> inlineValues = Values(root);

  StartWorkers(4);
  EXPECT_EQ(WorkerPool.Count, 4);
  EXPECT_TRUE(WorkerPool.AllRunning());
  SubmitAll(root, 2);
  EXPECT_EQ(Values(root), inlineValues);

  StartWorkers(2);  // the four threads end first
  EXPECT_EQ(WorkerPool.Count, 2);
  EXPECT_TRUE(WorkerPool.AllRunning());
  EXPECT_FALSE(Workers[2].Running);
  EXPECT_FALSE(Workers[3].Running);
  SubmitAll(root, 2);
  EXPECT_EQ(Values(root), inlineValues);

  StartWorkers(MaxWorkers + 100);
  EXPECT_EQ(WorkerPool.Count, MaxWorkers);
  EXPECT_TRUE(WorkerPool.AllRunning());
  SubmitAll(root, 2);
  EXPECT_EQ(Values(root), inlineValues);

  WorkerPool.StopAll();
  EXPECT_TRUE(WorkerPool.AllStopped());
  for (int i = 0; i < MaxWorkers; i++) EXPECT_FALSE(Workers[i].Running) << i;
  EXPECT_EQ(WorkerPool.Count, 1);
}

// One thread: it is started and stays idle, the probes run inline, and the
// shut-down protocol (ReleaseAll, then poll AllStopped) ends it.
TEST_F(ThreadedWorkerTest, SingleThreadStaysIdleAndEndsAtShutDown) {
  StartWorkers(1);
  EXPECT_TRUE(Workers[0].Running);
  TreeNode* root = Make(1);
  RootNode = root;
  BuildChildren(root, StartFen);
  TreeNode* c = root->Child;
  c->ProbeVal = UNDEFINED;
  SubmitNode(c, false, 1);
  EXPECT_NE(c->ProbeVal, UNDEFINED);  // inline: done on return
  WorkerPool.ReleaseAll();
  while (!WorkerPool.AllStopped()) YieldThread();
  EXPECT_FALSE(Workers[0].Running);
}

// After a shut-down that left the count above 1, a submitted job still runs
// (inline) instead of waiting for a thread that has ended.
TEST_F(ThreadedWorkerTest, SubmitAfterShutDownRunsInline) {
  StartWorkers(3);
  WorkerPool.ReleaseAll();
  while (!WorkerPool.AllStopped()) YieldThread();
  EXPECT_EQ(WorkerPool.Count, 3);
  TreeNode* root = Make(1);
  RootNode = root;
  BuildChildren(root, StartFen);
  TreeNode* c = root->Child;
  c->ProbeVal = UNDEFINED;
  SubmitNode(c, false, 1);
  EXPECT_NE(c->ProbeVal, UNDEFINED);
}
