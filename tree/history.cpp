// The game history and the repetition test of tree nodes: a position repeats
// when its FEN text equals that of an ancestor or of a game-history entry.
#include "tree/history.h"

#include <cstring>

#include "tree/node.h"

char GameHistory[GameHistorySize][GameHistoryTextSize];
int GameHistoryCount = 0;

void ClearGameHistory() { GameHistoryCount = 0; }

bool AddGameHistory(const char* fen) {
  if (GameHistoryCount >= GameHistorySize) return false;
  char* entry = GameHistory[GameHistoryCount];
  if (fen) {
    strncpy(entry, fen, GameHistoryTextSize - 1);
    entry[GameHistoryTextSize - 1] = 0;
  } else {
    entry[0] = 0;
  }
  GameHistoryCount++;
  return true;
}

bool InGameHistory(const char* fen) {
  if (!fen || !fen[0]) return false;
  for (int i = GameHistoryCount - 1; i >= 0; i--)
    if (strcmp(GameHistory[i], fen) == 0) return true;
  return false;
}

void InitBoardGlobals() { GameHistoryCount = 0; }

bool TreeNode::IsRepetition(TreeNode* x) {
  if (!x || !x->Fen[0]) return false;
  for (TreeNode* a = x->Parent; a; a = a->Parent)
    if (strcmp(a->Fen, x->Fen) == 0) return true;
  return InGameHistory(x->Fen);
}
