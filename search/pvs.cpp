// The principal-variation search with transposition table, null move,
// internal iterative deepening, futility pruning, late-move reductions, check
// extension and mate-distance pruning; and the plain alpha-beta pair.
#include <cstring>

#include "board/board.h"
#include "search/recursion.h"
#include "search/search.h"

namespace {

// Indexed by the remaining depth; entries 1 to 5 are used.
constexpr int FutilityMargin[8] = {0, 60, 80, 200, 300, 300, 300, 300};

constexpr int UpperBound = 1 << 16;
constexpr int LowerBound = 2 << 16;
constexpr int ExactBound = 3 << 16;
constexpr int PvSize = 1024;

int DataWord(int depth, int bound, int score) { return (depth & 255) << 20 | bound | (score & 0xFFFF); }

int DataScore(int data) {
  int s = data & 0xFFFF;
  return s > 32000 ? s - 65536 : s;
}

// The table keeps a mate as its distance from the storing node, not from the
// root, so that a transposition at another ply, a null-move subtree (one ply
// short) or a later search from another root reads the distance it really has.
int ToTable(int s, int p) {
  if (!IsMateDistance(s)) return s;
  return s > 0 ? s + p : s - p;
}

int FromTable(int s, int p) {
  if (!IsMateDistance(s)) return s;
  return s > 0 ? s - p : s + p;
}

// Narrows the window to the mate distances possible at ply p; true with
// value set when the window lies beyond them.
bool ClipToMateDistance(int p, int& alpha, int& beta, int& value) {
  int lower = p - 31998;
  if (alpha < lower) {
    if (beta <= lower) {
      value = lower;
      return true;
    }
    alpha = lower;
  }
  int upper = 31999 - p;
  if (beta > upper) {
    if (alpha >= upper) {
      value = upper;
      return true;
    }
    beta = upper;
  }
  return false;
}

// Applies a table entry's bound to the window; true with value set when the
// entry settles the node.
bool EntryDecides(int data, int p, int& alpha, int& beta, int& value) {
  int s = FromTable(DataScore(data), p);
  int bound = data & (3 << 16);
  if (bound == ExactBound) {
    value = s >= beta ? beta : (s > alpha ? s : alpha);
    return true;
  }
  if (bound == UpperBound) {
    if (s <= alpha) {
      value = alpha;
      return true;
    }
    if (s < beta) beta = s;
  } else if (bound == LowerBound) {
    if (s >= beta) {
      value = beta;
      return true;
    }
    if (s > alpha) alpha = s;
  }
  return false;
}

}  // namespace

// pv = the text of move, one blank, then as many whole moves of child as fit.
static void BuildPv(const CBoard& b, char* pv, int move, const char* child) {
  char text[16];
  b.MoveToText(move, text);
  int n = (int)strlen(text);
  memcpy(pv, text, (size_t)n);
  pv[n++] = ' ';
  const char* c = child;
  while (*c) {
    const char* end = strchr(c, ' ');
    int len = end ? (int)(end - c) + 1 : (int)strlen(c);
    if (n + len >= PvSize) break;
    memcpy(pv + n, c, (size_t)len);
    n += len;
    c += len;
  }
  pv[n] = 0;
}

int CSearch::Search(int depth, int alpha, int beta, char* pv, int nullAllowed) {
  const int p = Ply;
  const int alpha0 = alpha, beta0 = beta;
  const bool nullWindow = beta0 == alpha0 + 1;
  RecursionFrame frame(Recursion);

  // 1-2. Node count, time, and a stopped search returning at once.
  CheckTime();
  if (Stop) return alpha0;
  if (p > SelDepth) SelDepth = p;  // plies from the root, not nesting frames
  if (Recursion >= MaxRecursion) return Evaluate();

  // 3. Mate-distance bounds.
  int value;
  if (ClipToMateDistance(p, alpha, beta, value)) return value;

  // 4-5. Key and repetition along the current line.
  u64 key = FullKey();
  if (p > 0 && RepetitionCount(key) > 0) return 0;

  // 6-7. Check extension; leaves go to the quiescence search.
  bool inCheck = InCheck();
  if (inCheck) depth = depth + 1;
  if (depth <= 0 || p >= 66) {
    Nodes = Nodes - 1;  // the quiescence search counts this node itself
    return Quiesce(alpha, beta);
  }

  // 8. Table probe, used only at null-window nodes.
  int data = 0, move = 0;
  if (!Hash) CreateHash(HashMb);  // Think creates it; a direct caller may not have
  Hash->Probe(key, data, move);
  if (nullWindow && !inCheck && data != 0 && ((data >> 20) & 255) >= depth &&
      EntryDecides(data, p, alpha, beta, value))
    return value;

  char child[PvSize];
  // 9. Null move.
  if (nullAllowed == 1 && depth > 1 && !inCheck && nullWindow && NonPawnCount() > 0) {
    UndoInfo undo;
    MakeNull(undo);
    child[0] = 0;
    int v = -Search(depth - 4 > 0 ? depth - 4 : 0, -beta, 1 - beta, child, 0);
    UnmakeNull(undo);
    if (v >= beta) {
      // A stopped null search returns its window bound, not a value: storing
      // it would leave a false lower bound in the table for later searches.
      if (!Stop) Hash->Store(key, DataWord(depth, LowerBound, ToTable(beta, p)), move);
      return beta;
    }
  }

  // 10. Internal iterative deepening finds a move to try first.
  if (depth > 6 && move == 0) {
    child[0] = 0;
    Search(depth / 2, -beta, 1 - beta, child, 0);
    Hash->Probe(key, data, move);
  }

  // 11. Hash move, path and killers of this node.
  HashMove = move;
  PushKey(key);
  Killer1 = Hash->GetKiller(Ply, Side, 0);
  Killer2 = Hash->GetKiller(Ply, Side, 1);
  if (Stop) {
    PopKey();
    return alpha;
  }
  return SearchMoves(depth, alpha, beta, pv, child, inCheck, nullWindow, key);
}

// Steps 12-15 of a node: its moves in order, with reductions and futility
// pruning, the variation text and the final table store. The node's key is on
// the path on entry and is popped here. child is the node's own buffer for
// the variation texts of its children.
int CSearch::SearchMoves(int depth, int alpha, int beta, char* pv, char* child, bool inCheck,
                         bool nullWindow, u64 key) {
  const int p = Ply - 1;  // the node's own ply: its key is on the path
  MoveList list;
  GenAll(list);
  ScoreMoves(list);
  list.Order();
  child[0] = 0;

  bool reduceOK = depth > 1 && !inCheck && NonPawnCount() > 1;
  bool futile = depth <= 5 && !inCheck && nullWindow && LazyEval() + FutilityMargin[depth] < alpha;

  int best = alpha, bestMove = 0, legal = 0;
  bool raised = false;
  for (int i = 0; i < list.Count; i++) {
    int m = list.Moves[i];
    int sc = list.Scores[i];
    int r = 0;
    if (!inCheck) {
      if (reduceOK && legal >= 6 && sc == 0)
        r = 1;
      else if (futile && legal >= 2 && sc == 0)
        continue;
    }
    UndoInfo undo;
    MakeMove(m, undo);
    if (!LastMoveLegal()) {
      UnmakeMove(m, undo);
      continue;
    }
    legal++;
    int v = SearchChild(depth, r, beta, best, raised, child);
    if (legal == 1) bestMove = m;
    UnmakeMove(m, undo);
    if (Stop) {
      PopKey();
      return best;
    }
    if (v >= beta) {
      if (sc == 0) Hash->StoreKiller(Ply, Side, m);
      Hash->Store(key, DataWord(depth, LowerBound, ToTable(beta, p)), m);
      PopKey();
      return v;
    }
    if (v > best) {
      BuildPv(*this, pv, m, child);
      if (Quiet == 0 && !Stop && depth >= IterDepth && Ply == 1) PrintInfo(v, pv);
      bestMove = m;
      best = v;
      raised = true;
    }
  }

  // 15. No legal move: mated (counted from this node) or stalemate.
  int result = best;
  if (legal == 0) result = inCheck ? MateScore(-1) : 0;
  PopKey();
  int bound = beta - result <= 1 ? UpperBound : ExactBound;
  Hash->Store(key, DataWord(depth, bound, ToTable(result, p)), bestMove);
  return result;
}

// Step 14.4: the value of the move just made. After a move has raised alpha
// the others are tried with a null window first; a reduced or null-window
// search that beats the best is repeated at full depth and window.
int CSearch::SearchChild(int depth, int r, int beta, int best, bool raised, char* child) {
  child[0] = 0;
  int v;
  if (raised) {
    v = -Search(depth - 1 - r, -best - 1, -best, child, 1);
    if (v > best && !Stop) {
      child[0] = 0;
      v = -Search(depth - 1, -beta, -best, child, 1);
    }
  } else {
    v = -Search(depth - 1 - r, -beta, -best, child, 1);
    if (v > best && r == 1 && !Stop) {
      child[0] = 0;
      v = -Search(depth - 1, -beta, -best, child, 1);
    }
  }
  return v;
}

// Plain alpha-beta without table, path keys or pruning; leaves are the
// evaluation plus the best capture gain over fresh attack maps.
int CSearch::AlphaBeta(int depth, int alpha, int beta) {
  RecursionFrame frame(Recursion);
  bool inCheck = InCheck();
  if ((!inCheck && depth <= 0) || Recursion >= MaxRecursion) {
    int e = Evaluate();
    BuildAttackMaps();
    return e + BestCaptureGain();
  }
  MoveList list;
  GenAll(list);
  ScoreCaptures(list);
  list.Order();
  int legal = 0;
  for (int i = 0; i < list.Count; i++) {
    int m = list.Moves[i];
    UndoInfo undo;
    MakeMove(m, undo);
    if (!LastMoveLegal()) {
      UnmakeMove(m, undo);
      continue;
    }
    legal++;
    int v = -AlphaBeta(depth - 1, -beta, -alpha);
    UnmakeMove(m, undo);
    if (v >= beta) return v;
    if (v > alpha) alpha = v;
  }
  if (legal == 0) return inCheck ? -32000 : 0;
  return alpha;
}

int CSearch::AlphaBetaRoot(int depth, int /*alpha*/, int beta) {
  MoveList list;
  GenAll(list);
  ScoreMoves(list);
  list.Order();
  int best = -32000, legal = 0;
  for (int i = 0; i < list.Count; i++) {
    int m = list.Moves[i];
    UndoInfo undo;
    MakeMove(m, undo);
    if (!LastMoveLegal()) {
      UnmakeMove(m, undo);
      continue;
    }
    legal++;
    int v = -AlphaBeta(depth - 1, -beta, -best);
    UnmakeMove(m, undo);
    if (v > best) best = v;
    if (best >= beta) return best;
  }
  if (legal == 0) return InCheck() ? -32000 : 0;
  return best;
}
