// B* probabilities: the chance of a node to reach TargetVal from its own
// bounds (rules A and B), the maximum and product over children, the walk
// that recombines a path up to the root and the root query of the first
// strategy. Only the main thread reads or writes Prb.
#include "tree/bstar.h"
#include "tree/check.h"

static double Clamp01(double p) { return p > 1.0 ? 1.0 : (p < 0.0 ? 0.0 : p); }

// Rule A: the target is seen from the node's mover, so it is negated at own
// nodes. OptVal UNDEFINED takes part as the number 999999 it is.
void BStar::TargetPrbByColor(TreeNode* node) {
  double o = node->OptVal, r = node->RealVal;
  double t = IsOwn(node) ? -TargetVal : TargetVal;
  if (t >= o)
    node->Prb = 0.0;
  else if (r >= t)
    node->Prb = 1.0;
  else
    node->Prb = Clamp01((o - t) / (o - r));  // r < t < o: divisor above 0
}

// Rule B: the target as it is, at every node.
void BStar::TargetPrb(TreeNode* node) {
  double o = node->OptVal, r = node->RealVal, t = TargetVal;
  double p;
  if (t < r)
    p = o >= t ? 1.0 : (t - o) / (r - o);  // o < t < r
  else
    p = t >= o ? 0.0 : (t - o) / (r - o);  // r <= t < o
  node->Prb = Clamp01(p);
}

double BStar::MaxChildPrb(TreeNode* node) {
  double best = -1.0;
  for (TreeNode* c = node->Child; c; c = c->Next)
    if (c->Prb > best) best = c->Prb;
  return best;
}

double BStar::Product(TreeNode* node) {
  double p = 1.0;
  for (TreeNode* aux = node->Child; aux && p != 0.0; aux = aux->Next) {
    VK_CHECK(aux->RealVal < (UNDEFINED-50));
    p *= aux->Prb;
  }
  return p;
}

// At an other node (opponent to move) one reaching child is enough; at an own
// node every reply has to reach the target.
void BStar::NodePrb(TreeNode* node, TreeNode* parent) {
  parent->Prb = IsOwn(node) ? MaxChildPrb(parent) : Product(parent);
}

void BStar::UpdatePrbToRoot(TreeNode* node) {
  for (TreeNode* x = node; x && x != RootNode && x->Parent; x = x->Parent) NodePrb(x, x->Parent);
}

double BStar::RootPrb() {
  double best = 0.0;
  if (!RootNode) return best;
  for (TreeNode* c = RootNode->Child; c; c = c->Next) TargetPrbByColor(c);
  for (TreeNode* c = RootNode->Child; c; c = c->Next)
    if (c != BestNode && c->Prb > best) best = c->Prb;
  return best;
}

// A third form of the chance, kept beside the two rules the search uses.
void BStar::CalcPrb(TreeNode* parent) {
  int v = parent->OptVal;
  if (v == UNDEFINED) {
    VK_CHECK(parent->PessVal != UNDEFINED);
    v = parent->PessVal;
  }
  int r = parent->RealVal;
  double t = IsOwn(parent) ? TargetVal : -TargetVal;
  parent->Prb = v == r ? 0.0 : Clamp01((v - t) / (double)(v - r));
}

void BStar::InitChildPess(TreeNode* node) {
  for (TreeNode* c = node->Child; c; c = c->Next) c->PessVal = -node->OptVal;
}

void BStar::CalcPrbChildren(TreeNode* node) {
  for (TreeNode* c = node->Child; c; c = c->Next) TargetPrb(c);
}

void BStar::CalcPrbSubtree(TreeNode* node) {
  if (!node->Child) {
    TargetPrbByColor(node);
    return;
  }
  for (TreeNode* c = node->Child; c; c = c->Next) CalcPrbSubtree(c);
  node->Prb = IsOwn(node) ? MaxChildPrb(node) : Product(node);
}

void BStar::CalcPrbTree(TreeNode* node) {
  if (!node->Child) {
    TargetPrbByColor(node);
    return;
  }
  for (TreeNode* c = node->Child; c; c = c->Next) CalcPrbSubtree(c);
  node->Prb = IsOwn(node) ? Product(node) : MaxChildPrb(node);
}
