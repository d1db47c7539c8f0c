#pragma once
// Where the symbols of a symbol frame go. Each side gets n = round(side + D) div (symbol + D)
// symbols (D the distance); without fixed distance the gaps widen so that the row spans the
// side, with it the frame shrinks, centred, to the rows. The vertical sides leave the corner
// positions to the top and bottom rows.
//
// Size variations change the size from symbol to symbol by a step: symmetric ones (rsvIKleiner,
// rsvIGroesser) pairwise from both ends towards the middle, one-directional ones clockwise (the
// top from the left, the right side downwards, the bottom from the right, the left side upwards).
// On the vertical sides rsvKleiner and rsvGroesser run the other way than on the horizontal ones.
// A placement records per symbol its cell and how many steps it lies from the start size;
// characters turn that into a scale factor, graphics into a cell shrunk about its centre.
#include "platform/gdiplus/GpTypes.h"

#include <vector>

// More symbols than this on one side (far more than a real label holds) leave that side empty.
constexpr int MaxSymbolsPerSide = 2048;

struct TSymbolSettings {
    float Distance = 5; // D
    bool Fixed = false;
    int Variation = 0; // 0..6
};

struct TSymbolSlot {
    TGPRectF Cell;
    int Steps = 0; // size steps from the start size
};

struct TSidePlacement {
    std::vector<TSymbolSlot> Slots; // in drawing order
    bool StartsSmall = false;       // the first size is the minimum, else the full size
    int Grow = 0;                   // +1 grows, -1 shrinks per step, 0 stays
    double Divisor = 1;             // the steps from full to minimum size: n, or n / 2 when symmetric
};

// The number of symbols of extent `symbol` on a side of length `side`; 0 when a symbol and the
// distance have no extent or when more than MaxSymbolsPerSide would be needed.
int SymbolCount(float side, float symbol, float distance);

// The top (bottom) row in q, cells of w x h.
TSidePlacement PlaceSymbolsH(const TGPRectF& q, bool bottom, int n, float w, float h, const TSymbolSettings& s);
// The left (right) column in q, cells of c x a (a along the side).
TSidePlacement PlaceSymbolsV(const TGPRectF& q, bool right, int n, float c, float a, const TSymbolSettings& s);

// The scale factor of a character symbol of the side.
float SymbolScale(const TSidePlacement& side, const TSymbolSlot& slot, float minimum);
// The cell of a graphic symbol: shrunk about its centre by whole steps of
// round((size - minimum x size) / divisor / 2) on every side.
TGPRectF SymbolCell(const TSidePlacement& side, const TSymbolSlot& slot, float minimum);

// The rectangle centred in r of the size the rows take: n_h x w + (n_h - 1) x D by
// n_v x a + (n_v - 1) x D (an axis without symbols stays as it is).
TGPRectF FixedDistanceRect(const TGPRectF& r, int nh, float w, int nv, float a, float distance);
