// B* throughput: expansions per wall-clock second on the MCTS_AB benchmark's
// positions with 1 and 8 worker threads, at probe depths 1 and 4. The total
// expansion count is a signature of the search's behaviour.
#include "bench/tree_bench.h"
#include "eval/eval.h"
#include "tree/bstar.h"

int main() {
  SetEvalLevel(2);
  InitEvalTables();
  static BStar b;
  const int cpus[] = {1, 8};
  treebench::Report("B*", b, cpus, 2, [](int probeDepth) { SetProbeDepth(probeDepth); });
  return 0;
}
