// The attack maps: attacker bits per square, the battery rules, the king bit
// and the shared bits of a ninth piece of a kind.
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "eval_fixture.h"
#include "positions.h"

namespace {

constexpr u64 Bit(int i) { return u64(1) << i; }
constexpr u64 King40 = Bit(40);

struct MapCase {
  const char* fen;
  const char* square;
  bool white;     // which map
  u64 mustHave;   // bits that must be set
  u64 mustLack;   // bits that must be clear
  bool exact;     // the entry equals mustHave
};

const char* const Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

const MapCase MapCases[] = {
    // Start position: the defenders of e2 (g1 knight slot 1, f1 bishop slot
    // 1, queen, king); e3 by the d2 and f2 pawns and the c1 bishop past d2; f3
    // by e2, g2, the g1 knight and the queen past e2; a3 by b2, b1, c1.
    {Start, "e2", true, Bit(9) | Bit(17) | Bit(32) | King40, 0, true},
    {Start, "e3", true, Bit(3) | Bit(5) | Bit(16), 0, true},
    {Start, "f3", true, Bit(4) | Bit(6) | Bit(9) | Bit(32), 0, true},
    {Start, "a3", true, Bit(1) | Bit(8) | Bit(16), 0, true},
    {Start, "e3", false, 0, 0, true},
    {Start, "e6", false, Bit(3) | Bit(5) | Bit(16), 0, true},
    // Rooks a1 (slot 0) and a3 (slot 1) see through each other.
    {"r3k3/8/8/8/8/R7/8/R3K3 w - -", "a2", true, Bit(24) | Bit(25), 0, true},
    {"r3k3/8/8/8/8/R7/8/R3K3 w - -", "a8", true, Bit(24) | Bit(25), 0, true},
    {"r3k3/8/8/8/8/R7/8/R3K3 w - -", "a5", true, Bit(24) | Bit(25), 0, true},
    {"r3k3/8/8/8/8/R7/8/R3K3 w - -", "a1", true, Bit(25), 0, true},
    {"r3k3/8/8/8/8/R7/8/R3K3 w - -", "a3", true, Bit(24), 0, true},
    {"r3k3/8/8/8/8/R7/8/R3K3 w - -", "a3", false, Bit(24), 0, true},
    {"r3k3/8/8/8/8/R7/8/R3K3 w - -", "a2", false, 0, Bit(24), false},
    // Queen d1 through its own bishop on e2.
    {"4k3/8/8/8/8/8/4B3/3QK3 w - -", "f3", true, Bit(32) | Bit(16), 0, false},
    {"4k3/8/8/8/8/8/4B3/3QK3 w - -", "h5", true, Bit(32) | Bit(16), 0, false},
    // An own bishop on the queen's file ends the ray.
    {"4k3/8/8/8/8/8/3B4/3QK3 w - -", "d3", true, 0, Bit(32), false},
    // A rook does not see through its own queen.
    {"4k3/8/8/8/8/8/3Q4/3RK3 w - -", "d2", true, Bit(24), 0, false},
    {"4k3/8/8/8/8/8/3Q4/3RK3 w - -", "d3", true, 0, Bit(24), false},
    // Queen c1 past its bishop d2, then one square past its pawn e3.
    {"4k3/8/8/8/8/4P3/3B4/2Q1K3 w - -", "e3", true, Bit(32), 0, false},
    {"4k3/8/8/8/8/4P3/3B4/2Q1K3 w - -", "f4", true, Bit(32), 0, false},
    {"4k3/8/8/8/8/4P3/3B4/2Q1K3 w - -", "g5", true, 0, Bit(32), false},
    // A backward diagonal does not continue past an own pawn.
    {"4k3/8/8/8/8/4B3/3P4/4K3 w - -", "d2", true, Bit(16), 0, false},
    {"4k3/8/8/8/8/4B3/3P4/4K3 w - -", "c1", true, 0, Bit(16), false},
    // Black's forward diagonals point down: b6 past the c7 pawn... for a black bishop on d8.
    {"3bk3/2p5/8/8/8/8/8/4K3 b - -", "b6", false, Bit(16), 0, false},
    {"3bk3/2p5/8/8/8/8/8/4K3 b - -", "a5", false, 0, Bit(16), false},
    // A white bishop behind its own pawn on a backward (for white: forward) line.
    {"4k3/8/8/8/8/8/1P6/B3K3 w - -", "c3", true, Bit(16), 0, false},
    {"4k3/8/8/8/8/8/1P6/B3K3 w - -", "d4", true, 0, Bit(16), false},
    // Knights mark their squares whatever they hold.
    {"4k3/8/8/8/8/8/3P4/1N2K3 w - -", "d2", true, Bit(8) | King40, 0, true},
};

// Every board square whose entry has bit 40 must neighbour that side's king.
void ExpectKingBitOnlyNextToTheKing(const CSearch& s) {
  for (int idx = 36; idx <= 155; idx++) {
    if (s.Board[idx] == OffBoard) continue;
    int dw = idx - s.WhiteKing, db = idx - s.BlackKing;
    bool nearW = dw != 0 && (s.KindByDelta[dw + 120] & King) != 0;
    bool nearB = db != 0 && (s.KindByDelta[db + 120] & King) != 0;
    EXPECT_EQ((s.AttackW[idx] & King40) != 0, nearW) << idx;
    EXPECT_EQ((s.AttackB[idx] & King40) != 0, nearB) << idx;
  }
}

}  // namespace

class AttacksTest : public EvalTest {};

TEST_F(AttacksTest, EntriesMatchTheWorkedCases) {
  CSearch s;
  for (const MapCase& c : MapCases) {
    Set(s, c.fen);
    s.BuildAttackMaps();
    u64 entry = c.white ? s.AttackW[Sq(c.square)] : s.AttackB[Sq(c.square)];
    if (c.exact) {
      EXPECT_EQ(entry, c.mustHave) << c.fen << " " << c.square;
    } else {
      EXPECT_EQ(entry & c.mustHave, c.mustHave) << c.fen << " " << c.square;
      EXPECT_EQ(entry & c.mustLack, 0u) << c.fen << " " << c.square;
    }
  }
}

TEST_F(AttacksTest, StartPositionMapsMirrorEachOther) {
  CSearch s;
  Set(s, Start);
  s.BuildAttackMaps();
  for (int sq = 0; sq < 64; sq++) EXPECT_EQ(s.AttackW[BoardIndex(sq)], s.AttackB[BoardIndex(sq ^ 56)]) << sq;
}

TEST_F(AttacksTest, KingBitMarksOnlyTheKingsNeighbours) {
  CSearch s;
  for (const char* fen : EvalPositions) {
    Set(s, fen);
    s.BuildAttackMaps();
    ExpectKingBitOnlyNextToTheKing(s);
  }
}

TEST_F(AttacksTest, BuildClearsTheOldMaps) {
  CSearch s;
  Set(s, Start);
  for (int i = 0; i < 192; i++) s.AttackW[i] = s.AttackB[i] = ~u64(0);
  s.BuildAttackMaps();
  EXPECT_EQ(s.AttackW[Sq("e5")], 0u);
  EXPECT_EQ(s.AttackB[Sq("e4")], 0u);
  EXPECT_EQ(s.AttackW[0], 0u);
}

// Promotion-crowded boards: the tenth knight and the ninth queen borrow the
// next kind's bits, and no entry carries a bit beyond the king's.
TEST_F(AttacksTest, NinthPiecesShareBitsAndStayInRange) {
  const char* const crowded[] = {
      "NNNNNNNN/NN6/8/8/3k4/8/8/K7 w - -",
      "QQQQQQQQ/Q7/8/8/3k4/8/8/K7 w - -",
      "RRRRRRRR/RR6/BBBBBBBB/BB6/3k4/8/8/K7 w - -",
      "qqqqqqqq/q7/rrrrrrrr/rr6/nnnnnnnn/nn6/bbbbbbbb/bb4Kk b - -",
  };
  CSearch s;
  for (const char* fen : crowded) {
    if (!s.SetFen(fen)) continue;  // a board that refuses so many pieces is fine too
    s.BuildAttackMaps();
    for (int i = 0; i < 192; i++) {
      EXPECT_EQ(s.AttackW[i] >> 41, 0u) << fen << " " << i;
      EXPECT_EQ(s.AttackB[i] >> 41, 0u) << fen << " " << i;
    }
    for (int side : {1, 2}) {
      s.Side = side;
      EXPECT_GE(s.BestCaptureGain(), 0);
      EXPECT_GE(s.Threats(), 0);
    }
  }
  // Lists fill in square order (a7, b7, then a8 .. h8): the tenth knight, on
  // h8, marks bit 17, the second bishop's.
  if (s.SetFen("NNNNNNNN/NN6/8/8/3k4/8/8/K7 w - -")) {
    s.BuildAttackMaps();
    EXPECT_EQ(s.WhiteKnights[9], Sq("h8"));
    EXPECT_EQ(s.AttackW[Sq("g6")], Bit(8 + 7) | Bit(17));  // f8 (slot 7) and h8
  }
  // The ninth queen, on h8, marks bit 40 down the h-file, far from its king.
  if (s.SetFen("QQQQQQQQ/Q7/8/8/3k4/8/8/K7 w - -")) {
    s.BuildAttackMaps();
    EXPECT_NE(s.AttackW[Sq("h5")] & King40, 0u);
  }
}
