/*
 * Keeps rich text formatting as plain records in twips and bit masks, and maps it onto Qt's
 * document formats. Values that Qt cannot hold exactly, such as the underline kind, protection,
 * indents and tab entries, are stored as user properties, and what is shown is worked out from
 * them. Reading goes from fragments or blocks to records. Writing merges the masked fields into
 * existing formats, so it depends on those properties being present. The event handlers first find
 * the range an edit would change, then ask EditAllowed and FitsLimit, and only then pass the event
 * to QTextEdit.
 */
#include "platform/richedit/RichEditCtrl.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cmath>

namespace {

// Character properties the control keeps beyond Qt's own.
constexpr int PropProtected = QTextFormat::UserProperty + 0x101;
// Holds the exact RichUnderline value, because Word and Double are drawn as a plain single
// underline and could not be read back from Qt's style.
constexpr int PropUnderlineType = QTextFormat::UserProperty + 0x102;
constexpr int PropCharSet = QTextFormat::UserProperty + 0x103;
constexpr int PropPitch = QTextFormat::UserProperty + 0x104;
// Paragraph properties, in twips.
constexpr int PropStartIndent = QTextFormat::UserProperty + 0x111;
// Signed distance of the later lines from the first one: positive gives a hanging indent, negative
// an indented first line.
constexpr int PropOffset = QTextFormat::UserProperty + 0x112;
constexpr int PropRightIndent = QTextFormat::UserProperty + 0x113;
// A list of unsigned entries packed as by RichTabEntry, so kind and leader survive even where Qt
// has no way to show them.
constexpr int PropTabs = QTextFormat::UserProperty + 0x114;
// List properties.
constexpr int PropNumberingStart = QTextFormat::UserProperty + 0x121;
// This and the start number sit on the list format, not on the paragraph, so the items of one list
// share them.
constexpr int PropNumberingStyle = QTextFormat::UserProperty + 0x122;

// Red is the low byte, so 0x0080FF gives red 255, green 128, blue 0. Bits above the third byte are
// ignored.
QColor ToQColor(TRichColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
// The inverse of ToQColor; alpha is dropped, since the record has no place for it.
TRichColor FromQColor(const QColor& c)
{
    return TRichColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

std::uint8_t UnderlineTypeOf(const QTextCharFormat& f)
{
    // The stored kind wins over Qt's style, which is only a fallback for formats that did not pass
    // through ApplyCharRecord.
    if (f.hasProperty(PropUnderlineType))
        return std::uint8_t(f.intProperty(PropUnderlineType));
    switch (f.underlineStyle()) {
    case QTextCharFormat::NoUnderline: return RichUnderline::None;
    case QTextCharFormat::DotLine: return RichUnderline::Dotted;
    default: return RichUnderline::Single;
    }
}

// Sets or clears the record's masked attributes on a character format.
void ApplyCharRecord(QTextCharFormat& f, const TRichCharRecord& r)
{
    using namespace RichCharMask;
    if (r.Mask & Bold)
        f.setFontWeight((r.Effects & RichCharEffect::Bold) ? QFont::Bold : QFont::Normal);
    if (r.Mask & Italic)
        f.setFontItalic(r.Effects & RichCharEffect::Italic);
    // Two mask bits work on one value. UnderlineType alone sets the kind whatever the effect bit
    // says. Underline alone switches it: off gives None, on keeps an existing kind such as Dotted
    // and turns None into Single. With both bits set, a cleared effect still forces None.
    if (r.Mask & (Underline | UnderlineType)) {
        std::uint8_t type = UnderlineTypeOf(f);
        if (r.Mask & UnderlineType)
            type = r.UnderlineType;
        if (r.Mask & Underline) {
            if (!(r.Effects & RichCharEffect::Underline))
                type = RichUnderline::None;
            else if (!(r.Mask & UnderlineType) && type == RichUnderline::None)
                type = RichUnderline::Single;
        }
        // The property and the visible style must be written together, because UnderlineTypeOf
        // trusts the property and would report a stale kind if only the style changed.
        f.setProperty(PropUnderlineType, int(type));
        f.setUnderlineStyle(type == RichUnderline::None         ? QTextCharFormat::NoUnderline
                                : type == RichUnderline::Dotted ? QTextCharFormat::DotLine
                                                                : QTextCharFormat::SingleUnderline);
    }
    if (r.Mask & StrikeOut)
        f.setFontStrikeOut(r.Effects & RichCharEffect::StrikeOut);
    if (r.Mask & Protected)
        f.setProperty(PropProtected, bool(r.Effects & RichCharEffect::Protected));
    // Qt has one vertical alignment for both attributes, so either mask bit rewrites the pair.
    // Superscript wins if both effects are set, and neither gives normal text.
    if (r.Mask & (Subscript | Superscript))
        f.setVerticalAlignment((r.Effects & RichCharEffect::Superscript)     ? QTextCharFormat::AlignSuperScript
                                   : (r.Effects & RichCharEffect::Subscript) ? QTextCharFormat::AlignSubScript
                                                                             : QTextCharFormat::AlignNormal);
    // A point is 20 twips, so a height of 240 gives 12 points. Zero or a negative height leaves
    // the size as it was.
    if ((r.Mask & Size) && r.Height > 0)
        f.setFontPointSize(r.Height / 20.0);
    // The automatic colour is expressed by having no foreground at all, which RichCharFormatOf
    // reads back as AutoColor.
    if (r.Mask & Color) {
        if (r.Effects & RichCharEffect::AutoColor)
            f.clearForeground();
        else
            f.setForeground(ToQColor(r.TextColor));
    }
    if (r.Mask & BackColor) {
        if (r.Effects & RichCharEffect::AutoBackColor)
            f.clearBackground();
        else
            f.setBackground(ToQColor(r.BackColor));
    }
    if ((r.Mask & Face) && !r.FaceName.isEmpty())
        f.setFontFamilies(QStringList{r.FaceName.left(RichMaxFaceLength)});
    if (r.Mask & CharSet)
        f.setProperty(PropCharSet, int(r.CharSet));
}

// The mask bits of the attributes in which two records differ.
std::uint32_t DifferingMask(const TRichCharRecord& a, const TRichCharRecord& b)
{
    using namespace RichCharMask;
    std::uint32_t m = 0;
    // The exclusive or leaves a bit set exactly where the two records' effects disagree.
    const std::uint32_t effects = a.Effects ^ b.Effects;
    if (effects & RichCharEffect::Bold)
        m |= Bold;
    if (effects & RichCharEffect::Italic)
        m |= Italic;
    // Both underline bits go together, since a reader could not rely on the kind when the on/off
    // state is mixed, or the other way round.
    if ((effects & RichCharEffect::Underline) || a.UnderlineType != b.UnderlineType)
        m |= Underline | UnderlineType;
    if (effects & RichCharEffect::StrikeOut)
        m |= StrikeOut;
    if (effects & RichCharEffect::Protected)
        m |= Protected;
    if (effects & (RichCharEffect::Subscript | RichCharEffect::Superscript))
        m |= Subscript | Superscript;
    if (a.Height != b.Height)
        m |= Size;
    // The colour value alone is not enough: automatic colour leaves TextColor at 0, the same as
    // explicit black, so the effect bit is compared too.
    if ((effects & RichCharEffect::AutoColor) || a.TextColor != b.TextColor)
        m |= Color;
    if ((effects & RichCharEffect::AutoBackColor) || a.BackColor != b.BackColor)
        m |= BackColor;
    if (a.FaceName != b.FaceName)
        m |= Face;
    if (a.CharSet != b.CharSet)
        m |= CharSet;
    return m;
}

std::uint16_t AlignmentOf(Qt::Alignment a)
{
    if (a & Qt::AlignJustify)
        return RichAlign::Justify;
    if (a & Qt::AlignHCenter)
        return RichAlign::Center;
    if (a & (Qt::AlignRight | Qt::AlignTrailing))
        return RichAlign::Right;
    return RichAlign::Left;
}

// AlignAbsolute keeps left and right as physical sides; without it Qt mirrors them in
// right-to-left paragraphs. An unknown value falls back to left.
Qt::Alignment QtAlignment(std::uint16_t a)
{
    switch (a) {
    case RichAlign::Right: return Qt::AlignRight | Qt::AlignAbsolute;
    case RichAlign::Center: return Qt::AlignHCenter;
    case RichAlign::Justify: return Qt::AlignJustify;
    default: return Qt::AlignLeft | Qt::AlignAbsolute;
    }
}

// Accepts null for a paragraph outside a list. The three Qt bullet shapes read as one kind, and
// styles without a case of their own read as Arabic.
std::uint16_t NumberingOf(const QTextList* list)
{
    if (!list)
        return RichNumbering::None;
    switch (list->format().style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare: return RichNumbering::Bullet;
    case QTextListFormat::ListLowerAlpha: return 3;
    case QTextListFormat::ListUpperAlpha: return 4;
    case QTextListFormat::ListLowerRoman: return 5;
    case QTextListFormat::ListUpperRoman: return 6;
    default: return RichNumbering::Arabic;
    }
}

// The counterpart of NumberingOf for kinds other than None; the numbers 3 to 6 must stay in step
// between the two switches or a kind would change on a read and write back.
QTextListFormat::Style ListStyle(std::uint16_t numbering)
{
    switch (numbering) {
    case RichNumbering::Bullet: return QTextListFormat::ListDisc;
    case 3: return QTextListFormat::ListLowerAlpha;
    case 4: return QTextListFormat::ListUpperAlpha;
    case 5: return QTextListFormat::ListLowerRoman;
    case 6: return QTextListFormat::ListUpperRoman;
    default: return QTextListFormat::ListDecimal;
    }
}

QTextListFormat ListFormat(std::uint16_t numbering, std::uint16_t start, std::uint16_t style)
{
    QTextListFormat format;
    format.setStyle(ListStyle(numbering));
    // No indent from the list itself, so the horizontal position comes from the block margins that
    // ShowParagraph sets.
    format.setIndent(0);
    format.setNumberPrefix(QString());
    // Only bits 8 to 11 of the style choose the suffix: 0x100 gives "1)", while 0x200 and 0 both
    // give "1.".
    format.setNumberSuffix((style & 0x0F00) == 0x100 ? QStringLiteral(")") : QStringLiteral("."));
    format.setProperty(PropNumberingStart, int(start));
    format.setProperty(PropNumberingStyle, int(style));
    return format;
}

// The shown margins, first-line indent and tab positions of a paragraph from its twips.
void ShowParagraph(QTextBlockFormat& f, bool inList, int resolution)
{
    const int start = f.intProperty(PropStartIndent), offset = f.intProperty(PropOffset);
    // The record measures the first line and then the others relative to it, whereas Qt wants the
    // margin of the block and then the first line relative to that. With start 720 and offset 360
    // at 96 pixels per inch, the margin is 72 and the text indent -24, so the first line begins at
    // 48 pixels, which is 720 twips.
    f.setLeftMargin(std::max(0, RichTwipsToPixels(start + offset, resolution)));
    f.setTextIndent(inList ? 0 : RichTwipsToPixels(-offset, resolution));
    f.setRightMargin(std::max(0, RichTwipsToPixels(f.intProperty(PropRightIndent), resolution)));
    QList<QTextOption::Tab> tabs;
    for (const QVariant& v : f.property(PropTabs).toList()) {
        const std::uint32_t entry = v.toUInt();
        const int kind = RichTabKind(entry);
        // The types table has four entries, so larger kinds must be left before it is indexed. The
        // entry itself stays in PropTabs and is still returned by RichParaFormatOf.
        if (kind > 3)
            continue; // bar tabs show nothing
        static const QTextOption::TabType types[4] = {QTextOption::LeftTab, QTextOption::CenterTab,
                                                      QTextOption::RightTab, QTextOption::DelimiterTab};
        tabs << QTextOption::Tab(RichTwipsToPixels(RichTabPosition(entry), resolution), types[kind],
                                 kind == 3 ? QChar(u',') : QChar());
    }
    f.setTabPositions(tabs);
}

// The paragraphs that a cursor's selection touches (its paragraph without a selection).
std::vector<QTextBlock> SelectedBlocks(const QTextCursor& cursor)
{
    const QTextDocument* doc = cursor.document();
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    QTextBlock last = doc->findBlock(end);
    // A selection that ends right at the start of a paragraph does not include it. With "Hello" as
    // the first paragraph, selecting 0 to 6 covers its text and its paragraph end, and only that
    // paragraph is returned.
    if (end > start && last.position() == end && last.previous().isValid())
        last = last.previous();
    std::vector<QTextBlock> blocks;
    for (QTextBlock b = doc->findBlock(start); b.isValid(); b = b.next()) {
        blocks.push_back(b);
        if (b == last)
            break;
    }
    return blocks;
}

// The length shared by two half-open ranges. Ranges that merely touch give 0, as 0 to 5 and 5 to 8
// do, and a gap gives a negative number, so callers test for above 0.
int RangeOverlap(int a0, int a1, int b0, int b1)
{
    return std::min(a1, b1) - std::max(a0, b0);
}

} // namespace

int RichTwipsToPixels(std::int32_t twips, int resolution)
{
    // An inch is 1440 twips: 720 twips at 96 pixels per inch give 48. Negative values work too,
    // and halves round away from zero.
    return int(std::lround(double(twips) / 1440 * resolution));
}

std::int32_t RichPixelsToTwips(int pixels, int resolution)
{
    // A resolution of zero or less yields 0 instead of a division by it.
    return resolution > 0 ? std::int32_t(std::lround(double(pixels) / resolution * 1440)) : 0;
}

TRichCharRecord RichCharFormatOf(const QTextCharFormat& f, const QFont& defaultFont)
{
    TRichCharRecord r;
    r.Mask = RichCharMask::All;
    // Each attribute is tested for presence first, because Qt's getters return a plain default for
    // an unset property, which would hide a bold or italic default font.
    const bool bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : defaultFont.bold();
    const bool italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont.italic();
    const bool strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : defaultFont.strikeOut();
    r.UnderlineType = f.hasProperty(PropUnderlineType) || f.hasProperty(QTextFormat::TextUnderlineStyle)
        ? UnderlineTypeOf(f)
        : (defaultFont.underline() ? RichUnderline::Single : RichUnderline::None);
    if (bold)
        r.Effects |= RichCharEffect::Bold;
    if (italic)
        r.Effects |= RichCharEffect::Italic;
    if (r.UnderlineType != RichUnderline::None)
        r.Effects |= RichCharEffect::Underline;
    if (strike)
        r.Effects |= RichCharEffect::StrikeOut;
    if (f.boolProperty(PropProtected))
        r.Effects |= RichCharEffect::Protected;
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        r.Effects |= RichCharEffect::Superscript;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        r.Effects |= RichCharEffect::Subscript;
    // An unset size reads as 0 in Qt, so the default font's size stands in. The record wants
    // twips: 10.5 points become 210.
    const double points = f.fontPointSize() > 0 ? f.fontPointSize() : defaultFont.pointSizeF();
    r.Height = std::int32_t(std::lround(points * 20));
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        r.TextColor = FromQColor(f.foreground().color());
    else
        r.Effects |= RichCharEffect::AutoColor;
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        r.BackColor = FromQColor(f.background().color());
    else
        r.Effects |= RichCharEffect::AutoBackColor;
    const QStringList families = f.fontFamilies().toStringList();
    r.FaceName = (families.isEmpty() || families.first().isEmpty() ? defaultFont.family() : families.first())
                     .left(RichMaxFaceLength);
    r.CharSet = std::uint8_t(f.intProperty(PropCharSet));
    r.PitchAndFamily = std::uint8_t(f.intProperty(PropPitch));
    return r;
}

QTextCharFormat RichTextCharFormat(const TRichCharRecord& record)
{
    QTextCharFormat f;
    ApplyCharRecord(f, record);
    return f;
}

TRichParaRecord RichParaFormatOf(const QTextBlock& block)
{
    TRichParaRecord r;
    r.Mask = RichParaMask::All;
    const QTextBlockFormat f = block.blockFormat();
    r.Alignment = AlignmentOf(f.alignment());
    r.StartIndent = f.intProperty(PropStartIndent);
    r.Offset = f.intProperty(PropOffset);
    r.RightIndent = f.intProperty(PropRightIndent);
    const QVariantList tabs = f.property(PropTabs).toList();
    // Limits the count to the size of the fixed array in the record; further entries are not
    // returned.
    r.TabCount = std::int16_t(std::min<qsizetype>(tabs.size(), RichMaxTabStops));
    for (int i = 0; i < r.TabCount; ++i)
        r.Tabs[size_t(i)] = tabs[i].toUInt();
    const QTextList* list = block.textList();
    r.Numbering = NumberingOf(list);
    if (list) {
        const QTextListFormat lf = list->format();
        // A list that was made without the property counts as starting at 1.
        r.NumberingStart = lf.hasProperty(PropNumberingStart) ? std::uint16_t(lf.intProperty(PropNumberingStart)) : 1;
        r.NumberingStyle = std::uint16_t(lf.intProperty(PropNumberingStyle));
    }
    return r;
}

// Works in two passes: first list membership, then the block formats, since the shown indent
// depends on whether the paragraph is in a list. The selection of the passed cursor decides the
// paragraphs and is not moved by the code here.
void ApplyRichParaFormat(QTextCursor& cursor, const TRichParaRecord& r, int resolution)
{
    const std::vector<QTextBlock> blocks = SelectedBlocks(cursor);
    if (blocks.empty())
        return;
    // Groups the list and block changes, including those made through other cursors on the
    // document, into one undo step. It has to be matched by endEditBlock, so the early return
    // comes before it.
    cursor.beginEditBlock();
    if (r.Mask & RichParaMask::Numbering) {
        // Paragraphs leave their old lists first, which is also all that is needed when the new
        // kind is None.
        for (const QTextBlock& b : blocks)
            if (QTextList* list = b.textList())
                list->remove(b);
        if (r.Numbering != RichNumbering::None) {
            QTextCursor range(cursor.document());
            range.setPosition(blocks.front().position());
            range.setPosition(blocks.back().position(), QTextCursor::KeepAnchor);
            const QTextBlock before = blocks.front().previous();
            QTextList* join = before.isValid() ? before.textList() : nullptr;
            // If the paragraph just before is in a list of the same kind, the new items join it
            // and its count carries on. The list's own start and style then apply, not those in
            // the record.
            if (join && NumberingOf(join) == r.Numbering) {
                for (const QTextBlock& b : blocks)
                    join->add(b);
            } else {
                range.createList(ListFormat(r.Numbering, r.NumberingStart, r.NumberingStyle));
            }
        }
    } else if (r.Mask & (RichParaMask::NumberingStart | RichParaMask::NumberingStyle)) {
        // Without the Numbering bit only paragraphs already in a list are affected. The format
        // belongs to the list, so its items outside the selection change as well.
        for (const QTextBlock& b : blocks)
            if (QTextList* list = b.textList()) {
                QTextListFormat lf = list->format();
                const std::uint16_t start = (r.Mask & RichParaMask::NumberingStart)
                    ? r.NumberingStart
                    : std::uint16_t(lf.intProperty(PropNumberingStart));
                const std::uint16_t style = (r.Mask & RichParaMask::NumberingStyle)
                    ? r.NumberingStyle
                    : std::uint16_t(lf.intProperty(PropNumberingStyle));
                list->setFormat(ListFormat(NumberingOf(list), start, style));
            }
    }
    for (const QTextBlock& original : blocks) {
        // The format has to be read after the list step, because a block format carries the list
        // membership and setBlockFormat below writes the whole format back. An earlier copy would
        // undo the numbering.
        const QTextBlock b = cursor.document()->findBlockByNumber(original.blockNumber());
        QTextBlockFormat f = b.blockFormat();
        if (r.Mask & RichParaMask::Alignment)
            f.setAlignment(QtAlignment(r.Alignment));
        // StartIndent sets the value and takes precedence; OffsetIndent adds to the stored one, so
        // 720 with a record value of -360 becomes 360.
        if (r.Mask & RichParaMask::StartIndent)
            f.setProperty(PropStartIndent, int(r.StartIndent));
        else if (r.Mask & RichParaMask::OffsetIndent)
            f.setProperty(PropStartIndent, int(f.intProperty(PropStartIndent) + r.StartIndent));
        if (r.Mask & RichParaMask::Offset)
            f.setProperty(PropOffset, int(r.Offset));
        if (r.Mask & RichParaMask::RightIndent)
            f.setProperty(PropRightIndent, int(r.RightIndent));
        if (r.Mask & RichParaMask::TabStops) {
            QVariantList tabs;
            // The count comes from the caller, so it is held between 0 and the array size before
            // Tabs is indexed.
            for (int i = 0; i < std::clamp<int>(r.TabCount, 0, RichMaxTabStops); ++i)
                tabs << QVariant::fromValue(uint(r.Tabs[size_t(i)]));
            f.setProperty(PropTabs, tabs);
        }
        // Must follow the property changes above, since margins, text indent and tabs are worked
        // out from the stored twips.
        ShowParagraph(f, b.textList() != nullptr, resolution);
        QTextCursor at(b);
        at.setBlockFormat(f);
    }
    cursor.endEditBlock();
}

// --- the control -----------------------------------------------------------------------------------

TRichEditCtrl::TRichEditCtrl(QWidget* parent) : QTextEdit(parent)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen, or with a resolution that rounds to zero or less, 96 is used, so later
    // conversions have a positive value to work with.
    FResolution = screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
    if (FResolution <= 0)
        FResolution = 96;
    setAcceptRichText(false); // pasted text comes as plain text in the typing format
    FDefault = RichCharFormatOf(QTextCharFormat(), document()->defaultFont());
    // Both Qt signals are forwarded, so one user action that changes caret and selection can emit
    // SelChange twice.
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichEditCtrl::SelChange);
    connect(this, &QTextEdit::selectionChanged, this, &TRichEditCtrl::SelChange);
}

TRichEditCtrl::~TRichEditCtrl() = default;

int TRichEditCtrl::SelStart() const
{
    return textCursor().selectionStart();
}
int TRichEditCtrl::SelEnd() const
{
    return textCursor().selectionEnd();
}
int TRichEditCtrl::TextLength() const
{
    // Qt counts the final paragraph end too, so an empty document reports 1 and has length 0 here.
    return std::max(0, document()->characterCount() - 1);
}

// A negative end means the end of the text, and other positions are clamped: SetSel(3, -1) in a
// text of 10 selects 3 to 10. The start becomes the anchor and the end the caret.
void TRichEditCtrl::SetSel(int start, int end)
{
    const int length = TextLength();
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(start, 0, length));
    cursor.setPosition(std::clamp(end < 0 ? length : end, 0, length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

TRichCharRecord TRichEditCtrl::GetCharFormat(bool selection) const
{
    if (!selection)
        return FDefault;
    const QFont defaultFont = document()->defaultFont();
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return RichCharFormatOf(currentCharFormat(), defaultFont);
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    TRichCharRecord result;
    bool first = true;
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The first and last paragraphs can hold fragments outside the selection; those must
            // not affect the result.
            if (RangeOverlap(fragment.position(), fragment.position() + fragment.length(), start, end) <= 0)
                continue;
            const TRichCharRecord record = RichCharFormatOf(fragment.charFormat(), defaultFont);
            if (first) {
                result = record;
                first = false;
            } else {
                // Values stay those of the first fragment and mask bits are only ever cleared.
                // Comparing each fragment with the first is enough, because if all equal the first
                // they equal one another.
                result.Mask &= ~DifferingMask(result, record);
            }
        }
    // A selection can hold no fragment, for example only the end of an empty paragraph; the typing
    // format then answers.
    return first ? RichCharFormatOf(currentCharFormat(), defaultFont) : result;
}

void TRichEditCtrl::SetCharFormat(bool selection, const TRichCharRecord& format)
{
    if (!selection) {
        // The defaults of the text: the font of unformatted characters.
        TRichCharRecord merged = FDefault;
        // Starts from the current defaults, lays the masked fields over them and reads the result
        // back as a full record, so unmasked attributes keep their value and FDefault keeps all
        // mask bits.
        QTextCharFormat f = RichTextCharFormat(FDefault);
        ApplyCharRecord(f, format);
        merged = RichCharFormatOf(f, document()->defaultFont());
        FDefault = merged;
        QFont font = document()->defaultFont();
        font.setFamilies(QStringList{merged.FaceName});
        font.setPointSizeF(merged.Height / 20.0);
        font.setBold(merged.Effects & RichCharEffect::Bold);
        font.setItalic(merged.Effects & RichCharEffect::Italic);
        font.setUnderline(merged.Effects & RichCharEffect::Underline);
        font.setStrikeOut(merged.Effects & RichCharEffect::StrikeOut);
        document()->setDefaultFont(font);
        return;
    }
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        // Merges into the typing format instead of replacing it, so attributes outside the mask
        // carry over to the next typed text.
        QTextCharFormat f = currentCharFormat();
        ApplyCharRecord(f, format);
        setCurrentCharFormat(f);
        return;
    }
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    struct TPiece {
        int From, To;
        QTextCharFormat Format;
    };
    // The pieces are collected before any is changed, because setting a format can split or join
    // fragments while the iterators are walking them. The positions stay valid, since formatting
    // does not alter the text length.
    std::vector<TPiece> pieces;
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Clips the fragment to the selection: a fragment 0 to 10 with selection 4 to 7 gives
            // the piece 4 to 7. Each piece keeps its own format for the unmasked attributes.
            const int from = std::max(fragment.position(), start);
            const int to = std::min(fragment.position() + fragment.length(), end);
            if (to <= from)
                continue;
            QTextCharFormat f = fragment.charFormat();
            ApplyCharRecord(f, format);
            pieces.push_back({from, to, f});
        }
    cursor.beginEditBlock();
    for (const TPiece& piece : pieces) {
        QTextCursor part(document());
        part.setPosition(piece.From);
        part.setPosition(piece.To, QTextCursor::KeepAnchor);
        part.setCharFormat(piece.Format);
    }
    cursor.endEditBlock();
}

TRichParaRecord TRichEditCtrl::GetParaFormat() const
{
    const std::vector<QTextBlock> blocks = SelectedBlocks(textCursor());
    if (blocks.empty())
        return TRichParaRecord{};
    TRichParaRecord result = RichParaFormatOf(blocks.front());
    for (size_t i = 1; i < blocks.size(); ++i) {
        const TRichParaRecord other = RichParaFormatOf(blocks[i]);
        if (other.Alignment != result.Alignment)
            result.Mask &= ~RichParaMask::Alignment;
        if (other.StartIndent != result.StartIndent)
            result.Mask &= ~RichParaMask::StartIndent;
        if (other.Offset != result.Offset)
            result.Mask &= ~RichParaMask::Offset;
        if (other.RightIndent != result.RightIndent)
            result.Mask &= ~RichParaMask::RightIndent;
        if (other.Numbering != result.Numbering)
            result.Mask &= ~(RichParaMask::Numbering | RichParaMask::NumberingStart | RichParaMask::NumberingStyle);
        // The counts are compared first, so the element comparison runs only over entries that
        // both records have in use.
        if (other.TabCount != result.TabCount
            || !std::equal(other.Tabs.begin(), other.Tabs.begin() + other.TabCount, result.Tabs.begin()))
            result.Mask &= ~RichParaMask::TabStops;
    }
    return result;
}

void TRichEditCtrl::SetParaFormat(const TRichParaRecord& format)
{
    QTextCursor cursor = textCursor();
    ApplyRichParaFormat(cursor, format, FResolution);
    // A format change moves neither caret nor selection, so listeners are told here to read the
    // new paragraph state.
    emit SelChange();
}

bool TRichEditCtrl::EditAllowed(int start, int end) const
{
    bool touchesProtected = false;
    if (end <= start) {
        // With an empty range there are no characters to inspect, so the protection of the typing
        // format decides.
        touchesProtected = currentCharFormat().boolProperty(PropProtected);
    } else {
        // The inner break leaves only the current paragraph; the flag in this condition stops the
        // outer loop.
        for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end && !touchesProtected;
             b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (RangeOverlap(fragment.position(), fragment.position() + fragment.length(), start, end) > 0
                    && fragment.charFormat().boolProperty(PropProtected)) {
                    touchesProtected = true;
                    break;
                }
            }
    }
    if (!touchesProtected)
        return true;
    // With no handler set, protected text refuses the edit. The handler is not called for edits
    // that touch nothing protected.
    return OnProtected && OnProtected(start, end);
}

bool TRichEditCtrl::FitsLimit(int count) const
{
    if (FTextLimit <= 0)
        return true;
    const QTextCursor cursor = textCursor();
    // The selected characters will be replaced, so they are taken off first. With limit 100,
    // length 98 and 5 selected, 7 new characters give exactly 100 and fit; 8 do not.
    return TextLength() - (cursor.selectionEnd() - cursor.selectionStart()) + count <= FTextLimit;
}

// For use by the program: it asks about protection but does not apply the text limit. An empty
// text deletes the selection, and the caret ends up after the inserted text.
bool TRichEditCtrl::ReplaceSel(const QString& text)
{
    QTextCursor cursor = textCursor();
    if (!EditAllowed(cursor.selectionStart(), cursor.selectionEnd()))
        return false;
    cursor.insertText(text);
    setTextCursor(cursor);
    return true;
}

// Returns the range through start and end, which hold the selection unless a deleting key widens
// it. False means that keyPressEvent hands the key to QTextEdit without asking.
bool TRichEditCtrl::KeyEditRange(const QKeyEvent* event, int& start, int& end) const
{
    const QTextCursor cursor = textCursor();
    start = cursor.selectionStart();
    end = cursor.selectionEnd();
    if (isReadOnly())
        return false;
    const bool selection = end > start;
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste))
        return true;
    const bool wordBack = event->matches(QKeySequence::DeleteStartOfWord);
    if (wordBack || event->matches(QKeySequence::DeleteEndOfWord)) {
        if (!selection) {
            // Moves a copy of the cursor to learn how far the word deletion reaches; the visible
            // caret stays put. Min and max extend the range on the side the move went.
            QTextCursor moved = cursor;
            moved.movePosition(wordBack ? QTextCursor::PreviousWord : QTextCursor::NextWord);
            start = std::min(start, moved.position());
            end = std::max(end, moved.position());
        }
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Without a selection the range is the one character before the caret: at 5 it is 4 to 5.
        // At the start of the text the range stays empty and the result is false, as there is
        // nothing to delete.
        if (!selection && start > 0)
            start = cursor.position() - 1;
        return selection || start < end;
    case Qt::Key_Delete:
        if (!selection && end < TextLength())
            end = cursor.position() + 1;
        return selection || start < end;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: return true;
    default: break;
    }
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

void TRichEditCtrl::keyPressEvent(QKeyEvent* event)
{
    int start = 0, end = 0;
    if (KeyEditRange(event, start, end)) {
        if (!EditAllowed(start, end)) {
            // Accepting a refused key keeps it from travelling on to the parent widget.
            event->accept();
            return;
        }
        // Only printable text is measured here. The paste shortcut carries none, so its length is
        // checked in insertFromMimeData, where protection is asked a second time.
        const bool inserts = !event->text().isEmpty() && event->text().at(0).isPrint();
        if (inserts && !FitsLimit(int(event->text().size()))) {
            event->accept();
            QApplication::beep();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void TRichEditCtrl::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is checked; text still being composed passes through to QTextEdit.
    // Protection is tested first, so the limit is not looked at once the edit is refused.
    if (!event->commitString().isEmpty()
        && (!EditAllowed(SelStart(), SelEnd()) || !FitsLimit(int(event->commitString().size())))) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

// Only content with a text form is offered for pasting or dropping, which matches
// insertFromMimeData, as that inserts nothing but plain text.
bool TRichEditCtrl::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void TRichEditCtrl::insertFromMimeData(const QMimeData* source)
{
    // Protection is asked before the length is known to fit, so a handler may agree and the paste
    // can still be refused by the limit.
    if (!source || !source->hasText() || !EditAllowed(SelStart(), SelEnd()))
        return;
    if (!FitsLimit(int(source->text().size()))) {
        QApplication::beep();
        return;
    }
    // insertText replaces the selection and works on the document, so the copy returned by
    // textCursor is enough.
    textCursor().insertText(source->text());
}

void TRichEditCtrl::dropEvent(QDropEvent* event)
{
    const QTextCursor target = cursorForPosition(event->position().toPoint());
    const int position = target.position();
    const bool moving = event->source() == this || event->source() == viewport();
    bool allowed = EditAllowed(position, position);
    if (position > 0) {
        // The dropped text takes the format of the character before the drop point.
        allowed = allowed && EditAllowed(position - 1, position);
    }
    // Dragging within the control can take the selected text away from its old place, so that
    // range needs permission too. The tests stop at the first refusal, and the handler is not
    // asked again.
    if (moving && textCursor().hasSelection())
        allowed = allowed && EditAllowed(SelStart(), SelEnd());
    if (!allowed) {
        // Ignoring the event reports the drop as not taken, and the base class is not called, so
        // the document stays unchanged.
        event->ignore();
        return;
    }
    QTextEdit::dropEvent(event);
}
