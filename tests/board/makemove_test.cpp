// Make and unmake: exact restoration over many positions, the en-passant
// rule, castling, rights masks, promotions, the fifty counter and null moves.
#include <random>

#include "board_fixture.h"

using namespace boardtest;

namespace {

// Starting points that between them offer castling for both sides, pawns one step from promotion
// and an en-passant capture, so the random games meet the special moves early.
const char* const RestoreFens[] = {
    StartFen,
    Kiwipete,
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "4k3/8/8/3PpP2/8/8/8/4K3 w - e6",
};

// Makes and unmakes every generated move, checking that the state returns.
void CheckAllMovesRestore(CBoard& b) {
  Snapshot before(b);
  MoveList list;
  // The list is generated once and used throughout, which works only because each move is fully
  // taken back before the next is made.
  b.GenAll(list);
  for (int i = 0; i < list.Count; i++) {
    UndoInfo info;
    b.MakeMove(list.Moves[i], info);
    // A failed ASSERT leaves only this helper, not the test that called it, and the move then
    // stays on the board.
    ASSERT_TRUE(b.IsValid()) << Fen(b);
    int mg, eg;
    // Sums counted afresh from the mailbox expose an error in making a move that unmaking would
    // cancel out.
    RecomputedPst(b, mg, eg);
    ASSERT_EQ(b.PstMg, mg);
    ASSERT_EQ(b.PstEg, eg);
    b.UnmakeMove(list.Moves[i], info);
    ASSERT_TRUE(Snapshot(b) == before) << Fen(b) << " " << Text(b, list.Moves[i]);
  }
}

}  // namespace

// Random games from several positions; at every step all moves are made and
// taken back, and the key always equals the key the FEN reader computes.
TEST_F(PstFixture, MakeUnmakeRestoresAlongRandomGames) {
  std::mt19937 rng(7);
  for (const char* fen : RestoreFens) {
    for (int game = 0; game < 3; game++) {
      CBoard b;
      ASSERT_TRUE(b.SetFen(fen));
      for (int ply = 0; ply < 40; ply++) {
        CheckAllMovesRestore(b);
        // A board read from the text has no history, so a key that has drifted during play shows
        // up as a difference.
        CBoard fresh;
        ASSERT_TRUE(fresh.SetFen(Fen(b).c_str()));
        ASSERT_EQ(fresh.Key, b.Key) << Fen(b);
        MoveList list;
        b.GenAll(list);
        std::vector<int> legal;
        for (int i = 0; i < list.Count; i++) {
          UndoInfo info;
          b.MakeMove(list.Moves[i], info);
          // Generated moves may leave the own king attacked. LastMoveLegal judges the side that
          // has just moved, so it has to be asked between make and unmake.
          if (b.LastMoveLegal()) legal.push_back(list.Moves[i]);
          b.UnmakeMove(list.Moves[i], info);
        }
        // Checkmate or stalemate ends the game early.
        if (legal.empty()) break;
        UndoInfo info;
        // This move is not taken back; it carries the game to the next ply.
        b.MakeMove(legal[rng() % legal.size()], info);
      }
    }
  }
}

TEST(MakeMove, EnPassantSquareOnlyWhenCapturable) {
  CBoard b;
  b.PlayMoveText("e2e4");
  EXPECT_EQ(b.EpSquare, 0);
  b.PlayMoveText("d7d5");
  EXPECT_EQ(b.EpSquare, 0);  // e4 is not beside d5
  b.PlayMoveText("e4e5");
  b.PlayMoveText("f7f5");
  // Cell 121 is f6: 36 + 5 + 16 * 5. The white pawn on e5 stands beside f5 and can capture, so the
  // square is recorded this time.
  EXPECT_EQ(b.EpSquare, 121);
  int move = FindMove(b, "e5f6");
  ASSERT_NE(move, 0);
  EXPECT_EQ(MoveFlag(move), 12);
  UndoInfo info;
  b.MakeMove(move, info);
  // The captured pawn is on f5, cell 105, one rank behind the target cell 121. Unmake therefore
  // needs CapturedSquare and cannot use the destination.
  EXPECT_EQ(b.Board[105], 0);
  EXPECT_EQ(b.Board[121], WhitePawn);
  EXPECT_TRUE(info.Captured);
  EXPECT_EQ(info.CapturedSquare, 105);
  EXPECT_EQ(info.CapturedPiece, BlackPawn);
  EXPECT_EQ(b.EpSquare, 0);
  b.UnmakeMove(move, info);
  EXPECT_EQ(b.Board[105], BlackPawn);
  EXPECT_EQ(b.EpSquare, 121);
}

TEST(MakeMove, CastlingMovesRookAndClearsRights) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"));
  Snapshot before(b);
  struct Case {
    const char* move;
    const char* rookFrom;
    const char* rookTo;
    int rights;
  } cases[] = {
      {"e1g1", "h1", "f1", 12}, {"e1c1", "a1", "d1", 12}, {"a1b1", nullptr, nullptr, 13}, {"h1h8", nullptr, nullptr, 10},
  };
  for (const Case& c : cases) {
    int move = FindMove(b, c.move);
    ASSERT_NE(move, 0) << c.move;
    UndoInfo info;
    b.MakeMove(move, info);
    // The rights are 1 and 2 for White's kingside and queenside, 4 and 8 for Black's. From 15, a
    // king move leaves 12 and a1b1 leaves 13. The capture h1h8 touches two rook corners and clears
    // 1 and 4, leaving 10.
    EXPECT_EQ(b.Castling, c.rights) << c.move;
    if (c.rookFrom) {
      EXPECT_EQ(b.Board[Idx(c.rookFrom)], 0);
      EXPECT_EQ(b.Board[Idx(c.rookTo)], WhiteRook);
      // Skipping two characters of the move text leaves the name of the king's target square.
      EXPECT_EQ(b.Board[Idx(c.move + 2)], WhiteKingCode);
    }
    b.UnmakeMove(move, info);
    EXPECT_TRUE(Snapshot(b) == before) << c.move;
  }
  // The turn can be switched by hand because the side to move is not part of Key.
  b.Side = Black;
  int move = FindMove(b, "e8c8");
  UndoInfo info;
  b.MakeMove(move, info);
  EXPECT_EQ(b.Board[Idx("d8")], BlackRook);
  EXPECT_EQ(b.Castling, 3);
}

TEST(MakeMove, PromotionsAndTheirUndo) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("r3k3/1P6/8/8/8/8/8/4K3 w - -"));
  Snapshot before(b);
  int push = FindMove(b, "b7b8q");
  UndoInfo info;
  b.MakeMove(push, info);
  EXPECT_TRUE(info.Promoted);
  EXPECT_EQ(b.Board[Idx("b8")], WhiteQueen);
  // A promotion moves the piece between lists: the pawn list empties while the queen list gains an
  // entry.
  EXPECT_EQ(b.WhiteCount[0], 0);
  EXPECT_EQ(b.WhiteCount[4], 1);
  b.UnmakeMove(push, info);
  EXPECT_TRUE(Snapshot(b) == before);

  // Here unmake must reverse two changes at once, turning the knight back into a pawn and
  // returning the rook to a8.
  int capture = FindMove(b, "b7a8n");
  b.MakeMove(capture, info);
  EXPECT_EQ(b.Board[Idx("a8")], WhiteKnight);
  EXPECT_EQ(b.BlackCount[3], 0);
  b.UnmakeMove(capture, info);
  EXPECT_EQ(b.Board[Idx("b7")], WhitePawn);
  EXPECT_EQ(b.Board[Idx("a8")], BlackRook);
  EXPECT_TRUE(Snapshot(b) == before);
}

TEST(MakeMove, CapturedPieceReturnsAtEndOfItsList) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("4k3/8/8/8/8/1r6/8/rK5r w - -"));
  // The rooks start as a1, h1, b3. Capturing a1 moves h1 and b3 down, and unmake appends a1,
  // giving h1, b3, a1. Code that walks a list must not rely on its order surviving make and
  // unmake.
  ASSERT_EQ(b.BlackRooks[0], Idx("a1"));
  int move = FindMove(b, "b1a1");
  UndoInfo info;
  b.MakeMove(move, info);
  b.UnmakeMove(move, info);
  EXPECT_EQ(b.BlackRooks[0], Idx("h1"));
  EXPECT_EQ(b.BlackRooks[1], Idx("b3"));
  EXPECT_EQ(b.BlackRooks[2], Idx("a1"));
  EXPECT_TRUE(b.IsValid());
}

TEST(MakeMove, FiftyCounter) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("4k3/8/8/3p4/4P3/8/8/1N2K3 w - -"));
  // Set by hand, since SetFen resets the counter to 0.
  b.Fifty = 10;
  struct Case {
    const char* move;
    int fifty;
  } cases[] = {{"b1c3", 11}, {"e4e5", 0}, {"e4d5", 0}};
  for (const Case& c : cases) {
    UndoInfo info;
    int move = FindMove(b, c.move);
    b.MakeMove(move, info);
    EXPECT_EQ(b.Fifty, c.fifty) << c.move;
    b.UnmakeMove(move, info);
    // Two of the moves reset the counter, so the old value can only come back from the undo
    // record, not by counting down.
    EXPECT_EQ(b.Fifty, 10);
  }
}

TEST(MakeMove, NullMove) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("4k3/8/8/3PpP2/8/8/8/4K3 w - e6"));
  b.Fifty = 7;
  u64 key = b.Key;
  UndoInfo info;
  b.MakeNull(info);
  EXPECT_EQ(b.Side, Black);
  EXPECT_EQ(b.EpSquare, 0);
  // A null move restarts the counter and gives up the en-passant square; UnmakeNull brings both
  // back from info.
  EXPECT_EQ(b.Fifty, 0);
  // Neither the side nor the en-passant square changes Key, so positions differing only in these
  // share it.
  EXPECT_EQ(b.Key, key);
  b.UnmakeNull(info);
  EXPECT_EQ(b.Side, White);
  EXPECT_EQ(b.EpSquare, Idx("e6"));
  EXPECT_EQ(b.Fifty, 7);
}

TEST(MakeMove, LegalityAndCheck) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("4k3/4r3/8/8/8/8/4B3/4K3 w - -"));
  EXPECT_FALSE(b.InCheck());
  // The bishop on e2 shields the king from the rook on e7, but the generator still offers its
  // moves; only the test after making one rejects it.
  int pinned = FindMove(b, "e2d3");
  UndoInfo info;
  b.MakeMove(pinned, info);
  EXPECT_FALSE(b.LastMoveLegal());
  b.UnmakeMove(pinned, info);
  int ok = FindMove(b, "e1d1");
  b.MakeMove(ok, info);
  EXPECT_TRUE(b.LastMoveLegal());
  b.UnmakeMove(ok, info);
  ASSERT_TRUE(b.SetFen("4k3/4r3/8/8/8/8/8/4K3 w - -"));
  EXPECT_TRUE(b.InCheck());
}
