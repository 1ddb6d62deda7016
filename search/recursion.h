// The nesting count of one search frame. The searches return early at many
// places and each return must give the frame back, so a scope object keeps it.
#pragma once

struct RecursionFrame {
  int& Count;
  explicit RecursionFrame(int& count) : Count(count) { ++Count; }
  ~RecursionFrame() { --Count; }
  RecursionFrame(const RecursionFrame&) = delete;
  RecursionFrame& operator=(const RecursionFrame&) = delete;
};
