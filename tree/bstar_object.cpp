// B* search object: constructor, the root queries of the main loop, the small
// tree measures it uses and the tree info line.
#include "tree/bstar.h"

#include <cstring>

#include "board/output.h"
#include "tree/info_score.h"
#include "tree/platform/platform.h"

BStar::BStar() : CSearch() {
  Expansions = 0;
  TimeLimit = 0;
  BestMoveText[0] = 0;
  StartTime = 0;
  TargetVal = 0;
  BestNode = nullptr;
  BestOtherOpt = -999999;
  RootColor = White;
  PhaseExpansions = 0;
  BudgetA = 72;
  BudgetB = 40;
  DepthLimit = 0;
  PoolFull = false;
}

void BStar::SetDepthLimit(int depth) { DepthLimit = depth; }

int BStar::SetBest() {
  BestNode = RootNode ? TreeNode::BestChild(RootNode) : nullptr;
  return BestNode ? BestNode->RealVal : 0;
}

int BStar::SecondBestReal() {
  int best = -999999;
  if (!RootNode) return best;
  for (TreeNode* c = RootNode->Child; c; c = c->Next)
    if (c != BestNode && c->RealVal > best) best = c->RealVal;
  return best;
}

int BStar::CalcBestOtherOpt() {
  int best = -999999;
  if (RootNode)
    for (TreeNode* c = RootNode->Child; c; c = c->Next)
      if (c != BestNode && c->OptVal > best) best = c->OptVal;  // UNDEFINED is 999999 itself
  BestOtherOpt = best;
  return best;
}

int BStar::SecondBestOpt() {
  TreeNode* second = nullptr;
  if (RootNode)
    for (TreeNode* c = RootNode->Child; c; c = c->Next) {
      if (c == BestNode) continue;
      if (!second || c->RealVal > second->RealVal ||
          (c->RealVal == second->RealVal && c->OptVal > second->OptVal))
        second = c;
    }
  return second ? second->OptVal : 0;
}

bool BStar::IsDraw(const TreeNode* x) {
  return x->MoveCount == -1 && x->RealVal == 0 && x->OptVal == 0;
}

int BStar::NodeDepth(const TreeNode* x) {
  int d = 0;
  while (x && x != RootNode) {
    x = x->Parent;
    d++;
  }
  return d;
}

int BStar::PvLength(TreeNode* x) {
  int n = 0;
  while (x && x->Child) {
    x = TreeNode::BestChild(x);
    n++;
  }
  return n;
}

void BStar::PrintInfo() {
  // Principal variation: at most 21 moves of at most 5 characters and a blank.
  char pv[256];
  int len = 0, moves = 0;
  pv[0] = 0;
  for (TreeNode* x = RootNode; x && x->Child && moves < 21; moves++) {
    x = TreeNode::BestChild(x);
    int n = (int)strnlen(x->MoveText, sizeof x->MoveText);
    memcpy(pv + len, x->MoveText, n);
    len += n;
    pv[len++] = ' ';
    pv[len] = 0;
  }
  int time = NowMs() - StartTime;
  if (time < 1) time = 1;
  // Without a legal move at the root there is no best child: the root's own
  // value (mated or stalemate) is shown from the side to move.
  int v = 0;
  if (BestNode)
    v = BestNode->RealVal;
  else if (RootNode && RootNode->RealVal != UNDEFINED)
    v = -RootNode->RealVal;
  InfoScoreField f = BestNode ? TreeLineScore(BestNode, v) : TreeInfoScore(v, true);
  ::Print("info score %s %d depth %d nodes %d time %ld nps %d seldepth %d hashfull %d pv %s\n", f.Kind, f.Value,
        moves, Expansions, (long)time, InfoNps(Expansions, time), moves, 0, pv);
}
