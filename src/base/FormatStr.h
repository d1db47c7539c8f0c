#pragma once
// Text with format placeholders filled from a list of values, as the program's messages use
// them: "%" [index ":"] ["-"] [width] ["." precision] type, with the types d (integer; the
// precision is the least number of digits), u, x (upper-case hex), f, n (with thousands
// separators), e, g, m (money), s (text; the precision cuts it) and "%%" for a percent sign.
// Width and precision may be "*", taken from the next value. Numbers use the separators of the
// locale given, by default the program's German number format (base/GermanNumbers.h).
#include "base/GermanNumbers.h"
#include "platform/vcl/SysUtils.h"

#include <QLocale>
#include <QString>
#include <QVariantList>

// A placeholder that does not match its value, or a value missing:
// "Format '%s' ungültig oder nicht kompatibel mit Argument".
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

QString FormatStr(const QString& format, const QVariantList& args, const QLocale& locale = GermanNumbers::Locale());
