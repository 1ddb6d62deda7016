// Hand-built trees for the B* tests: nodes outside the pool, linked as a test
// needs them, with RootNode pointed at the tree for the test's length.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tree/bstar.h"
#include "tree/node.h"

class BStarTree : public ::testing::Test {
 protected:
  std::vector<TreeNode> nodes = std::vector<TreeNode>(4096);
  int used = 0;
  TreeNode* savedRoot = nullptr;
  std::unique_ptr<BStar> bs = std::make_unique<BStar>();

  void SetUp() override { savedRoot = RootNode; }
  void TearDown() override { RootNode = savedRoot; }

  // A root with the given side to move; the search's own side is the same.
  TreeNode* MakeRoot(int color = White) {
    TreeNode* r = &nodes[used++];
    *r = TreeNode();  // a node may be taken again after used is reset
    r->Color = color;
    r->Closed = 0;
    r->MoveCount = 0;
    RootNode = r;
    bs->RootColor = color;
    return r;
  }

  // A child of parent with its values; the side to move alternates.
  TreeNode* Kid(TreeNode* parent, int real, int opt = 0, int pess = 0, double prb = 0.0, int closed = 0,
                const char* text = "a2a3") {
    TreeNode* c = &nodes[used++];
    *c = TreeNode();
    c->Color = parent->Color ^ 3;
    c->RealVal = real;
    c->OptVal = opt;
    c->PessVal = pess;
    c->Prb = prb;
    c->Closed = closed;
    c->MoveCount = 0;
    c->ProbeVal = real;
    strncpy(c->MoveText, text, sizeof c->MoveText - 1);
    parent->Add(c);
    parent->MoveCount++;
    return c;
  }
};
