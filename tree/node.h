// The search-tree node shared by MCTS_AB and B*, the node pool with its free
// list, the root of the kept tree and the navigation both searches use.
// Only the main thread allocates, links and releases nodes; a worker writes
// only the values of the node handed to it (see tree/workers.h).
#pragma once

#include "board/board.h"

constexpr int UNDEFINED = 999999;

// Nodes in the pool as first built, and the size of each block that is added
// when they are all in use (see TreeNode::Reserve).
constexpr int PoolNodes = 700000;
constexpr int PoolBlockNodes = 350000;
// The pool grows to at most this many nodes unless SetPoolLimit says otherwise.
constexpr int DefaultPoolLimit = PoolNodes + 4 * PoolBlockNodes;

class TreeNode {
 public:
  TreeNode* Parent;
  TreeNode* Child;
  TreeNode* Next;  // next sibling; while free, the next free node
  int Color;       // side to move in the node's position
  int OptVal;      // values from the view of the side that moved into the node
  int RealVal;
  int PessVal;
  double Prb;
  int ProbeVal;    // UNDEFINED until the node's probe has run
  int MoveCount;   // 0 not expanded, n > 0 expanded with n children, -1 terminal
  int Move;
  char Fen[92];
  char MoveText[8];
  int SubtreeSize; // MCTS_AB: visit count; B*: nodes in the subtree
  int Closed;      // B*: 1 when settled

  TreeNode();

  static void InitPool();
  // A node in its constructed state, or null when the pool is full and may
  // not grow any further.
  static TreeNode* Allocate();
  // Makes sure that n allocations in a row will succeed, growing the pool by
  // whole blocks when needed; false when that would pass the pool's limit.
  // An expansion calls it before it creates its children, so that it either
  // builds all of them or none and the search can stop with the tree it has.
  static bool Reserve(int n);
  // Returns x, its descendants and its following siblings with theirs to the
  // free list; RootNode and its subtree are kept, cut loose from the rest.
  static void Release(TreeNode* x);
  // Makes q, a node of the kept tree, the root and releases the rest.
  static void ReuseAsRoot(TreeNode* q);
  // Releases the kept tree and starts a new one at a fresh node holding the
  // FEN text; null when the pool has no node left.
  static TreeNode* NewRoot(const char* fen);
  // 1 first child, 2 next sibling, 3 last child, anything else the parent.
  static TreeNode* Get(TreeNode* x, int code);
  void Add(TreeNode* child);
  static TreeNode* BestChild(TreeNode* x);
  // A mate one ply further from the mated position: one point toward zero.
  static int MateStep(int v);
  static void BackupReal(TreeNode* x);
  static void BackupToRoot(TreeNode* x);
  static void UpdateSubtree(TreeNode* x);
  static int Depth(TreeNode* x);
  static int PvLength();
  static TreeNode* FindByFen(TreeNode* start, const char* text);
  // True when x's position occurred on its path or in the game history
  // (tree/history.cpp).
  static bool IsRepetition(TreeNode* x);

  // Puts the node back into its constructed state (ProbeVal and Closed stay).
  void Reset();
};

extern TreeNode* NodePool;   // the first block; null until the first allocation
extern TreeNode* FreeNodes;  // head of the free list
extern TreeNode* RootNode;   // root of the kept tree; null until the first search

void SetRoot(TreeNode* node);
TreeNode* GetRoot();

// Pool bookkeeping: nodes on the free list, nodes built in all blocks, and
// the most nodes the pool may grow to (at least what it already holds).
int FreeNodeCount();
int PoolNodeCount();
void SetPoolLimit(int nodes);
