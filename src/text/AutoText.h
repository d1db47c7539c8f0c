#pragma once
// AutoText: placeholders in braces inside the text of a field, replaced when the field is painted
// or printed by a print counter, a date, a time, a calendar week or a random number.
//
//   {#…}  counter A to D: {#}, {#B3+10}, {#CS}, {#AE}
//   {?…}  random number with 1 to 9 digits: {?3}, {?03}
//   {&…}  date of today, {%…} print date: {&}, {&TT.MM.JJJJ}, {%T+14\MM\JJ}
//   {!…}  print time: {!}, {!HH:MM:SS}
//   {/…}  calendar week of today, {\…} of the print date: {/}, {/WW}, {/JJJJ WW}
//
// The codes are plain characters of the field's text; nothing of the expansion is stored. Text
// that is no valid placeholder stays as it is.
#include "base/MyDate.h"

#include <QString>

#include <array>
#include <cstdint>

class QPlainTextEdit;
class QTextEdit;

// One print counter. The sheet copies its counters into AutoTextCounters before painting and
// printing; the print dialog and the print engine change them.
struct TAutoTextCounter {
    std::int32_t Current = 0; // the value a counter placeholder shows
    std::int32_t Start = 0;   // the value the counter returns to when it passes its end
    std::int32_t End = 0;     // AutoTextNoEnd: the counter has no end
    std::int32_t Step = 0;    // added after each label; 0 keeps the counter fixed
    bool Keep = false;        // the new current value is written back into the document after printing
};

// The end value of a counter without end (the largest 32-bit integer).
inline constexpr std::int32_t AutoTextNoEnd = 2147483647;

// The print state the placeholders read; all zero at program start. Date-time values count days
// since 30 December 1899 at midnight, the fraction being the time of day.
extern std::array<TAutoTextCounter, 4> AutoTextCounters; // A, B, C, D
extern double AutoTextPrintTime;                         // shown by {!…}
extern double AutoTextPrintDate;                         // shown by {%…} and {\…}
extern std::int32_t AutoTextCopies;                      // copies printed of each label before the counters step

// The current date and time as a date-time value (the local clock unless a test puts its own
// clock here), read by {&…} and {/…}.
extern double (*AutoTextNow)();
// A uniformly distributed integer from 0 to range − 1 (range from 10 to 10^9).
extern std::int32_t (*AutoTextRandom)(std::int32_t range);

// The text with every valid placeholder replaced by its value.
QString ExpandAutoText(const QString& text);

// Steps the four counters once; the print engine calls it after the copies of each label.
// A counter past its end, or past the 32-bit range when it has none, goes back to its start value.
void AdvanceAutoTextCounters();

// Whether a counter's first step already passes its end value, so that the counter never
// reaches it and stays on its start value: a counter with step 0, end 0 or no end never does;
// otherwise step > 0 with start + step > end, or step < 0 with start + step < end. A first step
// that lands on the end reaches it. The print dialog and the sheet dialog ask before they accept
// such a counter.
bool CounterStepPassesEnd(std::int32_t start, std::int32_t step, std::int32_t end);

// Whether the caret or selection of a text editor stands in a placeholder. text is the editor's
// whole text, selStart the count of characters before the caret or selection, selLength the
// length of the selection. On success start is the 1-based position of the placeholder's "{"
// and length its length including both braces. Whether the placeholder is valid is not examined.
bool FindAutoTextAtCaret(const QString& text, int selStart, int selLength, int& start, int& length);
bool FindAutoTextAtCaret(const QTextEdit* edit, int& start, int& length);
bool FindAutoTextAtCaret(const QPlainTextEdit* edit, int& start, int& length);
