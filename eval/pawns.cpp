// Pawn-structure terms: the centre block class of the material term, and the
// pawn pair (majorities, passed, isolated, connected, doubled and backward
// pawns) with the per-file pawn flags that the rook and king-cover terms read.
#include "eval/eval.h"

static inline int RankOf(int s) { return (s - 36) >> 4; }
static inline int FileOf(int s) { return (s - 36) & 7; }

int CBoard::CentreBlockClass() const {
  if (Endgame) return 5;
  int n = 0;
  for (int f = 3; f <= 4; f++) {
    for (int r = 1; r <= 6; r++) {
      int s = 36 + 16 * r + f;
      if (Board[s] == WhitePawn && Board[s + 16] == BlackPawn) n++;
    }
  }
  int wp = WhiteCount[0], bp = BlackCount[0];
  if (wp == 8 && bp == 8) return n == 0 ? 2 : (n == 1 ? 3 : 4);
  if (n >= 1 || wp == 8 || bp == 8) return 2;
  if (wp == 7 || bp == 7) return 1;
  return 0;
}

void CBoard::EvalBackwardPawns() {
  if (WhiteCount[0] < 2 || BlackCount[0] < 2) return;
  const int* b = Board;
  for (int i = 0; i < WhiteCount[0]; i++) {
    int s = WhitePawns[i];
    if (b[s + 15] != BlackPawn && b[s + 17] != BlackPawn && b[s - 15] != WhitePawn &&
        b[s - 17] != WhitePawn && b[s - 1] != WhitePawn && b[s + 1] != WhitePawn &&
        (b[s + 31] == BlackPawn || b[s + 33] == BlackPawn)) {
      PawnTerm[0] -= ParamValues[ParBackPawn];
      PawnTerm[1] -= ParamValues[ParBackPawnEG];
    }
  }
  for (int i = 0; i < BlackCount[0]; i++) {
    int s = BlackPawns[i];
    if (b[s - 15] != WhitePawn && b[s - 17] != WhitePawn && b[s + 15] != BlackPawn &&
        b[s + 17] != BlackPawn && b[s - 1] != BlackPawn && b[s + 1] != BlackPawn &&
        (b[s - 31] == WhitePawn || b[s - 33] == WhitePawn)) {
      PawnTerm[0] += ParamValues[ParBackPawn];
      PawnTerm[1] += ParamValues[ParBackPawnEG];
    }
  }
}

// True when none of the count enemy pawns on the files beside or on file f
// stands ahead of rank r: above it for white (ahead = 1), below for black.
static bool IsPassed(const int* enemy, int count, int r, int f, bool white) {
  for (int j = 0; j < count; j++) {
    int er = RankOf(enemy[j]), ef = FileOf(enemy[j]);
    if (ef < f - 1 || ef > f + 1) continue;
    if (white ? er > r : er < r) return false;
  }
  return true;
}

// The pair one pawn earns by the first rule that applies: passed, isolated,
// connected (number N = q + 1 indexes the rank-dependent parameters).
static void PawnPair(bool passed, bool isolated, bool connected, int q, int& mg, int& eg) {
  mg = eg = 0;
  if (passed) {
    mg = PassedBonus[0][q];
    eg = PassedBonus[1][q];
  } else if (isolated) {
    mg = ParamValues[ParIsolated1 + q];
    eg = ParamValues[ParIsolatedEG1 + q];
  } else if (connected) {
    mg = ParamValues[ParConnected1 + q];
    eg = ParamValues[ParConnectedEG1 + q];
  }
}

// The passed, isolated and connected values of one side's pawns, summed.
// Connected: a friendly pawn beside or diagonally behind; the left-hand pair
// is examined from the pawn's second rank up, the right-hand pair up to its
// seventh, by absolute rank for both colours.
static void ScorePawns(const int* b, const int* pawns, int count, const int* enemy, int enemyCount,
                       const bool* isolated, bool white, int& mg, int& eg) {
  const int own = white ? WhitePawn : BlackPawn;
  const int behindLeft = white ? -17 : 15, behindRight = white ? -15 : 17;
  mg = eg = 0;
  for (int i = 0; i < count; i++) {
    int s = pawns[i], r = RankOf(s), f = FileOf(s);
    bool passed = IsPassed(enemy, enemyCount, r, f, white);
    bool connected = (r >= 1 && (b[s - 1] == own || b[s + behindLeft] == own)) ||
                     (r <= 6 && (b[s + 1] == own || b[s + behindRight] == own));
    int pm, pe;
    PawnPair(passed, isolated[f], connected, white ? r : 7 - r, pm, pe);
    mg += pm;
    eg += pe;
  }
}

void CBoard::EvalPawns() {
  PawnTerm[0] = PawnTerm[1] = 0;
  int mg = 0, eg = 0;
  int nW[8] = {0}, nB[8] = {0};
  for (int i = 0; i < WhiteCount[0]; i++) nW[FileOf(WhitePawns[i])]++;
  for (int i = 0; i < BlackCount[0]; i++) nB[FileOf(BlackPawns[i])]++;

  // Wing majorities: queen's wing a-d, then king's wing e-h.
  for (int w = 0; w < 2; w++) {
    int s = 0;
    for (int f = 4 * w; f < 4 * w + 4; f++) s += (nW[f] > 0) - (nB[f] > 0);
    int sign = (s > 0) - (s < 0);
    mg += sign * ParamValues[ParMayoria];
    eg += sign * ParamValues[ParMayoriaEG];
  }

  int dw = 0, db = 0;
  bool isoW[8], isoB[8];
  for (int f = 0; f < 8; f++) {
    PawnFileW[f] = (nW[f] == 0 && nB[f] > 0) ? 1 : 0;
    PawnFileB[f] = (nW[f] > 0 && nB[f] == 0) ? 1 : 0;
    PawnFileOpen[f] = (nW[f] == 0 && nB[f] == 0) ? 1 : 0;
    if (nW[f] > 1) dw += nW[f] - 1;
    if (nB[f] > 1) db += nB[f] - 1;
    isoW[f] = nW[f] > 0 && (f == 0 || nW[f - 1] == 0) && (f == 7 || nW[f + 1] == 0);
    isoB[f] = nB[f] > 0 && (f == 0 || nB[f - 1] == 0) && (f == 7 || nB[f + 1] == 0);
  }

  EvalBackwardPawns();

  int pm, pe;
  ScorePawns(Board, WhitePawns, WhiteCount[0], BlackPawns, BlackCount[0], isoW, true, pm, pe);
  mg += pm;
  eg += pe;
  ScorePawns(Board, BlackPawns, BlackCount[0], WhitePawns, WhiteCount[0], isoB, false, pm, pe);
  mg -= pm;
  eg -= pe;

  // Doubled pawns: one parameter chosen by the total of extra pawns.
  if (dw >= 1 && dw <= 4) {
    mg += ParamValues[ParDoubled1 + dw - 1];
    eg += ParamValues[ParDoubledEG1 + dw - 1];
  }
  if (db >= 1 && db <= 4) {
    mg -= ParamValues[ParDoubled1 + db - 1];
    eg -= ParamValues[ParDoubledEG1 + db - 1];
  }
  PawnTerm[0] += mg;
  PawnTerm[1] += eg;
}
