#pragma once
// Lays the paragraphs of a rich text (RtfReader.h) out into lines of a given width, in twips.
//
// The layout asks a measurer for font metrics and text widths; it knows nothing of a drawing
// surface, so tests give it a measurer of their own. Its result is everything a painter needs:
// lines with their top, height and baseline, pieces of text at their final place (alignment,
// justification and tabs applied), the bullet of each paragraph's first line, highlight boxes
// and underline strokes.
//
// Rules of the layout:
// - every paragraph but the last (the one after the last "\par") is laid out, one below the
//   other from y = 0; each line advances y by its height rounded to whole twips;
// - a run is one piece when it fits; otherwise it breaks at the last break position of the part
//   that fits, moves whole to the next line, or (longer than a whole line) is cut where the line
//   ends, at least one character per line, so every line advances;
// - tabs go to the paragraph's next stop right of the pen (its left indent counts as one on a
//   first line with a hanging indent), else to the next multiple of 720; right, centre and
//   decimal stops align the text of the run after the tab; a leader fills the gap with 255
//   copies of its character, drawn right-aligned and cut to the gap;
// - superscript and subscript are set at 0.6 of the size; the line keeps the full height.
#include "text/RtfReader.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// Metrics of a selected font, in twips.
struct TRTFFontMetrics {
    float Ascent = 0;
    float Descent = 0;
    float LineHeight = 0; // of the full-size font also for superscript and subscript
    float UnderlineThickness = 0;
    float BlankWidth = 0;
};

enum class TRTFVerticalKind : std::uint8_t { Normal = 0, Superscript = 1, Subscript = 2 };

// What the layout needs of fonts.
class TRTFMeasurer {
public:
    virtual ~TRTFMeasurer() = default;
    // Makes a font current and returns its metrics: the font table entry (the first when the
    // index lies outside the table), the flags' bold, italic and strike-out, the vertical kind
    // and the size in points (superscript and subscript fonts are made at 0.6 of it).
    virtual TRTFFontMetrics SelectFont(std::int32_t FontIndex, std::uint8_t Flags, TRTFVerticalKind Vertical,
                                       float Size) = 0;
    // The width of the text in the current font, blanks at its end not counted.
    virtual float TextWidth(QStringView Text) = 0;
};

enum class TRTFUnderlineKind : std::uint8_t { None = 0, Single = 1, Dotted = 2 };

// One piece of a line: a run or part of it. X is final (alignment and justification applied).
struct TRTFPiece {
    float X = 0;
    std::int32_t FontIndex = 0;
    float Size = 12;
    std::int32_t ColorIndex = 0;
    std::int32_t HighlightIndex = 0;
    std::uint8_t Flags = 0;
    QString Text;
    float Width = 0;
    bool RightAligned = false; // a leader, drawn right-aligned in its width
    TRTFUnderlineKind UnderlineKind = TRTFUnderlineKind::None;
    float UnderlineThickness = 0; // the largest of the underlined pieces since the last plain one
    TRTFVerticalKind VerticalKind = TRTFVerticalKind::Normal;
    float Top = 0;                    // of the text
    float Descent = 0;                // of the piece's own font
    float FontUnderlineThickness = 0; // of the piece's own font
};

struct TRTFBullet {
    float X = 0;
    float Top = 0;
    std::int32_t FontIndex = 0;
    QString Text;
};

// A filled box over the line's height.
struct TRTFHighlight {
    float Left = 0;
    float Right = 0;
    std::int32_t ColorIndex = 0;
};

struct TRTFUnderline {
    float Left = 0;
    float Right = 0;
    float Y = 0;
    float PenWidth = 0;
    std::int32_t ColorIndex = 0;
    bool Dotted = false;
};

struct TRTFLine {
    float Top = 0;
    float Height = 0;
    float Baseline = 0; // absolute
    float UsedWidth = 0;
    std::vector<TRTFPiece> Pieces;
    std::optional<TRTFBullet> Bullet;
    std::vector<TRTFHighlight> Highlights;
    std::vector<TRTFUnderline> Underlines;
};

struct TRTFLayout {
    std::vector<TRTFLine> Lines;
    float Height = 0; // y after the last line
};

// The separators a decimal tab aligns on.
struct TRTFNumberFormat {
    QChar ThousandSeparator = u'.';
    QChar DecimalSeparator = u',';
};

// The default distance of tab positions.
constexpr float RTFDefaultTabWidth = 720;
// Bullets are set at this size, regular.
constexpr float RTFBulletSize = 8;
// The copies of a leader character that fill a tab gap.
constexpr int RTFLeaderCopies = 255;

TRTFLayout LayoutRTFParagraphs(const TRTFDocument& Document, float Width, TRTFMeasurer& Measurer,
                               const TRTFNumberFormat& Numbers = TRTFNumberFormat());

// The number of characters at the start of Text that fit into Width in the current font
// (whole surrogate pairs; blanks at the end of the part always fit).
int RTFCharsThatFit(TRTFMeasurer& Measurer, QStringView Text, float Width);

// The character that fills a tab gap of the leader; a null character for none.
QChar RTFLeaderChar(TRTFLeader Leader);
