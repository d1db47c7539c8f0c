#pragma once
// The program's own small glyphs for the tool bars and menus of the main window: one per field
// kind for the new-field tools, and one per editing command that has no glyph of its own
// elsewhere (the alignment and arrange commands draw theirs in the command unit). They are
// drawn with QPainter at 16 x 16 device-independent pixels, twice as fine for high-density
// screens, so that no picture files are needed.
#include <QIcon>

enum class TCommandGlyph {
    New,
    Open,
    Save,
    Print,
    Undo,
    Cut,
    Copy,
    Paste,
    Delete,
    Duplicate,
    Clone,
    Group,
    PastePicture,
    Sheet,
    Label,
    SelectMode,
    Properties,
    ToLabel1,
    ToLabel2,
    TextPath,
    TextRect,
    CurrentField,
};

QIcon CommandGlyph(TCommandGlyph glyph);
// The new-field tool of a field type (an empty icon for a type without one).
QIcon FieldKindGlyph(int type);
