#pragma once
// The program's 17 dash styles of line strokes: style 0 solid, styles 1 to 16 dash patterns in
// multiples of the pen width. Each style has a gap form that, started at its gap offset,
// covers exactly the gaps of the plain pattern, so that a stroke's gaps can be painted
// with a second fill.
#include <cstdint>
#include <vector>

constexpr std::uint8_t MaxDashStyle = 16;

struct TDashPattern {
    bool Solid = false;         // style 0: no pattern
    std::vector<float> Pattern; // dash, gap, dash, gap, ... in pen widths
    float Offset = 0;           // dash offset in pen widths
};

// The pattern of a style, plain or the gap form; a style above 16 gives an empty pattern
// (the pen keeps the one it has).
TDashPattern DashPatternOf(std::uint8_t style, bool gapMode);

// The dash style of a pen style of old line records: 1 dash -> 5, 2 dot -> 1, 3 dash dot -> 10,
// 4 dash dot dot -> 11, anything else -> 0.
std::uint8_t OldPenStyleToDashStyle(int penStyle);
