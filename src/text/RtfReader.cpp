/*
 * Turns RTF text into a document of fonts, colours, paragraphs and runs in a single pass. Every
 * character comes through one reader that resolves the escapes, so the code above it sees only
 * text, braces and backslashes that start a control word. Text gathers in a pending string; a
 * flush moves it into the last run and opens an empty run of the same format, on which the next
 * format words act. Font table, colour table and bullet text have loops of their own, which
 * consume the closing brace of their group and lower the shared depth for it. The free functions
 * at the end wrap the reader, look up single words and merge the many small runs that reading
 * produces.
 */
#include "text/RtfReader.h"

#include "platform/codepage/CodePage.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

// The numbers of the control words.
enum TKeyword : int {
    kwNone = 0,
    kwRtf,
    kwAnsi,
    kwAnsiCpg,
    kwDeff,
    kwDefLang,
    kwFontTbl,
    kwF,
    kwFNil,
    kwFCharset,
    kwColorTbl,
    // Red, green and blue must stay consecutive and in this order: ReadColorTable uses the
    // distance from kwRed as the index of the colour component.
    kwRed,
    kwGreen,
    kwBlue,
    kwViewKind,
    kwUc,
    kwLine,
    kwPar,
    kwPard,
    kwLang,
    kwFs,
    kwPlain,
    kwCf,
    kwB,
    kwI,
    kwUl,
    kwUld,
    kwUlNone,
    kwSuper,
    kwSub,
    kwNoSuperSub,
    kwStrike,
    kwHighlight,
    kwQl,
    kwQr,
    kwQc,
    kwQj,
    kwPnText,
    kwPnLvBlt,
    kwPnLvlBody,
    kwFi,
    kwLi,
    kwRi,
    kwTab,
    kwTx,
    kwTqr,
    kwTqc,
    kwTqDec,
    kwTb,
    kwTlDot,
    kwTlHyph,
    kwTlUl,
    kwTlTh,
    kwTlEq,
    kwBullet,
    kwLQuote,
    kwRQuote,
    kwLDblQuote,
    kwRDblQuote,
    kwEmDash,
    kwEnDash,
    kwU,
};

struct TKeywordEntry {
    std::string_view Word;
    TKeyword Number;
};

// RTFKeywords, sorted by word.
constexpr std::array<TKeywordEntry, 61> RTFKeywords{{
    {"ansi", kwAnsi},
    {"ansicpg", kwAnsiCpg},
    {"b", kwB},
    {"blue", kwBlue},
    {"bullet", kwBullet},
    {"cf", kwCf},
    {"colortbl", kwColorTbl},
    {"deff", kwDeff},
    {"deflang", kwDefLang},
    {"emdash", kwEmDash},
    {"endash", kwEnDash},
    {"f", kwF},
    {"fcharset", kwFCharset},
    {"fi", kwFi},
    {"fnil", kwFNil},
    {"fonttbl", kwFontTbl},
    {"fs", kwFs},
    {"green", kwGreen},
    {"highlight", kwHighlight},
    {"i", kwI},
    {"lang", kwLang},
    {"ldblquote", kwLDblQuote},
    {"li", kwLi},
    {"line", kwLine},
    {"lquote", kwLQuote},
    {"nosupersub", kwNoSuperSub},
    {"par", kwPar},
    {"pard", kwPard},
    {"plain", kwPlain},
    {"pnlvblt", kwPnLvBlt},
    {"pnlvlbody", kwPnLvlBody},
    {"pntext", kwPnText},
    {"qc", kwQc},
    {"qj", kwQj},
    {"ql", kwQl},
    {"qr", kwQr},
    {"rdblquote", kwRDblQuote},
    {"red", kwRed},
    {"ri", kwRi},
    {"rquote", kwRQuote},
    {"rtf", kwRtf},
    {"strike", kwStrike},
    {"sub", kwSub},
    {"super", kwSuper},
    {"tab", kwTab},
    {"tb", kwTb},
    {"tldot", kwTlDot},
    {"tleq", kwTlEq},
    {"tlhyph", kwTlHyph},
    {"tlth", kwTlTh},
    {"tlul", kwTlUl},
    {"tqc", kwTqc},
    {"tqdec", kwTqDec},
    {"tqr", kwTqr},
    {"tx", kwTx},
    {"u", kwU},
    {"uc", kwUc},
    {"ul", kwUl},
    {"uld", kwUld},
    {"ulnone", kwUlNone},
    {"viewkind", kwViewKind},
}};

// The comparison is strict, so a word entered twice fails the build just as a misplaced one does.
constexpr bool KeywordsSorted()
{
    for (size_t i = 1; i < RTFKeywords.size(); ++i)
        if (!(RTFKeywords[i - 1].Word < RTFKeywords[i].Word))
            return false;
    return true;
}
static_assert(KeywordsSorted(), "the control words must be sorted for the binary search");

// The search finds the first entry not less than the word, which need not be the word itself:
// "bold" lands on "bullet". The comparison afterwards turns such near hits, and the empty word,
// into kwNone.
TKeyword LookUp(std::string_view word)
{
    const auto it = std::lower_bound(RTFKeywords.begin(), RTFKeywords.end(), word,
                                     [](const TKeywordEntry& e, std::string_view w) { return e.Word < w; });
    return it != RTFKeywords.end() && it->Word == word ? it->Number : kwNone;
}

// Control words are short; longer letter sequences are read to their end but never match.
constexpr size_t MaxWordLength = 32;

// Lies outside the range of a UTF-16 unit, so no character of the text can be mistaken for the
// end.
constexpr int EndOfText = -1;
// An explicit "-1" in the text gives the same value, so the two cannot be told apart by the
// caller.
constexpr std::int32_t MissingNumber = -1;

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// One character as the reader sees it: Plain is set for characters that can only be text
// (those of "\'hh", "\\", "\{" and "\}").
struct TChar {
    int Code = EndOfText;
    bool Plain = false;
    bool IsEnd() const { return Code == EndOfText; }
    // Comparing through Is rather than Code is what keeps an escaped "\{" from opening a group: it
    // has the code of a brace but is Plain.
    bool Is(char16_t c) const { return !Plain && Code == c; }
};

class TRTFReader {
public:
    // Only a view is kept, so the characters must outlive the reader.
    explicit TRTFReader(QStringView text) : FText(text) {}
    TRTFDocument Read();

private:
    // --- characters
    TChar NextRTFChar();
    TChar PeekRTFChar();
    // --- control words
    std::string_view ReadRTFControlWord(std::array<char, MaxWordLength>& buffer);
    std::int32_t ReadRTFNumber();
    void ParseBackslash();
    // A control word after its backslash, with its number.
    std::pair<TKeyword, std::int32_t> ReadKeyword();
    // Braces inside a destination: nested groups are counted, and the brace that closes the
    // destination's own group ends it.
    enum class TBrace { None, Inside, End };
    TBrace DestinationBrace(TChar c, int& nested);
    void DoKeyword(TKeyword keyword, std::int32_t n);
    void SkipRTFGroup();
    // --- destinations
    void ReadFontTable();
    void ReadFontEntry();
    bool ReadFontWord(std::int32_t& number);
    void AddFont(QString name, std::int32_t number);
    void ReadColorTable();
    void ReadBulletText();
    // --- text
    void AppendText(char32_t c);
    void FlushRTFRun();
    void StoreSpecialRun(char16_t c);
    void NewParagraph();
    QChar UnicodeChar(std::int32_t n);
    void SkipUnicodeFallback();
    std::int32_t FontPosition(std::int32_t number) const;

    // Paragraph and Run need at least one paragraph with one run, which Read sets up before any
    // keyword is handled. The references they return end with the next push_back on the same
    // vector.
    TRTFParagraph& Paragraph() { return FDocument.Paragraphs.back(); }
    TRTFRun& Run() { return FDocument.Paragraphs.back().Runs.back(); }

    QStringView FText;
    qsizetype FPos = 0;
    int FDepth = 0; // open groups
    TRTFDocument FDocument;
    // Text read but not yet stored in a run; it belongs to the format of the last run.
    QString FPending;
    // Kind and leader come before the "\tx" they describe, so they wait here until it arrives.
    TRTFTabKind FPendingTabKind = TRTFTabKind::Left;
    TRTFLeader FPendingLeader = TRTFLeader::None;
    int FUnicodeFallback = 1;                       // characters after "\uN" that stand in for it
    QHash<std::int32_t, std::int32_t> FFontNumbers; // "\fN" of the table -> position
};

TChar TRTFReader::NextRTFChar()
{
    while (FPos < FText.size()) {
        const char16_t c = FText[FPos++].unicode();
        // Tabs and line ends in the source are mere layout of the file; a real tab or line break
        // comes as "\tab" or "\line".
        if (c == 9 || c == 10 || c == 13)
            continue;
        // Both characters are taken in one step. Otherwise the second backslash of "\\par" would
        // start a control word instead of leaving "par" as text.
        if (c == '\\' && FPos < FText.size() && (FText[FPos] == u'\\' || FText[FPos] == u'{' || FText[FPos] == u'}')) {
            // "\\", "\{" and "\}": the character itself, always text.
            return TChar{int(FText[FPos++].unicode()), true};
        }
        if (c == '\\' && FPos < FText.size() && FText[FPos] == u'\'') {
            // "\'hh": a Windows-1252 byte that is always text.
            ++FPos;
            // Takes one or two hex digits: "\'e9" gives 14 * 16 + 9 = 233, while in "\'4g" the
            // value is 4 and the "g" stays in the text.
            int value = 0, digits = 0;
            while (digits < 2 && FPos < FText.size() && HexValue(FText[FPos]) >= 0) {
                value = value * 16 + HexValue(FText[FPos++]);
                ++digits;
            }
            if (digits == 0)
                continue; // a broken escape is dropped
            return TChar{int(CodePage::Cp1252ToUnicode(std::uint8_t(value))), true};
        }
        return TChar{int(c), false};
    }
    return TChar{};
}

// Restoring the position is enough to undo the read, as NextRTFChar changes nothing else. The
// peeked character may lie behind skipped line ends or be a whole escape of several characters.
TChar TRTFReader::PeekRTFChar()
{
    const qsizetype saved = FPos;
    const TChar c = NextRTFChar();
    FPos = saved;
    return c;
}

// Gives a document without paragraphs when there is no opening brace. Reading stops at the brace
// that closes the first group, or at the end of the text if that brace is missing. The document is
// moved out, so a reader serves for one call.
TRTFDocument TRTFReader::Read()
{
    // Everything before the first "{" is ignored.
    for (TChar c = NextRTFChar(); !c.Is('{'); c = NextRTFChar())
        if (c.IsEnd())
            return std::move(FDocument);
    // From here on there is a last paragraph with a last run, and every later step keeps it so.
    FDocument.Paragraphs.emplace_back();
    FDocument.Paragraphs.back().Runs.emplace_back();
    FDepth = 1;
    while (FDepth > 0) {
        const TChar c = NextRTFChar();
        if (c.IsEnd())
            break;
        if (c.Is('{'))
            ++FDepth;
        else if (c.Is('}'))
            --FDepth;
        else if (c.Is('\\'))
            ParseBackslash();
        else {
            AppendText(char32_t(c.Code));
            // Runs end after each blank, so "one two" becomes "one " and "two", pieces between
            // which a line can break. JoinRTFRuns puts them together again.
            if (c.Code == ' ')
                FlushRTFRun();
        }
    }
    // Stores a last word that no blank or control word has flushed, and leaves an empty run with
    // the final format behind it.
    FlushRTFRun();
    return std::move(FDocument);
}

// The result points into the caller's buffer, which must live as long as the word is used.
// Characters are peeked before they are taken, so the digit, blank or brace that ends the word is
// left for the next read.
std::string_view TRTFReader::ReadRTFControlWord(std::array<char, MaxWordLength>& buffer)
{
    size_t length = 0;
    bool tooLong = false;
    for (TChar c = PeekRTFChar(); !c.Plain && c.Code >= 'a' && c.Code <= 'z'; c = PeekRTFChar()) {
        NextRTFChar();
        if (length < buffer.size())
            buffer[length++] = char(c.Code);
        else
            tooLong = true;
    }
    return tooLong ? std::string_view() : std::string_view(buffer.data(), length);
}

// Reads the optional number after a control word and swallows one blank as delimiter, with or
// without a number: in "\fs24 x" the result is 24 and the text goes on with "x". A second blank
// would be text.
std::int32_t TRTFReader::ReadRTFNumber()
{
    TChar c = PeekRTFChar();
    bool negative = false;
    if (c.Is('-')) {
        negative = true;
        NextRTFChar();
        c = PeekRTFChar();
    }
    if (!c.Plain && c.Code >= '0' && c.Code <= '9') {
        std::int64_t value = 0;
        for (; !c.Plain && c.Code >= '0' && c.Code <= '9'; c = PeekRTFChar()) {
            NextRTFChar();
            // The cap keeps the next multiplication by ten far from overflow, however many digits
            // follow. It is above the 32-bit range, so the clamp below still yields the limit for
            // such numbers.
            value = std::min<std::int64_t>(value * 10 + (c.Code - '0'), std::int64_t(1) << 40);
        }
        if (c.Is(' '))
            NextRTFChar(); // the delimiter
        value = negative ? -value : value;
        return std::int32_t(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    }
    if (c.Is(' '))
        NextRTFChar();
    // A minus sign without digits counts as zero, not as a missing number.
    return negative ? 0 : MissingNumber;
}

void TRTFReader::ParseBackslash()
{
    const TChar next = PeekRTFChar();
    if (next.Is('*')) {
        NextRTFChar();
        // Pending text is stored first; the skip then consumes the closing brace of the group that
        // holds the "\*", so the caller continues behind that group.
        FlushRTFRun();
        SkipRTFGroup();
        return;
    }
    if (!next.Plain && next.Code >= 'a' && next.Code <= 'z') {
        const auto [keyword, n] = ReadKeyword();
        DoKeyword(keyword, n);
        return;
    }
    // The escaped spaces and hyphens of RTF text; any other character after a backslash is read
    // as usual.
    static constexpr std::pair<char16_t, char16_t> escapes[] = {{'~', 0x00A0}, {'_', 0x2011}, {'-', 0x00AD}};
    for (const auto& [escaped, meaning] : escapes)
        if (next.Is(escaped)) {
            NextRTFChar();
            AppendText(meaning);
            return;
        }
}

// The word must be read before its number. The number is read for unknown words too, so that
// neither its digits nor the delimiter end up in the text.
std::pair<TKeyword, std::int32_t> TRTFReader::ReadKeyword()
{
    std::array<char, MaxWordLength> buffer{};
    const TKeyword keyword = LookUp(ReadRTFControlWord(buffer));
    return {keyword, ReadRTFNumber()};
}

// Nested braces balance each other and leave FDepth alone; only the brace that ends the
// destination lowers it, to match the count made when the group was opened. With "{a}}" the count
// goes to 1, back to 0, and the second closing brace gives End.
TRTFReader::TBrace TRTFReader::DestinationBrace(TChar c, int& nested)
{
    if (c.Is('{')) {
        ++nested;
        return TBrace::Inside;
    }
    if (c.Is('}')) {
        if (nested-- > 0)
            return TBrace::Inside;
        --FDepth;
        return TBrace::End;
    }
    return TBrace::None;
}

// Skips the rest of the current group, its closing brace included.
void TRTFReader::SkipRTFGroup()
{
    // Starts at 1 because the opening brace has already been read and counted in FDepth by the
    // caller's side; hence the single decrement at the end, whatever was nested inside.
    int depth = 1;
    for (TChar c = NextRTFChar(); !c.IsEnd(); c = NextRTFChar()) {
        if (c.Is('{')) {
            ++depth;
        } else if (c.Is('}') && --depth == 0) {
            break;
        }
    }
    --FDepth;
}

// The characters that stand in for a "\uN" character ("\ucN" of them, one unless told) are
// skipped: plain characters or "\'hh", never a brace or another control word.
void TRTFReader::SkipUnicodeFallback()
{
    for (int i = 0; i < FUnicodeFallback; ++i) {
        const TChar fallback = PeekRTFChar();
        if (fallback.IsEnd()
            || (!fallback.Plain && (fallback.Code == '{' || fallback.Code == '}' || fallback.Code == '\\')))
            break;
        NextRTFChar();
    }
}

// For example -3913 becomes 65536 - 3913 = 61623, which is U+F0B7.
QChar TRTFReader::UnicodeChar(std::int32_t n)
{
    // The number is taken as 16 bits, so negative values give the upper half.
    return QChar(char16_t(std::uint32_t(n) & 0xFFFF));
}

// Works in two stages: words that stand for a character add to the pending text and return, the
// others flush first and then act on the paragraph or on the new empty run.
void TRTFReader::DoKeyword(TKeyword keyword, std::int32_t n)
{
    if (keyword == kwNone)
        return; // unknown words leave no trace
    // Words that add a character do not end the run.
    switch (keyword) {
    case kwBullet: AppendText(0x2022); return;
    case kwLQuote: AppendText(0x2018); return;
    case kwRQuote: AppendText(0x2019); return;
    case kwLDblQuote: AppendText(0x201C); return;
    case kwRDblQuote: AppendText(0x201D); return;
    case kwEmDash: AppendText(0x2014); return;
    case kwEnDash: AppendText(0x2013); return;
    case kwU: {
        // The character of the number; the one character that stands in for it is skipped
        // (a plain character or a "\'hh", never a brace or another control word).
        AppendText(UnicodeChar(n).unicode());
        SkipUnicodeFallback();
        return;
    }
    default: break;
    }
    // Must come before any change of format, or text already read would take the new one: in "ab\b
    // cd" the "ab" is stored as it was and only "cd" is bold. With nothing pending it does
    // nothing, so several words in a row shape the same run.
    FlushRTFRun();
    const std::int32_t twips = std::clamp(n, -RTFLimits::MaxTwips, RTFLimits::MaxTwips);
    auto setFlag = [this](std::uint8_t flag, bool on) {
        Run().Flags = std::uint8_t(on ? Run().Flags | flag : Run().Flags & ~flag);
    };
    switch (keyword) {
    case kwFontTbl: ReadFontTable(); break;
    // The number is translated at once, so the font table has to be read before the words that
    // refer to it.
    case kwF: Run().FontIndex = FontPosition(n); break;
    case kwColorTbl: ReadColorTable(); break;
    case kwLine: StoreSpecialRun(u'\n'); break;
    case kwTab: StoreSpecialRun(u'\t'); break;
    case kwPar: NewParagraph(); break;
    case kwPard:
        Paragraph().Alignment = TRTFAlignment::Left;
        Paragraph().FirstIndent = Paragraph().LeftIndent = Paragraph().RightIndent = 0;
        Paragraph().TabStops.clear();
        Run().Flags = 0;
        break;
    case kwFs:
        // The number counts half points: 24 gives size 12, 25 gives 12.5. A missing number is -1
        // and so keeps the size as well.
        if (n > 0) // a size of nothing or less keeps the current one
            Run().Size = std::min(float(n) / 2, RTFLimits::MaxSize);
        break;
    case kwPlain: Run().Flags = 0; break;
    case kwCf: Run().ColorIndex = n; break;
    // A bare "\b" arrives as -1 and switches on; only an explicit "\b0" switches off. Italic,
    // underline and strike-out work alike.
    case kwB: setFlag(RTFFlags::Bold, n != 0); break;
    case kwI: setFlag(RTFFlags::Italic, n != 0); break;
    // Single and dotted underline exclude each other, so each word clears the other's flag;
    // superscript and subscript do the same below.
    case kwUl:
        setFlag(RTFFlags::Underline, n != 0);
        setFlag(RTFFlags::DottedUnderline, false);
        break;
    case kwUld:
        setFlag(RTFFlags::DottedUnderline, true);
        setFlag(RTFFlags::Underline, false);
        break;
    case kwUlNone: setFlag(RTFFlags::Underline | RTFFlags::DottedUnderline, false); break;
    case kwSuper:
        setFlag(RTFFlags::Superscript, true);
        setFlag(RTFFlags::Subscript, false);
        break;
    case kwSub:
        setFlag(RTFFlags::Subscript, true);
        setFlag(RTFFlags::Superscript, false);
        break;
    case kwNoSuperSub: setFlag(RTFFlags::Superscript | RTFFlags::Subscript, false); break;
    case kwStrike: setFlag(RTFFlags::StrikeOut, n != 0); break;
    case kwHighlight: Run().HighlightIndex = n; break;
    case kwQl: Paragraph().Alignment = TRTFAlignment::Left; break;
    case kwQr: Paragraph().Alignment = TRTFAlignment::Right; break;
    case kwQc: Paragraph().Alignment = TRTFAlignment::Centre; break;
    case kwQj: Paragraph().Alignment = TRTFAlignment::Justify; break;
    case kwPnText: ReadBulletText(); break;
    case kwFi: Paragraph().FirstIndent = twips; break;
    case kwLi: Paragraph().LeftIndent = twips; break;
    case kwRi: Paragraph().RightIndent = twips; break;
    case kwTx:
        // Completes a stop with the kind and leader gathered so far, then resets both. After
        // "\tqr\tldot\tx4000\tx5000" the first stop is right-aligned with dots, the second
        // left-aligned without a leader.
        Paragraph().TabStops.push_back(TRTFTabStop{twips, FPendingTabKind, FPendingLeader});
        FPendingTabKind = TRTFTabKind::Left;
        FPendingLeader = TRTFLeader::None;
        break;
    case kwUc: FUnicodeFallback = n < 0 ? 1 : std::min(n, 8); break;
    case kwTqr: FPendingTabKind = TRTFTabKind::Right; break;
    case kwTqc: FPendingTabKind = TRTFTabKind::Centre; break;
    case kwTqDec: FPendingTabKind = TRTFTabKind::Decimal; break;
    case kwTlDot: FPendingLeader = TRTFLeader::Dots; break;
    case kwTlHyph: FPendingLeader = TRTFLeader::Hyphens; break;
    case kwTlUl: FPendingLeader = TRTFLeader::Underline; break;
    case kwTlTh: FPendingLeader = TRTFLeader::ThickLine; break;
    case kwTlEq: FPendingLeader = TRTFLeader::EqualSigns; break;
    default: break; // read and ignored
    }
}

void TRTFReader::AppendText(char32_t c)
{
    if (c < 0x20)
        return; // control characters are never text
    FPending += QChar(char16_t(c));
}

void TRTFReader::FlushRTFRun()
{
    if (FPending.isEmpty())
        return;
    // The format is copied before the text is stored and the vector grows, as Run() means a
    // different element after the push_back.
    TRTFRun next = Run();
    next.Text.clear();
    Run().Text = std::move(FPending);
    FPending.clear();
    Paragraph().Runs.push_back(std::move(next));
}

void TRTFReader::StoreSpecialRun(char16_t c)
{
    // Overwrites the pending text, so it may be called only after a flush, as DoKeyword does. It
    // bypasses AppendText, which would drop both the tab and the line feed as control characters.
    FPending = QString(QChar(c));
    FlushRTFRun();
}

// Alignment, indents and tab stops carry over to the new paragraph, as does the format of the last
// run; bullet text and bullet font do not. The old paragraph keeps its empty last run.
void TRTFReader::NewParagraph()
{
    TRTFParagraph next;
    const TRTFParagraph& current = Paragraph();
    next.Alignment = current.Alignment;
    next.FirstIndent = current.FirstIndent;
    next.LeftIndent = current.LeftIndent;
    next.RightIndent = current.RightIndent;
    next.TabStops = current.TabStops;
    TRTFRun run = Run();
    run.Text.clear();
    next.Runs.push_back(std::move(run));
    // Comes last because "current" refers into this vector and may dangle once it grows.
    FDocument.Paragraphs.push_back(std::move(next));
}

std::int32_t TRTFReader::FontPosition(std::int32_t number) const
{
    // A number that the table did not define is used as the position itself.
    return FFontNumbers.value(number, number);
}

// --- font table --------------------------------------------------------------------------------

void TRTFReader::AddFont(QString name, std::int32_t number)
{
    // Each entry takes a place in Fonts, even one without a number or with a number already used;
    // of entries sharing a number, the first one keeps it.
    const std::int32_t position = std::int32_t(FDocument.Fonts.size());
    FDocument.Fonts.push_back(RTFFontName(name));
    if (number >= 0 && !FFontNumbers.contains(number))
        FFontNumbers.insert(number, position);
}

// A control word of the font table after its backslash: "\f" gives the entry's number. False
// when it was "\*", whose group has been skipped.
bool TRTFReader::ReadFontWord(std::int32_t& number)
{
    if (PeekRTFChar().Is('*')) {
        NextRTFChar();
        SkipRTFGroup();
        return false;
    }
    std::array<char, MaxWordLength> buffer{};
    const std::string_view word = ReadRTFControlWord(buffer);
    const std::int32_t n = ReadRTFNumber();
    if (word == "f")
        number = n;
    return true;
}

// Entries are groups "{\fN ... Name;}"; the older form without braces ("\fN ... Name;") is read
// as well. The table's closing brace is consumed.
void TRTFReader::ReadFontTable()
{
    QString name;
    std::int32_t number = MissingNumber;
    for (TChar c = NextRTFChar(); !c.IsEnd(); c = NextRTFChar()) {
        if (c.Is('{')) {
            // Undone by ReadFontEntry when it meets the closing brace of the entry.
            ++FDepth;
            ReadFontEntry();
        } else if (c.Is('}')) {
            --FDepth;
            break;
        } else if (c.Is('\\')) {
            // A "\*" directly in the table has made SkipRTFGroup consume the table's own closing
            // brace and lower FDepth, so nothing is left to read here. The fonts added so far
            // stay.
            if (!ReadFontWord(number))
                return;
        } else if (c.Code == ';') {
            AddFont(name, number);
            name.clear();
            number = MissingNumber;
        } else if (c.Code >= 0x20) {
            name += QChar(char16_t(c.Code));
        }
    }
}

// One entry group after its "{": the plain characters up to ";" are the name; nested groups
// (alternative names, font data) are skipped. The entry is added at its closing brace.
void TRTFReader::ReadFontEntry()
{
    QString name;
    std::int32_t number = MissingNumber;
    bool nameEnded = false;
    for (TChar c = NextRTFChar(); !c.IsEnd(); c = NextRTFChar()) {
        if (c.Is('{')) {
            ++FDepth;
            // SkipRTFGroup lowers FDepth once, which is why it is raised just before.
            SkipRTFGroup();
        } else if (c.Is('}')) {
            --FDepth;
            break;
        } else if (c.Is('\\')) {
            if (!ReadFontWord(number))
                break; // the rest of the entry is skipped
        } else if (c.Code == ';') {
            nameEnded = true;
        } else if (!nameEnded && c.Code >= 0x20) {
            name += QChar(char16_t(c.Code));
        }
    }
    // Reached on every way out of the loop, so an entry cut short by "\*" or by the end of the
    // text still takes its position with the name read so far.
    AddFont(name, number);
}

// --- colour table --------------------------------------------------------------------------------

void TRTFReader::ReadColorTable()
{
    // Components gather until ";" closes the entry. In ";\red255;" the first semicolon yields
    // black as entry 0, the second pure red as entry 1; components not named are 0 thanks to the
    // reset after each entry.
    int components[3] = {0, 0, 0};
    int nested = 0;
    for (TChar c = NextRTFChar(); !c.IsEnd(); c = NextRTFChar()) {
        if (const TBrace brace = DestinationBrace(c, nested); brace != TBrace::None) {
            if (brace == TBrace::End)
                break;
        } else if (c.Is('\\')) {
            const auto [keyword, n] = ReadKeyword();
            // The clamp also turns a missing number, -1, into 0.
            if (keyword >= kwRed && keyword <= kwBlue)
                components[keyword - kwRed] = std::clamp(n, 0, 255);
        } else if (c.Code == ';') {
            FDocument.Colors.push_back(
                MakeARGB(255, std::uint8_t(components[0]), std::uint8_t(components[1]), std::uint8_t(components[2])));
            components[0] = components[1] = components[2] = 0;
        }
    }
}

// --- bullet text ---------------------------------------------------------------------------------

void TRTFReader::ReadBulletText()
{
    int nested = 0;
    for (TChar c = NextRTFChar(); !c.IsEnd(); c = NextRTFChar()) {
        if (const TBrace brace = DestinationBrace(c, nested); brace != TBrace::None) {
            if (brace == TBrace::End)
                break;
        } else if (c.Is('\\')) {
            const TChar next = PeekRTFChar();
            if (!next.Plain && next.Code >= 'a' && next.Code <= 'z') {
                const auto [keyword, n] = ReadKeyword();
                if (keyword == kwF)
                    Paragraph().BulletFont = FontPosition(n);
                else if (keyword == kwU) {
                    if (UnicodeChar(n).unicode() >= 0x20)
                        Paragraph().BulletText += UnicodeChar(n);
                    SkipUnicodeFallback();
                } else if (keyword == kwBullet)
                    Paragraph().BulletText += QChar(0x2022);
            }
        } else if (c.Code >= 0x20) {
            Paragraph().BulletText += QChar(char16_t(c.Code));
        }
    }
}

} // namespace

// Drops control characters and those that delimit a font table entry. Trimming comes last, so
// blanks next to a dropped character go too: " Arial ;" becomes "Arial".
QString RTFFontName(QStringView name)
{
    QString kept;
    for (const QChar c : name)
        if (c != u'\\' && c != u'{' && c != u'}' && c != u';' && c.unicode() >= 0x20)
            kept += c;
    return kept.trimmed();
}

bool TRTFRun::SameFormat(const TRTFRun& Other) const
{
    // Sizes can be compared exactly, since the reader derives them by halving a whole number and
    // equal input gives equal values.
    return FontIndex == Other.FontIndex && Size == Other.Size && ColorIndex == Other.ColorIndex
        && HighlightIndex == Other.HighlightIndex && Flags == Other.Flags;
}

// Merges neighbouring text runs of equal format, so "one " and "two" become "one two". Tabs and
// line breaks remain runs of their own.
TRTFDocument JoinRTFRuns(TRTFDocument Document)
{
    for (TRTFParagraph& p : Document.Paragraphs) {
        // Copied before the loop moves the runs away. The emptied copy ends the paragraph again,
        // so even a paragraph without text keeps one run that tells its format.
        TRTFRun mark = p.Runs.empty() ? TRTFRun() : p.Runs.back();
        mark.Text.clear();
        std::vector<TRTFRun> runs;
        for (TRTFRun& r : p.Runs) {
            if (r.Text.isEmpty())
                continue;
            const bool plain = !r.IsTab() && !r.IsLineBreak();
            if (plain && !runs.empty() && !runs.back().IsTab() && !runs.back().IsLineBreak()
                && runs.back().SameFormat(r))
                runs.back().Text += r.Text;
            else
                runs.push_back(std::move(r));
        }
        runs.push_back(std::move(mark));
        p.Runs = std::move(runs);
    }
    return Document;
}

int RTFKeywordNumber(QStringView Word)
{
    // Guards the fixed buffer below, which is filled without a further check.
    if (Word.size() > qsizetype(MaxWordLength))
        return kwNone;
    std::array<char, MaxWordLength> buffer{};
    for (qsizetype i = 0; i < Word.size(); ++i) {
        const char16_t c = Word[i].unicode();
        // Expects the bare word: "fs" is found, while "fs24" or "\fs" gives kwNone, and so does an
        // upper-case letter.
        if (c < 'a' || c > 'z')
            return kwNone;
        buffer[size_t(i)] = char(c);
    }
    return LookUp(std::string_view(buffer.data(), size_t(Word.size())));
}

TRTFDocument ReadRTF(QStringView Text)
{
    return TRTFReader(Text).Read();
}
