// The B* tree search: optimistic and pessimistic bounds per node, the chance
// of each node to reach a target value, and cycles of two strategies over the
// shared search tree (one separates the best root move from the rest, the
// other tests it against the runner-up). Main thread only: the worker threads
// only write the values of the nodes handed to them.
#pragma once

#include "search/search.h"
#include "tree/node.h"

constexpr int BStarMaxExpansions = 8000;  // a search stops once it has more

// A repeated position as B* values it: every bound 0, chance 0, terminal and
// settled.
void MakeDrawNode(TreeNode* x);

class BStar : public CSearch {
 public:
  int Expansions;       // calls of Expand in this search, every call counted
  int TimeLimit;        // milliseconds; set by the caller, recomputed by Search
  char BestMoveText[12];
  int StartTime;
  int TargetVal;        // what the probability rules measure against
  TreeNode* BestNode;   // best root child as SetBest last chose it
  int BestOtherOpt;     // highest OptVal of the other root children
  int RootColor;        // side to move at the root
  int PhaseExpansions;  // expansions since the current phase began
  int BudgetA;          // phase budget of the first strategy
  int BudgetB;          // phase budget of the second strategy
  int DepthLimit;       // 0: limited by time; else sets the expansion budgets
  // Set when the node pool could not give an expansion its children; the
  // search then ends with the tree built so far.
  bool PoolFull;

  // --- Object, root queries and info line (tree/bstar_object.cpp) ---
  BStar();
  void SetDepthLimit(int depth);
  int SetBest();
  int SecondBestReal();
  int CalcBestOtherOpt();
  int SecondBestOpt();
  void PrintInfo();
  // Own node: the root's side is to move there. Other node: the opponent.
  bool IsOwn(const TreeNode* x) const { return x->Color == RootColor; }
  static bool IsDraw(const TreeNode* x);
  // Parent steps from x to RootNode (0 for the root itself).
  static int NodeDepth(const TreeNode* x);
  // Best-child steps from x to a node without children.
  static int PvLength(TreeNode* x);

  // --- Expansion and pending evaluation (tree/bstar_expand.cpp) ---
  void Expand(TreeNode* node);
  void EvaluatePending(TreeNode* node);
  void EvaluatePendingRoot();
  bool TimeOut();

  // --- Probabilities (tree/bstar_prb.cpp) ---
  void TargetPrbByColor(TreeNode* node);
  void TargetPrb(TreeNode* node);
  double MaxChildPrb(TreeNode* node);
  double Product(TreeNode* node);
  void NodePrb(TreeNode* node, TreeNode* parent);
  void UpdatePrbToRoot(TreeNode* node);
  double RootPrb();
  void CalcPrb(TreeNode* node);
  void InitChildPess(TreeNode* node);
  void CalcPrbChildren(TreeNode* node);
  void CalcPrbSubtree(TreeNode* node);
  void CalcPrbTree(TreeNode* node);

  // --- Child choices, walks and backups (tree/bstar_walks.cpp) ---
  // The three node-level choices rank children by their own fields only.
  static TreeNode* BestOpenChild(TreeNode* x);
  static TreeNode* BestChildByOpt(TreeNode* x);
  static TreeNode* BestChildByPess(TreeNode* x);
  static bool IsOpen(TreeNode* child);
  TreeNode* MaxPrbOpenChild(TreeNode* node);
  TreeNode* ChooseByPrb(TreeNode* node);
  TreeNode* ChooseChild(TreeNode* node);
  TreeNode* ProbableChild(TreeNode* node);
  TreeNode* WalkDown(TreeNode* start, int bestFirst);
  TreeNode* WalkDownOpen(TreeNode* start, int bestFirst);
  TreeNode* SelectLeaf(TreeNode* start);
  void BackupNode(TreeNode* node, TreeNode* parent, int mode);
  void BackupPath(int mode, TreeNode* node);
  void BackupOpt(TreeNode* node);
  void BackupPess(TreeNode* node);

  // --- Entry and main loop (tree/bstar_run.cpp) ---
  void Search(const char* fen);
  void Run();
  void SelfTest();
  // Expansion budgets of a depth-limited search: the search ends once
  // Expansions exceeds stopCount; budgetA and budgetB are the phase budgets.
  static void DepthBudgets(int depth, int* stopCount, int* budgetA, int* budgetB);

 private:
  TreeNode* SelectLeafFrom(TreeNode* start);
  bool FirstStrategy(int stopCount, TreeNode** reported);
  int SecondStrategy(int stopCount, TreeNode** reported);
};
