// FEN text in and out (also colour-mirrored in), coordinate move text and
// standard algebraic notation.
#include <cstring>

#include "board/board.h"

namespace {

// A FEN read into plain data before the board is touched, so that a text the
// board cannot hold leaves the position as it was.
struct FenImage {
  int Piece[64];  // codes by compact square
  int Side;       // 0 when the text gives no usable side letter
  int Castling;
  int EpSquare;
};

int LetterCode(char c) {
  switch (c) {
    case 'P': return WhitePawn;
    case 'N': return WhiteKnight;
    case 'B': return WhiteBishop;
    case 'R': return WhiteRook;
    case 'Q': return WhiteQueen;
    case 'K': return WhiteKingCode;
    case 'p': return BlackPawn;
    case 'n': return BlackKnight;
    case 'b': return BlackBishop;
    case 'r': return BlackRook;
    case 'q': return BlackQueen;
    case 'k': return BlackKingCode;
    default: return 0;
  }
}

// Placement up to the first blank. The square counter runs on across the
// ranks, so an overlong rank carries on into the rank above it; a letter is
// placed whenever its square is one of the 64 and replaces what an earlier
// letter put there, as a write to the mailbox would. Key and sums are taken
// from the finished image, so they always match the pieces.
const char* ReadPlacement(const char* p, bool mirrored, FenImage& img) {
  int s = 56;
  for (; *p && *p != ' '; p++) {
    char c = *p;
    if (c == '/') {
      s -= 16;
    } else if (c >= '1' && c <= '8') {
      s += c - '0';
    } else if (int code = LetterCode(c)) {
      if (s >= 0 && s < 64) img.Piece[mirrored ? s ^ 56 : s] = mirrored ? code ^ 3 : code;
      s++;
    }
    // Keep the counter bounded for texts of any length.
    if (s > 100000) s = 100000;
    if (s < -100000) s = -100000;
  }
  return p;
}

// Side, castling and en-passant fields after the placement; each read stops
// at the end of the text.
void ReadFields(const char* p, bool mirrored, FenImage& img) {
  if (*p != ' ' || p[1] == 0) return;
  if (p[1] == 'w') img.Side = mirrored ? Black : White;
  if (p[1] == 'b') img.Side = mirrored ? White : Black;
  if (p[2] == 0) return;
  const char* q = p + 3;
  bool none = *q == '-';
  for (; *q && *q != ' '; q++) {
    if (none) continue;
    if (*q == 'K') img.Castling |= mirrored ? 4 : 1;
    if (*q == 'Q') img.Castling |= mirrored ? 8 : 2;
    if (*q == 'k') img.Castling |= mirrored ? 1 : 4;
    if (*q == 'q') img.Castling |= mirrored ? 2 : 8;
  }
  while (*q == ' ') q++;
  if (q[0] >= 'a' && q[0] <= 'h' && q[1] >= '1' && q[1] <= '8') {
    int sq = (q[0] - 'a') + 8 * (q[1] - '1');
    img.EpSquare = BoardIndex(mirrored ? sq ^ 56 : sq);
  }
}

// Exactly one king per colour and no list beyond its capacity.
bool Fits(const FenImage& img) {
  int count[256] = {0};
  for (int sq = 0; sq < 64; sq++) count[img.Piece[sq]]++;
  if (count[WhiteKingCode] != 1 || count[BlackKingCode] != 1) return false;
  const int kinds[5] = {Pawn, Knight, Bishop, Rook, Queen};
  for (int k = 0; k < 5; k++) {
    for (int c = White; c <= Black; c++) {
      if (count[kinds[k] | c] > ListCapacity(kinds[k] | c)) return false;
    }
  }
  return true;
}

}  // namespace

// Shared by the plain and the mirrored reader: parse, check, then set.
static bool LoadFen(CBoard& b, const char* fen, bool mirrored) {
  if (fen == nullptr) return false;
  FenImage img;
  memset(&img, 0, sizeof(img));
  ReadFields(ReadPlacement(fen, mirrored, img), mirrored, img);
  if (!Fits(img)) return false;
  b.Clear();
  b.EpSquare = 0;
  b.Castling = 0;
  b.Fifty = 0;  // the text's counters are not read; a new position starts afresh
  for (int sq = 0; sq < 64; sq++) {
    int code = img.Piece[sq];
    if (code == 0) continue;
    int index = CBoard::PieceIndex(code);
    b.Board[BoardIndex(sq)] = code;
    b.Key ^= ZobristKeys[PieceKeyIndex(code, sq)];
    b.PstMg += PstTable[index][sq][0];
    b.PstEg += PstTable[index][sq][1];
  }
  if (img.Side) b.Side = img.Side;
  b.Castling = img.Castling;
  b.EpSquare = img.EpSquare;
  b.BuildPieceLists();
  b.InitTables();
  return true;
}

bool CBoard::SetFen(const char* fen) { return LoadFen(*this, fen, false); }

bool CBoard::SetFenMirrored(const char* fen) { return LoadFen(*this, fen, true); }

void CBoard::GetFen(char* out) const {
  char buf[96];
  int n = 0;
  for (int rank = 7; rank >= 0; rank--) {
    int empty = 0;
    for (int file = 0; file < 8; file++) {
      int index = PieceIndex(Board[BoardIndex(8 * rank + file)]);
      if (index < 0) {
        empty++;
        continue;
      }
      if (empty > 0) buf[n++] = (char)('0' + empty);
      empty = 0;
      buf[n++] = PieceLetters[index][0];
    }
    if (empty > 0) buf[n++] = (char)('0' + empty);
    if (rank > 0) buf[n++] = '/';
  }
  buf[n++] = ' ';
  buf[n++] = Side == White ? 'w' : 'b';
  buf[n++] = ' ';
  if (Castling == 0) buf[n++] = '-';
  if (Castling & 1) buf[n++] = 'K';
  if (Castling & 2) buf[n++] = 'Q';
  if (Castling & 4) buf[n++] = 'k';
  if (Castling & 8) buf[n++] = 'q';
  buf[n++] = ' ';
  int rel = EpSquare - 36;
  if (EpSquare != 0 && rel >= 0 && rel < 128 && (rel & 15) < 8) {
    buf[n++] = (char)('a' + (rel & 7));
    buf[n++] = (char)('1' + rel / 16);
  } else {
    buf[n++] = '-';
  }
  buf[n++] = ' ';
  buf[n] = 0;
  memcpy(out, buf, (size_t)n + 1);
}

void CBoard::MoveToText(int move, char* out) const {
  int from = MoveFrom(move), to = MoveTo(move);
  out[0] = (char)('a' + (from & 7));
  out[1] = (char)('1' + (from >> 3));
  out[2] = (char)('a' + (to & 7));
  out[3] = (char)('1' + (to >> 3));
  out[4] = 0;
  int piece = Board[BoardIndex(from)];
  if ((piece == WhitePawn && to >= 56) || (piece == BlackPawn && to < 8)) {
    out[4] = "nbrq"[(move >> 12) & 3];
    out[5] = 0;
  }
}

void CBoard::PlayMoveText(const char* text) {
  if (text == nullptr) return;
  MoveList list;
  GenAll(list);
  char buf[8];
  for (int i = 0; i < list.Count; i++) {
    MoveToText(list.Moves[i], buf);
    if (strcmp(buf, text) == 0) {
      UndoInfo info;
      MakeMove(list.Moves[i], info);
      return;
    }
  }
}

int SquareFromText(const char* text) {
  if (text == nullptr || strnlen(text, 4) < 4) return -1;
  int file = text[2] - 'a', rank = text[3] - '1';
  if (file < 0 || file > 7 || rank < 0 || rank > 7) return -1;
  return 8 * file + rank;
}
