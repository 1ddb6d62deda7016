// The UCI object: input loop, tokenizer, the replies that need no search and
// the "position" command.
#include "frontend/uci.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/output.h"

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

CUci::CUci() : TokenRestart(0) { memset(Line, 0, sizeof Line); }

CUci::~CUci() {}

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
  while (ReadLine()) {
    TokenRestart = 1;
    for (;;) {
      const char* token = NextToken();
      if (!token) break;
      if (Dispatch(token)) break;
    }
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
    Print("readyok\n");
  } else if (!strcmp(token, "position")) {
    Position();
  } else if (!strcmp(token, "stop")) {
    Stop();
  } else if (!strcmp(token, "ponderhit")) {
    // Pondering is not searched on the root object; nothing to release.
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
// the root object's move text is empty here; the reply is not flushed.
void CUci::Stop() { printf("bestmove %s\n", ""); }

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

void CUci::PlayMoves() {
  for (const char* token = NextToken(); token; token = NextToken()) {
    RootSearch.PlayMoveText(token);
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
  if (!follower || strcmp(follower, "moves")) return;
  if (refused) {
    while (NextToken()) {
    }
    return;
  }
  PlayMoves();
}
