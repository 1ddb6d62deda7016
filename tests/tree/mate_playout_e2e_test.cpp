// Forced mates through the engine: a mate it announces is never nearer than
// the shortest one, and one it has announced it plays out against a stubborn
// defence, each report nearer than the last. The shortest mates are an
// independent engine's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e.h"
#include "tests/search/search_fixture.h"
#include "tests/tree/tree_search_util.h"

namespace {

struct ForcedMate {
  const char* name;
  const char* fen;
  int shortest;  // moves to mate for the side to move
};

const ForcedMate Examples[] = {
    {"MateIn4", "r1N1Q3/4Rnk1/p6p/1pp3pP/3P4/P5B1/5P2/q4K1R w - - 11 50", 4},
    {"MateIn5", "2k3r1/5p1p/1Qb4r/1p2P3/1P2B3/8/1PP2P2/3R1K2 w - - 3 32", 5},
};

void PrintTo(const ForcedMate& c, std::ostream* os) { *os << c.name; }

std::string Options(bool mcts, int probeDepth) {
  return std::string("setoption name mcts_ab value ") + (mcts ? "true" : "false") +
         "\nsetoption name probedepth value " + std::to_string(probeDepth) + "\n";
}

// The moves of every "score mate M" the output announces, in order.
std::vector<int> MateReports(const treetest::Output& out) {
  std::vector<int> mates;
  for (const std::string& line : out.info) {
    size_t at = line.find(" score mate ");
    if (at != std::string::npos) mates.push_back(atoi(line.c_str() + at + 12));
  }
  return mates;
}

using Run = std::tuple<ForcedMate, bool, int>;  // position, MCTS_AB (else B*), probe depth

std::vector<Run> Runs() {
  std::vector<Run> runs;
  for (const ForcedMate& c : Examples)
    for (bool mcts : {true, false})
      for (int depth = 0; depth <= 4; depth++) runs.emplace_back(c, mcts, depth);
  return runs;
}

class NoNearerMate : public testing::TestWithParam<Run> {};

TEST_P(NoNearerMate, EveryAnnouncedMateIsAtLeastTheShortest) {
  const ForcedMate& c = std::get<0>(GetParam());
  e2e::Result r = e2e::RunEngine(Options(std::get<1>(GetParam()), std::get<2>(GetParam())) + "position fen " +
                                     c.fen + "\ngo movetime 1000\n",
                                 120);
  ASSERT_EQ(r.status, 0) << r.out;
  for (int m : MateReports(treetest::Parse(r.out))) EXPECT_GE(m, c.shortest) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Searches, NoNearerMate, testing::ValuesIn(Runs()),
                         [](const testing::TestParamInfo<NoNearerMate::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Mcts" : "_BStar") + "_Depth" +
                                  std::to_string(std::get<2>(info.param));
                         });

// Plays the blank-separated coordinate moves on the board.
void PlayLine(CBoard& b, const std::string& moves) {
  size_t at = 0;
  while (at < moves.size()) {
    size_t end = moves.find(' ', at);
    b.PlayMoveText(moves.substr(at, end - at).c_str());
    at = end == std::string::npos ? moves.size() : end + 1;
  }
}

// The defender's reply that holds out longest, by a search of its own.
std::string LongestDefence(const char* fen, const std::string& moves) {
  TestSearch s;
  EXPECT_TRUE(s.Load(fen));
  PlayLine(s, moves);
  s.TimeLimit = 0;
  s.MaxDepth = 8;
  s.Think();
  return s.BestMove;
}

bool Checkmated(const char* fen, const std::string& moves) {
  CBoard b;
  if (!b.SetFen(fen)) return false;
  PlayLine(b, moves);
  return b.LegalMoveCount() == 0 && b.InCheck();
}

class PlaysTheMateOut : public testing::TestWithParam<std::tuple<ForcedMate, bool>> {};

TEST_P(PlaysTheMateOut, EachReportNearerUntilMate) {
  const ForcedMate& c = std::get<0>(GetParam());
  const bool mcts = std::get<1>(GetParam());
  // One process for the game, as an interface plays it: the tree of each
  // search is there for the next.
  e2e::Session engine;
  ASSERT_TRUE(engine.Send(Options(mcts, 1) + "ucinewgame\nisready\n"));
  ASSERT_FALSE(engine.ReadUntil("readyok").empty());
  std::string moves;
  int last = 0;
  for (int move = 0; move < 2 * c.shortest + 4; move++) {
    ASSERT_TRUE(engine.Send("position fen " + std::string(c.fen) + (moves.empty() ? "" : " moves ") + moves +
                            "\ngo depth 2\n"));
    std::string out = engine.ReadUntil("bestmove ");
    ASSERT_FALSE(out.empty()) << moves;
    treetest::Output parsed = treetest::Parse(out);
    std::vector<int> mates = MateReports(parsed);
    moves += (moves.empty() ? "" : " ") + parsed.bestmove;
    if (!mates.empty() && mates.back() > 0) {
      // Once announced, every later move is nearer to the mate: one move
      // against the longest defence, more where the engine finds a quicker
      // line than the one it showed.
      if (last > 0) {
        EXPECT_LT(mates.back(), last) << moves << "\n" << out;
      }
      last = mates.back();
    } else {
      EXPECT_EQ(last, 0) << "the announced mate was lost: " << moves << "\n" << out;
    }
    if (Checkmated(c.fen, moves)) {
      EXPECT_EQ(last, 1) << moves;
      engine.Send("quit\n");
      return;
    }
    std::string reply = LongestDefence(c.fen, moves);
    ASSERT_FALSE(reply.empty()) << moves;
    moves += " " + reply;
  }
  engine.Send("quit\n");
  ADD_FAILURE() << "no mate delivered: " << moves;
}

INSTANTIATE_TEST_SUITE_P(Searches, PlaysTheMateOut, testing::Combine(testing::ValuesIn(Examples), testing::Bool()),
                         [](const testing::TestParamInfo<PlaysTheMateOut::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Mcts" : "_BStar");
                         });

}  // namespace
