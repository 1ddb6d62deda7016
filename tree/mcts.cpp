// The MCTS_AB search: tree reuse at the entry, the run loop with its stop
// rules, UCT selection, full expansion with probes on the worker pool, and
// the tree info line.
#include "tree/mcts.h"

#include <cmath>
#include <cstring>

#include "board/output.h"
#include "tree/check.h"
#include "tree/info_score.h"
#include "tree/platform/platform.h"
#include "tree/workers.h"

MCTS_AB::MCTS_AB()
    : Expansions(0), TimeLimit(0), ProbeDepth(1), DepthLimit(0), StartTime(0), BestNode(nullptr), PoolFull(false) {
  BestMoveText[0] = 0;
}

int MctsDepthBudget(int depth) {
  int budget = 18;
  for (int d = 2; d <= depth && budget <= MctsMaxExpansions; d++) budget *= 3;
  return budget;
}

// An expanded node that can serve as the root of the next search. The root
// position is never tested for repetition, so a draw mark that another
// search left on it is dropped; a node marked terminal without children was
// never expanded here and is not reused.
static bool TakeAsRoot(TreeNode* q) {
  if (!q || q->SubtreeSize == 0) return false;
  if (!q->Child) return q->MoveCount == 0;
  if (q->MoveCount == -1) {
    int n = 0;
    for (TreeNode* c = q->Child; c; c = c->Next) n++;
    q->MoveCount = n;
  }
  return true;
}

void MCTS_AB::Search(const char* fen) {
  // 1. Start of the search.
  StartTime = NowMs();
  Expansions = 0;
  BestNode = nullptr;
  PoolFull = false;
  BestMoveText[0] = 0;

  // 2. Time budget: no clock and every depth-limited search get a minute.
  int limit = DepthLimit != 0 ? 0 : TimeLimit;
  if (limit == 0) limit = 60000;
  TimeLimit = limit - 15 > 0 ? limit - 15 : limit;

  // A text the board cannot hold leaves the kept tree alone.
  if (!fen || !SetFen(fen)) {
    ::Print("bestmove 0000\n");
    return;
  }

  // 3. Reuse the subtree of the position if the last tree expanded it.
  TreeNode* q = TreeNode::FindByFen(RootNode, fen);
  if (TakeAsRoot(q)) {
    TreeNode::ReuseAsRoot(q);
  } else {
    if (!TreeNode::NewRoot(fen)) {
      ::Print("bestmove 0000\n");
      return;
    }
    Expand(RootNode);
  }

  // 4. The run, if the root expansion left time for it.
  if (NowMs() - StartTime < TimeLimit) Run();

  // 5. The move of the best root child, written on the root position so that
  // a promotion carries its letter. A root without a legal move has none.
  TreeNode* best = TreeNode::BestChild(RootNode);
  if (best && SetFen(RootNode->Fen)) MoveToText(best->Move, BestMoveText);
  ::Print("bestmove %s\n", BestMoveText[0] ? BestMoveText : "0000");
}

void MCTS_AB::Run() {
  TreeNode* reported = nullptr;
  for (;;) {
    // 1-2. Report the best root child whenever it changes.
    BestNode = TreeNode::BestChild(RootNode);
    if (BestNode && BestNode != reported) {
      reported = BestNode;
      PrintInfo();
    }
    // 3. A mate score at the root settles the search.
    if (RootNode->RealVal > 31950 || RootNode->RealVal < -31950) break;
    // 4. Descend; a terminal leaf means nothing is left to expand.
    TreeNode* leaf = Select(RootNode);
    if (leaf->MoveCount != 0) break;
    // 5. Expand; the pool may have no room for the leaf's children.
    Expand(leaf);
    if (PoolFull) break;
    // 6. Back up. A leaf found to repeat is a draw that its parent's value
    // already allows for, so the backup starts above the parent.
    if (leaf->RealVal == 0 && leaf->MoveCount == -1)
      TreeNode::BackupToRoot(leaf->Parent);
    else
      TreeNode::BackupToRoot(leaf);
    // 7. Expansion, time and depth budgets.
    if (Expansions > MctsMaxExpansions) break;
    if (NowMs() - StartTime >= TimeLimit) break;
    if (DepthLimit != 0 && Expansions > MctsDepthBudget(DepthLimit)) break;
  }
  PrintInfo();
}

TreeNode* MCTS_AB::Select(TreeNode* n) {
  for (;;) {
    int visits = n->SubtreeSize;
    // A node with children has been visited at least once; a tree left by
    // B* could still hand over 0, whose logarithm is not taken.
    double lnN = visits > 0 ? log((double)visits) : 0.0;
    TreeNode* chosen = nullptr;
    int chosenScore = -32001;
    for (TreeNode* c = n->Child; c; c = c->Next) {
      if (c->MoveCount == -1) continue;
      int score = (int)(c->RealVal + sqrt(lnN * 2000.0 / (c->SubtreeSize + 1)));
      // The first candidate is taken whatever its score, so that a value at
      // or below -32001 cannot leave the descent without a node.
      if (!chosen || score > chosenScore) {
        chosen = c;
        chosenScore = score;
      }
    }
    if (!chosen) break;
    n->SubtreeSize = visits + 1;
    n = chosen;
  }
  // Expanded, but every child is terminal: the node is terminal too.
  if (n->MoveCount > 0) n->MoveCount = -1;
  return n;
}

// Creates one child per legal move of the working board's position, in
// generation order; returns how many.
static int AddChildren(MCTS_AB& s, TreeNode* x) {
  MoveList list;
  s.GenAll(list);
  int n = 0;
  for (int i = 0; i < list.Count; i++) {
    int move = list.Moves[i];
    UndoInfo undo;
    s.MakeMove(move, undo);
    if (!s.LastMoveLegal()) {
      s.UnmakeMove(move, undo);
      continue;
    }
    TreeNode* c = TreeNode::Allocate();
    VK_CHECK(c != nullptr);  // the expansion reserved a node per move
    c->PessVal = x->OptVal;
    c->OptVal = UNDEFINED;
    c->Color = s.Side;
    c->Move = move;
    s.GetFen(c->Fen);
    s.UnmakeMove(move, undo);
    s.MoveToText(move, c->MoveText);  // on the position before the move
    x->Add(c);
    n++;
  }
  return n;
}

void MCTS_AB::Expand(TreeNode* SelectedNode) {
  TreeNode* x = SelectedNode;
  // 1-2. Every call counts; a repeated position is a draw and goes no deeper.
  Expansions++;
  if (x != RootNode && TreeNode::IsRepetition(x)) {
    x->RealVal = x->OptVal = x->PessVal = 0;
    x->Prb = 0.0;
    x->MoveCount = -1;
    return;
  }
  VK_CHECK(SelectedNode->MoveCount == 0);
  // Either all children or none: a full pool stops the search here.
  if (!TreeNode::Reserve(MaxMoves)) {
    PoolFull = true;
    return;
  }
  // 3-7. The children, linked before any is probed: a probe of depth code 0
  // reads its parent's MoveCount.
  if (!SetFen(x->Fen)) {
    x->RealVal = 0;
    x->SubtreeSize = 1;
    return;
  }
  x->Color = Side;
  x->SubtreeSize = 1;
  int n = AddChildren(*this, x);
  x->MoveCount = n;
  // 8. Repetitions are draws; every other child goes to the worker pool.
  // A draw keeps OptVal UNDEFINED, as its probed siblings have it, so the
  // first of equal children stays the best; a B* search reusing this tree
  // gives its draws their own values (BStar::Search). A pooled node's settled
  // mark is set here too, so that B* reads what this expansion found.
  for (TreeNode* c = x->Child; c; c = c->Next) {
    if (TreeNode::IsRepetition(c)) {
      c->RealVal = 0;
      c->MoveCount = -1;
      c->Closed = 1;
      continue;
    }
    c->Closed = 0;
    c->RealVal = -32000;
    c->ProbeVal = UNDEFINED;
    SubmitNode(c, false, ProbeDepth);
  }
  // 9. The children's values are read only once every worker is idle.
  WorkerPool.WaitIdle();
  // 10. The best child's value, with the backups' mate step so that a mate
  // keeps its distance; mate or stalemate without moves.
  if (n > 0)
    TreeNode::BackupReal(x);
  else
    x->RealVal = InCheck() ? 32000 : 0;
}

void MCTS_AB::PrintInfo() {
  // 1. Principal variation of at most 21 moves; a move text has at most 7
  // characters, so 21 of them with their blanks fit.
  char pv[21 * 8 + 1];
  int pos = 0;
  int length = 0;
  pv[0] = 0;
  for (TreeNode* b = TreeNode::BestChild(RootNode); b && length < 21; b = TreeNode::BestChild(b)) {
    int len = (int)strnlen(b->MoveText, sizeof b->MoveText - 1);
    memcpy(pv + pos, b->MoveText, len);
    pos += len;
    pv[pos++] = ' ';
    pv[pos] = 0;
    length++;
  }
  // 2. Time and expansions per second.
  int time = NowMs() - StartTime;
  if (time < 1) time = 1;
  int nps = (int)((long long)Expansions * 1000 / time);
  // 3. Score of the best root child. Without one (no legal move at the root)
  // the root's own value, turned to its side to move's view, stands in.
  int v = 0;
  if (BestNode)
    v = BestNode->RealVal;
  else if (RootNode && RootNode->RealVal != UNDEFINED)
    v = -RootNode->RealVal;
  InfoScoreField f = BestNode ? TreeLineScore(BestNode, v) : TreeInfoScore(v, true);
  ::Print("info score %s %d depth %d nodes %d time %ld nps %d seldepth %d hashfull %d pv %s\n", f.Kind, f.Value, length,
        Expansions, (long)time, nps, length, 0, pv);
}

void MCTS_AB::SelfTest() { Search("r3kb1r/1pp3p1/p3bp1p/5q2/3QN3/1P6/PBP3P1/3RR1K1 w kq - bm Qd7+;"); }
