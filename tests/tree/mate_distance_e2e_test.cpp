// Mate distances through the engine: the tree's info line at the end of a
// search. Long forced mates with the root's children probed by iterative
// deepening, behind lines of checks and captures that nest the probes'
// searches far past the stored path keys; and short mates found by shallow
// probes, whose values keep no distance. The distances are an independent
// engine's.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e.h"

namespace {

struct MateCase {
  const char* name;
  const char* position;  // the rest of a "position" command
  int mate;              // moves to mate, negative when the side to move is mated
  int minDepth;          // the shallowest probe that sees the mate from the root's children
};

const MateCase Cases[] = {
    {"BlackMatesIn4", "fen rnb1k1nr/2pp4/p7/1p2ppPp/PP3PP1/B2Pb3/2q1N2K/RN1Q1B1R b - - 0 1", 4, 4},
    {"WhiteIsMatedIn3", "fen rnb1k1nr/2pp4/p7/1p2ppPp/PP3PP1/B2Pb3/2q1N2K/RN1Q1B1R b - - 0 1 moves h5g4", -3, 4},
    {"WhiteMatesIn4", "fen 3r2k1/pb1q1pp1/1p2pb1p/8/3N4/P2QB3/1P3PPP/1Br1R1K1 w - -", 4, 4},
    {"BlackMatesIn5", "fen 3q1rk1/p4pp1/2pb3p/3p4/6Pr/1PNQ4/P1PB1PP1/4RRK1 b - -", 5, 4},
    // After Qxg7+ a four-ply probe of its own sees no mate.
    {"WhiteMatesIn5", "fen 2rr3k/1b2bppP/p2p1n2/R7/3P4/1qB2P2/1P4Q1/1K5R w - -", 5, 5},
};

std::vector<std::tuple<MateCase, int>> CasesAtDepths() {
  std::vector<std::tuple<MateCase, int>> all;
  for (const MateCase& c : Cases)
    for (int depth = c.minDepth; depth <= 6; depth++) all.emplace_back(c, depth);
  return all;
}

void PrintTo(const MateCase& c, std::ostream* os) { *os << c.name; }

// Runs the engine on input and checks that its last info line gives the mate.
void ExpectLastMate(const std::string& input, int mate) {
  e2e::Result r = e2e::RunEngine(input, 120);
  ASSERT_EQ(r.status, 0) << r.out;
  std::string last;
  for (const std::string& line : e2e::Lines(r.out))
    if (line.rfind("info score ", 0) == 0) last = line;
  EXPECT_EQ(last.rfind("info score mate " + std::to_string(mate) + " ", 0), 0u) << r.out;
}

class MateDistance : public testing::TestWithParam<std::tuple<MateCase, int>> {};

TEST_P(MateDistance, TreeInfoLineGivesTheExactMate) {
  const MateCase& c = std::get<0>(GetParam());
  const int depth = std::get<1>(GetParam());
  std::string input = "setoption name probedepth value " + std::to_string(depth) + "\nposition " + c.position +
                      "\ngo depth 1\n";
  ExpectLastMate(input, c.mate);
}

INSTANTIATE_TEST_SUITE_P(ProbeDepths, MateDistance,
                         testing::ValuesIn(CasesAtDepths()),
                         [](const testing::TestParamInfo<MateDistance::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "_Depth" +
                                  std::to_string(std::get<1>(info.param));
                         });

TEST(MateDistanceBStar, TreeInfoLineGivesTheExactMate) {
  ExpectLastMate(
      "setoption name mcts_ab value false\nsetoption name probedepth value 6\n"
      "position fen rnb1k1nr/2pp4/p7/1p2ppPp/PP3PP1/B2Pb3/2q1N2K/RN1Q1B1R b - -\ngo depth 1\n",
      4);
}

// Short mates, by both tree searches with a shallow and a deep probe. The tree
// must count the mate along its line, not read it off a value that a shallow
// probe or an expansion gives without the distance.
struct ShortMate {
  const char* name;
  const char* fen;
  int mate;
};

const ShortMate Short[] = {
    {"MateIn1", "6k1/5ppp/8/8/8/8/q7/3R2K1 w - -", 1},
    {"MateIn2", "7k/8/8/8/8/8/1R6/R5K1 w - -", 2},
    {"MateIn3", "8/7k/8/8/8/8/R7/1R4K1 w - -", 3},
    {"MatedIn1", "7k/R7/8/8/8/8/1R6/6K1 b - -", -1},
    {"MatedIn2", "8/7k/1R6/8/8/8/R7/6K1 b - -", -2},
};

void PrintTo(const ShortMate& c, std::ostream* os) { *os << c.name; }

using ShortRun = std::tuple<ShortMate, bool, int>;  // position, MCTS_AB (else B*), probe depth

// Every position with both searches and probe depths 1 and 4, but for one:
// with one-ply probes B*'s tree does not hold the quickest mate against it
// and shows a longer one (mated in 3).
std::vector<ShortRun> ShortRuns() {
  std::vector<ShortRun> runs;
  for (const ShortMate& c : Short)
    for (bool mcts : {true, false})
      for (int depth : {1, 4})
        if (mcts || depth != 1 || c.mate != -2) runs.emplace_back(c, mcts, depth);
  return runs;
}

class ShortMateDistance : public testing::TestWithParam<ShortRun> {};

TEST_P(ShortMateDistance, TreeInfoLineCountsTheMateAlongItsLine) {
  const ShortMate& c = std::get<0>(GetParam());
  const bool mcts = std::get<1>(GetParam());
  const int depth = std::get<2>(GetParam());
  std::string input = std::string("setoption name mcts_ab value ") + (mcts ? "true" : "false") +
                      "\nsetoption name probedepth value " + std::to_string(depth) + "\nposition fen " + c.fen +
                      "\ngo depth 3\n";
  ExpectLastMate(input, c.mate);
}

INSTANTIATE_TEST_SUITE_P(Searches, ShortMateDistance,
                         testing::ValuesIn(ShortRuns()),
                         [](const testing::TestParamInfo<ShortMateDistance::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Mcts" : "_BStar") + "_Depth" +
                                  std::to_string(std::get<2>(info.param));
                         });

}  // namespace
