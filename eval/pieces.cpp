// Piece terms: development, bishop, rook and queen mobility with the rook's
// file, trap and seventh-rank values, the king's open file and pawn shield,
// and the unused rook x-ray count.
#include "eval/eval.h"

namespace {

constexpr int A1 = 36, B1 = 37, C1 = 38, F1 = 41, G1 = 42, H1 = 43;
constexpr int A8 = 148, B8 = 149, C8 = 150, F8 = 153, G8 = 154, H8 = 155;
constexpr int Up = 16;

const int DiagonalSteps[4] = {-17, -15, 15, 17};
const int OrthogonalSteps[4] = {-16, -1, 1, 16};
const int AllSteps[8] = {-17, -16, -15, -1, 1, 15, 16, 17};

inline int RankOf(int s) { return (s - 36) >> 4; }
inline int FileOf(int s) { return (s - 36) & 7; }

// Empty squares along the rays from s; with enemy set, a ray that ends on a
// piece of that colour counts one more.
int RayCount(const int* board, int s, const int* steps, int n, int enemy) {
  int m = 0;
  for (int d = 0; d < n; d++) {
    int t = s + steps[d];
    while (board[t] == 0) {
      m++;
      t += steps[d];
    }
    if (enemy && (board[t] & 3) == enemy) m++;
  }
  return m;
}

// Development count of one side: home is rank 1 for white, 8 for black, and
// up is the step towards the opponent. Mirrors exactly between the colours.
int DevelopCount(const CBoard& b, int colour, int home, int up, int toMove, const int* counts, int king) {
  const int pawn = Pawn | colour, knight = Knight | colour, bishop = Bishop | colour;
  int d = toMove ? 2 : 1;
  d -= counts[1] + counts[2] + counts[3] + counts[4];
  const int* x = b.Board;
  if (x[home + 1] == knight) d--;
  if (x[home + 6] == knight) d--;
  if (x[home + 2] == bishop) d--;
  if (x[home + 5] == bishop) d--;
  if (king == home + 6 || king == home + 7) {
    if (x[home + 6 + up] == pawn && (x[home + 7 + up] == pawn || x[home + 7 + 2 * up] == pawn)) d++;
  } else if (king == home || king == home + 1) {
    if (x[home + 1 + up] == pawn && (x[home + up] == pawn || x[home + 2 * up] == pawn)) d++;
  }
  for (int f = 4; f >= 3; f--) {  // e-pawn, then d-pawn
    if (x[home + f + up] != pawn) {
      d++;
    } else if (x[home + f + 2 * up] != 0) {
      d--;
    }
  }
  return d;
}

// Pawn shield weight of the king on k for pawns of code pawn, up being +16
// or -16; only called for a king on its three home ranks.
int ShieldCount(const int* x, int k, int pawn, int up) {
  int f = FileOf(k);
  int n = 0;
  if (x[k + up] == pawn) n += 4;
  if (x[k + 2 * up] == pawn) n += 2;
  if (f == 0 || f == 7) {
    int side = f == 0 ? 1 : -1;
    if (x[k + up + side] == pawn) n += 4;
    if (x[k + 2 * up + side] == pawn) n += 2;
  } else {
    if (x[k + up - 1] == pawn) n += 2;
    if (x[k + up + 1] == pawn) n += 2;
    if (x[k + 2 * up - 1] == pawn) n += 1;
    if (x[k + 2 * up + 1] == pawn) n += 1;
  }
  return n;
}

}  // namespace

void CBoard::EvalDevelopment() {
  DevelopTerm[0] = DevelopTerm[1] = 0;
  if (Endgame) return;
  int w = DevelopCount(*this, White, A1, Up, Side == 1, WhiteCount, WhiteKing);
  int b = DevelopCount(*this, Black, A8, -Up, Side != 1, BlackCount, BlackKing);
  if (w > 0) w = 0;
  if (b > 0) b = 0;
  if (w == b) return;
  int m = w > b ? w : b;
  int fm = ParamValues[ParDevelopFactor] + ParamValues[ParDevelopAdvance] * m;
  int fe = ParamValues[ParDevelopFactorEG] + ParamValues[ParDevelopAdvanceEG] * m;
  DevelopTerm[0] = fm > 0 ? (w - b) * fm : 0;
  DevelopTerm[1] = fe > 0 ? (w - b) * fe : 0;
}

void CBoard::EvalKnights() { KnightTerm[0] = KnightTerm[1] = 0; }

void CBoard::EvalBishops() {
  int m = 0;
  for (int i = 0; i < WhiteCount[2]; i++) m += RayCount(Board, WhiteBishops[i], DiagonalSteps, 4, 0);
  for (int i = 0; i < BlackCount[2]; i++) m -= RayCount(Board, BlackBishops[i], DiagonalSteps, 4, 0);
  BishopTerm[0] = ParamValues[ParBishopMobility] * m;
  BishopTerm[1] = ParamValues[ParBishopMobilityEG] * m;
}

void CBoard::EvalRooks() {
  int mg = 0, eg = 0;
  for (int i = 0; i < WhiteCount[3]; i++) {
    int s = WhiteRooks[i], f = FileOf(s);
    int trap = 0;
    if (PawnFileOpen[f]) {
      mg += ParamValues[ParEvOpenFile];
      eg += ParamValues[ParEvOpenFileEG];
    } else if (PawnFileW[f]) {
      mg += ParamValues[ParSemiOpenFile];
      eg += ParamValues[ParSemiOpenFileEG];
    } else {
      trap = (s == H1 && (WhiteKing == G1 || WhiteKing == F1)) ||
             (s == A1 && (WhiteKing == B1 || WhiteKing == C1));
    }
    if (trap) {
      mg -= ParamValues[ParRookTrap];
      eg -= ParamValues[ParRookTrapEG];
    }
    if (RankOf(s) == 6) {
      mg += ParamValues[ParSevenRank];
      eg += ParamValues[ParSevenRankEG];
    }
    int m = RayCount(Board, s, OrthogonalSteps, 4, Black);
    mg += ParamValues[ParRookMob] * m;
    eg += ParamValues[ParRookMobEG] * m;
  }
  for (int i = 0; i < BlackCount[3]; i++) {
    int s = BlackRooks[i], f = FileOf(s);
    int trap = 0;
    if (PawnFileOpen[f]) {
      mg -= ParamValues[ParEvOpenFile];
      eg -= ParamValues[ParEvOpenFileEG];
    } else if (PawnFileB[f]) {
      mg -= ParamValues[ParSemiOpenFile];
      eg -= ParamValues[ParSemiOpenFileEG];
    } else {
      trap = (s == H8 && (BlackKing == G8 || BlackKing == F8)) ||
             (s == A8 && (BlackKing == B8 || BlackKing == C8));
    }
    if (trap) {
      mg += ParamValues[ParRookTrap];
      eg += ParamValues[ParRookTrapEG];
    }
    if (RankOf(s) == 1) {
      mg -= ParamValues[ParSevenRank];
      eg -= ParamValues[ParSevenRankEG];
    }
    int m = RayCount(Board, s, OrthogonalSteps, 4, White);
    mg -= ParamValues[ParRookMob] * m;
    eg -= ParamValues[ParRookMobEG] * m;
  }
  RookTerm[0] = mg;
  RookTerm[1] = eg;
}

void CBoard::EvalQueens() {
  int m = 0;
  for (int i = 0; i < WhiteCount[4]; i++) m += RayCount(Board, WhiteQueens[i], AllSteps, 8, Black);
  for (int i = 0; i < BlackCount[4]; i++) m -= RayCount(Board, BlackQueens[i], AllSteps, 8, White);
  QueenTerm[0] = ParamValues[ParQueenMob] * m;
  QueenTerm[1] = ParamValues[ParQueenMobEG] * m;
}

void CBoard::EvalPawnCover() {
  PawnCoverTerm[0] = PawnCoverTerm[1] = 0;
  if (Endgame) return;
  int mg = 0, eg = 0;
  // A king square of 0 means the board has no such king: nothing to cover.
  if (WhiteKing >= A1 && WhiteKing <= H8) {
    int k = WhiteKing, f = FileOf(k), r = RankOf(k);
    if ((PawnFileOpen[f] || PawnFileW[f]) && BlackCount[3] + BlackCount[4] > 0) {
      mg -= ParamValues[ParKingOpen];
      eg -= ParamValues[ParKingOpenEG];
    }
    int n = r <= 2 ? ShieldCount(Board, k, WhitePawn, Up) : 0;
    int d = n - 10 < 0 ? n - 10 : 0;
    mg += ParamValues[ParPawnCov] * d;
    eg += ParamValues[ParPawnCovEG] * d;
  }
  if (BlackKing >= A1 && BlackKing <= H8) {
    int k = BlackKing, f = FileOf(k), r = RankOf(k);
    if ((PawnFileOpen[f] || PawnFileB[f]) && WhiteCount[3] + WhiteCount[4] > 0) {
      mg += ParamValues[ParKingOpen];
      eg += ParamValues[ParKingOpenEG];
    }
    int n = r >= 5 ? ShieldCount(Board, k, BlackPawn, -Up) : 0;
    int d = n - 10 < 0 ? n - 10 : 0;
    mg -= ParamValues[ParPawnCov] * d;
    eg -= ParamValues[ParPawnCovEG] * d;
  }
  PawnCoverTerm[0] = mg;
  PawnCoverTerm[1] = eg;
}

// Value of the single piece standing between a rook and the enemy king, from
// the rook owner's view (colour is the rook's colour).
static int XrayPinValue(int code, int colour) {
  int enemy = colour ^ 3;
  if (code == (Queen | enemy)) return 200;
  if (code == (Knight | colour)) return 50;
  if (code == (Rook | enemy) || code == (Knight | enemy) || code == (Bishop | enemy)) return 15;
  if (code == (Rook | colour) || code == (King | colour)) return 10;
  return 0;
}

// Pieces between each rook and the enemy king on a shared line; exactly one
// scores by XrayPinValue.
static int RookXray(const CBoard& b, const int* rooks, int count, int king, int colour) {
  int v = 0;
  if (king < A1 || king > H8) return 0;
  for (int i = 0; i < count; i++) {
    int d = king - rooks[i] + 120;
    if (!(b.KindByDelta[d] & Rook)) continue;
    int step = b.DirByDelta[d];
    int between = 0, piece = 0;
    for (int t = rooks[i] + step; t != king; t += step) {
      if (b.Board[t] != 0) {
        between++;
        piece = b.Board[t];
      }
    }
    if (between == 1) v += XrayPinValue(piece, colour);
  }
  return v;
}

int CBoard::EvalRookXray() const {
  return RookXray(*this, WhiteRooks, WhiteCount[3], BlackKing, White) -
         RookXray(*this, BlackRooks, BlackCount[3], WhiteKing, Black);
}
