// The "debug" command family: fixed test positions, the board diagram and
// perft on the root position.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "board/output.h"
#include "frontend/uci.h"

namespace {

const char* const KiwipeteFen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1 ";
const char* const Pos3Fen = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -";
const char* const Pos4Fen = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";

// Deeper perft counts do not finish in any useful time; such a request is
// refused instead of leaving the engine deaf to its input.
constexpr int MaxPerftDepth = 15;

}  // namespace

void CUci::DebugPerft() {
  const char* token = NextToken();
  if (!token) {
    Print("info string Sintax: debug perft depth\n");
    return;
  }
  int depth = atoi(token);
  if (depth > MaxPerftDepth) {
    Print("info string perft depth %d refused, the deepest is %d\n", depth, MaxPerftDepth);
    return;
  }
  // A negative depth would never reach the leaf test; it counts as 0.
  if (depth < 0) depth = 0;
  RootSearch.PerftCommand(depth);
}

void CUci::Debug() {
  const char* word = NextToken();
  if (!word) return;
  if (!strcmp(word, "on")) {
    Print("info string debug mode on\n");
  } else if (!strcmp(word, "off")) {
    Print("info string debug mode off\n");
  } else if (!strcmp(word, "kiwipete")) {
    RootSearch.SetFen(KiwipeteFen);
    Print("info string kiwipete position loaded\n");
  } else if (!strcmp(word, "pos3")) {
    RootSearch.SetFen(Pos3Fen);
    Print("info string pos3 position loaded\n");
  } else if (!strcmp(word, "pos4")) {
    RootSearch.SetFen(Pos4Fen);
    Print("info string pos4 position loaded\n");
  } else if (!strcmp(word, "display")) {
    RootSearch.Display(stdout);
  } else if (!strcmp(word, "perft")) {
    DebugPerft();
  } else if (!strcmp(word, "testperft")) {
    RootSearch.TestPerft();
  }
}
