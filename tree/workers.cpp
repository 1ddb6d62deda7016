// The worker pool: worker threads, the hand-over of a node to an idle worker,
// the waits, and the node probe each job runs on its worker's search object.
#include "tree/workers.h"

#include "tree/check.h"

CWorker Workers[MaxWorkers];
CWorkerPool WorkerPool;
int ProbeDepth = 1;

CWorker::CWorker() : Job(nullptr), ComputeOpt(0), ProbeDepth(0), Running(0), Idle(0), HasJob(0), Quit(0) {}

// ---------------------------------------------------------------- probes

int CompressMateScore(int v) {
  if (v > 31950) return 2245070 - 70 * v;
  if (v < -31950) return 70 * v + 2234930;
  return v;
}

int ProbeToTree(int v) {
  if (!IsMateDistance(v)) return v;
  return v > 0 ? v + 1 : v - 1;
}

int CWorker::Probe() {
  Search.Nodes = 0;
  return Search.Probe();
}

int CWorker::ProbeInCheck() {
  int legal = Search.LegalMoveCount();
  if (legal == 0) return 32000;
  int e = -Search.Evaluate();
  int r = legal <= 2 ? e + 2600 : e + 2000;
  return r < 0 ? 0 : r;
}

int CWorker::ProbeOptimistic() {
  if (Search.InCheck()) return ProbeInCheck();
  UndoInfo undo;
  Search.MakeNull(undo);
  Search.Nodes = 0;
  int v = Search.ProbeSideToMove();
  Search.UnmakeNull(undo);
  return CompressMateScore(v);
}

// The depth code of a job: the record's own, or for 0 one chosen by how many
// moves the parent has (fewer moves, deeper probes).
static int JobDepth(int code, const TreeNode* node) {
  if (code != 0) return code;
  int m = node->Parent ? node->Parent->MoveCount : 0;
  if (m > 18) return 1;
  if (m >= 10) return 2;
  return 3;
}

void CWorker::EvaluateNode() {
  TreeNode* node = Job;
  if (!node) return;
  // A text the board cannot hold leaves the node's values as the search set them.
  if (!Search.SetFen(node->Fen)) return;
  Search.ProbeDepth = JobDepth(ProbeDepth, node);
  if (node->ProbeVal == UNDEFINED) {
    int v = ProbeToTree(Probe());
    node->RealVal = v;
    node->ProbeVal = v;
  }
  if (!ComputeOpt) return;
  if (node->RealVal > 31950 || node->RealVal < -31950) {
    node->OptVal = node->RealVal;
    return;
  }
  node->OptVal = ProbeOptimistic();
}

// ---------------------------------------------------------------- threads

int WorkerMain(CWorker* record) {
  record->Running = 1;
  for (;;) {
    record->Idle = 1;
    record->Wake.Lock();
    while (!record->HasJob && !record->Quit) record->Wake.Wait();
    if (record->Quit) {
      record->Wake.Unlock();
      record->Idle = 1;
      // The last touch of the record: the shut-down may reuse it from here on.
      record->Running = 0;
      return 0;
    }
    // Idle is cleared before HasJob, so that a poller that sees the job taken
    // never sees this worker idle before its job is done.
    record->Idle = 0;
    record->HasJob = 0;
    record->Wake.Unlock();
    record->EvaluateNode();
  }
}

static int WorkerEntry(void* arg) { return WorkerMain((CWorker*)arg); }

CWorkerPool::CWorkerPool() : Count(1) {}

static bool AnyRunning() {
  for (int i = 0; i < MaxWorkers; i++)
    if (Workers[i].Running) return true;
  return false;
}

void CWorkerPool::StartWorkers(int n) {
  // Threads of an earlier start are ended first: a record's lock and wake-up
  // primitive are never rebuilt under a live thread.
  if (AnyRunning()) StopAll();
  if (n > MaxWorkers) n = MaxWorkers;
  if (n < 0) n = 0;
  Count = n;
  for (int i = 0; i < Count; i++) {
    CWorker& w = Workers[i];
    w.Running = 0;
    w.HasJob = 0;
    w.Idle = 1;
    w.Job = nullptr;
    w.Quit = 0;
    w.Wake.Destroy();
    if (!w.Wake.Create()) {
      Count = i;
      break;
    }
  }
  // One thread after the other, each running before the next is created. A
  // thread that cannot be created ends the start with the workers running so far.
  for (int i = 0; i < Count; i++) {
    if (!StartThread(WorkerEntry, &Workers[i])) {
      Count = i;
      break;
    }
    while (!Workers[i].Running) YieldThread();
  }
}

// The job on record 0 in the calling thread.
static void RunInline(TreeNode* node, bool computeOpt, int probeDepth) {
  CWorker& w = Workers[0];
  w.Job = node;
  w.ComputeOpt = computeOpt ? 1 : 0;
  w.ProbeDepth = probeDepth;
  w.EvaluateNode();
}

// The first running record that is idle and has no job pending; null when
// there is none yet. noThread tells that no record in use has a thread.
static CWorker* FindIdle(int count, bool& noThread) {
  noThread = true;
  for (int i = 0; i < count; i++) {
    CWorker& r = Workers[i];
    if (!r.Running) continue;
    noThread = false;
    if (r.Idle && !r.HasJob) return &r;
  }
  return nullptr;
}

void CWorkerPool::Submit(TreeNode* node, bool computeOpt, int probeDepth) {
  if (!node || !node->Fen[0]) return;
  if (Count <= 1) {
    RunInline(node, computeOpt, probeDepth);
    return;
  }
  CWorker* w = nullptr;
  for (;;) {
    bool noThread;
    w = FindIdle(Count, noThread);
    if (w) break;
    if (noThread) {
      // Every thread has ended (after a shut-down): the job runs here rather
      // than waiting for a worker that will never come.
      RunInline(node, computeOpt, probeDepth);
      return;
    }
    YieldThread();
  }
  w->Wake.Lock();
  w->Job = node;
  w->ComputeOpt = computeOpt ? 1 : 0;
  w->ProbeDepth = probeDepth;
  w->HasJob = 1;
  w->Wake.Signal();
  w->Wake.Unlock();
  while (w->HasJob) YieldThread();
}

void CWorkerPool::ReleaseAll() {
  for (int i = 0; i < Count; i++) {
    CWorker& w = Workers[i];
    w.Quit = 1;
    // A record whose primitive was never created has no thread to wake.
    if (!w.Wake.Exists()) continue;
    w.Wake.Lock();
    w.Wake.Broadcast();
    w.Wake.Unlock();
  }
}

void CWorkerPool::StopAll() {
  ReleaseAll();
  while (!AllStopped()) YieldThread();
  Count = 1;
}

bool CWorkerPool::AllIdle() const {
  if (Count <= 1) return true;
  for (int i = 0; i < Count; i++)
    if (!Workers[i].Idle) return false;
  return true;
}

bool CWorkerPool::AllStopped() const {
  if (Count <= 0) return true;
  for (int i = 0; i < Count; i++)
    if (Workers[i].Running) return false;
  return true;
}

bool CWorkerPool::AllRunning() const {
  if (Count <= 0) return true;
  for (int i = 0; i < Count; i++)
    if (!Workers[i].Running) return false;
  return true;
}

void CWorkerPool::WaitIdle() const {
  while (!AllIdle()) YieldThread();
}

void StartWorkers(int n) { WorkerPool.StartWorkers(n); }
void SubmitNode(TreeNode* node, bool computeOpt, int probeDepth) { WorkerPool.Submit(node, computeOpt, probeDepth); }
void SetProbeDepth(int code) { ProbeDepth = code; }
