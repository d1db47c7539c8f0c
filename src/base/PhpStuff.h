#pragma once
// The scrambled form of the requests to the server's script and of its replies.
//
// A text of n bytes (Windows-1252) b1 … bn is sent as 3 × (n + 1) characters: "%" and two
// upper-case hexadecimal digits of a start index s, then for each byte "%" and two hexadecimal
// digits of bk XOR ScrambleTable[i], i going up from s by one per byte and from 511 back to 0.
// As the "%" signs make the text a percent-encoded query, the server receives the raw bytes.
// The start index is drawn at random from 0 to 255 for every request. This hides the text from
// a casual look only; it is no protection.
#include <QString>

#include <array>
#include <cstdint>

// The table shared with the server: 512 bytes of our own generator (see the .cpp).
const std::array<std::uint8_t, 512>& ScrambleTable();

// The command of a request: "CMD=" + command, then "&" + parameters when there are any.
QString BuildCommand(const QString& command, const QString& parameters);
// The scrambled form of the text with a random start index, or with the given one (0 to 255).
QString ScrambleQuery(const QString& text);
QString ScrambleQuery(const QString& text, int start);
// The text of a scrambled reply: the start index in characters 2 and 3 (counted from 1), then
// two hexadecimal digits of a byte at every third position from character 5 on while both
// digits lie in the text; two characters that are no hexadecimal number count as 0.
QString UnscrambleReply(const QString& reply);
