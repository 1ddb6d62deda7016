// The score of the tree info lines, counted along the best child's line.
#include <gtest/gtest.h>

#include <string>

#include "tests/tree/tree_fixture.h"
#include "tree/info_score.h"

namespace {

// White mates in 2: a1a7 Kg8 b2b8#.
const char* const AfterRa7 = "7k/R7/8/8/8/8/1R6/6K1 b - - ";
const char* const AfterKg8 = "6k1/R7/8/8/8/8/1R6/6K1 w - - ";
const char* const AfterRb8 = "1R4k1/R7/8/8/8/8/8/6K1 b - - ";

std::string Text(InfoScoreField f) { return std::string(f.Kind) + " " + std::to_string(f.Value); }

class InfoScoreTest : public TreeTest {
 protected:
  TreeNode* root = nullptr;
  void SetUp() override {
    TreeTest::SetUp();
    root = Make(White, "7k/8/8/8/8/8/1R6/R5K1 w - - ");
    RootNode = root;
  }
};

TEST_F(InfoScoreTest, BackedUpCheckmateGivesTheWholeLine) {
  // Each value one ply further from the checkmate than its child's.
  TreeNode* ra7 = AddChild(root, AfterRa7, 31998);
  TreeNode* kg8 = AddChild(ra7, AfterKg8, -31999);
  TreeNode* rb8 = AddChild(kg8, AfterRb8, 32000);
  rb8->SubtreeSize = 1;  // expanded: no legal move
  EXPECT_EQ(Text(TreeLineScore(ra7, 31998)), "mate 2");
}

TEST_F(InfoScoreTest, ProbedLeafGivesItsDistance) {
  struct Case {
    const char* fen;
    int value;
    const char* score;
  } cases[] = {
      {AfterRa7, 31998, "mate 2"},
      {AfterRa7, 31992, "mate 5"},   // a longer mate the probe found
      {AfterRb8, 32000, "mate 1"},   // the leaf is checkmate itself
      {AfterRa7, 32000, "cp 32000"}, // no plies left, yet black can move: no mate
      {AfterRa7, 31997, "cp 31997"}, // a win that would end on black's move
  };
  for (const Case& c : cases) {
    ClearTree();
    SetUp();
    TreeNode* child = AddChild(root, c.fen, c.value);
    EXPECT_EQ(Text(TreeLineScore(child, c.value)), c.score) << c.fen << " " << c.value;
  }
}

TEST_F(InfoScoreTest, LineThatDoesNotBearTheMateOutShowsNoMate) {
  // A value left from before its children changed: nothing says how near
  // the mate is, so none is announced.
  TreeNode* stale = AddChild(root, AfterRa7, 31998);
  AddChild(stale, AfterKg8, 0);
  EXPECT_EQ(Text(TreeLineScore(stale, 31998)), "cp 31998");
  ClearTree();
  SetUp();
  TreeNode* shorter = AddChild(root, AfterRa7, 31996);  // says mate in 3 ...
  TreeNode* kg8 = AddChild(shorter, AfterKg8, -31999);  // ... the line says 2
  AddChild(kg8, AfterRb8, 32000);
  EXPECT_EQ(Text(TreeLineScore(shorter, 31996)), "cp 31996");
  TreeNode* quiet = AddChild(root, AfterRa7, 120);
  EXPECT_EQ(Text(TreeLineScore(quiet, 120)), "cp 120");
  EXPECT_EQ(Text(TreeLineScore(nullptr, 31990)), Text(TreeInfoScore(31990, false)));
}

}  // namespace
