// Game history and the repetition test of tree nodes.
#include <cstring>
#include <string>

#include "tests/tree/tree_fixture.h"

namespace {
const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ";
const char* const AfterNf3 = "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - ";
const char* const AfterNf6 = "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - ";
const char* const AfterNg1 = "rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - ";
}  // namespace

using HistoryTest = TreeTest;

TEST_F(HistoryTest, AddFindAndClear) {
  EXPECT_FALSE(InGameHistory(StartFen));
  EXPECT_TRUE(AddGameHistory(AfterNf3));
  EXPECT_TRUE(AddGameHistory(AfterNf6));
  EXPECT_EQ(GameHistoryCount, 2);
  EXPECT_TRUE(InGameHistory(AfterNf3));
  EXPECT_TRUE(InGameHistory(AfterNf6));
  EXPECT_FALSE(InGameHistory(StartFen));
  // Whole-text equality: castling and en-passant fields make a difference,
  // and so does the trailing blank of the written form.
  EXPECT_FALSE(InGameHistory("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b Kkq - "));
  EXPECT_FALSE(InGameHistory("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -"));
  EXPECT_FALSE(InGameHistory(nullptr));
  EXPECT_FALSE(InGameHistory(""));
  ClearGameHistory();
  EXPECT_EQ(GameHistoryCount, 0);
  EXPECT_FALSE(InGameHistory(AfterNf3));
}

TEST_F(HistoryTest, FullHistoryDropsLaterPositionsAndLongTextsAreCut) {
  for (int i = 0; i < GameHistorySize; i++) {
    std::string fen = "entry " + std::to_string(i);
    EXPECT_TRUE(AddGameHistory(fen.c_str()));
  }
  EXPECT_FALSE(AddGameHistory("one too many"));
  EXPECT_EQ(GameHistoryCount, GameHistorySize);
  EXPECT_FALSE(InGameHistory("one too many"));
  EXPECT_TRUE(InGameHistory("entry 599"));
  EXPECT_TRUE(InGameHistory("entry 0"));

  ClearGameHistory();
  const std::string longText(150, 'p');
  AddGameHistory(longText.c_str());
  EXPECT_EQ(strlen(GameHistory[0]), 99u);
  EXPECT_TRUE(InGameHistory(longText.substr(0, 99).c_str()));
  AddGameHistory(nullptr);                          // stored as an empty text, never found
  EXPECT_FALSE(InGameHistory(""));
}

// After "position startpos moves g1f3 g8f6" the root is the position after
// g8f6; below it f3g1 f6g8 comes back to the start position (not a repetition)
// and g1f3 then repeats the first history entry.
TEST_F(HistoryTest, RepetitionThroughTheGameHistory) {
  AddGameHistory(AfterNf3);
  AddGameHistory(AfterNf6);
  TreeNode* root = Make(1, AfterNf6);
  RootNode = root;
  TreeNode* ng1 = AddChild(root, AfterNg1);
  TreeNode* start = AddChild(ng1, StartFen);
  TreeNode* nf3 = AddChild(start, AfterNf3);
  EXPECT_FALSE(TreeNode::IsRepetition(ng1));
  EXPECT_FALSE(TreeNode::IsRepetition(start));
  EXPECT_TRUE(TreeNode::IsRepetition(nf3));
  // The root position is in the history too (its last entry).
  EXPECT_TRUE(TreeNode::IsRepetition(root));
}

TEST_F(HistoryTest, RepetitionThroughTheAncestorsWhateverTheHistory) {
  TreeNode* root = Make(1, "P0 ");
  RootNode = root;
  TreeNode* a = AddChild(root, "P1 ");
  TreeNode* b = AddChild(a, "P2 ");
  TreeNode* c = AddChild(b, "P3 ");
  TreeNode* back = AddChild(c, "P1 ");   // four plies below a
  TreeNode* other = AddChild(c, "P4 ");
  TreeNode* again = AddChild(other, "P0 ");  // the root itself is an ancestor
  EXPECT_TRUE(TreeNode::IsRepetition(back));
  EXPECT_TRUE(TreeNode::IsRepetition(again));
  EXPECT_FALSE(TreeNode::IsRepetition(other));
  EXPECT_FALSE(TreeNode::IsRepetition(root));  // not compared with itself
  // Siblings are not on the path.
  TreeNode* sib = AddChild(a, "P2 ");
  EXPECT_FALSE(TreeNode::IsRepetition(sib));
}
