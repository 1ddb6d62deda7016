// Standard algebraic notation to a legal move code, as the test suites write
// their solutions. The text's length and a few characters pick the pattern.
#include <cstring>

#include "board/board.h"

namespace {

constexpr int NoValue = -100;  // a further value the pattern does not give

// What a pattern asks of a move.
struct SanWant {
  int Piece = 0;       // code on the from-square; 0 matches nothing
  int To = NoValue;    // compact to-square
  int Promo = 0;       // promotion kind, 0 none
  int File = NoValue;  // from-file 0..7
  int Rank = NoValue;  // from-rank 0..7
  int From = NoValue;  // compact from-square
};

bool IsCheckMark(char c) { return c == '+' || c == '#'; }

int TableEntry(int row, char c) { return (c >= 'B' && c <= 'R') ? SanPieceTable[row][c - 'B'] : 0; }

// Compact square of a file letter and rank digit; NoValue when not one.
int Square(char f, char r) {
  if (f < 'a' || f > 'h' || r < '1' || r > '8') return NoValue;
  return (f - 'a') + 8 * (r - '1');
}

// A disambiguation character: a file for lower-case letters, else a rank.
void Disambiguate(SanWant& w, char d) {
  if (d > '`') w.File = d - 'a';
  else w.Rank = d - '1';
}

// Lengths 4 and 5 with "x" second: a piece capture, or a pawn's from its file.
void CaptureForm(SanWant& w, const char* t, int pawn, int piece) {
  w.Piece = piece ? piece : pawn;
  if (!piece) w.File = t[0] - 'a';
  w.To = Square(t[2], t[3]);
}

// Fills w from the text; false when no pattern applies.
bool ReadPattern(const char* t, int len, int side, SanWant& w) {
  int pawn = side == White ? WhitePawn : BlackPawn;
  int piece = TableEntry(side == White ? 0 : 1, t[0]);
  switch (len) {
    case 2: w.Piece = pawn; w.To = Square(t[0], t[1]); return true;
    case 3:
      if (IsCheckMark(t[2])) { w.Piece = pawn; w.To = Square(t[0], t[1]); }
      else { w.Piece = piece; w.To = Square(t[1], t[2]); }
      return true;
    case 4:
      if (t[1] == 'x') CaptureForm(w, t, pawn, piece);
      else if (t[2] == '=') { w.Piece = pawn; w.Promo = TableEntry(2, t[3]); w.To = Square(t[0], t[1]); }
      else if (IsCheckMark(t[3])) { w.Piece = piece; w.To = Square(t[1], t[2]); }
      else { w.Piece = piece; Disambiguate(w, t[1]); w.To = Square(t[2], t[3]); }
      return true;
    case 5:
      if (t[1] == 'x') CaptureForm(w, t, pawn, piece);
      else if (IsCheckMark(t[4]) && t[2] == '=') { w.Piece = pawn; w.Promo = TableEntry(2, t[3]); w.To = Square(t[0], t[1]); }
      else if (IsCheckMark(t[4])) { w.Piece = piece ? piece : pawn; Disambiguate(w, t[1]); w.To = Square(t[2], t[3]); }
      else if (t[2] == 'x') { w.Piece = piece; Disambiguate(w, t[1]); w.To = Square(t[3], t[4]); }
      else { w.Piece = piece; w.From = Square(t[1], t[2]); w.To = Square(t[3], t[4]); }
      return true;
    case 6:
      if (IsCheckMark(t[5]) && t[2] == 'x') { w.Piece = piece; Disambiguate(w, t[1]); w.To = Square(t[3], t[4]); return true; }
      if (!IsCheckMark(t[5]) && t[1] == 'x' && t[4] == '=') {
        w.Piece = pawn; w.File = t[0] - 'a'; w.Promo = TableEntry(2, t[5]); w.To = Square(t[2], t[3]);
        return true;
      }
      return false;
    case 7:
      if (IsCheckMark(t[6]) && t[1] == 'x' && t[4] == '=') {
        w.Piece = pawn; w.File = t[0] - 'a'; w.Promo = TableEntry(2, t[5]); w.To = Square(t[2], t[3]);
        return true;
      }
      return false;
    default: return false;
  }
}

// The first further value the pattern gives decides.
bool FitsFurther(const SanWant& w, int move) {
  int from = MoveFrom(move);
  if (w.Promo != 0) return (8 << ((move >> 12) & 3)) == w.Promo;
  if (w.File != NoValue) return (from & 7) == w.File;
  if (w.Rank != NoValue) return (from >> 3) == w.Rank;
  if (w.From != NoValue) return from == w.From;
  return true;
}

// 1 king side, 2 queen side, 0 no castling text.
int CastlingText(const char* t) {
  if (!strcmp(t, "O-O") || !strcmp(t, "O-O+") || !strcmp(t, "O-O#")) return 1;
  if (!strcmp(t, "O-O-O") || !strcmp(t, "O-O-O+") || !strcmp(t, "O-O-O#")) return 2;
  return 0;
}

}  // namespace

int CBoard::ParseSan(const char* san) {
  if (san == nullptr) return 0;
  MoveList list;
  GenAll(list);
  if (int castle = CastlingText(san)) {
    int wanted = Side == White ? (castle == 1 ? 16646 : 16642) : (castle == 1 ? 20286 : 20282);
    for (int i = 0; i < list.Count; i++)
      if (list.Moves[i] == wanted) return wanted;
    return 0;
  }
  SanWant w;
  if (!ReadPattern(san, (int)strnlen(san, 8), Side, w) || w.Piece == 0) return 0;
  for (int i = 0; i < list.Count; i++) {
    int move = list.Moves[i];
    if (Board[BoardIndex(MoveFrom(move))] != w.Piece || MoveTo(move) != w.To || !FitsFurther(w, move)) continue;
    UndoInfo info;
    MakeMove(move, info);
    bool legal = LastMoveLegal();
    UnmakeMove(move, info);
    if (legal) return move;
  }
  return 0;
}
