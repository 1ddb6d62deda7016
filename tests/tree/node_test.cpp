// Tree nodes: pool and free list, release that keeps the root's subtree,
// navigation, best child, backups and the search by FEN text.
#include <vector>

#include "tests/tree/tree_fixture.h"

using NodeTest = TreeTest;

TEST_F(NodeTest, AllocatedNodeIsInConstructedState) {
  TreeNode* n = TreeNode::Allocate();
  ASSERT_NE(n, nullptr);
  // Only a lower bound holds here, because a test run earlier in the same process may have grown
  // the pool.
  EXPECT_GE(PoolNodeCount(), PoolNodes);
  // SetUp leaves no tree behind, so exactly one node is off the free list.
  EXPECT_EQ(FreeNodeCount(), PoolNodeCount() - 1);
  EXPECT_EQ(n->Parent, nullptr);
  EXPECT_EQ(n->Child, nullptr);
  EXPECT_EQ(n->Next, nullptr);
  EXPECT_EQ(n->Color, 1);
  EXPECT_EQ(n->OptVal, UNDEFINED);
  EXPECT_EQ(n->RealVal, UNDEFINED);
  EXPECT_EQ(n->PessVal, UNDEFINED);
  EXPECT_EQ(n->Prb, 0.0);
  EXPECT_EQ(n->MoveCount, 0);
  EXPECT_EQ(n->Move, 0);
  EXPECT_STREQ(n->Fen, "");
  EXPECT_STREQ(n->MoveText, "");
  EXPECT_EQ(n->SubtreeSize, 0);
  // Hanging the node on RootNode lets TearDown release it; otherwise the fixture's check for lost
  // nodes would fail.
  RootNode = n;
}

TEST_F(NodeTest, AddAppendsInOrderAndGetNavigates) {
  TreeNode* root = Make(1);
  RootNode = root;
  // Code 3 asks for the last child, so a root without children gives null, while codes 1 and 2
  // below step to the first child and the next sibling.
  EXPECT_EQ(TreeNode::Get(root, 3), nullptr);
  TreeNode* a = AddChild(root);
  TreeNode* b = AddChild(root);
  TreeNode* c = AddChild(root);
  EXPECT_EQ(TreeNode::Get(root, 1), a);
  EXPECT_EQ(TreeNode::Get(a, 2), b);
  EXPECT_EQ(TreeNode::Get(b, 2), c);
  EXPECT_EQ(TreeNode::Get(c, 2), nullptr);
  EXPECT_EQ(TreeNode::Get(root, 3), c);
  // Codes outside 1 to 3 lead to the parent.
  for (int code : {0, 4, -1}) EXPECT_EQ(TreeNode::Get(b, code), root);
  EXPECT_EQ(c->Parent, root);
}

TEST(NodeDeathTest, AddOfChildWithParentsColourEndsTheProgram) {
  // The statement runs in a child process, so its two nodes never leave this process's pool. Both
  // keep the constructed Color of 1; AddChild could not produce this case, since it flips the
  // parent's color with ^ 3.
  EXPECT_DEATH(
      {
        TreeNode* p = TreeNode::Allocate();
        TreeNode* c = TreeNode::Allocate();
        p->Add(c);  // both white to move
      },
      "node.cpp:[0-9]+: .*TreeNode::Add.*this->Color != New->Color");
}

TEST_F(NodeTest, BestChildPrefersRealThenOptThenEarliest) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> children;  // (RealVal, OptVal)
    int best;                                   // index, -1 for null
  };
  // OptVal only breaks ties between defined real values: with {UNDEFINED, 5} and {UNDEFINED, 9}
  // the answer stays at index 0 although index 1 has the higher OptVal.
  const Case cases[] = {
      {"no child", {}, -1},
      {"all undefined gives the first", {{UNDEFINED, 5}, {UNDEFINED, 9}}, 0},
      {"highest real", {{10, 0}, {30, 0}, {20, 0}}, 1},
      {"undefined skipped", {{UNDEFINED, 0}, {-5, 0}, {UNDEFINED, 0}}, 1},
      {"equal real, higher opt later", {{40, 1}, {40, 7}}, 1},
      {"equal real and opt, earliest", {{40, 7}, {40, 7}}, 0},
      {"equal real, lower opt later", {{40, 7}, {40, 1}}, 0},
      {"value at the floor", {{-999999, 0}, {-999998, 0}}, 1},
  };
  for (const Case& k : cases) {
    TreeNode* root = Make(1);
    RootNode = root;
    std::vector<TreeNode*> kids;
    for (auto [real, opt] : k.children) kids.push_back(AddChild(root, "", real, opt));
    TreeNode* want = k.best < 0 ? nullptr : kids[k.best];
    EXPECT_EQ(TreeNode::BestChild(root), want) << k.name;
    // The next row overwrites RootNode, so this row's nodes must go back to the pool first.
    ClearTree();
  }
}

TEST_F(NodeTest, BackupRealNegatesWithMateStep) {
  // Values beyond 31950 in magnitude lose one step when negated, so 31951 becomes -31950, while
  // 31950 itself is only negated and gives -31950 as well.
  const int cases[][2] = {{32000, -31999}, {-31999, 31998}, {31951, -31950}, {31950, -31950},
                          {-31950, 31950}, {-31951, 31950}, {100, -100},     {0, 0}};
  for (const auto& k : cases) {
    // The 77 matches no expected result, so a backup that left the root untouched would show in
    // every row.
    TreeNode* root = Make(1, "", 77);
    RootNode = root;
    AddChild(root, "", k[0]);
    TreeNode::BackupReal(root);
    EXPECT_EQ(root->RealVal, k[1]) << "child " << k[0];
    ClearTree();
  }
  TreeNode* leaf = Make(1, "", 5);
  RootNode = leaf;
  TreeNode::BackupReal(leaf);  // no child: unchanged
  EXPECT_EQ(leaf->RealVal, 5);
}

TEST_F(NodeTest, BackupToRootStepsMateTowardZeroAtEachLevel) {
  TreeNode* root = Make(1, "", 0);
  RootNode = root;
  TreeNode* a = AddChild(root, "", 0);
  TreeNode* b = AddChild(a, "", 0);
  TreeNode* leaf = AddChild(b, "", 32000);
  AddChild(root, "", -50);  // a sibling of a, better for the root's side
  TreeNode::BackupToRoot(leaf);
  EXPECT_EQ(b->RealVal, -31999);
  EXPECT_EQ(a->RealVal, 31998);
  // The root takes the highest child value, 31998 from a over -50 from its sibling, and steps it
  // to -31997.
  EXPECT_EQ(root->RealVal, -31997);
  EXPECT_EQ(leaf->RealVal, 32000);
}

TEST_F(NodeTest, ReleaseKeepsTheNewRootsSubtreeAndFreesTheRest) {
  // root -> a (a1, a2 -> g), b -> b1, c; the new root is a2.
  TreeNode* root = Make(1);
  RootNode = root;
  TreeNode* a = AddChild(root);
  TreeNode* b = AddChild(root);
  AddChild(root);
  AddChild(a);
  TreeNode* a2 = AddChild(a, "keep", 42);
  TreeNode* g = AddChild(a2, "grandchild", 7);
  AddChild(a2);
  AddChild(b);
  a2->SubtreeSize = 3;
  const int freeBefore = FreeNodeCount();
  // RootNode has to move before the release, which spares the subtree under RootNode and frees
  // everything else reachable from its argument.
  RootNode = a2;
  TreeNode::Release(root);
  // Nine nodes were built and three stay (a2 and its two children), so root, a, a1, b, b1 and c
  // make the six.
  EXPECT_EQ(FreeNodeCount(), freeBefore + 6);
  EXPECT_EQ(a2->Parent, nullptr);
  EXPECT_EQ(a2->Next, nullptr);
  EXPECT_EQ(a2->Child, g);
  EXPECT_EQ(g->Parent, a2);
  EXPECT_STREQ(a2->Fen, "keep");
  EXPECT_EQ(a2->RealVal, 42);
  EXPECT_EQ(a2->SubtreeSize, 3);
  EXPECT_EQ(CountNodes(a2), 3);
  // Freed nodes are back in their constructed state; the release's own start
  // is handed out first.
  TreeNode* next = TreeNode::Allocate();
  EXPECT_EQ(next, root);
  EXPECT_EQ(next->Child, nullptr);
  TreeNode* other = TreeNode::Allocate();
  EXPECT_EQ(other->RealVal, UNDEFINED);
  EXPECT_STREQ(other->Fen, "");
  // These two nodes hang on no tree, so TearDown would not reach them through RootNode.
  TreeNode::Release(other);
  TreeNode::Release(next);
}

TEST_F(NodeTest, ReleaseCutsLooseARootWithFollowingSiblings) {
  TreeNode* root = Make(1);
  RootNode = root;
  TreeNode* first = AddChild(root, "first");
  AddChild(first);
  AddChild(root);
  AddChild(root);
  // Unlike a2 in the test above, this new root has siblings after it, so its Next must be cut as
  // well as its Parent.
  RootNode = first;
  const int freeBefore = FreeNodeCount();
  TreeNode::Release(root);
  EXPECT_EQ(FreeNodeCount(), freeBefore + 3);
  EXPECT_EQ(first->Parent, nullptr);
  EXPECT_EQ(first->Next, nullptr);
  EXPECT_EQ(CountNodes(first), 2);
}

TEST_F(NodeTest, ReleaseOfAWholeTreeIncludingRoot) {
  TreeNode* root = Make(1);
  RootNode = root;
  for (int i = 0; i < 5; i++) AddChild(AddChild(root));
  const int freeBefore = FreeNodeCount();
  TreeNode::Release(root);
  // The pointer now names a freed node; left in place, TearDown would release it a second time.
  RootNode = nullptr;
  // The root, five children and one grandchild under each make 11.
  EXPECT_EQ(FreeNodeCount(), freeBefore + 11);
  TreeNode::Release(nullptr);  // nothing
  EXPECT_EQ(FreeNodeCount(), freeBefore + 11);
}

TEST_F(NodeTest, ReleaseOfLongLinesAndSiblingListsNeedsNoDeepStack) {
  // 200000 siblings and a line 100000 deep: a recursive release would need
  // a frame per node.
  TreeNode* root = Make(1);
  RootNode = root;
  TreeNode* tail = AddChild(root);
  for (int i = 0; i < 200000; i++) {
    // Siblings are linked by hand through a kept tail, so each append costs the same however long
    // the list is. Parent and Next must then be set here, and Color 2 is the opposite of the
    // root's.
    TreeNode* s = Make(2);
    s->Parent = root;
    tail->Next = s;
    tail = s;
  }
  // The deep line hangs from the last sibling, so a walk has to pass the whole list before it
  // descends.
  TreeNode* line = tail;
  for (int i = 0; i < 100000; i++) line = AddChild(line);
  // A text that is nowhere in the tree forces a visit to every descendant. CountNodes is avoided
  // on this tree because it recurses once per level.
  EXPECT_EQ(TreeNode::FindByFen(root, "missing"), nullptr);
  TreeNode::Release(root);
  RootNode = nullptr;
}

TEST_F(NodeTest, FindByFenSearchesDescendantsDepthFirst) {
  TreeNode* root = Make(1, "X");
  RootNode = root;
  TreeNode* a = AddChild(root, "A");
  TreeNode* b = AddChild(root, "B");
  TreeNode* a1 = AddChild(a, "T ");
  TreeNode* b1 = AddChild(b, "T ");
  TreeNode* deep = AddChild(AddChild(a1, "C"), "X");
  EXPECT_EQ(TreeNode::FindByFen(root, "T "), a1);  // a's subtree before b
  // Starting at b confines the search to b's subtree, so a1 is not found although it comes first
  // from the root.
  EXPECT_EQ(TreeNode::FindByFen(b, "T "), b1);
  EXPECT_EQ(TreeNode::FindByFen(root, "T"), nullptr);  // the trailing blank counts
  EXPECT_EQ(TreeNode::FindByFen(root, "X"), deep);     // the start itself is not compared
  EXPECT_EQ(TreeNode::FindByFen(a, "A"), nullptr);
  EXPECT_EQ(TreeNode::FindByFen(nullptr, "A"), nullptr);
  EXPECT_EQ(TreeNode::FindByFen(b1, "T "), nullptr);  // a leaf has no descendants
}

TEST_F(NodeTest, DepthPvLengthAndUpdateSubtree) {
  TreeNode* root = Make(1);
  RootNode = root;
  EXPECT_EQ(TreeNode::PvLength(), 0);
  TreeNode* a = AddChild(root, "", 10);
  TreeNode* b = AddChild(root, "", 20);
  TreeNode* b1 = AddChild(b, "", 5);
  TreeNode* b11 = AddChild(b1, "", 5);
  // The root and its children both report depth 1; below them each level adds one.
  EXPECT_EQ(TreeNode::Depth(root), 1);
  EXPECT_EQ(TreeNode::Depth(a), 1);
  EXPECT_EQ(TreeNode::Depth(b1), 2);
  EXPECT_EQ(TreeNode::Depth(b11), 3);
  // The line follows the best child at each step: b with 20 over a with 10, then b1 and b11.
  EXPECT_EQ(TreeNode::PvLength(), 3);

  a->SubtreeSize = 1;
  a->Closed = 1;
  b->SubtreeSize = 0;
  b->Closed = 0;
  b11->SubtreeSize = 1;
  b11->Closed = 1;
  TreeNode::UpdateSubtree(a);
  // A node's size is itself plus its children's sizes, here 1 + 1 + 0. The root stays open because
  // b is not closed.
  EXPECT_EQ(root->SubtreeSize, 2);
  EXPECT_EQ(root->Closed, 0);
  TreeNode::UpdateSubtree(b11);  // b1, b and root from the bottom up
  EXPECT_EQ(b1->SubtreeSize, 2);
  EXPECT_EQ(b1->Closed, 1);
  EXPECT_EQ(b->SubtreeSize, 3);
  EXPECT_EQ(b->Closed, 1);
  // The root adds 1 for itself to a's 1 and b's new 3, and closes now that both children are
  // closed.
  EXPECT_EQ(root->SubtreeSize, 5);
  EXPECT_EQ(root->Closed, 1);
}

TEST_F(NodeTest, FullPoolGrowsByABlockUpToItsLimitWithoutMovingNodes) {
  TreeNode* root = Make(1);
  RootNode = root;
  TreeNode* first = AddChild(root, "first", 11);
  // Use up every free node as a sibling list.
  TreeNode* tail = first;
  int used = 2;
  // Emptying the free list first means the Reserve calls below can succeed only by growing the
  // pool.
  while (FreeNodeCount() > 0) {
    TreeNode* s = TreeNode::Allocate();
    s->Color = 2;
    s->Parent = root;
    tail->Next = s;
    tail = s;
    used++;
  }
  const int total = PoolNodeCount();
  SetPoolLimit(total + 1000);
  EXPECT_TRUE(TreeNode::Reserve(1000));
  // The limit leaves room for exactly 1000 more nodes, so one more is refused and the pool keeps
  // its size.
  EXPECT_FALSE(TreeNode::Reserve(1001));
  EXPECT_EQ(PoolNodeCount(), total + 1000);
  for (int i = 0; i < 1000; i++) {
    TreeNode* s = TreeNode::Allocate();
    ASSERT_NE(s, nullptr);
    s->Color = 2;
    s->Parent = root;
    tail->Next = s;
    tail = s;
  }
  EXPECT_EQ(TreeNode::Allocate(), nullptr);
  EXPECT_FALSE(TreeNode::Reserve(1));
  // The nodes in use are undisturbed.
  EXPECT_STREQ(first->Fen, "first");
  EXPECT_EQ(first->RealVal, 11);
  // Reaching every node from the root shows that growth left the links between old and new nodes
  // intact.
  EXPECT_EQ(CountNodes(root), used + 1000);
  // The limit outlives this test and TearDown does not reset it, so it is restored here for the
  // tests that follow.
  SetPoolLimit(DefaultPoolLimit);
}
