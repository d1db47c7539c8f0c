/*
 * Keeps a text as an RTF string inside an area field and hands it to the rich text engine each
 * time the field paints. Assigning, writing, reading and painting let the base class do its part
 * first, then add the text, the inner margin and the vertical alignment. The alignment stays
 * within 0 to 2, because the setter and the record reader both turn other values into 0.
 */
#include "fields/FeldMengenText.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "drawing/GdiPStuff.h"
#include "fields/FeldText.h"
#include "fields/FieldHelpers.h"
#include "text/RtfDraw.h"
#include "text/TextInfo.h"

const QString DefaultRichText = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20\\par}");

namespace {

// The vertical alignment of a record: from minor version 22 as stored, below through the table
// of the older codes (0, 1 and 2 keep their meaning). Anything else is the top.
std::uint8_t RecordVertAlignment(qint64 value)
{
    // Older records count only the low 7 bits: 0x81 reads as 1 there, while from version 22 on it
    // is out of range and becomes 0.
    if (ReadMinorVersion < 22)
        value &= 0x7F;
    return value >= 0 && value <= 2 ? std::uint8_t(value) : 0;
}

} // namespace

TFeldMengenText::TFeldMengenText(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldFlaeche(area, sheetPoint, view, false), FRTF(DefaultRichText)
{
    SetType(ftMengenText);
    SetMargin(0);
}

TFeldMengenText::~TFeldMengenText() = default;

std::unique_ptr<TFeldBasis> TFeldMengenText::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldMengenText>(nullptr, TGPPointF{}, view);
}

std::unique_ptr<TFeldMengenText> TFeldMengenText::CreateFromText(const TFeldText& textField, int verticalAlignment,
                                                                 const QString& rtf)
{
    auto field = std::make_unique<TFeldMengenText>(textField.GetArea(), TGPPointF{textField.GetX(), textField.GetY()},
                                                   textField.GetView());
    // The source is no TFeldMengenText, so the base's Assign is called directly and the RTF and
    // the alignment are set separately afterwards.
    field->TFeldFlaeche::Assign(textField);
    field->FRTF = rtf;
    field->SetVertAlignment(verticalAlignment);
    return field;
}

std::unique_ptr<TFeldBasis> TFeldMengenText::ReplaceOldTextField(TFeldBasis& field)
{
    const auto* text = dynamic_cast<const TFeldText*>(&field);
    if (!text || !text->IsRichTextMode())
        return nullptr;
    return CreateFromText(*text, text->Layout().VertAlignment, text->OldRichText());
}

void TFeldMengenText::SetVertAlignment(int alignment)
{
    FVertAlignment = alignment >= 0 && alignment <= 2 ? std::uint8_t(alignment) : 0;
}

void TFeldMengenText::Assign(const TFeldBasis& source)
{
    TFeldFlaeche::Assign(source);
    const auto* rich = dynamic_cast<const TFeldMengenText*>(&source);
    // A source of another class has given its area properties by now; the text, margin and
    // alignment here then stay as they were.
    if (!rich || rich == this)
        return;
    FRTF = rich->FRTF;
    SetMargin(rich->Margin());
    FVertAlignment = rich->FVertAlignment;
}

void TFeldMengenText::GetContentRect(TGPRectF& rect) const
{
    // The margin comes off both sides: with a margin of 5, a rectangle of 100 x 40 becomes 90 x
    // 30, moved by 5 in X and Y, before the base takes its share.
    const float margin = Margin();
    rect.X += margin;
    rect.Y += margin;
    rect.Width -= 2 * margin;
    rect.Height -= 2 * margin;
    TFeldFlaeche::GetContentRect(rect);
}

// --- record ------------------------------------------------------------------------------------------------

void TFeldMengenText::WriteToWriter(TWriter& w) const
{
    // The tag is written only for this exact type. ReadFromReader does not read it, so it must be
    // consumed before that call.
    if (GetType() == ftMengenText)
        w.WriteInteger(FieldTagOfType(ftMengenText));
    TFeldFlaeche::WriteToWriter(w);
    w.WriteString(FRTF);
    w.WriteFloat(Margin());
    w.WriteInteger(FVertAlignment);
}

void TFeldMengenText::ReadFromReader(TReader& r)
{
    TFeldFlaeche::ReadFromReader(r);
    FRTF = r.ReadString();
    SetMargin(RecordWidth(r.ReadFloat()));
    FVertAlignment = RecordVertAlignment(r.ReadInteger());
}

// --- painting ------------------------------------------------------------------------------------------------

void TFeldMengenText::Paint(TGPGraphics& graphics)
{
    // The base paints first, so that the text lies on top of the area.
    TFeldFlaeche::Paint(graphics);
    const TStateGuard guard(graphics, BeginPaint(graphics));
    if (FieldDraftPaint) {
        DrawDraftCaption(graphics, GetTypeName(), PaintRect());
        return;
    }
    TGPRectF content = PaintRect();
    GetContentRect(content);
    DrawRTFText(graphics, FRTF, content, TRTFVAlign(FVertAlignment), -GetDisplayAngle(), RTFTwipsPerTenthMM);
}
