#pragma once
// The rich edit control that the program's rich text editor is built on, over QTextEdit: the
// character and paragraph formats as the plain records the editor exchanges with the control
// (face, size in twips, effects, colours, underline kind, protection; alignment, indents in
// twips, tab stops with kind and leader, numbering), protected text, a text limit and the
// notifications of selection changes.
//
// Contract:
//   - Reading a format of the selection gives the values of its first character (of the first
//     paragraph), with the mask bits cleared for every attribute that is not the same over the
//     whole selection; an empty selection gives the format that typing would use.
//   - Writing a format changes only the attributes whose mask bits are set: on the selection's
//     characters (or, for an empty selection, the typing format), on the selection's paragraphs,
//     or, for the default format, on the text's defaults.
//   - Indents and tab positions are stored in twips and shown in pixels of the control's
//     resolution. Tab stops keep kind and leader (bar tabs too, which show nothing); at most 32.
//     A paragraph with numbering shows its bullet or number and its text at the left indent.
//   - An edit by the user (typing, deleting, cutting, pasting, dropping) that touches protected
//     characters, or that types with a protected typing format, asks OnProtected with the range
//     in characters; false refuses the edit. ReplaceSel asks the same.
//   - A text limit above 0 refuses typed and pasted text beyond it.
#include <QString>
#include <QTextEdit>

#include <array>
#include <cstdint>
#include <functional>

class QTextBlock;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

// Mask bits of character formats.
namespace RichCharMask {
constexpr std::uint32_t Bold = 0x00000001;
constexpr std::uint32_t Italic = 0x00000002;
constexpr std::uint32_t Underline = 0x00000004;
constexpr std::uint32_t StrikeOut = 0x00000008;
constexpr std::uint32_t Protected = 0x00000010;
constexpr std::uint32_t Subscript = 0x00010000;
constexpr std::uint32_t Superscript = 0x00020000;
constexpr std::uint32_t UnderlineType = 0x00800000;
constexpr std::uint32_t BackColor = 0x04000000;
constexpr std::uint32_t CharSet = 0x08000000;
constexpr std::uint32_t Face = 0x20000000;
constexpr std::uint32_t Color = 0x40000000;
constexpr std::uint32_t Size = 0x80000000;
constexpr std::uint32_t All = Bold | Italic | Underline | StrikeOut | Protected | Subscript | Superscript
    | UnderlineType | BackColor | CharSet | Face | Color | Size;
} // namespace RichCharMask

// Effect bits of character formats.
namespace RichCharEffect {
constexpr std::uint32_t Bold = 0x00000001;
constexpr std::uint32_t Italic = 0x00000002;
constexpr std::uint32_t Underline = 0x00000004;
constexpr std::uint32_t StrikeOut = 0x00000008;
constexpr std::uint32_t Protected = 0x00000010;
constexpr std::uint32_t Subscript = 0x00010000;
constexpr std::uint32_t Superscript = 0x00020000;
constexpr std::uint32_t AutoBackColor = 0x04000000;
constexpr std::uint32_t AutoColor = 0x40000000;
} // namespace RichCharEffect

// Underline kinds.
namespace RichUnderline {
constexpr std::uint8_t None = 0;
constexpr std::uint8_t Single = 1;
constexpr std::uint8_t Word = 2;
constexpr std::uint8_t Double = 3;
constexpr std::uint8_t Dotted = 4;
} // namespace RichUnderline

// Mask bits of paragraph formats.
namespace RichParaMask {
constexpr std::uint32_t StartIndent = 0x00000001;
constexpr std::uint32_t RightIndent = 0x00000002;
constexpr std::uint32_t Offset = 0x00000004;
constexpr std::uint32_t Alignment = 0x00000008;
constexpr std::uint32_t TabStops = 0x00000010;
constexpr std::uint32_t Numbering = 0x00000020;
constexpr std::uint32_t NumberingStyle = 0x00002000;
constexpr std::uint32_t NumberingStart = 0x00008000;
constexpr std::uint32_t OffsetIndent = 0x80000000; // start indent moved by the value
constexpr std::uint32_t All =
    StartIndent | RightIndent | Offset | Alignment | TabStops | Numbering | NumberingStyle | NumberingStart;
} // namespace RichParaMask

// Paragraph alignments.
namespace RichAlign {
constexpr std::uint16_t Left = 1;
constexpr std::uint16_t Right = 2;
constexpr std::uint16_t Center = 3;
constexpr std::uint16_t Justify = 4;
} // namespace RichAlign

// Numbering kinds and the number style "1." (a full stop after the number).
namespace RichNumbering {
constexpr std::uint16_t None = 0;
constexpr std::uint16_t Bullet = 1;
constexpr std::uint16_t Arabic = 2;
constexpr std::uint16_t StylePeriod = 0x200;
} // namespace RichNumbering

constexpr int RichMaxTabStops = 32;
constexpr int RichMaxFaceLength = 31;

// A tab stop entry: bits 0 to 23 the position in twips, 24 to 27 the kind (0 left, 1 centre,
// 2 right, 3 decimal, 4 bar), 28 to 31 the leader (0 none, 1 dots, 2 dashes, 3 line, 4 thick
// line, 5 double line).
constexpr std::uint32_t RichTabEntry(std::int32_t twips, int kind, int leader)
{
    return (std::uint32_t(leader & 0x0F) << 28) | (std::uint32_t(kind & 0x0F) << 24)
        | (std::uint32_t(twips) & 0xFFFFFF);
}
constexpr std::int32_t RichTabPosition(std::uint32_t entry)
{
    return std::int32_t(entry & 0xFFFFFF);
}
constexpr int RichTabKind(std::uint32_t entry)
{
    return int((entry >> 24) & 0x0F);
}
constexpr int RichTabLeader(std::uint32_t entry)
{
    return int((entry >> 28) & 0x0F);
}

// A colour as the records hold it: red in the low byte, then green, then blue.
using TRichColor = std::int32_t;

struct TRichCharRecord {
    std::uint32_t Mask = 0;
    std::uint32_t Effects = 0;
    std::int32_t Height = 0; // twips
    TRichColor TextColor = 0;
    TRichColor BackColor = 0;
    std::uint8_t CharSet = 0;
    std::uint8_t PitchAndFamily = 0;
    QString FaceName; // at most 31 characters
    std::uint8_t UnderlineType = 0;
};

struct TRichParaRecord {
    std::uint32_t Mask = 0;
    std::uint16_t Numbering = 0;
    std::int32_t StartIndent = 0; // twips: the first line's indent
    std::int32_t RightIndent = 0;
    std::int32_t Offset = 0; // twips: the other lines relative to the first
    std::uint16_t Alignment = RichAlign::Left;
    std::int16_t TabCount = 0;
    std::array<std::uint32_t, RichMaxTabStops> Tabs{};
    std::uint16_t NumberingStart = 1;
    std::uint16_t NumberingStyle = 0;
};

// --- formats of a text document, for the editor's RTF conversion --------------------------------

// The record of a character format; what the format leaves unset comes from the default font.
TRichCharRecord RichCharFormatOf(const QTextCharFormat& format, const QFont& defaultFont);
// The character format of the record's masked fields (the others stay unset).
QTextCharFormat RichTextCharFormat(const TRichCharRecord& record);
// The paragraph format of a paragraph, all mask bits set.
TRichParaRecord RichParaFormatOf(const QTextBlock& block);
// Sets the masked fields on the paragraphs of the cursor's selection (or its paragraph), with
// pixels at the resolution.
void ApplyRichParaFormat(QTextCursor& cursor, const TRichParaRecord& record, int resolution);
// Pixels of twips at a resolution, and back, to the nearest whole number.
int RichTwipsToPixels(std::int32_t twips, int resolution);
std::int32_t RichPixelsToTwips(int pixels, int resolution);

class TRichEditCtrl : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichEditCtrl(QWidget* parent = nullptr);
    ~TRichEditCtrl() override;

    // The pixels per inch indents are shown in (the screen's, read at construction).
    int Resolution() const { return FResolution; }

    // The character format of the selection, or the default format.
    TRichCharRecord GetCharFormat(bool selection) const;
    void SetCharFormat(bool selection, const TRichCharRecord& format);
    // The paragraph format of the selection's paragraphs.
    TRichParaRecord GetParaFormat() const;
    void SetParaFormat(const TRichParaRecord& format);

    // The selection in characters from the start of the text.
    int SelStart() const;
    int SelEnd() const;
    void SetSel(int start, int end);
    // Replaces the selection by text (asking OnProtected when it touches protected text); true
    // when replaced.
    bool ReplaceSel(const QString& text);

    // The text limit in characters; 0: none.
    int TextLimit() const { return FTextLimit; }
    void SetTextLimit(int value) { FTextLimit = value; }
    // The number of characters of the text (paragraph ends count one each).
    int TextLength() const;

    // Asked before an edit touches protected text, with its range; false refuses it.
    std::function<bool(int start, int end)> OnProtected;

Q_SIGNALS:
    // The selection or the caret moved (also after a change of the paragraph format).
    void SelChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void dropEvent(QDropEvent* event) override;

    // Whether an edit of the range (or typing at a caret with an empty range) may happen.
    bool EditAllowed(int start, int end) const;
    // Whether the key changes the text, and the range it changes.
    bool KeyEditRange(const QKeyEvent* event, int& start, int& end) const;
    // Whether inserting count characters stays within the text limit.
    bool FitsLimit(int count) const;

private:
    int FResolution = 96;
    int FTextLimit = 0;
    TRichCharRecord FDefault;
};
