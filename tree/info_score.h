// The score field of the tree searches' info lines.
#pragma once

#include "search/search.h"
#include "tree/node.h"

// The score of the root's best child `best`, whose value v is from the root's
// side to move. A mate is announced only when the child's line of best
// children bears it out: each value one ply nearer the mate than its parent's,
// down to a leaf whose probe gave the distance or that is checkmate. Otherwise
// (a value not backed up yet, a stale one) the distance is not known and the
// value is shown in centipawns, never as a nearer mate.
InfoScoreField TreeLineScore(TreeNode* best, int v);
