// The tree dump to "tree.txt".
#include "tree/dump.h"

#include <cstdarg>
#include <cstring>

#include "search/search.h"

namespace {

// A line buffer that never passes its end: what does not fit is cut.
struct DumpLine {
  char Text[TreeLogLineSize];
  int Len;

  DumpLine() : Len(0) { Text[0] = 0; }
#if defined(__GNUC__)
  __attribute__((format(printf, 2, 3)))
#endif
  void Append(const char* fmt, ...) {
    if (Len >= TreeLogLineSize - 1) return;
    va_list args;
    va_start(args, fmt);
    int n = vsnprintf(Text + Len, TreeLogLineSize - Len, fmt, args);
    va_end(args);
    if (n < 0) return;
    Len += n;
    if (Len > TreeLogLineSize - 1) Len = TreeLogLineSize - 1;
  }
};

// The node k parent steps above x.
TreeNode* Ancestor(TreeNode* x, int k) {
  while (k-- > 0 && x) x = x->Parent;
  return x;
}

}  // namespace

CTreeLog::CTreeLog() {
  File = fopen("tree.txt", "a+");
  if (!File || !RootNode) return;
  fprintf(File, "Root %s\n", RootNode->Fen);
  static CSearch board;  // large; one is enough for every dump
  board.SetFen(RootNode->Fen);
  board.Display(File);
}

CTreeLog::~CTreeLog() { Close(); }

void CTreeLog::Close() {
  if (File) fclose(File);
  File = nullptr;
}

void CTreeLog::Printf(const char* fmt, ...) {
  if (!File) return;
  va_list args;
  va_start(args, fmt);
  vfprintf(File, fmt, args);
  va_end(args);
}

void CTreeLog::Dump() {
  if (!File || !RootNode) return;
  fprintf(File, "Root %s\n", RootNode->Fen);
  // A root without a legal move has no child to name: "0000" as in bestmove.
  TreeNode* best = TreeNode::BestChild(RootNode);
  fprintf(File, "\nSelected move %s\n", best ? best->MoveText : "0000");
  fputs("\nRoot Node Value:", File);
  PrintTree(RootNode, nullptr);
}

void CTreeLog::PrintTree(TreeNode* x, TreeNode* stop) {
  TreeNode* branches[TreeLogBranches];
  int count = 0;
  for (;;) {
    if (!x->Child) {
      PrintLine(x, stop);
      return;
    }
    // Children that go on, in list order. A hand-built node with more than
    // the room loses its excess branches, but never its best child.
    TreeNode* b = TreeNode::BestChild(x);
    count = 0;
    bool anyValue = false;
    for (TreeNode* c = x->Child; c; c = c->Next) {
      if (c->Child && (c == b || count < TreeLogBranches - 1)) branches[count++] = c;
      if (c->RealVal != UNDEFINED) anyValue = true;
    }
    if (!anyValue) {
      PrintLine(x, stop);
      return;
    }
    if (!b->Child) {
      if (count == 0) {
        PrintLine(b, stop);
        return;
      }
      branches[count++] = b;
    }
    if (count != 1) break;
    // A chain with one branch: fold it into the next line written.
    x = branches[0];
  }
  // Highest RealVal first, by exchanges.
  for (int k = 0; k < count - 1; k++)
    for (int m = k + 1; m < count; m++)
      if (branches[m]->RealVal > branches[k]->RealVal) {
        TreeNode* t = branches[k];
        branches[k] = branches[m];
        branches[m] = t;
      }
  PrintLine(x, stop);
  for (int k = 0; k < count; k++) PrintTree(branches[k], x);
}

// Indentation of five blanks per node from the top of the path to the root,
// the path of moves with their counts from below stop down to x, then x's
// values. The path is written from the top down; a line too long is cut.
void CTreeLog::PrintLine(TreeNode* x, TreeNode* stop) {
  if (!File) return;
  int steps = 0;
  TreeNode* top = x;
  while (top && top != stop && top->Move != 0) {
    steps++;
    top = top->Parent;
  }
  DumpLine line;
  for (TreeNode* n = top; n && line.Len < TreeLogLineSize - 1; n = n->Parent) line.Append("     ");
  for (int k = steps - 1; k >= 0 && line.Len < TreeLogLineSize - 1; k--) {
    TreeNode* n = Ancestor(x, k);
    line.Append(" %s %d", n->MoveText, n->SubtreeSize);
  }
  line.Append(" %d Opt %d Pess %d Prb %4.3lf Fen %s", x->RealVal, x->OptVal, x->PessVal, x->Prb, x->Fen);
  fprintf(File, "%s\n", line.Text);
}

void CTreeLog::PrintChildren(TreeNode* node) {
  if (!File || !node) return;
  for (TreeNode* c = node->Child; c; c = c->Next)
    fprintf(File, "Jugada %s Real %d Opt %d SubtreeSize %d Prb %lf Fen %s\n", c->MoveText, c->RealVal,
            c->OptVal, c->SubtreeSize, c->Prb, c->Fen);
}

void CTreeLog::PrintRootChildren() { PrintChildren(RootNode); }
