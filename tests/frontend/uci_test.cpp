// End-to-end tests of the UCI shell: the input loop, the tokenizer, the
// replies that need no search and "position", through the real binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.h"

namespace {

std::vector<std::string> Engine(const std::string& input) {
  e2e::Result r = e2e::RunEngine(input, 30);
  EXPECT_EQ(r.status, 0) << r.out;
  return e2e::Lines(r.out);
}

const std::vector<std::string> UciReply = {
    "id name Velkaro 2.0 QX",
    "id author Quimbel",
    "option name cpus type spin default 1 min 0 max 256",
    "option name threads type spin default 1 min 0 max 256",
    "option name klevel type spin default 1 min 0 max 1",
    "option name mcts_ab type check default true",
    "option name probedepth type spin default 1 min -1 max 10",
    "uciok",
};

// The leaf count of the one perft report line in the output, or -1.
long PerftCount(const std::vector<std::string>& lines) {
  long count = -1;
  int found = 0;
  for (const auto& l : lines)
    if (l.rfind("Total Jugadas ", 0) == 0) {
      count = atol(l.c_str() + 14);
      found++;
    }
  return found == 1 ? count : -1;
}

TEST(UciShell, UciThenIsreadyOnOneLine) {
  std::vector<std::string> expected = UciReply;
  expected.push_back("readyok");
  EXPECT_EQ(Engine("uci isready\n"), expected);
  EXPECT_EQ(Engine("uci\n"), UciReply);
}

TEST(UciShell, SeparatorsGiveEmptyTokensThatAreIgnored) {
  // Three blanks between the words: two empty tokens, no output for them.
  EXPECT_EQ(Engine("isready   isready\n"), (std::vector<std::string>{"readyok", "readyok"}));
  EXPECT_EQ(Engine("\t isready\r\n\n   \n\r\n"), (std::vector<std::string>{"readyok"}));
  EXPECT_EQ(Engine(""), (std::vector<std::string>{}));
}

TEST(UciShell, UnknownWordsAreNamedAndTheLineGoesOn) {
  EXPECT_EQ(Engine("hello isready\nIsReady\n"),
            (std::vector<std::string>{"info string token <hello>", "readyok",
                                      "info string token <IsReady>"}));
}

TEST(UciShell, UnknownOptionLeavesItsValueToTheLoop) {
  EXPECT_EQ(Engine("setoption name Hash value 64\nsetoption name threads value 1 isready\n"),
            (std::vector<std::string>{"info string token <value>", "info string token <64>", "readyok"}));
}

TEST(UciShell, QuitEndsAtOnce) {
  e2e::Result r = e2e::RunEngine("quit isready\nisready\n", 30);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(UciShell, StopAnswersAnEmptyBestmove) {
  EXPECT_EQ(Engine("stop\nisready\n"), (std::vector<std::string>{"bestmove ", "readyok"}));
  EXPECT_EQ(Engine("stop\n"), (std::vector<std::string>{"bestmove "}));
}

TEST(UciShell, StopReplyReachesTheInterfaceAtOnce) {
  // Input stays open and the engine is killed before it can flush at exit:
  // only a reply flushed when written is read.
  FILE* p = popen("(printf 'stop\\n'; sleep 2) | timeout -s KILL 1 " VELKARO_BIN " 2>&1", "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  EXPECT_EQ(out, "bestmove \n");
}

TEST(UciShell, DebugDropsTheRestOfItsLine) {
  EXPECT_EQ(Engine("debug on isready\ndebug off\ndebug\ndebug nothing isready\nisready\n"),
            (std::vector<std::string>{"info string debug mode on", "info string debug mode off",
                                      "readyok"}));
}

TEST(UciShell, OverlongLineKeepsItsHeadAndDropsTheRest) {
  // The word cut by the limit goes with the rest: no bogus token appears.
  std::string line = "isready " + std::string(40000, 'a') + " isready\nisready\n";
  EXPECT_EQ(Engine(line),
            (std::vector<std::string>{"info string line longer than 32767 characters, its end was dropped",
                                      "readyok", "readyok"}));
  // A line of exactly 32767 characters is still whole.
  std::string exact = std::string(32767 - 8, ' ') + "isready\n";
  EXPECT_EQ(Engine(exact + "isready\n"), (std::vector<std::string>{"readyok", "readyok"}));
}

TEST(UciShell, OverlongWordIsCut) {
  std::vector<std::string> lines = Engine(std::string(3000, 'w') + " isready\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "info string token <" + std::string(1023, 'w') + ">");
  EXPECT_EQ(lines[1], "readyok");
}

struct PerftCase {
  const char* commands;  // sets the root position
  int depth;
  long leaves;
};

// Counts from the classic perft positions and from lines played through
// "position ... moves" (castling, en passant and promotion among them).
const PerftCase PerftCases[] = {
    {"position startpos", 3, 8902},
    {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 2, 400},
    {"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
    {"position fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
    {"position fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    {"position fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 2, 2079},
    {"debug kiwipete\ndebug perft 2", 2, 2039},
    {"debug pos3\ndebug perft 3", 3, 2812},
    {"debug pos4\ndebug perft 2", 2, 264},
    {"position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6", 3, 30542},
    {"position startpos moves e2e4 e7e5", 2, 835},
    {"position startpos moves e2e4 d7d5 e4d5 c7c5", 2, 899},
    {"position fen 4k3/1P6/8/8/8/8/8/4K2R w K - 0 1 moves b7b8q", 2, 108},
    {"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1", 2, 470},
    // Unknown and illegal move texts play nothing.
    {"position startpos moves e2e5 xyz e7e8q", 2, 400},
};

TEST(UciPerft, CountsThroughPositionCommands) {
  for (const PerftCase& c : PerftCases) {
    std::string input = std::string(c.commands) + "\n";
    if (input.find("debug perft") == std::string::npos) input += "debug perft " + std::to_string(c.depth) + "\n";
    EXPECT_EQ(PerftCount(Engine(input)), c.leaves) << c.commands;
  }
}

TEST(UciPerft, MissingAndOddDepths) {
  EXPECT_EQ(Engine("debug perft\n"), (std::vector<std::string>{"info string Sintax: debug perft depth"}));
  // A doubled blank gives an empty depth token, read as 0.
  EXPECT_EQ(PerftCount(Engine("position startpos\ndebug perft  1\n")), 0);
  EXPECT_EQ(PerftCount(Engine("position startpos\ndebug perft -3\n")), 0);
  EXPECT_EQ(Engine("debug perft 99\nisready\n"),
            (std::vector<std::string>{"info string perft depth 99 refused, the deepest is 15", "readyok"}));
  // Depths beyond the int range are held to it, not wrapped into small ones.
  for (const char* depth : {"4294967298", "99999999999999999999"})
    EXPECT_EQ(Engine(std::string("debug perft ") + depth + "\n"),
              (std::vector<std::string>{"info string perft depth 2147483647 refused, the deepest is 15"}))
        << depth;
  EXPECT_EQ(PerftCount(Engine("position startpos\ndebug perft -4294967298\n")), 0);
}

TEST(UciPosition, FollowerRules) {
  // "position" alone, and "startpos" followed by a word other than "moves":
  // the word is dropped and what follows is read as commands.
  EXPECT_EQ(PerftCount(Engine("position startpos moves e2e4\nposition\ndebug perft 1\n")), 20);
  EXPECT_EQ(Engine("position startpos go isready\n"), (std::vector<std::string>{"readyok"}));
  // "position moves ..." plays on the current position.
  EXPECT_EQ(PerftCount(Engine("position startpos moves e2e4\nposition moves e7e5\ndebug perft 2\n")), 835);
  // A four-field FEN takes "moves" and the move as its last two fields.
  EXPECT_EQ(PerftCount(Engine("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - moves e2e4\n"
                           "debug perft 1\n")),
            20);
}

TEST(UciPosition, RefusedFenLeavesThePosition) {
  const std::string kiwi = "debug kiwipete\n";
  struct Case {
    const char* command;
    const char* reply;
  } cases[] = {
      {"position fen\n", "info string FEN refused <     >"},
      {"position fen 8/8/8/8/8/8/8/8 w - - 0 1 moves a2a3\n", "info string FEN refused <8/8/8/8/8/8/8/8 w - - 0 1>"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = Engine(kiwi + c.command + "debug perft 1\n");
    ASSERT_GE(lines.size(), 3u) << c.command;
    EXPECT_EQ(lines[1], c.reply);
    EXPECT_EQ(PerftCount(lines), 48) << c.command;
  }
  std::string longFen = "position fen " + std::string(60, '1') + " " + std::string(60, '2') + " w - - 0 1\n";
  std::vector<std::string> lines = Engine(kiwi + longFen + "debug perft 1\n");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "info string FEN longer than 99 characters refused");
  EXPECT_EQ(PerftCount(lines), 48);
}

}  // namespace

namespace {

// "go" through both tree searches: a mate in one is found, a root without a
// legal move (mated or stalemate) answers the null move.
TEST(UciGo, BestmoveOfBothSearches) {
  struct Case {
    const char* position;
    const char* bestmove;
    const char* other;  // a second move that mates as well
  } cases[] = {
      {"position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "bestmove d1d8", ""},
      {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "bestmove 0000", ""},
      {"position fen 3R2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", "bestmove 0000", ""},
      {"position fen k7/8/1K6/2P5/8/8/8/8 w - - 0 1 moves c5c6 a8b8 c6c7 b8a8", "bestmove c7c8q",
       "bestmove c7c8r"},
  };
  for (const char* searcher : {"true", "false"})
    for (const Case& c : cases) {
      std::string input = std::string("setoption name mcts_ab value ") + searcher + "\n" + c.position +
                          "\ngo depth 1\nisready\n";
      std::vector<std::string> lines = Engine(input);
      ASSERT_GE(lines.size(), 2u) << input;
      const std::string& best = lines[lines.size() - 2];
      EXPECT_TRUE(best == c.bestmove || best == c.other) << input << best;
      EXPECT_EQ(lines.back(), "readyok");
    }
}

}  // namespace
