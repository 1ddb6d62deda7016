// Representation tests: key table, piece lists, the three primitive updates,
// the full key, path keys, direction tables and the consistency check.
#include <set>

#include "board_fixture.h"

using namespace boardtest;

TEST(ZobristKeys, DistinctNonZeroBytesBelow128) {
  std::set<u64> seen;
  for (int i = 0; i < 1500; i++) {
    u64 k = ZobristKeys[i];
    EXPECT_NE(k, 0u) << i;
    EXPECT_EQ(k & 0x8080808080808080ULL, 0u) << i;
    seen.insert(k);
  }
  // A repeated key would be stored once and leave the set smaller than 1500.
  EXPECT_EQ(seen.size(), 1500u);
}

TEST(BoardLists, StartPositionListsInSquareOrder) {
  CBoard b;
  ASSERT_TRUE(b.SetFen(StartFen));
  EXPECT_EQ(b.WhiteCount[1], 2);
  // Cells are numbered 36 + file + 16 * rank, file and rank counted from zero, so b1 is 37 and g1
  // is 42.
  EXPECT_EQ(b.WhiteKnights[0], 37);
  EXPECT_EQ(b.WhiteKnights[1], 42);
  EXPECT_EQ(b.ListIndex[42], 1);
  // A king is kept in its own field, yet its square still gets index 0; -1 marks a cell without a
  // piece, whether an empty square or the border.
  EXPECT_EQ(b.ListIndex[Idx("e1")], 0);
  EXPECT_EQ(b.ListIndex[Idx("e4")], -1);
  EXPECT_EQ(b.ListIndex[0], -1);
  EXPECT_EQ(b.WhiteKing, Idx("e1"));
  EXPECT_EQ(b.BlackKing, Idx("e8"));
  for (int k = 0; k < 5; k++) EXPECT_EQ(b.WhiteCount[k], b.BlackCount[k]);
  EXPECT_TRUE(b.IsValid());
}

TEST_F(PstFixture, RemoveShiftsListAndPutAppends) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("4k3/8/8/8/8/8/8/N1N1N1K1 w - -"));
  ASSERT_EQ(b.WhiteCount[1], 3);
  // Taking out slot 0 of a1, c1, e1 moves the later knights down one slot, so their ListIndex
  // entries must follow; the freed slot is zeroed.
  b.RemovePiece(Idx("a1"));
  EXPECT_EQ(b.WhiteCount[1], 2);
  EXPECT_EQ(b.WhiteKnights[0], Idx("c1"));
  EXPECT_EQ(b.WhiteKnights[1], Idx("e1"));
  EXPECT_EQ(b.WhiteKnights[2], 0);
  EXPECT_EQ(b.ListIndex[Idx("c1")], 0);
  EXPECT_EQ(b.ListIndex[Idx("e1")], 1);
  EXPECT_EQ(b.ListIndex[Idx("a1")], -1);
  b.PutPiece(Idx("h3"), WhiteKnight);
  EXPECT_EQ(b.WhiteKnights[2], Idx("h3"));
  EXPECT_EQ(b.ListIndex[Idx("h3")], 2);
  EXPECT_TRUE(b.IsValid());
}

TEST_F(PstFixture, PrimitivesRestoreKeyAndSums) {
  CBoard b;
  ASSERT_TRUE(b.SetFen(Kiwipete));
  u64 key = b.Key;
  int mg = b.PstMg, eg = b.PstEg;
  int rmg, reg;
  RecomputedPst(b, rmg, reg);
  EXPECT_EQ(mg, rmg);
  EXPECT_EQ(eg, reg);
  // With an empty table every sum would be 0 and the comparisons would prove nothing.
  EXPECT_NE(mg, 0);

  b.PutPiece(Idx("d4"), BlackQueen);
  EXPECT_NE(b.Key, key);
  RecomputedPst(b, rmg, reg);
  EXPECT_EQ(b.PstMg, rmg);
  b.RemovePiece(Idx("d4"));
  EXPECT_EQ(b.Key, key);
  EXPECT_EQ(b.PstMg, mg);
  EXPECT_EQ(b.PstEg, eg);

  // The primitives follow no chess rules or turn order; a king move has to update WhiteKing as
  // well as the mailbox.
  b.MovePiece(Idx("e1"), Idx("f1"), WhiteKingCode);
  EXPECT_EQ(b.WhiteKing, Idx("f1"));
  b.MovePiece(Idx("f1"), Idx("e1"), WhiteKingCode);
  b.MovePiece(Idx("c3"), Idx("b1"), WhiteKnight);
  b.MovePiece(Idx("b1"), Idx("c3"), WhiteKnight);
  EXPECT_EQ(b.Key, key);
  EXPECT_EQ(b.PstMg, mg);
  EXPECT_EQ(b.PstEg, eg);
  EXPECT_TRUE(b.IsValid());
}

// Compares a key and sums updated step by step with those built from scratch by the reader.
TEST_F(PstFixture, PlayedMoveKeyMatchesFenKey) {
  CBoard played, read;
  ASSERT_TRUE(played.SetFen(StartFen));
  played.PlayMoveText("g1f3");
  ASSERT_TRUE(read.SetFen("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -"));
  EXPECT_EQ(played.Key, read.Key);
  EXPECT_EQ(played.PstMg, read.PstMg);
  EXPECT_EQ(played.PstEg, read.PstEg);
}

TEST(BoardKeys, FullKeyIgnoresSideAndSeedsEmptyBoard) {
  CBoard w, b;
  ASSERT_TRUE(w.SetFen(Kiwipete));
  ASSERT_TRUE(b.SetFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq -"));
  EXPECT_EQ(w.FullKey(), b.FullKey());
  ASSERT_TRUE(b.SetFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQk -"));
  // Only White's queenside right differs here, so castling rights must enter the full key.
  EXPECT_NE(w.FullKey(), b.FullKey());

  CBoard e;
  e.Clear();
  e.Side = Black;
  e.Castling = 0;
  e.EpSquare = 0;
  u64 full = e.FullKey();
  // An empty board does not start from a zero key: its key is a table entry, and the full key
  // combines three entries even with no rights and no en-passant square.
  EXPECT_EQ(e.Key, ZobristKeys[1099 + Black]);
  EXPECT_EQ(full, ZobristKeys[1101] ^ ZobristKeys[1090] ^ ZobristKeys[1024]);
}

TEST(BoardPath, PushPopAndRepetitionCount) {
  CBoard b;
  b.ClearPath();
  for (int i = 0; i < 20; i++) b.PushKey(100 + (i % 3));
  EXPECT_EQ(b.Ply, 20);
  // Key 100 is pushed at i = 0, 3, ..., 18, which makes seven. These 20 pushes also fill the room,
  // so no later 555 is kept.
  EXPECT_EQ(b.RepetitionCount(100), 7);
  // Past the room Ply still counts the distance from the root; the key is
  // not stored, and popping back returns to the stored keys unchanged.
  for (int i = 0; i < 100; i++) b.PushKey(555);
  EXPECT_EQ(b.Ply, 120);
  EXPECT_EQ(b.PathKeys[19], 101u);
  EXPECT_EQ(b.RepetitionCount(555), 0);
  EXPECT_EQ(b.RepetitionCount(100), 7);
  EXPECT_EQ(b.MateScore(-1), 120 - 32000);
  for (int i = 0; i < 101; i++) b.PopKey();
  // Popping 101 of 120 leaves entries 0 to 18; the 101 at index 19 drops out, so its count goes
  // from seven to six.
  EXPECT_EQ(b.Ply, 19);
  EXPECT_EQ(b.RepetitionCount(101), 6);
  b.ClearPath();
  // Slots at or beyond Ply must not be counted, whatever they hold.
  EXPECT_EQ(b.RepetitionCount(0), 0);
  b.PopKey();
  EXPECT_EQ(b.Ply, 0);
}

TEST(BoardScores, MateScoreAndNonPawnCount) {
  CBoard b;
  b.Ply = 3;
  EXPECT_EQ(b.MateScore(1), 32000 - 3);
  // Zero takes the losing branch together with negative arguments; adding Ply makes a later loss
  // score less badly.
  EXPECT_EQ(b.MateScore(0), 3 - 32000);
  EXPECT_EQ(b.MateScore(-1), 3 - 32000);
  ASSERT_TRUE(b.SetFen("4k3/8/1nn5/8/8/8/8/R3K2R b - -"));
  EXPECT_EQ(b.NonPawnCount(), 2);
  b.Side = White;
  EXPECT_EQ(b.NonPawnCount(), 2);
  ASSERT_TRUE(b.SetFen("4k3/8/1n6/8/8/8/8/RQ2K2R b - -"));
  // Black, to move, has one knight against two rooks and a queen, so the result is neither the
  // total nor White's count, and kings are left out.
  EXPECT_EQ(b.NonPawnCount(), 1);
}

TEST(BoardTables, DirectionAndKindByDelta) {
  CBoard b;
  struct Case {
    int delta, dir, kind;
  } cases[] = {
      {34, 17, 80}, {16, 16, 224}, {33, 33, 8}, {0, 0, 0}, {20, 0, 0}, {-17, -17, 208},
      {-119, -17, 80}, {112, 16, 96}, {7, 1, 96}, {-14, -14, 8},
  };
  for (const Case& c : cases) {
    // Differences run from -119 to 119, and adding 120 keeps the index positive. For example 34 is
    // two steps of 17, while 33 is a knight jump and is its own direction; 20 fits no line or jump
    // and gives 0. In these cases a neighbouring square adds 128 to the kind of its line: 80
    // becomes 208 and 96 becomes 224.
    EXPECT_EQ(b.DirByDelta[120 + c.delta], c.dir) << c.delta;
    EXPECT_EQ(b.KindByDelta[120 + c.delta], c.kind) << c.delta;
  }
}

TEST(BoardValid, DetectsBrokenLists) {
  CBoard b;
  ASSERT_TRUE(b.SetFen(Kiwipete));
  EXPECT_TRUE(b.IsValid());
  b.ListIndex[Idx("a2")] = 5;
  EXPECT_FALSE(b.IsValid());
  // Each kind of damage starts from a freshly read position, so one broken field cannot hide
  // whether the next is noticed.
  ASSERT_TRUE(b.SetFen(Kiwipete));
  // Cell 10 lies in the border, which must hold -1; a 0 would look like an empty square.
  b.Board[10] = 0;
  EXPECT_FALSE(b.IsValid());
  ASSERT_TRUE(b.SetFen(Kiwipete));
  b.WhiteKing = Idx("e2");
  EXPECT_FALSE(b.IsValid());
  ASSERT_TRUE(b.SetFen(Kiwipete));
  b.Side = 0;
  EXPECT_FALSE(b.IsValid());
}

TEST(BoardSetEmpty, EmptiesMailboxOnly) {
  CBoard b;
  u64 key = b.Key;
  b.SetEmpty();
  EXPECT_EQ(b.Board[Idx("e1")], 0);
  EXPECT_EQ(b.Board[0], -1);
  EXPECT_EQ(b.Side, Black);
  EXPECT_EQ(b.Castling, 0);
  // Key and lists keep describing the old pieces, so after this call they disagree with the
  // mailbox until a position is set up again.
  EXPECT_EQ(b.Key, key);
  EXPECT_EQ(b.WhiteCount[0], 8);
}

TEST(BoardDefault, ConstructedBoardHoldsStartPosition) {
  CBoard b;
  EXPECT_EQ(Fen(b), std::string(StartFen) + " ");
  EXPECT_TRUE(b.IsValid());
  // A mask is ANDed into the rights: 12 drops both White rights (1 and 2), 11 drops Black's
  // kingside right (4), and 15 keeps all four.
  EXPECT_EQ(b.CastleMask[Idx("e1")], 12);
  EXPECT_EQ(b.CastleMask[Idx("h8")], 11);
  EXPECT_EQ(b.CastleMask[Idx("d4")], 15);
}
