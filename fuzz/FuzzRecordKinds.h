#pragma once
// The field kind that an input of the field record fuzz target names in its third byte: 0x80 plus
// a field type names that type when it is one of the kinds below, 0x40 + t the registered field
// type t, any other value picks by its index (modulo their number).
#include "document/FeldTypes.h"

#include <cstdint>
#include <iterator>

inline constexpr int FuzzRecordKinds[] = {ftBild, ftForm,       ftLinie, ftGrafik,    ftObjekt,
                                          ftText, ftMengenText, ftShape, ftStrichcode};

inline int FuzzRecordKindOf(std::uint8_t b)
{
    if (b >= 0x80)
        for (int kind : FuzzRecordKinds)
            if (kind == b - 0x80)
                return kind;
    if (b >= 0x40 && b < 0x80)
        return b - 0x40;
    return FuzzRecordKinds[b % std::size(FuzzRecordKinds)];
}
