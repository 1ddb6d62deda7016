// The evaluation symmetry test: every position of a file must get the same
// static probe value as its colour-mirrored twin.
#include <cstdio>
#include <cstring>

#include "board/output.h"
#include "search/search.h"

static void Refused(const char* piece) {
  fflush(stdout);  // after the reports already written directly
  ::Print("info string simetry: FEN refused <%.*s>\n", (int)strcspn(piece, "\r\n"), piece);
}

void CSearch::SymmetryTest(const char* file) {
  if (!file) return;
  FILE* in = fopen(file, "r");
  if (!in) return;
  // Pieces of at most 149 characters; a longer line is read as several.
  char piece[150];
  while (fgets(piece, sizeof piece, in)) {
    // A piece that is no position (a blank line, the tail of a long line)
    // would otherwise be valued on whatever position the board held before:
    // it is named and left out.
    if (!SetFen(piece)) {
      Refused(piece);
      continue;
    }
    int direct = StaticProbe();
    if (!SetFenMirrored(piece)) {
      Refused(piece);
      continue;
    }
    int mirrored = StaticProbe();
    if (direct != mirrored) {
      printf("No Simetrical evaluation for position\n%s\n", piece);
      SetFen(piece);
      Display(stdout);
      SetFenMirrored(piece);
      Display(stdout);
    }
  }
  fclose(in);
  puts("end of test");
}
