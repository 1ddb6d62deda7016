// In-process tests of the UCI handlers: game history of "position", the time
// budget and limits of "go", "setoption" and "ucinewgame".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "eval/eval.h"
#include "frontend/uci.h"
#include "tree/history.h"
#include "tree/workers.h"

namespace {

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ";

class Commands : public ::testing::Test {
 protected:
  CUci* Uci = nullptr;
  void SetUp() override { Uci = new CUci; }
  void TearDown() override {
    delete Uci;
    SetEvalLevel(2);
    SetProbeDepth(1);
  }
  void Run(const char* text) {
    snprintf(Uci->Line, LineSize, "%s", text);
    Uci->RunLine();
  }
  std::string RootFen() {
    char fen[100];
    Uci->RootSearch.GetFen(fen);
    return fen;
  }
};

TEST_F(Commands, PositionRecordsTheGameHistory) {
  Run("position startpos moves e2e4 e7e5");
  ASSERT_EQ(GameHistoryCount, 2);
  EXPECT_STREQ(GameHistory[0], "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - ");
  EXPECT_STREQ(GameHistory[1], "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - ");
  EXPECT_EQ(RootFen(), GameHistory[1]);

  // A text that names no move is still recorded, on the unchanged position.
  Run("position startpos moves e2e5");
  ASSERT_EQ(GameHistoryCount, 1);
  EXPECT_STREQ(GameHistory[0], StartFen);

  // Four FEN fields: "moves" and the move fill the count; nothing is played.
  Run("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - moves e2e4");
  EXPECT_EQ(GameHistoryCount, 0);
  EXPECT_EQ(RootFen(), StartFen);

  // Every "position" restarts the history, also one that sets nothing.
  Run("position startpos moves e2e4");
  Run("position");
  EXPECT_EQ(GameHistoryCount, 0);
}

TEST_F(Commands, LongMoveListsStopRecordingAtTheHistorysRoom) {
  // Knights out and back: 700 moves, more than the 600 the history holds.
  std::string line = "position startpos moves";
  const char* cycle[4] = {" g1f3", " g8f6", " f3g1", " f6g8"};
  for (int i = 0; i < 700; i++) line += cycle[i % 4];
  line += " e2e4";
  Run(line.c_str());
  EXPECT_EQ(GameHistoryCount, GameHistorySize);
  EXPECT_EQ(RootFen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - ");
}

TEST(GoBudget, ClockRules) {
  struct Case {
    int time, inc, movesToGo, budget;
  } cases[] = {
      {60000, 0, 0, 1899},   {60000, 1000, 0, 2866}, {60000, 0, 1, 56999}, {60000, 0, 40, 1899},
      {60000, 0, -3, 1899},  {60000, 0, 30, 1899},   {0, 0, 0, 0},         {1, 5000, 0, 0},
      {2000000000, 0, 0, 63333333},
  };
  for (const Case& c : cases) EXPECT_EQ(GoBudget(c.time, c.inc, c.movesToGo), c.budget) << c.time << " " << c.inc;
}

TEST(GoValues, DecimalTokensHeldToInt) {
  EXPECT_EQ(TokenValue("1500"), 1500);
  EXPECT_EQ(TokenValue("-20"), -20);
  EXPECT_EQ(TokenValue("12abc"), 12);
  EXPECT_EQ(TokenValue("abc"), 0);
  EXPECT_EQ(TokenValue(""), 0);
  EXPECT_EQ(TokenValue(nullptr), 0);
  EXPECT_EQ(TokenValue("99999999999999999999999"), 2147483647);
  EXPECT_EQ(TokenValue("-99999999999999999999999"), -2147483647 - 1);
}

TEST_F(Commands, GoSetsTheSearchersLimits) {
  Run("position startpos");
  Run("go wtime 60000 winc 1000 depth 1");
  EXPECT_EQ(GoTimeLimit, 2866);
  EXPECT_EQ(Uci->MctsSearch.DepthLimit, 1);
  EXPECT_STRNE(Uci->MctsSearch.BestMoveText, "");
  EXPECT_STREQ(GoFen, StartFen);
  // Black to move with white's clock only: no own time, budget 0.
  Run("position startpos moves e2e4");
  Run("go wtime 60000 depth 1");
  EXPECT_EQ(GoTimeLimit, 0);
  // A later "go" without depth is limited by time again.
  Run("go movetime 30 wtime 1 btime 1");
  EXPECT_EQ(GoTimeLimit, 30);
  EXPECT_EQ(Uci->MctsSearch.DepthLimit, 0);
  // Clock words behind "searchmoves" are part of the move list.
  Run("go depth 1 searchmoves e7e5 wtime 5000");
  EXPECT_EQ(GoTimeLimit, 0);
  // Nonsense: a negative depth searches by time, negative clocks count 0.
  Run("go depth -4 movetime 20 btime -500 binc -7");
  EXPECT_EQ(Uci->MctsSearch.DepthLimit, 0);
  EXPECT_EQ(GoTimeLimit, 20);
  Run("go movetime -5 btime -500 binc -7 depth 1");
  EXPECT_EQ(GoTimeLimit, 0);
}

TEST_F(Commands, McTsAbOptionChoosesTheSearcher) {
  Run("setoption name MCTS_AB value FALSE");
  EXPECT_FALSE(Uci->UseMctsAb);
  Run("position startpos");
  Run("go depth 1");
  EXPECT_STRNE(Uci->BStarSearch.BestMoveText, "");
  EXPECT_STREQ(Uci->MctsSearch.BestMoveText, "");
  Run("setoption name mcts_ab value yes");
  EXPECT_TRUE(Uci->UseMctsAb);
  Run("setoption name MCTS_AB value 0");
  EXPECT_FALSE(Uci->UseMctsAb);
  Run("setoption name MCTS_AB value true");
  EXPECT_TRUE(Uci->UseMctsAb);
  // Incomplete commands change nothing.
  const char* broken[] = {"setoption", "setoption nam MCTS_AB value false", "setoption name",
                          "setoption name MCTS_AB", "setoption name MCTS_AB valeu false",
                          "setoption name MCTS_AB value"};
  for (const char* b : broken) {
    Run(b);
    EXPECT_TRUE(Uci->UseMctsAb) << b;
  }
}

TEST_F(Commands, LevelAndProbeDepthOptions) {
  Run("setoption name KLEVEL value 0");
  EXPECT_EQ(EvalLevel, 0);
  Run("setoption name klevel value 7");
  EXPECT_EQ(EvalLevel, 7);
  EXPECT_EQ(EvalSelector, EvalTable[0]);
  Run("setoption name klevel value 1");
  EXPECT_EQ(EvalLevel, 1);
  struct Case {
    const char* value;
    int depth;
  } cases[] = {{"3", 3}, {"-1", -1}, {"0", 0}, {"10", 10}, {"99", 10}, {"-7", -1}, {"x", 0}};
  for (const Case& c : cases) {
    Run((std::string("setoption name probedepth value ") + c.value).c_str());
    EXPECT_EQ(Uci->MctsSearch.ProbeDepth, c.depth) << c.value;
    EXPECT_EQ(ProbeDepth, c.depth) << c.value;
  }
}

TEST_F(Commands, NewGameMakesTheRootTableOnce) {
  EXPECT_EQ(Uci->RootSearch.Hash, nullptr);
  Run("ucinewgame");
  CHash* first = Uci->RootSearch.Hash;
  ASSERT_NE(first, nullptr);
  Run("ucinewgame ucinewgame");
  EXPECT_EQ(Uci->RootSearch.Hash, first);
  CUci* other = new CUci;
  snprintf(other->Line, LineSize, "setoption name mcts_ab value false ucinewgame");
  other->RunLine();
  EXPECT_EQ(other->RootSearch.Hash, nullptr);
  delete other;
}

// Starts worker threads: also run under the thread sanitizer.
class ThreadedCommands : public Commands {};

TEST_F(ThreadedCommands, WorkerCountOption) {
  Run("setoption name Threads value 3");
  EXPECT_EQ(WorkerPool.Count, 3);
  // A second start ends the running threads first.
  Run("setoption name cpus value 2");
  EXPECT_EQ(WorkerPool.Count, 2);
  Run("position startpos");
  Run("go depth 1");
  EXPECT_STRNE(Uci->MctsSearch.BestMoveText, "");
  Run("setoption name cpus value 100000");
  EXPECT_EQ(WorkerPool.Count, MaxWorkers);
  Run("setoption name cpus value -4");
  EXPECT_LE(WorkerPool.Count, 1);
  WorkerPool.StopAll();
}

}  // namespace
