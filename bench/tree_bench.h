// Shared by the tree-search throughput benchmarks: the fixed positions, a
// clean start for every run, and the table of expansions per wall-clock second
// by worker count and probe depth.
#pragma once

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "tree/node.h"
#include "tree/platform/platform.h"
#include "tree/workers.h"

namespace treebench {

const char* const Positions[] = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - ",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - ",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QK2R w KQ - ",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PNP1/PB2QPBP/R2R2K1 w - - ",
};
constexpr int PositionCount = sizeof Positions / sizeof Positions[0];

// Every run starts from the same state: no kept tree, empty worker tables.
inline void ResetState() {
  TreeNode::Release(RootNode);
  RootNode = nullptr;
  for (int i = 0; i < MaxWorkers; i++)
    if (Workers[i].Search.Hash) Workers[i].Search.Hash->Clear();
}

struct Figure {
  int expansions;
  int ms;
};

// All positions searched to the same depth budget; the info and bestmove
// lines go to /dev/null so that only the figures are printed.
template <class Searcher>
Figure RunSet(Searcher& s, int depthLimit) {
  Figure f = {0, 0};
  fflush(stdout);
  int saved = dup(1);
  int devnull = open("/dev/null", O_WRONLY);
  dup2(devnull, 1);
  for (int p = 0; p < PositionCount; p++) {
    ResetState();
    s.DepthLimit = depthLimit;
    s.TimeLimit = 0;
    int start = NowMs();
    s.Search(Positions[p]);
    f.ms += NowMs() - start;
    f.expansions += s.Expansions;
  }
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(devnull);
  return f;
}

// Probe depth 1 at depth limit 3 and probe depth 4 at depth limit 1 (at most
// 163 and 19 expansions a position), each at every worker count given;
// setProbeDepth hands the probe depth to the searcher.
template <class Searcher, class SetProbeDepthFn>
void Report(const char* name, Searcher& s, const int* cpus, int cpuCount, SetProbeDepthFn setProbeDepth) {
  const int probeDepths[] = {1, 4};
  const int depthLimits[] = {3, 1};
  printf("%s expansions per wall-clock second, %d positions\n", name, PositionCount);
  for (int d = 0; d < 2; d++) {
    double base = 0;
    for (int i = 0; i < cpuCount; i++) {
      StartWorkers(cpus[i]);
      setProbeDepth(probeDepths[d]);
      Figure f = RunSet(s, depthLimits[d]);
      double rate = f.expansions * 1000.0 / (f.ms > 0 ? f.ms : 1);
      if (i == 0) base = rate;
      printf("probedepth %d cpus %d: %5d expansions in %6d ms = %8.1f expansions/s (x%.2f)\n", probeDepths[d],
             cpus[i], f.expansions, f.ms, rate, base > 0 ? rate / base : 0.0);
    }
  }
  WorkerPool.StopAll();
}

}  // namespace treebench
