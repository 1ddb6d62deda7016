// Search objects on several threads at once: each owns its board and table,
// so parallel probes give the same values as one thread alone.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/search/search_fixture.h"

namespace {

const char* const Positions[] = {
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -",
    "4k3/8/8/3q4/8/8/8/3QK3 w - -",
    "7k/6p1/5Q2/8/8/8/qr6/6K1 w - -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
};
constexpr int PositionCount = sizeof Positions / sizeof Positions[0];
constexpr int Codes[] = {-1, 0, 2, 4};

void ProbeAll(int* values) {
  int n = 0;
  for (int code : Codes) {
    for (const char* fen : Positions) {
      TestSearch s;
      s.Load(fen);
      s.ProbeDepth = code;
      values[n++] = s.Probe();
    }
  }
}

TEST(ThreadedProbes, SameValuesAsAlone) {
  EnsureEvaluation();
  constexpr int N = PositionCount * 4;
  int alone[N];
  ProbeAll(alone);
  constexpr int Threads = 4;
  int values[Threads][N];
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; t++) threads.emplace_back(ProbeAll, values[t]);
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < Threads; t++)
    for (int i = 0; i < N; i++) EXPECT_EQ(values[t][i], alone[i]) << t << " " << i;
}

}  // namespace
