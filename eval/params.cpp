// The named evaluation parameters with their defaults, and the parameter file
// that sets them ("Param(name,value)," lines).
#include <cstdio>
#include <cstring>

#include "eval/eval.h"

int16_t ParamValues[ParamCount] = {
    100, 301, 295, 500, 937,            // material
    100, 287, 298, 469, 844,            // material, endgame
    34, 51,                             // bishop pair
    0, 0,                               // bishops, centre class 0
    0, 0,                               // rook pair (unused)
    0, 0,                               // queen against rooks
    0, 0,                               // rook against minors
    4, 4,                               // knight mobility (unused)
    5, 5,                               // bishop mobility
    1, 3,                               // rook mobility
    10, 8,                              // semi-open file
    19, 3,                              // open file
    51, 39,                             // trapped rook
    16, -1,                             // seventh rank
    1, 2,                               // queen mobility
    0, 20,                              // open king file
    0, 0,                               // pawn shield
    11, 18,                             // development factor
    0, 0,                               // development advance
    4, 6,                               // passed pawn base
    0, -6, -10, -5, 0, 13, 0, 0,        // isolated by relative rank
    0, -13, -8, -5, 2, 10, 0, 0,        // isolated, endgame
    0, 0, 2, 2, 12, 48, 0, 0,           // connected
    0, -1, 3, 5, 18, 0, 0, 0,           // connected, endgame
    -13, -23, -84, 0,                   // doubled by extra pawns
    -4, -20, -5, 0,                     // doubled, endgame
    5, 9,                               // backward pawn
    -10, 8,                             // wing majority
    0, 0, 0, 0,                         // blocked pawns, bad bishop (unused)
    -1, 0, 2, -1, 2, -6,                // pawn square weights
    6, 6, 0, 6, 6, 0,                   // knight
    1, 0, 1, 3, -1, 0,                  // bishop
    0, 5, 0, -1, 0, 2,                  // rook
    0, 2, 6, 0, 1, 0,                   // queen
    -13, -1, 0, 9, 0, 3,                // king
    -6, 7, 11, -6,                      // pawn centre and second-rank squares
    0, 0,                               // pawn-table corners
    17, 18, 0, 24, 0,                   // king safety (unused)
    0, 0, 0, 6, 0,                      // undefended pieces
    0,                                  // end marker
};

const char* const ParamNames[ParamCount] = {
    "_Pawn", "_Knight", "_Bishop", "_Rook", "_Queen",
    "_PawnEG", "_KnightEG", "_BishopEG", "_RookEG", "_QueenEG",
    "_BishopPair", "_BishopPairEG",
    "_BishopWO", "_BishopWOEG",
    "_RookPair", "_RookPairEG",
    "_Q_RR", "_Q_RREG",
    "_R_M", "_R_MEG",
    "_MOBKNIGHT", "_MOBKNIGHTEG",
    "BishopMobility", "BishopMobilityEG",
    "RookMob", "RookMobEG",
    "SemiOpenFile", "SemiOpenFileEG",
    "EvOpenFile", "EvOpenFileEG",
    "RookTrap", "RookTrapEG",
    "SevenRank", "SevenRankEG",
    "QueenMob", "QueenMobEG",
    "KingOpen", "KingOpenEG",
    "PawnCov", "PawnCovEG",
    "DevelopFactor", "DevelopFactorEG",
    "DevelopAdvance", "DevelopAdvanceEG",
    "_Passed", "_PassedEG",
    "_Isolated1", "_Isolated2", "_Isolated3", "_Isolated4",
    "_Isolated5", "_Isolated6", "_Isolated7", "_Isolated8",
    "_IsolatedEG1", "_IsolatedEG2", "_IsolatedEG3", "_IsolatedEG4",
    "_IsolatedEG5", "_IsolatedEG6", "_IsolatedEG7", "_IsolatedEG8",
    "_Connected1", "_Connected2", "_Connected3", "_Connected4",
    "_Connected5", "_Connected6", "_Connected7", "_Connected8",
    "_ConnectedEG1", "_ConnectedEG2", "_ConnectedEG3", "_ConnectedEG4",
    "_ConnectedEG5", "_ConnectedEG6", "_ConnectedEG7", "_ConnectedEG8",
    "_Doubled1", "_Doubled2", "_Doubled3", "_Doubled4",
    "_DoubledEG1", "_DoubledEG2", "_DoubledEG3", "_DoubledEG4",
    "_BackPawn", "_BackPawnEG",
    "pn_Mayoria", "pn_MayoriaEG",
    "pn_BlockedBonus", "pn_BlockedBonusEG", "pn_BadBishop", "pn_BadBishopEG",
    "_XPawn", "_YPawn", "_APawn", "_XPawnEG", "_YPawnEG", "_APawnEG",
    "_XKnight", "_YKnight", "_AKnight", "_XKnightEG", "_YKnightEG", "_AKnightEG",
    "_XBishop", "_YBishop", "_ABishop", "_XBishopEG", "_YBishopEG", "_ABishopEG",
    "_XRook", "_YRook", "_ARook", "_XRookEG", "_YRookEG", "_ARookEG",
    "_XQueen", "_YQueen", "_AQueen", "_XQueenEG", "_YQueenEG", "_AQueenEG",
    "_XKing", "_YKing", "_AKing", "_XKingEG", "_YKingEG", "_AKingEG",
    "_PCentre3", "_PCentre", "_PCentre5", "_PSecond",
    "_KnightA1", "_KnightA1EG",
    "SafetyN", "SafetyB", "SafetyR", "SafetyQ", "SafetyK",
    "QUndefend", "RUndefend", "BUndefend", "NUndefend", "PUndefend",
    "_EndFeatures",
};

// The value after the comma: optional white space and sign, then decimal
// digits. Digits are folded modulo 2^16, so any length yields exactly the low
// 16 bits of the number written. False when no digit follows.
static bool ParseParamValue(const char* p, int16_t* out) {
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  uint16_t v = 0;
  for (; *p >= '0' && *p <= '9'; p++) v = (uint16_t)(v * 10u + (unsigned)(*p - '0'));
  if (negative) v = (uint16_t)(0u - v);
  *out = (int16_t)v;
  return true;
}

// Applies one line of the file; lines that do not count are ignored.
static void ReadParamLine(char* line) {
  if (strlen(line) <= 10 || strncmp(line, "Param(", 6) != 0) return;
  char* comma = strchr(line + 6, ',');
  if (!comma) return;
  *comma = 0;
  int16_t value;
  if (!ParseParamValue(comma + 1, &value)) return;
  for (int i = 0; i < ParamCount; i++) {
    if (strcmp(line + 6, ParamNames[i]) == 0) {
      ParamValues[i] = value;
      return;
    }
  }
}

int ReadParamFile(const char* path) {
  FILE* f = fopen(path, "r");
  if (!f) return 0;
  // A longer line arrives in 127-character pieces, each read as a line.
  char line[128];
  while (fgets(line, sizeof line, f)) ReadParamLine(line);
  fclose(f);
  return 1;
}

void WriteParamFile(const char* path) {
  FILE* f = fopen(path, "w+");
  if (!f) return;
  for (int i = 0; i < ParamCount; i++) fprintf(f, "Param(%s,%d),\n", ParamNames[i], ParamValues[i]);
  fclose(f);
}
