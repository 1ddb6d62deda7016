// Shared helpers of the board tests: named positions, move lookup by text,
// a snapshot of the board state that make/unmake must restore, and a fixture
// that fills the piece-square table with distinct values for the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"

namespace boardtest {

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

// Board index of a square name such as "e4".
inline int Idx(const char* name) { return BoardIndex((name[0] - 'a') + 8 * (name[1] - '1')); }

inline std::string Fen(const CBoard& b) {
  char buf[96];
  b.GetFen(buf);
  return buf;
}

inline std::string Text(const CBoard& b, int move) {
  char buf[8];
  b.MoveToText(move, buf);
  return buf;
}

inline std::vector<std::string> Texts(const CBoard& b, const MoveList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count; i++) out.push_back(Text(b, list.Moves[i]));
  return out;
}

// The generated move with this text, or 0.
inline int FindMove(CBoard& b, const char* text) {
  MoveList list;
  b.GenAll(list);
  for (int i = 0; i < list.Count; i++)
    if (Text(b, list.Moves[i]) == text) return list.Moves[i];
  return 0;
}

// Everything make/unmake must restore; the lists as sets of squares, since a
// captured piece comes back at the end of its list.
struct Snapshot {
  std::vector<int> board;
  std::vector<std::set<int>> lists;
  std::vector<int> counts;
  int wk, bk, side, castling, ep, fifty, pstMg, pstEg;
  u64 key;

  explicit Snapshot(CBoard& b) {
    board.assign(b.Board, b.Board + 192);
    const int codes[10] = {WhitePawn, BlackPawn, WhiteKnight, BlackKnight, WhiteBishop,
                           BlackBishop, WhiteRook, BlackRook, WhiteQueen, BlackQueen};
    for (int code : codes) {
      int* l = b.ListOf(code);
      lists.emplace_back(l, l + b.CountOf(code));
      counts.push_back(b.CountOf(code));
    }
    wk = b.WhiteKing;
    bk = b.BlackKing;
    side = b.Side;
    castling = b.Castling;
    ep = b.EpSquare;
    fifty = b.Fifty;
    pstMg = b.PstMg;
    pstEg = b.PstEg;
    key = b.Key;
  }
  bool operator==(const Snapshot& o) const {
    return board == o.board && lists == o.lists && counts == o.counts && wk == o.wk && bk == o.bk &&
           side == o.side && castling == o.castling && ep == o.ep && fifty == o.fifty && pstMg == o.pstMg &&
           pstEg == o.pstEg && key == o.key;
  }
};

// Fills PstTable with distinct non-zero values (black negated, as the
// evaluation stores them) and clears it again afterwards.
class PstFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int p = 0; p < 12; p++)
      for (int sq = 0; sq < 64; sq++)
        for (int h = 0; h < 2; h++) {
          int v = 1 + p * 131 + sq * 7 + h * 3001;
          PstTable[p][sq][h] = (p & 1) ? -v : v;
        }
  }
  void TearDown() override { memset(PstTable, 0, sizeof(PstTable)); }
};

// The piece-square sums recomputed from the mailbox.
inline void RecomputedPst(const CBoard& b, int& mg, int& eg) {
  mg = eg = 0;
  for (int sq = 0; sq < 64; sq++) {
    int index = CBoard::PieceIndex(b.Board[BoardIndex(sq)]);
    if (index < 0) continue;
    mg += PstTable[index][sq][0];
    eg += PstTable[index][sq][1];
  }
}

}  // namespace boardtest
