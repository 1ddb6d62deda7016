// Move ordering: capture scores by victim and attacker, the hash move and
// killers of the principal-variation search, and the partial selection sort
// that brings the positive-scored moves to the front.
#include "board/board.h"
#include "search/search.h"

namespace {

// Indexed by piece index + 1; entry 0 stands for no piece.
constexpr int VictimValue[16] = {0, 1000, 1000, 3000, 3000, 3000, 3000, 5000,
                                 5000, 9000, 9000, 0, 0, 0, 0, 0};
constexpr int AttackerValue[16] = {0, 60, 60, 50, 50, 40, 40, 30, 30, 20, 20, 10, 10, 0, 0, 0};

constexpr int HashMoveScore = 10000;
constexpr int QueenPromotionScore = 9100;
constexpr int KillerScore = 9000;
constexpr int LowestCaptureScore = 100;
constexpr int QueenPromotionFlag = 11;

int CaptureScore(const CBoard& b, int move) {
  int victim = b.Board[BoardIndex(MoveTo(move))];
  int attacker = b.Board[BoardIndex(MoveFrom(move))];
  if (victim != 0 && attacker != 0) {
    int s = VictimValue[CBoard::PieceIndex(victim) + 1] +
            AttackerValue[CBoard::PieceIndex(attacker) + 1];
    return s < LowestCaptureScore ? 0 : s;  // a king capture sums below 100
  }
  return MoveFlag(move) == QueenPromotionFlag ? QueenPromotionScore : 0;
}

void Exchange(MoveList& list, int a, int b) {
  uint16_t m = list.Moves[a];
  list.Moves[a] = list.Moves[b];
  list.Moves[b] = m;
  int s = list.Scores[a];
  list.Scores[a] = list.Scores[b];
  list.Scores[b] = s;
}

}  // namespace

void CSearch::ScoreCaptures(MoveList& list) {
  for (int i = 0; i < list.Count; i++) list.Scores[i] = CaptureScore(*this, list.Moves[i]);
}

void CSearch::ScoreMoves(MoveList& list) {
  for (int i = 0; i < list.Count; i++) {
    int m = list.Moves[i];
    // The killer test comes first: a killer that is also the hash move ranks
    // as a killer.
    if (m == Killer1 || m == Killer2)
      list.Scores[i] = KillerScore;
    else if (m == HashMove)
      list.Scores[i] = HashMoveScore;
    else
      list.Scores[i] = CaptureScore(*this, m);
  }
}

void MoveList::Order() {
  int n = Count;
  int p = 0;
  while (p < n && Scores[p] > 0) p++;
  // Gather the positive-scored moves first so that the quadratic pass below
  // runs over them only.
  for (int j = p + 1; j < n; j++) {
    if (Scores[j] > 0) {
      Exchange(*this, j, p);
      p++;
    }
  }
  if (p < 2) return;
  for (int i = 0; i <= p - 2; i++)
    for (int k = i + 1; k < n; k++)
      if (Scores[k] > Scores[i]) Exchange(*this, i, k);
}

void CSearch::ScoreQuiet(MoveList& list) {
  int white = WhiteCount[1] + WhiteCount[2] + WhiteCount[3] + WhiteCount[4];
  int black = BlackCount[1] + BlackCount[2] + BlackCount[3] + BlackCount[4];
  Endgame = (white < 3 || black < 3) ? 1 : 0;
  int half = Endgame ? 1 : 0;
  for (int i = 0; i < list.Count; i++) {
    int m = list.Moves[i];
    int piece = PieceIndex(Board[BoardIndex(MoveFrom(m))]);
    list.Scores[i] = piece < 0 ? 0 : PstTable[piece][MoveTo(m)][half] - PstTable[piece][MoveFrom(m)][half];
  }
}
