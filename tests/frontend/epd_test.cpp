// Tests of the EPD line reader: FEN part, opcode, solutions turned from SAN
// into coordinate text, and the limits of its buffers; and the limits a
// position is searched with.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "eval/eval.h"
#include "frontend/epd.h"

namespace {

// One driver for all cases: it is large, and ParseLine starts afresh.
CEpd* SharedEpd() {
  static CEpd epd;
  return &epd;
}

struct LineCase {
  const char* line;
  const char* fen;
  int bestMove;
  const char* s1;
  const char* s2;
  const char* s3;
};

const LineCase LineCases[] = {
    {"r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#; id \"mate\";\n",
     "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - ", 1, "h5f7", "", ""},
    // Disambiguation by file, and a plain knight move.
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - - bm Nbd2 Nfd2 Nd4;\n", "4k3/8/8/8/8/5N2/8/1N2K3 w - - ", 1, "b1d2", "f3d2",
     "f3d4"},
    // Promotions keep their letter.
    {"k7/2P5/1K6/8/8/8/8/8 w - - bm c8=Q# c8=R#;\n", "k7/2P5/1K6/8/8/8/8/8 w - - ", 1, "c7c8q", "c7c8r", ""},
    // Hyphens are dropped, so castling written with them names no move.
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - am O-O O-O-O;\n", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - ", 0, "OO", "OOO", ""},
    // Only three solutions are read; coordinate text stays as written.
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4 d2d4 c4 Nf3;\n",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ", 1, "e2e4", "d2d4", "c2c4"},
    // Black to move, a "bm" found after an "am" and an id.
    {"4k3/8/8/8/8/8/4p3/3K4 b - - am Kd7 bm e1=N;\n", "4k3/8/8/8/8/8/4p3/3K4 b - - am Kd7 ", 1, "e2e1n", "", ""},
    // The line ends at its opcode: nothing beyond it is read.
    {"4k3/8/8/8/8/8/8/4K3 w - - bm", "4k3/8/8/8/8/8/8/4K3 w - - ", 1, "", "", ""},
    // Unreadable SAN stays as written.
    {"4k3/8/8/8/8/8/8/4K3 w - - bm Qh5 Kx;\r\n", "4k3/8/8/8/8/8/8/4K3 w - - ", 1, "Qh5", "Kx", ""},
};

TEST(EpdLine, SolutionsAndFenPart) {
  for (const LineCase& c : LineCases) {
    CEpd* epd = SharedEpd();
    snprintf(epd->Line, sizeof epd->Line, "%s", c.line);
    epd->ParseLine();
    EXPECT_STREQ(epd->Fen, c.fen) << c.line;
    EXPECT_EQ(epd->IsBestMove, c.bestMove) << c.line;
    EXPECT_STREQ(epd->Solution1, c.s1) << c.line;
    EXPECT_STREQ(epd->Solution2, c.s2) << c.line;
    EXPECT_STREQ(epd->Solution3, c.s3) << c.line;
  }
}

TEST(EpdLine, OverlongSolutionTextIsCut) {
  CEpd* epd = SharedEpd();
  std::string line = "4k3/8/8/8/8/8/8/4K3 w - - bm " + std::string(200, 'Q') + " e2e4;\n";
  snprintf(epd->Line, sizeof epd->Line, "%s", line.c_str());
  epd->ParseLine();
  EXPECT_EQ(epd->MovesLen, EpdMovesSize - 1);
  EXPECT_EQ(std::string(epd->MovesText), std::string(EpdMovesSize - 1, 'Q'));
  EXPECT_EQ(std::string(epd->Solution1), std::string(EpdMovesSize - 1, 'Q'));
  EXPECT_STREQ(epd->Solution2, "");
}

TEST(EpdLine, LastCharacterRemovedAndBoardSet) {
  CEpd* epd = SharedEpd();
  snprintf(epd->Line, sizeof epd->Line, "%s", "k7/2P5/1K6/8/8/8/8/8 w - - bm c8=Q#;\n");
  epd->ParseLine();
  EXPECT_STREQ(epd->Line, "k7/2P5/1K6/8/8/8/8/8 w - - bm c8=Q#;");
  char fen[100];
  epd->Search.GetFen(fen);
  EXPECT_STREQ(fen, "k7/2P5/1K6/8/8/8/8/8 w - - ");
}

// A parameter of at most 9 reaches both searchers as their depth limit, a
// negative one too (not the 0 of a search by the default minute); a larger
// one is a time. The position is a mate in one, so every search ends at once.
TEST(EpdLimits, ParameterOfAtMostNineIsTheDepthLimit) {
  static bool evalReady = (SetEvalLevel(2), InitEvalTables(), true);
  (void)evalReady;
  const struct {
    int param;
    int depth;
  } cases[] = {{-1, -1}, {-7, -7}, {INT_MIN, INT_MIN}, {1, 1}, {9, 9}, {10, 0}};
  CEpd* epd = SharedEpd();
  for (const auto& c : cases) {
    for (bool mcts : {true, false}) {
      snprintf(epd->Line, sizeof epd->Line, "%s",
               "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#;\n");
      epd->ParseLine();
      epd->Param = c.param;
      epd->UseMcts = mcts;
      epd->MctsSearch.DepthLimit = epd->BStarSearch.DepthLimit = 12345;
      testing::internal::CaptureStdout();
      bool solved = epd->TestPosition();
      std::string out = testing::internal::GetCapturedStdout();
      EXPECT_TRUE(solved) << c.param << (mcts ? " mcts" : " bstar") << "\n" << out;
      EXPECT_EQ(epd->MctsSearch.DepthLimit, c.depth) << c.param;
      EXPECT_EQ(epd->BStarSearch.DepthLimit, c.depth) << c.param;
    }
  }
}

}  // namespace
