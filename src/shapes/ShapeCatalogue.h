#pragma once
// Where the shape numbers 1 to 411 get their outlines.
//
// Contract:
// - Numbers 126, 163 to 165, 169, 175, 187, 188, 195, 196 and 338 to 381 are the composite shapes
//   (several outlines, built by a composite builder into the shape object); every other number
//   from 1 to 411 is a single-outline shape with a builder of its own outline. Number 1 is the
//   rectangle, which also stands in for every number that has no builder (0, a composite
//   number asked of the outline, a number beyond 411, and any number whose catalogue is not
//   installed).
// - A catalogue is a lookup: for a number it knows it answers the entry with its builder and,
//   for the adjustable shapes, the applier of the adjustment values; for any other number an
//   empty entry. The program's catalogues are listed in ShapeCatalogue.cpp and asked in order;
//   the first non-empty answer wins. Catalogues installed at run time are asked first.
// - A single-outline builder appends parts to a fresh outline whose four adjustment fractions
//   are set and whose text rectangle is the whole box, and sets its border lists, envelope mode,
//   text rectangle and star depth as its shape needs; it does not update the outline's path
//   (TGPExtPolygon::CreateShape does). It reads nothing but the outline's fractions.
// - An applier reshapes an existing outline after its fractions changed and updates its path.
// - A composite builder, for each outline: makes an outline of the shape object, makes it current
//   (TGPExtPolygons::SetCurrentOutline, a plain assignment: SetShapeType marks the selected
//   outline afterwards), appends its parts, updates its path with the shape's scale, sets a text
//   rectangle on the first outline where the shape has one and appends it
//   (TGPExtPolygons::AddOutline). It sets no border lists and no envelope mode.
class TGPExtPolygon;
class TGPExtPolygons;

using TOutlineBuilder = void (*)(TGPExtPolygon& outline);
using TOutlineApplier = void (*)(TGPExtPolygon& outline);
using TCompositeBuilder = void (*)(TGPExtPolygons& shape);

struct TShapeEntry {
    TOutlineBuilder Build = nullptr;
    TOutlineApplier Apply = nullptr;
    TCompositeBuilder BuildComposite = nullptr;
    bool Empty() const { return !Build && !Apply && !BuildComposite; }
};

using TShapeCatalogue = TShapeEntry (*)(int number);

constexpr int MaxShapeNumber = 411;

// One of the 54 composite numbers.
bool IsCompositeShape(int number);

// The entry of the number from the installed catalogues; empty when none knows it.
TShapeEntry ShapeEntry(int number);
// Whether a catalogue builds the number's own outlines (a composite number needs a composite
// builder, any other a single-outline builder); numbers without one get the rectangle.
bool HasShapeBuilder(int number);

// Puts a catalogue before all others (the one installed last is asked first), and takes it out
// again. Installing one that is installed already moves it to the front.
void InstallShapeCatalogue(TShapeCatalogue catalogue);
void RemoveShapeCatalogue(TShapeCatalogue catalogue);

// Shape 1: the lines (0, 0) to (1, 0) to (1, 1) to (0, 1) to (0, 0), the border lists top 0,
// right 1, bottom 2, left 3, no envelope, the text rectangle left as it is.
void BuildShapeRectangle(TGPExtPolygon& outline);
