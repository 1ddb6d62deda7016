// Exchange and threat terms over the attack maps: the exchange minimax of one
// square (SwapOff), the best capture gain of the side to move, its threatened
// and undefended pieces, and the smaller first-gain evaluator See.
#include "eval/eval.h"

const int SwapValue[41] = {
    100, 100, 100, 100, 100, 100, 100, 100,  // pawns
    320, 320, 320, 320, 320, 320, 320, 320,  // knights
    330, 330, 330, 330, 330, 330, 330, 330,  // bishops
    500, 500, 500, 500, 500, 500, 500, 500,  // rooks
    900, 900, 900, 900, 900, 900, 900, 900,  // queens
    32000,                                   // king
};

const int SeeValues[16] = {100, 100, 100, 100, 100, 100, 100, 100, 320, 320, 330, 330, 500, 500, 900, 30000};

namespace {

// Bits of equal value, in rising value. Attackers of one group are
// interchangeable: the exchange value depends only on how many of each group
// a side has, so trying one member per group gives the same result as trying
// every bit.
const u64 SwapGroups[6] = {0xFFull, 0xFF00ull, 0xFF0000ull, 0xFF000000ull, 0xFF00000000ull, 1ull << 40};
constexpr u64 SwapBits = (1ull << 41) - 1;
const int SeeGroups[6] = {0x00FF, 0x0300, 0x0C00, 0x3000, 0x4000, 0x8000};

inline int LowBit(u64 x) { return __builtin_ctzll(x); }

// Exact minimax value of the capture sequence while it is below bound; a value
// at or above bound only says the caller will not take this line. Least
// valuable attackers come first, so cut-offs come early. Past SwapCallBudget
// calls every node tries only its least valuable attacker, which bounds a
// crowded square to a few thousand calls.
int SwapSearch(u64 own, u64 other, int target, int bound, int* calls) {
  ++*calls;
  int result = 0;
  for (int g = 0; g < 6 && result < bound && result < target; g++) {
    u64 group = own & SwapGroups[g];
    if (!group) continue;
    int bit = LowBit(group);
    int reply = SwapSearch(other, own & ~(1ull << bit), SwapValue[bit], target - result, calls);
    if (target - reply > result) result = target - reply;
    if (*calls > SwapCallBudget) break;
  }
  return result;
}

// See's recursion: the first capture, least valuable group first, that
// gains. Members of one group give the same answer, so one is tried per group.
int SeeSearch(int own, int other, int target, int* calls) {
  ++*calls;
  for (int g = 0; g < 6; g++) {
    int group = own & SeeGroups[g];
    if (!group) continue;
    int bit = __builtin_ctz((unsigned)group);
    int r = target - SeeSearch(other, own & ~(1 << bit), SeeValues[bit], calls);
    if (r > 0) return r;
    if (*calls > SwapCallBudget) break;
  }
  return 0;
}

}  // namespace

int SwapOffCounted(u64 own, u64 other, int target, int* calls) {
  return SwapSearch(own & SwapBits, other & SwapBits, target, 0x7FFFFFFF, calls);
}

int CSearch::SwapOff(u64 own, u64 other, int target) {
  int calls = 0;
  return SwapOffCounted(own, other, target, &calls);
}

int SeeValue(unsigned i) { return i < 16 ? SeeValues[i] : 0; }

int SeeCounted(int own, int other, int target, int* calls) {
  return SeeSearch(own & 0xFFFF, other & 0xFFFF, target, calls);
}

int See(int own, int other, int target) {
  int calls = 0;
  return SeeCounted(own, other, target, &calls);
}

namespace {

struct PieceSet {
  const int* Lists[5];  // pawns, knights, bishops, rooks, queens
  const int* Counts;
};

const int TargetValue[5] = {100, 320, 330, 500, 900};

// The non-king pieces of one colour, kind by kind.
PieceSet PiecesOf(const CBoard& b, int colour) {
  return colour == 2 ? PieceSet{{b.BlackPawns, b.BlackKnights, b.BlackBishops, b.BlackRooks, b.BlackQueens}, b.BlackCount}
                     : PieceSet{{b.WhitePawns, b.WhiteKnights, b.WhiteBishops, b.WhiteRooks, b.WhiteQueens}, b.WhiteCount};
}

}  // namespace

int CSearch::BestCaptureGain() {
  bool white = Side == 1;
  const u64* own = white ? AttackW : AttackB;
  const u64* enemy = white ? AttackB : AttackW;
  PieceSet t = PiecesOf(*this, Side ^ 3);
  int best = 0;
  for (int k = 4; k >= 0; k--) {
    for (int i = 0; i < t.Counts[k]; i++) {
      int q = t.Lists[k][i];
      int g = SwapOff(own[q], enemy[q], TargetValue[k]);
      if (g > best) best = g;
    }
  }
  return best;
}

int CSearch::Threats() {
  bool black = Side == 2;
  const u64* own = black ? AttackB : AttackW;
  const u64* enemy = black ? AttackW : AttackB;
  PieceSet p = PiecesOf(*this, Side);
  // Undefended penalties by kind, pawn .. queen.
  const int undefended[5] = {ParamValues[ParPUndefend], ParamValues[ParNUndefend], ParamValues[ParBUndefend],
                             ParamValues[ParRUndefend], ParamValues[ParQUndefend]};
  int t = 0, u = 0;
  for (int k = 4; k >= 0; k--) {
    for (int i = 0; i < p.Counts[k]; i++) {
      int q = p.Lists[k][i];
      int g = SwapOff(enemy[q], own[q], TargetValue[k]);
      if (g > t) t = g;
      if (own[q] == 0) u += undefended[k];
    }
  }
  return u + t / 16;
}
