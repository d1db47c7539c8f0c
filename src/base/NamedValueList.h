#pragma once
// A list of strings that each carry an integer value, as offered by combo boxes and list
// boxes whose items stand for a colour, a class or a kind.
#include <QList>
#include <QString>

struct TNamedValue {
    QString Name;
    int Value = 0;
    bool operator==(const TNamedValue&) const = default;
};
using TNamedValueList = QList<TNamedValue>;
