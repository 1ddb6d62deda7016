// Shared fixture of the tree tests: every test starts and ends without a tree,
// and at the end every node of the pool is back on the free list.
#pragma once

#include <gtest/gtest.h>

#include "tree/history.h"
#include "tree/node.h"

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearTree(); }
  void TearDown() override {
    ClearTree();
    EXPECT_EQ(FreeNodeCount(), PoolNodeCount()) << "nodes lost by a release";
  }
  static void ClearTree() {
    TreeNode::Release(RootNode);
    RootNode = nullptr;
    ClearGameHistory();
  }
  // A node with the given side to move, FEN text and real value.
  static TreeNode* Make(int color, const char* fen = "", int real = UNDEFINED, int opt = UNDEFINED) {
    TreeNode* n = TreeNode::Allocate();
    n->Color = color;
    snprintf(n->Fen, sizeof n->Fen, "%s", fen);
    n->RealVal = real;
    n->OptVal = opt;
    return n;
  }
  static TreeNode* AddChild(TreeNode* parent, const char* fen = "", int real = UNDEFINED, int opt = UNDEFINED) {
    TreeNode* c = Make(parent->Color ^ 3, fen, real, opt);
    parent->Add(c);
    return c;
  }
  // Fixes the pool at its present size and takes all but `left` free nodes
  // out of it, so that a search meets a full pool; GiveBackPool undoes it.
  static TreeNode* HoldPoolBut(int left) {
    EXPECT_TRUE(TreeNode::Reserve(1));
    SetPoolLimit(PoolNodeCount());
    TreeNode* held = TreeNode::Allocate();
    TreeNode* tail = held;
    while (FreeNodeCount() > left) {
      tail->Next = TreeNode::Allocate();
      tail = tail->Next;
    }
    return held;
  }
  // The held nodes go back as siblings of a throw-away root, after the tree.
  static void GiveBackPool(TreeNode* held) {
    TreeNode::Release(RootNode);
    RootNode = nullptr;
    TreeNode::Release(held);
    SetPoolLimit(DefaultPoolLimit);
  }
  // Nodes in the subtree of x, x included.
  static int CountNodes(const TreeNode* x) {
    if (!x) return 0;
    int n = 1;
    for (const TreeNode* c = x->Child; c; c = c->Next) n += CountNodes(c);
    return n;
  }
};
