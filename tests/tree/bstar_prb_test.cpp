// B* probabilities: rules A and B against the target, the maximum and product
// over children, the recombination of a path and the root query.
#include "tests/tree/bstar_fixture.h"

namespace {

struct RuleCase {
  bool own;  // own node (root's side to move) or other node (a root child)
  int opt, real, target;
  double ruleA, ruleB;
};

const RuleCase kRuleCases[] = {
    {false, 100, 0, 50, 0.5, 0.5},    // other: linear fall between R and O
    {true, 100, 0, 50, 1.0, 0.5},     // own: rule A negates T, rule B does not
    {false, 0, 0, 0, 0.0, 0.0},       // O = R: target at O gives 0
    {false, 0, 0, -1, 1.0, 1.0},      // ... and just below it 1 (a repeating node)
    {false, 0, 100, 50, 0.0, 0.5},    // O < R: rule B rises between O and R
    {false, 0, 100, -10, 1.0, 1.0},
    {false, 0, 100, 100, 0.0, 0.0},
    {false, 100, 0, 25, 0.75, 0.75},
    {false, 100, 0, 200, 0.0, 0.0},   // beyond O
    {false, 100, 0, -200, 1.0, 1.0},  // below R
    {true, 100, 0, -50, 0.5, 1.0},    // own: T' = 50
    {false, UNDEFINED, -1, 499999, 0.5, 0.5},  // a pending OptVal counts as 999999
};

TEST_F(BStarTree, RulesAAndBMeasureTheBoundsAgainstTheTarget) {
  TreeNode* root = MakeRoot(White);
  TreeNode* other = Kid(root, 0);
  TreeNode* own = Kid(other, 0);
  for (const RuleCase& c : kRuleCases) {
    TreeNode* n = c.own ? own : other;
    n->OptVal = c.opt;
    n->RealVal = c.real;
    bs->TargetVal = c.target;
    bs->TargetPrbByColor(n);
    EXPECT_DOUBLE_EQ(n->Prb, c.ruleA) << "rule A, own " << c.own << " O " << c.opt << " R " << c.real << " T "
                                      << c.target;
    n->Prb = -7.0;
    bs->TargetPrb(n);
    EXPECT_DOUBLE_EQ(n->Prb, c.ruleB) << "rule B, own " << c.own << " O " << c.opt << " R " << c.real << " T "
                                      << c.target;
  }
}

TEST_F(BStarTree, RulesStayWithinZeroAndOneForMateBounds) {
  TreeNode* root = MakeRoot(Black);
  TreeNode* n = Kid(root, -32000, 32000);
  for (int t : {-32001, -31999, 0, 31999, 32000, 999999}) {
    bs->TargetVal = t;
    bs->TargetPrbByColor(n);
    EXPECT_GE(n->Prb, 0.0);
    EXPECT_LE(n->Prb, 1.0);
    bs->TargetPrb(n);
    EXPECT_GE(n->Prb, 0.0);
    EXPECT_LE(n->Prb, 1.0);
  }
}

TEST_F(BStarTree, ProductStopsAtZeroAndMaximumStartsBelowZero) {
  TreeNode* root = MakeRoot();
  EXPECT_DOUBLE_EQ(bs->Product(root), 1.0);
  EXPECT_DOUBLE_EQ(bs->MaxChildPrb(root), -1.0);
  Kid(root, 10, 0, 0, 0.5);
  Kid(root, 10, 0, 0, 0.0);
  // Never looked at: its RealVal would trip the product's check.
  TreeNode* third = Kid(root, 10, 0, 0, 0.7);
  third->RealVal = UNDEFINED;
  EXPECT_DOUBLE_EQ(bs->Product(root), 0.0);
  third->RealVal = 10;
  EXPECT_DOUBLE_EQ(bs->MaxChildPrb(root), 0.7);
  root->Child->Next->Prb = 0.4;
  EXPECT_DOUBLE_EQ(bs->Product(root), 0.5 * 0.4 * 0.7);
}

TEST(BStarDeathTest, ProductChecksThatEveryChildHasAValue) {
  TreeNode* saved = RootNode;
  std::vector<TreeNode> n(2);
  n[1].Color = 2;
  n[1].RealVal = UNDEFINED;
  n[0].Add(&n[1]);
  BStar bs;
  EXPECT_DEATH(bs.Product(&n[0]), "aux->RealVal < \\(UNDEFINED-50\\)");
  RootNode = saved;
}

// root (own) - a (other) - b (own) - {c1, c2} (other), plus a sibling of a.
TEST_F(BStarTree, PathRecombinationTakesMaximumAtOtherNodesAndProductAtOwn) {
  TreeNode* root = MakeRoot(White);
  TreeNode* a = Kid(root, 0, 0, 0, 0.9);
  TreeNode* a2 = Kid(root, 0, 0, 0, 0.5);
  TreeNode* b = Kid(a, 0, 0, 0, 0.1);
  TreeNode* b2 = Kid(a, 0, 0, 0, 0.3);
  TreeNode* c1 = Kid(b, 0, 0, 0, 0.8);
  Kid(b, 0, 0, 0, 0.5);
  bs->UpdatePrbToRoot(c1);
  EXPECT_DOUBLE_EQ(c1->Prb, 0.8);             // the start keeps its own
  EXPECT_DOUBLE_EQ(b->Prb, 0.4);              // own: product of its replies
  EXPECT_DOUBLE_EQ(a->Prb, 0.4);              // other: max(0.4, 0.3)
  EXPECT_DOUBLE_EQ(root->Prb, 0.4 * 0.5);     // own: product
  EXPECT_DOUBLE_EQ(b2->Prb, 0.3);
  EXPECT_DOUBLE_EQ(a2->Prb, 0.5);
  bs->NodePrb(b2, a);  // b2 is an own node: its parent takes the maximum
  EXPECT_DOUBLE_EQ(a->Prb, 0.4);
  bs->NodePrb(a, root);  // a is an other node: the root takes the product
  EXPECT_DOUBLE_EQ(root->Prb, 0.2);
  bs->UpdatePrbToRoot(root);  // from the root itself nothing changes
  EXPECT_DOUBLE_EQ(root->Prb, 0.2);
}

TEST_F(BStarTree, RootPrbValuesEveryRootChildButReportsOnlyTheOthers) {
  TreeNode* root = MakeRoot(White);
  TreeNode* only = Kid(root, 0, 100, 0, 0.3);
  bs->SetBest();
  bs->TargetVal = 50;
  EXPECT_DOUBLE_EQ(bs->RootPrb(), 0.0);
  EXPECT_DOUBLE_EQ(only->Prb, 0.5);  // set by rule A all the same
  TreeNode* second = Kid(root, -20, 80);
  bs->SetBest();
  ASSERT_EQ(bs->BestNode, only);
  EXPECT_DOUBLE_EQ(bs->RootPrb(), 0.3);  // (80 - 50) / (80 + 20)
  EXPECT_DOUBLE_EQ(second->Prb, 0.3);
}

TEST_F(BStarTree, CalcPrbUsesThePessimisticBoundWhenTheOptimisticIsPending) {
  TreeNode* root = MakeRoot(White);
  TreeNode* other = Kid(root, 0, UNDEFINED, 100);
  bs->TargetVal = -50;  // T' = 50 at an other node
  bs->CalcPrb(other);
  EXPECT_DOUBLE_EQ(other->Prb, 0.5);
  other->OptVal = 0;  // V equal to R
  bs->CalcPrb(other);
  EXPECT_DOUBLE_EQ(other->Prb, 0.0);
}

}  // namespace
