#include "tree/info_score.h"

namespace {

constexpr int MaxLine = 256;  // beyond any line a mate score survives

// Whether a leaf's value is a mate its own position bears out: a probe's
// distance is exact, but 32000 with no plies left must be checkmate on the
// board (a captured king scores the same and mates nobody).
bool LeafHoldsMate(const TreeNode* leaf, int d) {
  if (d > 0) return true;
  if (leaf->RealVal < 0) return false;
  CBoard board;
  return board.SetFen(leaf->Fen) && board.LegalMoveCount() == 0 && board.InCheck();
}

}  // namespace

InfoScoreField TreeLineScore(TreeNode* best, int v) {
  InfoScoreField byValue = TreeInfoScore(v, false);
  if (!best || byValue.Kind[0] != 'm') return byValue;
  InfoScoreField unknown = {"cp", v};
  // Down the best children: each value must be its best child's, one ply
  // further from the mate and for the other side, down to a leaf that holds
  // the mate. Anything else (a value not backed up, a leaf that is no mate)
  // leaves the distance unknown, and no mate is announced.
  TreeNode* x = best;
  for (int plies = 0; plies < MaxLine; plies++) {
    int w = x->RealVal;
    if (!InfoMate(w)) return unknown;
    int d = PliesToMate(w);  // plies to the mated position; even when the mover into x wins
    if ((d % 2 == 0) != (w > 0)) return unknown;
    if (!x->Child) return LeafHoldsMate(x, d) ? byValue : unknown;
    TreeNode* y = TreeNode::BestChild(x);
    int wy = y->RealVal;
    if (!InfoMate(wy) || (wy > 0) == (w > 0) || PliesToMate(wy) + 1 != d) return unknown;
    x = y;
  }
  return unknown;
}
