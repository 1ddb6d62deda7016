// Pawn-structure terms: the pawn pair, the per-file flags and the centre
// block class.
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "eval_fixture.h"

class PawnsTest : public EvalTest {};

TEST_F(PawnsTest, PawnPairMatchesTheWorkedCases) {
  struct Case {
    const char* fen;
    int mg, eg;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - -", 0, 0},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0, 0},
      // e2 passed (4, 6), king's wing majority (-10, 8).
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", -6, 14},
      // e2 and e3 passed, one doubled pawn (-13, -4).
      {"4k3/8/8/8/8/4P3/4P3/4K3 w - -", -7, 28},
      // a2 passed; d3 isolated and backward; e5 connected; f6 passed.
      {"4k3/8/5p2/4p3/8/3P4/P7/4K3 w - -", -25, -34},
      // One pawn a side: d3 isolated (-10, -8), e5 isolated (+5, +5), no
      // pawn backward although d3 would be with more pawns.
      {"4k3/8/8/4p3/8/3P4/8/4K3 w - -", -5, -3},
      // A black pawn beside on the same rank leaves e4 passed (24, 36); d4 is
      // passed for black (-40, -60); the wing majorities cancel.
      {"4k3/8/8/8/3pP3/8/8/4K3 w - -", -16, -24},
      // Two doubled files count together: "_Doubled2", not twice "_Doubled1";
      // the four pawns are all passed and connected by rank (a2/a3, b2/b3).
      {"4k3/8/8/8/8/PP6/PP6/4K3 w - -", 4 + 4 + 12 + 12 - 23 - 10, 6 + 6 + 18 + 18 - 20 + 8},
      // Five extra pawns on one file choose no doubled parameter.
      {"4k3/P7/P7/P7/P7/P7/P7/4K3 w - -", 4 + 12 + 24 + 40 + 60 + 84 - 10, 6 + 18 + 36 + 60 + 90 + 126 + 8},
  };
  CBoard b;
  for (const Case& c : cases) {
    Set(b, c.fen);
    b.EvalMaterial();
    b.EvalPawns();
    EXPECT_EQ(b.PawnTerm[0], c.mg) << c.fen;
    EXPECT_EQ(b.PawnTerm[1], c.eg) << c.fen;
  }
}

TEST_F(PawnsTest, FileFlags) {
  struct Case {
    const char* fen;
    const char* flags;  // per file: 'o' open, 'w' half-open for white, 'b' for black, '-' none
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - -", "oooooooo"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "--------"},
      {"4k3/3p4/8/8/8/8/3P4/4K3 w - -", "ooo-oooo"},
      {"4k3/p1p5/8/8/8/8/1PP5/4K3 w - -", "wb-ooooo"},
      {"4k3/pp6/8/8/8/8/P6P/4K3 w - -", "-wooooob"},
  };
  CBoard b;
  for (const Case& c : cases) {
    Set(b, c.fen);
    b.EvalMaterial();
    // Stale flags must all be rewritten.
    for (int f = 0; f < 8; f++) b.PawnFileW[f] = b.PawnFileB[f] = b.PawnFileOpen[f] = 7;
    b.EvalPawns();
    for (int f = 0; f < 8; f++) {
      char want = c.flags[f];
      EXPECT_EQ(b.PawnFileOpen[f], want == 'o' ? 1 : 0) << c.fen << " file " << f;
      EXPECT_EQ(b.PawnFileW[f], want == 'w' ? 1 : 0) << c.fen << " file " << f;
      EXPECT_EQ(b.PawnFileB[f], want == 'b' ? 1 : 0) << c.fen << " file " << f;
    }
  }
}

TEST_F(PawnsTest, BackwardPawnsNeedTwoPawnsEachAndAnAttackedStopSquare) {
  struct Case {
    const char* fen;
    int backward;  // white backward pawns minus black ones
  };
  const Case cases[] = {
      {"4k3/8/8/4p3/8/3P4/P7/4K3 w - -", 0},       // one black pawn: nothing counts
      {"4k3/8/5p2/4p3/8/3P4/P7/4K3 w - -", 1},     // d3: stop square attacked by e5
      {"4k3/8/5p2/4p3/8/3PP3/P7/4K3 w - -", 0},    // a pawn beside d3
      {"4k3/8/5p2/2p1p3/3P4/8/P7/4K3 w - -", 0},   // d4 itself attacked
      {"4k3/8/5p2/4p3/8/3P4/P1P5/4K3 w - -", 0},   // c2 defends d3
      {"4k3/p7/3p4/8/4P3/5P2/P7/4K3 w - -", -1},   // black d6: e4 attacks d5
      {"4k3/p7/3p4/8/4P3/8/P7/4K3 w - -", 0},      // e4 and d6 both backward
  };
  CBoard b;
  for (const Case& c : cases) {
    Set(b, c.fen);
    b.EvalMaterial();
    b.PawnTerm[0] = b.PawnTerm[1] = 0;
    b.EvalBackwardPawns();
    EXPECT_EQ(b.PawnTerm[0], -5 * c.backward) << c.fen;
    EXPECT_EQ(b.PawnTerm[1], -9 * c.backward) << c.fen;
  }
}

TEST_F(PawnsTest, CentreBlockClass) {
  struct Case {
    const char* fen;
    int cls;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 2},
      {"rnbqkbnr/ppp2ppp/8/3pp3/3PP3/8/PPP2PPP/RNBQKBNR w KQkq -", 4},
      {"rnbqkbnr/ppp2ppp/8/3pp3/3P4/4P3/PPP2PPP/RNBQKBNR w KQkq -", 3},
      {"rnbqkbnr/ppp2ppp/8/8/8/8/PPP2PPP/RNBQKBNR w KQkq -", 0},
      {"rnbqkbnr/ppp2ppp/8/4p3/4P3/8/PPP2PPP/RNBQKBNR w KQkq -", 2},
      {"rnbqkbnr/pp3ppp/8/8/8/8/PPP1PPPP/RNBQKBNR w KQkq -", 1},   // seven white pawns
      {"rnbqkbnr/ppp1pppp/8/8/8/8/PP3PPP/RNBQKBNR w KQkq -", 1},   // seven black pawns
      {"rnbqkbnr/pppppppp/8/8/8/8/PP3PPP/RNBQKBNR w KQkq -", 2},   // eight black pawns
      {"rnbqkbnr/ppp1pppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 2}, // eight white pawns
      {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - -", 5},              // endgame
  };
  CBoard b;
  for (const Case& c : cases) {
    Set(b, c.fen);
    b.EvalMaterial();
    EXPECT_EQ(b.CentreBlockClass(), c.cls) << c.fen;
  }
}
