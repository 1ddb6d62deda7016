// Iterative deepening with the info and bestmove lines, and the probe
// dispatch through which the tree searches value their nodes.
#include "board/board.h"
#include "board/output.h"
#include "search/search.h"
#include "tree/platform/platform.h"

namespace {

constexpr int RootWindow = 999999;
constexpr int ProbeWindow = 32001;
constexpr int MaxIterations = 65;
constexpr int PvSize = 1024;

}  // namespace

// Beyond +-32000 lie only markers such as UNDEFINED.
bool InfoMate(int v) { return (v > 31949 && v <= 32000) || (v < -31949 && v >= -32000); }

InfoScoreField SearchInfoScore(int v) {
  // +-32000 is a captured king, not a mate: it has no distance to show.
  if (!InfoMate(v) || v == 32000 || v == -32000) return {"cp", v};
  int n = PliesToMate(v);
  return {"mate", v > 0 ? (n + 1) / 2 : -(n / 2)};
}

InfoScoreField TreeInfoScore(int v, bool ofRoot) {
  if (!InfoMate(v)) return {"cp", v};
  if (ofRoot) {
    // A root without children: -32000 is the side to move already mated.
    if (v == -32000) return {"mate", 0};
    return {"cp", v};
  }
  // The best child is n plies from the mated position, the root one more. A
  // win must end on the side to move's own move; a value whose distance says
  // otherwise has no mate to show.
  int n = PliesToMate(v);
  if ((n % 2 == 0) != (v > 0)) return {"cp", v};
  return {"mate", v > 0 ? n / 2 + 1 : -((n + 1) / 2)};
}

int InfoNps(int nodes, int ms) {
  int time = ms, secs;
  if (time <= 0) {
    time = 1;
    secs = 1;
  } else {
    secs = time / 1000;
    if (secs == 0) secs = 1;
  }
  // The first form keeps nodes * 1000 within 32 bits.
  return nodes < 2000000 ? nodes * 1000 / time : nodes / secs;
}

void CSearch::PrintInfo(int score, char* pv) {
  if (IterDepth <= 4) return;
  int time = NowMs() - StartMs;
  if (time <= 0) time = 1;
  int nodes = Nodes;
  InfoScoreField f = SearchInfoScore(score);
  ::Print("info score %s %d depth %d nodes %d time %ld nps %d seldepth %d hashfull %d pv %s\n", f.Kind, f.Value,
          SelDepth, nodes, (long)time, InfoNps(nodes, time), SelDepth, 0, pv);
}

int CSearch::Think() {
  // 1-3. A new search on this object.
  Nodes = 0;
  Stop = 0;
  NodesAtCheck = 0;
  SelDepth = 0;
  StartMs = NowMs();
  if (!Hash) CreateHash(HashMb);
  ClearPath();
  char pv[PvSize];
  pv[0] = 0;
  Hash->NewSearch();
  BestMove[0] = 0;
  PonderMove[0] = 0;
  IterDepth = 1;

  // 4. The first iteration always completes.
  int score = Search(1, -RootWindow, RootWindow, pv, 0);
  if (pv[0]) {
    if (Quiet == 0) PrintInfo(score, pv);
    SetBestPonder(pv);
  }

  // 5. Deeper iterations until a limit, a stop or a settled mate.
  int mates = 0;
  for (;;) {
    IterDepth = IterDepth + 1;
    if (Stop) break;
    if (TimeLimit != 0 && Infinite == 0 && NowMs() - StartMs > TimeLimit) break;
    if (MaxDepth != 0 && MaxDepth < IterDepth) break;
    if (IterDepth > MaxIterations) break;
    SelDepth = 0;
    if (Quiet == 0 && IterDepth > 5) ::Print("info depth %d \n", IterDepth);
    ClearPath();
    int v = Search(IterDepth, -RootWindow, RootWindow, pv, 0);
    if (Stop) break;  // a stopped iteration is discarded
    score = v;
    if (Quiet == 0) PrintInfo(score, pv);
    SetBestPonder(pv);
    if (score == 32000 || score == -32000) break;
    pv[0] = 0;
    if (IsMateDistance(score)) mates++;
    if (TimeLimit != 0 && mates > 4) break;
  }

  // 6-8. Wait out an infinite search, then answer.
  while (Infinite) YieldThread();
  if (Quiet == 0) {
    if (PonderMove[0])
      ::Print("bestmove %s ponder %s\n", BestMove, PonderMove);
    else
      ::Print("bestmove %s\n", BestMove);
  }
  return -score;
}

int CSearch::StaticProbe() {
  if (InCheck()) {
    ClearPath();
    return SearchFixed(1, -ProbeWindow, ProbeWindow);
  }
  int e = Evaluate();
  BuildAttackMaps();
  return e + BestCaptureGain() - Threats();
}

int CSearch::Probe() {
  ClearPath();
  Quiet = 1;
  int d = ProbeDepth, v;
  if (d > 3) {
    TimeLimit = 0;
    MaxDepth = d;
    v = Think();  // already from the view of the side that moved in
  } else if (d == -1) {
    v = -StaticProbe();
  } else if (d == 0) {
    v = -Quiesce(-ProbeWindow, ProbeWindow);
  } else {
    v = -SearchFixed(d, -ProbeWindow, ProbeWindow);
  }
  Quiet = 0;
  return v;
}

// The same probe from the other side: every code's value is the negation of
// what Probe returns.
int CSearch::ProbeSideToMove() { return -Probe(); }
