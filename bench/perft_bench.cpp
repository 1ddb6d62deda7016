// Perft speed: leaves per second on the start position (depth 6) and on
// kiwipete (depth 5), every leaf made and tested. An optional argument lowers
// both depths by that many plies for a quick run.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "board/board.h"

struct BenchCase {
  const char* name;
  const char* fen;
  int depth;
  long long expected;
};

static const BenchCase Cases[] = {
    {"startpos", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 6, 119060324LL},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 5, 193690690LL},
};

int main(int argc, char** argv) {
  int lower = argc > 1 ? atoi(argv[1]) : 0;
  static CBoard board;
  int failures = 0;
  for (const BenchCase& c : Cases) {
    int depth = c.depth - lower;
    if (depth < 1) depth = 1;
    board.SetFen(c.fen);
    board.PerftLeaves = 0;
    auto t0 = std::chrono::steady_clock::now();
    board.Perft(depth);
    auto t1 = std::chrono::steady_clock::now();
    double sec = std::chrono::duration<double>(t1 - t0).count();
    long long leaves = (long long)board.PerftLeaves;
    bool ok = depth != c.depth || leaves == c.expected;
    if (!ok) failures++;
    printf("%-9s depth %d: %lld leaves in %.3f s = %.1f M leaves/s%s\n", c.name, depth, leaves, sec,
           sec > 0 ? leaves / sec / 1e6 : 0.0, ok ? "" : "  (WRONG COUNT)");
  }
  return failures ? 1 : 0;
}
