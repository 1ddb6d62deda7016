// The three evaluation levels and their selector, the material term with the
// game phase, the lazy evaluation of futility pruning and a few unused helpers.
#include <cstdio>

#include "eval/eval.h"

// Indexed by level: 0 is material plus piece-square sums, 1 the full set of terms, 2 the same
// after building the attack maps. The CBoard members convert implicitly to EvalFunction, so
// Evaluate can call each one on a CSearch.
const EvalFunction EvalTable[3] = {&CBoard::EvalMaterialPst, &CBoard::EvalFull, &CSearch::EvalAttacks};

// Until start-up selects a level the engine stands at level 0, which matches
// the fixed tables that the static initialisers build.
EvalFunction EvalSelector = &CBoard::EvalMaterialPst;
int EvalLevel = 0;

// Indexed by piece code minus 5: code 9 reads entry 4, which is 320, and code 10 the entry after
// it, -320.
const int PieceValueByCode[PieceValueCodes] = {
    100, -100, 0, 0,                                        // codes 5, 6
    320, -320, 0, 0, 0, 0, 0, 0,                            // 9, 10
    330, -330, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // 17, 18
    500, -500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // 33, 34
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    900, -900,                                              // 65, 66
};

// An out-of-range level is stored as given but evaluates like level 0 with the fixed tables. The
// PstMg and PstEg of existing boards are not touched here.
void SetEvalLevel(int level) {
  EvalLevel = level;
  EvalSelector = (level >= 0 && level <= 2) ? EvalTable[level] : EvalTable[0];
  if (level == 1 || level == 2) {
    InitEvalTables();
  } else {
    InitFixedPst();
  }
}

void ReinitEval() {
  if (EvalLevel == 1 || EvalLevel == 2) {
    InitEvalTables();
  } else {
    InitFixedPst();
  }
}

// The selected function scores from White's view; the search needs the side to move's view.
int CSearch::Evaluate() {
  int v = (this->*EvalSelector)();
  return Side == 1 ? v : -v;
}

// Fewer than three minor and major pieces on either side.
static int EndgameFlag(const int* white, const int* black) {
  int w = white[1] + white[2] + white[3] + white[4];
  int b = black[1] + black[2] + black[3] + black[4];
  return (w < 3 || b < 3) ? 1 : 0;
}

// Takes one piece-square sum whole, by the Endgame flag, instead of blending the two by phase.
int CBoard::EvalMaterialPst() {
  Endgame = EndgameFlag(WhiteCount, BlackCount);
  int v = 100 * (WhiteCount[0] - BlackCount[0]) + 320 * (WhiteCount[1] - BlackCount[1]) +
          330 * (WhiteCount[2] - BlackCount[2]) + 500 * (WhiteCount[3] - BlackCount[3]) +
          900 * (WhiteCount[4] - BlackCount[4]);
  return v + (Endgame ? PstEg : PstMg);
}

void CBoard::EvalMaterial() {
  // Must precede CentreBlockClass, which returns 5 when Endgame is set and so switches off the
  // bishop term below.
  Endgame = EndgameFlag(WhiteCount, BlackCount);
  int n = WhiteCount[1] + BlackCount[1] + WhiteCount[2] + BlackCount[2];
  int r = WhiteCount[3] + BlackCount[3];
  int q = WhiteCount[4] + BlackCount[4];
  // A full set gives 3*8 + 5*4 + 10*2 = 64. Promotions can exceed that, and the cap keeps the
  // endgame weight 64 - Phase from going negative.
  Phase = 3 * n + 5 * r + 10 * q;
  if (Phase > 64) Phase = 64;
  MaterialTerm[0] = MaterialTerm[1] = 0;
  int centre = CentreBlockClass();

  int d[5];
  for (int k = 0; k < 5; k++) d[k] = WhiteCount[k] - BlackCount[k];
  // Halved per side before subtracting: two bishops against one give 1 - 0 = 1, where halving the
  // difference would give 0.
  int pairs = WhiteCount[2] / 2 - BlackCount[2] / 2;
  for (int h = 0; h < 2; h++) {
    int v = 0;
    for (int k = 0; k < 5; k++) v += MaterialValue[5 * h + k] * d[k];
    v += pairs * ParamValues[ParBishopPair + h];
    // A negative product means one side leads in queens and the other in rooks. With d[3] = 2 and
    // d[4] = -1 the parameter is added once with Black's sign, the queen's owner.
    if (d[3] * d[4] < 0) v += d[4] * ParamValues[ParQRR + h];
    if (d[3] * (d[1] + d[2]) < 0) v += d[3] * ParamValues[ParRM + h];
    if (centre == 0) v += d[2] * ParamValues[ParBishopWO + h];
    MaterialTerm[h] = v;
  }
  // A lone minor piece without pawns cannot win.
  if (Phase == 3 && WhiteCount[0] == 0 && BlackCount[0] == 0) MaterialTerm[0] = MaterialTerm[1] = 0;
}

// EvalMaterial comes first because it sets Phase and the Endgame flag that later terms test.
// EvalPawns must precede EvalRooks and EvalPawnCover, which read its file flags.
int CBoard::EvalFull() {
  EvalMaterial();
  EvalPawns();
  EvalDevelopment();
  EvalKnights();
  EvalBishops();
  EvalRooks();
  EvalQueens();
  EvalPawnCover();
  int mg = PstMg + MaterialTerm[0] + PawnTerm[0] + DevelopTerm[0] + BishopTerm[0] + RookTerm[0] +
           QueenTerm[0] + PawnCoverTerm[0];
  int eg = PstEg + MaterialTerm[1] + PawnTerm[1] + DevelopTerm[1] + BishopTerm[1] + RookTerm[1] +
           QueenTerm[1] + PawnCoverTerm[1];
  // Phase 64 yields mg alone, 0 yields eg alone, 32 their mean.
  return (Phase * mg + (64 - Phase) * eg) / 64;
}

int CSearch::EvalAttacks() {
  BuildAttackMaps();
  return EvalFull();
}

// Refreshes Endgame, Phase and MaterialTerm, but leaves the other terms from the last full
// evaluation.
int CBoard::LazyEval() {
  EvalMaterial();
  int v = (Phase * (MaterialTerm[0] + PstMg) + (64 - Phase) * (MaterialTerm[1] + PstEg)) / 64;
  return Side == 1 ? v : -v;
}

// Adds the piece-square pairs of the count pieces of one list (a king square
// of 0, a board without that king, adds nothing).
static void AddListPst(const int* list, int count, int code, int& mg, int& eg) {
  int p = CBoard::PieceIndex(code);
  for (int i = 0; i < count; i++) {
    if (list[i] < 36 || list[i] > 155) continue;
    int s = CompactSquare(list[i]);
    mg += PstTable[p][s][0];
    eg += PstTable[p][s][1];
  }
}

// Rebuilds both sums from the piece lists. Black's entries are added too, so PstTable must hold
// them already negated.
void CBoard::RecomputePst() {
  Endgame = EndgameFlag(WhiteCount, BlackCount);
  int mg = 0, eg = 0;
  const int* white[5] = {WhitePawns, WhiteKnights, WhiteBishops, WhiteRooks, WhiteQueens};
  const int* black[5] = {BlackPawns, BlackKnights, BlackBishops, BlackRooks, BlackQueens};
  for (int k = 0; k < 5; k++) {
    AddListPst(white[k], WhiteCount[k], (Pawn << k) | White, mg, eg);
    AddListPst(black[k], BlackCount[k], (Pawn << k) | Black, mg, eg);
  }
  AddListPst(&WhiteKing, 1, WhiteKingCode, mg, eg);
  AddListPst(&BlackKing, 1, BlackKingCode, mg, eg);
  PstMg = mg;
  PstEg = eg;
}

// Reads the from-square, so it must run before the move is made on the board.
int CBoard::SignedPieceValue(int move) const {
  int code = Board[BoardIndex(MoveFrom(move))];
  if (code < 5 || code >= 5 + PieceValueCodes) return 0;
  return PieceValueByCode[code - 5];
}

// Prints stored terms without evaluating, so they are only as fresh as the last EvalFull.
void CBoard::PrintEvalTrace() const {
  printf("Material %d %d\n", MaterialTerm[0], MaterialTerm[1]);
  printf("Pst %d %d\n", PstMg, PstEg);
  printf("Development %d %d\n", DevelopTerm[0], DevelopTerm[1]);
  printf("Knights %d %d\n", KnightTerm[0], KnightTerm[1]);
  printf("Bishops %d %d\n", BishopTerm[0], BishopTerm[1]);
  printf("Rooks %d %d\n", RookTerm[0], RookTerm[1]);
  printf("Queens %d %d\n", QueenTerm[0], QueenTerm[1]);
  printf("PawnCover %d %d\n", PawnCoverTerm[0], PawnCoverTerm[1]);
}
