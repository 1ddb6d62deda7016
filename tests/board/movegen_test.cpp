// Move generation order, flags, castling conditions, the attack test, the
// list bound and the generator's behaviour on positions only FEN can make.
#include "board_fixture.h"

using namespace boardtest;

TEST(MoveGen, StartPositionOrder) {
  CBoard b;
  MoveList list;
  b.GenAll(list);
  std::vector<std::string> want = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
                                   "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};
  EXPECT_EQ(Texts(b, list), want);
  for (int i = 0; i < list.Count; i++) {
    EXPECT_EQ(list.Scores[i], 0);
    EXPECT_EQ(MoveFlag(list.Moves[i]), (i >= 4 && i % 2 == 1) ? 1 : 0) << i;
  }
}

TEST(MoveGen, PieceGroupOrder) {
  CBoard b;
  ASSERT_TRUE(b.SetFen(Kiwipete));
  MoveList list;
  b.GenMoves(list);
  const int groups[] = {Knight, Bishop, Rook, Queen, King, Pawn};
  int g = 0;
  for (int i = 0; i < list.Count; i++) {
    int kind = b.Board[BoardIndex(MoveFrom(list.Moves[i]))] & ~3;
    while (g < 6 && groups[g] != kind) g++;
    ASSERT_LT(g, 6) << "out of order at " << Text(b, list.Moves[i]);
  }
}

TEST(MoveGen, BlackKingAndPawnOrder) {
  CBoard b;
  // King steps in order -17, -16, -15, -1, ...; black pawn captures -15 before -17.
  ASSERT_TRUE(b.SetFen("7k/8/8/8/3p4/2P1P3/8/K7 b - -"));
  MoveList list;
  b.GenAll(list);
  std::vector<std::string> want = {"h8g7", "h8h7", "h8g8", "d4e3", "d4c3", "d4d3"};
  EXPECT_EQ(Texts(b, list), want);
}

TEST(MoveGen, PromotionsAndCaptureOnlyList) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("r3k3/1P6/8/8/8/8/8/4K3 w - -"));
  MoveList list;
  b.GenMoves(list);
  std::vector<std::string> all = Texts(b, list);
  std::vector<std::string> pawn(all.end() - 8, all.end());
  std::vector<std::string> want = {"b7a8q", "b7a8n", "b7a8r", "b7a8b", "b7b8q", "b7b8n", "b7b8r", "b7b8b"};
  EXPECT_EQ(pawn, want);
  MoveList caps;
  b.GenCaptures(caps);
  std::vector<std::string> wantCaps = {"b7a8q", "b7a8n", "b7a8r", "b7a8b"};
  EXPECT_EQ(Texts(b, caps), wantCaps);
  EXPECT_EQ(MoveFlag(caps.Moves[0]), 11);
  EXPECT_EQ(MoveFlag(caps.Moves[1]), 8);
  EXPECT_EQ(MoveFlag(caps.Moves[2]), 10);
  EXPECT_EQ(MoveFlag(caps.Moves[3]), 9);
}

TEST(MoveGen, CapturesOnlyTargetsEnemies) {
  CBoard b;
  ASSERT_TRUE(b.SetFen(Kiwipete));
  MoveList all, caps;
  b.GenMoves(all);
  b.GenCaptures(caps);
  int captures = 0;
  for (int i = 0; i < all.Count; i++) captures += b.Board[BoardIndex(MoveTo(all.Moves[i]))] != 0;
  EXPECT_EQ(caps.Count, captures);
  for (int i = 0; i < caps.Count; i++) EXPECT_EQ(b.Board[BoardIndex(MoveTo(caps.Moves[i]))] & 3, Black);
}

TEST(MoveGen, EnPassantOrder) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("4k3/8/8/3PpP2/8/8/8/4K3 w - e6"));
  MoveList list;
  b.GenEnPassant(list);
  ASSERT_EQ(list.Count, 2);
  EXPECT_EQ(Text(b, list.Moves[0]), "d5e6");
  EXPECT_EQ(Text(b, list.Moves[1]), "f5e6");
  EXPECT_EQ(MoveFlag(list.Moves[0]), 12);
  EXPECT_EQ(MoveFlag(list.Moves[1]), 12);
}

// A FEN may name an en-passant square no double step can have left; no
// capture is generated there, so nothing but a pawn is ever taken en passant.
TEST(MoveGen, EnPassantSquareFromFenIsChecked) {
  const char* fens[] = {
      "4k3/8/8/3PbP2/8/8/8/4K3 w - e6",   // no pawn behind the square
      "4k3/8/4p3/3PpP2/8/8/8/4K3 w - e6",  // square occupied
      "4k3/3P4/8/8/8/8/8/4K3 w - e8",      // wrong rank
      "4k3/8/8/8/3pP3/8/8/4K3 w - e3",     // the mover's own double step
  };
  for (const char* fen : fens) {
    CBoard b;
    ASSERT_TRUE(b.SetFen(fen)) << fen;
    MoveList list;
    b.GenEnPassant(list);
    EXPECT_EQ(list.Count, 0) << fen;
  }
  CBoard b;
  ASSERT_TRUE(b.SetFen("4k3/8/8/8/3pP3/8/8/4K3 b - e3"));
  MoveList list;
  b.GenEnPassant(list);
  ASSERT_EQ(list.Count, 1);
  EXPECT_EQ(Text(b, list.Moves[0]), "d4e3");
}

TEST(MoveGen, CastlingConditions) {
  struct Case {
    const char* fen;
    std::vector<std::string> want;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {"e1g1", "e1c1"}},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", {"e8g8", "e8c8"}},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq -", {"e1c1"}},
      {"r3kr2/8/8/8/8/8/8/R3K2R w KQkq -", {"e1c1"}},       // f1 attacked
      {"r3k2r/8/8/8/8/8/8/R3K1nR w KQkq -", {"e1c1"}},      // g1 occupied
      {"r3k2r/8/8/8/8/8/8/R3KR1R w KQkq -", {"e1c1"}},      // f1 occupied
      {"r3k1r1/8/8/8/8/8/8/R3K2R w KQkq -", {"e1g1", "e1c1"}},  // g1 attacked: the legality test rejects it later
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {"e1g1", "e1c1"}},
      {"rr2k2r/8/8/8/8/8/8/R3K2R w KQkq -", {"e1g1", "e1c1"}},  // only b1 attacked
      {"r2rk2r/8/8/8/8/8/8/R3K2R w KQkq -", {"e1g1"}},      // d1 attacked
      {"r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq -", {}},           // in check
      {"r3k2r/8/8/8/8/8/8/R3K1NR w KQkq -", {"e1c1"}},
      {"r3k2r/8/8/8/8/8/8/1R2K2R w KQkq -", {"e1g1"}},      // no rook on a1
      {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq -", {}},             // king not on e1
  };
  for (const Case& c : cases) {
    CBoard b;
    ASSERT_TRUE(b.SetFen(c.fen)) << c.fen;
    MoveList list;
    b.GenCastling(list);
    EXPECT_EQ(Texts(b, list), c.want) << c.fen;
    for (int i = 0; i < list.Count; i++) EXPECT_EQ(MoveFlag(list.Moves[i]), 4);
  }
}

TEST(MoveGen, CastlingCodes) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"));
  MoveList list;
  b.GenCastling(list);
  ASSERT_EQ(list.Count, 2);
  EXPECT_EQ(list.Moves[0], 16646);
  EXPECT_EQ(list.Moves[1], 16642);
  b.Side = Black;
  b.GenCastling(list);
  ASSERT_EQ(list.Count, 4);
  EXPECT_EQ(list.Moves[2], 20286);
  EXPECT_EQ(list.Moves[3], 20282);
}

TEST(Attack, LinesBlockersPawnsKnightsKings) {
  struct Case {
    const char* fen;
    const char* sq;
    int side;
    bool attacked;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/R3K3 w - -", "a8", White, true},
      {"4k3/8/8/8/P7/8/8/R3K3 w - -", "a8", White, false},
      {"4k3/8/8/8/p7/8/8/R3K3 w - -", "a8", White, false},
      {"4k3/8/8/8/4P3/8/8/4K3 w - -", "d5", White, true},
      {"4k3/8/8/8/4P3/8/8/4K3 w - -", "f5", White, true},
      {"4k3/8/8/8/4P3/8/8/4K3 w - -", "e5", White, false},
      {"4k3/8/8/4p3/8/8/8/4K3 w - -", "d4", Black, true},
      {"4k3/8/8/4p3/8/8/8/4K3 w - -", "d6", Black, false},
      {"4k3/8/8/8/8/8/8/1N2K3 w - -", "c3", White, true},
      {"4k3/8/8/8/8/8/8/1N2K3 w - -", "b3", White, false},
      {"4k3/8/8/8/8/8/8/B3K3 w - -", "h8", White, true},
      {"4k3/8/8/8/3n4/8/8/B3K3 w - -", "h8", White, false},
      {"4k3/8/8/8/8/8/8/Q3K3 w - -", "h8", White, true},
      {"4k3/8/8/8/8/8/8/Q3K3 w - -", "b3", White, false},
      {"4k3/8/8/8/8/8/8/4K3 w - -", "f2", White, true},
      {"4k3/8/8/8/8/8/8/4K3 w - -", "e3", White, false},
      {"4k3/8/8/8/8/8/8/R3K3 w - -", "e1", White, true},  // target holding a piece
  };
  for (const Case& c : cases) {
    CBoard b;
    ASSERT_TRUE(b.SetFen(c.fen)) << c.fen;
    EXPECT_EQ(b.IsAttacked(Idx(c.sq), c.side), c.attacked) << c.fen << " " << c.sq;
  }
}

TEST(MoveGen, TestsOnMoveCodes) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("4k3/1P6/8/8/8/8/4q1p1/4K2R b - -"));
  EXPECT_TRUE(b.CapturesKing(FindMove(b, "e2e1")));
  EXPECT_FALSE(b.CapturesKing(FindMove(b, "e2d1")));
  EXPECT_TRUE(b.IsPromotionMove(FindMove(b, "g2g1q")));
  EXPECT_FALSE(b.IsPromotionMove(FindMove(b, "e2e3")));
  b.Side = White;
  EXPECT_TRUE(b.IsPromotionMove(FindMove(b, "b7b8q")));
  EXPECT_FALSE(b.IsPromotionMove(FindMove(b, "h1h2")));
}

TEST(MoveListRemove, ShiftsAndShrinks) {
  MoveList list;
  for (int i = 0; i < 4; i++) {
    list.Moves[i] = (uint16_t)(10 + i);
    list.Scores[i] = 100 + i;
  }
  list.Count = 4;
  list.Remove(1);
  ASSERT_EQ(list.Count, 3);
  EXPECT_EQ(list.Moves[1], 12);
  EXPECT_EQ(list.Scores[1], 102);
  EXPECT_EQ(list.Moves[2], 13);
  list.Remove(2);  // the last entry: only the count drops
  EXPECT_EQ(list.Count, 2);
  EXPECT_EQ(list.Moves[1], 12);
  list.Remove(7);
  EXPECT_EQ(list.Count, 1);
  list.Count = 0;
  list.Remove(0);
  EXPECT_EQ(list.Count, 0);
}

// Generators append to the caller's list; however often they are called it
// never grows past 256 entries, and nothing after it is written.
TEST(MoveGen, ListNeverExceeds256) {
  struct Guarded {
    MoveList list;
    int guard;
  } g;
  g.guard = 12345;
  CBoard b;
  ASSERT_TRUE(b.SetFen(Kiwipete));
  for (int i = 0; i < 8; i++) {
    b.GenMoves(g.list);
    b.GenCaptures(g.list);
    b.GenCastling(g.list);
    EXPECT_LE(g.list.Count, MaxMoves);
  }
  EXPECT_EQ(g.list.Count, MaxMoves);
  EXPECT_EQ(g.guard, 12345);
  b.AddPromotions(g.list, 0);
  EXPECT_EQ(g.list.Count, MaxMoves);
}

// Nine queens and a pawn about to promote: a tenth queen would overflow the
// queen list, so that promotion is left out and the others stay.
TEST(MoveGen, PromotionToFullListLeftOut) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("7k/1P6/8/8/8/8/QQQQQQQQ/KQ6 w - -"));
  MoveList list;
  b.GenAll(list);
  for (int i = 0; i < list.Count; i++) EXPECT_NE(MoveFlag(list.Moves[i]), 11) << Text(b, list.Moves[i]);
  EXPECT_NE(FindMove(b, "b7b8n"), 0);
  EXPECT_NE(FindMove(b, "b7b8r"), 0);
  EXPECT_NE(FindMove(b, "b7b8b"), 0);
  b.PerftLeaves = 0;
  b.Perft(2);
  EXPECT_TRUE(b.IsValid());
}

// A position whose side not to move is in check lets a king be captured; the
// board stays usable and unmake puts the king back.
TEST(MoveGen, KingCaptureFromInvalidPositionIsSafe) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("4k3/8/8/8/8/8/8/R3K2R w - -"));
  ASSERT_TRUE(b.SetFen("4k3/4R3/8/8/8/8/8/4K3 w - -"));
  Snapshot before(b);
  int move = FindMove(b, "e7e8");
  ASSERT_NE(move, 0);
  UndoInfo info;
  b.MakeMove(move, info);
  MoveList list;
  b.GenAll(list);  // black has no king to move
  for (int i = 0; i < list.Count; i++) EXPECT_NE(MoveFrom(list.Moves[i]), CompactSquare(Idx("e8")));
  b.UnmakeMove(move, info);
  EXPECT_TRUE(Snapshot(b) == before);
  EXPECT_TRUE(b.IsValid());
  b.PerftLeaves = 0;
  b.Perft(3);
  EXPECT_GT(b.PerftLeaves, 0);
  EXPECT_TRUE(b.IsValid());
}
