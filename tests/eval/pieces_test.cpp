// Piece terms: development, mobility, the rook's files, trap and seventh
// rank, the king's open file and pawn shield, and the rook x-ray count.
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "eval_fixture.h"

namespace {

struct Pairs {
  int develop[2], bishop[2], rook[2], queen[2], cover[2];
};

struct PieceCase {
  const char* fen;
  Pairs want;
};

const PieceCase PieceCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", {{11, 18}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", {{-11, -18}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    // After 1.e4: f1 bishop sees 5 squares, d1 queen 4.
    {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", {{0, 0}, {25, 25}, {0, 0}, {4, 8}, {0, 0}}},
    {"4k3/8/8/8/3B4/8/8/4K3 w - -", {{0, 0}, {65, 65}, {0, 0}, {0, 0}, {0, 0}}},
    {"4k3/8/8/8/3Q4/8/8/4K3 w - -", {{0, 0}, {0, 0}, {0, 0}, {27, 54}, {0, 0}}},
    // Open file (19, 3) plus ten squares of mobility (10, 30).
    {"6k1/8/8/8/8/8/8/R3K3 w - -", {{0, 0}, {0, 0}, {29, 33}, {0, 0}, {0, 0}}},
    // Trapped h1 rook; the a8 rook on an open file with mobility 10.
    {"r3k3/8/8/8/8/8/5P1P/6KR w - -", {{0, 0}, {0, 0}, {-80, -72}, {0, 0}, {0, 0}}},
    // Half-open file: never tested for the trap (semi-open (10, 8) + 1 square).
    // The h7 pawn ends the ray and counts as an enemy blocker: mobility 7.
    {"4k3/7p/8/8/8/8/8/5K1R w - -", {{0, 0}, {0, 0}, {10 + 7, 8 + 21}, {0, 0}, {0, 0}}},
    // Seventh rank adds to the file pair: open (19, 3), 7th (16, -1), mobility 14.
    {"4k3/R7/8/8/8/8/8/4K3 w - -", {{0, 0}, {0, 0}, {19 + 16 + 14, 3 - 1 + 42}, {0, 0}, {0, 0}}},
    // A queen ray ending on the enemy king counts it; own king and the border do not.
    {"k7/8/8/8/8/8/8/Q6K w - -", {{0, 0}, {0, 0}, {0, 0}, {20, 40}, {0, 0}}},
    // White king on g1 without a g-pawn, black rooks present: (0, -20); the
    // black king's e-file holds a black pawn. Development: W = -3, B = -4;
    // rooks: white a1 and f1 four squares each, black a8 three, h8 two.
    {"r3k2r/ppppqppp/2n1bn2/4p3/8/2N1BN2/PPPPQP1P/R4RK1 w kq -",
     {{11, 18}, {0, 0}, {3, 9}, {0, 0}, {0, -20}}},
    // Endgame: development and cover stay zero; two rooks on open files.
    {"4k3/8/8/8/8/8/8/R3K2R w - -", {{0, 0}, {0, 0}, {19 + 10 + 19 + 9, 3 + 30 + 3 + 27}, {0, 0}, {0, 0}}},
};

}  // namespace

class PiecesTest : public EvalTest {};

TEST_F(PiecesTest, TermsMatchTheWorkedCases) {
  CBoard b;
  for (const PieceCase& c : PieceCases) {
    Set(b, c.fen);
    RunTerms(b);
    const Pairs& w = c.want;
    EXPECT_EQ(b.DevelopTerm[0], w.develop[0]) << c.fen;
    EXPECT_EQ(b.DevelopTerm[1], w.develop[1]) << c.fen;
    EXPECT_EQ(b.BishopTerm[0], w.bishop[0]) << c.fen;
    EXPECT_EQ(b.BishopTerm[1], w.bishop[1]) << c.fen;
    EXPECT_EQ(b.RookTerm[0], w.rook[0]) << c.fen;
    EXPECT_EQ(b.RookTerm[1], w.rook[1]) << c.fen;
    EXPECT_EQ(b.QueenTerm[0], w.queen[0]) << c.fen;
    EXPECT_EQ(b.QueenTerm[1], w.queen[1]) << c.fen;
    EXPECT_EQ(b.PawnCoverTerm[0], w.cover[0]) << c.fen;
    EXPECT_EQ(b.PawnCoverTerm[1], w.cover[1]) << c.fen;
    EXPECT_EQ(b.KnightTerm[0], 0);
    EXPECT_EQ(b.KnightTerm[1], 0);
  }
}

TEST_F(PiecesTest, DevelopmentAdvanceScalesWithTheLaggingCount) {
  // Start position, white to move: W = -9, B = -10, m = -9.
  ParamValues[ParDevelopAdvance] = -2;   // 11 - 2 * -9 = 29
  ParamValues[ParDevelopAdvanceEG] = 3;  // 18 + 3 * -9 < 0: no endgame value
  CBoard b;
  Set(b, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
  RunTerms(b);
  EXPECT_EQ(b.DevelopTerm[0], 29);
  EXPECT_EQ(b.DevelopTerm[1], 0);
}

TEST_F(PiecesTest, DevelopmentCountsCastlingAndBlockedCentrePawns) {
  struct Case {
    const char* fen;
    int mg, eg;
  };
  const Case cases[] = {
      // White castled on g1 with g2 and h3, b1 knight and c1 bishop at home,
      // e-pawn gone: dW = -5. Black d-pawn blocked by the d6 bishop: dB = -9.
      {"rnbqk1nr/pppp1ppp/3b4/4p3/8/5N1P/PPPPBPP1/RNBQ1RK1 w kq -", 44, 72},
      // White castled on b1 with b2 and a3: dW = -5; black dB = -9.
      {"r1bqkbnr/pppppppp/2n5/8/8/P1N5/1PPPPPPP/1KRQ1BNR w kq -", 44, 72},
      // King on h1 without a g2 pawn is not castled, and the a1/b1 rule is not
      // tried: dW = 2 - 7 - 2 + 1 (e-pawn gone) = -6, dB = -9.
      {"rnbqk1nr/pppp1ppp/3b4/4p3/8/5N1P/PPPPBP1P/RNBQ1R1K w kq -", 33, 54},
  };
  CBoard b;
  for (const Case& c : cases) {
    Set(b, c.fen);
    RunTerms(b);
    EXPECT_EQ(b.DevelopTerm[0], c.mg) << c.fen;
    EXPECT_EQ(b.DevelopTerm[1], c.eg) << c.fen;
  }
}

TEST_F(PiecesTest, PawnShieldWeights) {
  ParamValues[ParPawnCov] = 1;
  ParamValues[ParPawnCovEG] = 2;
  ParamValues[ParKingOpen] = ParamValues[ParKingOpenEG] = 0;
  struct Case {
    const char* fen;
    int n;  // shield count of the white king; the black king keeps a full shield
  };
  const Case cases[] = {
      {"r1bq1rk1/pppp1ppp/2n2n2/8/8/2N2N2/PPPPQPPP/R1B2RK1 w - -", 8},   // f2 g2 h2
      {"r1bq1rk1/pppp1ppp/2n2n2/8/8/2N2NP1/PPPPQP1P/R1B2RK1 w - -", 6},  // f2 h2 g3
      {"r1bq1rk1/pppp1ppp/2n2n2/8/8/2N2N1P/PPPPQPP1/R1B2RK1 w - -", 7},  // f2 g2 h3
      {"r1bq1rk1/pppp1ppp/2n2n2/8/8/2N2N2/PPPPQPPP/K1B2R1R w - -", 8},   // a-file: a2 b2
      {"r1bq1rk1/pppp1ppp/2n2n2/8/8/2N2N2/PPPPQPPP/R1B2R1K w - -", 8},   // h-file: g2 h2
      {"r1bq1rk1/pppp1ppp/2n2n2/8/4K3/2N2N2/PPPPQPPP/R1B2R2 w - -", 0},  // away from home
  };
  CBoard b;
  for (const Case& c : cases) {
    Set(b, c.fen);
    RunTerms(b);
    int d = c.n - 10 < 0 ? c.n - 10 : 0;
    // Black f7 g7 h7 in front of g8: 2 + 4 + 2 = 8, d = -2, subtracted.
    EXPECT_EQ(b.PawnCoverTerm[0], d + 2) << c.fen;
    EXPECT_EQ(b.PawnCoverTerm[1], 2 * d + 4) << c.fen;
  }
}

TEST_F(PiecesTest, RookXrayCountsTheSinglePieceBetween) {
  struct Case {
    const char* fen;
    int v;
  };
  const Case cases[] = {
      {"4k3/4q3/8/8/8/8/8/4R1K1 w - -", 200},  // black queen pinned
      {"4k3/4n3/8/8/8/8/8/4R1K1 w - -", 15},   // black knight
      {"4k3/4N3/8/8/8/8/8/4R1K1 w - -", 50},   // own knight
      {"4k3/4R3/8/8/8/8/8/4R1K1 w - -", 10 + 0},
      {"4k3/4q3/4n3/8/8/8/8/4R1K1 w - -", 0},  // two pieces between
      {"4k3/8/8/8/8/8/8/4R1K1 w - -", 0},      // nothing between
      {"4k1r1/8/8/8/8/8/6Q1/6K1 w - -", -200}, // black rook, white queen between
  };
  CBoard b;
  for (const Case& c : cases) {
    Set(b, c.fen);
    EXPECT_EQ(b.EvalRookXray(), c.v) << c.fen;
  }
}
