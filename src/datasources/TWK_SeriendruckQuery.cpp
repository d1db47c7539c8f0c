// The record list of the serial-print data source: filter, sort and stepping.
//
// A sort key or condition is active when its column and the columns of all before it are >= 0.
// The conditions read c1 j2 c2 ... jk ck, "Und" binding tighter than "Oder": a record passes
// when every condition of one of the groups that the "Oder" joins cut holds. A condition whose
// value reads as a number compares numbers (a cell that reads as none counts as 0); otherwise
// texts, ignoring case, in the collation of the user's locale. Sort keys compare numbers
// rounded to whole numbers (halves to even) when both cells read as numbers, else texts.
#include "datasources/TWK_Seriendruck.h"

#include "base/Basics.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

// Built from the locale that FormatSettings holds at the time of the call. BuildRecordList
// therefore makes one before its loops and reuses it for all cells.
QCollator MakeCollator()
{
    QCollator collator(FormatSettings.Locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Cuts every code unit up to 32 at both ends, so tabs and line breaks go too, while a no-break
// space (160) stays. The result is a view into the caller's text and must not outlive it.
QStringView Trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

// order is the cell against the condition's value: negative when the cell comes first. A
// comparison code without a case here fails the condition.
bool Holds(int comparison, int order)
{
    switch (comparison) {
    case cmpEqual: return order == 0;
    case cmpNotEqual: return order != 0;
    case cmpLess: return order < 0;
    case cmpGreater: return order > 0;
    case cmpLessEqual: return order <= 0;
    case cmpGreaterEqual: return order >= 0;
    default: return false;
    }
}

int Sign(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// A condition with its value read once.
struct TPrepared {
    int Column = -1;
    int Comparison = 0;
    QString Value;
    bool Numeric = false;
    // Has a meaning only while Numeric is true.
    double Number = 0;
};

// The value is parsed here so that Test need not parse it again for each record. An empty value
// has no digit, is not numeric and is compared as text.
TPrepared Prepare(const TFilterCondition& c)
{
    TPrepared p;
    p.Column = c.CondColumn;
    p.Comparison = c.CondComparison;
    p.Value = c.CondValue;
    p.Numeric = ReadsAsNumber(p.Value, FormatSettings.DecimalSeparator, p.Number);
    return p;
}

bool Test(QStringView cell, const TPrepared& c, const QCollator& collator)
{
    cell = Trimmed(cell);
    // The two emptiness tests come before the numeric branch, where an empty cell would turn into
    // 0. Because of the trimming, a cell of blanks counts as empty.
    if (c.Comparison == cmpEmpty)
        return cell.isEmpty();
    if (c.Comparison == cmpNotEmpty)
        return !cell.isEmpty();
    if (c.Comparison > cmpGreaterEqual)
        return false;
    if (c.Numeric) {
        // With the value "5" and cmpLess, an empty cell or "abc" passes, because Sign(0, 5) is -1.
        double value = 0;
        if (!ReadsAsNumber(cell, FormatSettings.DecimalSeparator, value))
            value = 0;
        return Holds(c.Comparison, Sign(value, c.Number));
    }
    return Holds(c.Comparison, collator.compare(cell, c.Value));
}

// The value of a cell as a sort key uses it.
struct TKeyValue {
    bool Numeric = false;
    // Has a meaning only while Numeric is true; otherwise the collation key decides.
    double Rounded = 0;
};

// In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. So 2.4 and 2.5 tie, and the second
// key or the table order decides. CompareRecords rounds the same way.
TKeyValue KeyValueOf(QStringView cell)
{
    TKeyValue v;
    double number = 0;
    if (ReadsAsNumber(cell, FormatSettings.DecimalSeparator, number)) {
        v.Numeric = true;
        v.Rounded = std::nearbyint(number);
    }
    return v;
}

} // namespace

// Rewrites the text into a buffer with '.' as the separator, the only one std::from_chars knows.
// With ',' as decimalSeparator, " 1,5e2 " becomes "1.5e2" and gives 150, while "1.000,5" stops at
// the '.' and is no number. On false, value is left untouched.
bool ReadsAsNumber(QStringView text, QChar decimalSeparator, double& value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    std::string buffer;
    buffer.reserve(size_t(n));
    // std::from_chars takes a leading minus but no plus, so the plus is dropped.
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            buffer.push_back('-');
        ++i;
    }
    int digits = 0;
    bool separatorSeen = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            buffer.push_back(char(c.unicode()));
            ++digits;
        } else if (c == decimalSeparator && !separatorSeen) {
            buffer.push_back('.');
            separatorSeen = true;
        } else {
            break;
        }
    }
    // ",5" and "5," pass, a lone separator or sign does not.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        buffer.push_back('e');
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            buffer.push_back(char(text[i++].unicode()));
        int exponentDigits = 0;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            buffer.push_back(char(text[i++].unicode()));
            ++exponentDigits;
        }
        // An "e" needs digits after it: "5e" and "5e+" are texts.
        if (exponentDigits == 0)
            return false;
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        return false;
    double result = 0;
    const auto [end, error] = std::from_chars(buffer.data(), buffer.data() + buffer.size(), result);
    // A number too large for a double, such as 1e999, is refused and so is compared as text.
    if (error != std::errc() || end != buffer.data() + buffer.size() || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

bool TestCondition(QStringView cell, int comparison, const QString& value)
{
    TFilterCondition condition;
    // The field holds one byte. Clamping turns 256 into 255, where a plain cast would wrap it to
    // 0, a different comparison.
    condition.CondComparison = std::uint8_t(std::clamp(comparison, 0, 255));
    condition.CondValue = value;
    const TPrepared prepared = Prepare(condition);
    return Test(cell, prepared, MakeCollator());
}

// Stops at the first gap: the columns 2, -1, 4 give 1, and the third condition has no effect.
int TSeriendruckInfo::ActiveConditionCount() const
{
    int k = 0;
    while (k < FilterConditionCount && FilterConditions[size_t(k)].CondColumn >= 0)
        ++k;
    return k;
}

// Filters in table order, sorts the record numbers that are left, then finds the current record
// again. It must run after a change to the records, conditions or sort keys for the list to
// follow.
void TSeriendruckInfo::BuildRecordList()
{
    FFilteredRecords.clear();
    const int records = GetRecordCount();
    const int k = ActiveConditionCount();
    // A column beyond the table comes from GetCell and is kept in scratch, so such a view holds
    // only until the next call with the same scratch.
    const auto cellOf = [this](int record, int column, QString& scratch) -> QStringView {
        if (column < FRecordTable.ColumnCount())
            return FRecordTable.Row(record).at(column);
        scratch = GetCell(record, column);
        return scratch;
    };
    // One unknown join among the active conditions leaves the list empty. The join of the first
    // condition is not looked at, as nothing stands before it.
    bool joinsValid = true;
    for (int i = 1; i < k; ++i)
        if (FilterConditions[size_t(i)].CondJoin > jnOder)
            joinsValid = false;
    if (k == 0) {
        FFilteredRecords.reserve(size_t(records));
        for (int r = 0; r < records; ++r)
            FFilteredRecords.push_back(r);
    } else if (joinsValid) {
        const QCollator collator = MakeCollator();
        std::vector<TPrepared> conditions;
        for (int i = 0; i < k; ++i)
            conditions.push_back(Prepare(FilterConditions[size_t(i)]));
        QString scratch;
        for (int r = 0; r < records; ++r) {
            // Groups cut by "Oder"; inside a group every condition must hold.
            bool group = true;
            // For "A Und B Oder C" with A true, B false and C true: B makes group false, the
            // "Oder" before C sets it to true again, C keeps it true, and the record passes.
            bool passes = false;
            for (int i = 0; i < k; ++i) {
                // An "Oder" closes the group before and starts a new one with this condition.
                if (i > 0 && FilterConditions[size_t(i)].CondJoin == jnOder) {
                    if (group) {
                        passes = true;
                        break;
                    }
                    group = true;
                }
                if (group)
                    group = Test(cellOf(r, conditions[size_t(i)].Column, scratch), conditions[size_t(i)], collator);
            }
            // The last group has no "Oder" behind it to close it, so it is counted here.
            passes = passes || group;
            if (passes)
                FFilteredRecords.push_back(r);
        }
    }
    if (SortKeys[0].KeyColumn >= 0 && FFilteredRecords.size() > 1) {
        const QCollator collator = MakeCollator();
        const int keyCount = SortKeys[1].KeyColumn >= 0 ? 2 : 1;
        // Per key and record: the number, and the collation key when texts must be compared.
        std::array<std::vector<TKeyValue>, SortKeyCount> values;
        // Optional because QCollatorSortKey has no public default constructor.
        std::array<std::vector<std::optional<QCollatorSortKey>>, SortKeyCount> texts;
        QString scratch;
        for (int key = 0; key < keyCount; ++key) {
            const int column = SortKeys[size_t(key)].KeyColumn;
            auto& v = values[size_t(key)];
            // Indexed by record number, not by list position, hence sized for all records though
            // only the filtered ones are filled.
            v.resize(size_t(records));
            bool allNumeric = true;
            for (const std::int32_t r : FFilteredRecords) {
                v[size_t(r)] = KeyValueOf(cellOf(r, column, scratch));
                allNumeric = allNumeric && v[size_t(r)].Numeric;
            }
            // If every filtered cell is a number, texts stays empty for this key. compareBy
            // reaches for texts only when one of its two cells is no number, and then all filtered
            // records have a collation key.
            if (allNumeric)
                continue;
            auto& t = texts[size_t(key)];
            t.resize(size_t(records));
            for (const std::int32_t r : FFilteredRecords)
                t[size_t(r)] = collator.sortKey(cellOf(r, column, scratch).toString());
        }
        const auto compareBy = [&](int key, int a, int b) {
            const TKeyValue& va = values[size_t(key)][size_t(a)];
            const TKeyValue& vb = values[size_t(key)][size_t(b)];
            const int order = va.Numeric && vb.Numeric
                ? Sign(va.Rounded, vb.Rounded)
                : texts[size_t(key)][size_t(a)]->compare(*texts[size_t(key)][size_t(b)]);
            // Only the value 1 sorts descending; any other value sorts ascending.
            return SortKeys[size_t(key)].KeyDescending == 1 ? -order : order;
        };
        // Stable, so records equal in all keys keep their table order, in descending sorts too.
        std::stable_sort(FFilteredRecords.begin(), FFilteredRecords.end(), [&](std::int32_t a, std::int32_t b) {
            const int first = compareBy(0, a, b);
            if (first != 0 || keyCount < 2)
                return first < 0;
            return compareBy(1, a, b) < 0;
        });
    }
    SyncCurrentPos();
}

// Applies the keys as the sort in BuildRecordList does, but reads the cells afresh and builds a
// collator on each call. Gives -1, 0 or 1, and 0 when no key is active.
int TSeriendruckInfo::CompareRecords(int a, int b) const
{
    const QCollator collator = MakeCollator();
    const auto byColumn = [&](int column) {
        const QString cellA = GetCell(a, column);
        const QString cellB = GetCell(b, column);
        double na = 0;
        double nb = 0;
        if (ReadsAsNumber(cellA, FormatSettings.DecimalSeparator, na)
            && ReadsAsNumber(cellB, FormatSettings.DecimalSeparator, nb))
            return Sign(std::nearbyint(na), std::nearbyint(nb));
        const int order = collator.compare(cellA, cellB);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    };
    if (SortKeys[0].KeyColumn < 0)
        return 0;
    int r = byColumn(SortKeys[0].KeyColumn);
    if (r != 0)
        return SortKeys[0].KeyDescending == 1 ? -r : r;
    if (SortKeys[1].KeyColumn < 0)
        return 0;
    r = byColumn(SortKeys[1].KeyColumn);
    return SortKeys[1].KeyDescending == 1 ? -r : r;
}

// Turns a list position into a record number. -1 stands for no record, which ExpandTextForRecord
// and GetRecordSummary check for.
int TSeriendruckInfo::RecordAt(int position) const
{
    if (position < 0 || position >= GetFilteredCount())
        return -1;
    return FFilteredRecords[size_t(position)];
}

// Without a filtered list the record number itself serves as the position; IsFirst and IsLast
// follow the same rule.
int TSeriendruckInfo::GetCurrentPos() const
{
    return FFilteredRecords.empty() ? FCurrentRecord : FCurrentPos;
}

void TSeriendruckInfo::SetCurrentRecord(int record)
{
    if (record < 0)
        record = 0;
    // Runs after the lower limit, so an empty table gives -1. FCurrentPos is not changed here;
    // SyncCurrentPos derives it.
    if (record >= GetRecordCount())
        record = GetRecordCount() - 1;
    FCurrentRecord = record;
}

void TSeriendruckInfo::SyncCurrentPos()
{
    if (FFilteredRecords.empty())
        return;
    const auto at = std::find(FFilteredRecords.begin(), FFilteredRecords.end(), FCurrentRecord);
    // If the filter has dropped the current record, the position falls back to 0 while
    // FCurrentRecord keeps its number.
    FCurrentPos = at == FFilteredRecords.end() ? 0 : int(at - FFilteredRecords.begin());
}

bool TSeriendruckInfo::IsFirst() const
{
    if (!FFilteredRecords.empty())
        return FCurrentPos == 0;
    return FCurrentRecord == 0;
}

bool TSeriendruckInfo::IsLast() const
{
    if (!FFilteredRecords.empty())
        return FCurrentPos == GetFilteredCount() - 1;
    return FCurrentRecord == GetRecordCount() - 1;
}
