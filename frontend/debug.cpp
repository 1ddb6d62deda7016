// The "debug" command family: fixed test positions, the board diagram,
// perft, the symmetry test, the tree dump, the root probes and the test-suite
// runs.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "board/output.h"
#include "frontend/epd.h"
#include "frontend/uci.h"
#include "tree/dump.h"

namespace {

const char* const KiwipeteFen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1 ";
const char* const Pos3Fen = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -";
const char* const Pos4Fen = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";

// Room for the file name of "debug testepd", terminator included.
constexpr int EpdNameSize = 200;

// One test-suite run; returns the positions solved.
int RunSuite(int param, const char* file, bool useMcts) {
  CEpd epd;
  epd.Param = param;
  epd.FileName = file;
  epd.UseMcts = useMcts;
  epd.Run();
  return epd.Solved;
}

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
  // Held to the int range: a wrapped value would run some other depth.
  int depth = TokenValue(token);
  if (depth > MaxPerftDepth) {
    Print("info string perft depth %d refused, the deepest is %d\n", depth, MaxPerftDepth);
    return;
  }
  // A negative depth would never reach the leaf test; it counts as 0.
  if (depth < 0) depth = 0;
  RootSearch.PerftCommand(depth);
}

// The one-ply probe of "sel", or of "opt" with the move handed to the
// opponent by a null move that is taken back afterwards.
void CUci::DebugProbe(bool nullMove) {
  RootSearch.ProbeDepth = 1;
  RootSearch.Nodes = 0;
  UndoInfo undo;
  if (nullMove) RootSearch.MakeNull(undo);
  int score = RootSearch.Probe();
  if (nullMove) RootSearch.UnmakeNull(undo);
  printf("Score %d Nodes %d\n", score, RootSearch.Nodes);
}

void CUci::DebugTestEpd() {
  const char* token = NextToken();
  int param = TokenValue(token);
  const char* file = token ? NextToken() : nullptr;
  if (!file || !file[0]) {
    Print("info string Sintax: debug testepd depth(0-50) file.pgn\n");
    Print("info string Sintax: debug testepd time(miliseg) file.pgn\n");
    return;
  }
  // A name that does not fit is refused rather than cut to another file's.
  char name[EpdNameSize];
  if (strlen(file) >= sizeof name) {
    Print("info string file name longer than %d characters refused\n", EpdNameSize - 1);
    return;
  }
  strcpy(name, file);
  RunSuite(param, name, UseMctsAb);
}

void CUci::DebugSts() {
  const char* token = NextToken();
  if (!token) {
    Print("info string Sintax: debug sts depth(0-50)\n");
    Print("info string Sintax: debug sts time(miliseg)\n");
    return;
  }
  int param = TokenValue(token);
  int total = 0;
  for (int i = 1; i <= 14; i++) {
    char name[EpdNameSize];
    snprintf(name, sizeof name, "sts%d.epd", i);
    total += RunSuite(param, name, UseMctsAb);
  }
  printf("Aciertos Totales %d\n", total);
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
  } else if (!strcmp(word, "simetry")) {
    const char* file = NextToken();
    if (file) RootSearch.SymmetryTest(file);
  } else if (!strcasecmp(word, "dumptree")) {
    CTreeLog log;
    log.Dump();
    log.Close();
  } else if (!strcasecmp(word, "sel")) {
    DebugProbe(false);
  } else if (!strcasecmp(word, "opt")) {
    DebugProbe(true);
  } else if (!strcasecmp(word, "testepd")) {
    DebugTestEpd();
  } else if (!strcasecmp(word, "t")) {
    RunSuite(4, "todo.txt", UseMctsAb);
  } else if (!strcasecmp(word, "sts")) {
    DebugSts();
  }
}
