// The UCI front end: the object that owns the game position and the tree
// searchers, the input loop with its tokenizer, and the command handlers
// ("debug" lives in frontend/debug.cpp). Main thread only.
#pragma once

#include "search/search.h"
#include "tree/bstar.h"
#include "tree/mcts.h"

// Input lines hold at most this many characters; the rest of a longer line is
// dropped (see CUci::ReadLine).
constexpr int LineSize = 32768;
// Tokens hold at most TokenSize - 1 characters; a longer word is cut.
constexpr int TokenSize = 1024;
// FEN text assembled by "position" from its six tokens.
constexpr int PositionFenSize = 100;

class CUci {
 public:
  int TokenRestart;
  char Line[LineSize];
  CSearch RootSearch;  // the game position of "position" and the debug commands
  BStar BStarSearch;
  MCTS_AB MctsSearch;
  bool UseMctsAb;

  CUci();
  virtual ~CUci();

  void Loop();
  // Runs the commands of the text in Line.
  void RunLine();
  // Next token of the current line (possibly empty), or null at its end.
  char* NextToken();

  void Position();
  void Go();
  void SetOption();
  void Debug();

 private:
  bool ReadLine();
  bool Dispatch(const char* token);
  void Uci();
  void Stop();
  void ReadPositionFen(char* fen, bool* tooLong);
  void PlayMoves();
  void UciNewGame();
  void ApplyOption(int option, const char* value);
  void DebugPerft();
  void DebugProbe(bool nullMove);
  void DebugTestEpd();
  void DebugSts();
};

// Decimal value of a command argument as the C library reads it (sign and
// leading digits; 0 without digits), held to the int range; 0 for null.
int TokenValue(const char* token);

// Time budget of "go" in milliseconds from the own time and increment and
// the moves to go (used as given when it lies in 1..30, else 30).
int GoBudget(int time, int inc, int movesToGo);

extern char GoFen[PositionFenSize];
extern int GoTimeLimit;

// ".\log.txt", built once; nothing writes a log.
const char* LogFileName();
