/*
 * Turns requests to the server's script into scrambled text and scrambled replies back into text.
 * Both directions walk the same fixed table of 512 bytes, beginning at an index that travels in
 * front of the data, and XOR makes the two steps each other's inverse. Building the command and
 * scrambling it are separate calls.
 */
#include "base/PhpStuff.h"

#include "platform/codepage/CodePage.h"

#include <QRandomGenerator>

namespace {

std::array<std::uint8_t, 512> MakeTable()
{
    // A fixed xorshift sequence: the server's script holds the same 512 bytes.
    std::array<std::uint8_t, 512> table{};
    // The state must not be 0, since shifts and XOR would keep it there. Seed, the three shifts,
    // their order and the 32-bit width together fix the bytes; changing one of them breaks the
    // exchange with the server.
    std::uint32_t state = 0x5A17E3C1u;
    for (std::uint8_t& b : table) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = std::uint8_t(state >> 24);
    }
    return table;
}

// Returns -1 for no digit, so that callers can tell it from the value 0.
int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Two hexadecimal digits; 0 when either is none.
int HexByte(QChar high, QChar low)
{
    const int h = HexValue(high);
    const int l = HexValue(low);
    return h < 0 || l < 0 ? 0 : h * 16 + l;
}

QString Hex2(int value)
{
    // The first "%" stands for itself and "%1" takes the digits: 10 becomes "%0A".
    return QStringLiteral("%%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

const std::array<std::uint8_t, 512>& ScrambleTable()
{
    // Built at the first call and kept until the program ends, so the reference stays valid.
    static const std::array<std::uint8_t, 512> table = MakeTable();
    return table;
}

QString BuildCommand(const QString& command, const QString& parameters)
{
    QString query = QStringLiteral("CMD=") + command;
    if (!parameters.isEmpty())
        query += QLatin1Char('&') + parameters;
    return query;
}

QString ScrambleQuery(const QString& text)
{
    // The bound is exclusive: 0 to 255.
    return ScrambleQuery(text, int(QRandomGenerator::global()->bounded(256)));
}

QString ScrambleQuery(const QString& text, int start)
{
    const auto& table = ScrambleTable();
    const QByteArray bytes = CodePage::ToCp1252(text);
    start &= 0xFF; // two digits carry it
    QString out = Hex2(start);
    int i = start;
    for (const char b : bytes) {
        out += Hex2(std::uint8_t(b) ^ table[size_t(i)]);
        // From start 255 the index reaches 511 after 256 steps and then returns to 0.
        i = (i + 1) & 511;
    }
    return out;
}

QString UnscrambleReply(const QString& reply)
{
    // Without both digits of the start index there is nothing to decode.
    if (reply.size() < 3)
        return QString();
    const auto& table = ScrambleTable();
    int i = HexByte(reply[1], reply[2]) & 511;
    QByteArray bytes;
    // Positions counted from 1: 5, 8, 11, … while the position is below the length, so that
    // its second digit lies in the text.
    for (qsizetype p = 5; p < reply.size(); p += 3) {
        // In "%05%41", p = 5 reads the characters at indexes 4 and 5, the digits "41". The "%"
        // signs are skipped unchecked.
        bytes += char(HexByte(reply[p - 1], reply[p]) ^ table[size_t(i)]);
        i = (i + 1) & 511;
    }
    return CodePage::FromCp1252(bytes);
}
