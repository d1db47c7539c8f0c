#pragma once
// Where an element grid's colour walks and the shared random numbers stand at one moment, so that
// a drawing made again (band by band, or once on a picture of its own) starts where the first
// one started.
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"
#include "drawing/Patterns.h"

#include <QRandomGenerator>

#include <vector>

class TColourMark {
public:
    explicit TColourMark(const TPatternRepeat& grid) : Random(SharedRandom())
    {
        grid.ElementColours(Takes);
        for (const TPatternRepeat::TColourTake& take : Takes)
            Walks.push_back(take.Fill->WalkState());
    }
    // The walks and the random numbers put back where they stood.
    void Restore() const
    {
        for (std::size_t i = 0; i < Takes.size(); ++i)
            Takes[i].Fill->SetWalkState(Walks[i]);
        SharedRandom() = Random;
    }

    std::vector<TPatternRepeat::TColourTake> Takes;

private:
    std::vector<TPatternFill::TWalkState> Walks;
    QRandomGenerator Random;
};
