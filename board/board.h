// The position: 16x12 mailbox, piece lists, incremental key and piece-square
// sums, move lists and the board-level operations of every searching context.
// A board belongs to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

typedef uint64_t u64;

// Piece codes: colour bit 1 white, 2 black; kind bits 4 pawn .. 128 king.
constexpr int White = 1;
constexpr int Black = 2;
constexpr int Pawn = 4;
constexpr int Knight = 8;
constexpr int Bishop = 16;
constexpr int Rook = 32;
constexpr int Queen = 64;
constexpr int King = 128;
constexpr int WhitePawn = 5, BlackPawn = 6;
constexpr int WhiteKnight = 9, BlackKnight = 10;
constexpr int WhiteBishop = 17, BlackBishop = 18;
constexpr int WhiteRook = 33, BlackRook = 34;
constexpr int WhiteQueen = 65, BlackQueen = 66;
constexpr int WhiteKingCode = 129, BlackKingCode = 130;
constexpr int OffBoard = -1;

constexpr int Undefined = 999999;
constexpr int MateValue = 32000;
constexpr int PathKeyRoom = 20;  // keys of the current line kept for the repetition test

// Board index of compact square sq (8*rank + file) and back.
constexpr int BoardIndex(int sq) { return sq + (sq & ~7) + 36; }
constexpr int CompactSquare(int idx) { return ((idx - 36) & 7) + 8 * ((idx - 36) >> 4); }

// Move code fields.
constexpr int MoveTo(int move) { return move & 63; }
constexpr int MoveFrom(int move) { return (move >> 6) & 63; }
constexpr int MoveFlag(int move) { return (move >> 12) & 15; }

constexpr int MaxMoves = 256;

struct MoveList {
  int Count;
  uint16_t Moves[MaxMoves];  // unsigned: promotion and en-passant codes exceed 32767
  int Scores[MaxMoves];

  MoveList() : Count(0) {}
  void Remove(int i);
  void Order();  // move ordering (search/ordering.cpp)
};

struct UndoInfo {
  bool Captured;
  int CapturedSquare;
  int CapturedPiece;
  int Side;
  int Castling;
  int EpSquare;
  int Fifty;
  bool Promoted;
};

// Piece-square values by piece index, compact square and half (0 middle game,
// 1 endgame); built by the evaluation, read by the incremental sums.
extern int PstTable[12][64][2];
extern const u64 ZobristKeys[1500];
extern const char* const PieceLetters[12];
extern const int SanPieceTable[3][17];
extern const int KnightSteps[9];
extern const int BishopSteps[5];
extern const int RookSteps[5];
extern const int QueenSteps[9];
extern const int KingSteps[9];

// 8 * file + rank of the to-square named by characters 3 and 4 of a move text.
int SquareFromText(const char* text);

class CBoard {
 public:
  int Side;
  u64 Key;
  int Nodes;
  int Phase;
  int MaterialTerm[2];
  int PawnTerm[2];
  int DevelopTerm[2];
  int KnightTerm[2];
  int BishopTerm[2];
  int RookTerm[2];
  int QueenTerm[2];
  int PawnCoverTerm[2];
  int Endgame;
  int Board[192];
  int ListIndex[192];
  int Castling;
  int EpSquare;
  int Fifty;
  int DirByDelta[256];
  int KindByDelta[256];
  int BlackPawns[8];
  int BlackKnights[10];
  int BlackBishops[10];
  int BlackRooks[10];
  int BlackQueens[9];
  int BlackKing;
  int WhitePawns[8];
  int WhiteKnights[10];
  int WhiteBishops[10];
  int WhiteRooks[10];
  int WhiteQueens[9];
  int WhiteKing;
  int BlackCount[5];
  int WhiteCount[5];
  int CastleMask[192];
  int64_t PerftLeaves;  // 64-bit so that perft 7 and beyond fit
  int PawnFileW[8];
  int PawnFileB[8];
  int PawnFileOpen[8];
  int ProbeDepth;
  int PstMg;
  int PstEg;
  int Ply;  // distance from the root; the first PathKeyRoom keys are stored
  u64 PathKeys[PathKeyRoom];

  // --- Representation and incremental updates (board/board.cpp) ---
  CBoard();
  void Clear();
  void BuildPieceLists();
  void InitTables();
  static int PieceIndex(int code);
  void PutPiece(int sq, int code);
  void RemovePiece(int sq);
  void MovePiece(int from, int to, int code);
  u64 FullKey();
  void ClearPath();
  void PushKey(u64 key);
  void PopKey();
  int RepetitionCount(u64 key) const;
  int MateScore(int sign) const;
  int NonPawnCount() const;
  void SetEmpty();
  bool IsValid() const;
  // The list and the count of a non-king piece code (inline below).
  int* ListOf(int code);
  int& CountOf(int code);

  // --- Move generation and attack test (board/movegen.cpp) ---
  void GenMoves(MoveList& list);
  void GenEnPassant(MoveList& list);
  void GenCastling(MoveList& list);
  void GenAll(MoveList& list);
  int LegalMoveCount();  // legal moves of the side to move, by make and test
  void GenCaptures(MoveList& list);
  void GenQuiescence(MoveList& list);
  void AddPawnMove(MoveList& list, int from, int to);
  void AddPromotions(MoveList& list, int move);
  bool IsAttacked(int sq, int side) const;
  bool CapturesKing(int move) const;
  bool IsPromotionMove(int move) const;

  // --- Make and unmake (board/makemove.cpp) ---
  void MakeMove(int move, UndoInfo& info);
  void UnmakeMove(int move, UndoInfo& info);
  void MakeNull(UndoInfo& info);
  void UnmakeNull(UndoInfo& info);
  bool LastMoveLegal() const;
  bool InCheck() const;

  // --- FEN, coordinate text and SAN (board/fen.cpp) ---
  // SetFen returns false (position unchanged) for a FEN the board cannot hold.
  bool SetFen(const char* fen);
  void GetFen(char* out) const;
  void MoveToText(int move, char* out) const;
  void PlayMoveText(const char* text);  // unknown text plays nothing
  int ParseSan(const char* san);
  bool SetFenMirrored(const char* fen);

  // --- Display and perft (board/perft.cpp) ---
  void Display(FILE* out) const;
  void Print() const;
  void Perft(int depth);
  void PerftCommand(int depth);
  void TestPerft();

  // --- Evaluation terms (eval/), white's view, each writing its own pair ---
  int EvalMaterialPst();
  int EvalFull();
  void EvalMaterial();
  int LazyEval();
  void RecomputePst();
  int SignedPieceValue(int move) const;
  void PrintEvalTrace() const;
  int CentreBlockClass() const;
  void EvalPawns();
  void EvalBackwardPawns();
  void EvalDevelopment();
  void EvalKnights();
  void EvalBishops();
  void EvalRooks();
  void EvalQueens();
  void EvalPawnCover();
  int EvalRookXray() const;
};

// ---------------------------------------------------------------------------
// Inline primitives. They run on every make and unmake, so they live here
// where every caller can inline them.

// Per piece code (read through code & 255, so -1 lands on an unused entry):
// its piece index, and the byte offsets of its list and count in a CBoard.
struct PieceCodeInfo {
  int8_t Index[256];
  uint16_t ListOffset[256];
  uint16_t CountOffset[256];
};

constexpr PieceCodeInfo BuildPieceCodeInfo() {
  PieceCodeInfo info{};
  const int codes[12] = {WhitePawn,  BlackPawn,  WhiteKnight, BlackKnight, WhiteBishop,   BlackBishop,
                         WhiteRook,  BlackRook,  WhiteQueen,  BlackQueen,  WhiteKingCode, BlackKingCode};
  const size_t white[5] = {offsetof(CBoard, WhitePawns), offsetof(CBoard, WhiteKnights),
                           offsetof(CBoard, WhiteBishops), offsetof(CBoard, WhiteRooks),
                           offsetof(CBoard, WhiteQueens)};
  const size_t black[5] = {offsetof(CBoard, BlackPawns), offsetof(CBoard, BlackKnights),
                           offsetof(CBoard, BlackBishops), offsetof(CBoard, BlackRooks),
                           offsetof(CBoard, BlackQueens)};
  for (int i = 0; i < 256; i++) info.Index[i] = -1;
  for (int i = 0; i < 12; i++) info.Index[codes[i]] = (int8_t)i;
  for (int k = 0; k < 5; k++) {
    info.ListOffset[codes[2 * k]] = (uint16_t)white[k];
    info.ListOffset[codes[2 * k + 1]] = (uint16_t)black[k];
    info.CountOffset[codes[2 * k]] = (uint16_t)(offsetof(CBoard, WhiteCount) + k * sizeof(int));
    info.CountOffset[codes[2 * k + 1]] = (uint16_t)(offsetof(CBoard, BlackCount) + k * sizeof(int));
  }
  return info;
}

inline constexpr PieceCodeInfo PieceInfo = BuildPieceCodeInfo();

// Capacity of the list of a non-king piece code.
constexpr int ListCapacity(int code) {
  return (code & Pawn) ? 8 : (code & Queen) ? 9 : 10;
}

// Zobrist index of piece code c on compact square s.
constexpr int PieceKeyIndex(int code, int sq) { return 16 * sq + 2 * code - (code & 3); }

inline int* CBoard::ListOf(int code) {
  return reinterpret_cast<int*>(reinterpret_cast<char*>(this) + PieceInfo.ListOffset[code & 255]);
}

inline int& CBoard::CountOf(int code) {
  return *reinterpret_cast<int*>(reinterpret_cast<char*>(this) + PieceInfo.CountOffset[code & 255]);
}

inline int CBoard::PieceIndex(int code) { return (code >= 0 && code < 256) ? PieceInfo.Index[code] : -1; }

inline void CBoard::PutPiece(int sq, int code) {
  int index = PieceInfo.Index[code & 255];
  if (index < 0) return;  // not a piece: nothing to place
  int cs = CompactSquare(sq);
  Board[sq] = code;
  if (code & King) {
    // Only unmake of a king capture (from an invalid position) gets here.
    ListIndex[sq] = 0;
    if (code & White) WhiteKing = sq; else BlackKing = sq;
  } else {
    int& count = CountOf(code);
    ListOf(code)[count] = sq;
    ListIndex[sq] = count;
    count++;
  }
  Key ^= ZobristKeys[PieceKeyIndex(code, cs)];
  PstMg += PstTable[index][cs][0];
  PstEg += PstTable[index][cs][1];
}

inline void CBoard::RemovePiece(int sq) {
  int code = Board[sq];
  int index = PieceInfo.Index[code & 255];
  if (index < 0) return;  // nothing there
  int cs = CompactSquare(sq);
  Board[sq] = 0;
  Key ^= ZobristKeys[PieceKeyIndex(code, cs)];
  PstMg -= PstTable[index][cs][0];
  PstEg -= PstTable[index][cs][1];
  if (code & King) {
    // A king taken in an invalid position: its square stays recorded so
    // that unmake can put it back.
    ListIndex[sq] = -1;
    return;
  }
  int slot = ListIndex[sq];
  ListIndex[sq] = -1;
  int* list = ListOf(code);
  int& count = CountOf(code);
  count--;
  for (int j = slot; j < count; j++) {
    list[j] = list[j + 1];
    ListIndex[list[j]] = j;
  }
  list[count] = 0;
}

inline void CBoard::MovePiece(int from, int to, int code) {
  int index = PieceInfo.Index[code & 255];
  int cf = CompactSquare(from), ct = CompactSquare(to);
  ListIndex[to] = ListIndex[from];
  ListIndex[from] = -1;
  Board[from] = 0;
  Board[to] = code;
  if (code & King) {
    if (code & White) WhiteKing = to; else BlackKing = to;
  } else {
    ListOf(code)[ListIndex[to]] = to;
  }
  Key ^= ZobristKeys[PieceKeyIndex(code, cf)] ^ ZobristKeys[PieceKeyIndex(code, ct)];
  PstMg += PstTable[index][ct][0] - PstTable[index][cf][0];
  PstEg += PstTable[index][ct][1] - PstTable[index][cf][1];
}
