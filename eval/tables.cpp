// Building the piece-square table: from the parameters (levels 1 and 2) or
// from the fixed tables (level 0 and any other level), plus the material and
// passed-pawn tables derived from the parameters.
#include "eval/eval.h"

// Derived from the default parameters, so a program that never builds the
// tables still values material sensibly.
int MaterialValue[10] = {100, 301, 295, 500, 937, 100, 287, 298, 469, 844};
int PassedBonus[2][8] = {{0, 4, 12, 24, 40, 60, 84, 112}, {0, 6, 18, 36, 60, 90, 126, 168}};

namespace {

const int CentreWeight[8] = {1, 2, 3, 4, 4, 3, 2, 1};

// Fixed piece-square tables, square a1 first.
const int FixedPawn[64] = {
    0, 0, 0, 0, 0, 0, 0, 0,  // rank 1
    5, 10, 10, -20, -20, 10, 10, 5,  // rank 2
    5, -5, -10, 0, 0, -10, -5, 5,  // rank 3
    0, 0, 0, 20, 20, 0, 0, 0,  // rank 4
    5, 5, 10, 25, 25, 10, 5, 5,  // rank 5
    10, 10, 20, 30, 30, 20, 10, 10,  // rank 6
    50, 50, 50, 50, 50, 50, 50, 50,  // rank 7
    0, 0, 0, 0, 0, 0, 0, 0,  // rank 8
};
const int FixedKnight[64] = {
    -50, -40, -30, -30, -30, -30, -40, -50,  // rank 1
    -40, -20, 0, 5, 5, 0, -20, -40,  // rank 2
    -30, 5, 10, 15, 15, 10, 5, -30,  // rank 3
    -30, 0, 15, 20, 20, 15, 0, -30,  // rank 4
    -30, 5, 15, 20, 20, 15, 5, -30,  // rank 5
    -30, 0, 10, 15, 15, 10, 0, -30,  // rank 6
    -40, -20, 0, 0, 0, 0, -20, -40,  // rank 7
    -50, -40, -30, -30, -30, -30, -40, -50,  // rank 8
};
const int FixedBishop[64] = {
    -20, -10, -10, -10, -10, -10, -10, -20,  // rank 1
    -10, 5, 0, 0, 0, 0, 5, -10,  // rank 2
    -10, 10, 10, 10, 10, 10, 10, -10,  // rank 3
    -10, 0, 10, 10, 10, 10, 0, -10,  // rank 4
    -10, 5, 5, 10, 10, 5, 5, -10,  // rank 5
    -10, 0, 5, 10, 10, 5, 0, -10,  // rank 6
    -10, 0, 0, 0, 0, 0, 0, -10,  // rank 7
    -20, -10, -10, -10, -10, -10, -10, -20,  // rank 8
};
const int FixedRook[64] = {
    0, 3, 4, 5, 5, 0, 0, -5,  // rank 1
    0, 0, 0, 0, 0, 0, -5, -5,  // rank 2
    0, 0, 0, 0, 0, 0, -5, -5,  // rank 3
    0, 0, 0, 0, 0, 0, -5, -5,  // rank 4
    0, 0, 0, 0, 0, 0, -5, -5,  // rank 5
    0, 0, 0, 0, 0, 0, -5, 5,  // rank 6
    10, 10, 10, 10, 10, 10, 5, 0,  // rank 7
    0, 0, 0, 0, 0, 0, 0, 0,  // rank 8
};
const int FixedQueen[64] = {
    -20, -10, -10, -5, -5, -10, -10, -30,  // rank 1
    0, 5, 0, 0, 0, 0, -10, -10,  // rank 2
    5, 5, 5, 5, 5, 0, -10, 0,  // rank 3
    0, 5, 5, 5, 5, 0, -5, -5,  // rank 4
    0, 5, 5, 5, 5, 0, -5, -10,  // rank 5
    0, 5, 5, 5, 5, 0, -10, -10,  // rank 6
    0, 0, 0, 0, 0, 0, -10, -20,  // rank 7
    -10, -10, -5, -5, -10, -10, -20, 0,  // rank 8
};
const int FixedKingMg[64] = {
    20, 30, 10, 0, 0, 10, 30, 20,  // rank 1
    20, 20, 0, 0, 0, 0, 20, 20,  // rank 2
    -10, -20, -20, -20, -20, -20, -20, -10,  // rank 3
    -20, -30, -30, -40, -40, -30, -30, -20,  // rank 4
    -30, -40, -40, -50, -50, -40, -40, -30,  // rank 5
    -30, -40, -40, -50, -50, -40, -40, -30,  // rank 6
    -30, -40, -40, -50, -50, -40, -40, -30,  // rank 7
    -30, -40, -40, -50, -50, -40, -40, -30,  // rank 8
};
const int FixedKingEg[64] = {
    -50, -30, -30, -30, -30, -30, -30, -80,  // rank 1
    -30, 0, 0, 0, 0, -30, -30, -30,  // rank 2
    -10, 20, 30, 30, 20, -10, -30, -30,  // rank 3
    -10, 30, 40, 40, 30, -10, -30, -30,  // rank 4
    -10, 30, 40, 40, 30, -10, -30, -30,  // rank 5
    -10, 20, 30, 30, 20, -10, -30, -30,  // rank 6
    -20, -10, 0, 0, -10, -20, -30, -50,  // rank 7
    -40, -30, -20, -20, -30, -40, -50, 0,  // rank 8
};

const int* const FixedTables[5] = {FixedPawn, FixedKnight, FixedBishop, FixedRook, FixedQueen};

// Stores the white entry of a kind on s and the negated entry of the black
// piece on the rank-mirrored square, so sums over all pieces are white minus black.
void SetPst(int kind, int s, int mg, int eg) {
  PstTable[2 * kind][s][0] = mg;
  PstTable[2 * kind][s][1] = eg;
  PstTable[2 * kind + 1][s ^ 56][0] = -mg;
  PstTable[2 * kind + 1][s ^ 56][1] = -eg;
}

// The middle-game pawn adjustments of the centre and second-rank squares,
// and the corner values of the pawn table.
void PawnAdjust(int s, int& mg, int& eg) {
  int r = s >> 3, f = s & 7;
  bool centre = f == 3 || f == 4;
  if (r == 1 && !centre) mg += ParamValues[ParPSecond];
  if (r == 2 && centre) mg += ParamValues[ParPCentre3];
  if (r == 3 && centre) mg += ParamValues[ParPCentre];
  if (r == 4 && centre) mg += ParamValues[ParPCentre5];
  if ((r == 0 || r == 7) && (f == 0 || f == 7)) {
    mg += ParamValues[ParKnightA1];
    eg += ParamValues[ParKnightA1EG];
  }
}

}  // namespace

void InitEvalTables() {
  for (int i = 0; i < 5; i++) {
    MaterialValue[i] = ParamValues[ParPawn + i];
    MaterialValue[5 + i] = ParamValues[ParPawnEG + i];
  }
  for (int q = 0; q < 8; q++) {
    PassedBonus[0][q] = ParamValues[ParPassed] * q * (q + 1) / 2;
    PassedBonus[1][q] = ParamValues[ParPassedEG] * q * (q + 1) / 2;
  }
  for (int k = 0; k < 6; k++) {
    const int16_t* w = &ParamValues[ParXPawn + 6 * k];  // X, Y, A, XEG, YEG, AEG
    for (int s = 0; s < 64; s++) {
      int r = s >> 3, f = s & 7;
      int mg = w[0] * CentreWeight[r] + w[2] * r + w[1] * CentreWeight[f];
      int eg = w[3] * CentreWeight[r] + w[5] * r + w[4] * CentreWeight[f];
      if (k == 0) PawnAdjust(s, mg, eg);
      SetPst(k, s, mg, eg);
    }
  }
}

void InitFixedPst() {
  for (int s = 0; s < 64; s++) {
    for (int k = 0; k < 5; k++) SetPst(k, s, FixedTables[k][s], FixedTables[k][s]);
    SetPst(5, s, FixedKingMg[s], FixedKingEg[s]);
  }
}

CPstInit::CPstInit() { InitFixedPst(); }

CPstInit PstInitFirst;
CPstInit PstInitSecond;
