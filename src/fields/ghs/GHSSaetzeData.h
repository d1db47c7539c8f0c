#pragma once
// The constant data of the hazard and precautionary statements, in catalogue order (H, EUH,
// then P, each by group): the German wording of the CLP regulation with the break marks U+00A6
// between syllables, made by scripts/make_ghs_statements.py (fields/ghs/GHSSaetzeData.cpp).
// The statement tables (fields/ghs/TWK_CLP_GHS_Saetze.h) are built from it.
#include <array>

// The table a statement belongs to.
enum TGHSKind : int { gkH = 0, gkEUH = 1, gkP = 2 };

struct TGHSSatzData {
    TGHSKind Kind;
    int Group;
    const char16_t* Code;
    const char16_t* Text;
    const char16_t* Hint1;
    const char16_t* Hint2;
};

constexpr int GHSStatementCount = 248;
extern const std::array<TGHSSatzData, GHSStatementCount> GHSStatementData;
