/*
 * Puts the interface of a classic rich edit control on top of a QTextDocument: character and
 * paragraph formats, lines, loading, saving, a context menu and drawing. The format objects work
 * on a snapshot: Refresh fills it, getters read it, and setters send a record whose mask names the
 * changed parts. Loading ends in LoadRTFOrText and saving goes through SaveRTFOrText; the tables
 * kept in FTables link the two. Selection changes go to a handler and then to the ruler.
 * DrawRichText borrows one shared hidden editor to turn its text into RTF before drawing.
 */
#include "text/MyRichEdit.h"

#include "drawing/GdiPStuff.h"
#include "platform/codepage/CodePage.h"
#include "platform/vcl/SysUtils.h"
#include "text/RtfDraw.h"
#include "text/RtfLayout.h"
#include "text/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSaveFile>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {

const QString LoadFailed = QStringLiteral("Das Laden des Streams ist misslungen");
const QString SaveFailed = QStringLiteral("Das Speichern des Streams ist misslungen");
constexpr char16_t SoftHyphen = 0x00AD;

// Built by the first SharedRichEdit call. A QWidget must not outlive the QApplication, so
// FreeSharedRichEdit has to run before the application object goes; a later SharedRichEdit call
// would build a new editor.
std::unique_ptr<TMyRichEdit> SharedEditor;

// Leading white space is skipped and the match is case-sensitive: a line break before "{\rtf1" is
// accepted, "{\RTF1" counts as plain text.
bool IsRTF(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return QStringView(text).mid(i).startsWith(QLatin1String("{\\rtf"));
}

// The number of characters a read text puts into the control.
qsizetype ShownLength(const TRTFDocument& rtf)
{
    qsizetype length = 0;
    for (const TRTFParagraph& p : rtf.Paragraphs) {
        for (const TRTFRun& r : p.Runs)
            length += r.Text.size();
        // One for the paragraph's break; the last paragraph's break is taken off again below.
        // Paragraphs of 3 and 4 characters give 3 + 1 + 4 + 1 - 1 = 8.
        ++length;
    }
    return length > 0 ? length - 1 : 0;
}

} // namespace

// --- character formats --------------------------------------------------------------------------

TTextAttributes2::TTextAttributes2(TCustomRichEdit2* owner, TRichAttributeKind kind) : FOwner(owner), FKind(kind)
{
}

// The setters do not update this snapshot themselves, so a value read after a set can be the old
// one until the next Refresh.
void TTextAttributes2::Refresh()
{
    FFormat = FOwner->GetCharFormat(FKind == atSelected);
}

void TTextAttributes2::Send(const TRichCharRecord& format)
{
    FOwner->SetCharFormat(FKind == atSelected, format);
}

// The automatic flag wins over whatever TextColor holds, which makes clWindowText survive a round
// trip through SetColor.
TColor TTextAttributes2::GetColor() const
{
    return (FFormat.Effects & RichCharEffect::AutoColor) ? clWindowText : TColor(FFormat.TextColor);
}

void TTextAttributes2::SetColor(TColor value)
{
    TRichCharRecord f;
    f.Mask = RichCharMask::Color;
    // clWindowText is sent as the automatic colour instead of a fixed RGB value, so it has to be
    // tested before ColorToRGB resolves it.
    if (value == clWindowText)
        f.Effects = RichCharEffect::AutoColor;
    else
        f.TextColor = ColorToRGB(value) & 0xFFFFFF;
    Send(f);
}

TColor TTextAttributes2::GetBackColor() const
{
    return (FFormat.Effects & RichCharEffect::AutoBackColor) ? clTransparent : TColor(FFormat.BackColor);
}

void TTextAttributes2::SetBackColor(TColor value)
{
    TRichCharRecord f;
    f.Mask = RichCharMask::BackColor;
    // clTransparent stands for having no background of its own and is sent as a flag, since no RGB
    // value could express it.
    if (value == clTransparent)
        f.Effects = RichCharEffect::AutoBackColor;
    else
        f.BackColor = ColorToRGB(value) & 0xFFFFFF;
    Send(f);
}

// Sends character set 2 along with the name, so SetCharset must come after SetName to have an
// effect; AssignFont, Assign and AssignTo keep that order. Longer names are cut to
// RichMaxFaceLength.
void TTextAttributes2::SetName(const QString& value)
{
    TRichCharRecord f;
    f.Mask = RichCharMask::Face | RichCharMask::CharSet;
    f.FaceName = value.left(RichMaxFaceLength);
    f.CharSet = 2;
    Send(f);
}

void TTextAttributes2::SetCharset(std::uint8_t value)
{
    TRichCharRecord f;
    f.Mask = RichCharMask::CharSet;
    f.CharSet = value;
    Send(f);
}

void TTextAttributes2::SetSize(int points)
{
    TRichCharRecord f;
    f.Mask = RichCharMask::Size;
    // The record holds twips, 20 to a point: 12 points become 240.
    f.Height = points * 20;
    Send(f);
}

TRichStyles TTextAttributes2::GetStyle() const
{
    TRichStyles s = 0;
    const std::uint32_t e = FFormat.Effects;
    if (e & RichCharEffect::Bold)
        s |= RichStyleBit(rsBold);
    if (e & RichCharEffect::Italic)
        s |= RichStyleBit(rsItalic);
    if (e & RichCharEffect::StrikeOut)
        s |= RichStyleBit(rsStrikeOut);
    if (e & RichCharEffect::Subscript)
        s |= RichStyleBit(rsSubscript);
    if (e & RichCharEffect::Superscript)
        s |= RichStyleBit(rsSuperscript);
    // Underline types other than single and dotted are reported as no underline at all.
    if (e & RichCharEffect::Underline) {
        if (FFormat.UnderlineType == RichUnderline::Single)
            s |= RichStyleBit(rsUnderline);
        else if (FFormat.UnderlineType == RichUnderline::Dotted)
            s |= RichStyleBit(rsDottedUnderline);
    }
    return s;
}

// Names all seven styles as members, so a style absent from value is switched off rather than left
// alone.
void TTextAttributes2::SetStyle(TRichStyles value)
{
    SetStyle(value,
             RichStyleBit(rsBold) | RichStyleBit(rsItalic) | RichStyleBit(rsUnderline) | RichStyleBit(rsStrikeOut)
                 | RichStyleBit(rsDottedUnderline) | RichStyleBit(rsSubscript) | RichStyleBit(rsSuperscript));
}

// members picks the styles to touch, value says which of them are on. With members holding just
// rsBold and value 0, bold is switched off and italic stays as it is.
void TTextAttributes2::SetStyle(TRichStyles value, TRichStyles members)
{
    TRichCharRecord f;
    auto has = [value](TRichStyle s) { return (value & RichStyleBit(s)) != 0; };
    auto member = [members](TRichStyle s) { return (members & RichStyleBit(s)) != 0; };
    struct TSimple {
        TRichStyle Style;
        std::uint32_t Mask, Effect;
    };
    static const TSimple simple[] = {{rsBold, RichCharMask::Bold, RichCharEffect::Bold},
                                     {rsItalic, RichCharMask::Italic, RichCharEffect::Italic},
                                     {rsStrikeOut, RichCharMask::StrikeOut, RichCharEffect::StrikeOut},
                                     {rsSubscript, RichCharMask::Subscript, RichCharEffect::Subscript},
                                     {rsSuperscript, RichCharMask::Superscript, RichCharEffect::Superscript}};
    for (const TSimple& s : simple) {
        if (!member(s.Style))
            continue;
        // The mask bit is set even when the style is off: a mask bit without its effect bit is
        // what clears the style.
        f.Mask |= s.Mask;
        if (has(s.Style))
            f.Effects |= s.Effect;
    }
    // Both underline styles share one effect bit and differ in the type, so naming either one
    // sends both mask bits. If value holds both, the single underline wins.
    if (member(rsUnderline) || member(rsDottedUnderline)) {
        f.Mask |= RichCharMask::Underline | RichCharMask::UnderlineType;
        if (has(rsUnderline) || has(rsDottedUnderline)) {
            f.Effects |= RichCharEffect::Underline;
            f.UnderlineType = has(rsUnderline) ? RichUnderline::Single : RichUnderline::Dotted;
        }
    }
    // With no members there is nothing to change, and no record is sent.
    if (f.Mask != 0)
        Send(f);
}

TTextPitch TTextAttributes2::GetPitch() const
{
    // The pitch sits in the two lowest bits; 0 and 3 both read as the default pitch.
    switch (FFormat.PitchAndFamily & 3) {
    case 1: return fpFixed;
    case 2: return fpVariable;
    default: return fpDefault;
    }
}

void TTextAttributes2::SetPitch(TTextPitch value)
{
    TRichCharRecord f;
    f.Mask = 0; // no mask bit: the control keeps its pitch
    f.PitchAndFamily = value == fpFixed ? 1 : value == fpVariable ? 2 : 0;
    Send(f);
}

TConsistentAttributes TTextAttributes2::GetConsistentAttributes() const
{
    // The default format gets an empty set, whatever its mask says.
    if (FKind == atDefaultText)
        return 0;
    const std::uint32_t m = FFormat.Mask;
    TConsistentAttributes a = 0;
    auto add = [&a](bool on, TConsistentAttribute attribute) {
        if (on)
            a |= 1u << unsigned(attribute);
    };
    add(m & RichCharMask::Bold, caBold);
    add(m & RichCharMask::BackColor, caBackColor);
    add(m & RichCharMask::Color, caColor);
    add(m & RichCharMask::Face, caFace);
    add(m & RichCharMask::Italic, caItalic);
    add(m & RichCharMask::Size, caSize);
    add(m & RichCharMask::StrikeOut, caStrikeOut);
    add(m & RichCharMask::Subscript, caSubscript);
    add(m & RichCharMask::Superscript, caSuperscript);
    // Either of the two mask bits is enough here, while the other attributes depend on one bit
    // each.
    add(m & (RichCharMask::Underline | RichCharMask::UnderlineType), caUnderline);
    add(m & RichCharMask::Protected, caProtected);
    return a;
}

void TTextAttributes2::AssignFont(const QFont& font, TColor color)
{
    SetColor(color);
    SetName(font.family());
    SetCharset(1);
    // Rounds to whole points, halves away from zero: 9.5 becomes 10.
    SetSize(int(std::lround(font.pointSizeF())));
    SetPitch(font.fixedPitch() ? fpFixed : fpDefault);
    TRichStyles s = 0;
    if (font.bold())
        s |= RichStyleBit(rsBold);
    if (font.italic())
        s |= RichStyleBit(rsItalic);
    if (font.strikeOut())
        s |= RichStyleBit(rsStrikeOut);
    if (font.underline())
        s |= RichStyleBit(rsUnderline);
    SetStyle(s);
}

// Reads the source's snapshot, so the source should be refreshed first. Every setter sends its own
// record to this object's owner.
void TTextAttributes2::Assign(const TTextAttributes2& source)
{
    SetColor(source.GetColor());
    SetName(source.GetName());
    SetCharset(source.GetCharset());
    SetStyle(source.GetStyle());
    SetPitch(source.GetPitch());
    SetSize(source.GetSize());
}

void TTextAttributes2::AssignToFont(QFont& font, TColor& color) const
{
    color = GetColor();
    font.setFamilies(QStringList{GetName()});
    // QFont accepts only sizes above 0, so without a usable size the font keeps the one it had.
    if (GetSize() > 0)
        font.setPointSize(GetSize());
    font.setFixedPitch(GetPitch() == fpFixed);
    // Subscript, superscript and the dotted underline are not carried over into the font.
    const TRichStyles s = GetStyle();
    font.setBold(s & RichStyleBit(rsBold));
    font.setItalic(s & RichStyleBit(rsItalic));
    font.setStrikeOut(s & RichStyleBit(rsStrikeOut));
    font.setUnderline(s & RichStyleBit(rsUnderline));
}

// Leaves the target's size as it is, whereas Assign copies that too.
void TTextAttributes2::AssignTo(TTextAttributes2& target) const
{
    target.SetColor(GetColor());
    target.SetName(GetName());
    target.SetCharset(GetCharset());
    target.SetStyle(GetStyle());
    target.SetPitch(GetPitch());
}

// --- paragraph formats ----------------------------------------------------------------------------

TParaAttributes2::TParaAttributes2(TCustomRichEdit2* owner) : FOwner(owner)
{
}

void TParaAttributes2::Refresh()
{
    FFormat = FOwner->GetParaFormat();
}

void TParaAttributes2::Send(const TRichParaRecord& format)
{
    FOwner->SetParaFormat(format);
}

TRichAlignment TParaAttributes2::GetAlignment() const
{
    // The record counts alignments from 1, the enumeration from 0. Clamping maps an unset 0 to the
    // first value and anything above 4 to the last: 1 gives 0, 4 gives 3, 6 gives 3.
    return TRichAlignment(std::clamp(int(FFormat.Alignment) - 1, 0, 3));
}

void TParaAttributes2::SetAlignment(TRichAlignment value)
{
    TRichParaRecord f;
    f.Mask = RichParaMask::Alignment;
    f.Alignment = std::uint16_t(int(value) + 1);
    Send(f);
}

int TParaAttributes2::GetFirstIndent() const
{
    return RichTwipsToPixels(FFormat.StartIndent, FOwner->ScreenResolution());
}
int TParaAttributes2::GetLeftIndent() const
{
    return RichTwipsToPixels(FFormat.Offset, FOwner->ScreenResolution());
}
int TParaAttributes2::GetRightIndent() const
{
    return RichTwipsToPixels(FFormat.RightIndent, FOwner->ScreenResolution());
}

void TParaAttributes2::SetFirstIndent(int value)
{
    TRichParaRecord f;
    f.Mask = RichParaMask::StartIndent;
    f.StartIndent = RichPixelsToTwips(value, FOwner->ScreenResolution());
    Send(f);
}

void TParaAttributes2::SetLeftIndent(int value)
{
    TRichParaRecord f;
    f.Mask = RichParaMask::Offset;
    f.Offset = RichPixelsToTwips(value, FOwner->ScreenResolution());
    Send(f);
}

void TParaAttributes2::SetRightIndent(int value)
{
    TRichParaRecord f;
    f.Mask = RichParaMask::RightIndent;
    f.RightIndent = RichPixelsToTwips(value, FOwner->ScreenResolution());
    Send(f);
}

void TParaAttributes2::SetNumbering(int value)
{
    // GetLeftIndent below reads the snapshot, which has to match the current paragraph before it
    // is compared.
    Refresh();
    // 360 twips are a quarter of an inch, 24 pixels at 96 dots per inch.
    const int minimum = RichTwipsToPixels(360, FOwner->ScreenResolution());
    // Switching numbering off also removes the left indent, including one set by hand. Switching 1
    // or 2 on raises a smaller indent to the minimum and keeps a larger one.
    if (value == 0)
        SetLeftIndent(0);
    else if ((value == 1 || value == 2) && GetLeftIndent() < minimum)
        SetLeftIndent(minimum);
    TRichParaRecord f;
    f.Mask = RichParaMask::Numbering;
    f.Numbering = std::uint16_t(value);
    // Only value 2 carries a start number and a style; it counts from 1.
    if (value == 2) {
        f.Mask |= RichParaMask::NumberingStart | RichParaMask::NumberingStyle;
        f.NumberingStart = 1;
        f.NumberingStyle = RichNumbering::StylePeriod;
    }
    Send(f);
    // The selection has not moved, so the change is reported by hand to let listeners read the new
    // numbering and indent.
    FOwner->SelectionChange();
}

TConsistentAttributes TParaAttributes2::GetConsistentAttributes() const
{
    const std::uint32_t m = FFormat.Mask;
    TConsistentAttributes a = 0;
    auto add = [&a](bool on, TParaConsistentAttribute attribute) {
        if (on)
            a |= 1u << unsigned(attribute);
    };
    add(m & RichParaMask::Alignment, pcaAlignment);
    add(m & RichParaMask::StartIndent, pcaFirstIndent);
    add(m & (RichParaMask::Offset | RichParaMask::OffsetIndent), pcaLeftIndent);
    add(m & RichParaMask::RightIndent, pcaRightIndent);
    add(m & RichParaMask::Numbering, pcaNumbering);
    add(m & RichParaMask::TabStops, pcaTabStops);
    return a;
}

// --- lines ------------------------------------------------------------------------------------------

int TRichEditStrings::Count() const
{
    const QTextDocument* doc = FControl->document();
    int count = doc->blockCount();
    // A block's length includes its separator, so 1 means empty. An empty last block is not a
    // line: "a", break, "b", break makes three blocks but a count of 2, and an empty document
    // counts 0.
    if (doc->lastBlock().length() <= 1)
        --count;
    return std::max(count, 0);
}

QString TRichEditStrings::Get(int index) const
{
    CheckListIndex(index, Count());
    return FControl->document()->findBlockByNumber(index).text();
}

void TRichEditStrings::Put(int index, const QString& text)
{
    CheckListIndex(index, Count());
    const QTextBlock block = FControl->document()->findBlockByNumber(index);
    QTextCursor cursor(block);
    // The selection stops before the block's separator, so the replacement stays in the same
    // block. Line feeds inside the new text would still split it into several.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

void TRichEditStrings::Clear()
{
    FControl->ClearText();
}

void TRichEditStrings::InsertObject(int index, const QString& text, void*)
{
    QTextDocument* doc = FControl->document();
    // An index equal to Count() is allowed here and means appending, so the range is tested before
    // CheckListIndex is asked.
    if (index < 0 || index > Count())
        CheckListIndex(index, Count());
    if (index < doc->blockCount() && index < Count()) {
        // The text goes in front of the old line, and the new block then pushes the old line down:
        // "x" inserted at 0 before "a" gives "x", "a".
        QTextCursor cursor(doc->findBlockByNumber(index));
        cursor.insertText(text);
        cursor.insertBlock();
        return;
    }
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    // An empty last block is filled rather than followed by another one, so appending "b" after
    // "a" and a break gives two lines and no gap.
    if (cursor.block().length() > 1)
        cursor.insertBlock();
    cursor.insertText(text);
}

void TRichEditStrings::Delete(int index)
{
    CheckListIndex(index, Count());
    QTextDocument* doc = FControl->document();
    const QTextBlock block = doc->findBlockByNumber(index);
    QTextCursor cursor(block);
    if (block.next().isValid()) {
        // Selecting up to the start of the next block takes the separator along, so no empty line
        // remains.
        cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // The last line has no following separator, so the one before it is removed instead. With
        // "ab" and "cd" the previous block has position 0 and length 3; the selection runs from 2
        // to 5 and leaves "ab". A sole line is merely emptied.
        if (block.previous().isValid()) {
            const int end = cursor.position();
            cursor.setPosition(block.previous().position() + block.previous().length() - 1);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        }
    }
    cursor.removeSelectedText();
}

void TRichEditStrings::BeginUpdate()
{
    // Calls may be nested: only the outermost pair switches painting off and on.
    if (FUpdates++ == 0)
        FControl->setUpdatesEnabled(false);
}

void TRichEditStrings::EndUpdate()
{
    // A surplus EndUpdate is ignored, so the counter cannot fall below 0.
    if (FUpdates > 0 && --FUpdates == 0) {
        FControl->setUpdatesEnabled(true);
        FControl->viewport()->update();
    }
}

QString TRichEditStrings::Text() const
{
    return FControl->toPlainText();
}

void TRichEditStrings::SetText(const QString& text)
{
    // Plain text whatever FPlainText says: RTF source assigned here shows up as its literal
    // characters.
    FControl->LoadRTFOrText(text, true);
}

void TRichEditStrings::LoadFromStream(QIODevice& stream)
{
    const QByteArray bytes = stream.readAll();
    QString text;
    if (FPlainText) {
        // UTF-8 is tried first because text in code page 1252 with accented letters is rarely
        // valid UTF-8: a byte E4 followed by a plain letter is an error. The whole text is then
        // read again as 1252, not just the failing part.
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = CodePage::FromCp1252(bytes);
    } else {
        text = CodePage::FromCp1252(bytes);
    }
    FControl->LoadRTFOrText(text, FPlainText);
}

void TRichEditStrings::SaveToStream(QIODevice& stream) const
{
    const QString text = FControl->SaveRTFOrText(FPlainText);
    // Mirrors LoadFromStream: plain text is written as UTF-8, RTF in code page 1252.
    const QByteArray bytes = FPlainText ? text.toUtf8() : CodePage::ToCp1252(text);
    if (stream.write(bytes) != bytes.size())
        throw EWriteError(SaveFailed);
}

void TRichEditStrings::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(LoadFailed);
    LoadFromStream(file);
    // Raised after loading, so the limit in force before still governs the load itself.
    FControl->SetMaxLength(0x7FFFFFF0);
}

void TRichEditStrings::SaveToFile(const QString& fileName) const
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so an exception from
    // SaveToStream leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EWriteError(SaveFailed);
    SaveToStream(file);
    if (!file.commit())
        throw EWriteError(SaveFailed);
}

// --- the control --------------------------------------------------------------------------------------

TCustomRichEdit2::TCustomRichEdit2(QWidget* parent)
    : TRichEditCtrl(parent), FSelAttributes(std::make_unique<TTextAttributes2>(this, atSelected)),
      FDefAttributes(std::make_unique<TTextAttributes2>(this, atDefaultText)),
      FParagraph(std::make_unique<TParaAttributes2>(this)), FLines(std::make_unique<TRichEditStrings>(this))
{
    setFocusPolicy(Qt::StrongFocus);
    resize(185, 89);
    document()->setDocumentMargin(1);
    // Kept so that changeEvent can put it back when the widget's font changes.
    FDefaultFont = document()->defaultFont();
    OnProtected = [this](int start, int end) { return ProtectChange(start, end); };
    connect(this, &TRichEditCtrl::SelChange, this, [this] { SelectionChange(); });
    // Tied to the layout object the document has now; a document or layout set later would need
    // this connection again. The height is rounded up, 40.2 to 41, so that the last line fits.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) { RequestSize(QRect(0, 0, width(), int(std::ceil(size.height())))); });
    document()->clearUndoRedoStacks();
}

TCustomRichEdit2::~TCustomRichEdit2() = default;

// Hands out the same object each time, so a reference kept from an earlier call sees its values
// change with the next one.
TTextAttributes2& TCustomRichEdit2::GetSelAttributes()
{
    FSelAttributes->Refresh();
    return *FSelAttributes;
}

TTextAttributes2& TCustomRichEdit2::GetDefAttributes()
{
    FDefAttributes->Refresh();
    return *FDefAttributes;
}

TParaAttributes2& TCustomRichEdit2::GetParagraph()
{
    FParagraph->Refresh();
    return *FParagraph;
}

void TCustomRichEdit2::SetSelStart(int value)
{
    // Collapses the selection, so the start has to be set before the length.
    SetSel(value, value);
}

void TCustomRichEdit2::SetSelLength(int value)
{
    const int start = SelStart();
    SetSel(start, start + value);
    ensureCursorVisible();
}

QString TCustomRichEdit2::GetSelText() const
{
    QString text = textCursor().selectedText();
    // Qt separates paragraphs in selected text by U+2029. One character replaces one, so the
    // length still matches the selection.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    return text;
}

int TCustomRichEdit2::GetSelTextBuf(QChar* buffer, int size) const
{
    if (!buffer || size <= 0)
        return 0;
    const QString text = GetSelText();
    // size includes the closing zero: with size 5, "abcdef" copies 4 characters and returns 4.
    const int count = std::min<int>(int(text.size()), size - 1);
    std::copy_n(text.constData(), count, buffer);
    buffer[count] = QChar(0);
    return count;
}

void TCustomRichEdit2::ClearText()
{
    clear();
    document()->setModified(false);
}

// Text that does not start as RTF is loaded as plain text even when plainText is false. Both ways
// end with an empty undo history, so a load cannot be undone.
void TCustomRichEdit2::LoadRTFOrText(const QString& text, bool plainText)
{
    if (!plainText && IsRTF(text)) {
        const TRTFDocument rtf = ReadRTF(text);
        // A limit of 0 or below means no limit. The characters shown are counted, not the much
        // longer RTF source.
        if (TextLimit() <= 0 || ShownLength(rtf) <= TextLimit()) {
            RTFToRichDocument(rtf, *document(), Resolution());
            // Kept for SaveRTFOrText, which hands these tables to the RTF conversion along with
            // the document.
            FTables = RTFTablesOf(rtf);
            document()->clearUndoRedoStacks();
            return;
        }
        // Read again as plain text, which fails the same way.
    }
    QString plain = text;
    // The pair must go first; replacing single CRs before it would turn each CR LF into two
    // breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Checked after the breaks are unified, so CR LF counts as one character, and before the
    // control is touched, so the old text survives a failure.
    if (TextLimit() > 0 && plain.size() > TextLimit())
        throw EReadError(LoadFailed);
    setPlainText(plain);
    FTables = TRTFTables{};
    document()->clearUndoRedoStacks();
}

QString TCustomRichEdit2::SaveRTFOrText(bool plainText) const
{
    try {
        if (plainText) {
            QString text = toPlainText();
            text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            return text;
        }
        return WriteRTF(RichDocumentToRTF(*document(), FTables));
    } catch (const std::exception&) {
        // Callers see one kind of error for any standard exception thrown while converting.
        throw EWriteError(SaveFailed);
    }
}

void TCustomRichEdit2::RequestSize(const QRect& rect)
{
    if (OnResizeRequest)
        OnResizeRequest(this, rect);
}

void TCustomRichEdit2::SelectionChange()
{
    if (OnSelectionChange)
        OnSelectionChange(this);
}

bool TCustomRichEdit2::ProtectChange(int startPos, int endPos)
{
    // Without a handler, protected text stays unchangeable.
    bool allow = false;
    if (OnProtectChange)
        OnProtectChange(this, startPos, endPos, allow);
    return allow;
}

bool TCustomRichEdit2::SaveClipboard(int numObjects, int numChars)
{
    // The opposite default to ProtectChange: without a handler the contents are kept.
    bool save = true;
    if (OnSaveClipboard)
        OnSaveClipboard(this, numObjects, numChars, save);
    return save;
}

void TCustomRichEdit2::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown) {
        int key = event->key();
        OnKeyDown(this, key, event->modifiers());
        // A handler swallows the key by setting it to 0; otherwise the original event goes on, so
        // another changed value has no effect.
        if (key == 0) {
            event->accept();
            return;
        }
    }
    TRichEditCtrl::keyPressEvent(event);
}

void TCustomRichEdit2::changeEvent(QEvent* event)
{
    // The base class goes first, so that any default font it gives the document can be put back
    // below.
    TRichEditCtrl::changeEvent(event);
    // A later font of the control reaches neither the text nor its formats.
    if (event->type() == QEvent::FontChange && document()->defaultFont() != FDefaultFont)
        document()->setDefaultFont(FDefaultFont);
}

// --- TMyRichEdit ----------------------------------------------------------------------------------------

TMyRichEdit::TMyRichEdit(QWidget* parent) : TCustomRichEdit2(parent)
{
    BuildDefaultPopup();
}

TMyRichEdit::~TMyRichEdit()
{
    // Lets an attached ruler know while the editor's members still exist.
    if (FRuler)
        FRuler->EditorFreed();
}

// UpdateDefaultPopup finds these entries by position, separators included, so adding or moving one
// means changing the indexes there.
void TMyRichEdit::BuildDefaultPopup()
{
    FDefaultPopup = std::make_unique<QMenu>();
    FDefaultPopup->setObjectName(QStringLiteral("RichEditDefaultPopup"));
    FDefaultPopup->addAction(QStringLiteral("&Rückgängig"), this, [this] { undo(); });
    FDefaultPopup->addSeparator();
    FDefaultPopup->addAction(QStringLiteral("&Auschneiden"), this, [this] {
        if (EditAllowed(SelStart(), SelEnd()))
            cut();
    });
    FDefaultPopup->addAction(QStringLiteral("&Kopieren"), this, [this] { copy(); });
    FDefaultPopup->addAction(QStringLiteral("&Einfügen"), this, [this] { paste(); });
    FDefaultPopup->addAction(QStringLiteral("&Löschen"), this, [this] { ReplaceSel(QString()); });
    FDefaultPopup->addSeparator();
    FDefaultPopup->addAction(QStringLiteral("Alles &markieren"), this, [this] { selectAll(); });
}

QMenu* TMyRichEdit::GetPopupMenu() const
{
    return FPopupMenu ? FPopupMenu.data() : FDefaultPopup.get();
}

void TMyRichEdit::UpdateDefaultPopup()
{
    const QList<QAction*> actions = FDefaultPopup->actions();
    // Undo, separator, cut, copy, paste, delete, separator, select all.
    const bool selection = GetSelLength() > 0;
    // The clipboard may offer no data at all, hence the null test before hasText.
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    actions[0]->setEnabled(document()->isUndoAvailable());
    actions[2]->setEnabled(selection);
    actions[3]->setEnabled(selection);
    actions[4]->setEnabled(clip && clip->hasText());
    actions[5]->setEnabled(selection);
    actions[7]->setEnabled(!document()->isEmpty());
}

void TMyRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = GetPopupMenu();
    // Only the default menu has entries known by position; an assigned menu is shown as its owner
    // left it.
    if (menu == FDefaultPopup.get())
        UpdateDefaultPopup();
    menu->exec(event->globalPos());
    event->accept();
}

void TMyRichEdit::keyPressEvent(QKeyEvent* event)
{
    // Handled ahead of the base class, so an OnKeyDown handler does not see Ctrl+Minus.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_Minus) {
        ReplaceSel(QString(QChar(SoftHyphen)));
        event->accept();
        return;
    }
    TCustomRichEdit2::keyPressEvent(event);
}

QString TMyRichEdit::GetRTFText() const
{
    return SaveRTFOrText(false);
}

void TMyRichEdit::SetRTFText(const QString& text)
{
    const bool plain = Lines().PlainText();
    Lines().SetPlainText(false);
    try {
        LoadRTFOrText(text, false);
    } catch (...) {
        // The flag is restored on the failing way out too, so a bad text does not change how the
        // lines load later.
        Lines().SetPlainText(plain);
        throw;
    }
    Lines().SetPlainText(plain);
}

int TMyRichEdit::ClientWidth() const
{
    int w = contentsRect().width();
    // The policy is tested as well because a scroll bar does not count as visible while the
    // control is hidden, yet it will take its width.
    if (verticalScrollBar()->isVisible() || verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        w -= verticalScrollBar()->sizeHint().width();
    return std::max(w, 0);
}

void TMyRichEdit::SetTextWidth(double millimetres)
{
    // The small subtraction keeps rounding noise from adding a pixel: 25.4 mm at 96 dots per inch
    // stays 96, while 100 mm (377.95) becomes 378.
    const int pixels = int(std::ceil(millimetres * Resolution() / 25.4 - 1e-9));
    // Adds the missing client width to the outer width, so frame and scroll bar keep their share.
    // Outer 200, client 180 and 378 wanted give 400, hence a client width of 380.
    resize(width() + pixels - ClientWidth() + 2, height());
    if (FRuler)
        FRuler->EditorWidthChanged(ClientWidth());
}

void TMyRichEdit::SetTransparent(bool value)
{
    FTransparent = value;
    viewport()->setAutoFillBackground(!value);
    setAttribute(Qt::WA_TranslucentBackground, value);
    QPalette p = palette();
    // Switching transparency off returns to the application's base colour, not to one set on this
    // control before.
    p.setColor(QPalette::Base, value ? QColor(Qt::transparent) : QApplication::palette().color(QPalette::Base));
    setPalette(p);
}

void TMyRichEdit::SelectionChange()
{
    TCustomRichEdit2::SelectionChange();
    if (FRuler)
        FRuler->EditorSelectionChanged();
}

// --- shared drawing ---------------------------------------------------------------------------------------

TMyRichEdit& SharedRichEdit()
{
    // One editor serves all callers, so its contents last only until the next use.
    if (!SharedEditor) {
        SharedEditor = std::make_unique<TMyRichEdit>();
        SharedEditor->hide();
        SharedEditor->SetTransparent(true);
    }
    return *SharedEditor;
}

void FreeSharedRichEdit()
{
    SharedEditor.reset();
}

int DrawRichText(QPainter& canvas, const QString& text, const QRect& rect, int resolution, int alignment)
{
    TMyRichEdit& editor = SharedRichEdit();
    // Passing through the editor makes RTF of plain input too, so the rest handles one format. The
    // RTF is fetched before the editor is cleared.
    editor.SetRTFText(text);
    const QString rtf = editor.GetRTFText();
    editor.ClearText();

    QPaintDevice* device = canvas.device();
    const int dpiX = device ? device->logicalDpiX() : 96;
    const int dpiY = device ? device->logicalDpiY() : 96;
    // A resolution of 0 or below means that the rectangle is already in device pixels.
    const int unitsX = resolution > 0 ? resolution : dpiX;
    const int unitsY = resolution > 0 ? resolution : dpiY;
    // The rectangle in twips, then in the canvas's pixels.
    const qint64 left = qint64(rect.left()) * 1440 / unitsX, right = qint64(rect.right() + 1) * 1440 / unitsX;
    // QRect::bottom() is top + height - 1, so the added 1 gives the true edge: height 96 at 96
    // units per inch is 1440 twips, not 1425.
    const qint64 top = qint64(rect.top()) * 1440 / unitsY, bottom = qint64(rect.bottom() + 1) * 1440 / unitsY;
    const TGPRectF pixels{float(left) * dpiX / 1440, float(top) * dpiY / 1440, float(right - left) * dpiX / 1440,
                          float(bottom - top) * dpiY / 1440};

    auto graphics = TMyGraphics::CreateCanvas(&canvas, false, true);
    const TRTFDocument document = ReadRTF(rtf);
    TRTFGraphicsMeasurer measurer(*graphics, document.Fonts);
    // Laid out here just for the height, with the width in twips; DrawRTFText gets the RTF and the
    // pixel rectangle.
    const TRTFLayout layout = LayoutRTFParagraphs(document, float(right - left), measurer);
    // Values other than 1 and 2 align at the top.
    const TRTFVAlign valign = alignment == 1 ? TRTFVAlign::Centre
        : alignment == 2                     ? TRTFVAlign::Bottom
                                             : TRTFVAlign::Top;
    DrawRTFText(*graphics, rtf, pixels, valign, 0);
    const qint64 height = qint64(std::ceil(layout.Height));
    // The full text height, even where it exceeds the rectangle, in the caller's units: 720 twips
    // give 127 at resolution 254, or 48 pixels at 96 dots per inch without a resolution. Fractions
    // are cut off.
    return int(resolution > 0 ? qint64(resolution) * height / 1440 : height * dpiY / 1440);
}
