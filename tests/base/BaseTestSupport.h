#pragma once
#include "TestSupport.h"
// Helpers of the tests of the base services.
#include "base/Basics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ostream>

inline void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

inline void PrintTo(const TPoint& p, std::ostream* os)
{
    *os << "(" << p.X << ", " << p.Y << ")";
}

// Switches the program's number and date formats to a locale for the lifetime of the guard.
class TLocaleGuard {
public:
    explicit TLocaleGuard(const QLocale& locale) : FSaved(FormatSettings)
    {
        FormatSettings = TFormatSettings::FromLocale(locale);
    }
    ~TLocaleGuard() { FormatSettings = FSaved; }
    TLocaleGuard(const TLocaleGuard&) = delete;
    TLocaleGuard& operator=(const TLocaleGuard&) = delete;

    static QLocale German() { return QLocale(QLocale::German, QLocale::Germany); }

private:
    TFormatSettings FSaved;
};

// The bytes of a file; empty when it cannot be read.
inline QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file, creating its folder; false when that fails.
inline bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
