// End-to-end tests of the "debug" family and the test-suite runs, each in a
// directory of its own (the runs write their result files there).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "e2e.h"

namespace {

using Lines = std::vector<std::string>;

// Whole-text match: '#' stands for one or more digits, '*' for any text.
bool Matches(const char* s, const char* p) {
  // The pattern's end matches only the text's end, so a longer text with a matching head is
  // refused.
  if (!*p) return !*s;
  // Tries the empty text first, then lets '*' take one character more at a time. Line ends count
  // as characters too, so one pattern can cover a whole report.
  if (*p == '*') return Matches(s, p + 1) || (*s && Matches(s + 1, p));
  if (*p == '#') {
    // A '#' needs at least one digit, then takes the whole run and gives none back: "#:#" matches
    // "16:27", but a pattern with a digit right after '#' matches nothing.
    if (!isdigit((unsigned char)*s)) return false;
    while (isdigit((unsigned char)s[1])) s++;
    return Matches(s + 1, p + 1);
  }
  return *s == *p && Matches(s + 1, p + 1);
}
bool Matches(const std::string& s, const char* p) { return Matches(s.c_str(), p); }

// The C library's text for the ratio 0 / 0 that an empty run prints.
std::string NanText() {
  // volatile keeps the division at run time. Whether the C library prints the result with a sign
  // depends on the platform, so the expected text is computed here and not written as a constant.
  volatile int zero = 0;
  char text[32];
  snprintf(text, sizeof text, "%f", (double)zero / (zero + zero));
  return text;
}

// Every test gets a fresh directory, and each Output call starts a new engine run in it. Files
// therefore last from one call to the next within a test, while the position and the options do
// not.
class DebugRun : public ::testing::Test {
 protected:
  // mkdtemp overwrites the six X in place, so this must be a writable array; afterwards it holds
  // the real path.
  char Dir[64] = "/tmp/velkaro_debug_XXXXXX";

  // A fatal failure here skips the test body.
  void SetUp() override { ASSERT_NE(mkdtemp(Dir), nullptr); }
  void TearDown() override {
    std::string cmd = std::string("rm -rf '") + Dir + "'";
    if (system(cmd.c_str()) != 0) ADD_FAILURE();
  }
  std::string Path(const char* name) const { return std::string(Dir) + "/" + name; }
  // The ASSERT below returns from the function it stands in, which therefore has to be void; it
  // ends Write, not the calling test.
  void Write(const char* name, const std::string& text) const {
    FILE* f = fopen(Path(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
  std::string Read(const char* name) const {
    FILE* f = fopen(Path(name).c_str(), "rb");
    // The marker keeps an absent file apart from an empty one: a test that expects "" also demands
    // that the file exists.
    if (!f) return "<missing>";
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return text;
  }
  std::string Output(const std::string& input) const {
    e2e::Result r = e2e::RunEngine(input, 60, Dir);
    // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal form.
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
  }
  // The output without the tree searches' info lines.
  Lines Filtered(const std::string& input) const {
    Lines kept;
    for (const std::string& l : e2e::Lines(Output(input)))
      if (l.rfind("info score", 0) != 0) kept.push_back(l);
    return kept;
  }
};

TEST_F(DebugRun, PositionsDisplayAndCaseRules) {
  Lines lines = e2e::Lines(Output("debug kiwipete go\ndebug KIWIPETE\ndebug display\ndebug pos3\ndebug pos4\n"));
  // One line for kiwipete, 21 for the board and one each for pos3 and pos4. The "go" behind
  // kiwipete and the upper-case KIWIPETE add none.
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], "info string kiwipete position loaded");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "       +---+---+---+---+---+---+---+---+");
  // Ranks stand two lines apart, so rank 8 at index 3 puts rank 1 at 3 + 2 * 7 = 17. Black pieces
  // are written -R-, white ones <R>.
  EXPECT_EQ(lines[3], "    8  |-R-| . | . | . |-K-| . | . |-R-|");
  EXPECT_EQ(lines[17], "    1  |<R>| . | . | . |<K>| . | . |<R>|");
  EXPECT_EQ(lines[19], "         a   b   c   d   e   f   g   h");
  EXPECT_EQ(lines[21], "White to move.");
  EXPECT_EQ(lines[22], "info string pos3 position loaded");
  EXPECT_EQ(lines[23], "info string pos4 position loaded");
}

TEST_F(DebugRun, ProbesLeaveThePositionAsItWas) {
  // The en-passant square survives the null move of "opt".
  Lines lines = e2e::Lines(Output(
      "position fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3\n"
      "debug opt\ndebug SEL\ndebug Opt\ndebug perft 1\n"));
  // One line per command, so "SEL" and "Opt" are accepted in any case, unlike the position names.
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 0; i < 3; i++) EXPECT_TRUE(Matches(lines[i], "Score * Nodes #")) << lines[i];
  // The same score again: the null move was taken back (the node count may
  // differ, the first probe having filled the table).
  EXPECT_EQ(lines[0].substr(0, lines[0].find(" Nodes")), lines[2].substr(0, lines[2].find(" Nodes")));
  // The 31 moves include the capture e5f6 en passant; had the square been lost, there would be 30.
  EXPECT_EQ(lines[3].rfind("Total Jugadas 31 en ", 0), 0u) << lines[3];
}

TEST_F(DebugRun, SymmetryTest) {
  Write("sym.txt",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\n"
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -\n");
  // Three commands give a single line: positions that pass are not reported, and a missing file or
  // file name prints nothing.
  EXPECT_EQ(Output("debug simetry sym.txt\ndebug simetry missing.txt\ndebug simetry\n"), "end of test\n");
  // Pieces the FEN reader refuses are named and not tested; the board ends
  // on the mirror of the last position that was read.
  Write("mixed.txt",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n"
        "not a position\r\n"
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -\n"
        "\n");
  Lines lines = e2e::Lines(Output("debug simetry mixed.txt\ndebug display\n"));
  // Two refusals, the end line and the 21 lines of the board, which starts at index 3.
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], "info string simetry: FEN refused <not a position>");
  EXPECT_EQ(lines[1], "info string simetry: FEN refused <>");
  EXPECT_EQ(lines[2], "end of test");
  // The mirror swaps ranks and colours: rank 4 of the last position, "1R3p1k", becomes rank 5 with
  // a black rook on b, a white pawn on f and a white king on h.
  EXPECT_EQ(lines[11], "    5  | . |-R-| . | . | . |<P>| . |<K>|");
  EXPECT_EQ(lines[23], "Black to move.");
}

TEST_F(DebugRun, DumpTree) {
  Output("debug dumptree\n");
  // Without a search the file is still created, but stays empty.
  EXPECT_EQ(Read("tree.txt"), "");
  Lines lines = Filtered("position startpos\ngo depth 1\ndebug dumptree\n");
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].rfind("bestmove ", 0), 0u);
  std::string tree = Read("tree.txt");
  const std::string root = "Root rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - \n";
  EXPECT_EQ(tree.rfind(root + "\n       +---+", 0), 0u) << tree;
  // substr(9) cuts off "bestmove ", so the move in the dump must be the one that was answered.
  EXPECT_NE(tree.find("White to move.\n" + root + "\nSelected move " + lines[0].substr(9) +
                      "\n\nRoot Node Value:"),
            std::string::npos)
      << tree;
}

TEST_F(DebugRun, PerftFileAndParameterFile) {
  Write("salida.epd",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -\n");
  Write("params.txt", "Param(_Knight,310),\nParam(RookMob,3),\n");
  Lines lines = e2e::Lines(Output(
      "debug testperft\nsetoption name paramfile value params.txt\n"
      "setoption name PARAMFILE value missing.txt\nisready\n"));
  ASSERT_EQ(lines.size(), 4u);
  // The count equals the number of lines in salida.epd; without the file it is 0.
  EXPECT_TRUE(Matches(lines[0], "tiempo # perft = 2")) << lines[0];
  EXPECT_EQ(lines[1], "parameters file successfully loaded");
  EXPECT_EQ(lines[2], "Error loading parameters file.");
  EXPECT_EQ(lines[3], "readyok");
  unlink(Path("salida.epd").c_str());
  lines = e2e::Lines(Output("debug testperft\n"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(Matches(lines[0], "tiempo # perft = 0")) << lines[0];
}

// Five of the six lines count, as the third has neither bm nor am. Castling written with hyphens
// names no move, so "bm O-O" fails whatever is played and "am O-O" passes: 4 solved, 1 failed.
const char* const Suite =
    "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#; id \"scholar\";\n"
    "k7/2P5/1K6/8/8/8/8/8 w - - bm c8=Q# c8=R#;\n"
    "4k3/8/8/8/8/8/8/R3K2R w KQ - c0 \"no solution\";\n"
    "4k3/8/8/8/8/8/8/R3K2R w KQ - bm O-O;\n"
    "4k3/8/8/8/8/8/8/R3K2R w KQ - am O-O;\n"
    "6rk/6pp/3N4/4N3/8/8/8/6K1 w - - bm Ndf7# Nef7#;\n";

TEST_F(DebugRun, TestSuiteReportsAndResultFiles) {
  Write("suite.epd", Suite);
  Lines lines = Filtered("debug testepd 1 suite.epd isready\nisready\n");
  const Lines head = {
      "PARCIAL 0 - 0",
      "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#; id \"scholar\";",
      "bestmove h5f7",
      "PARCIAL 1 - 0",
      "k7/2P5/1K6/8/8/8/8/8 w - - bm c8=Q# c8=R#;",
  };
  // Guards the indexes up to 17; the exact count is checked before 18 and 19 are read.
  ASSERT_GE(lines.size(), 18u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5), head);
  EXPECT_TRUE(lines[5] == "bestmove c7c8q" || lines[5] == "bestmove c7c8r") << lines[5];
  const Lines middle = {
      "info string no bm or am, line skipped",
      "PARCIAL 2 - 0",
      "4k3/8/8/8/8/8/8/R3K2R w KQ - bm O-O;",
  };
  EXPECT_EQ(Lines(lines.begin() + 6, lines.begin() + 9), middle);
  // The tally is printed before each position and so shows the result of the one before it. The
  // moves at 9 and 12 are left unchecked, since the castling positions have no fixed answer.
  EXPECT_EQ(lines[10], "PARCIAL 2 - 1");
  EXPECT_EQ(lines[11], "4k3/8/8/8/8/8/8/R3K2R w KQ - am O-O;");
  EXPECT_EQ(lines[13], "PARCIAL 3 - 1");
  EXPECT_EQ(lines[14], "6rk/6pp/3N4/4N3/8/8/8/6K1 w - - bm Ndf7# Nef7#;");
  EXPECT_TRUE(lines[15] == "bestmove d6f7" || lines[15] == "bestmove e5f7") << lines[15];
  EXPECT_EQ(lines[16], "");
  EXPECT_TRUE(Matches(lines[17], "Nodes # nps # ")) << lines[17];
  ASSERT_EQ(lines.size(), 20u);
  // 4 / (4 + 1) = 0.8.
  EXPECT_TRUE(Matches(lines[18], "Test Finalizado 4 - 1 0.800000 score 0 t=#")) << lines[18];
  EXPECT_EQ(lines[19], "readyok");  // the rest of a debug line is dropped

  // The dates in asctime form, as "Mon Dec 21 16:27:27 2026".
  const char* report =
      "Test suite.epd\nFecha * * # #:#:# #\n\n"
      "Resumen Test suite.epd\nFecha * * # #:#:# #\n\nTiempo #\nBranch Factor 0.000000\n"
      "\nTotal 4 aciertos 1 fallos => 80% \n\nNodes # nps #\n";
  std::string text = Read("testepd.txt");
  // asctime pads a one-digit day with a blank, which the second '*' takes in along with the month.
  EXPECT_TRUE(Matches(text, report)) << text;
  EXPECT_EQ(Read("si.txt"), "");
  EXPECT_EQ(Read("no.txt"), "");
}

TEST_F(DebugRun, SuiteFailuresAndSyntax) {
  const std::string nan = NanText();
  // A missing file touches no result file.
  EXPECT_EQ(Output("debug testepd 1 missing.epd\n"), "Test Finalizado 0 - 0 " + nan + " score 0 t=0\n");
  EXPECT_EQ(Read("testepd.txt"), "<missing>");
  // An empty first line ends the suite before any position.
  Write("empty.epd", std::string("\n") + Suite);
  EXPECT_EQ(Output("debug testepd 1 empty.epd\n"), "\nNodes 0 nps 0 \nTest Finalizado 0 - 0 " + nan + " score 0 t=1\n");
  std::string text = Read("testepd.txt");
  EXPECT_NE(text.find("\nBranch Factor " + nan + "\n\nNodes 0 nps 0\n"), std::string::npos) << text;
  // With no position counted, the report has no line of totals.
  EXPECT_EQ(text.find("Total"), std::string::npos);

  const std::string testepdSyntax =
      "info string Sintax: debug testepd depth(0-50) file.pgn\n"
      "info string Sintax: debug testepd time(miliseg) file.pgn\n";
  // No arguments, no file name, and a doubled blank, which puts an empty token where the file name
  // belongs: each gets the same two lines.
  EXPECT_EQ(Output("debug testepd\ndebug TESTEPD 5\ndebug testepd 5  suite.epd\n"),
            testepdSyntax + testepdSyntax + testepdSyntax);
  EXPECT_EQ(Output("debug sts\n"),
            "info string Sintax: debug sts depth(0-50)\ninfo string Sintax: debug sts time(miliseg)\n");
  EXPECT_EQ(Output("debug testepd 1 " + std::string(250, 'f') + "\n"),
            "info string file name longer than 199 characters refused\n");
}

TEST_F(DebugRun, TodoAndStsRuns) {
  Write("todo.txt", "k7/2P5/1K6/8/8/8/8/8 w - - bm c8=Q# c8=R#;\n");
  Lines lines = Filtered("debug T\n");
  // Tally, position, bestmove, an empty line, the node line and the final line.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "PARCIAL 0 - 0");
  EXPECT_TRUE(Matches(lines[5], "Test Finalizado 1 - 0 1.000000 score 0 t=#")) << lines[5];

  Write("sts1.epd", "k7/2P5/1K6/8/8/8/8/8 w - - bm c8=Q# c8=R#;\n");
  Write("sts3.epd", Suite);
  std::string out = Output("debug sts 1\n");
  const std::string missing = "Test Finalizado 0 - 0 " + NanText() + " score 0 t=0";
  size_t missingRuns = 0;
  for (const std::string& l : e2e::Lines(out)) missingRuns += l == missing;
  // Only sts1.epd and sts3.epd exist; the 12 other runs each end like a run on a missing file.
  EXPECT_EQ(missingRuns, 12u);
  // The total adds up over the files: 1 from sts1.epd and 4 from the suite in sts3.epd.
  EXPECT_EQ(e2e::Lines(out).back(), "Aciertos Totales 5");
}

}  // namespace
