#pragma once
// TTextFormDialog: the part that the form and the shape field dialogs share. Both edit a field of
// the text base (fields/FeldTextBasis.h) drawn as a closed outline: the text entry, font, text
// formatting and font effects frames, the page "Rahmen + Füllung" (help 88: the frame line frame
// over the compact fill frame), the page "Formschatten" (255) and the position page with the
// text margin.
//
// Contract:
//   - The Make... functions put a frame onto a page and wire it; the dialog lays its pages out.
//     LoadTextFrames loads the font frame (caption "Feldschrift auswählen:", the field's text as
//     preview), the text formatting frame with the dialog's option bits and the field's text, the
//     text entry frame and the font effects frame; LoadOutlineFrames the frame line, fill and
//     shadow frames. Nothing fires while they load.
//   - Events on the live field, each ending with the change report with the live-preview option:
//     font frame: the field's use-area-font flag := the frame's, text cache reset; effects and
//     text formatting: text cache reset (formatting also aligns the text memo); text entry:
//     nothing more; frame line: the outline flag := the frame's, OutlineChanged(); fill:
//     FillChanged(); shadow: nothing more. Typing into a number of the font, effects or
//     formatting frames only enables the apply buttons.
//   - Position page: margin, size, angle and area changes also reset the text cache; an area
//     change gives the font frame the new area's font.
//   - The area font offered by the font frame is the field's area's; a field without an area
//     (a field of the sheet's own layer) is offered the sheet's font.
//   - CountVisibleChars (the effects frame's "count = characters"): the characters of the text
//     above code 32, at least 4.
//   - Leaving the dialog applies a text still waiting for the entry frame's redraw pause before
//     the result is handled.
#include "dialogs/common/FieldDialog.h"

class TFeldTextBasis;
class TFraFuellung3;
class TFraRahmen3;
class TFraSchatten;
class TFraSchrift;
class TFraSchriftEffekte;
class TFraText;
class TFraTextInfos;
class TGPFontInfo;

class TTextFormDialog : public TFieldDialog {
    Q_OBJECT
public:
    explicit TTextFormDialog(QWidget* parent = nullptr);

    TFeldTextBasis& TextField() const;
    TFraText* TextEntry() const { return FFraText; }
    TFraSchrift* FontFrame() const { return FFraSchrift; }
    TFraTextInfos* TextInfos() const { return FFraTextInfos; }
    TFraSchriftEffekte* EffectsFrame() const { return FFraEffekte; }
    TFraRahmen3* FrameLineFrame() const { return FFraRahmen; }
    TFraFuellung3* FillFrame() const { return FFraFuellung; }
    TFraSchatten* ShadowFrame() const { return FFraSchatten; }

    int CountVisibleChars() const;
    // The font the font frame offers as the area's.
    TGPFontInfo* AreaFont() const;

protected:
    TFraText* MakeTextEntry(QWidget* page);
    TFraSchrift* MakeFontFrame(QWidget* page);
    TFraTextInfos* MakeTextInfos(QWidget* page);
    TFraSchriftEffekte* MakeEffects(QWidget* page);
    TCheckTabSheet* AddFrameFillPage();
    TCheckTabSheet* AddShadowPage();
    void AddTextPositionPage();

    void LoadTextFrames(int textInfoOptions);
    void LoadOutlineFrames();

    // After the frame line frame stored the outline flag.
    virtual void OutlineChanged();
    // After a fill change.
    virtual void FillChanged() {}
    void Leaving(int result) override;

private:
    TFraText* FFraText = nullptr;
    TFraSchrift* FFraSchrift = nullptr;
    TFraTextInfos* FFraTextInfos = nullptr;
    TFraSchriftEffekte* FFraEffekte = nullptr;
    TFraRahmen3* FFraRahmen = nullptr;
    TFraFuellung3* FFraFuellung = nullptr;
    TFraSchatten* FFraSchatten = nullptr;
};
