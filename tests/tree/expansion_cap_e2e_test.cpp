// A search without a clock ends on its own at the expansion cap, on both tree
// searches, and the "stop" an interface sends afterwards gets the empty reply.
// Static probes keep the 8001 expansions well inside the one-minute budget.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e.h"

namespace {

struct CapCase {
  const char* search;  // value of the mcts_ab option
  const char* go;
  const char* name;
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class ExpansionCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(ExpansionCap, ClocklessSearchEndsAtTheCapAndStopGetsAnEmptyMove) {
  const CapCase& c = GetParam();
  const std::string input = std::string("setoption name mcts_ab value ") + c.search +
                            "\nsetoption name probedepth value -1\nposition startpos\n" + c.go + "\nstop\n";
  e2e::Result r = e2e::RunEngine(input, 120);
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> lines = e2e::Lines(r.out);
  ASSERT_GE(lines.size(), 3u) << r.out;
  const std::string& closing = lines[lines.size() - 3];
  EXPECT_EQ(closing.rfind("info score ", 0), 0u) << r.out;
  EXPECT_NE(closing.find(" nodes 8001 "), std::string::npos) << closing;
  const std::string& best = lines[lines.size() - 2];
  EXPECT_EQ(best.rfind("bestmove ", 0), 0u) << best;
  EXPECT_EQ(best.size(), 13u) << best;  // a real move, not the empty reply
  EXPECT_EQ(lines.back(), "bestmove ");
}

INSTANTIATE_TEST_SUITE_P(BothSearches, ExpansionCap,
                         ::testing::Values(CapCase{"true", "go infinite", "MctsAbInfinite"},
                                           CapCase{"true", "go", "MctsAbBareGo"},
                                           CapCase{"false", "go infinite", "BStarInfinite"},
                                           CapCase{"false", "go", "BStarBareGo"}),
                         [](const ::testing::TestParamInfo<CapCase>& i) { return std::string(i.param.name); });

}  // namespace
