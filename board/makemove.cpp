// Make and unmake of a move code and of the null move, built only on the
// three primitive updates so that lists, key and sums follow by themselves.
#include "board/board.h"

// Applies a pseudo-legal move code to the board and takes it back from a record the caller holds.
// Making a move saves the old state before changing it; unmaking needs the same move and record,
// latest move first. The legality test belongs between the two, since it relies on Side having
// already passed to the opponent.
void CBoard::MakeMove(int move, UndoInfo& info) {
  int from = BoardIndex(MoveFrom(move));
  int to = BoardIndex(MoveTo(move));
  int m = Side;
  int piece = Board[from];
  info.Side = m;
  info.Castling = Castling;
  info.EpSquare = EpSquare;
  info.Fifty = Fifty;
  info.Captured = false;
  info.Promoted = false;
  EpSquare = 0;
  Side = m ^ 3;
  // Masking with both squares also drops the right of a rook captured at home: a move to 43 clears
  // bit 1.
  Castling &= CastleMask[from] & CastleMask[to];
  if ((move & 0xF000) == 0x1000) {
    // Only a double step that an enemy pawn can answer leaves a square.
    int enemyPawn = (m ^ 3) | Pawn;
    if (Board[to - 1] == enemyPawn || Board[to + 1] == enemyPawn) EpSquare = (from + to) / 2;
  }
  Fifty = (piece & Pawn) ? 0 : Fifty + 1;
  // En passant takes a pawn one rank away from the target: to 120 gives 104, to 72 gives 88.
  int capSq = (move & 0xC000) == 0xC000 ? to ^ 16 : to;
  int captured = Board[capSq];
  if (captured > 0) {
    info.Captured = true;
    info.CapturedSquare = capSq;
    info.CapturedPiece = captured;
    RemovePiece(capSq);
    Fifty = 0;
  }
  if ((piece & Pawn) && (to >= 148 || to <= 43)) {
    info.Promoted = true;
    RemovePiece(from);
    // Bits 12-13 pick the kind: 3 gives 4 << 4 = 64, a queen.
    PutPiece(to, m + (4 << (1 + ((move >> 12) & 3))));
  } else {
    MovePiece(from, to, piece);
  }
  if ((move & 0xC000) == 0x4000) {
    int rook = m + Rook;
    switch (to) {
      case 42: MovePiece(43, 41, rook); break;
      case 38: MovePiece(36, 39, rook); break;
      case 154: MovePiece(155, 153, rook); break;
      case 150: MovePiece(148, 151, rook); break;
      default: break;
    }
  }
}

void CBoard::UnmakeMove(int move, UndoInfo& info) {
  int from = BoardIndex(MoveFrom(move));
  int to = BoardIndex(MoveTo(move));
  if ((move & 0xC000) == 0x4000) {
    int rook = info.Side + Rook;
    switch (to) {
      case 42: MovePiece(41, 43, rook); break;
      case 38: MovePiece(39, 36, rook); break;
      case 154: MovePiece(153, 155, rook); break;
      case 150: MovePiece(151, 148, rook); break;
      default: break;
    }
  }
  if (info.Promoted) {
    RemovePiece(to);
    PutPiece(from, info.Side + Pawn);
  } else {
    MovePiece(to, from, Board[to]);
  }
  // Must follow the mover's departure, since both usually share this square.
  if (info.Captured) PutPiece(info.CapturedSquare, info.CapturedPiece);
  Side = info.Side;
  Castling = info.Castling;
  EpSquare = info.EpSquare;
  Fifty = info.Fifty;
}

// Castling is not saved here, so the record suits UnmakeNull only.
void CBoard::MakeNull(UndoInfo& info) {
  info.Side = Side;
  info.EpSquare = EpSquare;
  info.Fifty = Fifty;
  EpSquare = 0;
  Side ^= 3;
  Fifty = 0;
}

void CBoard::UnmakeNull(UndoInfo& info) {
  Side = info.Side;
  EpSquare = info.EpSquare;
  Fifty = info.Fifty;
}

// Tests the king of the side that just moved, not of Side.
bool CBoard::LastMoveLegal() const {
  return Side == White ? !IsAttacked(BlackKing, White) : !IsAttacked(WhiteKing, Black);
}

bool CBoard::InCheck() const {
  return Side == White ? IsAttacked(WhiteKing, Black) : IsAttacked(BlackKing, White);
}
