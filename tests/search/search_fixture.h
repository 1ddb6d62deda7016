// Shared helpers of the search tests: a quiet search object that frees its
// table, evaluation set up once, and move codes looked up by their text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "board/board.h"
#include "eval/eval.h"
#include "search/search.h"

inline void EnsureEvaluation() {
  static bool done = (SetEvalLevel(2), true);
  (void)done;
}

// A search object for tests: quiet, and its table freed with it (the engine
// keeps every table for the life of the process).
struct TestSearch : CSearch {
  TestSearch() {
    EnsureEvaluation();
    Quiet = 1;
  }
  ~TestSearch() { delete Hash; }
  TestSearch(const TestSearch&) = delete;
  TestSearch& operator=(const TestSearch&) = delete;

  bool Load(const char* fen) {
    if (!SetFen(fen)) return false;
    ClearPath();
    return true;
  }
  // A table in a state where stores take effect (a new table has age 0,
  // which protects every entry).
  void ReadyTable() {
    if (!Hash) CreateHash(HashMb);
    Hash->NewSearch();
  }
  // The generated move whose text is `text`, 0 when there is none.
  int FindMove(const char* text) {
    MoveList list;
    GenAll(list);
    for (int i = 0; i < list.Count; i++) {
      char t[16];
      MoveToText(list.Moves[i], t);
      if (strcmp(t, text) == 0) return list.Moves[i];
    }
    return 0;
  }
};

inline int DataDepth(int data) { return (data >> 20) & 255; }
inline int DataBound(int data) { return (data >> 16) & 3; }
inline int DataScore(int data) {
  int s = data & 0xFFFF;
  return s > 32000 ? s - 65536 : s;
}
