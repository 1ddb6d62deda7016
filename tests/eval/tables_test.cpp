// The tables built from the parameters and the fixed piece-square tables.
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "eval_fixture.h"

namespace {

// One expected table entry. White pieces have even indices and the black twin is the next odd one,
// so only white is listed and the mirror check covers black.
struct PstCase {
  int piece;  // white piece index
  const char* square;
  int mg, eg;
};

// These hold for the default parameters. The pawn on e2 scores 0, which shows that material is not
// part of the table.
const PstCase ParamPst[] = {
    {0, "e4", 9, -14}, {0, "a2", -6, -6}, {0, "e2", 0, 0},    {0, "d5", 15, -20},
    {2, "d4", 48, 48}, {2, "a1", 12, 12}, {4, "c4", 7, 9},    {6, "a1", 5, -1},
    {8, "d1", 8, 4},   {10, "g1", -15, 9}, {10, "e4", -56, 45},
};

const PstCase FixedPst[] = {
    {2, "a1", -50, -50}, {10, "g1", 30, -30}, {0, "e2", -20, -20}, {0, "a7", 50, 50},
    {6, "g1", 0, 0},     {6, "h6", 5, 5},     {8, "h8", 0, 0},     {8, "a3", 5, 5},
    {10, "h1", 20, -80}, {10, "h8", -30, 0},  {4, "b2", 5, 5},     {2, "d5", 20, 20},
};

// s ^ 56 flips the rank and keeps the file, so a1 pairs with a8. Black entries are negated, which
// lets one sum over all pieces give white's view. A failed ASSERT leaves only this helper, not the
// calling test.
void ExpectBlackMirrorsWhite() {
  for (int p = 0; p < 12; p += 2)
    for (int s = 0; s < 64; s++)
      for (int h = 0; h < 2; h++) ASSERT_EQ(PstTable[p + 1][s ^ 56][h], -PstTable[p][s][h]) << p << " " << s;
}

}  // namespace

class TablesTest : public EvalTest {};

TEST_F(TablesTest, ParameterTablesMatchTheWorkedValues) {
  for (const PstCase& c : ParamPst) {
    EXPECT_EQ(PstTable[c.piece][Cs(c.square)][0], c.mg) << c.piece << " " << c.square;
    EXPECT_EQ(PstTable[c.piece][Cs(c.square)][1], c.eg) << c.piece << " " << c.square;
  }
  ExpectBlackMirrorsWhite();
  // The bonus is the parameter times q(q+1)/2: "_Passed" is 4, so q = 3 gives 4 x 6 = 24, and
  // "_PassedEG" is 6, giving 36.
  const int passedMg[8] = {0, 4, 12, 24, 40, 60, 84, 112};
  const int passedEg[8] = {0, 6, 18, 36, 60, 90, 126, 168};
  for (int q = 0; q < 8; q++) {
    EXPECT_EQ(PassedBonus[0][q], passedMg[q]);
    EXPECT_EQ(PassedBonus[1][q], passedEg[q]);
  }
  // Pawn to queen for the middlegame, then the same five for the endgame, in the order of the
  // first ten parameters.
  const int material[10] = {100, 301, 295, 500, 937, 100, 287, 298, 469, 844};
  for (int i = 0; i < 10; i++) EXPECT_EQ(MaterialValue[i], material[i]);
}

TEST_F(TablesTest, PawnCornerParametersReachOnlyThePawnTable) {
  ParamValues[ParKnightA1] = 7;
  ParamValues[ParKnightA1EG] = -3;
  // Read before the rebuild, since InitEvalTables overwrites these entries.
  int knightA1 = PstTable[2][Cs("a1")][0];
  int pawnB1[2] = {PstTable[0][Cs("b1")][0], PstTable[0][Cs("b1")][1]};
  int pawnA8[2] = {PstTable[0][Cs("a8")][0], PstTable[0][Cs("a8")][1]};
  InitEvalTables();
  EXPECT_EQ(PstTable[2][Cs("a1")][0], knightA1);
  EXPECT_EQ(PstTable[0][Cs("b1")][0], pawnB1[0]);
  EXPECT_EQ(PstTable[0][Cs("b1")][1], pawnB1[1]);
  EXPECT_EQ(PstTable[0][Cs("a8")][0], pawnA8[0] + 7);
  EXPECT_EQ(PstTable[0][Cs("a8")][1], pawnA8[1] - 3);
  ExpectBlackMirrorsWhite();
}

TEST_F(TablesTest, FixedTablesMatchTheirValues) {
  InitFixedPst();
  for (const PstCase& c : FixedPst) {
    EXPECT_EQ(PstTable[c.piece][Cs(c.square)][0], c.mg) << c.piece << " " << c.square;
    EXPECT_EQ(PstTable[c.piece][Cs(c.square)][1], c.eg) << c.piece << " " << c.square;
  }
  EXPECT_EQ(PstTable[3][Cs("a8")][0], 50);  // a black knight on a8 subtracts -50
  ExpectBlackMirrorsWhite();
}

TEST_F(TablesTest, FixedTablesLeaveMaterialAndPassedBonus) {
  ParamValues[ParPawn] = 120;
  ParamValues[ParPassed] = 1;
  // Level 0 does not carry the new parameters into these two tables. Level 1 does, and the last
  // passed bonus falls from 4 x 28 = 112 to 1 x 28.
  SetEvalLevel(0);
  EXPECT_EQ(MaterialValue[0], 100);
  EXPECT_EQ(PassedBonus[0][7], 112);
  SetEvalLevel(1);
  EXPECT_EQ(MaterialValue[0], 120);
  EXPECT_EQ(PassedBonus[0][7], 28);
}

// Each half loads the tables of the other kind by hand after setting the level. ReinitEval must go
// by the level, not by whichever tables were loaded last.
TEST_F(TablesTest, ReinitFollowsTheLastLevel) {
  SetEvalLevel(0);
  ParamValues[ParXPawn + 6] = 0;  // "_XKnight"
  InitEvalTables();
  ReinitEval();  // level 0: fixed tables again
  EXPECT_EQ(PstTable[2][Cs("a1")][0], -50);
  SetEvalLevel(2);
  InitFixedPst();
  ReinitEval();
  EXPECT_EQ(PstTable[2][Cs("d4")][0], 24);  // only the file weight 6 x 4 is left
}
