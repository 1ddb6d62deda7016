// Hostile input through the real binary: broken FEN, unknown and illegal
// moves, garbage bytes, overlong lines, options and "go" parameters out of
// range. The engine must neither crash nor hang and must still answer.
#include <gtest/gtest.h>

#include <string>

#include "e2e.h"

namespace {

std::string Garbage() {
  std::string g;
  for (int i = 1; i < 256; i++)
    if (i != '\n') g += (char)i;
  return g + "\n" + std::string("\x00\x01\xff\xfe isready\n", 14);
}

const char* const HostileFens[] = {
    "position fen\n",
    "position fen    \n",
    "position fen 9999999999/pppppppppppppppppppp/8/8/8/8/8/8 w KQkq z9 0 1\n",
    "position fen //////////////// w - -\n",
    "position fen QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/8/8/8/8/k6K w - -\n",
    "position fen pppppppp/pppppppp/8/8/8/8/PPPPPPPP/PPPPPPPP w - -\n",
    "position fen kkkkkkkk/8/8/8/8/8/8/KKKKKKKK w - -\n",
    "position fen 8/8/8/8/8/8/8/8 w - -\n",
    "position fen k7/8/8/8/8/8/8/K7 x KQkq a9\n",
    "position fen k7/8/8/8/8/8/8/R6K w - - moves a1a8 a8a1 h1h2 zz99 e7e8q\n",
    "position fen 4k3/8/8/8/8/8/8/4K3 w KQkq e3 moves e1g1 e1c1\n",
    "position fen P6k/8/8/8/8/8/8/p6K w - -\n",
    "position fen k7/8/8/8/8/8/8/7K b - h3 0 1 moves a8a7\n",
    "position startpos moves e2e4 e2e4 e7e5 e1e2 e8e7 e2e1 e7e8 e1e2 e8e7 e2e1 e7e8\n",
    "position startpos moves\n",
    // Moves are played without a legality test: into check, and taking the king.
    "position fen 4k3/4r3/8/8/8/8/8/4K3 w - - 0 1 moves e1e2\n",
    "position fen 4k3/4r3/8/8/8/8/8/4K3 w - - 0 1 moves e1e2 e7e2 e8e7\n",
    "position startpos fen moves e2e4\n",
    "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves " \
    "a2a4 a7a5 a1a3 a8a6 a3h3 a6h6 h3h6 g7h6 h2h4\n",
};

TEST(Robustness, HostileCommandStreams) {
  std::string input = "uci\n" + Garbage();
  for (const char* fen : HostileFens) input += std::string(fen) + "go depth 1\nisready\n";
  input += "position startpos\n";
  input += "isready " + std::string(100000, 'x') + "\n";
  // The head of this line is all blanks; the "go" in its dropped end never runs.
  input += std::string(40000, ' ') + "go depth 1\n";
  input += "position startpos moves " + std::string(50000, 'e') + "\n";
  input += "setoption name klevel value 99\nsetoption name klevel value -99999999999999\n";
  input += "setoption name probedepth value 999999\nsetoption name probedepth value -50\n";
  input += "setoption name cpus value 99999\nsetoption name threads value -3\nsetoption name cpus value abc\n";
  input += "setoption name paramfile value /nonexistent/params.txt\nsetoption name paramfile value\n";
  input += "setoption name mcts_ab value\nsetoption value name\nsetoption name name name value value\n";
  input += "go depth -5 movetime 20 wtime x\n";
  input += "go wtime -1000 btime -1000 winc -50 binc -50 movestogo -3 depth 1\n";
  input += "go btime 99999999999999999999 wtime 100 winc 999999999999 movestogo 0\n";
  input += "go movetime abc depth 1 nodes mate searchmoves\n";
  input += "go depth 1 movetime\n";
  input += "setoption name mcts_ab value false\n";
  input += "position fen 7k/5Q2/6K1/8/8/8/8/8 b - -\ngo depth 1\n";
  input += "position fen 4k3/8/8/8/8/8/8/R3K2R w KQ - moves e1g1\ngo depth 1\n";
  input += "debug perft -1\ndebug perft abc\ndebug testepd abc\ndebug simetry /nonexistent\n";
  input += "debug dumptree\ndebug sel\ndebug opt\ndebug\ndebug " + std::string(5000, 'd') + "\n";
  input += "stop ponderhit ucinewgame ucinewgame\n";
  input += "isready\n";

  e2e::Result r = e2e::RunEngine(input, 120, "/tmp");
  EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
  std::vector<std::string> lines = e2e::Lines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "readyok");
  // Every "go" has its bestmove; the stalemate root has none to give.
  size_t bestmoves = 0, nullMoves = 0;
  for (const auto& l : lines) {
    if (l.rfind("bestmove ", 0) == 0) bestmoves++;
    if (l == "bestmove 0000") nullMoves++;
  }
  const size_t goCount = sizeof HostileFens / sizeof HostileFens[0] + 5 + 2;
  EXPECT_EQ(bestmoves, goCount + 1);  // and the reply to "stop"
  EXPECT_GE(nullMoves, 1u);
  EXPECT_EQ(r.out.find("runtime error"), std::string::npos);
  EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos);
}

TEST(Robustness, EndOfInputWithoutLineEnd) {
  e2e::Result r = e2e::RunEngine("isready\nposition startpos moves e2e4\ndebug perft 1", 30);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("readyok\nTotal Jugadas 20 en ", 0), 0u) << r.out;
}

}  // namespace

namespace {

// Probes on worker threads, a restart of the pool, and the shut-down at the
// end of input, which waits for every started thread.
TEST(ThreadedEngine, WorkersEndAtEndOfInput) {
  e2e::Result r = e2e::RunEngine(
      "setoption name threads value 4\nposition startpos\ngo depth 2\n"
      "setoption name cpus value 2\nposition startpos moves e2e4\ngo depth 1\nisready\n",
      120);
  EXPECT_EQ(r.status, 0) << r.out;
  std::vector<std::string> lines = e2e::Lines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "readyok");
  size_t bestmoves = 0;
  for (const auto& l : lines) bestmoves += l.rfind("bestmove ", 0) == 0;
  EXPECT_EQ(bestmoves, 2u);
  EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << r.out;
}

}  // namespace
