// The search object: construction, the best and ponder move texts and the
// time check that every principal-variation node performs.
#include "search/search.h"


#include "tree/platform/platform.h"

CSearch::CSearch() : CBoard() {
  Hash = nullptr;
  Infinite = 0;
  HashMb = 4096;
  Quiet = 0;
  Recursion = 0;
  // Think sets all of the following before it reads them; they start defined
  // anyway so that a "stop" or a stray time check before any search is safe.
  NodesAtCheck = IterDepth = SelDepth = StartMs = 0;
  HashMove = Killer1 = Killer2 = 0;
  TimeLimit = MaxDepth = Stop = 0;
  BestMove[0] = 0;
  PonderMove[0] = 0;
}

// Copies the word at text (up to a blank or the end) into out, at most
// outSize - 1 characters; returns the position just after the word.
static const char* CopyWord(const char* text, char* out, int outSize) {
  int n = 0;
  while (*text && *text != ' ') {
    if (n < outSize - 1) out[n++] = *text;
    text++;
  }
  out[n] = 0;
  return text;
}

void CSearch::SetBestPonder(const char* text) {
  PonderMove[0] = 0;
  if (!text) return;
  const char* rest = CopyWord(text, BestMove, (int)sizeof BestMove);
  if (*rest == ' ') CopyWord(rest + 1, PonderMove, (int)sizeof PonderMove);
}

void CSearch::CheckTime() {
  Nodes = Nodes + 1;
  if (Nodes - NodesAtCheck <= 300 || TimeLimit == 0 || Infinite != 0) return;
  int t = NowMs();
  if (t - StartMs > TimeLimit) {
    Stop = 1;  // NodesAtCheck stays, so every later node reads the clock again
  } else {
    NodesAtCheck = Nodes;
  }
}
