// Tree nodes: the pool with its free list, release of subtrees that keeps the
// current root, and the navigation and backups shared by both tree searches.
#include "tree/node.h"

#include <cstring>
#include <new>

#include "tree/check.h"

TreeNode* NodePool = nullptr;
TreeNode* FreeNodes = nullptr;
TreeNode* RootNode = nullptr;

static int FreeCount = 0;
static int PoolCount = 0;
static int PoolLimit = DefaultPoolLimit;

TreeNode::TreeNode()
    : Parent(nullptr), Child(nullptr), Next(nullptr), Color(1), OptVal(UNDEFINED), RealVal(UNDEFINED),
      PessVal(UNDEFINED), Prb(0.0), ProbeVal(UNDEFINED), MoveCount(0), Move(0), SubtreeSize(0), Closed(0) {
  Fen[0] = 0;
  MoveText[0] = 0;
}

void TreeNode::Reset() {
  Parent = nullptr;
  Child = nullptr;
  Color = 1;
  OptVal = UNDEFINED;
  RealVal = UNDEFINED;
  PessVal = UNDEFINED;
  Prb = 0.0;
  MoveCount = 0;
  Move = 0;
  Fen[0] = 0;
  MoveText[0] = 0;
  SubtreeSize = 0;
}

// Builds a block of nodes and puts them in front of the free list, in array
// order. Nodes already in use are never moved: blocks are only ever added.
static TreeNode* AddBlock(int n) {
  TreeNode* block = new (std::nothrow) TreeNode[n];
  if (!block) return nullptr;
  for (int i = 0; i < n - 1; i++) block[i].Next = &block[i + 1];
  block[n - 1].Next = FreeNodes;
  FreeNodes = block;
  FreeCount += n;
  PoolCount += n;
  return block;
}

void TreeNode::InitPool() {
  if (NodePool) return;
  NodePool = AddBlock(PoolNodes);
}

bool TreeNode::Reserve(int n) {
  if (!NodePool) InitPool();
  while (NodePool && FreeCount < n) {
    int size = PoolBlockNodes;
    if (PoolCount + size > PoolLimit) size = PoolLimit - PoolCount;
    if (size <= 0) return false;
    if (!AddBlock(size)) return false;
  }
  return NodePool && FreeCount >= n;
}

TreeNode* TreeNode::Allocate() {
  if (!FreeNodes && !Reserve(1)) return nullptr;
  TreeNode* x = FreeNodes;
  FreeNodes = x->Next;
  x->Next = nullptr;
  FreeCount--;
  return x;
}

// Pending nodes of a release are chained through Parent, a field that a node
// about to be freed no longer needs; this keeps the release free of recursion
// however long the sibling lists and lines are.
static void PushPending(TreeNode*& pending, TreeNode* q) {
  if (!q) return;
  if (q == RootNode) {
    // The kept root is cut loose; only its following siblings go.
    q->Parent = nullptr;
    TreeNode* sib = q->Next;
    q->Next = nullptr;
    q = sib;
    if (!q) return;
  }
  q->Parent = pending;
  pending = q;
}

static void FreeOne(TreeNode* x) {
  x->Reset();
  x->Next = FreeNodes;
  FreeNodes = x;
  FreeCount++;
}

void TreeNode::ReuseAsRoot(TreeNode* q) {
  TreeNode* old = RootNode;
  RootNode = q;
  Release(old);
}

TreeNode* TreeNode::NewRoot(const char* fen) {
  Release(RootNode);
  RootNode = Allocate();
  if (RootNode) {
    strncpy(RootNode->Fen, fen, sizeof RootNode->Fen - 1);
    RootNode->Fen[sizeof RootNode->Fen - 1] = 0;
  }
  return RootNode;
}

void TreeNode::Release(TreeNode* x) {
  if (!x) return;
  TreeNode* pending = nullptr;
  PushPending(pending, x->Child);
  PushPending(pending, x->Next);
  while (pending) {
    TreeNode* p = pending;
    pending = p->Parent;
    PushPending(pending, p->Child);
    PushPending(pending, p->Next);
    FreeOne(p);
  }
  // x goes last, so that it is the next node handed out.
  FreeOne(x);
}

TreeNode* TreeNode::Get(TreeNode* x, int code) {
  if (code == 1) return x->Child;
  if (code == 2) return x->Next;
  if (code == 3) {
    TreeNode* c = x->Child;
    while (c && c->Next) c = c->Next;
    return c;
  }
  return x->Parent;
}

void TreeNode::Add(TreeNode* New) {
  VK_CHECK(this->Color != New->Color);
  if (!Child) {
    Child = New;
  } else {
    TreeNode* c = Child;
    while (c->Next) c = c->Next;
    c->Next = New;
  }
  New->Parent = this;
}

TreeNode* TreeNode::BestChild(TreeNode* x) {
  if (!x || !x->Child) return nullptr;
  TreeNode* best = nullptr;
  int bestVal = -999999;
  int bestOpt = -999999;
  for (TreeNode* c = x->Child; c; c = c->Next) {
    if (c->RealVal == UNDEFINED) continue;
    if (c->RealVal > bestVal || (c->RealVal == bestVal && c->OptVal > bestOpt)) {
      best = c;
      bestVal = c->RealVal;
      bestOpt = c->OptVal;
    }
  }
  return best ? best : x->Child;
}

int TreeNode::MateStep(int v) {
  if (v > 31950) return v - 1;
  if (v < -31950) return v + 1;
  return v;
}

void TreeNode::BackupReal(TreeNode* x) {
  TreeNode* b = BestChild(x);
  if (!b) return;
  x->RealVal = MateStep(-b->RealVal);
}

void TreeNode::BackupToRoot(TreeNode* x) {
  for (TreeNode* a = x ? x->Parent : nullptr; a; a = a->Parent) BackupReal(a);
}

void TreeNode::UpdateSubtree(TreeNode* x) {
  for (TreeNode* a = x ? x->Parent : nullptr; a; a = a->Parent) {
    int size = 1;
    int closed = 1;
    for (TreeNode* c = a->Child; c; c = c->Next) {
      size += c->SubtreeSize;
      closed *= c->Closed;
    }
    a->SubtreeSize = size;
    a->Closed = closed;
  }
}

int TreeNode::Depth(TreeNode* x) {
  int d = 1;
  for (TreeNode* a = x ? x->Parent : nullptr; a && a != RootNode; a = a->Parent) d++;
  return d;
}

int TreeNode::PvLength() {
  TreeNode* b = BestChild(RootNode);
  if (!b) return 0;
  int n = 1;
  while (b->Child) {
    b = BestChild(b);
    n++;
  }
  return n;
}

TreeNode* TreeNode::FindByFen(TreeNode* start, const char* text) {
  if (!start || !text) return nullptr;
  // Depth first without recursion: down to the first child, else along to the
  // next sibling, else up until an ancestor below start has one.
  TreeNode* c = start->Child;
  while (c) {
    if (strcmp(c->Fen, text) == 0) return c;
    if (c->Child) {
      c = c->Child;
      continue;
    }
    while (c != start && !c->Next) c = c->Parent;
    if (c == start) break;
    c = c->Next;
  }
  return nullptr;
}

void SetRoot(TreeNode* node) { RootNode = node; }
TreeNode* GetRoot() { return RootNode; }

int FreeNodeCount() { return FreeCount; }
int PoolNodeCount() { return PoolCount; }
void SetPoolLimit(int nodes) { PoolLimit = nodes; }
