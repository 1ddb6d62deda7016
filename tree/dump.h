// The tree dump: appends the tree kept by the last tree search to "tree.txt"
// (root header, chosen move, one line per branching node with its path of
// moves and counts). Main thread only, between searches.
#pragma once

#include <cstdio>

#include "tree/node.h"

// A dump line is built in a buffer of this size; a longer line is cut.
constexpr int TreeLogLineSize = 4096;
// Branches of one node listed by a dump: every possible move, plus the best
// child. A node with more children that go on (only a hand-built tree has
// them) has the excess left out.
constexpr int TreeLogBranches = MaxMoves + 1;

class CTreeLog {
 public:
  FILE* File;

  // Opens "tree.txt" for appending and, when a tree exists, writes its root.
  CTreeLog();
  ~CTreeLog();
  void Close();
  void Dump();
  void PrintTree(TreeNode* x, TreeNode* stop);
  void PrintLine(TreeNode* x, TreeNode* stop);
#if defined(__GNUC__)
  __attribute__((format(printf, 2, 3)))
#endif
  void Printf(const char* fmt, ...);
  void PrintChildren(TreeNode* node);
  void PrintRootChildren();
};
