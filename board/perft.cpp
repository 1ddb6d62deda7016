// The board diagram and perft: counting from the current position, timed
// counting for the debug command and the timing pass over "salida.epd".
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/output.h"
#include "tree/platform/platform.h"

static const char* const DiagramBorder = "       +---+---+---+---+---+---+---+---+\n";

void CBoard::Display(FILE* out) const {
  char cells[64][4];
  for (int sq = 0; sq < 64; sq++) {
    int code = Board[BoardIndex(sq)];
    int index = PieceIndex(code);
    if (index < 0) {
      snprintf(cells[sq], sizeof(cells[sq]), " . ");
      continue;
    }
    char letter = PieceLetters[index & ~1][0];  // the white letter is upper case
    if (code & White) snprintf(cells[sq], sizeof(cells[sq]), "<%c>", letter);
    else snprintf(cells[sq], sizeof(cells[sq]), "-%c-", letter);
  }
  fprintf(out, "\n%s", DiagramBorder);
  for (int rank = 7; rank >= 0; rank--) {
    fprintf(out, "   %2d  ", rank + 1);
    for (int file = 0; file < 8; file++) fprintf(out, "|%s", cells[8 * rank + file]);
    fprintf(out, "|\n%s", DiagramBorder);
  }
  fprintf(out, "         a   b   c   d   e   f   g   h\n\n");
  fprintf(out, "%s to move.\n", Side == White ? "White" : "Black");
}

void CBoard::Print() const { Display(stdout); }

// Every leaf is made and tested, never counted from the list alone.
void CBoard::Perft(int depth) {
  if (depth <= 0) return;
  MoveList list;
  GenAll(list);
  for (int i = 0; i < list.Count; i++) {
    UndoInfo info;
    int move = list.Moves[i];
    MakeMove(move, info);
    if (LastMoveLegal()) {
      if (depth == 1) PerftLeaves++;
      else Perft(depth - 1);
    }
    UnmakeMove(move, info);
  }
}

// The tables a perft relies on, set again in case a caller disturbed them.
static void ResetTables(CBoard& b) {
  b.InitTables();
  for (int i = 0; i < 192; i++) b.CastleMask[i] = 15;
  b.CastleMask[36] = 13;
  b.CastleMask[40] = 12;
  b.CastleMask[43] = 14;
  b.CastleMask[148] = 7;
  b.CastleMask[152] = 3;
  b.CastleMask[155] = 11;
}

void CBoard::PerftCommand(int depth) {
  int t0 = NowMs();
  PerftLeaves = 0;
  ResetTables(*this);
  Perft(depth);
  int t1 = NowMs();
  long long elapsed = t1 == t0 ? 1000 : (long long)t1 - t0;
  long long leaves = (long long)PerftLeaves;
  printf("Total Jugadas %lld en %lld nps=%lld\n", leaves, elapsed, elapsed > 0 ? leaves / elapsed : 0);
}

void CBoard::TestPerft() {
  int t0 = NowMs();
  long count = 0;
  FILE* f = fopen("salida.epd", "r");
  if (f != nullptr) {
    ResetTables(*this);
    char line[150];
    while (count < 100001 && fgets(line, sizeof(line), f) != nullptr) {
      // A refused line would time the position of the line before it.
      if (!SetFen(line)) {
        ::Print("info string testperft: FEN refused <%.*s>\n", (int)strcspn(line, "\r\n"), line);
        continue;
      }
      PerftLeaves = 0;
      Perft(3);
      count++;
    }
    fclose(f);
  }
  int t1 = NowMs();
  printf("tiempo %d perft = %ld\n", t1 - t0, count);
}
