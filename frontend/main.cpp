// Entry point of the console UCI engine: selects the evaluation, runs the
// input loop until end of input and ends the worker threads.
#include "eval/eval.h"
#include "frontend/uci.h"
#include "tree/platform/platform.h"
#include "tree/workers.h"

int main() {
  SetEvalLevel(2);
  CUci* uci = new CUci;
  uci->Loop();
  delete uci;
  WorkerPool.ReleaseAll();
  while (!WorkerPool.AllStopped()) YieldThread();
  return 0;
}
