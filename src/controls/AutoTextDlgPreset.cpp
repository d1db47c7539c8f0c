// Setting the dialog's controls from an existing placeholder.
#include "controls/AutoTextDlg.h"

#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"

#include <QTabWidget>

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The signed number at pos ("+" or "-" and digits), moving pos past it; false without digits.
bool ReadOffset(const QString& text, qsizetype& pos, int& value)
{
    if (pos + 1 >= text.size() || (text[pos] != u'+' && text[pos] != u'-') || !IsAsciiDigit(text[pos + 1]))
        return false;
    const bool negative = text[pos] == u'-';
    qsizetype end = pos + 1;
    qint64 number = 0;
    while (end < text.size() && IsAsciiDigit(text[end])) {
        number = std::min<qint64>(number * 10 + (text[end].unicode() - u'0'), 1000000);
        ++end;
    }
    value = int(negative ? -number : number);
    pos = end;
    return true;
}

// The number of a text, 0 when it is none.
int NumberOf(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void TDlgAutoText::Preset(const QString& text)
{
    FLoading = true;
    const QChar kind = text.size() >= 2 && text[0] == u'{' ? text[1] : QChar();
    TPage page = pgCounter;
    switch (kind.unicode()) {
    case u'#': PresetCounter(text); break;
    case u'&':
    case u'%':
        page = pgDate;
        PresetDate(text);
        break;
    case u'!':
        page = pgTime;
        PresetTime(text);
        break;
    case u'/':
    case u'\\':
        page = pgWeek;
        PresetWeek(text);
        break;
    case u'?':
        page = pgRandom;
        PresetRandom(text);
        break;
    default: break;
    }
    FPages->setCurrentIndex(page);
    FLoading = false;
    UpdateEnabling();
    Compose();
}

void TDlgAutoText::PresetCounter(const QString& text)
{
    qsizetype pos = 2;
    if (pos < text.size() && text[pos] >= u'A' && text[pos] <= u'D') {
        FRBZaehler[size_t(text[pos].unicode() - u'A')]->setChecked(true);
        ++pos;
        if (pos < text.size() && (text[pos] == u'S' || text[pos] == u'E')) {
            (text[pos] == u'S' ? FRBStartwert : FRBEndwert)->setChecked(true);
            ++pos;
        }
        if (pos < text.size() && text[pos] >= u'2' && text[pos] <= u'9') {
            FCBZaehler->SetChecked(true);
            FIIZaehler->SetValue(text[pos].unicode() - u'0');
        }
    }
    const qsizetype last = text.size() - 1;
    if (const qsizetype plus = text.indexOf(u'+'); plus >= 0) {
        FCBOffset->SetChecked(true);
        FIIOffset->SetValue(NumberOf(QStringView(text).mid(plus + 1, std::max<qsizetype>(0, last - plus - 1))));
    } else if (const qsizetype minus = text.indexOf(u'-'); minus >= 0) {
        FCBOffset->SetChecked(true);
        FIIOffset->SetValue(NumberOf(QStringView(text).mid(minus, std::max<qsizetype>(0, last - minus))));
    }
}

void TDlgAutoText::PresetDate(const QString& text)
{
    FRGDatumQuelle->SetItemIndex(text[1] == u'%' ? 1 : 0);
    if (text.size() >= 3 && text[2] == u'}')
        return; // the standard format
    FRBDatumFormat->setChecked(true);
    for (TMyComboBox* box : FDateValues)
        box->SetItemIndex(0);
    for (TMyComboBox* box : FDateSeparators)
        box->SetText(QStringLiteral("(ohne)"));
    auto unitOf = [](QChar c) {
        switch (c.toUpper().unicode()) {
        case u'T': return 1;
        case u'M': return 2;
        case u'J': return 3;
        default: return 0;
        }
    };
    int counts[4] = {0, 0, 0, 0};
    int slot = 0; // the row: value, separator, value, separator, value
    qsizetype pos = 2;
    while (pos < text.size() && text[pos] != u'}') {
        const int unit = unitOf(text[pos]);
        if (unit) {
            const int valueSlot = slot % 2 == 0 ? slot : slot + 1;
            if (valueSlot > 4)
                break;
            qsizetype end = pos;
            while (end < text.size() && unitOf(text[end]) == unit)
                ++end;
            counts[unit] += int(end - pos);
            FDateValues[size_t(valueSlot / 2)]->SetItemIndex(unit);
            slot = valueSlot + 1;
            pos = end;
            int offset = 0;
            if (ReadOffset(text, pos, offset))
                FDateShifts[size_t(unit - 1)]->SetValue(offset);
            continue;
        }
        const QChar c = text[pos];
        QString separator;
        if (c == u'.' || c == u'/' || c == u'|')
            separator = c;
        else if (c == u'-' && !(pos + 1 < text.size() && IsAsciiDigit(text[pos + 1])))
            separator = QStringLiteral("-");
        else if (c == u'\\')
            separator = QStringLiteral("[Std]");
        else if (c == u' ')
            separator = QStringLiteral("[Lz]");
        else
            break; // not expected here
        const int separatorSlot = slot % 2 == 1 ? slot : slot + 1;
        if (separatorSlot > 3)
            break;
        FDateSeparators[size_t(separatorSlot / 2)]->SetText(separator);
        slot = separatorSlot + 1;
        ++pos;
    }
    FDateBoxes[0]->SetChecked(counts[1] > 1);
    FDateBoxes[1]->SetChecked(counts[2] == 2);
    FDateBoxes[2]->SetChecked(counts[2] == 3);
    FDateBoxes[3]->SetChecked(counts[2] == 4);
    FDateBoxes[4]->SetChecked(counts[3] > 2);
}

void TDlgAutoText::PresetTime(const QString& text)
{
    if (text.size() >= 3 && text[2] == u'}')
        return; // the standard format keeps the defaults
    for (TMyCheckBox* box : FTimeBoxes)
        box->SetChecked(false);
    FCBZeitTrenner->SetText(QStringLiteral("(ohne)"));
    const QString t = text.toLower();
    auto at = [&t](qsizetype i) { return i < t.size() ? t[i] : QChar(); };
    // The hour letter stands at the third place.
    qsizetype pos = 3;
    if (at(pos) == u'h') {
        FTimeBoxes[0]->SetChecked(true);
        ++pos;
    }
    int offset = 0;
    if (ReadOffset(t, pos, offset))
        FTimeShifts[0]->SetValue(offset);
    static const QString separators = QStringLiteral(":/\\|-; ");
    static const char* const items[7] = {":", "/", "\\", "|", "-", "[Std]", "[Lz]"};
    if (const qsizetype which = separators.indexOf(at(pos)); which >= 0 && at(pos) != QChar()) {
        FCBZeitTrenner->SetText(QString::fromLatin1(items[which]));
        ++pos;
    }
    ++pos; // the first minute letter
    if (at(pos) == u'm') {
        FTimeBoxes[1]->SetChecked(true);
        ++pos;
    }
    if (ReadOffset(t, pos, offset))
        FTimeShifts[1]->SetValue(offset);
    if (qsizetype s = t.indexOf(u's', pos); s >= 0) {
        FTimeBoxes[2]->SetChecked(true);
        pos = s + 1;
        if (at(pos) == u's') {
            FTimeBoxes[3]->SetChecked(true);
            ++pos;
        }
        if (ReadOffset(t, pos, offset))
            FTimeShifts[2]->SetValue(offset);
    }
    FRBZeitFormat->setChecked(true);
}

void TDlgAutoText::PresetWeek(const QString& text)
{
    FRGWocheQuelle->SetItemIndex(text[1] == u'\\' ? 1 : 0);
    if (text.size() >= 3 && text[2] == u'}')
        return;
    FRBWocheFormat->setChecked(true);
    for (TMyComboBox* box : FWeekValues)
        box->SetItemIndex(0);
    FCBWocheTrenner->SetText(QStringLiteral("(ohne)"));
    auto unitOf = [](QChar c) {
        switch (c.toUpper().unicode()) {
        case u'W': return 1;
        case u'J': return 2;
        default: return 0;
        }
    };
    int counts[3] = {0, 0, 0};
    int slot = 0; // value, separator, value
    qsizetype pos = 2;
    while (pos < text.size() && text[pos] != u'}') {
        const int unit = unitOf(text[pos]);
        if (unit) {
            const int valueSlot = slot % 2 == 0 ? slot : slot + 1;
            if (valueSlot > 2)
                break;
            qsizetype end = pos;
            while (end < text.size() && unitOf(text[end]) == unit)
                ++end;
            counts[unit] += int(end - pos);
            FWeekValues[size_t(valueSlot / 2)]->SetItemIndex(unit);
            slot = valueSlot + 1;
            pos = end;
            int offset = 0;
            if (ReadOffset(text, pos, offset))
                FWeekShifts[size_t(unit - 1)]->SetValue(offset);
            continue;
        }
        const QChar c = text[pos];
        QString separator;
        bool keepsBox = false;
        if (c == u'/' || c == u'|')
            separator = c;
        else if (c == u'-' && !(pos + 1 < text.size() && IsAsciiDigit(text[pos + 1])))
            separator = QStringLiteral("-");
        else if (c == u' ')
            separator = QStringLiteral("[Lz]");
        else if (c == u'.' || c == u'\\')
            keepsBox = true; // ends the value, the box stays as it is
        else
            break;
        if (slot > 1)
            break;
        if (!keepsBox)
            FCBWocheTrenner->SetText(separator);
        slot = 2;
        ++pos;
    }
    FWeekBoxes[0]->SetChecked(counts[1] > 1);
    FWeekBoxes[1]->SetChecked(counts[2] > 2);
}

void TDlgAutoText::PresetRandom(const QString& text)
{
    FCBZufallNullen->SetChecked(text.size() > 2 && text[2] == u'0');
    const qsizetype close = text.indexOf(u'}');
    bool ok = false;
    const int digits = QStringView(text).mid(2, close < 0 ? -1 : close - 2).toInt(&ok);
    FIIZufall->SetValue(ok ? digits : 3);
}
