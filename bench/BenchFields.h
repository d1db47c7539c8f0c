#pragma once
// The varied area fields the document benchmarks fill their layouts with: sizes, anchors,
// outlines and angles that change from field to field, so no cache sees the same field twice.
#include "fields/FeldFlaeche.h"

#include <cstdint>

inline void VaryBenchField(TFeldFlaeche& field, int i)
{
    field.SetWidth(float(40 + i % 90));
    field.SetHeight(float(30 + i % 70));
    field.SetHAnchor(std::uint8_t(i % 4));
    field.SetOutlineOn(i % 2 == 0);
    if (i % 3 == 0)
        field.SetAngle(float(i % 360));
}
