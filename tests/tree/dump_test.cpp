// Tests of the tree dump to "tree.txt" on hand-built trees: header, folding of
// one-branch chains, branch order, indentation, and the limits of its buffers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "board/board.h"
#include "tree/dump.h"
#include "tree/node.h"

namespace {

const char* const StartFenText = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ";

std::string ReadFile(const char* path) {
  std::string text;
  FILE* f = fopen(path, "rb");
  // A missing file gives a text of its own, so that it cannot pass for the empty file expected
  // when there is no tree.
  if (!f) return "<missing>";
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  fclose(f);
  return text;
}

// The expected diagram is produced by the board's own Display through a temporary file, so these
// tests check where the dump places it, not how a board is drawn.
std::string Diagram(const char* fen) {
  CBoard b;
  b.SetFen(fen);
  FILE* f = tmpfile();
  b.Display(f);
  rewind(f);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  fclose(f);
  return text;
}

// Each test runs in a directory of its own, with no tree kept.
class TreeDump : public ::testing::Test {
 protected:
  // mkdtemp replaces the X characters in place, so this must be a writable array. Afterwards it
  // holds the real path that TearDown removes.
  char Dir[64] = "/tmp/velkaro_dump_XXXXXX";
  char OldDir[4096] = "";

  void SetUp() override {
    ASSERT_NE(getcwd(OldDir, sizeof OldDir), nullptr);
    ASSERT_NE(mkdtemp(Dir), nullptr);
    ASSERT_EQ(chdir(Dir), 0);
    RootNode = nullptr;
  }
  void TearDown() override {
    TreeNode* old = RootNode;
    // The global is cleared before the release so that it does not point at freed nodes. Further
    // down, the file is deleted and the old directory restored before rmdir, which only removes an
    // empty directory.
    RootNode = nullptr;
    TreeNode::Release(old);
    unlink("tree.txt");
    if (chdir(OldDir) != 0) ADD_FAILURE();
    rmdir(Dir);
  }

  static TreeNode* NewRoot(const char* fen, int real) {
    TreeNode* r = TreeNode::Allocate();
    snprintf(r->Fen, sizeof r->Fen, "%s", fen);
    r->RealVal = real;
    RootNode = r;
    return r;
  }
  static TreeNode* Add(TreeNode* parent, const char* move, int real, int count, const char* fen) {
    TreeNode* c = TreeNode::Allocate();
    // The exclusive or with 3 swaps the colors 1 and 2.
    c->Color = parent->Color ^ 3;
    // Any number above 0 will do as a move here; it is mixed from the text, which must have at
    // least four characters.
    c->Move = 1 + (int)(move[0] + move[1] * 7 + move[3] * 31);
    snprintf(c->MoveText, sizeof c->MoveText, "%s", move);
    snprintf(c->Fen, sizeof c->Fen, "%s", fen);
    c->RealVal = real;
    c->SubtreeSize = count;
    parent->Add(c);
    return c;
  }
  static void DumpOnce() {
    CTreeLog log;
    log.Dump();
    // Closing writes out buffered text, so ReadFile sees the whole dump.
    log.Close();
  }
  static std::string Values(int real, const char* fen) {
    // The helpers set no bounds or Prb, so each node prints the values of a freshly allocated one.
    return " " + std::to_string(real) + " Opt 999999 Pess 999999 Prb 0.000 Fen " + fen;
  }
  static std::string Header(const char* move) {
    return std::string("Root ") + StartFenText + "\n" + Diagram(StartFenText) + "Root " + StartFenText +
           "\n\nSelected move " + move + "\n\nRoot Node Value:";
  }
};

TEST_F(TreeDump, NoTreeCreatesAnEmptyFile) {
  DumpOnce();
  EXPECT_EQ(ReadFile("tree.txt"), "");
}

TEST_F(TreeDump, BranchesSortedAndLeafParentsFolded) {
  TreeNode* r = NewRoot(StartFenText, 30);
  TreeNode* a = Add(r, "e2e4", 40, 5, "fa ");
  Add(a, "e7e5", 10, 2, "fa1 ");
  Add(a, "c7c5", -5, 1, "fa2 ");
  TreeNode* b = Add(r, "d2d4", 20, 3, "fb ");
  Add(b, "d7d5", 7, 1, "fb1 ");
  Add(r, "g1f3", 50, 1, "fc ");  // the best child, a leaf: listed as a branch too
  DumpOnce();
  // Branches appear by falling value: 50, 40, 20. A branch whose children are all leaves shares a
  // line with its best leaf, so e2e4 continues with e7e5 (10) and c7c5 (-5) is not listed.
  std::string expected = Header("g1f3") + "     " + Values(30, StartFenText) + "\n" +
                         "      g1f3 1" + Values(50, "fc ") + "\n" +
                         "      e2e4 5 e7e5 2" + Values(10, "fa1 ") + "\n" +
                         "      d2d4 3 d7d5 1" + Values(7, "fb1 ") + "\n";
  EXPECT_EQ(ReadFile("tree.txt"), expected);
  // A second dump appends the same text again.
  DumpOnce();
  EXPECT_EQ(ReadFile("tree.txt"), expected + expected);
}

TEST_F(TreeDump, OneBranchChainFoldsIntoTheBestLeaf) {
  TreeNode* r = NewRoot(StartFenText, 30);
  TreeNode* a = Add(r, "e2e4", 40, 5, "fa ");
  Add(a, "e7e5", 10, 2, "fa1 ");
  Add(a, "c7c5", 12, 2, "fa2 ");
  // d2d4 is a leaf and not the best child, so it does not count as a branch. That leaves e2e4
  // alone, and the root's own value line is dropped. In the test above g1f3 was a leaf too, but
  // being the best it was listed.
  Add(r, "d2d4", 20, 1, "fb ");
  DumpOnce();
  EXPECT_EQ(ReadFile("tree.txt"), Header("e2e4") + "      e2e4 5 c7c5 2" + Values(12, "fa2 ") + "\n");
}

TEST_F(TreeDump, EqualValuesKeepTheExchangeOrder) {
  TreeNode* r = NewRoot(StartFenText, 0);
  const char* moves[4] = {"a2a3", "b2b3", "c2c3", "d2d4"};
  const int values[4] = {10, 20, 10, 20};
  // Each move gets a reply so that it counts as a branch and not as a leaf. Starting from a 10, b
  // 20, c 10, d 20, the first pass swaps a with b, the second swaps a with d, and the equal c and
  // a stay put: b, d, c, a.
  for (int i = 0; i < 4; i++) Add(Add(r, moves[i], values[i], 1, "f "), "h7h6", 0, 1, "g ");
  DumpOnce();
  std::vector<std::string> order;
  std::string text = ReadFile("tree.txt");
  // A branch line starts with six spaces, so its move begins 7 characters after the newline that
  // was found.
  for (size_t p = text.find("\n      ", text.find("Root Node Value:")); p != std::string::npos; p = text.find("\n      ", p + 1))
    order.push_back(text.substr(p + 7, 4));
  EXPECT_EQ(order, (std::vector<std::string>{"b2b3", "d2d4", "c2c3", "a2a3"}));
}

TEST_F(TreeDump, TakenOverRootWritesItsMoveWithoutIndent) {
  TreeNode* r = NewRoot(StartFenText, 30);
  // A nonzero Move marks a root that was once a child. Its move and size then stand where a fresh
  // root has only blanks.
  r->Move = 99;
  snprintf(r->MoveText, sizeof r->MoveText, "e7e5");
  r->SubtreeSize = 9;
  Add(Add(r, "e2e4", 40, 5, "fa "), "e7e5", 1, 1, "fa1 ");
  Add(Add(r, "d2d4", 20, 3, "fb "), "d7d5", 2, 1, "fb1 ");
  DumpOnce();
  EXPECT_EQ(ReadFile("tree.txt"), Header("e2e4") + " e7e5 9" + Values(30, StartFenText) + "\n" +
                                      "      e2e4 5 e7e5 1" + Values(1, "fa1 ") + "\n" +
                                      "      d2d4 3 d7d5 1" + Values(2, "fb1 ") + "\n");
}

TEST_F(TreeDump, RootWithoutChild) {
  NewRoot(StartFenText, 0);
  DumpOnce();
  EXPECT_EQ(ReadFile("tree.txt"), Header("0000") + "     " + Values(0, StartFenText) + "\n");
}

TEST_F(TreeDump, ManyBranchesAndLongLinesStayInTheirBuffers) {
  TreeNode* r = NewRoot(StartFenText, 0);
  for (int i = 0; i < 300; i++) Add(Add(r, "a2a3", i, 1, "f "), "a7a6", 0, 1, "g ");
  // A chain of 900 single moves ending in a fork: its lines pass 4095 characters.
  TreeNode* deep = Add(r, "b2b3", 1000, 1, "f ");
  // Each step adds " h2h3 123456", 12 characters, so 900 steps give 10800 and go far past the line
  // limit.
  for (int i = 0; i < 900; i++) deep = Add(deep, "h2h3", 0, 123456, "f ");
  Add(Add(deep, "c2c3", 5, 1, "f "), "c7c6", 0, 1, "g ");
  Add(Add(deep, "d2d3", 6, 1, "f "), "d7d6", 0, 1, "g ");
  DumpOnce();
  std::string text = ReadFile("tree.txt");
  size_t shallow = 0, longest = 0;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    if (text.compare(start, 18, "      a2a3 1 a7a6 ") == 0) shallow++;
    longest = std::max(longest, end - start);
  }
  // The length leaves out the newline, so a line that was cut still ends properly after 4095
  // characters.
  EXPECT_EQ(longest, 4095u);
  // The best branch (the deep one) is kept; 256 of the others fit beside it.
  EXPECT_EQ(shallow, 256u);
  EXPECT_NE(text.find("      b2b3 1 h2h3 123456 h2h3 123456"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
