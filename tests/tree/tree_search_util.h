// Helpers shared by the tree-search tests: the info and bestmove lines of a
// search's output, and the legal moves and positions that follow a position.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"

namespace treetest {

struct Output {
  std::vector<std::string> info;  // the info lines
  std::string bestmove;           // the move of the bestmove line
  int bestmoveLines = 0;
};

inline Output Parse(const std::string& text) {
  Output out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("info ", 0) == 0) {
      out.info.push_back(line);
    } else if (line.rfind("bestmove ", 0) == 0) {
      out.bestmove = line.substr(9);
      out.bestmoveLines++;
    }
  }
  return out;
}

// Legal moves of a position as move texts, in generation order.
inline std::vector<std::string> LegalMoves(const char* fen) {
  CBoard b;
  b.SetFen(fen);
  MoveList list;
  b.GenAll(list);
  std::vector<std::string> moves;
  for (int i = 0; i < list.Count; i++) {
    char text[8];
    b.MoveToText(list.Moves[i], text);
    UndoInfo u;
    b.MakeMove(list.Moves[i], u);
    if (b.LastMoveLegal()) moves.push_back(text);
    b.UnmakeMove(list.Moves[i], u);
  }
  return moves;
}

inline std::string FenAfter(const char* fen, const std::string& move) {
  CBoard b;
  b.SetFen(fen);
  b.PlayMoveText(move.c_str());
  char out[96];
  b.GetFen(out);
  return out;
}

inline bool IsLegal(const char* fen, const std::string& move) {
  std::vector<std::string> legal = LegalMoves(fen);
  return std::find(legal.begin(), legal.end(), move) != legal.end();
}

}  // namespace treetest
