// The B* search through the engine binary: a game that switches between B*
// and MCTS_AB on a kept tree, with positions the game history repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e.h"

namespace {

TEST(BStarEngine, GameSwitchingTreeSearchesAnswersEveryGo) {
  // Knights go out and back, so after f6g8 the starting position stands on the board again. The
  // third go runs with MCTS_AB on, the fourth with it off again, and the last two leave the game
  // for FEN positions.
  const std::string input =
      "setoption name probedepth value -1\n"
      "setoption name MCTS_AB value false\n"
      "position startpos moves g1f3 g8f6\n"
      "go depth 2\n"
      "position startpos moves g1f3 g8f6 f3g1 f6g8\n"
      "go depth 1\n"
      "setoption name MCTS_AB value true\n"
      "position startpos moves g1f3 g8f6 f3g1 f6g8 e2e4\n"
      "go depth 1\n"
      "setoption name MCTS_AB value false\n"
      "position startpos moves g1f3 g8f6 f3g1 f6g8 e2e4 e7e5 g1f3\n"
      "go depth 1\n"
      "setoption name probedepth value 1\n"
      "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - -\n"
      "go depth 3\n"
      "position fen k7/8/1Q6/8/8/8/8/7K b - -\n"
      "go depth 3\n"
      "quit\n";
  e2e::Result r = e2e::RunEngine(input, 120);
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> best;
  // Counts info lines since the previous bestmove; the reset keeps one search's lines from hiding
  // their absence in the next.
  int infosBefore = 0;
  bool missingInfo = false;
  for (const std::string& line : e2e::Lines(r.out)) {
    if (line.rfind("info score ", 0) == 0) infosBefore++;
    if (line.rfind("bestmove ", 0) == 0) {
      best.push_back(line.substr(9));
      if (infosBefore == 0) missingInfo = true;
      infosBefore = 0;
    }
  }
  // Fatal on a mismatch, because the checks below index best up to 5.
  ASSERT_EQ(best.size(), 6u) << r.out;
  EXPECT_FALSE(missingInfo) << "every search closes with an info line\n" << r.out;
  // The game moves are checked for form alone. "0000" also has four characters, so the length test
  // would let it through.
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(best[i].size(), 4u) << best[i];
    EXPECT_NE(best[i], "0000");
  }
  // Mate on the back rank: the king on g8 is shut in by its own pawns.
  EXPECT_EQ(best[4], "a1a8");
  EXPECT_EQ(best[5], "0000");  // stalemated: no move to play
}

}  // namespace
