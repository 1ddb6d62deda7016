// The search object: a board with the state of one alpha-beta search, its own
// hash table and the attack maps the evaluation fills. One thread at a time.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/hash.h"

// Deepest nesting of the searches' frames. The largest frame (Search with its
// move loop: a move list and a 1024-byte variation text) is about 3 KB, so the
// bound keeps a search within about 400 KB of stack, well inside a 1 MB thread
// stack, while leaving room for iterations far deeper than any probe runs.
constexpr int MaxRecursion = 128;

// The score field of an info line: "cp" with the value, or "mate" with the
// moves to mate, positive when the side to move mates. Values beyond +-31949
// are mates.
struct InfoScoreField {
  const char* Kind;
  int Value;
};
// A root value of the alpha-beta search, whose mates are 32000 minus one more
// than the plies to the mated position; +-32000 (a captured king) print as cp.
InfoScoreField SearchInfoScore(int v);
// Whether v is a mate with its distance: 31951..31999 or -31999..-31951.
inline bool IsMateDistance(int v) { return (v > 31950 && v < 32000) || (v < -31950 && v > -32000); }
// How far short of +-32000 a mate value lies: the plies its distance counts.
inline int PliesToMate(int v) { return 32000 - (v > 0 ? v : -v); }
// Whether v lies in the info lines' mate range, +-31950..+-32000.
bool InfoMate(int v);
// The value of a tree root's best child, from the root's side to move, or with
// ofRoot the root's own value turned to its side to move (a root without
// children). A tree value's mate is 32000 minus the plies from its node to the
// mated position. The tree's info lines check the line first (TreeLineScore).
InfoScoreField TreeInfoScore(int v, bool ofRoot);
// Nodes per second as the info line reports them for nodes in ms milliseconds.
int InfoNps(int nodes, int ms);

class CSearch : public CBoard {
 public:
  int NodesAtCheck;
  int IterDepth;
  int SelDepth;  // deepest ply that Search or Quiesce reached in this iteration
  int StartMs;
  int HashMove;
  int Killer1;
  int Killer2;
  CHash* Hash;
  int TimeLimit;
  int MaxDepth;
  int Infinite;
  char BestMove[10];
  char PonderMove[10];
  int HashMb;
  int Quiet;
  int Stop;
  u64 AttackW[192];
  u64 AttackB[192];
  // Nesting of Search, SearchFixed, Quiesce and AlphaBeta frames. The path
  // keys stop counting at 20 plies, so lines of checks are bounded by this.
  int Recursion;

  // --- Search object (search/search.cpp) ---
  CSearch();
  void SetBestPonder(const char* text);
  void CheckTime();
  void CreateHash(int mb);

  // --- Evaluation on the search object (eval/) ---
  int Evaluate();
  int EvalAttacks();
  void BuildAttackMaps();
  int SwapOff(u64 own, u64 other, int target);
  int BestCaptureGain();
  int Threats();

  // --- Move ordering (search/ordering.cpp) ---
  void ScoreCaptures(MoveList& list);
  void ScoreMoves(MoveList& list);
  void ScoreQuiet(MoveList& list);

  // --- Principal-variation and plain alpha-beta search (search/pvs.cpp) ---
  int Search(int depth, int alpha, int beta, char* pv, int nullAllowed);
  int SearchMoves(int depth, int alpha, int beta, char* pv, char* child, bool inCheck,
                  bool nullWindow, u64 key);
  int SearchChild(int depth, int r, int beta, int best, bool raised, char* child);
  int AlphaBeta(int depth, int alpha, int beta);
  int AlphaBetaRoot(int depth, int alpha, int beta);

  // --- Quiescence and fixed-depth search (search/quiesce.cpp) ---
  int Quiesce(int alpha, int beta);
  int SearchFixed(int depth, int alpha, int beta);

  // --- Iterative deepening, info line and probes (search/think.cpp) ---
  int Think();
  void PrintInfo(int score, char* pv);
  int StaticProbe();
  int Probe();
  int ProbeSideToMove();

  // --- Evaluation symmetry test (search/symmetry.cpp) ---
  void SymmetryTest(const char* file);
};
