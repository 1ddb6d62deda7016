// The quiescence search and the fixed-depth search of the probes: small
// alpha-beta searches without table or time check. A mated side scores the
// distance form of the full search (its Ply, own key counted, minus 32000);
// only a captured king is worth a flat 32000.
#include "board/board.h"
#include "search/recursion.h"
#include "search/search.h"

int CSearch::Quiesce(int alpha, int beta) {
  if (alpha >= beta) return alpha;  // not counted as a node
  Nodes = Nodes + 1;
  RecursionFrame frame(Recursion);
  if (Ply > SelDepth) SelDepth = Ply;

  bool inCheck = InCheck();
  int standPat = Evaluate();
  if (Recursion >= MaxRecursion) return standPat;
  if (Ply > 0 && RepetitionCount(Key) > 0) return 0;
  PushKey(Key);
  if (!inCheck && standPat >= beta) {
    PopKey();
    return standPat;
  }
  // A side in check that has a legal move keeps at least the stand-pat value.
  int best = alpha > standPat ? alpha : standPat;

  MoveList list;
  if (inCheck) {
    GenAll(list);
  } else {
    GenCaptures(list);
    GenEnPassant(list);
  }
  ScoreCaptures(list);
  list.Order();

  int legal = 0;
  for (int i = 0; i < list.Count; i++) {
    int m = list.Moves[i];
    if (CapturesKing(m)) {
      PopKey();
      return 32000;
    }
    UndoInfo undo;
    MakeMove(m, undo);
    if (!LastMoveLegal()) {
      UnmakeMove(m, undo);
      continue;
    }
    int v = -Quiesce(-beta, -best);
    legal++;
    UnmakeMove(m, undo);
    if (v > best) {
      if (v >= beta) {
        PopKey();
        return v;
      }
      best = v;
    }
  }
  // Mated: the distance counts this node's key, as the full search counts it,
  // so that a nearer mate always scores higher wherever it was found.
  int result = inCheck && legal == 0 ? MateScore(-1) : best;
  PopKey();
  return result;
}

int CSearch::SearchFixed(int depth, int alpha, int beta) {
  Nodes = Nodes + 1;
  RecursionFrame frame(Recursion);
  // Checking moves keep the depth, so a line of checks ends only here.
  if (Recursion >= MaxRecursion) return Evaluate();
  PushKey(Key);  // no repetition test at this level

  MoveList list;
  GenAll(list);
  ScoreCaptures(list);
  list.Order();

  int legal = 0;
  for (int i = 0; i < list.Count; i++) {
    int m = list.Moves[i];
    if (CapturesKing(m)) {
      PopKey();
      return 32000;
    }
    UndoInfo undo;
    MakeMove(m, undo);
    if (!LastMoveLegal()) {
      UnmakeMove(m, undo);
      continue;
    }
    legal++;
    int v;
    if (InCheck())
      v = -SearchFixed(depth, -beta, -alpha);
    else if (depth <= 1)
      v = -Quiesce(-beta, -alpha);
    else
      v = -SearchFixed(depth - 1, -beta, -alpha);
    UnmakeMove(m, undo);
    if (v > alpha) {
      if (v >= beta) {
        PopKey();
        return v;
      }
      alpha = v;
    }
  }
  int result = legal > 0 ? alpha : (InCheck() ? MateScore(-1) : 0);
  PopKey();
  return result;
}
