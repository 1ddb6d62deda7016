// B* search entry (limits, tree reuse, the bestmove line) and the main loop:
// cycles of the first strategy (separate the best root child from the rest)
// and the second (test it against the runner-up), with every end test.

#include "board/output.h"
#include "tree/bstar.h"
#include "tree/platform/platform.h"

void BStar::DepthBudgets(int depth, int* stopCount, int* budgetA, int* budgetB) {
  if (depth <= 1) {
    *stopCount = 18;
    *budgetA = 10;
    *budgetB = 8;
    return;
  }
  // 18 * 3^(d-1) in 64 bits, held below a billion: from depth 7 on the 8000
  // expansions of every search end it first, so the cap changes nothing.
  long long stop = 18;
  for (int i = 1; i < depth && stop < 1000000000LL; i++) stop *= 3;
  if (stop > 1000000000LL) stop = 1000000000LL;
  long long a = 6 * stop / 10;
  *stopCount = (int)stop;
  *budgetA = (int)a;
  *budgetB = (int)(stop - a);
}

// A tree grown by MCTS_AB marks a repeated position only by RealVal 0 and
// MoveCount -1, with its optimistic value not set. B* gives such a draw its
// own values before anything reads them, so it is never probed into another
// value. The walk follows the links, without recursion.
static void SettleReusedDraws(TreeNode* root) {
  TreeNode* x = root;
  while (x) {
    if (x->MoveCount == -1 && !x->Child && x->RealVal == 0 && x != root) MakeDrawNode(x);
    if (x->Child) {
      x = x->Child;
      continue;
    }
    while (x && x != root && !x->Next) x = x->Parent;
    x = x && x != root ? x->Next : nullptr;
  }
}

void BStar::Search(const char* fen) {
  // 1. A new search.
  StartTime = NowMs();
  Expansions = 0;
  PhaseExpansions = 0;
  BudgetA = 72;
  BudgetB = 40;
  PoolFull = false;
  BestNode = nullptr;
  // 2. Time budget; only a search by time tests it.
  int L = DepthLimit != 0 ? 0 : TimeLimit;
  if (L == 0) L = 60000;
  TimeLimit = L - 15 > 0 ? L - 15 : L;
  // A text the board cannot hold leaves the kept tree alone.
  BestMoveText[0] = 0;
  if (!fen || !SetFen(fen)) {
    ::Print("bestmove 0000\n");
    return;
  }
  // 3. Reuse the subtree of an expanded descendant, or start afresh.
  TreeNode* q = RootNode ? TreeNode::FindByFen(RootNode, fen) : nullptr;
  if (q && q->SubtreeSize != 0 && q->Child) {
    TreeNode::ReuseAsRoot(q);
    SettleReusedDraws(RootNode);
  } else if (TreeNode::NewRoot(fen)) {
    RootNode->Closed = 0;
    Expand(RootNode);
  }
  // 4. The main loop.
  if (RootNode) Run();
  // 5. The chosen move, written on the root position so that a promotion
  // carries its letter. Without a legal move the text stays empty (the
  // test-suite driver counts that as a miss) and the line says "0000".
  TreeNode* best = RootNode ? TreeNode::BestChild(RootNode) : nullptr;
  if (best && SetFen(RootNode->Fen)) MoveToText(best->Move, BestMoveText);
  ::Print("bestmove %s\n", BestMoveText[0] ? BestMoveText : "0000");
}

void BStar::SelfTest() { Search("r3kb1r/1pp3p1/p3bp1p/5q2/3QN3/1P6/PBP3P1/3RR1K1 w kq - bm Qd7+;"); }

void BStar::Run() {
  RootColor = RootNode->Color;
  int stopCount = 0;
  if (DepthLimit != 0) DepthBudgets(DepthLimit, &stopCount, &BudgetA, &BudgetB);
  TreeNode* reported = nullptr;
  for (;;) {
    int atStart = Expansions;
    if (FirstStrategy(stopCount, &reported)) break;
    int r = SecondStrategy(stopCount, &reported);
    if (r == 0) break;
    // NEXT: a cycle that expanded nothing ends the search.
    if (Expansions == atStart) break;
  }
  PrintInfo();
}

// The first strategy. True: STOP; false: go on to the second strategy.
bool BStar::FirstStrategy(int stopCount, TreeNode** reported) {
  // F1.
  int best = SetBest();
  CalcBestOtherOpt();
  if (best > BestOtherOpt) return false;
  for (;;) {
    // F2.
    if (BestNode != *reported) {
      *reported = BestNode;
      PrintInfo();
    }
    // F3. A mate score at the root.
    if (RootNode->RealVal > 31950 || RootNode->RealVal < -31950) return true;
    // F4.
    TargetVal = (BestOtherOpt + BestNode->RealVal) / 2;
    // F5.
    if (RootPrb() < 0.17) {
      int b = SetBest();
      if (b > SecondBestReal()) return false;
    }
    // F6.
    TreeNode* chosen = ChooseChild(RootNode);
    if (!chosen) return false;
    TreeNode* leaf = WalkDown(chosen, 1);
    if (leaf->MoveCount != 0) return false;
    // F7.
    Expand(leaf);
    // F8. A draw leaf keeps its parent's values: the backup starts above it.
    TreeNode* n = WalkDownOpen(chosen, 1);
    BackupPath(0, IsDraw(n) ? n->Parent : n);
    // F9.
    SetBest();
    UpdatePrbToRoot(n);
    // F10.
    if (Expansions > BStarMaxExpansions || PoolFull) return true;
    if (DepthLimit != 0 && Expansions > stopCount) return true;
    if (TimeOut()) return true;
    // F11.
    if (PhaseExpansions > BudgetA) {
      PhaseExpansions = 0;
      return false;
    }
    // F12.
    int b = SetBest();
    CalcBestOtherOpt();
    if (b > BestOtherOpt) return false;
  }
}

// The second strategy. 0: STOP; 1: NEXT (end of the cycle).
int BStar::SecondStrategy(int stopCount, TreeNode** reported) {
  // S1. No runner-up: nothing left to test.
  int s = SecondBestReal();
  TargetVal = s + 1;
  if (s == -999999) return 0;
  // S2.
  if (DepthLimit == 0 ? TimeOut() : Expansions > stopCount) return 0;
  // S3-S4.
  EvaluatePendingRoot();
  if (TimeOut()) return 0;
  // S5. The best child falls short of the target and no other can pass it.
  SetBest();
  if (BestNode->RealVal < TargetVal) {
    CalcBestOtherOpt();
    if (BestNode->RealVal > BestOtherOpt) return 0;
  }
  // S6.
  if (BestNode->RealVal >= 31950 || BestNode->RealVal <= -31950) return 0;
  // S7.
  PhaseExpansions = 0;
  if (BestNode->RealVal < TargetVal) return 1;
  for (;;) {
    // S8.
    if (BestNode != *reported) {
      *reported = BestNode;
      PrintInfo();
    }
    // S9.
    TreeNode* leaf = SelectLeaf(BestNode);
    if (leaf->RealVal == 32000 || leaf->RealVal == -32000) return 1;
    // S10.
    Expand(leaf);
    if (leaf->MoveCount > 0)
      BackupPath(1, SelectLeaf(leaf));
    else if (IsDraw(leaf))
      return 1;
    // S11.
    if (Expansions > BStarMaxExpansions || PoolFull) return 0;
    if (DepthLimit != 0) {
      if (Expansions > stopCount) return 0;
    } else if ((TimeOut() && PhaseExpansions > 3) || PhaseExpansions > BudgetB) {
      PhaseExpansions = 0;
      return TimeOut() ? 0 : 1;
    }
    // S12. BestNode is not chosen again inside the loop.
    if (BestNode->RealVal < TargetVal) return 1;
  }
}
