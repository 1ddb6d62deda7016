// The test-suite driver: EPD lines, their solutions and the result files.
#include "frontend/epd.h"

#include <cstring>

#include "board/output.h"

namespace {

void CloseFile(FILE** f) {
  if (*f) fclose(*f);
  *f = nullptr;
}

// "Fecha" lines: the local date and time in asctime form (its own line end).
const char* DateText(time_t t) {
  struct tm* local = localtime(&t);
  return local ? asctime(local) : "\n";
}

// Where a line's solutions start: its first "bm", else its first "am".
char* Opcode(char* line) {
  char* op = strstr(line, "bm");
  return op ? op : strstr(line, "am");
}

}  // namespace

CEpd::CEpd()
    : Solved(0), Param(0), FileName(nullptr), UseMcts(true), StartTime(0), EndTime(0), Nodes(0),
      Cursor(nullptr), BranchSum(0), IsBestMove(0), MovesLen(0), SolvedCount(0), FailedCount(0),
      InFile(nullptr), LogFile(nullptr), SolvedFile(nullptr), FailedFile(nullptr) {
  Line[0] = Fen[0] = MovesText[0] = 0;
  Solution1[0] = Solution2[0] = Solution3[0] = 0;
}

void CEpd::Run() {
  if (!FileName) return;
  StartTime = EndTime = 0;
  Nodes = 0;
  BranchSum = 0;
  SolvedCount = FailedCount = 0;
  if (Begin()) {
    while (fgets(Line, sizeof Line, InFile)) {
      if (Line[0] == '\r' || Line[0] == '\n') break;
      // A line without a solution tells nothing about the engine: skipped.
      if (!Opcode(Line)) {
        Print("info string no bm or am, line skipped\n");
        Line[0] = 0;
        continue;
      }
      ParseLine();
      Print("PARCIAL %d - %d\n", SolvedCount, FailedCount);
      if (!Line[0]) break;
      Print("%s", Line);
      Print("\n");
      if (TestPosition())
        SolvedCount++;
      else
        FailedCount++;
      Line[0] = 0;
    }
  }
  End();
  Print("Test Finalizado %d - %d %f score %d t=%d\n", SolvedCount, FailedCount,
        (double)SolvedCount / (SolvedCount + FailedCount), 0, (int)(EndTime - StartTime));
}

bool CEpd::Begin() {
  InFile = fopen(FileName, "r");
  if (!InFile) return false;
  LogFile = fopen("./testepd.txt", "w+");
  SolvedFile = fopen("./si.txt", "w+");
  FailedFile = fopen("./no.txt", "w+");
  // Timed even without a report file, so that the final line's time holds.
  StartTime = time(nullptr);
  if (!LogFile) return true;
  fprintf(LogFile, "Test %s\n", FileName);
  fprintf(LogFile, "Fecha %s\n", DateText(StartTime));
  fflush(LogFile);
  return true;
}

void CEpd::End() {
  if (!InFile) return;
  EndTime = time(nullptr);
  int tested = SolvedCount + FailedCount;
  if (LogFile) {
    fprintf(LogFile, "Resumen Test %s\n", FileName);
    fprintf(LogFile, "Fecha %s\n", DateText(EndTime));
    fprintf(LogFile, "Tiempo %ld\n", (long)(EndTime - StartTime));
    fprintf(LogFile, "Branch Factor %f\n", BranchSum / tested);
    fflush(LogFile);
    if (tested > 0)
      fprintf(LogFile, "\nTotal %d aciertos %d fallos => %2d%% \n", SolvedCount, FailedCount,
              100 * SolvedCount / tested);
  }
  if (EndTime == StartTime) EndTime++;
  long seconds = (long)(EndTime - StartTime);
  if (LogFile) fprintf(LogFile, "\nNodes %d nps %ld\n", Nodes, Nodes / seconds);
  printf("\nNodes %d nps %d \n", Nodes, (int)(Nodes / seconds));
  Solved = SolvedCount;
  CloseFile(&SolvedFile);
  CloseFile(&FailedFile);
  CloseFile(&LogFile);
  CloseFile(&InFile);
}

bool CEpd::TestPosition() {
  // Every parameter of at most 9 is a depth, a negative one too: the tree
  // searches give any depth of 1 or less their smallest budget, whereas 0
  // would mean the default minute of a search by time.
  int depth = Param > 9 ? 0 : Param;
  int timeLimit = Param > 9 ? Param : 0;
  MctsSearch.DepthLimit = BStarSearch.DepthLimit = depth;
  MctsSearch.TimeLimit = BStarSearch.TimeLimit = timeLimit;
  const char* move;
  if (UseMcts) {
    MctsSearch.Expansions = 0;
    MctsSearch.Search(Fen);
    Nodes += MctsSearch.Expansions;
    move = MctsSearch.BestMoveText;
  } else {
    BStarSearch.Expansions = 0;
    BStarSearch.Search(Fen);
    Nodes += BStarSearch.Expansions;
    move = BStarSearch.BestMoveText;
  }
  // No move, or the null move of a root without a legal move: a failure.
  if (!move[0] || !strcmp(move, "0000")) return false;
  bool listed = !strcmp(move, Solution1) || !strcmp(move, Solution2) || !strcmp(move, Solution3);
  return IsBestMove ? listed : !listed;
}

// Copies the next piece of the solution text (up to a blank or ";") into
// out, as coordinate text when the SAN names a legal move.
void CEpd::ReadSolution(const char** text, char* out, bool board) {
  const char* p = *text;
  while (*p == ' ' || *p == ';') p++;
  int n = 0;
  while (*p && *p != ' ' && *p != ';') out[n++] = *p++;
  out[n] = 0;
  *text = p;
  if (!out[0] || !board) return;
  int move = Search.ParseSan(out);
  if (move) Search.MoveToText(move, out);
}

void CEpd::ParseLine() {
  memset(Fen, 0, sizeof Fen);
  memset(MovesText, 0, sizeof MovesText);
  Solution1[0] = Solution2[0] = Solution3[0] = 0;
  char* op = Opcode(Line);
  if (!op) {
    // Run skips such lines; a direct caller gets no position and no solution.
    Line[0] = 0;
    return;
  }
  IsBestMove = strstr(Line, "bm") ? 1 : 0;
  memcpy(Fen, Line, (size_t)(op - Line));
  // The text starts after the opcode and the character behind it, when the
  // line goes on that far.
  Cursor = op[2] ? op + 3 : op + 2;
  while (*Cursor == ' ') Cursor++;
  MovesLen = 0;
  for (; *Cursor && *Cursor != ';' && *Cursor != '\r' && *Cursor != '\n'; Cursor++) {
    // A solution text too long for its buffer is cut.
    if (*Cursor != '-' && MovesLen < EpdMovesSize - 1) MovesText[MovesLen++] = *Cursor;
  }
  Cursor += strlen(Cursor);
  size_t len = strlen(Line);
  if (len > 0) Line[len - 1] = 0;
  // On a refused FEN the board still holds the last line's position, where
  // the SAN would name some other move: the solutions then stay as written.
  bool board = Search.SetFen(Line);
  const char* text = MovesText;
  ReadSolution(&text, Solution1, board);
  ReadSolution(&text, Solution2, board);
  ReadSolution(&text, Solution3, board);
}
