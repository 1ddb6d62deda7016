#include "tree/info_score.h"

namespace {

constexpr int MaxLine = 256;  // beyond any line a mate score survives

// Plies from the position of `leaf` to the mate its value stands for; -1 when
// the value is no mate. won: the side that moved into the leaf mates.
int PliesBeyond(TreeNode* leaf, bool& won) {
  int w = leaf->RealVal;
  if (!InfoMate(w)) return -1;
  won = w > 0;
  int n = 32000 - (won ? w : -w);
  // An iterative-deepening probe counts the plies from the leaf's parent.
  if (n > 0) return n - 1;
  // +-32000: the position is mated, or a shallow probe saw a mate somewhere
  // ahead: at least one move of the side to move, and the mating one.
  CBoard board;
  if (!board.SetFen(leaf->Fen)) return -1;
  if (board.LegalMoveCount() > 0) return won ? 2 : 1;
  return won && board.InCheck() ? 0 : -1;
}

}  // namespace

InfoScoreField TreeLineScore(TreeNode* best, int v) {
  InfoScoreField byValue = TreeInfoScore(v, false);
  if (!best || !InfoMate(v)) return byValue;
  // Down the best children while each value still says the same side mates.
  TreeNode* x = best;
  int plies = 1;
  for (;;) {
    int rootView = plies % 2 ? x->RealVal : -x->RealVal;
    if (!InfoMate(x->RealVal) || (rootView > 0) != (v > 0)) return byValue;
    if (!x->Child) break;
    if (plies >= MaxLine) return byValue;
    x = TreeNode::BestChild(x);
    plies++;
  }
  bool won = false;
  int beyond = PliesBeyond(x, won);
  if (beyond < 0) return byValue;
  int d = plies + beyond;
  if ((d % 2 == 1) != (v > 0)) return byValue;  // the line and the value disagree
  return {"mate", v > 0 ? (d + 1) / 2 : -(d / 2)};
}
