/*
 * Lets GoogleTest print Qt strings in quotes and string lists joined by bars when a comparison
 * fails.
 */
#pragma once
// Helpers of the data-source tests.
#include "../base/BaseTestSupport.h"

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join("|").toStdString() << ']';
}
