// The position's representation: constant tables, construction, piece lists,
// direction tables, the full key, the path keys of the current line and the
// consistency check. The three primitive updates are inline in board.h.
#include "board/board.h"

#include <cstring>

int PstTable[12][64][2];

const char* const PieceLetters[12] = {"P", "p", "N", "n", "B", "b", "R", "r", "Q", "q", "K", "k"};

// Rows: white codes, black codes, kind bits; column = letter - 'B'.
const int SanPieceTable[3][17] = {
    // B  C  D  E  F  G  H  I  J  K    L  M  N  O  P  Q   R
    {17, 0, 0, 0, 0, 0, 0, 0, 0, 129, 0, 0, 9, 0, 0, 65, 33},
    {18, 0, 0, 0, 0, 0, 0, 0, 0, 130, 0, 0, 10, 0, 0, 66, 34},
    {16, 0, 0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 8, 0, 0, 64, 32},
};

const int KnightSteps[9] = {-33, -31, -18, -14, 14, 18, 31, 33, 0};
const int BishopSteps[5] = {-17, -15, 15, 17, 0};
const int RookSteps[5] = {-16, -1, 1, 16, 0};
const int QueenSteps[9] = {-17, -16, -15, -1, 1, 15, 16, 17, 0};
const int KingSteps[9] = {-17, -16, -15, -1, 1, 15, 16, 17, 0};

static_assert(sizeof(ZobristKeys) / sizeof(ZobristKeys[0]) == 1500, "key table size");
static_assert(PieceKeyIndex(BlackKingCode, 63) < 1267, "piece keys stay below the other ranges' end");

// A default board holds the start position, so that every board has valid
// king squares and side to move before its first FEN.
CBoard::CBoard() {
  for (int i = 0; i < 192; i++) CastleMask[i] = 15;
  CastleMask[36] = 13;   // a1
  CastleMask[40] = 12;   // e1
  CastleMask[43] = 14;   // h1
  CastleMask[148] = 7;   // a8
  CastleMask[152] = 3;   // e8
  CastleMask[155] = 11;  // h8
  Side = White;
  Nodes = 0;
  Phase = 0;
  Endgame = 0;
  Fifty = 0;
  PerftLeaves = 0;
  ProbeDepth = 0;
  memset(MaterialTerm, 0, sizeof(MaterialTerm));
  memset(PawnTerm, 0, sizeof(PawnTerm));
  memset(DevelopTerm, 0, sizeof(DevelopTerm));
  memset(KnightTerm, 0, sizeof(KnightTerm));
  memset(BishopTerm, 0, sizeof(BishopTerm));
  memset(RookTerm, 0, sizeof(RookTerm));
  memset(QueenTerm, 0, sizeof(QueenTerm));
  memset(PawnCoverTerm, 0, sizeof(PawnCoverTerm));
  memset(PawnFileW, 0, sizeof(PawnFileW));
  memset(PawnFileB, 0, sizeof(PawnFileB));
  memset(PawnFileOpen, 0, sizeof(PawnFileOpen));
  ClearPath();
  SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ");
}

void CBoard::Clear() {
  for (int i = 0; i < 192; i++) {
    Board[i] = OffBoard;
    ListIndex[i] = -1;
  }
  for (int sq = 0; sq < 64; sq++) Board[BoardIndex(sq)] = 0;
  memset(WhitePawns, 0, sizeof(WhitePawns));
  memset(WhiteKnights, 0, sizeof(WhiteKnights));
  memset(WhiteBishops, 0, sizeof(WhiteBishops));
  memset(WhiteRooks, 0, sizeof(WhiteRooks));
  memset(WhiteQueens, 0, sizeof(WhiteQueens));
  memset(BlackPawns, 0, sizeof(BlackPawns));
  memset(BlackKnights, 0, sizeof(BlackKnights));
  memset(BlackBishops, 0, sizeof(BlackBishops));
  memset(BlackRooks, 0, sizeof(BlackRooks));
  memset(BlackQueens, 0, sizeof(BlackQueens));
  memset(WhiteCount, 0, sizeof(WhiteCount));
  memset(BlackCount, 0, sizeof(BlackCount));
  WhiteKing = 0;
  BlackKing = 0;
  Key = 0;
  PstMg = 0;
  PstEg = 0;
}

void CBoard::BuildPieceLists() {
  for (int sq = 0; sq < 64; sq++) {
    int idx = BoardIndex(sq);
    int code = Board[idx];
    if (PieceIndex(code) < 0) continue;
    if (code & King) {
      if (code & White) WhiteKing = idx; else BlackKing = idx;
      ListIndex[idx] = 0;
      continue;
    }
    int& count = CountOf(code);
    if (count >= ListCapacity(code)) continue;  // the FEN reader refuses such positions
    ListOf(code)[count] = idx;
    ListIndex[idx] = count;
    count++;
  }
}

void CBoard::InitTables() {
  for (int i = 0; i < 256; i++) {
    DirByDelta[i] = 0;
    KindByDelta[i] = 0;
  }
  for (int k = 0; KnightSteps[k]; k++) {
    DirByDelta[KnightSteps[k] + 120] = KnightSteps[k];
    KindByDelta[KnightSteps[k] + 120] |= Knight;
  }
  for (int k = 0; BishopSteps[k]; k++) {
    for (int n = 1; n <= 7; n++) {
      DirByDelta[n * BishopSteps[k] + 120] = BishopSteps[k];
      KindByDelta[n * BishopSteps[k] + 120] |= Bishop | Queen;
    }
  }
  for (int k = 0; RookSteps[k]; k++) {
    for (int n = 1; n <= 7; n++) {
      DirByDelta[n * RookSteps[k] + 120] = RookSteps[k];
      KindByDelta[n * RookSteps[k] + 120] |= Rook | Queen;
    }
  }
  for (int k = 0; KingSteps[k]; k++) KindByDelta[KingSteps[k] + 120] |= King;
}

u64 CBoard::FullKey() {
  if (Key == 0) Key = ZobristKeys[1099 + Side];
  return Key ^ ZobristKeys[1090 + Castling] ^ ZobristKeys[1024 + EpSquare];
}

void CBoard::ClearPath() {
  for (int i = 0; i < PathKeyRoom; i++) PathKeys[i] = 0;
  Ply = 0;
}

// Ply is the distance from the root at every depth, so mate scores, killers
// and the root test stay right on long lines; only the first 20 keys of the
// line are kept for the repetition test.
void CBoard::PushKey(u64 key) {
  if (Ply < PathKeyRoom) PathKeys[Ply] = key;
  Ply++;
}

void CBoard::PopKey() {
  if (Ply > 0) Ply--;
}

int CBoard::RepetitionCount(u64 key) const {
  int n = 0;
  for (int i = 0; i < Ply && i < PathKeyRoom; i++) n += PathKeys[i] == key;
  return n;
}

int CBoard::MateScore(int sign) const { return sign > 0 ? MateValue - Ply : Ply - MateValue; }

int CBoard::NonPawnCount() const {
  const int* c = Side == White ? WhiteCount : BlackCount;
  return c[1] + c[2] + c[3] + c[4];
}

void CBoard::SetEmpty() {
  for (int i = 0; i < 192; i++) Board[i] = OffBoard;
  for (int sq = 0; sq < 64; sq++) Board[BoardIndex(sq)] = 0;
  Side = Black;
  Castling = 0;
  EpSquare = 0;
  Fifty = 0;
}

// Checks the list of one colour and kind against the mailbox.
static bool ListConsistent(const CBoard& b, const int* list, int count, int capacity, int code) {
  if (count < 0 || count > capacity) return false;
  for (int j = 0; j < count; j++) {
    int sq = list[j];
    if (sq < 0 || sq >= 192 || b.Board[sq] != code || b.ListIndex[sq] != j) return false;
  }
  return true;
}

bool CBoard::IsValid() const {
  if (Side != White && Side != Black) return false;
  for (int i = 0; i < 192; i++) {
    int code = Board[i];
    bool onBoard = i >= 36 && i <= 155 && ((i - 36) & 15) < 8;
    if (!onBoard) {
      if (code != OffBoard || ListIndex[i] != -1) return false;
      continue;
    }
    if (code == 0) {
      if (ListIndex[i] != -1) return false;
      continue;
    }
    if (PieceIndex(code) < 0) return false;
    if (code & King) {
      if (ListIndex[i] != 0 || (code == WhiteKingCode ? WhiteKing : BlackKing) != i) return false;
      continue;
    }
    CBoard& self = const_cast<CBoard&>(*this);
    int slot = ListIndex[i];
    if (slot < 0 || slot >= self.CountOf(code) || slot >= ListCapacity(code) || self.ListOf(code)[slot] != i)
      return false;
  }
  const int kinds[5] = {Pawn, Knight, Bishop, Rook, Queen};
  CBoard& self = const_cast<CBoard&>(*this);
  for (int k = 0; k < 5; k++) {
    for (int c = White; c <= Black; c++) {
      int code = kinds[k] | c;
      if (!ListConsistent(*this, self.ListOf(code), self.CountOf(code), ListCapacity(code), code)) return false;
    }
  }
  if (WhiteKing < 0 || WhiteKing >= 192 || Board[WhiteKing] != WhiteKingCode) return false;
  if (BlackKing < 0 || BlackKing >= 192 || Board[BlackKing] != BlackKingCode) return false;
  return true;
}

// An empty list stays empty; an index outside the list shifts nothing.
void MoveList::Remove(int i) {
  if (Count <= 0) return;
  if (i >= 0) {
    for (int j = i + 1; j < Count; j++) {
      Moves[j - 1] = Moves[j];
      Scores[j - 1] = Scores[j];
    }
  }
  Count--;
}
