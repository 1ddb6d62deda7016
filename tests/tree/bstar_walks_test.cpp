// B* child choices, the three walks and the two backup modes, over small
// hand-built trees.
#include <random>

#include "tests/tree/bstar_fixture.h"

namespace {

// Kid(parent, real, opt, pess, prb, closed).

TEST_F(BStarTree, WalkDownMarksAboveAClosedChoiceAndTheOpenWalkAvoidsIt) {
  TreeNode* root = MakeRoot(White);
  TreeNode* a = Kid(root, 0);
  TreeNode* b1 = Kid(a, 50, 0, 0, 0.0, 1);  // best reply, settled
  TreeNode* b2 = Kid(a, 10);
  EXPECT_EQ(bs->WalkDownOpen(a, 1), b2);
  EXPECT_EQ(a->Closed, 0);
  EXPECT_EQ(bs->WalkDown(a, 1), b1);
  EXPECT_EQ(a->Closed, 1);

  // One level deeper: at an own node the choice is by Prb among open
  // children, falling back to the best child, which here is settled.
  a->Closed = 0;
  b1->Closed = 0;
  TreeNode* c1 = Kid(b1, 5, 0, 0, 0.9, 1);
  EXPECT_EQ(bs->WalkDown(a, 1), c1);
  EXPECT_EQ(b1->Closed, 1);
  EXPECT_EQ(a->Closed, 0);
  TreeNode* c2 = Kid(b1, 3, 0, 0, 0.2);
  b1->Closed = 0;
  EXPECT_EQ(bs->WalkDown(a, 1), c2);
  EXPECT_EQ(b1->Closed, 0);
  // With the flag clear the first step is the choice by Prb.
  b2->Prb = 0.5;
  EXPECT_EQ(bs->WalkDownOpen(a, 0), b2);
}

TEST_F(BStarTree, ChooseByPrbRanksOpenChildrenByPrbThenValue) {
  TreeNode* root = MakeRoot(White);
  TreeNode* x = Kid(root, 0);
  TreeNode* low = Kid(x, -100);
  TreeNode* high = Kid(x, 50);
  Kid(x, 20);
  EXPECT_EQ(bs->ChooseByPrb(x), high);  // every Prb 0: the highest value
  low->Prb = 0.3;
  EXPECT_EQ(bs->ChooseByPrb(x), low);
  high->Prb = 0.3;
  EXPECT_EQ(bs->ChooseByPrb(x), high);  // equal Prb: the higher value
  low->Closed = high->Closed = 1;
  EXPECT_EQ(bs->ChooseByPrb(x)->RealVal, 20);

  TreeNode* y = Kid(root, 0);
  TreeNode* best = Kid(y, -30000, 0, 0, 0.0, 1);
  Kid(y, -31000);
  // Nothing passes -30000 with Prb 0: the fallback is the best child, closed
  // or not.
  EXPECT_EQ(bs->ChooseByPrb(y), best);
}

TEST_F(BStarTree, MaxPrbOpenChildSkipsChildrenWhoseBestReplyIsSettled) {
  TreeNode* root = MakeRoot(White);
  TreeNode* x = Kid(root, 0);
  TreeNode* p = Kid(x, 0, 0, 0, 0.9);
  Kid(p, 40, 0, 0, 0.0, 1);  // p's best reply, settled
  Kid(p, 10);
  TreeNode* r = Kid(x, 0, 0, 0, 0.4);
  TreeNode* s = Kid(x, 0, 0, 0, 0.4);
  EXPECT_EQ(bs->MaxPrbOpenChild(x), r);  // first among equals
  r->Closed = 1;
  EXPECT_EQ(bs->MaxPrbOpenChild(x), s);
  s->Closed = 1;
  EXPECT_EQ(bs->MaxPrbOpenChild(x), nullptr);
  // The open walk only skips settled children; p itself is not settled.
  EXPECT_EQ(bs->WalkDownOpen(x, 1), p->Child->Next);
}

TEST_F(BStarTree, SelectLeafFollowsTheCandidateUnlessItEndsInMateOrTooDeep) {
  TreeNode* root = MakeRoot(White);
  TreeNode* a = Kid(root, 0);  // other node, as a BestNode is
  TreeNode* b1 = Kid(a, 30, 0, 0, 0.2);
  TreeNode* b2 = Kid(a, 10, 0, 0, 0.7);
  EXPECT_EQ(bs->SelectLeaf(a), b2);
  EXPECT_EQ(bs->SelectLeaf(root), b2);

  TreeNode* mate = Kid(b2, 32000);
  Kid(b2, -5, 0, 0, 0.9);
  EXPECT_EQ(bs->SelectLeaf(b2), mate);  // own nodes follow the best child, not Prb
  EXPECT_EQ(bs->SelectLeaf(a), b1);  // the candidate's line ends in a mate

  mate->RealVal = 5;
  TreeNode* d = Kid(mate, 0, 0, 0, 0.5);
  // The candidate's leaf stands at depth 4, the limit from a is 1 + 2.
  EXPECT_EQ(bs->SelectLeaf(b2), d);
  EXPECT_EQ(bs->SelectLeaf(a), b1);
  Kid(b1, 0);
  Kid(b1->Child, 0);  // PV of a is now 3 long: limit 5
  EXPECT_EQ(bs->SelectLeaf(a), d);
  EXPECT_EQ(bs->SelectLeaf(nullptr), nullptr);
}

TEST_F(BStarTree, SelectLeafStopsAtAnOtherNodeWithoutOpenChild) {
  TreeNode* root = MakeRoot(White);
  TreeNode* a = Kid(root, 0);
  Kid(a, 10, 0, 0, 0.5, 1);
  Kid(a, 0, 0, 0, 0.1, 1);
  EXPECT_EQ(bs->SelectLeaf(a), a);
}

// The rules of the leaf selection, written plainly (exponential in depth),
// as the reference for the kept results of one top-level call.
TreeNode* ReferenceLeaf(BStar& bs, TreeNode* st) {
  if (!st) return nullptr;
  int limit = BStar::PvLength(st) + 2;
  TreeNode* x = st;
  while (x->Child) {
    TreeNode* pick;
    if (bs.IsOwn(x)) {
      pick = TreeNode::BestChild(x);
    } else {
      TreeNode* cand = bs.MaxPrbOpenChild(x);
      TreeNode* l = ReferenceLeaf(bs, cand);
      if (l && (l->RealVal == 32000 || l->RealVal == -32000))
        pick = TreeNode::BestChild(x);
      else if ((l ? BStar::NodeDepth(l) : 0) >= limit)
        pick = TreeNode::BestChild(x);
      else
        pick = cand;
    }
    if (!pick) return x;
    x = pick;
  }
  return x;
}

TEST_F(BStarTree, SelectLeafAgreesWithThePlainRulesOnRandomTrees) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 20; round++) {
    used = 0;
    TreeNode* root = MakeRoot(round % 2 ? White : Black);
    std::vector<TreeNode*> all{root};
    for (size_t i = 0; i < all.size() && used < 300; i++) {
      if (BStar::NodeDepth(all[i]) >= 9 || rng() % 4 == 0) continue;
      int kids = 1 + rng() % 3;
      for (int k = 0; k < kids; k++) {
        int v = (int)(rng() % 9) * 10 - 40;
        if (rng() % 23 == 0) v = rng() % 2 ? 32000 : -32000;
        all.push_back(Kid(all[i], v, v + 20, v - 20, (rng() % 5) / 4.0, rng() % 6 == 0));
      }
    }
    for (TreeNode* x : all) ASSERT_EQ(bs->SelectLeaf(x), ReferenceLeaf(*bs, x)) << "round " << round;
  }
}

TEST_F(BStarTree, SelectLeafOnALongLineVisitsEachNodeOnce) {
  // 300 plies with a side leaf at every node: the plain recursion would run
  // an inner selection per other node, nested, for ever.
  TreeNode* root = MakeRoot(White);
  TreeNode* x = Kid(root, 0, 0, 0, 0.5);
  TreeNode* a = x;
  for (int i = 0; i < 300; i++) {
    TreeNode* main = Kid(x, 10, 0, 0, 0.9);
    Kid(x, 0, 0, 0, 0.1);
    x = main;
  }
  EXPECT_EQ(bs->SelectLeaf(a), x);
}

TEST_F(BStarTree, ChooseChildTakesTheLikeliestRootChildUnlessItsLineRunsPastThePv) {
  TreeNode* root = MakeRoot(White);
  TreeNode* a = Kid(root, 50);
  TreeNode* b = Kid(root, 10, 0, 0, 0.6);
  EXPECT_EQ(bs->ChooseChild(root), b);
  Kid(b, -10);  // b's open line reaches depth 2; the PV is 1 long
  EXPECT_EQ(bs->ChooseChild(root), a);
  b->Prb = 0.0;
  b->Child = nullptr;
  EXPECT_EQ(bs->ChooseChild(root), a);  // no Prb above 0: the best child
}

TEST_F(BStarTree, BackupPathFromARootChildUpdatesOnlyTheRoot) {
  TreeNode* root = MakeRoot(White);
  TreeNode* a = Kid(root, 20, 70, -30);
  Kid(root, 10, 90, -50);
  TreeNode* b = Kid(a, -20, 30, -70);
  bs->BackupPath(0, a);
  EXPECT_EQ(root->RealVal, -20);
  EXPECT_EQ(root->PessVal, -70);  // own root: minus the best child's OptVal
  EXPECT_EQ(a->RealVal, 20);
  EXPECT_EQ(a->OptVal, 70);
  EXPECT_EQ(b->RealVal, -20);

  // From one level deeper the other node a gets its OptVal, then the root.
  b->RealVal = -60;
  b->PessVal = -150;
  bs->BackupPath(0, b);
  EXPECT_EQ(a->RealVal, 60);
  EXPECT_EQ(a->OptVal, 150);
  EXPECT_EQ(a->PessVal, -30);
  EXPECT_EQ(root->RealVal, -60);
  EXPECT_EQ(root->PessVal, -150);
}

TEST_F(BStarTree, BackupModeOneCombinesPrbByProductAndMaximum) {
  TreeNode* root = MakeRoot(White);
  TreeNode* a = Kid(root, 20, 70, -30, 0.0);
  Kid(root, 10, 90, -50, 0.6);
  TreeNode* b1 = Kid(a, -20, 35, -70, 0.8);
  Kid(a, -40, 10, -90, 0.3);
  a->Prb = 0.5;
  bs->BackupPath(1, b1);
  // a (other): PessVal from the best child's OptVal, Prb the maximum.
  EXPECT_EQ(a->RealVal, 20);
  EXPECT_EQ(a->PessVal, -35);
  EXPECT_DOUBLE_EQ(a->Prb, 0.8);
  // root (own): OptVal from the best child's PessVal, Prb the product.
  EXPECT_EQ(root->RealVal, -20);
  EXPECT_EQ(root->OptVal, 35);
  EXPECT_DOUBLE_EQ(root->Prb, 0.8 * 0.6);
  root->Child->Next->Prb = 0.0;
  bs->BackupPath(1, b1);
  EXPECT_DOUBLE_EQ(root->Prb, 0.0);
}

TEST_F(BStarTree, BoundBackupsOfTheUnusedFormStepMatesTowardZero) {
  TreeNode* root = MakeRoot(White);
  Kid(root, 0, 100, 32000);
  Kid(root, 0, -31990, 10);
  bs->BackupOpt(root);
  EXPECT_EQ(root->OptVal, -31999);
  bs->BackupPess(root);
  EXPECT_EQ(root->PessVal, -100);
  root->Child->OptVal = UNDEFINED;
  bs->BackupPess(root);  // the pending OptVal is skipped
  EXPECT_EQ(root->PessVal, 31989);
}

}  // namespace
