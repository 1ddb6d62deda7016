// The test-suite driver: searches every position of an EPD file with a tree
// search, scores the chosen move against the line's "bm" or "am" solutions,
// and writes the summary to "./testepd.txt". Main thread only.
#pragma once

#include <cstdio>
#include <ctime>

#include "search/search.h"
#include "tree/bstar.h"
#include "tree/mcts.h"

constexpr int EpdLineSize = 768;
constexpr int EpdMovesSize = 48;

class CEpd {
 public:
  int Solved;
  CSearch Search;  // board of the current line, for reading the solutions
  int Param;       // depth when at most 9, else milliseconds per position
  const char* FileName;
  bool UseMcts;
  time_t StartTime;
  time_t EndTime;
  int Nodes;
  char Line[EpdLineSize];
  char Fen[EpdLineSize];
  char MovesText[EpdMovesSize];
  char Solution1[EpdMovesSize];
  char Solution2[EpdMovesSize];
  char Solution3[EpdMovesSize];
  char* Cursor;
  double BranchSum;
  int IsBestMove;
  int MovesLen;
  int SolvedCount;
  int FailedCount;
  FILE* InFile;
  FILE* LogFile;
  FILE* SolvedFile;
  FILE* FailedFile;
  BStar BStarSearch;
  MCTS_AB MctsSearch;

  CEpd();
  virtual void Run();
  virtual bool Begin();
  virtual void End();
  virtual bool TestPosition();
  void ParseLine();

 private:
  void ReadSolution(const char** text, char* out, bool board);
};
