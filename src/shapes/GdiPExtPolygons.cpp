// The shape object: building by number, adjustment values, drawing paths, copy and the shape
// record. Text rectangle editing and the envelope are in GdiPExtEnvelope.cpp.
#include "shapes/GdiPExtPolygons.h"

#include "base/TypedStream.h"
#include "drawing/PaintValues.h"
#include "shapes/ShapeCatalogue.h"

#include <algorithm>

// Keeps an owned list of outlines together with the number and percent values they were made from.
// A number goes through SetShapeType, which appends outlines and ends in SelectOutline; the value
// setters then reshape the current outline, while drawing walks the whole list. FCurrent is a bare
// pointer into that list, so code that empties or replaces the list first calls
// SelectOutline(nullptr). Assign and ReadFromReader replace the outlines directly, without going
// through the number.
TGPExtPolygons::TGPExtPolygons() = default;

TGPExtPolygons::TGPExtPolygons(int n)
{
    // Has to run first: the standard text rectangle is taken from the first outline, which does
    // not exist before this call.
    SetShapeType(n);
    FTextRect = GetStandardTextRect();
}

TGPExtPolygons::~TGPExtPolygons() = default;

void TGPExtPolygons::Clear()
{
    // SelectOutline writes to the old current outline, so it must run while that outline still
    // exists.
    SelectOutline(nullptr);
    FOutlines.clear();
}

TGPExtPolygon* TGPExtPolygons::AppendOutline(std::unique_ptr<TGPExtPolygon> outline)
{
    outline->SetOwner(this);
    FOutlines.push_back(std::move(outline));
    // The pointer survives later growth of the vector, which moves the unique_ptrs but not the
    // outlines. FCurrent is left alone.
    return FOutlines.back().get();
}

TGPExtPolygon* TGPExtPolygons::AddOutline(std::unique_ptr<TGPExtPolygon> outline)
{
    return AppendOutline(std::move(outline));
}

void TGPExtPolygons::SetShapeType(int n)
{
    if (FOutlines.empty())
        FShapeNumber = std::uint16_t(std::clamp(n, 0, 0xFFFF));
    else {
        // Remembered before the reset so that OnChange fires once per lost number, and the handler
        // already sees ShapeNumber() as 0.
        const bool hadNumber = FShapeNumber != 0;
        FShapeNumber = 0;
        if (hadNumber && OnChange)
            OnChange(*this, 0);
    }
    const TCompositeBuilder composite = IsCompositeShape(n) ? ShapeEntry(n).BuildComposite : nullptr;
    if (composite)
        composite(*this); // leaves its last outline current
    else {
        // Percent to fraction: 20 becomes 0.2. With equal values on, k is ignored and all four
        // fractions are the same.
        const auto f = [&](int k) { return (FEqualValues ? FEqualValue : FValues[size_t(k - 1)]) / 100; };
        FCurrent = AppendOutline(TGPExtPolygon::CreateShape(this, n, f(1), f(2), f(3), f(4)));
    }
    SelectOutline(FCurrent);
}

void TGPExtPolygons::SelectOutline(TGPExtPolygon* outline)
{
    if (FCurrent)
        FCurrent->Selection = 0;
    FCurrent = outline;
    if (!outline) {
        FSelectionMode = 0;
        return;
    }
    // The first selection after none gives mode 1 and further ones give 2: nullptr, A, B, C yields
    // 0, 1, 2, 2.
    FSelectionMode = FSelectionMode == 0 ? 1 : 2;
    outline->Selection = FSelectionMode;
}

// --- adjustment values -----------------------------------------------------------------------

void TGPExtPolygons::SetEqualValue(float x)
{
    if (x == FEqualValue)
        return;
    // Stored even while equal values are off, so that SetEqualValues(true) can bring it into force
    // later.
    FEqualValue = x;
    if (FEqualValues && FCurrent)
        FCurrent->SetEqualFraction(x);
}

void TGPExtPolygons::SetValue(int k, float x)
{
    // at() limits k to 1 to 4 before anything changes; k = 0 wraps to a huge index and throws. The
    // default case below therefore means 4.
    float& value = FValues.at(size_t(k - 1));
    if (x == value)
        return;
    value = x;
    if (!FEqualValues && FCurrent) {
        switch (k) {
        case 1: FCurrent->SetFraction1(x); break;
        case 2: FCurrent->SetFraction2(x); break;
        case 3: FCurrent->SetFraction3(x); break;
        default: FCurrent->SetFraction4(x); break;
        }
    }
}

void TGPExtPolygons::SetEqualValues(bool on)
{
    if (on == FEqualValues)
        return;
    // The values of the other mode stay stored, so switching back restores the earlier form.
    FEqualValues = on;
    if (!FCurrent)
        return;
    if (on)
        FCurrent->SetEqualFraction(FEqualValue);
    else
        FCurrent->SetFractions(FValues[0], FValues[1], FValues[2], FValues[3]);
}

int TGPExtPolygons::GetAdjustKind() const
{
    // Once outlines were added to an existing shape the number is 0, so no values are offered.
    switch (FShapeNumber) {
    case 2:
    case 5: return 7;
    case 3: return 4;
    case 4: return 5;
    case 6:
    case 9: return 2;
    case 7:
    case 10: return 3;
    case 8:
    case 11: return 6;
    default: return 0;
    }
}

// --- drawing ---------------------------------------------------------------------------------

bool TGPExtPolygons::HasTextEnvelope() const
{
    // The empty test must precede front(), which is undefined on an empty vector.
    return !IsCompositeShape(FShapeNumber) && !FOutlines.empty() && FOutlines.front()->EnvelopeMode != 0;
}

void TGPExtPolygons::BuildPath(TGPGraphicsPath& path, const TGPRectF& rect) const
{
    path.Reset(); // also the alternate fill rule
    for (const auto& outline : FOutlines)
        outline->AddToPathInRect(path, rect);
}

void TGPExtPolygons::WidenPathFirst(const TGPGraphicsPath& source, TGPGraphicsPath& destination, float width,
                                    const TGPRectF& rect) const
{
    destination.Reset();
    // A composite widens each outline from its own geometry and ignores source; any other shape
    // widens the path it was given.
    if (IsCompositeShape(FShapeNumber)) {
        for (const auto& outline : FOutlines)
            outline->AddWidenedToPath(destination, rect, width, 1);
        return;
    }
    AddWidenedContour(source, width, 1, destination);
}

void TGPExtPolygons::WidenPathSecond(const TGPGraphicsPath& source, TGPGraphicsPath& destination, float width,
                                     const TGPRectF& rect) const
{
    destination.Reset();
    if (IsCompositeShape(FShapeNumber)) {
        for (const auto& outline : FOutlines)
            outline->AddWidenedToPath(destination, rect, width, 2);
    } else
        AddWidenedContour(source, width, 2, destination);
    // Skipped for an empty result, which tells the caller that no inner boundary is left. 0.25 is
    // the flatness of the curve approximation.
    if (destination.GetPointCount() > 0)
        destination.Outline(nullptr, 0.25f);
}

// --- copy and record -------------------------------------------------------------------------

void TGPExtPolygons::Assign(const TGPExtPolygons& source)
{
    // Without this test, clearing FOutlines below would destroy the outlines about to be copied.
    if (&source == this)
        return;
    FShapeNumber = source.FShapeNumber;
    FEqualValue = source.FEqualValue;
    FValues = source.FValues;
    FEqualValues = source.FEqualValues;
    FScale = source.FScale;
    FTextRect = source.FTextRect;
    SelectOutline(nullptr);
    FOutlines.clear();
    for (const auto& outline : source.FOutlines)
        AppendOutline(TGPExtPolygon::CreateCopy(this, *outline));
    // The last copy becomes current, whichever outline was current in the source.
    SelectOutline(FOutlines.empty() ? nullptr : FOutlines.back().get());
}

void TGPExtPolygons::WriteToWriter(TWriter& writer) const
{
    // The order of these calls is the record format, and ReadFromReader must match it call by
    // call. FScale and the selection are not stored.
    writer.WriteInteger(FShapeNumber);
    writer.WriteFloat(FEqualValue);
    for (float v : FValues)
        writer.WriteFloat(v);
    writer.WriteBoolean(FEqualValues);
    writer.WriteFloat(FTextRect.X);
    writer.WriteFloat(FTextRect.Y);
    writer.WriteFloat(FTextRect.Width);
    writer.WriteFloat(FTextRect.Height);
    writer.WriteBoolean(FStandardTextRect);
    writer.WriteInteger(OutlineCount());
    for (const auto& outline : FOutlines)
        outline->WriteToWriter(writer);
}

void TGPExtPolygons::ReadFromReader(TReader& reader)
{
    // These bounds are the range of the 16-bit FShapeNumber, to which the number is cast below.
    const std::int32_t number = ReadIntIn(reader, 0, 0xFFFF);
    const float equalValue = ReadShapeFloat(reader);
    std::array<float, 4> values;
    for (float& v : values)
        v = ReadShapeFloat(reader);
    const bool equalValues = reader.ReadBoolean();
    TGPRectF textRect;
    textRect.X = ReadShapeFloat(reader);
    textRect.Y = ReadShapeFloat(reader);
    textRect.Width = ReadShapeFloat(reader);
    textRect.Height = ReadShapeFloat(reader);
    const bool standardTextRect = reader.ReadBoolean();
    const std::int32_t count = ReadEntryCount(reader);
    // Collected in a local list, so an exception halfway frees the new outlines and leaves the
    // shape as it was.
    std::vector<std::unique_ptr<TGPExtPolygon>> outlines;
    for (std::int32_t i = 0; i < count; ++i)
        outlines.push_back(TGPExtPolygon::CreateFromReader(this, reader));

    // Everything is read: the shape takes it over.
    SelectOutline(nullptr);
    FShapeNumber = std::uint16_t(number);
    FEqualValue = equalValue;
    FValues = values;
    FEqualValues = equalValues;
    FTextRect = textRect;
    FStandardTextRect = standardTextRect;
    // Frees the old outlines, hence the deselection above.
    FOutlines = std::move(outlines);
    // Every outline gets the fractions, unlike in the setters, which reach just the current one.
    // PutFractions takes fractions, so 20 percent is passed as 0.2.
    for (const auto& outline : FOutlines) {
        if (FEqualValues)
            outline->PutFractions(FEqualValue / 100, FEqualValue / 100, FEqualValue / 100, FEqualValue / 100);
        else
            outline->PutFractions(FValues[0] / 100, FValues[1] / 100, FValues[2] / 100, FValues[3] / 100);
    }
    SelectOutline(FOutlines.empty() ? nullptr : FOutlines.back().get());
}
