// The score field of the tree searches' info lines.
#pragma once

#include "search/search.h"
#include "tree/node.h"

// The score of the root's best child `best`, whose value v is from the root's
// side to move. A mate is counted along the child's line of best children: the
// plies down to its last node, plus the plies that node's own value still
// stands for. The node values alone cannot say it: an expansion negates its
// best child's value without the mate step the backups take, and the
// quiescence and fixed-depth probes value a mate at any distance as +-32000.
// A line that does not hold the mate throughout falls back to the value alone.
InfoScoreField TreeLineScore(TreeNode* best, int v);
