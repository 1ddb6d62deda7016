// B* child choices, the walks that find the leaf to expand (WalkDown and
// WalkDownOpen for the first strategy, SelectLeaf for the second) and the
// backups that carry new values up to the root.
#include "tree/bstar.h"

#include <cstdint>

TreeNode* BStar::BestOpenChild(TreeNode* x) {
  if (!x || !x->Child) return nullptr;
  TreeNode* best = nullptr;
  int bestVal = -999999, bestOpt = -999999;
  for (TreeNode* c = x->Child; c; c = c->Next) {
    if (c->Closed || c->RealVal == UNDEFINED) continue;
    if (c->RealVal > bestVal || (c->RealVal == bestVal && c->OptVal > bestOpt)) {
      best = c;
      bestVal = c->RealVal;
      bestOpt = c->OptVal;
    }
  }
  return best ? best : x->Child;
}

TreeNode* BStar::BestChildByOpt(TreeNode* x) {
  TreeNode* best = nullptr;
  if (!x) return best;
  for (TreeNode* c = x->Child; c; c = c->Next) {
    if (c->OptVal == UNDEFINED) continue;
    if (!best || c->OptVal > best->OptVal || (c->OptVal == best->OptVal && c->RealVal > best->RealVal))
      best = c;
  }
  return best ? best : TreeNode::BestChild(x);
}

TreeNode* BStar::BestChildByPess(TreeNode* x) {
  TreeNode* best = nullptr;
  if (!x) return best;
  for (TreeNode* c = x->Child; c; c = c->Next) {
    if (c->PessVal == UNDEFINED) continue;
    if (!best || c->PessVal > best->PessVal) best = c;
  }
  return best ? best : TreeNode::BestChild(x);
}

// Open: not settled, and a leaf or a node whose best reply is not settled.
bool BStar::IsOpen(TreeNode* child) {
  if (child->Closed) return false;
  return !child->Child || !TreeNode::BestChild(child)->Closed;
}

TreeNode* BStar::MaxPrbOpenChild(TreeNode* node) {
  TreeNode* best = nullptr;
  double bestPrb = -1.0;
  for (TreeNode* c = node->Child; c; c = c->Next)
    if (IsOpen(c) && c->Prb > bestPrb) {
      best = c;
      bestPrb = c->Prb;
    }
  return best;
}

// No depth guard here: the walks that call it stop at a leaf anyway, and the
// root choice (ChooseChild) guards its own pick.
TreeNode* BStar::ChooseByPrb(TreeNode* node) {
  TreeNode* best = nullptr;
  double bestPrb = 0.0;
  int bestReal = -30000;
  for (TreeNode* c = node->Child; c; c = c->Next) {
    if (!IsOpen(c)) continue;
    if (c->Prb > bestPrb || (c->Prb == bestPrb && c->RealVal > bestReal)) {
      best = c;
      bestPrb = c->Prb;
      bestReal = c->RealVal;
    }
  }
  return best ? best : TreeNode::BestChild(node);
}

TreeNode* BStar::ProbableChild(TreeNode* node) {
  TreeNode* best = nullptr;
  double bestPrb = 0.0;
  for (TreeNode* c = node->Child; c; c = c->Next)
    if (c->Prb > bestPrb) {
      best = c;
      bestPrb = c->Prb;
    }
  return best ? best : TreeNode::BestChild(node);
}

TreeNode* BStar::ChooseChild(TreeNode* node) {
  TreeNode* cand = ProbableChild(node);
  if (!cand) return nullptr;
  // A candidate whose open line already reaches past the principal variation
  // gives way to the best child.
  if (NodeDepth(WalkDownOpen(cand, 1)) > PvLength(node)) return TreeNode::BestChild(node);
  return cand;
}

TreeNode* BStar::WalkDown(TreeNode* start, int bestFirst) {
  TreeNode* x = start;
  while (x && x->Child) {
    TreeNode* c = bestFirst ? TreeNode::BestChild(x) : ChooseByPrb(x);
    if (c->Closed) x->Closed = 1;
    x = c;
    bestFirst = !bestFirst;
  }
  return x;
}

TreeNode* BStar::WalkDownOpen(TreeNode* start, int bestFirst) {
  TreeNode* x = start;
  while (x && x->Child) {
    x = bestFirst ? BestOpenChild(x) : ChooseByPrb(x);
    bestFirst = !bestFirst;
  }
  return x;
}

// SelectLeaf runs a whole selection below the candidate at every other node
// it passes, and those inner selections repeat each other: done plainly the
// work doubles with every two plies of depth. A selection depends only on its
// start node while the tree stands still, so the results of one top-level
// call are kept in this table; the answer is the same, the work quadratic.
namespace {
struct LeafMemo {
  TreeNode* Start;
  TreeNode* Leaf;
  unsigned Generation;
};
constexpr int MemoSize = 65536;  // a power of two, far above the starts of any walk
constexpr int MemoProbes = 32;
LeafMemo Memo[MemoSize];
unsigned MemoGeneration = 0;

int MemoSlot(TreeNode* start) {
  uintptr_t h = (uintptr_t)start;
  h ^= h >> 17;
  h *= 0x9E3779B1u;
  return (int)((h >> 7) & (MemoSize - 1));
}

// The entry of start in the current generation, or null.
LeafMemo* MemoFind(TreeNode* start) {
  int slot = MemoSlot(start);
  for (int i = 0; i < MemoProbes; i++) {
    LeafMemo& m = Memo[(slot + i) & (MemoSize - 1)];
    if (m.Generation != MemoGeneration) return nullptr;
    if (m.Start == start) return &m;
  }
  return nullptr;
}

// Keeps the result when a slot near its place is free; else it is simply
// computed again when asked for.
void MemoStore(TreeNode* start, TreeNode* leaf) {
  int slot = MemoSlot(start);
  for (int i = 0; i < MemoProbes; i++) {
    LeafMemo& m = Memo[(slot + i) & (MemoSize - 1)];
    if (m.Generation != MemoGeneration) {
      m = {start, leaf, MemoGeneration};
      return;
    }
  }
}
}  // namespace

TreeNode* BStar::SelectLeaf(TreeNode* start) {
  if (++MemoGeneration == 0) {  // wrapped: old entries must not pass for new ones
    for (LeafMemo& m : Memo) m.Generation = 0;
    MemoGeneration = 1;
  }
  return SelectLeafFrom(start);
}

TreeNode* BStar::SelectLeafFrom(TreeNode* start) {
  if (!start) return nullptr;
  if (LeafMemo* m = MemoFind(start)) return m->Leaf;
  // 1. The limit comes from the start node; depths count from the root.
  int limit = PvLength(start) + 2;
  TreeNode* x = start;
  for (;;) {
    if (!x->Child) break;
    TreeNode* pick;
    if (IsOwn(x)) {
      pick = TreeNode::BestChild(x);
    } else {
      TreeNode* cand = MaxPrbOpenChild(x);
      TreeNode* l = cand ? SelectLeafFrom(cand) : nullptr;
      if (l && (l->RealVal == 32000 || l->RealVal == -32000))
        pick = TreeNode::BestChild(x);
      else if ((l ? NodeDepth(l) : 0) >= limit)
        pick = TreeNode::BestChild(x);
      else
        pick = cand;
    }
    if (!pick) break;  // an other node without an open child ends the walk
    x = pick;
  }
  MemoStore(start, x);
  return x;
}

void BStar::BackupNode(TreeNode* node, TreeNode* parent, int mode) {
  TreeNode* b = TreeNode::BestChild(parent);
  parent->RealVal = TreeNode::MateStep(-b->RealVal);
  bool parentOwn = !IsOwn(node);
  if (mode == 0) {
    if (parentOwn)
      parent->PessVal = -b->OptVal;
    else
      parent->OptVal = -b->PessVal;
  } else if (parentOwn) {
    parent->OptVal = -b->PessVal;
    parent->Prb = Product(parent);
  } else {
    parent->PessVal = -b->OptVal;
    parent->Prb = MaxChildPrb(parent);
  }
}

void BStar::BackupPath(int mode, TreeNode* node) {
  for (TreeNode* x = node; x && x != RootNode && x->Parent; x = x->Parent) BackupNode(x, x->Parent, mode);
}

void BStar::BackupOpt(TreeNode* node) {
  TreeNode* c = BestChildByPess(node);
  if (!c || c->PessVal < -32000 || c->PessVal > 32000) return;
  node->OptVal = TreeNode::MateStep(-c->PessVal);
}

void BStar::BackupPess(TreeNode* node) {
  TreeNode* c = BestChildByOpt(node);
  if (!c || c->OptVal < -32000 || c->OptVal > 32000) return;
  node->PessVal = TreeNode::MateStep(-c->OptVal);
}
