#pragma once
// TFeldMengenText, the rich text field (type 18, file tag 0xFF11, "Mengentextfeld"): a
// formatted multi-line text held as RTF inside an area field, laid out and drawn by the rich
// text engine (text/RtfDraw.h) in the content rectangle: the field shrunk by the inner margin
// and by the outline's width while the outline is on. The vertical alignment places the laid-out
// text in that rectangle (0 top, 1 middle, 2 bottom).
//
// Text fields of the older rich-text mode (mode 4, fields/FeldText.h) become rich text fields
// when documents of minor versions below 20 are read (CreateFromText).
//
// Record (after the area record): String RTF, Float inner margin, Integer vertical alignment.
// Below minor version 22 the alignment's low 7 bits pass through the table of the older codes,
// which keeps 0, 1 and 2; other values there, and any value outside 0 to 2, read as top.
#include "fields/FeldFlaeche.h"

#include <QString>

#include <cstdint>
#include <memory>

class TFeldText;

// One empty paragraph in Arial, 10 point.
extern const QString DefaultRichText;

class TFeldMengenText : public TFeldFlaeche {
public:
    TFeldMengenText(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldMengenText() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);
    // A rich text field in the text field's area at its place, with the text field's common
    // properties, outline and fill, the RTF and the vertical alignment.
    static std::unique_ptr<TFeldMengenText> CreateFromText(const TFeldText& textField, int verticalAlignment,
                                                           const QString& rtf);
    // The replacement of a text field of mode 4 read from an older document (its stored RTF and
    // its layout's vertical alignment); none for other fields. Set as ReplaceOldTextFieldProc.
    static std::unique_ptr<TFeldBasis> ReplaceOldTextField(TFeldBasis& field);

    // Shrinks by the margin on each side, then by the outline's width.
    void GetContentRect(TGPRectF& rect) const override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    void Paint(TGPGraphics& graphics) override;
    void Assign(const TFeldBasis& source) override;

    const QString& RTF() const { return FRTF; }
    void SetRTF(const QString& rtf) { FRTF = rtf; }
    void SetInnerMargin(float margin) { SetMargin(margin); }
    std::uint8_t VertAlignment() const { return FVertAlignment; }
    void SetVertAlignment(int alignment);

private:
    QString FRTF;
    std::uint8_t FVertAlignment = 0;
};
