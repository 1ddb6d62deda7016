// The MCTS_AB tree search: UCT descent over visit counts to a leaf, full
// expansion of the leaf with every child valued by a probe on the worker
// pool, backup to the root, until a stop rule holds. Main thread only.
#pragma once

#include "search/search.h"
#include "tree/node.h"

constexpr int MctsMaxExpansions = 8000;  // a search stops once it has more

class MCTS_AB : public CSearch {
 public:
  int Expansions;
  int TimeLimit;  // milliseconds; set by the caller, recomputed by Search
  char BestMoveText[12];
  int ProbeDepth;
  int DepthLimit;  // 0: limited by time
  int StartTime;
  TreeNode* BestNode;
  // Set when the node pool could not give an expansion its children; the
  // run then stops with the tree built so far.
  bool PoolFull;

  MCTS_AB();
  // One whole search of the position: info lines, then the bestmove line.
  void Search(const char* fen);
  void Run();
  TreeNode* Select(TreeNode* n);
  void Expand(TreeNode* SelectedNode);
  void PrintInfo();
  void SelfTest();
};

// Expansions a depth-limited search may spend: 18 for depth 1, 18 * 3^(d-1)
// beyond, held to the 8001 that bind every search.
int MctsDepthBudget(int depth);
