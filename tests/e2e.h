// Drives the real engine binary: feeds a command stream on standard input and
// returns everything it printed, with a time-out so a hang fails the test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

struct Result {
  std::string out;
  int status;  // exit status of the engine (124 when the time-out killed it)
};

// Runs the engine in directory dir (the test's working directory when empty).
inline Result RunEngine(const std::string& input, int timeoutSec = 60, const std::string& dir = "") {
  char inPath[] = "/tmp/velkaro_in_XXXXXX";
  int fd = mkstemp(inPath);
  if (fd < 0) return {"", -1};
  if (!input.empty() && write(fd, input.data(), input.size()) != (ssize_t)input.size()) {
    close(fd);
    return {"", -1};
  }
  close(fd);
  std::string cmd;
  if (!dir.empty()) cmd = "cd '" + dir + "' && ";
  cmd += "timeout " + std::to_string(timeoutSec) + " " VELKARO_BIN " < " + inPath + " 2>&1";
  Result r{"", -1};
  FILE* p = popen(cmd.c_str(), "r");
  if (p) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  unlink(inPath);
  return r;
}

// One engine process kept for a conversation, as a chess interface keeps it:
// commands written one at a time, its output read up to a line it must print.
class Session {
 public:
  explicit Session(int timeoutSec = 120) {
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      close(in[1]);
      close(out[0]);
      std::string cmd = "exec timeout " + std::to_string(timeoutSec) + " " VELKARO_BIN;
      execl("/bin/sh", "sh", "-c", cmd.c_str(), (char*)nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
    signal(SIGPIPE, SIG_IGN);
  }
  ~Session() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool Send(const std::string& text) {
    return to_ >= 0 && write(to_, text.data(), text.size()) == (ssize_t)text.size();
  }
  // Everything printed up to and including the first line that starts with
  // prefix; empty when the engine ends or stays silent for waitMs.
  std::string ReadUntil(const std::string& prefix, int waitMs = 60000) {
    std::string got;
    for (;;) {
      size_t nl;
      while ((nl = pending_.find('\n')) != std::string::npos) {
        std::string line = pending_.substr(0, nl + 1);
        pending_.erase(0, nl + 1);
        got += line;
        if (line.rfind(prefix, 0) == 0) return got;
      }
      pollfd p{from_, POLLIN, 0};
      if (from_ < 0 || poll(&p, 1, waitMs) <= 0) return "";
      char buf[4096];
      ssize_t n = read(from_, buf, sizeof buf);
      if (n <= 0) return "";
      pending_.append(buf, (size_t)n);
    }
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string pending_;
};

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

inline bool HasLine(const std::string& text, const std::string& line) {
  for (const auto& l : Lines(text))
    if (l == line) return true;
  return false;
}

}  // namespace e2e
