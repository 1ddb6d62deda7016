// Evaluation speed: evaluations per second at each level, the attack-map
// build, and the map build with both exchange terms of the static probe, over
// a fixed set of middlegame positions.
#include <chrono>
#include <cstdio>

#include "eval/eval.h"
#include "search/search.h"

// Times evaluation work on a fixed set of boards. Each timed job is a small function with one
// shared signature, which a single timing loop calls on every board in turn. The boards are
// reloaded after each change of evaluation level, before that level is timed; the two attack-map
// jobs then run on the boards left from level 2. Every result is added to one checksum.
static const char* const Positions[] = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - -",
    "r2q1rk1/pp1nbppp/2p1pn2/3p1b2/2PP4/2N1PN2/PP2BPPP/R1BQ1RK1 w - -",
    "r1bq1rk1/pp3ppp/2nbpn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - -",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq -",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - -",
    "2kr3r/pppq1ppp/2n1bn2/2b1p3/4P3/2NP1N2/PPPBQPPP/2KR1B1R w - -",
    "r2qr1k1/1b1nbppp/p2p1n2/1p2p3/3PP3/1BN2N1P/PP3PP1/R1BQR1K1 b - -",
    "1kr5/3n4/q3p2p/p2n2p1/PppB1P2/5BP1/1P2Q2P/3R2K1 w - -",
    "r1bqr1k1/pp1n1pbp/2pp1np1/4p3/2PPP3/2N1BP2/PP1QN1PP/R3KB1R w KQ -",
    "3r1rk1/p1q2ppp/1pn1pn2/2b5/2P5/P1N1BN2/1PQ2PPP/3R1RK1 w - -",
    "r2q1rk1/1p2bppp/p1n1pn2/2pp4/3P1B2/2PBPN2/PP1N1PPP/R2QK2R w KQ -",
    "rnb2rk1/ppq1bppp/4pn2/2pp4/3P1B2/2P1PN2/PP1NBPPP/R2QK2R w KQ -",
};
constexpr int PositionCount = sizeof Positions / sizeof Positions[0];

static CSearch Boards[PositionCount];

typedef int (*Work)(CSearch& s);

static int AtLevel(CSearch& s) { return s.Evaluate(); }
static int MapsOnly(CSearch& s) {
  s.BuildAttackMaps();
  // Folding one entry of each side's map into the result makes the build's output count towards
  // the checksum.
  return (int)(s.AttackW[80] ^ s.AttackB[81]);
}
static int MapsAndExchange(CSearch& s) {
  s.BuildAttackMaps();
  return s.BestCaptureGain() - s.Threats();
}

// Runs work over all positions until at least half a second has passed;
// returns calls per second.
static double Measure(Work work, long long& checksum) {
  auto start = std::chrono::steady_clock::now();
  long long calls = 0;
  double seconds = 0;
  do {
    // The clock is read once per batch of 2000 rounds, 32000 calls with 16 positions, so its cost
    // hardly shows in the rate. Three batches of 0.2 s give 96000 / 0.6 = 160000 calls per second.
    for (int r = 0; r < 2000; r++)
      for (int i = 0; i < PositionCount; i++) checksum += work(Boards[i]);
    calls += 2000LL * PositionCount;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  } while (seconds < 0.5);
  return calls / seconds;
}

int main() {
  long long checksum = 0;
  for (int level = 0; level <= 2; level++) {
    SetEvalLevel(level);
    for (int i = 0; i < PositionCount; i++) {
      // A refused FEN leaves the board's earlier position in place, so the run stops rather than
      // time the wrong one.
      if (!Boards[i].SetFen(Positions[i])) {
        printf("position %d refused\n", i);
        return 1;
      }
    }
    printf("level %d evaluations per second: %.0f\n", level, Measure(AtLevel, checksum));
  }
  printf("attack maps per second: %.0f\n", Measure(MapsOnly, checksum));
  printf("attack maps + BestCaptureGain + Threats per second: %.0f\n", Measure(MapsAndExchange, checksum));
  // Printing the sum keeps the timed work observable. Its value depends on how many batches fitted
  // the time, so it can differ between runs.
  printf("checksum %lld\n", checksum);
  return 0;
}
