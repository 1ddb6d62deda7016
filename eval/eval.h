// The evaluation's global state: the 147 named parameters, the tables built
// from them (material, passed pawns, piece-square), the level selector and the
// exchange helpers. The board terms themselves are CBoard / CSearch members.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/search.h"

constexpr int ParamCount = 147;

// Parameter indexes; an endgame twin always sits right after its middle-game
// half unless noted by its own constant.
constexpr int ParPawn = 0;          // 0-4 middle-game material, 5-9 endgame
constexpr int ParPawnEG = 5;
constexpr int ParBishopPair = 10;
constexpr int ParBishopPairEG = 11;
constexpr int ParBishopWO = 12;
constexpr int ParBishopWOEG = 13;
constexpr int ParQRR = 16;
constexpr int ParQRREG = 17;
constexpr int ParRM = 18;
constexpr int ParRMEG = 19;
constexpr int ParBishopMobility = 22;
constexpr int ParBishopMobilityEG = 23;
constexpr int ParRookMob = 24;
constexpr int ParRookMobEG = 25;
constexpr int ParSemiOpenFile = 26;
constexpr int ParSemiOpenFileEG = 27;
constexpr int ParEvOpenFile = 28;
constexpr int ParEvOpenFileEG = 29;
constexpr int ParRookTrap = 30;
constexpr int ParRookTrapEG = 31;
constexpr int ParSevenRank = 32;
constexpr int ParSevenRankEG = 33;
constexpr int ParQueenMob = 34;
constexpr int ParQueenMobEG = 35;
constexpr int ParKingOpen = 36;
constexpr int ParKingOpenEG = 37;
constexpr int ParPawnCov = 38;
constexpr int ParPawnCovEG = 39;
constexpr int ParDevelopFactor = 40;
constexpr int ParDevelopFactorEG = 41;
constexpr int ParDevelopAdvance = 42;
constexpr int ParDevelopAdvanceEG = 43;
constexpr int ParPassed = 44;
constexpr int ParPassedEG = 45;
constexpr int ParIsolated1 = 46;    // 46-53 by relative rank 1-8
constexpr int ParIsolatedEG1 = 54;  // 54-61
constexpr int ParConnected1 = 62;   // 62-69
constexpr int ParConnectedEG1 = 70; // 70-77
constexpr int ParDoubled1 = 78;     // 78-81 by number of extra pawns 1-4
constexpr int ParDoubledEG1 = 82;   // 82-85
constexpr int ParBackPawn = 86;
constexpr int ParBackPawnEG = 87;
constexpr int ParMayoria = 88;
constexpr int ParMayoriaEG = 89;
constexpr int ParXPawn = 94;        // six square weights per kind, pawn .. king
constexpr int ParPCentre3 = 130;
constexpr int ParPCentre = 131;
constexpr int ParPCentre5 = 132;
constexpr int ParPSecond = 133;
constexpr int ParKnightA1 = 134;
constexpr int ParKnightA1EG = 135;
constexpr int ParQUndefend = 141;   // 141-145 queen, rook, bishop, knight, pawn
constexpr int ParRUndefend = 142;
constexpr int ParBUndefend = 143;
constexpr int ParNUndefend = 144;
constexpr int ParPUndefend = 145;

extern int16_t ParamValues[ParamCount];
extern const char* const ParamNames[ParamCount];

// Piece values: 0-4 middle game pawn .. queen, 5-9 endgame.
extern int MaterialValue[10];
// Passed-pawn bonus by relative rank: [0] middle game, [1] endgame.
extern int PassedBonus[2][8];

// An evaluation level: applied to a search object, white's view.
typedef int (CSearch::*EvalFunction)();
extern const EvalFunction EvalTable[3];
extern EvalFunction EvalSelector;
extern int EvalLevel;

void SetEvalLevel(int level);
void InitEvalTables();
void InitFixedPst();
void ReinitEval();
int ReadParamFile(const char* path);
void WriteParamFile(const char* path);

// Builds the fixed piece-square tables during static initialisation.
class CPstInit {
 public:
  CPstInit();
};
extern CPstInit PstInitFirst;
extern CPstInit PstInitSecond;

// Signed value by piece code minus 5 (codes 5..66).
constexpr int PieceValueCodes = 62;
extern const int PieceValueByCode[PieceValueCodes];

// Exchange values of the attack-map bits (41) and of the 16-bit See sets.
extern const int SwapValue[41];
extern const int SeeValues[16];
int SeeValue(unsigned i);
int See(int own, int other, int target);

// The exchange minimax of CSearch::SwapOff with its call count added to
// *calls; squares crowded with attackers are cut off after SwapCallBudget
// calls (ordinary squares never come near it).
constexpr int SwapCallBudget = 4096;
int SwapOffCounted(u64 own, u64 other, int target, int* calls);
int SeeCounted(int own, int other, int target, int* calls);
