#pragma once
// Time codes of recordings: the sibling video databases store the position and the length of a
// recording as a number (seconds, or revolutions of the tape counter) with the format the user
// wants to see it in. The database readers turn the number into text here.
//
// Formats: 0 revolutions, 1 seconds, 2 minutes, 3 [M]MM:SS, 4 H:MM:SS, 5 HH:MM:SS, 6 H:MM,
// 7 HH:MM, 8 [S]SS.FF, 9 [M]MM:SS.FF, 10 H:MM:SS.FF, 11 HH:MM:SS.FF. The frames of formats 8 to
// 11 are not stored.
#include <QString>

#include <cstdint>

// The text of a value (seconds; revolutions in format 0). A negative value counts as 0. digits
// is the least number of digits of formats 0, 1, 2 and 8; fixedWidth pads the leading field of
// the clock formats (three minute digits in formats 3 and 9, two hour digits in the others).
// Format 2 rounds to whole minutes (halves up), formats 6 and 7 drop the seconds. An unknown
// format gives an empty text.
QString FormatTimeCode(std::int32_t value, int format, int digits, bool fixedWidth);
// The same, followed by ".??" (the unknown frames) in formats 8 to 11.
QString FormatTimeCodeFrames(std::int32_t value, int format, int digits, bool fixedWidth);
// The format without frames: 1 for 8, 3 for 9, 4 for 10, 5 for 11; others unchanged.
int TimeCodeWithoutFrames(int format);
