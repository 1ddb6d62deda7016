// Colour symmetry: a position and its colour-mirrored twin get the same
// evaluation from the side to move's view, opposite white-view terms, and the
// same exchange and threat values.
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "eval_fixture.h"
#include "positions.h"

namespace {

// Attackers by kind group (pawn .. king) of one entry: slots may differ
// between the twins, the counts may not.
void ExpectSameGroups(u64 a, u64 b, const char* fen, int sq) {
  for (int g = 0; g < 6; g++) {
    u64 mask = g < 5 ? u64(0xFF) << (8 * g) : u64(1) << 40;
    EXPECT_EQ(__builtin_popcountll(a & mask), __builtin_popcountll(b & mask)) << fen << " square " << sq;
  }
}

void ExpectOpposite(const int* a, const int* b, const char* what, const char* fen) {
  EXPECT_EQ(a[0], -b[0]) << what << " " << fen;
  EXPECT_EQ(a[1], -b[1]) << what << " " << fen;
}

}  // namespace

class SymmetryTest : public EvalTest {};

TEST_F(SymmetryTest, TermsOfMirroredTwinsAreOpposite) {
  CSearch a, b;
  for (const char* fen : EvalPositions) {
    Set(a, fen);
    ASSERT_TRUE(b.SetFenMirrored(fen)) << fen;
    EXPECT_EQ(a.PstMg, -b.PstMg) << fen;
    EXPECT_EQ(a.PstEg, -b.PstEg) << fen;
    a.EvalFull();
    b.EvalFull();
    EXPECT_EQ(a.Phase, b.Phase) << fen;
    EXPECT_EQ(a.Endgame, b.Endgame) << fen;
    EXPECT_EQ(a.CentreBlockClass(), b.CentreBlockClass()) << fen;
    ExpectOpposite(a.MaterialTerm, b.MaterialTerm, "material", fen);
    ExpectOpposite(a.PawnTerm, b.PawnTerm, "pawns", fen);
    ExpectOpposite(a.DevelopTerm, b.DevelopTerm, "development", fen);
    ExpectOpposite(a.BishopTerm, b.BishopTerm, "bishops", fen);
    ExpectOpposite(a.RookTerm, b.RookTerm, "rooks", fen);
    ExpectOpposite(a.QueenTerm, b.QueenTerm, "queens", fen);
    ExpectOpposite(a.PawnCoverTerm, b.PawnCoverTerm, "cover", fen);
    for (int f = 0; f < 8; f++) {
      EXPECT_EQ(a.PawnFileOpen[f], b.PawnFileOpen[f]) << fen;
      EXPECT_EQ(a.PawnFileW[f], b.PawnFileB[f]) << fen;
    }
    EXPECT_EQ(a.EvalRookXray(), -b.EvalRookXray()) << fen;
  }
}

TEST_F(SymmetryTest, EvaluationAndStaticProbeTermsAgreeAtEveryLevel) {
  CSearch a, b;
  for (int level : {0, 1, 2}) {
    SetEvalLevel(level);
    for (const char* fen : EvalPositions) {
      Set(a, fen);
      ASSERT_TRUE(b.SetFenMirrored(fen)) << fen;
      EXPECT_EQ(a.Evaluate(), b.Evaluate()) << level << " " << fen;
      EXPECT_EQ(a.LazyEval(), b.LazyEval()) << level << " " << fen;
      a.BuildAttackMaps();
      b.BuildAttackMaps();
      EXPECT_EQ(a.BestCaptureGain(), b.BestCaptureGain()) << fen;
      EXPECT_EQ(a.Threats(), b.Threats()) << fen;
      if (level != 2) continue;
      for (int sq = 0; sq < 64; sq++) {
        ExpectSameGroups(a.AttackW[BoardIndex(sq)], b.AttackB[BoardIndex(sq ^ 56)], fen, sq);
        ExpectSameGroups(a.AttackB[BoardIndex(sq)], b.AttackW[BoardIndex(sq ^ 56)], fen, sq);
      }
    }
  }
}

// Changed parameters must keep the symmetry too (every term read both ways).
TEST_F(SymmetryTest, HoldsWithEveryParameterChanged) {
  for (int i = 0; i < ParamCount; i++) ParamValues[i] = (int16_t)(ParamValues[i] + 3 + i % 7);
  SetEvalLevel(1);
  CSearch a, b;
  for (const char* fen : EvalPositions) {
    Set(a, fen);
    ASSERT_TRUE(b.SetFenMirrored(fen)) << fen;
    EXPECT_EQ(a.Evaluate(), b.Evaluate()) << fen;
    a.BuildAttackMaps();
    b.BuildAttackMaps();
    EXPECT_EQ(a.Threats(), b.Threats()) << fen;
  }
}
