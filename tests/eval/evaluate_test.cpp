// Evaluation levels and their selector, the material term with the phase,
// the lazy evaluation and the small unused helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "eval/eval.h"
#include "eval_fixture.h"
#include "positions.h"

class EvaluateTest : public EvalTest {};

TEST_F(EvaluateTest, LevelRulesSelectAndBuild) {
  struct Case {
    int level, entry;
    bool fixedTables;
  };
  const Case cases[] = {{-1, 0, true}, {0, 0, true}, {1, 1, false}, {2, 2, false}, {3, 0, true}, {1000, 0, true}};
  for (const Case& c : cases) {
    SetEvalLevel(c.level);
    EXPECT_EQ(EvalLevel, c.level);
    EXPECT_TRUE(EvalSelector == EvalTable[c.entry]) << c.level;
    EXPECT_EQ(PstTable[2][Cs("a1")][0], c.fixedTables ? -50 : 12) << c.level;
  }
}

TEST_F(EvaluateTest, LevelsOneAndTwoAgreeAndLevelTwoLeavesTheMaps) {
  CSearch s, fresh;
  for (const char* fen : EvalPositions) {
    Set(s, fen);
    Set(fresh, fen);
    SetEvalLevel(1);
    int one = s.Evaluate();
    SetEvalLevel(2);
    memset(s.AttackW, 0xAB, sizeof s.AttackW);
    int two = s.Evaluate();
    EXPECT_EQ(one, two) << fen;
    fresh.BuildAttackMaps();
    EXPECT_EQ(memcmp(s.AttackW, fresh.AttackW, sizeof s.AttackW), 0) << fen;
    EXPECT_EQ(memcmp(s.AttackB, fresh.AttackB, sizeof s.AttackB), 0) << fen;
  }
}

TEST_F(EvaluateTest, LevelsOutsideTheRangeEvaluateAsLevelZero) {
  CSearch s;
  for (int level : {-1, 3, 77}) {
    SetEvalLevel(0);
    Set(s, EvalPositions[3]);
    int zero = s.Evaluate();
    SetEvalLevel(level);
    Set(s, EvalPositions[3]);
    EXPECT_EQ(s.Evaluate(), zero) << level;
  }
}

TEST_F(EvaluateTest, LevelZeroUsesFixedValuesAndTheSumsTheBoardHolds) {
  CSearch s;
  // Knight a1 (-50) and the kings on e1 / e8 (-30 and +30 in the endgame).
  SetEvalLevel(0);
  Set(s, "4k3/8/8/8/8/8/8/N3K3 w - -");
  EXPECT_EQ(s.Evaluate(), 270);
  s.Side = 2;
  EXPECT_EQ(s.Evaluate(), -270);
  // A board set under the parameter tables keeps their sums (knight a1 eg
  // 12, the kings cancel) until its position is set again.
  SetEvalLevel(2);
  Set(s, "4k3/8/8/8/8/8/8/N3K3 w - -");
  SetEvalLevel(0);
  EXPECT_EQ(s.Evaluate(), 332);
  s.RecomputePst();
  EXPECT_EQ(s.Evaluate(), 270);
}

TEST_F(EvaluateTest, EvaluateTurnsToTheSideToMove) {
  CSearch s;
  Set(s, "4k3/8/8/8/8/8/8/R3K3 w - -");
  int white = s.Evaluate();
  EXPECT_GT(white, 400);
  for (int side : {2, 0, 3, -1}) {
    s.Side = side;
    EXPECT_EQ(s.Evaluate(), -white) << side;
  }
}

TEST_F(EvaluateTest, MaterialTermAndPhase) {
  struct Case {
    const char* fen;
    int param, value;  // one parameter changed for the case, -1 for none
    int phase, mg, eg, endgame;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", -1, 0, 64, 0, 0, 0},
      {"4k3/8/8/8/8/8/8/N3K3 w - -", -1, 0, 3, 0, 0, 1},     // lone minor: no value
      {"4k3/8/8/8/8/8/P7/N3K3 w - -", -1, 0, 3, 401, 387, 1},  // a pawn keeps it
      {"4k3/8/8/8/8/8/8/R3K3 w - -", -1, 0, 5, 500, 469, 1},
      {"3qk3/8/8/8/8/8/8/R3K3 w - -", ParQRR, 7, 15, 500 - 937 - 7, 469 - 844, 1},
      {"3qk3/8/8/8/8/8/8/R3K3 w - -", ParQRREG, 11, 15, 500 - 937, 469 - 844 - 11, 1},
      {"2bnk3/8/8/8/8/8/8/R3K3 w - -", ParRM, 5, 11, 500 - 301 - 295 + 5, 469 - 287 - 298, 1},
      {"2bbk3/8/8/8/8/8/8/4K3 w - -", -1, 0, 6, -590 - 34, -596 - 51, 1},
      {"1bbbk3/8/8/8/8/8/8/4K3 w - -", -1, 0, 9, -885 - 34, -894 - 51, 1},  // three bishops: one pair
      {"qqqqkqqq/8/8/8/8/8/8/QQQQKQQQ w - -", -1, 0, 64, 0, 0, 0},
      // No endgame, at most six pawns a side, nothing blocked: centre class 0.
      {"rn2k3/pp1q4/8/8/8/8/PPB5/RBN1K3 w - -", ParBishopWO, 3, 32, 2 * 295 - 937 + 34 + 2 * 3, 2 * 298 - 844 + 51, 0},
      // The same with a blocked e-pawn: class 2, no "_BishopWO".
      {"rn2k3/pp1q4/8/4p3/4P3/8/PPB5/RBN1K3 w - -", ParBishopWO, 3, 32, 2 * 295 - 937 + 34, 2 * 298 - 844 + 51, 0},
  };
  CSearch s;
  for (const Case& c : cases) {
    memcpy(ParamValues, Saved, sizeof Saved);
    if (c.param >= 0) ParamValues[c.param] = (int16_t)c.value;
    Set(s, c.fen);
    s.EvalMaterial();
    EXPECT_EQ(s.Phase, c.phase) << c.fen;
    EXPECT_EQ(s.MaterialTerm[0], c.mg) << c.fen;
    EXPECT_EQ(s.MaterialTerm[1], c.eg) << c.fen;
    EXPECT_EQ(s.Endgame, c.endgame) << c.fen;
  }
}

TEST_F(EvaluateTest, LazyEvalBlendsMaterialAndSquaresAtEveryLevel) {
  CSearch s;
  for (int level : {2, 0}) {
    SetEvalLevel(level);
    Set(s, "4k3/8/8/8/8/8/8/R3K3 w - -");
    int want = (5 * (500 + s.PstMg) + 59 * (469 + s.PstEg)) / 64;
    EXPECT_EQ(s.LazyEval(), want) << level;
    s.Side = 2;
    EXPECT_EQ(s.LazyEval(), -want) << level;
  }
}

TEST_F(EvaluateTest, StartPositionIsBalancedAtEveryLevel) {
  CSearch s;
  for (int level : {0, 1, 2}) {
    SetEvalLevel(level);
    Set(s, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    int v = s.Evaluate();
    // Only the development term differs: white to move counts one more.
    EXPECT_EQ(v, level == 0 ? 0 : 11) << level;
  }
}

TEST_F(EvaluateTest, SignedPieceValueByFromSquare) {
  CBoard b;
  Set(b, "r3k2q/8/8/8/8/8/4P3/1N2K3 w - -");
  auto move = [](const char* from, const char* to) { return (Cs(from) << 6) | Cs(to); };
  EXPECT_EQ(b.SignedPieceValue(move("e2", "e4")), 100);
  EXPECT_EQ(b.SignedPieceValue(move("b1", "c3")), 320);
  EXPECT_EQ(b.SignedPieceValue(move("h8", "h1")), -900);
  EXPECT_EQ(b.SignedPieceValue(move("a8", "a1")), -500);
  EXPECT_EQ(b.SignedPieceValue(move("e1", "d1")), 0);
  EXPECT_EQ(b.SignedPieceValue(move("e8", "d8")), 0);
  EXPECT_EQ(b.SignedPieceValue(move("d4", "d5")), 0);
  EXPECT_EQ(PieceValueByCode[WhiteBishop - 5], 330);
  EXPECT_EQ(PieceValueByCode[BlackBishop - 5], -330);
  EXPECT_EQ(PieceValueByCode[WhiteRook - 5], 500);
  EXPECT_EQ(PieceValueByCode[7 - 5], 0);
}

TEST_F(EvaluateTest, TracePrintsEveryPairButPawns) {
  CSearch s;
  Set(s, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
  s.EvalFull();
  ::testing::internal::CaptureStdout();
  s.PrintEvalTrace();
  fflush(stdout);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Material 0 0\nPst 0 0\nDevelopment 11 18\nKnights 0 0\nBishops 0 0\nRooks 0 0\n"
                 "Queens 0 0\nPawnCover 0 0\n");
}

// Positions that legal play never reaches but the FEN reader accepts: every
// evaluation path runs on them without reading outside its tables.
TEST_F(EvaluateTest, OddBoardsEvaluateWithoutFault) {
  const char* const odd[] = {
      "PPPPPPPP/8/8/3kK3/8/8/8/pppppppp w - -",     // pawns on the first and last ranks
      "K7/8/8/8/8/8/8/7k b - -",                    // bare kings in the corners
      "kK6/PPPPPPPP/8/8/8/8/pppppppp/8 w - -",      // touching kings, pawns about to promote
      "7K/8/8/8/8/8/8/k6P w - -",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",  // no side field
  };
  CSearch s;
  for (int level : {0, 1, 2, 3}) {
    SetEvalLevel(level);
    for (const char* fen : odd) {
      if (!s.SetFen(fen)) continue;
      s.Evaluate();
      s.LazyEval();
      s.BuildAttackMaps();
      EXPECT_GE(s.BestCaptureGain(), 0) << fen;
      EXPECT_GE(s.Threats(), 0) << fen;
      s.EvalRookXray();
      int mg = s.PstMg, eg = s.PstEg;
      s.RecomputePst();
      EXPECT_EQ(s.PstMg, mg) << fen;
      EXPECT_EQ(s.PstEg, eg) << fen;
    }
  }
}
