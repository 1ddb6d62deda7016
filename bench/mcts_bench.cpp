// MCTS_AB throughput: expansions per wall-clock second on a fixed set of
// positions with 1, 2, 4 and 8 worker threads, at probe depths 1 and 4, and
// the resident memory after the searches.
#include <cstdio>
#include <cstring>

#include "bench/tree_bench.h"
#include "eval/eval.h"
#include "tree/mcts.h"

static long ResidentKb() {
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmRSS:", 6) == 0) sscanf(line + 6, "%ld", &kb);
  fclose(f);
  return kb;
}

int main() {
  SetEvalLevel(2);
  InitEvalTables();
  static MCTS_AB m;
  const int cpus[] = {1, 2, 4, 8};
  treebench::Report("MCTS_AB", m, cpus, 4, [](int probeDepth) { m.ProbeDepth = probeDepth; });
  printf("VmRSS after the searches: %ld kB\n", ResidentKb());
  return 0;
}
