#pragma once
// The rich text of rich text fields as plain records, and the forgiving reader that makes them
// from RTF text.
//
// The reader knows a fixed table of 61 control words (RTFKeywords) and skips everything else:
// unknown words with their numbers, destinations marked with "\*", and whatever comes before
// the first "{" or after the outer group. It never fails. Its rules differ from a full RTF
// reader on purpose, because stored texts are read this way:
// - a blank ends a run, so every word with its trailing blank becomes a run of its own;
// - groups do not save or restore anything: formatting set inside a group stays in force;
// - runs refer to the font table by position (an entry's own "\fN" number is honoured when the
//   table declared it);
// - "\'hh" gives a Windows-1252 byte and "\\", "\{", "\}" the character itself, always text
//   (also a brace); "\~" is a no-break space, "\_" a no-break hyphen and "\-" a soft hyphen;
//   other characters below U+0020 are dropped.
//
// The reader keeps all its state in the reader object, and it reads iteratively: deeply nested
// groups cost no stack, and no call leaves anything behind for the next.
//
// All positions, widths and indents are twips (1/1440 inch). The records hold what a writer of
// the same rules needs to emit the text again (RtfWriter.h).
#include "platform/gdiplus/GpBase.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

// Character flags of a run.
namespace RTFFlags {
constexpr std::uint8_t Bold = 0x01;
constexpr std::uint8_t Italic = 0x02;
constexpr std::uint8_t Underline = 0x04;
constexpr std::uint8_t DottedUnderline = 0x08;
constexpr std::uint8_t StrikeOut = 0x10;
constexpr std::uint8_t Superscript = 0x20;
constexpr std::uint8_t Subscript = 0x40;
} // namespace RTFFlags

enum class TRTFAlignment : std::uint8_t { Left = 0, Right = 1, Centre = 2, Justify = 3 };
enum class TRTFTabKind : std::uint8_t { Left = 0, Centre = 1, Right = 2, Decimal = 3 };
enum class TRTFLeader : std::uint8_t { None = 0, Dots = 1, Hyphens = 2, Underline = 3, ThickLine = 4, EqualSigns = 5 };

struct TRTFTabStop {
    std::int32_t Position = 0;
    TRTFTabKind Kind = TRTFTabKind::Left;
    TRTFLeader Leader = TRTFLeader::None;
    friend bool operator==(const TRTFTabStop&, const TRTFTabStop&) = default;
};

// A piece of text in one format. The text of a tab is "\t" alone, that of a line break "\n"
// alone; other runs hold neither.
struct TRTFRun {
    std::int32_t FontIndex = 0; // position in the font table
    float Size = 12;            // points
    std::int32_t ColorIndex = 0;
    std::int32_t HighlightIndex = 0; // 0: none
    std::uint8_t Flags = 0;          // RTFFlags
    QString Text;

    bool IsTab() const { return Text.size() == 1 && Text[0] == u'\t'; }
    bool IsLineBreak() const { return Text.size() == 1 && Text[0] == u'\n'; }
    // Same font, size, colours and flags.
    bool SameFormat(const TRTFRun& Other) const;
    friend bool operator==(const TRTFRun&, const TRTFRun&) = default;
};

struct TRTFParagraph {
    TRTFAlignment Alignment = TRTFAlignment::Left;
    std::int32_t FirstIndent = 0; // may be negative
    std::int32_t LeftIndent = 0;
    std::int32_t RightIndent = 0;
    std::vector<TRTFTabStop> TabStops; // in the order given
    std::int32_t BulletFont = 0;
    QString BulletText;
    std::vector<TRTFRun> Runs;
    friend bool operator==(const TRTFParagraph&, const TRTFParagraph&) = default;
};

struct TRTFDocument {
    QStringList Fonts;                     // face names in table order
    std::vector<ARGB> Colors;              // opaque, in table order
    std::vector<TRTFParagraph> Paragraphs; // the last one follows the last "\par" and is never shown
    friend bool operator==(const TRTFDocument&, const TRTFDocument&) = default;
};

// Limits the reader keeps values in, so that hostile text cannot make absurd layouts.
namespace RTFLimits {
constexpr float MaxSize = 1638;            // points
constexpr std::int32_t MaxTwips = 1000000; // indents and tab positions, either sign
} // namespace RTFLimits

// The control word's number in the table (1 to 61), 0 when it is not in it.
int RTFKeywordNumber(QStringView Word);

// The document with the runs of one paragraph that follow each other in one format joined into
// one and empty runs dropped, ending each paragraph with an empty run in the format of its last
// run (the format a following paragraph and an empty line take over): two documents that lay
// out alike compare equal in this form, however their runs were cut.
TRTFDocument JoinRTFRuns(TRTFDocument Document);

// Reads RTF text. Without a "{" the document has no paragraphs; otherwise it has at least one,
// whose first run is empty and 12 points.
TRTFDocument ReadRTF(QStringView Text);

// A font name as the font table holds it, read or written: without backslashes, braces, ";" and
// characters below U+0020 (a name cannot hold them), and without the blanks around it. Reading
// and writing both go through it, so that a name reads back as it was written.
QString RTFFontName(QStringView Name);
