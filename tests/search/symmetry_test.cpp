// The evaluation symmetry test over a file of positions.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/search/search_fixture.h"

namespace {

// Runs SymmetryTest on a temporary file holding content and returns what it printed. With create
// false the file is deleted first, so the path names nothing. The "no file" result matches no
// expected output, so a failed mkstemp fails the test.
std::string RunOn(const std::string& content, bool create = true) {
  // mkstemp overwrites the X's in place, so this must be a writable array.
  char path[] = "/tmp/velkaro_sym_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "no file";
  FILE* f = fdopen(fd, "w");
  fputs(content.c_str(), f);
  fclose(f);
  if (!create) unlink(path);
  TestSearch s;
  testing::internal::CaptureStdout();
  s.SymmetryTest(path);
  fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  unlink(path);
  return out;
}

TEST(SymmetryTest, SymmetricPositionsWriteOnlyTheEnd) {
  std::string file =
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n"
      "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -\n"
      "r3k3/8/8/8/8/8/8/K6R w - -\n";
  EXPECT_EQ(RunOn(file), "end of test\n");
}

TEST(SymmetryTest, RefusedPiecesAreNamedInFileOrderAndLeftOut) {
  std::string file =
      "r3k3/8/8/8/8/8/8/K6R w - -\n"
      "\n"
      "not a position at all\r\n"
      // A line longer than one piece: its tail is read as a piece of its own.
      "4k3/8/8/3q4/8/8/8/3QK3 w - -" + std::string(200, ' ') + "x\n";
  const std::string refused = "info string simetry: FEN refused <";
  // The blank line is refused as empty text, and the CRLF is stripped from the message. The long
  // line has 28 + 200 + 1 = 229 characters: the first 149 load as a position, leaving 79 spaces
  // and the x.
  EXPECT_EQ(RunOn(file), refused + ">\n" + refused + "not a position at all>\n" + refused + std::string(79, ' ') +
                             "x>\n" + "end of test\n");
}

TEST(SymmetryTest, MissingFileWritesNothing) {
  // Not even the closing "end of test" line appears here.
  EXPECT_EQ(RunOn("", false), "");
  TestSearch s;
  testing::internal::CaptureStdout();
  s.SymmetryTest(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
