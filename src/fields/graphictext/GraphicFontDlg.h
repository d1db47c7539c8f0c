#pragma once
// The chooser of a replacement for a graphic font that a layout names but this computer lacks
// ("Grafik-Schrift nicht gefunden!"), and the two painters every list and preview of graphic
// fonts shares.
//
// The chooser gives the error sound, shows the missing name and the text of the field that uses
// the font, and lists the pool's fonts (each with its first glyph and its name, items 40 pixels
// high), the first one selected. Whichever way it is closed (OK, Enter, Escape, the close box),
// the answer is the font selected then; none when the pool holds no fonts.
//
// DrawGraphicFontItem draws a list item: the window colour (the highlight colour when selected),
// the font's first glyph stretched into the square at the item's left (the item's height, 2
// pixels in on every side), and the name in Arial of 18 pixels, vertically centred beside it.
//
// DrawGraphicFontPreview draws every filled glyph of a font, in slot order, into cells of 40 x 40
// pixels 44 apart, the first at (4, 4), each picture fitted into its cell at its own aspect ratio.
// A row ends before a cell that would end beyond the rectangle's right edge, and drawing stops
// before a row that would end below its bottom edge (the first cell and the first row are always
// drawn). Only the right and bottom edges of the rectangle are used.
#include "base/Basics.h"
#include "base/ModalForm.h"

#include <QRect>
#include <QString>

class QPainter;
class TDataComboBox;
class TFormatLabel;
class TGPGraphics;
class TGraphicFont;
class TImgButton;
class TTextBox;
struct TGPRectF;

// Cells of the preview: size, step and the first cell's corner.
inline constexpr int GraphicPreviewCell = 40;
inline constexpr int GraphicPreviewStep = 44;
inline constexpr int GraphicPreviewStart = 4;
// The height of the items of graphic font lists.
inline constexpr int GraphicFontItemHeight = 40;

class TDlgGraphicFont : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgGraphicFont(QWidget* parent = nullptr);
    ~TDlgGraphicFont() override;

    // The missing name into the first line, the text into the text box, the pool's fonts into the
    // list (the first one selected).
    void Prepare(const QString& missingName, const QString& text);
    // The font of the selected item, or none.
    TGraphicFont* SelectedFont() const;

    TDataComboBox* FontBox() const { return FCBSchrift; }

private:
    TFormatLabel* FFLSchrift;
    TTextBox* FTBText;
    TDataComboBox* FCBSchrift;
    TImgButton* FBtnOK;
};

// Asks for a replacement of the missing font (see above); the font chosen, or none.
TGraphicFont* ChooseMissingGraphicFont(QWidget* owner, const QString& missingName, const QString& text);

void DrawGraphicFontItem(TGraphicFont* font, QPainter& canvas, const QRect& rect, TOwnerDrawState state);
void DrawGraphicFontPreview(TGraphicFont* font, TGPGraphics& graphics, const TGPRectF& rect);
