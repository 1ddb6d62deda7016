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

TEST_F(InfoScoreTest, BackedUpCheckmateCountsTheWholeLine) {
  // The expansion of the Kg8 node negates the mate without a step, so the
  // backed-up 31999 alone would read as a mate in 1.
  TreeNode* ra7 = AddChild(root, AfterRa7, 31999);
  TreeNode* kg8 = AddChild(ra7, AfterKg8, -32000);
  TreeNode* rb8 = AddChild(kg8, AfterRb8, 32000);
  rb8->SubtreeSize = 1;  // expanded: no legal move
  EXPECT_EQ(Text(TreeInfoScore(31999, false)), "mate 1");
  EXPECT_EQ(Text(TreeLineScore(ra7, 31999)), "mate 2");
}

TEST_F(InfoScoreTest, ShallowProbeLeafCountsItsOwnMoves) {
  struct Case {
    const char* fen;
    int value;
    const char* score;
  } cases[] = {
      {AfterRa7, 32000, "mate 2"},  // a probe saw the mate; black still moves first
      {AfterRb8, 32000, "mate 1"},  // the leaf is checkmate itself
      {AfterRa7, 31993, "mate 4"},  // a deep probe: seven plies from the root
  };
  for (const Case& c : cases) {
    ClearTree();
    SetUp();
    TreeNode* child = AddChild(root, c.fen, c.value);
    EXPECT_EQ(Text(TreeLineScore(child, c.value)), c.score) << c.fen << " " << c.value;
  }
}

TEST_F(InfoScoreTest, LineThatLosesTheMateFallsBackToTheValue) {
  TreeNode* ra7 = AddChild(root, AfterRa7, 31999);
  AddChild(ra7, AfterKg8, 0);  // not a mate on the line
  EXPECT_EQ(Text(TreeLineScore(ra7, 31999)), "mate 1");
  TreeNode* quiet = AddChild(root, AfterRa7, 120);
  EXPECT_EQ(Text(TreeLineScore(quiet, 120)), "cp 120");
  EXPECT_EQ(Text(TreeLineScore(nullptr, 31990)), Text(TreeInfoScore(31990, false)));
}

}  // namespace
