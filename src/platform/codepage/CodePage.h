#pragma once
// Single-byte text at the boundary of files, streams, the clipboard and old devices.
//
// Windows-1252 ("ANSI"): bytes 0x00-0x7F and 0xA0-0xFF map to the same code points; 0x80-0x9F
// map to the Windows-1252 characters (euro sign, typographic quotes, ...). The five positions
// that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control code
// point of the same value, so every byte survives a round trip unchanged.
//
// Code page 850 ("OEM", the DOS code page of German Windows): bytes 0x00-0x7F are ASCII; every
// byte 0x80-0xFF is defined (Latin-1 letters and signs, box drawing), so every byte survives a
// round trip as well.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace CodePage {

// Decodes Windows-1252 bytes.
QString FromCp1252(QByteArrayView bytes);

// Encodes to Windows-1252; characters without a Windows-1252 byte become '?'.
QByteArray ToCp1252(QStringView text);

// The code point of one Windows-1252 byte.
char16_t Cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when it has none.
int UnicodeToCp1252(char16_t ch);

// Decodes code page 850 bytes.
QString FromCp850(QByteArrayView bytes);

// Encodes to code page 850; characters without a code page 850 byte become '?'.
QByteArray ToCp850(QStringView text);

// The code point of one code page 850 byte.
char16_t Cp850ToUnicode(unsigned char byte);

// The code page 850 byte of a code point, or -1 when it has none.
int UnicodeToCp850(char16_t ch);

} // namespace CodePage
