// The game history: the FEN of every position reached by the moves of the
// last "position" command (the position before them not included), for the
// tree searches' repetition test. Main thread only.
#pragma once

constexpr int GameHistorySize = 600;
constexpr int GameHistoryTextSize = 100;

extern char GameHistory[GameHistorySize][GameHistoryTextSize];
extern int GameHistoryCount;

void ClearGameHistory();
// Appends the text (cut to 99 characters); false, and nothing stored, when
// all 600 entries are in use: the later positions are dropped.
bool AddGameHistory(const char* fen);
bool InGameHistory(const char* fen);
void InitBoardGlobals();
