// Shared fixture of the evaluation tests: level 2 with the default
// parameters before every test, the parameters restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "eval/eval.h"
#include "search/search.h"

class EvalTest : public ::testing::Test {
 protected:
  int16_t Saved[ParamCount];

  void SetUp() override {
    memcpy(Saved, ParamValues, sizeof Saved);
    SetEvalLevel(2);
  }
  void TearDown() override {
    memcpy(ParamValues, Saved, sizeof Saved);
    SetEvalLevel(2);
  }

  // Sets b from fen, failing the test when the board refuses it.
  template <class B>
  static void Set(B& b, const char* fen) {
    ASSERT_TRUE(b.SetFen(fen)) << fen;
  }

  // Runs the terms of a level-1 evaluation on b so that every pair is fresh.
  static void RunTerms(CBoard& b) { b.EvalFull(); }
};

// Board index of a square named like "e4".
inline int Sq(const char* name) { return 36 + 16 * (name[1] - '1') + (name[0] - 'a'); }
// Compact square of a name.
inline int Cs(const char* name) { return 8 * (name[1] - '1') + (name[0] - 'a'); }
