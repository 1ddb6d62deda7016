// B* expansion (every child of a node created and handed to the probes) and
// the pending evaluation that completes the optimistic values of the tree and
// recomputes every node's chance against the current target.
#include <cstring>

#include "tree/bstar.h"
#include "tree/check.h"
#include "tree/workers.h"

bool BStar::TimeOut() { return DepthLimit == 0 && NowMs() - StartTime >= TimeLimit; }

void MakeDrawNode(TreeNode* x) {
  x->RealVal = 0;
  x->OptVal = 0;
  x->PessVal = 0;
  x->Prb = 0.0;
  x->MoveCount = -1;
  x->Closed = 1;
}

// Creates one child per legal move of the list, in its order; returns the
// number linked.
static int CreateChildren(CBoard& board, TreeNode* node, const MoveList& list) {
  int count = 0;
  for (int i = 0; i < list.Count; i++) {
    int move = list.Moves[i];
    char text[8];
    board.MoveToText(move, text);  // before the move, so a promotion keeps its letter
    UndoInfo undo;
    board.MakeMove(move, undo);
    if (board.LastMoveLegal()) {
      TreeNode* aux = TreeNode::Allocate();
      if (!aux) {  // cannot happen after a successful reserve; stop short if it does
        board.UnmakeMove(move, undo);
        break;
      }
      aux->Color = board.Side;
      aux->Closed = 0;
      aux->Move = move;
      memcpy(aux->MoveText, text, sizeof aux->MoveText);
      aux->MoveText[sizeof aux->MoveText - 1] = 0;
      VK_CHECK(aux->OptVal <= UNDEFINED);
      VK_CHECK(aux->PessVal <= UNDEFINED);
      board.GetFen(aux->Fen);
      node->Add(aux);
      count++;
    }
    board.UnmakeMove(move, undo);
  }
  return count;
}

void BStar::Expand(TreeNode* node) {
  // 1. Every call counts.
  Expansions++;
  PhaseExpansions++;
  // 2. A repeated position is a draw, children or not.
  if (node != RootNode && TreeNode::IsRepetition(node)) {
    MakeDrawNode(node);
    node->SubtreeSize++;
    TargetPrbByColor(node);
    TreeNode::UpdateSubtree(node);
    return;
  }
  // 3. Expanded already, or a draw.
  if (node->MoveCount != 0) return;
  // 4. The node's own position; a root starts with open bounds.
  if (!SetFen(node->Fen)) {
    // A text the board cannot read gives no moves to play; the node is settled.
    node->Closed = 1;
    TreeNode::UpdateSubtree(node);
    return;
  }
  // A full pool leaves the node unexpanded and ends the search (PoolFull).
  MoveList list;
  GenAll(list);
  if (!TreeNode::Reserve(list.Count)) {
    PoolFull = true;
    return;
  }
  if (node == RootNode) {
    node->OptVal = UNDEFINED;
    node->PessVal = -UNDEFINED;
  }
  node->Color = Side;
  node->SubtreeSize = 1;
  bool own = RootNode && node->Color == RootNode->Color;
  // 5-6. The children, linked before any probe is handed out.
  node->MoveCount = CreateChildren(*this, node, list);
  // 7. Repetitions are draws; every other child goes to the workers.
  for (TreeNode* c = node->Child; c; c = c->Next) {
    if (TreeNode::IsRepetition(c)) {
      MakeDrawNode(c);
      continue;
    }
    c->OptVal = -node->PessVal;
    c->PessVal = -node->OptVal;
    c->ProbeVal = UNDEFINED;
    c->RealVal = -32000;
    SubmitNode(c, own, ::ProbeDepth);
  }
  // 8. The values are read only once every worker is idle.
  WorkerPool.WaitIdle();
  // 9. The node's own values.
  if (node->Child) {
    TreeNode::BackupReal(node);  // with the mate step: a mate keeps its distance
  } else {
    int king = Side == White ? WhiteKing : BlackKing;
    int v = IsAttacked(king, Side ^ 3) ? 32000 : 0;
    node->RealVal = node->OptVal = node->PessVal = v;
    node->Closed = 1;
  }
  // 10. Sizes and settled marks of the ancestors.
  TreeNode::UpdateSubtree(node);
}

void BStar::EvaluatePending(TreeNode* node) {
  if (node->MoveCount == 0) return;
  bool handOver = true;
  for (TreeNode* c = node->Child; c; c = c->Next) {
    if (handOver && TimeOut()) handOver = false;
    if (handOver && c->OptVal == UNDEFINED) SubmitNode(c, true, ::ProbeDepth);
  }
  WorkerPool.WaitIdle();
  for (TreeNode* c = node->Child; c; c = c->Next) {
    TargetPrb(c);
    EvaluatePending(c);
  }
}

void BStar::EvaluatePendingRoot() {
  if (RootNode) EvaluatePending(RootNode);
}
