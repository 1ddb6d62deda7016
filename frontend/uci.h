// The UCI front end: the object that owns the game position and the tree
// searchers, the input loop with its tokenizer, and the command handlers
// ("debug" lives in frontend/debug.cpp). Main thread only.
#pragma once

#include "board/board.h"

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
  CBoard RootSearch;  // the game position of "position" and the debug commands

  CUci();
  virtual ~CUci();

  void Loop();
  // Next token of the current line (possibly empty), or null at its end.
  char* NextToken();

  void Position();
  void Debug();

 private:
  bool ReadLine();
  bool Dispatch(const char* token);
  void Uci();
  void Stop();
  void ReadPositionFen(char* fen, bool* tooLong);
  void PlayMoves();
  void DebugPerft();
};

// ".\log.txt", built once; nothing writes a log.
const char* LogFileName();
