// The UCI object: input loop, tokenizer, the replies that need no search and
// the "position" command.
#include "frontend/uci.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "board/output.h"
#include "eval/eval.h"
#include "search/hash.h"
#include "tree/history.h"
#include "tree/node.h"
#include "tree/workers.h"

char GoFen[PositionFenSize];
int GoTimeLimit = 0;

namespace {

// Tokenizer state shared by every handler: the last token and where the next
// one starts in CUci::Line.
char TokenBuffer[TokenSize];
char* TokenCursor = nullptr;

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void AppendFenPart(char* fen, size_t* len, const char* part, bool* tooLong) {
  size_t n = strlen(part);
  if (*tooLong || *len + n > PositionFenSize - 1) {
    *tooLong = true;
    return;
  }
  memcpy(fen + *len, part, n + 1);
  *len += n;
}

}  // namespace

const char* LogFileName() {
  static char name[16];
  if (!name[0]) snprintf(name, sizeof name, ".%c%s%s", '\\', "log", ".txt");
  return name;
}

// TokenRestart starts set: the shared cursor may still point into the line of
// an earlier front-end object.
CUci::CUci() : TokenRestart(1), UseMctsAb(true) {
  memset(Line, 0, sizeof Line);
  RootSearch.BestMove[0] = 0;
}

// The tables the search objects made are theirs alone; the process may go on
// after the front end ends (a test harness), so they go with it.
CUci::~CUci() {
  delete RootSearch.Hash;
  delete BStarSearch.Hash;
  delete MctsSearch.Hash;
}

// Reads one line without its line feed. A line longer than the buffer keeps
// its head up to the last separator that fits, so the word cut by the limit
// never turns into a bogus token; the rest is dropped up to its line end.
bool CUci::ReadLine() {
  memset(Line, 0, sizeof Line);
  int len = 0;
  int c = getchar();
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    if (len == LineSize - 1) break;
    Line[len++] = (char)c;
    c = getchar();
  }
  if (c == EOF || c == '\n') return true;
  while (c != EOF && c != '\n') c = getchar();
  while (len > 0 && !IsSeparator(Line[len - 1])) Line[--len] = 0;
  Print("info string line longer than %d characters, its end was dropped\n", LineSize - 1);
  return true;
}

char* CUci::NextToken() {
  if (!TokenCursor || TokenRestart) {
    TokenCursor = Line;
    TokenRestart = 0;
  }
  if (*TokenCursor == 0) return nullptr;
  if (IsSeparator(*TokenCursor)) {
    TokenCursor++;
    TokenBuffer[0] = 0;
    return TokenBuffer;
  }
  int n = 0;
  while (*TokenCursor && !IsSeparator(*TokenCursor)) {
    // An overlong word keeps its first TokenSize - 1 characters.
    if (n < TokenSize - 1) TokenBuffer[n++] = *TokenCursor;
    TokenCursor++;
  }
  TokenBuffer[n] = 0;
  if (*TokenCursor) TokenCursor++;
  return TokenBuffer;
}

void CUci::Loop() {
  while (ReadLine()) RunLine();
}

void CUci::RunLine() {
  TokenRestart = 1;
  for (;;) {
    const char* token = NextToken();
    if (!token) return;
    if (Dispatch(token)) return;
  }
}

// Runs one command word; true when the rest of the line is to be dropped.
bool CUci::Dispatch(const char* token) {
  if (!strcmp(token, "uci")) {
    Uci();
  } else if (!strcmp(token, "quit")) {
    exit(0);
  } else if (!strcmp(token, "debug")) {
    Debug();
    return true;
  } else if (!strcmp(token, "isready")) {
    // Build the node pool before saying ready, so that the first move's clock
    // does not pay for touching it.
    TreeNode::InitPool();
    Print("readyok\n");
  } else if (!strcmp(token, "setoption")) {
    SetOption();
  } else if (!strcmp(token, "ucinewgame")) {
    UciNewGame();
  } else if (!strcmp(token, "position")) {
    Position();
  } else if (!strcmp(token, "go")) {
    Go();
  } else if (!strcmp(token, "stop")) {
    Stop();
  } else if (!strcmp(token, "ponderhit")) {
    RootSearch.Infinite = 0;
  } else if (token[0]) {
    Print("info string token <%s>\n", token);
  }
  return false;
}

void CUci::Uci() {
  Print("id name Velkaro 2.0 QX\nid author Quimbel\n");
  Print("option name cpus type spin default 1 min 0 max 256\n");
  Print("option name threads type spin default 1 min 0 max 256\n");
  Print("option name klevel type spin default 1 min 0 max 1\n");
  Print("option name mcts_ab type check default true\n");
  Print("option name probedepth type spin default 1 min -1 max 10\n");
  Print("uciok\n");
}

// The tree searches print their own bestmove before "stop" can be read, so
// the root object's move text is empty here. The reply is flushed at once: left
// in the buffer it would reach the interface in the middle of the next search,
// where it would be taken for that search's move.
void CUci::Stop() {
  RootSearch.Infinite = 0;
  RootSearch.Stop = 1;
  printf("bestmove %s\n", RootSearch.BestMove);
  fflush(stdout);
}

// The root object's table is made once, and only while MCTS_AB is chosen.
void CUci::UciNewGame() {
  if (UseMctsAb && !RootSearch.Hash) RootSearch.CreateHash(4);
}

// The six FEN tokens of "position fen", joined by blanks. A text that would
// pass its buffer is not stored, but all six tokens are still consumed.
void CUci::ReadPositionFen(char* fen, bool* tooLong) {
  size_t len = 0;
  fen[0] = 0;
  *tooLong = false;
  for (int i = 0; i < 6; i++) {
    if (i > 0) AppendFenPart(fen, &len, " ", tooLong);
    const char* part = NextToken();
    if (part) AppendFenPart(fen, &len, part, tooLong);
  }
}

// Every token is a move; the position after it is recorded even when the
// token named no move. Past the history's room the moves are still played.
void CUci::PlayMoves() {
  char fen[PositionFenSize];
  for (const char* token = NextToken(); token; token = NextToken()) {
    RootSearch.PlayMoveText(token);
    RootSearch.GetFen(fen);
    AddGameHistory(fen);
  }
}

void CUci::Position() {
  char fen[PositionFenSize];
  fen[0] = 0;
  bool tooLong = false;
  const char* follower = NextToken();
  if (follower && !strcmp(follower, "startpos")) {
    strcpy(fen, StartFen);
    follower = NextToken();
  } else if (follower && !strcmp(follower, "fen")) {
    ReadPositionFen(fen, &tooLong);
    follower = NextToken();
  }
  // A refused FEN leaves the position as it was; its moves belong to the
  // refused position, so they are consumed but not played.
  bool refused = false;
  if (tooLong) {
    Print("info string FEN longer than %d characters refused\n", PositionFenSize - 1);
    refused = true;
  } else if (fen[0] && !RootSearch.SetFen(fen)) {
    Print("info string FEN refused <%s>\n", fen);
    refused = true;
  }
  ClearGameHistory();
  if (!follower || strcmp(follower, "moves")) return;
  if (refused) {
    while (NextToken()) {
    }
    return;
  }
  PlayMoves();
}

int TokenValue(const char* token) {
  if (!token) return 0;
  long long v = strtoll(token, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return (int)v;
}

int GoBudget(int time, int inc, int movesToGo) {
  int m = (movesToGo >= 1 && movesToGo <= 30) ? movesToGo : 30;
  double b = time * 0.95 - 1;
  if (b < 0) b = 0;
  double l = ((m - 1) * (double)inc + b) / m;
  return (int)(b < l ? b : l);
}

namespace {

// The parameters of one "go", 0 when not given.
struct GoParams {
  int WTime, BTime, WInc, BInc, MovesToGo, Depth, MoveTime;
};

// Deepest "go depth" taken; more would only overflow the searches' budgets.
constexpr int MaxGoDepth = 50;

}  // namespace

void CUci::Go() {
  GoParams p = {0, 0, 0, 0, 0, 0, 0};
  struct Word {
    const char* Name;
    int* Value;
  } const words[] = {{"wtime", &p.WTime}, {"btime", &p.BTime},         {"winc", &p.WInc},
                     {"binc", &p.BInc},   {"movestogo", &p.MovesToGo}, {"depth", &p.Depth},
                     {"movetime", &p.MoveTime}};
  for (const char* token = NextToken(); token; token = NextToken()) {
    if (!strcmp(token, "searchmoves")) {
      while (NextToken()) {
      }
      break;
    }
    if (!strcmp(token, "nodes") || !strcmp(token, "mate")) {
      NextToken();
      continue;
    }
    for (const Word& w : words)
      if (!strcmp(token, w.Name)) {
        *w.Value = TokenValue(NextToken());
        break;
      }
  }
  // Nonsense values are held to what a clock can mean: no negative times or
  // increments, depths from 0 (by time) to MaxGoDepth.
  bool white = RootSearch.Side == 1;
  int time = white ? p.WTime : p.BTime;
  int inc = white ? p.WInc : p.BInc;
  if (time < 0) time = 0;
  if (inc < 0) inc = 0;
  int depth = p.Depth < 0 ? 0 : (p.Depth > MaxGoDepth ? MaxGoDepth : p.Depth);
  GoTimeLimit = p.MoveTime > 0 ? p.MoveTime : GoBudget(time, inc, p.MovesToGo);
  RootSearch.GetFen(GoFen);
  if (UseMctsAb) {
    MctsSearch.DepthLimit = depth;
    if (depth == 0) MctsSearch.TimeLimit = GoTimeLimit;
    MctsSearch.Search(GoFen);
  } else {
    BStarSearch.DepthLimit = depth;
    if (depth == 0) BStarSearch.TimeLimit = GoTimeLimit;
    BStarSearch.Search(GoFen);
  }
  fflush(stdout);
}

namespace {

const char* const OptionNames[] = {"MCTS_AB", "klevel", "cpus", "threads", "probedepth", "paramfile"};
constexpr int OptionCount = (int)(sizeof OptionNames / sizeof OptionNames[0]);

}  // namespace

void CUci::SetOption() {
  const char* token = NextToken();
  if (!token || strcasecmp(token, "name")) return;
  token = NextToken();
  if (!token) return;
  int option = -1;
  for (int i = 0; i < OptionCount && option < 0; i++)
    if (!strcasecmp(token, OptionNames[i])) option = i;
  if (option < 0) return;
  token = NextToken();
  if (!token || strcasecmp(token, "value")) return;
  token = NextToken();
  if (!token) return;
  ApplyOption(option, token);
}

void CUci::ApplyOption(int option, const char* value) {
  switch (option) {
    case 0:
      UseMctsAb = strcasecmp(value, "false") && strcmp(value, "0");
      break;
    case 1:
      SetEvalLevel(TokenValue(value));  // a level beyond 0..2 evaluates as level 0
      break;
    case 2:
    case 3:
      // The pool holds the count to 0..256 and ends running threads first.
      StartWorkers(TokenValue(value));
      break;
    case 4: {
      // Beyond the advertised range a probe would search without end.
      int depth = TokenValue(value);
      if (depth < -1) depth = -1;
      if (depth > 10) depth = 10;
      MctsSearch.ProbeDepth = depth;
      SetProbeDepth(depth);
      break;
    }
    default:
      if (ReadParamFile(value))
        printf("parameters file successfully loaded\n");
      else
        printf("Error loading parameters file.\n");
      break;
  }
}
