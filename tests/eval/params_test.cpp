// The parameter table (names, order, defaults) and the parameter file reader
// and writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "eval/eval.h"
#include "eval_fixture.h"

namespace {

// One expected entry of the parameter table. The index addresses ParamNames and ParamValues alike,
// so a row fails if a parameter is inserted, removed or moved ahead of it.
struct NamedDefault {
  int index;
  const char* name;
  int value;
};

// First and last entry of every group of the table, and the odd ones.
const NamedDefault Defaults[] = {
    {0, "_Pawn", 100},           {4, "_Queen", 937},          {5, "_PawnEG", 100},
    {9, "_QueenEG", 844},        {10, "_BishopPair", 34},     {11, "_BishopPairEG", 51},
    {12, "_BishopWO", 0},        {14, "_RookPair", 0},        {16, "_Q_RR", 0},
    {19, "_R_MEG", 0},           {20, "_MOBKNIGHT", 4},       {21, "_MOBKNIGHTEG", 4},
    {22, "BishopMobility", 5},   {25, "RookMobEG", 3},        {26, "SemiOpenFile", 10},
    {29, "EvOpenFileEG", 3},     {30, "RookTrap", 51},        {31, "RookTrapEG", 39},
    {32, "SevenRank", 16},       {33, "SevenRankEG", -1},     {34, "QueenMob", 1},
    {35, "QueenMobEG", 2},       {36, "KingOpen", 0},         {37, "KingOpenEG", 20},
    {38, "PawnCov", 0},          {40, "DevelopFactor", 11},   {41, "DevelopFactorEG", 18},
    {43, "DevelopAdvanceEG", 0}, {44, "_Passed", 4},          {45, "_PassedEG", 6},
    {46, "_Isolated1", 0},       {51, "_Isolated6", 13},      {53, "_Isolated8", 0},
    {54, "_IsolatedEG1", 0},     {55, "_IsolatedEG2", -13},   {61, "_IsolatedEG8", 0},
    {62, "_Connected1", 0},      {67, "_Connected6", 48},     {70, "_ConnectedEG1", 0},
    {74, "_ConnectedEG5", 18},   {77, "_ConnectedEG8", 0},    {78, "_Doubled1", -13},
    {80, "_Doubled3", -84},      {81, "_Doubled4", 0},        {82, "_DoubledEG1", -4},
    {85, "_DoubledEG4", 0},      {86, "_BackPawn", 5},        {87, "_BackPawnEG", 9},
    {88, "pn_Mayoria", -10},     {89, "pn_MayoriaEG", 8},     {90, "pn_BlockedBonus", 0},
    {93, "pn_BadBishopEG", 0},   {94, "_XPawn", -1},          {99, "_APawnEG", -6},
    {100, "_XKnight", 6},        {105, "_AKnightEG", 0},      {106, "_XBishop", 1},
    {110, "_YBishopEG", -1},     {113, "_YRook", 5},          {117, "_ARookEG", 2},
    {120, "_AQueen", 6},         {124, "_XKing", -13},        {127, "_XKingEG", 9},
    {129, "_AKingEG", 3},        {130, "_PCentre3", -6},      {131, "_PCentre", 7},
    {132, "_PCentre5", 11},      {133, "_PSecond", -6},       {134, "_KnightA1", 0},
    {135, "_KnightA1EG", 0},     {136, "SafetyN", 17},        {137, "SafetyB", 18},
    {139, "SafetyQ", 24},        {140, "SafetyK", 0},         {141, "QUndefend", 0},
    {144, "NUndefend", 6},       {145, "PUndefend", 0},       {146, "_EndFeatures", 0},
};

// A name with a slash, such as "no_such_dir/none.txt", becomes a path inside a directory that no
// test creates, which is how the tests below get a path that cannot be opened.
std::string TempPath(const char* name) { return ::testing::TempDir() + "velkaro_" + name; }

void WriteFile(const std::string& path, const std::string& content) {
  // Binary mode keeps line ends and zero bytes exactly as the case spells them. The string is
  // streamed by its length, so a zero byte does not cut it short.
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);  // text mode: the file is written as text
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

class ParamsTest : public EvalTest {};

TEST_F(ParamsTest, TableHoldsEveryNameAndDefaultInOrder) {
  for (const NamedDefault& d : Defaults) {
    EXPECT_STREQ(ParamNames[d.index], d.name) << d.index;
    EXPECT_EQ(ParamValues[d.index], d.value) << d.name;
  }
  // The set drops duplicates, so its size equals ParamCount only if no two parameters share a
  // name. The reader picks a parameter by name, so a duplicate would make a line ambiguous.
  std::set<std::string> names;
  for (int i = 0; i < ParamCount; i++) {
    // This has to stop the test, since strlen and the string built below cannot take a null
    // pointer.
    ASSERT_NE(ParamNames[i], nullptr) << i;
    EXPECT_GT(strlen(ParamNames[i]), 0u);
    names.insert(ParamNames[i]);
  }
  EXPECT_EQ(names.size(), (size_t)ParamCount);
  // The endgame twins: material five places on, the pairs right after.
  for (int k = 0; k < 5; k++) EXPECT_EQ(std::string(ParamNames[5 + k]), std::string(ParamNames[k]) + "EG");
  // Indices 10 to 45 alternate between a middlegame name and its "EG" twin. The pairing stops
  // there because from 46 on the isolated, connected and doubled groups list all middlegame
  // entries first and then all endgame ones.
  for (int i = 10; i < 46; i += 2) EXPECT_EQ(std::string(ParamNames[i + 1]), std::string(ParamNames[i]) + "EG");
}

TEST_F(ParamsTest, WrittenDefaultsReadBackUnchanged) {
  std::string path = TempPath("params_roundtrip.txt");
  WriteParamFile(path.c_str());
  std::string text = ReadFile(path);
  // The first line takes 18 characters with its line end. The 19th, a P, shows that the next entry
  // follows at once, with no header or blank line.
  EXPECT_EQ(text.substr(0, 19), "Param(_Pawn,100),\nP");
  EXPECT_NE(text.find("Param(SevenRankEG,-1),\n"), std::string::npos);
  // Without this stop, a shorter text would make size() - 23 wrap to a huge position and substr
  // would throw.
  ASSERT_GT(text.size(), 23u);
  EXPECT_EQ(text.substr(text.size() - 23), "Param(_EndFeatures,0),\n");
  int lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, ParamCount);

  // Overwrite the table so that the comparison below depends on the reader: entry 0 becomes -300
  // and must come back as 100. The values run from -300 to 722 for index 146 and fit int16_t.
  for (int i = 0; i < ParamCount; i++) ParamValues[i] = (int16_t)(i * 7 - 300);
  ASSERT_EQ(ReadParamFile(path.c_str()), 1);
  EXPECT_EQ(memcmp(ParamValues, Saved, sizeof Saved), 0);
  remove(path.c_str());
}

TEST_F(ParamsTest, MissingFileReturnsZeroAndChangesNothing) {
  EXPECT_EQ(ReadParamFile(TempPath("no_such_dir/none.txt").c_str()), 0);
  EXPECT_EQ(memcmp(ParamValues, Saved, sizeof Saved), 0);
}

// The writer's result is not looked at here. The test shows that the call returns without a crash
// and leaves the parameters alone.
TEST_F(ParamsTest, WriteToUnopenablePathDoesNothing) {
  WriteParamFile(TempPath("no_such_dir/out.txt").c_str());
  EXPECT_EQ(memcmp(ParamValues, Saved, sizeof Saved), 0);
}

namespace {

// One file content and the single parameter it may change. The content is a std::string because
// one case holds a zero byte, and value is not used when index is -1.
struct LineCase {
  const char* what;
  std::string content;
  int index;  // parameter expected to change, -1 for none
  int value;
};

std::string Repeat(char c, int n) { return std::string(n, c); }

// Values outside int16 are expected modulo 2^16: 70000 - 65536 = 4464 and -40000 + 65536 = 25536.
// Long lines arrive in pieces of 127 characters, each parsed as a line of its own, so 127 filler
// characters put "Param(_Rook,9)" at the start of the second piece, where it counts. The zero byte
// case passes the length 17 because a plain C string would end at the zero.
const LineCase LineCases[] = {
    {"plain", "Param(_Pawn,120),\n", 0, 120},
    {"negative with blank", "Param(RookMob, -7),\n", 24, -7},
    {"plus sign", "Param(RookMob,+7),\n", 24, 7},
    {"trailing text ignored", "Param(_Knight,77)xyz\n", 1, 77},
    {"last line without line end", "Param(_Knight,5", 1, 5},
    {"above int16 keeps low bits", "Param(_Pawn,70000),\n", 0, 4464},
    {"below int16 keeps low bits", "Param(_Pawn,-40000),\n", 0, 25536},
    {"many digits keep low bits", "Param(_Pawn,123456789012345678901234567890),\n", 0, 2770},
    {"later line wins", "Param(_Rook,1),\nParam(_Rook,2),\n", 3, 2},
    {"other case", "Param(_pawn,120),\n", -1, 0},
    {"blank before name", "Param( _Pawn,120),\n", -1, 0},
    {"lower-case keyword", "param(_Pawn,120),\n", -1, 0},
    {"no comma", "Param(_Pawn 120)\n", -1, 0},
    {"no number", "Param(_Pawn,abc),\n", -1, 0},
    {"sign without digits", "Param(_Pawn,-),\n", -1, 0},
    {"unknown name", "Param(_Pawnn,120),\n", -1, 0},
    {"empty name", "Param(,120),\nParam(,),\n", -1, 0},
    {"ten characters", "Param(X,12", -1, 0},
    {"empty file", "", -1, 0},
    {"only line ends", "\n\n\n", -1, 0},
    {"overlong line read in pieces", "Param(_Pawn,1)," + Repeat('x', 200) + "\n", 0, 1},
    {"piece of an overlong line counts", Repeat('x', 127) + "Param(_Rook,9),\n", 3, 9},
    {"huge line without line end", Repeat('9', 20000), -1, 0},
    // The first 127-character piece holds 114 nines: 10^114 - 1 is -1 modulo 2^16.
    {"huge digit run", "Param(_Queen," + Repeat('9', 5000) + "),\n", 4, -1},
    {"embedded zero byte", std::string("Param(_Pawn\0,5),\n", 17), -1, 0},
};

}  // namespace

TEST_F(ParamsTest, ReaderHandlesEveryKindOfLine) {
  std::string path = TempPath("params_line.txt");
  for (const LineCase& c : LineCases) {
    // Each case starts from the saved values, otherwise a parameter changed by the previous case
    // would count as a change here.
    memcpy(ParamValues, Saved, sizeof Saved);
    WriteFile(path, c.content);
    // The result is 1 even for an empty file or one with no usable line: it reports that the file
    // could be opened, not that a parameter was set.
    EXPECT_EQ(ReadParamFile(path.c_str()), 1) << c.what;
    // The whole table is compared, so a write to a wrong entry fails as well as a missing one.
    for (int i = 0; i < ParamCount; i++) {
      int want = i == c.index ? c.value : Saved[i];
      if (c.index == -1) want = Saved[i];
      EXPECT_EQ(ParamValues[i], want) << c.what << ": " << ParamNames[i];
    }
  }
  remove(path.c_str());
}

// The reader fills only ParamValues. The material and piece-square tables keep their old contents
// until SetEvalLevel rebuilds them, so a caller that loads parameters must rebuild before they
// take effect.
TEST_F(ParamsTest, ReadingChangesNoBuiltTable) {
  std::string path = TempPath("params_pawn.txt");
  WriteFile(path, "Param(_Pawn,120),\nParam(_XKnight,0),\n");
  // Taken before the read, because it must still match afterwards and must differ once the tables
  // are rebuilt with "_XKnight" at 0.
  int knightD4 = PstTable[2][Cs("d4")][0];
  ASSERT_EQ(ReadParamFile(path.c_str()), 1);
  EXPECT_EQ(MaterialValue[0], 100);
  EXPECT_EQ(PstTable[2][Cs("d4")][0], knightD4);
  SetEvalLevel(1);
  EXPECT_EQ(MaterialValue[0], 120);
  EXPECT_NE(PstTable[2][Cs("d4")][0], knightD4);
  remove(path.c_str());
}
