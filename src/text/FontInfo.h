#pragma once
// FontInfo: the font of text fields, table columns and label areas: a font description plus one
// "is set" flag per attribute, saying which attributes a field overrides relative to the font of
// its label area; and the font's records in the typed value stream.
#include "drawing/GPFontInfo.h"
#include "platform/vcl/Types.h"

#include <memory>

class QFont;
class TReader;
class TWriter;

class TFontInfo : public TGPFontInfo {
public:
    TFontInfo() = default;
    TFontInfo(const TFontInfo& Source);
    TFontInfo& operator=(const TFontInfo& Source);

    // The inherited copy; the four flags come along from a TFontInfo and are cleared otherwise.
    void Assign(const TGPFontInfo& Source) override;
    // The inherited reset; the four flags are cleared.
    void SetDefault() override;

    // A copy of Base (with Base's flags) that takes from Override each attribute whose flag is
    // set there.
    static std::unique_ptr<TFontInfo> CreateMerged(const TFontInfo& Override, const TFontInfo& Base);

    // Name (string), size (float; an integer below minor version 13), bold and italic, colour
    // (64-bit ARGB; below minor version 13 a window-system colour made opaque), the four flags.
    // The style read replaces the whole style: underline and strike-out are not stored.
    void ReadFromReader(TReader& Reader);
    // The record of older field layouts: name, whole points, window-system colour, bold, italic;
    // the flags keep their values.
    void ReadOldFormat(TReader& Reader);
    // Always the current record.
    void WriteToWriter(TWriter& Writer) const;

    // The window system's font: name, size rounded to whole points, style; Color gets the
    // colour without alpha.
    void AssignToFont(QFont& Font, TColor& FontColor) const;

    bool NameSet = false;
    bool SizeSet = false;
    bool StyleSet = false;
    bool ColorSet = false;
};
