// The attack maps: per board index, the set of white and of black pieces that
// attack or defend the square, one bit per piece by its list slot (pawns 0-7,
// knights 8-15, bishops 16-23, rooks 24-31, queens 32-39, king 40). Sliders
// see through their own batteries: a rook through a rook, a queen through a
// queen or a matching rook or bishop, bishop and queen past an own pawn on a
// forward diagonal.
#include <cstring>

#include "eval/eval.h"

namespace {

const int KnightJumps[8] = {-33, -31, -18, -14, 14, 18, 31, 33};
const int KingMoves[8] = {-17, -16, -15, -1, 1, 15, 16, 17};
const int DiagonalSteps[4] = {-17, -15, 15, 17};
const int OrthogonalSteps[4] = {-16, -1, 1, 16};

// Marks bit on the empty squares from s along step and on the first square
// that is not empty; returns that square, the ray's blocker.
inline int MarkRay(const int* board, u64* map, int s, int step, u64 bit) {
  int t = s + step;
  while (board[t] == 0) {
    map[t] |= bit;
    t += step;
  }
  map[t] |= bit;
  return t;
}

inline bool IsDiagonal(int step) { return step == 15 || step == 17 || step == -15 || step == -17; }

struct SideMarker {
  const int* Board;
  u64* Map;
  int Colour;
  int Forward1, Forward2;  // the two forward diagonal steps

  bool IsForward(int step) const { return step == Forward1 || step == Forward2; }

  void Knight(int s, u64 bit) const {
    for (int j : KnightJumps) Map[s + j] |= bit;
  }

  void BishopPiece(int s, u64 bit) const {
    for (int step : DiagonalSteps) {
      int t = MarkRay(Board, Map, s, step, bit);
      if (IsForward(step) && Board[t] == (Pawn | Colour)) Map[t + step] |= bit;
    }
  }

  void RookPiece(int s, u64 bit) const {
    for (int step : OrthogonalSteps) {
      int t = MarkRay(Board, Map, s, step, bit);
      if (Board[t] == (Rook | Colour)) MarkRay(Board, Map, t, step, bit);
    }
  }

  void QueenPiece(int s, u64 bit) const {
    for (int step : KingMoves) {
      bool diagonal = IsDiagonal(step);
      int t = MarkRay(Board, Map, s, step, bit);
      int code = Board[t];
      if (code == (Queen | Colour) || (!diagonal && code == (Rook | Colour)) ||
          (diagonal && code == (Bishop | Colour))) {
        t = MarkRay(Board, Map, t, step, bit);
      }
      if (IsForward(step) && Board[t] == (Pawn | Colour)) Map[t + step] |= bit;
    }
  }

  void KingPiece(int s) const {
    // A king square of 0 means the board has no such king.
    if (s < 36 || s > 155) return;
    for (int step : KingMoves) Map[s + step] |= u64(1) << 40;
  }

  void PawnPiece(int s, u64 bit) const {
    Map[s + Forward1] |= bit;
    Map[s + Forward2] |= bit;
  }

  // Knights, bishops, rooks, queens, king, pawns, each kind in list order. A
  // ninth or tenth piece of a kind shares the first bits of the next kind.
  void MarkAll(const int* const* lists, const int* counts, int king) const {
    for (int i = 0; i < counts[1]; i++) Knight(lists[1][i], u64(1) << (8 + i));
    for (int i = 0; i < counts[2]; i++) BishopPiece(lists[2][i], u64(1) << (16 + i));
    for (int i = 0; i < counts[3]; i++) RookPiece(lists[3][i], u64(1) << (24 + i));
    for (int i = 0; i < counts[4]; i++) QueenPiece(lists[4][i], u64(1) << (32 + i));
    KingPiece(king);
    for (int i = 0; i < counts[0]; i++) PawnPiece(lists[0][i], u64(1) << i);
  }
};

}  // namespace

void CSearch::BuildAttackMaps() {
  memset(AttackW, 0, sizeof AttackW);
  memset(AttackB, 0, sizeof AttackB);
  const int* white[5] = {WhitePawns, WhiteKnights, WhiteBishops, WhiteRooks, WhiteQueens};
  const int* black[5] = {BlackPawns, BlackKnights, BlackBishops, BlackRooks, BlackQueens};
  SideMarker w{Board, AttackW, White, 15, 17};
  w.MarkAll(white, WhiteCount, WhiteKing);
  SideMarker b{Board, AttackB, Black, -15, -17};
  b.MarkAll(black, BlackCount, BlackKing);
}
