// Move ordering: capture, promotion, killer and hash-move scores, and the
// exact order that MoveList::Order leaves.
#include <gtest/gtest.h>

#include <vector>

#include "tests/search/search_fixture.h"

namespace {

// Runs Order on moves 1..n with the given scores; returns the moves in order.
std::vector<int> Ordered(std::vector<int> scores) {
  MoveList list;
  list.Count = (int)scores.size();
  for (int i = 0; i < list.Count; i++) {
    list.Moves[i] = (uint16_t)(i + 1);
    list.Scores[i] = scores[i];
  }
  list.Order();
  std::vector<int> moves;
  for (int i = 0; i < list.Count; i++) {
    moves.push_back(list.Moves[i]);
    // Scores travel with their moves.
    EXPECT_EQ(list.Scores[i], scores[list.Moves[i] - 1]);
  }
  return moves;
}

TEST(MoveOrder, ExchangesAsSpecified) {
  struct Case {
    std::vector<int> scores;
    std::vector<int> order;
  } cases[] = {
      {{}, {}},
      {{0, 0, 0}, {1, 2, 3}},
      {{0, 0, 0, 7}, {4, 2, 3, 1}},        // the only positive one, last: to the front
      {{0, 0, 5, 0}, {3, 2, 1, 4}},        // one positive: exchanged, no sorting
      {{5, 0, 7, 0, 3}, {3, 1, 5, 4, 2}},  // gathered, then sorted best first
      {{1, 2, 3}, {3, 2, 1}},
      {{0, 9000, 0, 10000, 9100, 0}, {4, 5, 2, 1, 3, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(Ordered(c.scores), c.order);
}

struct ScoreCase {
  const char* fen;
  const char* move;
  int score;
};

TEST(MoveScores, CapturesAndPromotions) {
  ScoreCase cases[] = {
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4d5", 9060},     // pawn takes queen
      {"4k3/8/8/3p4/8/8/8/3QK3 w - -", "d1d5", 1020},      // queen takes pawn
      {"4k3/8/8/3r4/8/4N3/8/4K3 w - -", "e3d5", 5050},     // knight takes rook
      {"4k3/8/8/8/8/8/3q4/4K3 w - -", "e1d2", 9010},       // king takes queen
      {"4k3/8/8/8/8/3p4/8/4K2B w - -", "h1d5", 0},         // quiet move
      {"4k3/8/8/8/8/8/3P4/4K2B w - -", "d2d4", 0},         // double step
      {"4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8q", 9100},       // queen promotion
      {"4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8n", 0},          // under-promotion
      {"1r2k3/P7/8/8/8/8/8/4K3 w - -", "a7b8q", 5060},     // promotion scored as capture
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 0},        // en passant: empty to-square
      {"4k3/8/8/8/8/4p3/3P4/4K3 b - -", "e3d2", 1060},     // black takes a white pawn
  };
  for (const ScoreCase& c : cases) {
    TestSearch s;
    ASSERT_TRUE(s.Load(c.fen)) << c.fen;
    int m = s.FindMove(c.move);
    ASSERT_NE(m, 0) << c.fen << " " << c.move;
    MoveList list;
    list.Count = 1;
    list.Moves[0] = (uint16_t)m;
    list.Scores[0] = -1;
    s.ScoreCaptures(list);
    EXPECT_EQ(list.Scores[0], c.score) << c.fen << " " << c.move;
  }
}

TEST(MoveScores, CaptureOfAKingScoresZero) {
  TestSearch s;
  // Invalid input (the side not to move is in check) generates a king capture.
  if (!s.Load("4k3/8/8/8/8/8/8/4R1K1 w - -")) GTEST_SKIP() << "the board refuses such positions";
  int m = s.FindMove("e1e8");
  ASSERT_NE(m, 0);
  MoveList list;
  list.Count = 1;
  list.Moves[0] = (uint16_t)m;
  s.ScoreCaptures(list);
  EXPECT_EQ(list.Scores[0], 0);
}

TEST(MoveScores, KillersBeforeHashMoveTest) {
  TestSearch s;
  // White: queen promotion a7a8, pawn takes queen e4d5, rook takes rook h1h8
  // and quiet moves.
  ASSERT_TRUE(s.Load("6kr/P7/8/3q4/4P3/8/8/4K2R w - -"));
  int promo = s.FindMove("a7a8q"), pxq = s.FindMove("e4d5"), rxr = s.FindMove("h1h8");
  int quiet1 = s.FindMove("h1h4"), quiet2 = s.FindMove("e1f1");
  ASSERT_TRUE(promo && pxq && rxr && quiet1 && quiet2);

  MoveList list;
  s.GenAll(list);
  s.HashMove = 0;
  s.Killer1 = quiet1;
  s.Killer2 = quiet2;
  s.ScoreMoves(list);
  list.Order();
  // Queen promotion, pawn takes queen, the two killers, then rook takes rook.
  EXPECT_EQ(list.Moves[0], promo);
  EXPECT_EQ(list.Moves[1], pxq);
  EXPECT_EQ(list.Scores[2], 9000);
  EXPECT_EQ(list.Scores[3], 9000);
  EXPECT_EQ(list.Moves[4], rxr);
  EXPECT_EQ(list.Scores[4], 5030);
  EXPECT_EQ(list.Scores[5], 0);

  // A killer that is also the hash move, or that captures a queen, is a killer.
  s.HashMove = quiet1;
  s.Killer2 = pxq;
  s.GenAll(list);
  s.ScoreMoves(list);
  for (int i = 0; i < list.Count; i++) {
    if (list.Moves[i] == quiet1 || list.Moves[i] == pxq) {
      EXPECT_EQ(list.Scores[i], 9000);
    }
  }
  s.Killer1 = s.Killer2 = 0;
  s.ScoreMoves(list);
  for (int i = 0; i < list.Count; i++) {
    if (list.Moves[i] == quiet1) {
      EXPECT_EQ(list.Scores[i], 10000);
    }
  }
}

TEST(MoveScores, QuietScoresByPieceSquareGain) {
  TestSearch s;
  ASSERT_TRUE(s.Load("4k3/8/8/8/8/8/8/1N2K3 w - -"));
  int m = s.FindMove("b1c3");
  MoveList list;
  list.Count = 1;
  list.Moves[0] = (uint16_t)m;
  s.ScoreQuiet(list);
  int knight = CBoard::PieceIndex(WhiteKnight);
  EXPECT_EQ(s.Endgame, 1);
  EXPECT_EQ(list.Scores[0], PstTable[knight][18][1] - PstTable[knight][1][1]);
}

}  // namespace
