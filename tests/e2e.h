// Drives the real engine binary: feeds a command stream on standard input and
// returns everything it printed, with a time-out so a hang fails the test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
