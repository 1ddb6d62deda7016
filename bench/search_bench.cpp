// Search benchmark: nodes per second of the iterative deepening to a fixed
// depth over a fixed set of positions at evaluation levels 0, 1 and 2, the
// total node count as a regression signature, and the time of one probe per
// probe depth code.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "eval/eval.h"
#include "search/search.h"

namespace {

const char* const Positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ -",
    "2r3k1/1p3ppp/p3p3/3pP3/3P4/P1R2N2/1P3PPP/6K1 b - -",
    "6k1/5ppp/8/8/8/8/q7/3R2K1 w - -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
};
constexpr int PositionCount = sizeof Positions / sizeof Positions[0];

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

CSearch* Searcher() {
  static CSearch s;  // one table for the run, as in the engine
  s.Quiet = 1;
  return &s;
}

long long ThinkAll(int level, int depth) {
  SetEvalLevel(level);
  CSearch* s = Searcher();
  long long nodes = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < PositionCount; i++) {
    s->SetFen(Positions[i]);
    s->TimeLimit = 0;
    s->MaxDepth = depth;
    s->Think();
    nodes += s->Nodes;
  }
  double secs = Seconds(start);
  printf("level %d depth %d: %lld nodes in %.3f s, %.0f nodes/s\n", level, depth, nodes, secs,
         secs > 0 ? nodes / secs : 0.0);
  return nodes;
}

void ProbeEachCode() {
  SetEvalLevel(2);
  CSearch* s = Searcher();
  for (int code = -1; code <= 6; code++) {
    long long nodes = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < PositionCount; i++) {
      s->SetFen(Positions[i]);
      s->ProbeDepth = code;
      s->Nodes = 0;
      s->Probe();
      nodes += s->Nodes;
    }
    double secs = Seconds(start);
    printf("probe code %2d: %.3f ms per probe, %lld nodes per probe\n", code,
           secs * 1000.0 / PositionCount, nodes / PositionCount);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int depth = argc > 1 ? atoi(argv[1]) : 7;
  if (depth < 1 || depth > 20) depth = 7;
  long long signature = 0;
  for (int level = 0; level <= 2; level++) signature += ThinkAll(level, depth);
  printf("signature (total nodes, depth %d): %lld\n", depth, signature);
  ProbeEachCode();
  SetEvalLevel(2);
  return 0;
}
