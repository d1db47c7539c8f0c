#pragma once
// The text pieces the collection field and the table fields share.
//
// Fonts. Both kinds lay their text out as strings, not as glyph outlines, so that it reaches
// printers and PDF files as text. Their fonts have an em of PtToTenthMM(points) world units:
// the fields' own unit is the tenth of a millimetre, and the world unit is the field unit on
// every context the program paints on (the layout window maps it, printer pages and bitmaps
// are set up so), so the text has the same size on the screen, on bitmaps and on paper.
//
// The symbol face "Wingdings" (rating faces, some separators) is drawn through its stand-in:
// the font is made with the stand-in face and the text mapped with SymbolText
// (drawing/SymbolFonts.h).
//
// Measuring. Widths are taken on one line with the generic typographic format (no margins
// before and after the line), which is also the base of the formats the kinds draw with, so
// that a text drawn into the width it measured fits without being trimmed.
#include "platform/gdiplus/GpTypes.h"

#include <QString>

#include <memory>

class TGPFont;
class TGPFontInfo;
class TGPGraphics;
class TGPStringFormat;

// "Wingdings".
extern const QString SymbolFaceName;
// "Xy": the sample whose height is a line of a font.
extern const QString LineSample;

// A font of the description with the style bits given (bold 1, italic 2; others ignored), in
// the face given or, when it is empty, the description's own; em PtToTenthMM(size) world units.
std::unique_ptr<TGPFont> CreateFieldFont(const TGPFontInfo& info, int style, const QString& face = QString());
// The description's font in "Wingdings" with the description's style.
std::unique_ptr<TGPFont> CreateSymbolFont(const TGPFontInfo& info);
// The text as the symbol font draws it (its codes become the symbols' characters while the face
// itself is not installed).
QString SymbolText(const QString& text);

// The generic typographic format with the flags added: the base of every format here.
std::unique_ptr<TGPStringFormat> FieldTextFormat(int extraFlags);

// Width and height of the text on one line (line breaks in the text still break it), from the
// origin; blanks at the end of a line count when asked.
TGPSizeF MeasureOneLine(TGPGraphics& graphics, const QString& text, const TGPFont& font, bool trailingBlanks = false);
// The height of the text laid into the width: wrapped at word ends with wrap, else one line
// (cut with an ellipsis) per line of the text.
float MeasureHeightInWidth(TGPGraphics& graphics, const QString& text, const TGPFont& font, float width, bool wrap);
// The height of "Xy" in the font.
float LineHeightOf(TGPGraphics& graphics, const TGPFont& font);
