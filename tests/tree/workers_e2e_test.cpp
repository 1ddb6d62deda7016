// The worker threads seen from the engine's command stream: restarts by a
// second "setoption", searches on the threads, and the end of input ending
// every thread.
#include <gtest/gtest.h>

#include "tests/e2e.h"

TEST(WorkersEndToEnd, RestartedWorkersSearchAndEndWithTheInput) {
  const char* input =
      "setoption name cpus value 4\n"
      "setoption name threads value 2\n"
      "position startpos moves e2e4\n"
      "go depth 1\n"
      "setoption name cpus value 300\n"
      "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - -\n"
      "go depth 2\n"
      "setoption name cpus value 0\n"
      "position fen R5k1/5ppp/8/8/8/8/8/6K1 b - -\n"
      "go depth 1\n"
      "setoption name cpus value 3\n";
  e2e::Result r = e2e::RunEngine(input, 60);
  EXPECT_EQ(r.status, 0) << r.out;
  std::vector<std::string> best;
  for (const std::string& line : e2e::Lines(r.out))
    if (line.rfind("bestmove ", 0) == 0) best.push_back(line);
  ASSERT_EQ(best.size(), 3u) << r.out;
  EXPECT_NE(best[0], "bestmove 0000");
  EXPECT_EQ(best[1], "bestmove a1a8");
  EXPECT_EQ(best[2], "bestmove 0000");
}
