#pragma once
// An area field that counts its paints: for the tests and benchmarks of what a repaint of the
// layout window paints.
#include "fields/FeldFlaeche.h"

class TCountingArea : public TFeldFlaeche {
public:
    using TFeldFlaeche::TFeldFlaeche;
    void Paint(TGPGraphics& graphics) override
    {
        ++Paints;
        TFeldFlaeche::Paint(graphics);
    }
    int Paints = 0;
};
