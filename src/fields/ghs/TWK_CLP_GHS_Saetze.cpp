#include "fields/ghs/TWK_CLP_GHS_Saetze.h"

#include "fields/ghs/GHSSaetzeData.h"
#include "platform/vcl/Classes.h"

#include <QStringList>

namespace {

const QString Placeholder = QStringLiteral("%s");
const QString Missing = QStringLiteral("???");

int CompareCodes(const TGHSSatz* a, const TGHSSatz* b, std::intptr_t)
{
    return QString::compare(a->Code, b->Code, Qt::CaseSensitive);
}

} // namespace

TGHSSaetze::TGHSSaetze() : FList(&CompareCodes, true, {}, [](const TGHSSatz* r, QString& name) { name = r->Code; })
{
}

TGHSSaetze::~TGHSSaetze() = default;

int TGHSSaetze::CountParams(const QString& text)
{
    int count = 0;
    for (qsizetype pos = text.indexOf(Placeholder); pos >= 0; pos = text.indexOf(Placeholder, pos + 2))
        ++count;
    return count;
}

void TGHSSaetze::Add(int group, const QString& code, const QString& text, const QString& hint1, const QString& hint2)
{
    auto entry = std::make_unique<TGHSSatz>();
    entry->Code = code;
    entry->Group = group;
    entry->Text = text;
    entry->Hint1 = hint1;
    entry->Hint2 = hint2;
    entry->ParamCount = CountParams(text);
    FList.Add(entry.release());
}

void TGHSSaetze::Fill(int kind)
{
    FList.SetSorted(false);
    for (const TGHSSatzData& data : GHSStatementData) {
        if (data.Kind != kind)
            continue;
        Add(data.Group, QString::fromUtf16(data.Code), QString::fromUtf16(data.Text), QString::fromUtf16(data.Hint1),
            QString::fromUtf16(data.Hint2));
    }
    FList.SetSorted(true);
}

const TGHSSatz* TGHSSaetze::FindByCode(const QString& code) const
{
    FKey.Code = code;
    const TGHSSatz* found = FList.FindOrDefault(&FKey);
    FKey.Code.clear();
    return found;
}

void TGHSSaetze::FillByGroup(TStrings& strings, int group) const
{
    strings.BeginUpdate();
    strings.Clear();
    for (int i = 0; i < FList.Count(); ++i) {
        TGHSSatz* entry = FList.Items(i);
        if (group < 0 || entry->Group == group)
            strings.AddObject(entry->Code, entry);
    }
    strings.EndUpdate();
}

THSaetze::THSaetze()
{
    Fill(gkH);
}

TEUHSaetze::TEUHSaetze()
{
    Fill(gkEUH);
}

TPSaetze::TPSaetze()
{
    Fill(gkP);
}

const THSaetze& HSaetze()
{
    static const THSaetze table;
    return table;
}

const TEUHSaetze& EUHSaetze()
{
    static const TEUHSaetze table;
    return table;
}

const TPSaetze& PSaetze()
{
    static const TPSaetze table;
    return table;
}

const TGHSSatz* FindStatement(const QString& code)
{
    if (code.isEmpty())
        return nullptr;
    switch (code.front().unicode()) {
    case u'E': return EUHSaetze().FindByCode(code);
    case u'H': return HSaetze().FindByCode(code);
    case u'P': return PSaetze().FindByCode(code);
    default: return nullptr;
    }
}

QString FillStatementText(const QString& text, const QStringList& parts)
{
    QString result = text;
    int number = 0;
    for (qsizetype pos = result.indexOf(Placeholder); pos >= 0; pos = result.indexOf(Placeholder, pos)) {
        ++number;
        const QString argument = number < parts.size() ? parts.at(number) : QString();
        if (!argument.isEmpty()) {
            result.replace(pos, 2, argument);
        } else if (pos > 0 && result.at(pos - 1) == u'/') {
            result.remove(pos - 1, 3);
            --pos;
        } else {
            result.replace(pos, 2, Missing);
            pos += Missing.size();
        }
    }
    return result;
}

namespace {

// Expands the reference whose "[" stands at index open; false when it cannot be expanded.
bool ExpandOneRef(const QString& text, qsizetype open, QString& result, qsizetype& next)
{
    const qsizetype close = text.indexOf(u']', open + 1);
    if (close < 0)
        return false;
    const QStringList parts = text.mid(open + 1, close - open - 1).split(u'|', Qt::KeepEmptyParts);
    const TGHSSatz* entry = FindStatement(parts.front());
    if (!entry)
        return false;
    result += FillStatementText(entry->Text, parts);
    next = close + 1;
    return true;
}

bool IsTableLetter(QChar ch)
{
    return ch == u'E' || ch == u'H' || ch == u'P';
}

} // namespace

QString ExpandStatementRefs(const QString& text)
{
    const qsizetype first = text.indexOf(u'[');
    const qsizetype length = text.size();
    if (first < 0 || first >= length - 2)
        return text;
    QString result = text.left(first);
    result.reserve(length * 2);
    qsizetype i = first;
    while (i < length) {
        const QChar ch = text.at(i);
        qsizetype next = i + 1;
        if (ch == u'[' && i + 2 < length && IsTableLetter(text.at(i + 1)) && ExpandOneRef(text, i, result, next)) {
            i = next;
            continue;
        }
        result += ch;
        i = next;
    }
    return result;
}

bool FindStatementRefAtCaret(const QString& text, int selStart, int selLength, const QString& letters, int& start,
                             int& length)
{
    if (selStart < 0 || selStart > text.size())
        return false;
    selLength = std::max(0, std::min<int>(selLength, int(text.size()) - selStart));
    if (selLength > 0) {
        const QString selection = text.mid(selStart, selLength);
        const qsizetype firstClose = selection.indexOf(u']');
        if (selection.startsWith(u'[') && firstClose == selection.size() - 1) {
            if (selection.indexOf(u'[', 1) >= 0)
                return false;
        } else if (selection.contains(u'[') && selection.contains(u']')) {
            return false;
        }
    }
    if (text.isEmpty())
        return false;
    const qsizetype close = text.indexOf(u']', selStart);
    if (close < 0)
        return false;
    const qsizetype from = selLength > 0 ? selStart : selStart - 1;
    if (from < 0)
        return false;
    const qsizetype open = text.lastIndexOf(u'[', from);
    if (open < 0 || open > close)
        return false;
    for (qsizetype i = open + 1; i < close; ++i) {
        if (text.at(i) == u'[' || text.at(i) == u']')
            return false;
    }
    if (open + 1 >= close || !letters.contains(text.at(open + 1)))
        return false;
    start = int(open) + 1;
    length = int(close - open) + 1;
    return true;
}
