// The worker pool: 256 worker records, each with its own search object, the
// threads that run the node probes, the hand-over of one node to an idle
// worker and the waits of the searches and the shut-down.
//
// Ownership: the main thread owns the pool, hands out jobs and reads the job
// nodes' values only after AllIdle has held. A worker thread owns its record's
// Search and writes only RealVal, ProbeVal and OptVal of its job node. The four
// flags are the only fields both touch; they are atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "search/search.h"
#include "tree/node.h"
#include "tree/platform/platform.h"

constexpr int MaxWorkers = 256;

// Records are cache-line aligned and the flags start a line of their own: the
// main thread polls them while the worker's search writes its own fields, and
// sharing a line with those would slow every probe.
class alignas(64) CWorker {
 public:
  TreeNode* Job;
  uint8_t ComputeOpt;
  int ProbeDepth;  // -1 static, 0 automatic by the parent's children, 1..3 fixed, >3 iterative
  CSearch Search;
  alignas(64) std::atomic<uint8_t> Running;
  std::atomic<uint8_t> Idle;
  std::atomic<uint8_t> HasJob;
  std::atomic<uint8_t> Quit;
  CWakeup Wake;  // the wake-up primitive with its lock

  CWorker();
  void EvaluateNode();
  int Probe();
  int ProbeOptimistic();
  int ProbeInCheck();
};

class CWorkerPool {
 public:
  int Count;  // records 0 .. Count-1 are in use; 1 or less runs every probe inline

  CWorkerPool();
  void StartWorkers(int n);
  void Submit(TreeNode* node, bool computeOpt, int probeDepth);
  void ReleaseAll();
  // ReleaseAll, then wait until every thread has ended; the count becomes 1.
  void StopAll();
  bool AllIdle() const;
  bool AllStopped() const;
  bool AllRunning() const;
  // Yields until AllIdle holds: the wait of an expansion for its probes.
  void WaitIdle() const;
};

extern CWorker Workers[MaxWorkers];
extern CWorkerPool WorkerPool;
extern int ProbeDepth;  // depth code of the B* probes

void StartWorkers(int n);
void SubmitNode(TreeNode* node, bool computeOpt, int probeDepth);
int WorkerMain(CWorker* record);
void SetProbeDepth(int code);
int CompressMateScore(int v);
// A probe's mate counts the plies from the probed position's parent (the
// position's own key counted); the tree counts them from the position itself,
// so that a checkmated node is worth 32000 however it was valued. Other values,
// a captured king's 32000 among them, stay as they are.
int ProbeToTree(int v);
