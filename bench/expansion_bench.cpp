// Wall time of single tree expansions, the step the clock cannot cut short:
// the first expansion of a fresh tree (the root), then the expansion of its
// best child and of that child's best child, with the workers' tables as the
// root expansion left them. For each search, probe depth and worker count it
// prints the median, 99th percentile and maximum over the positions.
//
//   expansion_bench FILE [cpus ...]
//
// FILE holds one position a line (EPD or FEN); the worker counts default to 1.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/tree_bench.h"
#include "eval/eval.h"
#include "tree/bstar.h"
#include "tree/mcts.h"

namespace {

double NowMsPrecise() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::vector<std::string> ReadPositions(const char* path) {
  std::vector<std::string> out;
  FILE* f = fopen(path, "r");
  if (!f) return out;
  char line[512];
  while (fgets(line, sizeof line, f)) {
    // The first four fields are the position; an EPD's operations follow.
    std::string fen;
    int fields = 0;
    for (char* tok = strtok(line, " \t\r\n"); tok && fields < 4; tok = strtok(nullptr, " \t\r\n"), fields++) {
      if (fields) fen += ' ';
      fen += tok;
    }
    if (fields == 4) out.push_back(fen + " ");
  }
  fclose(f);
  return out;
}

struct Summary {
  double median, p99, max;
};

Summary Summarize(std::vector<double> v) {
  if (v.empty()) return {0, 0, 0};
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  size_t rank = (n * 99 + 99) / 100;  // nearest rank
  return {v[n / 2], v[rank - 1], v[n - 1]};
}

// Times the root, its best child and that child's best child, each expanded once.
template <class Searcher>
void TimeLine(Searcher& s, const std::string& fen, std::vector<double>* t) {
  treebench::ResetState();
  if (!TreeNode::NewRoot(fen.c_str())) return;
  TreeNode* x = RootNode;
  for (int level = 0; level < 3 && x; level++) {
    double start = NowMsPrecise();
    s.Expand(x);
    t[level].push_back(NowMsPrecise() - start);
    x = TreeNode::BestChild(x);
    // A mate or a draw ends the line: there is nothing below to expand.
    if (x && (x->MoveCount != 0 || InfoMate(x->RealVal))) x = nullptr;
  }
}

template <class Searcher>
void Report(const char* name, Searcher& s, const std::vector<std::string>& fens, int cpus, int probeDepth) {
  std::vector<double> t[3];
  for (const std::string& fen : fens) TimeLine(s, fen, t);
  const char* levels[] = {"root", "child", "grandchild"};
  for (int level = 0; level < 3; level++) {
    Summary m = Summarize(t[level]);
    printf("%-7s cpus %3d probedepth %d %-10s n %3zu  median %7.1f  p99 %7.1f  max %7.1f ms\n", name, cpus, probeDepth,
           levels[level], t[level].size(), m.median, m.p99, m.max);
  }
  fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s FILE [cpus ...]\n", argv[0]);
    return 2;
  }
  std::vector<std::string> fens = ReadPositions(argv[1]);
  if (fens.empty()) {
    fprintf(stderr, "no positions in %s\n", argv[1]);
    return 2;
  }
  std::vector<int> cpus;
  for (int i = 2; i < argc; i++) cpus.push_back(atoi(argv[i]));
  if (cpus.empty()) cpus.push_back(1);
  SetEvalLevel(2);
  InitEvalTables();
  TreeNode::InitPool();
  static MCTS_AB m;
  static BStar b;
  const int probeDepths[] = {1, 3, 4};
  for (int c : cpus) {
    StartWorkers(c);
    for (int pd : probeDepths) {
      m.ProbeDepth = pd;
      SetProbeDepth(pd);
      Report("MCTS_AB", m, fens, c, pd);
      Report("B*", b, fens, c, pd);
    }
  }
  WorkerPool.StopAll();
  return 0;
}
