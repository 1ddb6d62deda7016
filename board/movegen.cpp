// Pseudo-legal move generation over the piece lists, in the fixed order the
// move ordering and the move-text readers rely on, and the attack test.
#include "board/board.h"

namespace {

// Appends one move; a list never grows past its 256 entries.
inline void Append(MoveList& list, int move) {
  int n = list.Count;
  if (n < MaxMoves) {
    list.Moves[n] = (uint16_t)move;
    list.Scores[n] = 0;
    list.Count = n + 1;
  }
}

inline int MoveCode(int from, int to) { return (CompactSquare(from) << 6) | CompactSquare(to); }

// Promotions in the order queen, knight, rook, bishop. A kind whose list is
// already full is left out: placing it would overflow the list.
inline void AppendPromotions(MoveList& list, int move, const int* counts) {
  if (counts[4] < 9) Append(list, move | 0xB000);
  if (counts[1] < 10) Append(list, move | 0x8000);
  if (counts[3] < 10) Append(list, move | 0xA000);
  if (counts[2] < 10) Append(list, move | 0x9000);
}

inline void AppendPawnMove(MoveList& list, int from, int to, const int* counts) {
  if (to >= 148 || to <= 43) AppendPromotions(list, MoveCode(from, to), counts);
  else Append(list, MoveCode(from, to));
}

// One slider's walks; quiet moves only when All.
template <int Opp, bool All>
inline void Slide(const int* board, MoveList& list, int from, const int* steps) {
  int base = CompactSquare(from) << 6;
  for (int k = 0; steps[k]; k++) {
    int s = steps[k];
    int to = from + s;
    while (board[to] == 0) {
      if (All) Append(list, base | CompactSquare(to));
      to += s;
    }
    if ((board[to] & 3) == Opp) Append(list, base | CompactSquare(to));
  }
}

// One knight or king: the single steps to empty (when All) or enemy squares.
template <int Opp, bool All>
inline void Step(const int* board, MoveList& list, int from, const int* steps) {
  int base = CompactSquare(from) << 6;
  for (int k = 0; k < 8; k++) {
    int to = from + steps[k];
    int t = board[to];
    if ((All && t == 0) || (t & 3) == Opp) Append(list, base | CompactSquare(to));
  }
}

template <int C, bool All>
void GeneratePawns(const CBoard& b, MoveList& list, const int* counts) {
  constexpr int Opp = C ^ 3;
  constexpr int Up = C == White ? 16 : -16;
  constexpr int CapA = C == White ? 15 : -15;  // first capture tested
  constexpr int CapB = C == White ? 17 : -17;
  const int* board = b.Board;
  const int* pawns = C == White ? b.WhitePawns : b.BlackPawns;
  for (int i = 0; i < counts[0]; i++) {
    int p = pawns[i];
    if ((board[p + CapA] & 3) == Opp) AppendPawnMove(list, p, p + CapA, counts);
    if ((board[p + CapB] & 3) == Opp) AppendPawnMove(list, p, p + CapB, counts);
    if (All && board[p + Up] == 0) {
      AppendPawnMove(list, p, p + Up, counts);
      bool home = C == White ? (p >= 52 && p <= 59) : (p >= 132 && p <= 139);
      if (home && board[p + 2 * Up] == 0) Append(list, MoveCode(p, p + 2 * Up) | 0x1000);
    }
  }
}

// Knights, bishops, rooks, queens, king, pawns: the generation order.
template <int C, bool All>
void Generate(const CBoard& b, MoveList& list) {
  constexpr int Opp = C ^ 3;
  const int* board = b.Board;
  const int* counts = C == White ? b.WhiteCount : b.BlackCount;
  const int* knights = C == White ? b.WhiteKnights : b.BlackKnights;
  const int* bishops = C == White ? b.WhiteBishops : b.BlackBishops;
  const int* rooks = C == White ? b.WhiteRooks : b.BlackRooks;
  const int* queens = C == White ? b.WhiteQueens : b.BlackQueens;
  for (int i = 0; i < counts[1]; i++) Step<Opp, All>(board, list, knights[i], KnightSteps);
  for (int i = 0; i < counts[2]; i++) Slide<Opp, All>(board, list, bishops[i], BishopSteps);
  for (int i = 0; i < counts[3]; i++) Slide<Opp, All>(board, list, rooks[i], RookSteps);
  for (int i = 0; i < counts[4]; i++) Slide<Opp, All>(board, list, queens[i], QueenSteps);
  int king = C == White ? b.WhiteKing : b.BlackKing;
  if (board[king] == (C | King)) Step<Opp, All>(board, list, king, KingSteps);  // absent only after a king capture
  GeneratePawns<C, All>(b, list, counts);
}

// Whether a slider on a reaches sq through empty squares (the caller has
// checked that the difference lies on one of its lines).
inline bool LineClear(const CBoard& b, int a, int sq) {
  int s = b.DirByDelta[sq - a + 120];
  int t = a + s;
  while (t != sq && b.Board[t] == 0) t += s;
  return t == sq;
}

template <int A>
bool Attacked(const CBoard& b, int sq) {
  const int* board = b.Board;
  const int* kind = b.KindByDelta + 120;
  if (A == White) {
    if (board[sq - 17] == WhitePawn || board[sq - 15] == WhitePawn) return true;
  } else {
    if (board[sq + 15] == BlackPawn || board[sq + 17] == BlackPawn) return true;
  }
  const int* counts = A == White ? b.WhiteCount : b.BlackCount;
  const int* knights = A == White ? b.WhiteKnights : b.BlackKnights;
  for (int i = 0; i < counts[1]; i++)
    if (kind[sq - knights[i]] & Knight) return true;
  const int* bishops = A == White ? b.WhiteBishops : b.BlackBishops;
  for (int i = 0; i < counts[2]; i++)
    if ((kind[sq - bishops[i]] & Bishop) && LineClear(b, bishops[i], sq)) return true;
  const int* rooks = A == White ? b.WhiteRooks : b.BlackRooks;
  for (int i = 0; i < counts[3]; i++)
    if ((kind[sq - rooks[i]] & Rook) && LineClear(b, rooks[i], sq)) return true;
  const int* queens = A == White ? b.WhiteQueens : b.BlackQueens;
  for (int i = 0; i < counts[4]; i++)
    if ((kind[sq - queens[i]] & Queen) && LineClear(b, queens[i], sq)) return true;
  int king = A == White ? b.WhiteKing : b.BlackKing;
  return (kind[sq - king] & King) && board[king] == (A | King);
}

}  // namespace

void CBoard::GenMoves(MoveList& list) {
  if (Side == White) Generate<White, true>(*this, list);
  else Generate<Black, true>(*this, list);
}

void CBoard::GenCaptures(MoveList& list) {
  if (Side == White) Generate<White, false>(*this, list);
  else Generate<Black, false>(*this, list);
}

// The capturing pawns stand beside the pawn that made the double step. The
// square is used only where it can stem from a double step (empty, on the
// sixth rank seen from the mover, the enemy pawn behind it): a FEN may name
// any square, and a capture elsewhere would remove whatever stands there.
void CBoard::GenEnPassant(MoveList& list) {
  if (EpSquare == 0) return;
  int ep = EpSquare;
  int rank = (ep - 36) >> 4;
  if (Side == White) {
    if (rank != 5 || Board[ep] != 0 || Board[ep - 16] != BlackPawn) return;
    if (Board[ep - 17] == WhitePawn) Append(list, MoveCode(ep - 17, ep) | 0xC000);
    if (Board[ep - 15] == WhitePawn) Append(list, MoveCode(ep - 15, ep) | 0xC000);
  } else {
    if (rank != 2 || Board[ep] != 0 || Board[ep + 16] != WhitePawn) return;
    if (Board[ep + 15] == BlackPawn) Append(list, MoveCode(ep + 15, ep) | 0xC000);
    if (Board[ep + 17] == BlackPawn) Append(list, MoveCode(ep + 17, ep) | 0xC000);
  }
}

void CBoard::GenCastling(MoveList& list) {
  if (Side == White) {
    if (!(Castling & 3) || IsAttacked(WhiteKing, Black)) return;
    if ((Castling & 1) && Board[41] == 0 && Board[42] == 0 && Board[40] == WhiteKingCode &&
        Board[43] == WhiteRook && !IsAttacked(41, Black))
      Append(list, 16646);
    if ((Castling & 2) && Board[39] == 0 && Board[38] == 0 && Board[37] == 0 && Board[40] == WhiteKingCode &&
        Board[36] == WhiteRook && !IsAttacked(39, Black))
      Append(list, 16642);
  } else {
    if (!(Castling & 12) || IsAttacked(BlackKing, White)) return;
    if ((Castling & 4) && Board[153] == 0 && Board[154] == 0 && Board[152] == BlackKingCode &&
        Board[155] == BlackRook && !IsAttacked(153, White))
      Append(list, 20286);
    if ((Castling & 8) && Board[151] == 0 && Board[150] == 0 && Board[149] == 0 && Board[152] == BlackKingCode &&
        Board[148] == BlackRook && !IsAttacked(151, White))
      Append(list, 20282);
  }
}

void CBoard::GenAll(MoveList& list) {
  list.Count = 0;
  GenMoves(list);
  GenEnPassant(list);
  GenCastling(list);
}

int CBoard::LegalMoveCount() {
  MoveList list;
  GenAll(list);
  int legal = 0;
  for (int i = 0; i < list.Count; i++) {
    UndoInfo undo;
    MakeMove(list.Moves[i], undo);
    if (LastMoveLegal()) legal++;
    UnmakeMove(list.Moves[i], undo);
  }
  return legal;
}

void CBoard::GenQuiescence(MoveList& list) {
  list.Count = 0;
  GenCaptures(list);
  GenEnPassant(list);
}

void CBoard::AddPawnMove(MoveList& list, int from, int to) {
  AppendPawnMove(list, from, to, Side == White ? WhiteCount : BlackCount);
}

void CBoard::AddPromotions(MoveList& list, int move) {
  AppendPromotions(list, move, Side == White ? WhiteCount : BlackCount);
}

bool CBoard::IsAttacked(int sq, int side) const {
  return side == White ? Attacked<White>(*this, sq) : Attacked<Black>(*this, sq);
}

bool CBoard::CapturesKing(int move) const { return (Board[BoardIndex(MoveTo(move))] & ~3) == King; }

bool CBoard::IsPromotionMove(int move) const {
  int piece = Board[BoardIndex(MoveFrom(move))];
  int to = MoveTo(move);
  return (piece == WhitePawn && to >= 56) || (piece == BlackPawn && to < 8);
}
