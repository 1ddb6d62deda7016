#!/usr/bin/env python3
"""Time to "bestmove" of one "go" per fresh engine process.

Each run starts the engine, waits for "readyok" (the start-up time), sets the
options, sends the position and the go line, and reads until "bestmove". It
records the wall time from the go line to the bestmove line, the time from
process start, and the engine's own time of its first info line (how long the
first expansion of the fresh tree took; none when that alone used the budget).

  go_latency.py ENGINE --positions FILE [--runs-csv OUT] [--search mcts|bstar ...]
                [--probedepth 1 3 4] [--go "go movetime 100"] [--cpus N]
                [--jobs J]

FILE holds one position a line: an EPD line or a FEN (the first four fields
are taken). The summary gives the median, 99th percentile and maximum of each
search and probe depth, in milliseconds.
"""
import argparse
import concurrent.futures
import csv
import statistics
import subprocess
import sys
import threading
import time


def fen_of(line):
    fields = line.split()
    if len(fields) < 4:
        return None
    return " ".join(fields[:4]) + " 0 1"


def read_until(proc, prefix, seconds):
    # A silent engine would block the read for ever: a timer kills it, which
    # ends the read with the engine's output closed.
    watchdog = threading.Timer(seconds, proc.kill)
    watchdog.start()
    try:
        lines = []
        while True:
            line = proc.stdout.readline()
            if not line:
                raise RuntimeError("no %r within %d s, or the engine ended" % (prefix, seconds))
            lines.append(line)
            if line.startswith(prefix):
                return lines
    finally:
        watchdog.cancel()


def first_info_time(lines):
    for line in lines:
        if line.startswith("info score"):
            words = line.split()
            if "time" in words:
                return int(words[words.index("time") + 1])
    return None


def run_one(engine, fen, search, probedepth, go, cpus):
    t0 = time.monotonic()
    proc = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    try:
        proc.stdin.write("isready\n")
        proc.stdin.flush()
        read_until(proc, "readyok", 60)
        t_ready = time.monotonic()
        setup = "setoption name mcts_ab value %s\n" % ("true" if search == "mcts" else "false")
        setup += "setoption name probedepth value %d\n" % probedepth
        if cpus is not None:
            setup += "setoption name cpus value %d\n" % cpus
        setup += "position fen %s\nisready\n" % fen
        proc.stdin.write(setup)
        proc.stdin.flush()
        read_until(proc, "readyok", 60)
        t_go = time.monotonic()
        proc.stdin.write(go + "\n")
        proc.stdin.flush()
        lines = read_until(proc, "bestmove", 600)
        t_best = time.monotonic()
        proc.stdin.write("quit\n")
        proc.stdin.flush()
        proc.wait(timeout=30)
        return {
            "startup_ms": (t_ready - t0) * 1000,
            "go_ms": (t_best - t_go) * 1000,
            "total_ms": (t_best - t0) * 1000,
            "first_info_ms": first_info_time(lines),
            "bestmove": lines[-1].split()[1] if len(lines[-1].split()) > 1 else "",
        }
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def percentile(values, p):
    s = sorted(values)
    # Nearest rank: the smallest value with at least p% of the values at or below it.
    k = max(0, min(len(s) - 1, -(-len(s) * p // 100) - 1))
    return s[int(k)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("engine")
    ap.add_argument("--positions", required=True)
    ap.add_argument("--runs-csv")
    ap.add_argument("--search", nargs="+", default=["mcts", "bstar"], choices=["mcts", "bstar"])
    ap.add_argument("--probedepth", nargs="+", type=int, default=[1, 3, 4])
    ap.add_argument("--go", default="go movetime 100")
    ap.add_argument("--cpus", type=int)
    ap.add_argument("--jobs", type=int, default=1)
    a = ap.parse_args()

    fens = []
    with open(a.positions) as f:
        for line in f:
            fen = fen_of(line)
            if fen:
                fens.append(fen)

    tasks = [(s, d, i, fen) for s in a.search for d in a.probedepth for i, fen in enumerate(fens)]
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = {pool.submit(run_one, a.engine, fen, s, d, a.go, a.cpus): (s, d, i, fen) for s, d, i, fen in tasks}
        for fut in concurrent.futures.as_completed(futures):
            s, d, i, fen = futures[fut]
            r = fut.result()
            r.update({"search": s, "probedepth": d, "index": i, "fen": fen})
            results.append(r)

    if a.runs_csv:
        with open(a.runs_csv, "w", newline="") as f:
            w = csv.DictWriter(f, fieldnames=["search", "probedepth", "index", "fen", "startup_ms", "go_ms", "total_ms",
                                              "first_info_ms", "bestmove"])
            w.writeheader()
            for r in sorted(results, key=lambda r: (r["search"], r["probedepth"], r["index"])):
                w.writerow(r)

    startup = [r["startup_ms"] for r in results]
    print("%d positions, %d runs; %s; start-up to readyok: median %.0f ms, max %.0f ms" %
          (len(fens), len(results), a.go, statistics.median(startup), max(startup)))
    print("search probedepth   median      p99      max   (ms from go to bestmove)  over 200 ms")
    for s in a.search:
        for d in a.probedepth:
            v = [r["go_ms"] for r in results if r["search"] == s and r["probedepth"] == d]
            if not v:
                continue
            over = sum(1 for x in v if x > 200)
            print("%-6s %10d %8.0f %8.0f %8.0f   %d of %d" %
                  (s, d, statistics.median(v), percentile(v, 99), max(v), over, len(v)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
