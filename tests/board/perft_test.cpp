// Perft regression counts (public positions, counts from an independent
// engine), the timed perft line, the "salida.epd" pass and the diagram.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "board_fixture.h"

using namespace boardtest;

namespace {

// Checks the board's move generation by counting leaf positions and its text output by exact
// comparison. Each count test loads a FEN, zeroes PerftLeaves, runs Perft and compares the total
// with a known number; the order matters because Perft adds to that counter. The other tests
// capture stdout, or read back a temporary file, and compare what the perft commands and the
// diagram print.
struct PerftCase {
  const char* fen;
  int depth;
  // Number of legal move sequences exactly depth plies long: from Start at depth 2, 20 * 20 = 400.
  long long leaves;
};

const char* const Pos3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
// White begins in check from the bishop on b6, which is why depth 1 has only 6 moves.
const char* const Pos4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
// The d7 pawn can capture on c8 at once, and each of the four promotion pieces counts as a
// separate move.
const char* const Pos5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
const char* const Pos6 = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
const char* const Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const Kiwi = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// Shallow enough for every build, sanitizers included.
const PerftCase Quick[] = {
    {Start, 1, 20},    {Start, 2, 400},    {Start, 3, 8902},   {Start, 4, 197281}, {Kiwi, 1, 48},
    {Kiwi, 2, 2039},   {Kiwi, 3, 97862},   {Pos3, 1, 14},      {Pos3, 2, 191},     {Pos3, 3, 2812},
    {Pos3, 4, 43238},  {Pos4, 1, 6},       {Pos4, 2, 264},     {Pos4, 3, 9467},    {Pos5, 1, 44},
    {Pos5, 2, 1486},   {Pos5, 3, 62379},   {Pos6, 1, 46},      {Pos6, 2, 2079},    {Pos6, 3, 89890},
};

// Picks up each position at the depth after its last one in Quick.
const PerftCase Deep[] = {
    {Start, 5, 4865609},   {Start, 6, 119060324}, {Kiwi, 4, 4085603},   {Kiwi, 5, 193690690},
    {Pos3, 5, 674624},     {Pos4, 4, 422333},     {Pos4, 5, 15833292},  {Pos5, 4, 2103487},
    {Pos5, 5, 89941194},   {Pos6, 4, 3894594},    {Pos6, 5, 164075551},
};

void CheckPerft(const PerftCase& c) {
  // The board outlives the call, so SetFen has to replace everything the previous case left on it.
  static CBoard b;
  ASSERT_TRUE(b.SetFen(c.fen));
  // Perft must take back every move it makes; a difference from this text afterwards means an undo
  // left something changed.
  std::string before = Fen(b);
  b.PerftLeaves = 0;
  b.Perft(c.depth);
  EXPECT_EQ((long long)b.PerftLeaves, c.leaves) << c.fen << " depth " << c.depth;
  EXPECT_EQ(Fen(b), before);
  EXPECT_TRUE(b.IsValid());
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. The flush
// pushes buffered stdio text out before the capture ends; otherwise it could be missing from the
// result.
std::string Captured(void (*run)(CBoard&), CBoard& b) {
  testing::internal::CaptureStdout();
  run(b);
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

}  // namespace

class PerftQuick : public ::testing::TestWithParam<PerftCase> {};
TEST_P(PerftQuick, Counts) { CheckPerft(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Classic, PerftQuick, ::testing::ValuesIn(Quick));

class PerftSlow : public ::testing::TestWithParam<PerftCase> {};
TEST_P(PerftSlow, Counts) { CheckPerft(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Classic, PerftSlow, ::testing::ValuesIn(Deep));

TEST(Perft, DepthZeroCountsNothing) {
  CBoard b;
  b.PerftLeaves = 0;
  b.Perft(0);
  EXPECT_EQ(b.PerftLeaves, 0);
}

// Castling into or through check and en-passant captures that expose the
// king are not counted.
TEST(Perft, CountsOnlyLegalSpecialMoves) {
  // In the fifth position e6 and five king steps make 6. Capturing en passant would clear both
  // pawns from the fifth rank and open the line from the h5 rook to the a5 king.
  struct Case {
    const char* fen;
    long long leaves;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", 26},  // both castlings
      {"4k3/8/8/8/8/8/8/R3K2R w - -", 24},
      {"5r2/4k3/8/8/8/8/8/R3K2R w KQ -", 23},  // f1 attacked: no O-O, no Kf1, no Kf2
      {"6r1/4k3/8/8/8/8/8/R3K2R w KQ -", 25},  // g1 attacked: O-O made, rejected
      {"4k3/8/8/K2pP2r/8/8/8/8 w - d6", 6},    // exd6 would expose the king
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 7},    // exd6 counted
  };
  for (const Case& c : cases) {
    CBoard b;
    ASSERT_TRUE(b.SetFen(c.fen)) << c.fen;
    b.PerftLeaves = 0;
    b.Perft(1);
    EXPECT_EQ((long long)b.PerftLeaves, c.leaves) << c.fen;
  }
}

TEST(Perft, CommandLine) {
  CBoard b;
  // A new board already holds the start position, hence 8902 leaves at depth 3.
  std::string out = Captured([](CBoard& x) { x.PerftCommand(3); }, b);
  long long leaves = -1, ms = -1, nps = -1;
  ASSERT_EQ(sscanf(out.c_str(), "Total Jugadas %lld en %lld nps=%lld\n", &leaves, &ms, &nps), 3) << out;
  EXPECT_EQ(leaves, 8902);
  EXPECT_GT(ms, 0);
  // Integer quotient of the two printed numbers: 8902 leaves in 4 ms would print 2225.
  EXPECT_EQ(nps, leaves / ms);
  // Whitespace in a sscanf format also matches nothing, so the final newline needs its own check.
  EXPECT_EQ(out.back(), '\n');
  // Within the clock's resolution the elapsed time reads 1000.
  // A millisecond may tick over during one call; not during all of them.
  bool sawResolutionRule = false;
  for (int i = 0; i < 20 && !sawResolutionRule; i++) {
    out = Captured([](CBoard& x) { x.PerftCommand(0); }, b);
    // The total must be 0 although the same board has just counted 8902, so the command has to
    // restart the counter itself.
    sawResolutionRule = out == "Total Jugadas 0 en 1000 nps=0\n";
  }
  EXPECT_TRUE(sawResolutionRule) << out;
}

TEST(Perft, CounterHoldsCountsBeyond32Bits) {
  CBoard b;
  b.PerftLeaves = (int64_t)INT_MAX;
  // Perft adds its 20 opening moves to the preset value, giving 2147483667, which a 32-bit int
  // cannot hold.
  b.Perft(1);
  EXPECT_EQ(b.PerftLeaves, (int64_t)INT_MAX + 20);
}

TEST(Perft, SalidaFilePass) {
  char dir[] = "/tmp/velkaro_perft_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  // TestPerft opens "salida.epd" relative to the working directory, so the test moves into an
  // empty one; the first run then finds no file and must report 0.
  ASSERT_EQ(chdir(dir), 0);
  CBoard b;
  std::string missing = Captured([](CBoard& x) { x.TestPerft(); }, b);
  FILE* f = fopen("salida.epd", "w");
  ASSERT_NE(f, nullptr);
  // Lines the FEN reader refuses are named, and neither run nor counted.
  fprintf(f, "%s\nno fen at all\r\n%s bm e4;\n\n", Start, Kiwi);
  std::string longLine(400, 'x');  // read in pieces of 149 characters
  fprintf(f, "%s\n", longLine.c_str());
  fclose(f);
  std::string ran = Captured([](CBoard& x) { x.TestPerft(); }, b);
  remove("salida.epd");
  // The directory is restored before the output checks, so a failure there cannot leave later
  // tests in a deleted directory. The file goes first because rmdir removes only empty
  // directories.
  EXPECT_EQ(chdir(cwd), 0);
  rmdir(dir);
  int ms = -1;
  long count = -1;
  ASSERT_EQ(sscanf(missing.c_str(), "tiempo %d perft = %ld\n", &ms, &count), 2) << missing;
  EXPECT_EQ(count, 0);
  const std::string refused = "info string testperft: FEN refused <";
  // The refusals come in file order: the text line without its line ending, the empty line, then
  // the 400 characters as 149 + 149 + 102.
  const std::string reports = refused + "no fen at all>\n" + refused + ">\n" + refused + std::string(149, 'x') +
                              ">\n" + refused + std::string(149, 'x') + ">\n" + refused + std::string(102, 'x') +
                              ">\n";
  ASSERT_EQ(ran.substr(0, reports.size()), reports) << ran;
  ASSERT_EQ(sscanf(ran.c_str() + reports.size(), "tiempo %d perft = %ld\n", &ms, &count), 2) << ran;
  // Start and Kiwi are the two accepted lines; the trailing "bm e4;" does not make the reader
  // refuse Kiwi.
  EXPECT_EQ(count, 2);
  EXPECT_GE(ms, 0);
}

TEST(Display, StartDiagram) {
  CBoard b;
  FILE* f = tmpfile();
  ASSERT_NE(f, nullptr);
  b.Display(f);
  rewind(f);
  std::string text;
  char buf[256];
  while (fgets(buf, sizeof(buf), f)) text += buf;
  fclose(f);
  const std::string border = "       +---+---+---+---+---+---+---+---+\n";
  // Rank 8 comes first; black pieces stand between dashes, white ones between angle brackets.
  std::string want = "\n" + border;
  want += "    8  |-R-|-N-|-B-|-Q-|-K-|-B-|-N-|-R-|\n" + border;
  want += "    7  |-P-|-P-|-P-|-P-|-P-|-P-|-P-|-P-|\n" + border;
  for (int r = 6; r >= 3; r--)
    want += "    " + std::to_string(r) + "  | . | . | . | . | . | . | . | . |\n" + border;
  want += "    2  |<P>|<P>|<P>|<P>|<P>|<P>|<P>|<P>|\n" + border;
  want += "    1  |<R>|<N>|<B>|<Q>|<K>|<B>|<N>|<R>|\n" + border;
  want += "         a   b   c   d   e   f   g   h\n\nWhite to move.\n";
  EXPECT_EQ(text, want);
  b.Side = Black;
  testing::internal::CaptureStdout();
  b.Print();
  fflush(stdout);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Black to move.\n"), std::string::npos);
}
