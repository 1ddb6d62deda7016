// FEN reading and writing (plain and mirrored), refusal of positions the
// board cannot hold, lenient reading of odd text, move text and SAN.
#include <random>

#include "board_fixture.h"

using namespace boardtest;

// The written form has no move counters and ends in a blank after the en-passant field, so the
// texts here carry that blank too.
TEST(Fen, RoundTripsOfWrittenForm) {
  const char* texts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b Kq - ",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - ",
      "4k3/8/8/3PpP2/8/8/8/4K3 w - e6 ",
      "4k3/8/8/8/4P3/8/8/4K3 b - e3 ",
      "7k/8/8/8/8/8/8/K7 w Qk - ",
  };
  // The reader does not check these fields against the pieces: Qk comes back from a board without
  // rooks, and e3 although no black pawn could capture there.
  for (const char* t : texts) {
    CBoard b;
    // A value left over from earlier play, to show that reading resets the counter.
    b.Fifty = 9;
    ASSERT_TRUE(b.SetFen(t)) << t;
    EXPECT_EQ(b.Fifty, 0);
    EXPECT_EQ(Fen(b), t);
    EXPECT_TRUE(b.IsValid());
  }
}

// The side stays as it was unless w or b is read. In the castling field stray letters are skipped,
// but a dash or an extra blank ends it, so "-K" gives no rights. An unreadable en-passant square
// counts as none.
TEST(Fen, LenientReadingOfFields) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {StartFen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - "},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - "},
      {"4k3/8/8/3PpP2/8/8/8/4K3 w -   e6 12 40", "4k3/8/8/3PpP2/8/8/8/4K3 w - e6 "},
      {"4k3/8/8/8/8/8/8/4K3 b KxQ -", "4k3/8/8/8/8/8/8/4K3 b KQ - "},
      {"4k3/8/8/8/8/8/8/4K3 b -K -", "4k3/8/8/8/8/8/8/4K3 b - - "},
      {"4k3/8/8/8/8/8/8/4K3 b KQ z9", "4k3/8/8/8/8/8/8/4K3 b KQ - "},
      {"4k3/8/8/8/8/8/8/4K3 b KQ", "4k3/8/8/8/8/8/8/4K3 b KQ - "},
      {"4k3/8/8/8/8/8/8/4K3 b", "4k3/8/8/8/8/8/8/4K3 b - - "},
      {"4k3/8/8/8/8/8/8/4K3", "4k3/8/8/8/8/8/8/4K3 w - - "},          // side kept
      {"4k3/8/8/8/8/8/8/4K3 x KQ -", "4k3/8/8/8/8/8/8/4K3 w KQ - "},  // side kept
      {"4k3/8/8/8/8/8/8/4K3 b  KQ -", "4k3/8/8/8/8/8/8/4K3 b - - "},  // one blank only before castling
      {"4k3/8/8/8/8/8/8/4K3 b xKQ -", "4k3/8/8/8/8/8/8/4K3 b KQ - "},
      {"4k3/8/8/8/8/8/8/4K091x3 w - -", "4k3/8/8/8/8/8/8/4K3 w - - "},  // stray characters skipped
      // An overlong rank runs on into the rank above it, replacing what stands
      // there; past h8 its letters are dropped. The ranks below start later.
      {"4k3/8/8/8/8/8/8/4K3pppp w - -", "4k3/8/8/8/8/8/pppp4/4K3 w - - "},
      {"4k3pppp/8/8/8/8/8/8/4K3 w - -", "4k3/8/8/8/8/8/K7/8 w - - "},
      {"8/4k3PP/8/8/8/8/8/4K3 w - -", "PP6/4k3/8/8/8/8/8/6K1 w - - "},
      {"r3k3/8P/8/8/8/8/8/4K3 w - -", "P3k3/8/8/8/8/8/8/5K2 w - - "},
      {"4k3/8/8/8/8/8/8/4K3/pppp w - -", "4k3/8/8/8/8/8/8/4K3 w - - "},  // a ninth rank
  };
  // The reading position is not reset at a slash, so surplus squares shift the ranks that follow.
  // In "r3k3/8P/..." the P after eight blanks lands on a8 and replaces the rook; that one surplus
  // square then moves the king from e1 to f1. Four surplus pawns on the top rank are dropped but
  // still move it from e1 to a2.
  for (const Case& c : cases) {
    CBoard b;  // white to move before each
    ASSERT_TRUE(b.SetFen(c.in)) << c.in;
    EXPECT_EQ(Fen(b), c.out) << c.in;
    EXPECT_TRUE(b.IsValid()) << c.in;
    // Key and sums follow the pieces read, as for the clean text.
    CBoard clean;
    ASSERT_TRUE(clean.SetFen(c.out));
    // A piece that was overwritten, such as the rook on a8, must leave no trace in the key.
    EXPECT_EQ(b.Key, clean.Key) << c.in;
    EXPECT_EQ(b.PstMg, clean.PstMg) << c.in;
    EXPECT_EQ(b.PstEg, clean.PstEg) << c.in;
  }
}

TEST(Fen, EnPassantFromTextStaysWhilePlayedStepDropsIt) {
  CBoard read, played;
  ASSERT_TRUE(read.SetFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"));
  EXPECT_EQ(read.EpSquare, Idx("e3"));
  // No black pawn stands on d4 or f4, so the played double step records no square, while the
  // reader keeps the e3 it was given. The same position can therefore have two texts.
  played.PlayMoveText("e2e4");
  EXPECT_EQ(Fen(played), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - ");
  EXPECT_NE(Fen(read), Fen(played));
}

// Positions the lists cannot hold are refused and leave the board as it was.
TEST(Fen, RefusesPositionsTheBoardCannotHold) {
  // Each side needs exactly one king, and the lists have room for eight pawns, ten knights and
  // nine queens. The rows of N and q go just past that: 8 + 3 knights and 8 + 2 queens.
  const char* bad[] = {
      "",
      "8/8/8/8/8/8/8/8 w - -",
      "4k3/8/8/8/8/8/8/8 w - -",
      "4k3/8/8/8/8/8/8/3KK3 w - -",
      "4k3/P7/PPPPPPPP/8/8/8/8/4K3 w - -",
      "4k3/8/NNNNNNNN/NNN5/8/8/8/4K3 w - -",
      "4k3/8/qqqqqqqq/qq6/8/8/8/4K3 w - -",
      "kkkkkkkk/8/8/8/8/8/8/4K3 w - -",
      "4k3/PPPPPPPPPPP/8/8/8/8/8/4K3 w - -",  // the excess lands on rank 8: eleven pawns
      "r3k3/8k/8/8/8/8/8/4K3 w - -",          // the spill replaces the rook: two black kings
  };
  CBoard b;
  ASSERT_TRUE(b.SetFen(Kiwipete));
  std::string before = Fen(b);
  // The text does not show the key, so it is compared separately to catch a refusal that came
  // after a partial update.
  u64 key = b.Key;
  for (const char* fen : bad) {
    EXPECT_FALSE(b.SetFen(fen)) << fen;
    EXPECT_EQ(Fen(b), before) << fen;
    EXPECT_EQ(b.Key, key) << fen;
    EXPECT_FALSE(b.SetFenMirrored(fen)) << fen;
    EXPECT_EQ(Fen(b), before) << fen;
  }
  EXPECT_TRUE(b.IsValid());
  EXPECT_FALSE(b.SetFen(nullptr));
  // The largest counts that must still be accepted; they pin the limits from the other side.
  EXPECT_TRUE(b.SetFen("4k3/8/NNNNNNNN/NN6/8/8/8/4K3 w - -"));  // ten knights fit
  EXPECT_TRUE(b.SetFen("4k3/8/QQQQQQQQ/Q7/8/8/8/4K3 w - -"));   // nine queens fit
}

// Random text of any length never breaks the reader: either refused with
// the position untouched, or read into a consistent board.
TEST(Fen, RandomTextNeverBreaksTheBoard) {
  // A fixed seed repeats the same texts in each run, so a failure can be reproduced.
  std::mt19937 rng(11);
  const char alphabet[] = "pnbrqkPNBRQK12345678/ -wbKQkqabcdefgh09x\t";
  CBoard b;
  for (int i = 0; i < 3000; i++) {
    std::string text;
    // One text in ten may reach 1999 characters, the others stay below 90.
    int len = (int)(rng() % (i % 10 == 0 ? 2000 : 90));
    // The last array element is the terminating zero; drawing it would cut the text short when it
    // is passed as a C string.
    for (int j = 0; j < len; j++) text += alphabet[rng() % (sizeof(alphabet) - 1)];
    // Pure random text seldom holds exactly one king of each colour. Starting every third text
    // with a valid placement lets the reader get to the later fields and to spilling ranks.
    if (i % 3 == 0) text = "4k3/8/8/8/8/8/8/4K3" + text;
    std::string before = Fen(b);
    if (b.SetFen(text.c_str())) {
      ASSERT_TRUE(b.IsValid()) << text;
      b.PerftLeaves = 0;
      // Two plies of making and unmaking moves show whether an odd but accepted position also
      // survives play.
      b.Perft(2);
      ASSERT_TRUE(b.IsValid()) << text;
    } else {
      ASSERT_EQ(Fen(b), before);
    }
    char out[96];
    b.GetFen(out);
    // The longest text has 64 pieces and 7 slashes, then " w", " KQkq", " e3" and a blank: 71 + 2
    // + 5 + 3 + 1 = 82, which with the terminator fits the buffer of 96.
    ASSERT_LE(strlen(out), 82u);
  }
}

TEST(Fen, MirroredReading) {
  CBoard b;
  ASSERT_TRUE(b.SetFenMirrored(StartFen));
  // Mirroring swaps the ranks top to bottom together with the colours, so the start position keeps
  // its placement and only the side to move changes.
  EXPECT_EQ(Fen(b), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - ");
  ASSERT_TRUE(b.SetFenMirrored("4k3/8/8/3PpP2/8/8/8/R3K3 w Qk e6"));
  // The white rook on a1 becomes a black one on a8, Qk turns into Kq, and e6 is reflected to e3.
  EXPECT_EQ(Fen(b), "r3k3/8/8/8/3pPp2/8/8/4K3 b Kq e3 ");
  EXPECT_TRUE(b.IsValid());
  EXPECT_FALSE(b.SetFenMirrored("8/8/8/8/8/8/8/8 w - -"));
}

TEST(MoveText, PromotionLetterFromTheBoard) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("3k4/4P3/8/8/8/8/8/K7 w - -"));
  int move = FindMove(b, "e7e8q");
  ASSERT_NE(move, 0);
  UndoInfo info;
  b.MakeMove(move, info);
  // The letter is written only while a pawn stands on the from square. After the move e7 is empty,
  // so the text of a promotion must be taken before making it or after unmaking it.
  EXPECT_EQ(Text(b, move), "e7e8");
  b.UnmakeMove(move, info);
  EXPECT_EQ(Text(b, move), "e7e8q");
  EXPECT_EQ(Text(b, FindMove(b, "e7e8n")), "e7e8n");
  // 16646 is 4 * 4096 + 4 * 64 + 6: flag 4, from e1, to g1. The text needs no piece on e1.
  EXPECT_EQ(Text(b, 16646), "e1g1");
}

TEST(MoveText, PlayMoveText) {
  CBoard b;
  ASSERT_TRUE(b.SetFen("3k4/4P3/8/8/8/8/8/4K2R w K -"));
  std::string before = Fen(b);
  // The whole text has to equal that of a generated move: a promotion without its letter, capitals
  // or a trailing blank all play nothing.
  const char* nothing[] = {"e7e8", "e1e3", "", "zz", "e7e8qq", "E1G1", "e1g1 "};
  for (const char* t : nothing) {
    b.PlayMoveText(t);
    EXPECT_EQ(Fen(b), before) << t;
  }
  b.PlayMoveText(nullptr);
  b.PlayMoveText("e1g1");
  EXPECT_EQ(Fen(b), "3k4/4P3/8/8/8/8/8/5RK1 b - - ");
  // A move that leaves the own king attacked is played all the same.
  ASSERT_TRUE(b.SetFen("4k3/4r3/8/8/8/8/4B3/4K3 w - -"));
  b.PlayMoveText("e2d3");
  EXPECT_EQ(Fen(b), "4k3/4r3/8/8/8/3B4/8/4K3 b - - ");
  // The square comes from the third and fourth characters and is numbered 8 * file + rank, here 26
  // for d3. Idx counts the other way round, file + 8 * rank, so the two must not be mixed.
  EXPECT_EQ(SquareFromText("e2d3"), 8 * 3 + 2);
  EXPECT_EQ(SquareFromText("e2"), -1);
}

// Matching is loose in places and strict in others. A check sign is accepted without a check, a
// capture may omit the x, and a promotion without a letter means a queen. When several pieces fit,
// as in "Nd2" with knights on b1 and f3, the first generated move wins; a file or rank hint that
// fits no piece gives no move.
TEST(San, Patterns) {
  struct Case {
    const char* fen;
    const char* san;
    const char* move;  // nullptr: no move
  } cases[] = {
      {"4k3/8/8/8/4n3/3P4/8/4K3 w - -", "e4", "d3e4"},
      {StartFen, "e4", "e2e4"},
      {StartFen, "e4+", "e2e4"},
      {StartFen, "Nf3", "g1f3"},
      {StartFen, "Nf3+", "g1f3"},
      {StartFen, "Ng1f3", "g1f3"},
      {StartFen, "e2e4", nullptr},
      {StartFen, "Ng1f3+", nullptr},
      {StartFen, "N", nullptr},
      {StartFen, "Nf3xxxxx", nullptr},
      {StartFen, "Ke2", nullptr},
      {StartFen, "Pe4", nullptr},
      {StartFen, "", nullptr},
      {"3r1k2/4P3/8/8/8/8/8/4K3 w - -", "e8", "e7e8q"},
      {"3r1k2/4P3/8/8/8/8/8/4K3 w - -", "exd8", "e7d8q"},
      {"3r1k2/4P3/8/8/8/8/8/4K3 w - -", "exd8=N", "e7d8n"},
      {"3r1k2/4P3/8/8/8/8/8/4K3 w - -", "exd8=R+", "e7d8r"},
      {"3r1k2/4P3/8/8/8/8/8/4K3 w - -", "e8=B", "e7e8b"},
      {"3r1k2/4P3/8/8/8/8/8/4K3 w - -", "e8=B+", "e7e8b"},
      {"3r1k2/4P3/8/8/8/8/8/4K3 w - -", "e8=K", nullptr},
      {"3r1k2/4P3/8/8/8/8/8/4K3 w - -", "e5xd6", nullptr},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "Nbd2", "b1d2"},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "Nfd2", "f3d2"},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "Nd2", "b1d2"},
      {"4k3/8/8/8/8/5N2/8/4K3 w - -", "Nbd2", nullptr},
      {"4k3/8/8/8/8/8/8/1N2KN2 w - -", "N1d2", "b1d2"},
      {"4k3/8/8/8/8/8/3p4/1N2KN2 w - -", "Nbxd2", "b1d2"},
      {"4k3/8/8/8/8/8/3p4/1N2KN2 w - -", "Nfxd2+", "f1d2"},
      {"4k3/8/8/8/8/8/3p4/1N2KN2 w - -", "Nxd2", "b1d2"},
      {"4k3/8/8/8/3p4/4P3/8/4K3 w - -", "exd4", "e3d4"},
      {"4k3/8/8/8/3p4/4P3/8/4K3 w - -", "exd4e", "e3d4"},
      {"4k3/4r3/8/8/8/8/4B3/4K3 w - -", "Bd3", nullptr},  // pinned
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "O-O", "e8g8"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "O-O-O#", "e8c8"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "O-O+", "e1g1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq -", "O-O", nullptr},
      {"r3k1r1/8/8/8/8/8/8/R3K2R w KQkq -", "O-O", "e1g1"},  // lands in check, still returned
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "O-O-O-O", nullptr},
  };
  for (const Case& c : cases) {
    CBoard b;
    ASSERT_TRUE(b.SetFen(c.fen)) << c.fen;
    std::string before = Fen(b);
    int move = b.ParseSan(c.san);
    // Parsing must leave the position as it found it, including when no move is returned.
    EXPECT_EQ(Fen(b), before);
    if (c.move == nullptr) {
      EXPECT_EQ(move, 0) << c.fen << " " << c.san;
    } else {
      EXPECT_EQ(move, FindMove(b, c.move)) << c.fen << " " << c.san << " gave " << (move ? Text(b, move) : "0");
      // FindMove gives 0 for an unknown text, so a mistyped case would otherwise pass as 0 equal
      // to 0.
      EXPECT_NE(move, 0);
    }
  }
  CBoard b;
  EXPECT_EQ(b.ParseSan(nullptr), 0);
}
