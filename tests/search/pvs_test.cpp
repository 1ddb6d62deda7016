// The principal-variation search: mate-distance clipping, repetition, the
// table at null-window nodes, null move, internal iterative deepening,
// futility pruning, reductions and killers, observed through values, node
// counts and what the search leaves in its table.
#include <gtest/gtest.h>

#include "tests/search/search_fixture.h"
#include "tree/platform/platform.h"

namespace {

// White mates with Rd8 (the 12th legal move in generation order); black has
// a queen, so white is far behind in material.
const char* const BackRankMate = "6k1/5ppp/8/8/8/8/q7/3R2K1 w - -";
const char* const QueenUp = "4k3/8/8/8/8/8/8/3QK3 w - -";
const char* const QueenUpBlackToMove = "4k3/8/8/8/8/8/8/3QK3 b - -";
const char* const Mated = "7k/6Q1/6K1/8/8/8/8/8 b - -";
const char* const Stalemated = "7k/5Q2/6K1/8/8/8/8/8 b - -";

int EntryData(TestSearch& s, int* move = nullptr) {
  int data = 0, m = 0;
  s.Hash->Probe(s.FullKey(), data, m);
  if (move) *move = m;
  return data;
}

// Makes the next time check stop the search once 300 nodes are counted.
void StopAfter300Nodes(TestSearch& s) {
  s.Nodes = 0;
  s.NodesAtCheck = 0;
  s.Stop = 0;
  s.Infinite = 0;
  s.TimeLimit = 1;
  s.StartMs = NowMs() - 1000000;
}

void Ready(TestSearch& s, const char* fen) {
  ASSERT_TRUE(s.Load(fen)) << fen;
  s.ReadyTable();
  s.Nodes = 0;
  s.Stop = 0;
  s.TimeLimit = 0;
  s.IterDepth = 99;
}

TEST(PvSearch, RootWithoutLegalMove) {
  struct Case {
    const char* fen;
    int value;
    int storedDepth;  // the check extension counts
  } cases[] = {{Mated, -31999, 2}, {Stalemated, 0, 1}};
  for (const Case& c : cases) {
    TestSearch s;
    Ready(s, c.fen);
    char pv[1024] = "keep";
    EXPECT_EQ(s.Search(1, -999999, 999999, pv, 0), c.value);
    EXPECT_STREQ(pv, "keep");
    int move = -1;
    int data = EntryData(s, &move);
    EXPECT_EQ(move, 0);
    EXPECT_EQ(DataDepth(data), c.storedDepth);
    EXPECT_EQ(DataScore(data), c.value);
    EXPECT_EQ(s.Ply, 0);
  }
}

TEST(PvSearch, RepetitionOnTheLineIsADraw) {
  TestSearch s;
  Ready(s, QueenUp);
  s.PushKey(s.FullKey());
  char pv[1024] = "";
  EXPECT_EQ(s.Search(3, -1000, 1000, pv, 1), 0);
  EXPECT_EQ(s.Nodes, 1);
}

TEST(PvSearch, MateDistanceClipsTheWindow) {
  TestSearch s;
  Ready(s, QueenUp);
  for (int i = 1; i <= 4; i++) s.PushKey((u64)i);
  char pv[1024] = "";
  EXPECT_EQ(s.Search(3, 31995, 32000, pv, 1), 31999 - 4);
  EXPECT_EQ(s.Search(3, -32000, 4 - 31998, pv, 1), 4 - 31998);
  EXPECT_EQ(s.Nodes, 2);
  EXPECT_EQ(s.Ply, 4);
}

TEST(PvSearch, CheckExtendsEvenAtDepthZero) {
  TestSearch s;
  Ready(s, "r3k3/8/8/8/8/8/8/K7 w - -");  // white in check on the a-file
  char pv[1024] = "";
  s.Search(0, -1000, 1000, pv, 1);
  EXPECT_EQ(DataDepth(EntryData(s)), 1);  // searched at depth 1, not handed to quiescence
  s.Search(1, -1000, 1000, pv, 1);
  EXPECT_EQ(DataDepth(EntryData(s)), 2);

  TestSearch q;
  Ready(q, QueenUp);
  q.Search(0, -1000, 1000, pv, 1);
  EXPECT_EQ(EntryData(q), 0);  // a quiet depth-0 node is quiescence: nothing stored
}

TEST(PvSearch, TableCutsOnlyAtNullWindowNodes) {
  struct Case {
    int bound, score, alpha, beta, result;  // result -1 means: searched, not cut
  } cases[] = {
      {3, 123, 122, 123, 123}, {3, 123, 200, 201, 200}, {3, 123, 0, 1, 1},
      {3, 123, -1000, 1000, -1}, {1, 50, 100, 101, 100}, {2, 500, 100, 101, 101},
      {1, 500, 100, 101, -1},  // an upper bound above beta only narrows
  };
  for (const Case& c : cases) {
    TestSearch s;
    Ready(s, QueenUp);
    s.Hash->Store(s.FullKey(), 20 << 20 | c.bound << 16 | (c.score & 0xFFFF), 0);
    char pv[1024] = "";
    int v = s.Search(3, c.alpha, c.beta, pv, 0);
    if (c.result == -1) {
      EXPECT_GT(s.Nodes, 1) << c.alpha << " " << c.beta;
    } else {
      EXPECT_EQ(v, c.result) << c.alpha << " " << c.beta;
      EXPECT_EQ(s.Nodes, 1);
    }
  }
  // Too shallow an entry, and a node in check, are searched.
  for (const char* fen : {QueenUp, "r3k3/8/8/8/8/8/8/K7 w - -"}) {
    TestSearch s;
    Ready(s, fen);
    int depth = fen == QueenUp ? 2 : 30;
    s.Hash->Store(s.FullKey(), depth << 20 | 3 << 16 | 123, 0);
    char pv[1024] = "";
    s.Search(3, 122, 123, pv, 0);
    EXPECT_GT(s.Nodes, 1) << fen;
  }
}

TEST(PvSearch, TableKeepsAMateAsItsDistanceFromTheNode) {
  // Ra7 then Rb8 mate: the mated position holds the fourth key from the node.
  // Stored at one ply and read at another, the entry must give the distance
  // from where it is read: a null window just above it fails low at once.
  const char* const MateIn2 = "7k/8/8/8/8/8/1R6/R5K1 w - -";
  for (int stored : {0, 3}) {
    for (int read : {0, 2, 5}) {
      TestSearch s;
      Ready(s, MateIn2);
      for (int i = 0; i < stored; i++) s.PushKey(1000 + i);  // keys no position has
      char pv[1024] = "";
      ASSERT_EQ(s.Search(6, -999999, 999999, pv, 0), 32000 - 4 - stored);
      s.ClearPath();
      for (int i = 0; i < read; i++) s.PushKey(1000 + i);
      int truth = 32000 - 4 - read;
      s.Nodes = 0;
      EXPECT_EQ(s.Search(6, truth, truth + 1, pv, 0), truth) << stored << " " << read;
      EXPECT_EQ(s.Nodes, 1) << "the entry settles the node";
      EXPECT_EQ(s.Search(6, truth - 1, truth, pv, 0), truth) << stored << " " << read;
    }
  }
}

TEST(PvSearch, NullMoveReplyDepth) {
  char pv[1024];
  for (int depth = 2; depth <= 5; depth++) {
    // What the reply search alone costs on the position with black to move.
    TestSearch reply;
    Ready(reply, QueenUpBlackToMove);
    if (depth < 5) {
      reply.Quiesce(0, 1);
    } else {
      pv[0] = 0;
      reply.Search(1, 0, 1, pv, 0);
    }
    TestSearch s;
    Ready(s, QueenUp);
    pv[0] = 0;
    EXPECT_EQ(s.Search(depth, -1, 0, pv, 1), 0) << depth;
    EXPECT_EQ(s.Nodes, 1 + reply.Nodes) << depth;
    int move = -1;
    int data = EntryData(s, &move);
    EXPECT_EQ(DataBound(data), 2);
    EXPECT_EQ(DataDepth(data), depth);
    EXPECT_EQ(DataScore(data), 0);
    EXPECT_EQ(move, 0);
  }
}

TEST(PvSearch, NoNullMoveWhenNotAllowedOrOnlyPawns) {
  struct Case {
    const char* fen;
    int nullAllowed;
  } cases[] = {{QueenUp, 0}, {"4k3/8/8/8/8/8/PPPPP3/4K3 w - -", 1}};
  for (const Case& c : cases) {
    TestSearch s;
    Ready(s, c.fen);
    char pv[1024] = "";
    EXPECT_GE(s.Search(3, -1, 0, pv, c.nullAllowed), 0);
    int move = 0;
    EntryData(s, &move);
    EXPECT_NE(move, 0) << c.fen;  // the cutoff came from a move
  }
}

TEST(PvSearch, NullMoveGivesTheEnPassantSquareBack) {
  // White is a pawn down; the null move fails low, and the en-passant capture
  // that wins the pawn back must still be there after it.
  const char* fen = "n6k/p7/8/3pP3/8/8/8/4K1N1 w - d6";
  TestSearch s;
  Ready(s, fen);
  int ep = s.FindMove("e5d6");
  ASSERT_EQ(MoveFlag(ep), 12);
  char before[100], after[100];
  s.GetFen(before);
  char pv[1024] = "";
  EXPECT_GE(s.Search(3, -50, -49, pv, 1), -49);
  int move = 0;
  EntryData(s, &move);
  EXPECT_EQ(move, ep);
  s.GetFen(after);
  EXPECT_STREQ(before, after);
  EXPECT_EQ(s.EpSquare, BoardIndex(8 * 5 + 3));
}

TEST(PvSearch, StoppedNullMoveStoresNothing) {
  // White is a queen up, so the null move fails high unless it is stopped.
  TestSearch s;
  Ready(s, "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
  StopAfter300Nodes(s);
  char pv[1024] = "";
  s.Search(18, -1, 0, pv, 1);  // the null reply at depth 14 outlasts 300 nodes
  EXPECT_EQ(s.Stop, 1);
  // The null position shares the key (the side to move is not in it), so
  // its own searches may have stored there; the root's bound must not be.
  int data = EntryData(s);
  EXPECT_FALSE(DataDepth(data) == 18 && DataBound(data) == 2) << data;
}

TEST(PvSearch, InternalDeepeningAtDepthSeven) {
  // A stop after 300 nodes interrupts the main loop; what the depth-3 search
  // of the node stored under its own key is then still in the table.
  const char* fen = "4k3/8/8/8/8/8/4P3/4K3 w - -";
  {
    TestSearch s;
    Ready(s, fen);
    StopAfter300Nodes(s);
    char pv[1024] = "";
    s.Search(7, -1000, 1000, pv, 0);
    ASSERT_EQ(s.Stop, 1);
    int move = 0;
    int data = EntryData(s, &move);
    EXPECT_EQ(DataDepth(data), 3);
    EXPECT_EQ(DataBound(data), 2);  // the window (-beta, 1 - beta) failed high
    EXPECT_EQ(DataScore(data), -999);
    EXPECT_NE(move, 0);
  }
  for (int withMove = 0; withMove < 2; withMove++) {
    // Depth 6, or a move from the table: no internal deepening.
    TestSearch s;
    Ready(s, fen);
    if (withMove) s.Hash->Store(s.FullKey(), 1 << 20 | 3 << 16 | 7, s.FindMove("e2e3"));
    StopAfter300Nodes(s);
    char pv[1024] = "";
    s.Search(withMove ? 7 : 6, -1000, 1000, pv, 0);
    ASSERT_EQ(s.Stop, 1);
    int data = EntryData(s);
    EXPECT_EQ(data, withMove ? (1 << 20 | 3 << 16 | 7) : 0) << withMove;
  }
}

TEST(PvSearch, FutilitySkipsQuietMovesAtNullWindowNodes) {
  struct Case {
    int depth, alpha, beta;
    bool killer;
    int value;
  } cases[] = {
      {2, 100, 101, false, 100},     // Rd8 is skipped: the node fails low
      {2, 100, 32000, false, 31998},  // a wide window prunes nothing
      {2, 100, 101, true, 31998},    // a killer is always searched
      {6, 100, 101, false, 31998},   // too deep to prune
  };
  for (const Case& c : cases) {
    TestSearch s;
    Ready(s, BackRankMate);
    if (c.killer) s.Hash->StoreKiller(1, White, s.FindMove("d1d8"));
    char pv[1024] = "";
    EXPECT_EQ(s.Search(c.depth, c.alpha, c.beta, pv, 0), c.value) << c.depth << " " << c.beta;
  }
}

TEST(PvSearch, LateQuietMovesAreReduced) {
  // White has two pieces and is not in check, so from the seventh legal move
  // on, quiet moves are searched one ply shallower unless they beat the best.
  const char* fen = "4k3/8/8/8/8/8/8/R2QK3 w - -";
  TestSearch s;
  Ready(s, fen);
  char pv[1024] = "";
  s.Search(3, -999999, 999999, pv, 0);

  TestSearch order;
  ASSERT_TRUE(order.Load(fen));
  order.HashMove = order.Killer1 = order.Killer2 = 0;
  MoveList list;
  order.GenAll(list);
  order.ScoreMoves(list);
  list.Order();
  int legal = 0, reduced = 0;
  for (int i = 0; i < list.Count; i++) {
    UndoInfo undo;
    s.MakeMove(list.Moves[i], undo);
    if (s.LastMoveLegal()) {
      legal++;
      int depth = DataDepth(EntryData(s));
      if (legal <= 6 || list.Scores[i] > 0) {
        EXPECT_EQ(depth, 2) << legal;
      } else {
        EXPECT_GE(depth, 1) << legal;
        if (depth == 1) reduced++;
      }
    }
    s.UnmakeMove(list.Moves[i], undo);
  }
  EXPECT_GT(legal, 10);
  EXPECT_GT(reduced, 0);
}

TEST(PvSearch, QuietFailHighBecomesAKiller) {
  struct Case {
    const char* fen;
    const char* firstMove;  // the first move in order, which fails high
    bool killer;
  } cases[] = {{QueenUp, "d1c1", true}, {"4k3/8/8/8/8/3p4/8/3QK3 w - -", "d1d3", false}};
  for (const Case& c : cases) {
    TestSearch s;
    Ready(s, c.fen);
    int m = s.FindMove(c.firstMove);
    char pv[1024] = "";
    EXPECT_GE(s.Search(1, -5000, -4999, pv, 0), -4999);
    int move = 0;
    int data = EntryData(s, &move);
    EXPECT_EQ(move, m);
    EXPECT_EQ(DataBound(data), 2);
    EXPECT_EQ(DataScore(data), -4999);  // the bound stored is beta
    EXPECT_EQ(s.Hash->GetKiller(1, White, 1), c.killer ? m : 0) << c.fen;
    EXPECT_EQ(s.Hash->GetKiller(1, White, 0), 0);
  }
}

TEST(PvSearch, LeavesTheBoardAndPathAsFound) {
  TestSearch s;
  Ready(s, "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -");
  char before[100], after[100];
  s.GetFen(before);
  u64 key = s.Key;
  char pv[1024] = "";
  s.Search(4, -999999, 999999, pv, 0);
  s.GetFen(after);
  EXPECT_STREQ(before, after);
  EXPECT_EQ(s.Key, key);
  EXPECT_EQ(s.Ply, 0);
  EXPECT_EQ(s.Recursion, 0);
  EXPECT_NE(pv[0], 0);
  EXPECT_TRUE(s.IsValid());
}

}  // namespace
