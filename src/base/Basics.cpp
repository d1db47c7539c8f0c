/*
 * Supplies small helpers for texts, numbers, rectangles, window placement, menu painting and
 * command-line switches. Most work on their arguments alone; shared state is limited to
 * FormatSettings, whose locale decides the sort order of SortStrings, and to the replacement
 * command line, which has to be set before a switch is looked up. The rectangle functions build on
 * each other: width and height feed the centring and aligning functions, and those feed the square
 * and aspect fits. The window functions first choose a reference rectangle and then move the
 * window's frame over it. The switch functions share one prefix search and differ in what they cut
 * from the parameter found.
 */
#include "base/Basics.h"

#include "base/GermanNumbers.h"

#include "platform/codepage/CodePage.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QCoreApplication>
#include <QIcon>
#include <QPainter>
#include <QWidget>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Number and date formats of the locale

namespace {

// A null character stands for an empty text; of a separator with several characters the first is
// kept.
QChar FirstChar(const QString& text)
{
    return text.isEmpty() ? QChar() : text.at(0);
}

} // namespace

TFormatSettings TFormatSettings::FromLocale(const QLocale& locale)
{
    TFormatSettings f;
    f.Locale = locale;
    f.ThousandSeparator = FirstChar(locale.groupSeparator());
    f.DecimalSeparator = FirstChar(locale.decimalPoint());
    f.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    // The short date shows the full year, as the short date formats of desktop systems do.
    if (!f.ShortDateFormat.contains(QLatin1String("yyyy")))
        f.ShortDateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // The first character that is neither a letter nor a quote counts as the date separator:
    // "dd.MM.yyyy" gives ".". A pattern without such a character leaves DateSeparator null.
    for (const QChar c : std::as_const(f.ShortDateFormat))
        if (!c.isLetter() && c != u'\'') {
            f.DateSeparator = c;
            break;
        }
    f.LongDateFormat = locale.dateFormat(QLocale::LongFormat);
    f.ShortTimeFormat = locale.timeFormat(QLocale::ShortFormat);
    f.LongTimeFormat = locale.timeFormat(QLocale::LongFormat);
    // Standalone names are the form a month has without a day beside it, which differs from the
    // form inside a date in some languages. Month m ends up at index m - 1.
    for (int month = 1; month <= 12; ++month) {
        f.ShortMonthNames.append(locale.standaloneMonthName(month, QLocale::ShortFormat));
        f.LongMonthNames.append(locale.standaloneMonthName(month, QLocale::LongFormat));
    }
    return f;
}

TFormatSettings TFormatSettings::ForProgram(const QLocale& locale)
{
    TFormatSettings f = FromLocale(locale);
    // The two separators are replaced after the locale has been read. The Locale member keeps its
    // own number rules, so numbers formatted directly through it do not get the German form.
    f.DecimalSeparator = GermanNumbers::DecimalComma;
    f.ThousandSeparator = GermanNumbers::GroupPoint;
    return f;
}

// Filled during static initialisation from the default locale of that moment; a later
// QLocale::setDefault does not change it by itself.
TFormatSettings FormatSettings = TFormatSettings::ForProgram(QLocale());

// ---------------------------------------------------------------------------------------------
// Text helpers

int CharAt(QStringView text, int position)
{
    // Position 1 is index 0. Positions count UTF-16 code units, so a character outside the basic
    // plane takes up two of them.
    if (position < 1 || position > text.size())
        return 0;
    return text[position - 1].unicode();
}

bool IsDigit(QChar c)
{
    // QChar::isDigit would also accept digits of other scripts, which the conversions here,
    // subtracting the code of "0", would turn into wrong values.
    return c >= u'0' && c <= u'9';
}

bool IsAllDigits(QStringView text)
{
    for (const QChar c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

int TrailingNumber(QStringView text)
{
    // Walks back from the end over the digits: for "Feld12" start stops at index 4 and the digits
    // from there give 12. Without digits start stays at the end, the second loop does not run and
    // the value is 0.
    qsizetype start = text.size();
    while (start > 0 && IsDigit(text[start - 1]))
        --start;
    long long value = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        // The range is tested after each digit, so the 64-bit value cannot overflow however long
        // the row of digits is. Leading zeros do no harm.
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > INT_MAX)
            return 0;
    }
    return int(value);
}

QString IncludeTrailingChar(const QString& text, QChar c)
{
    if (text.endsWith(c))
        return text;
    return text + c;
}

QString ExcludeTrailingChar(const QString& text, QChar c)
{
    if (text.endsWith(c))
        return text.left(text.size() - 1);
    return text;
}

QString RemoveChars(const QString& text, QStringView chars)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        if (!chars.contains(c))
            result.append(c);
    return result;
}

QString TrimText(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Other Unicode spaces, such as the no-break space, have higher codes and stay. In a text of
    // nothing but blanks first reaches last, and the result is empty.
    while (first < last && text[first].unicode() <= u' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= u' ')
        --last;
    return text.mid(first, last - first).toString();
}

QString ExtractSepField(const QString& text, int index, QChar separator)
{
    if (index < 0)
        return QString();
    // Empty fields are kept so that the numbering holds: in "a;;c" field 2 is "c" and field 1 is
    // empty.
    const QStringList fields = text.split(separator, Qt::KeepEmptyParts);
    if (index >= fields.size())
        return QString();
    return TrimText(fields[index]);
}

QString ExtractStrField(const QString& text, int part, const QString& separator)
{
    if (part < 1)
        return QString();
    // An empty separator would be found at the search position itself, so the loop below would
    // never advance; the whole text counts as part 1 instead.
    if (separator.isEmpty())
        return part == 1 ? text : QString();
    qsizetype start = 0;
    // Each round steps over one separator. For part 2 of "a--b--c" with "--" the separator is
    // found at 1, start becomes 3 and end becomes 4, which gives "b".
    for (int i = 1; i < part; ++i) {
        const qsizetype found = text.indexOf(separator, start);
        if (found < 0)
            return QString();
        start = found + separator.size();
    }
    const qsizetype end = text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

QString BarsToLineBreaks(const QString& text)
{
    QString result = text;
    result.replace(u'|', QLatin1String("\r\n"));
    return result;
}

QString LineBreaksToBlanks(const QString& text)
{
    QString result = text;
    // Once the text holds a CR LF, a "|" counts as an ordinary character and stays. Replacing CR
    // and dropping LF makes one blank of each pair, not two.
    if (result.contains(QLatin1String("\r\n"))) {
        result.replace(u'\r', u' ');
        result.remove(u'\n');
    } else {
        result.replace(u'|', u' ');
    }
    return result;
}

QString IfThenStr(bool flag, const QString& ifTrue, const QString& ifFalse)
{
    return flag ? ifTrue : ifFalse;
}

void SortStrings(TStrings& strings)
{
    // Text and object are copied together so that they move as a pair.
    struct Line {
        QString Text;
        void* Object;
    };
    const int count = strings.Count();
    if (count < 2)
        return;
    std::vector<Line> lines;
    lines.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        lines.push_back({strings.Get(i), strings.GetObject(i)});
    std::vector<void*> order;
    order.reserve(size_t(count));
    // The sort works on pointers into lines, so lines must be complete by now: adding to it later
    // could move its elements and leave the pointers dangling.
    for (Line& line : lines)
        order.push_back(&line);
    QCollator collator(FormatSettings.Locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QuickSortPointers(order, 0, count - 1, [&collator](void* a, void* b) {
        return collator.compare(static_cast<Line*>(a)->Text, static_cast<Line*>(b)->Text);
    });
    // Overwriting in place loses nothing, because the texts and objects are read from the copies
    // in lines. The update bracket groups the changes of the list into one.
    strings.BeginUpdate();
    for (int i = 0; i < count; ++i) {
        const Line& line = *static_cast<Line*>(order[size_t(i)]);
        strings.Put(i, line.Text);
        strings.PutObject(i, line.Object);
    }
    strings.EndUpdate();
}

namespace {

// Plain look-alike in code page 850 of characters the code page lacks; 0 when there is none.
char OemLookAlike(char16_t c)
{
    switch (c) {
    case 0x201A: return ',';
    case 0x201E:
    case 0x201C:
    case 0x201D: return '"';
    case 0x2018:
    case 0x2019: return '\'';
    case 0x2039: return '<';
    case 0x203A: return '>';
    case 0x2013:
    case 0x2014: return '-';
    case 0x02C6: return '^';
    case 0x02DC: return '~';
    case 0x2022: return char(0xFA); // middle dot
    case 0x0160: return 'S';
    case 0x0161: return 's';
    case 0x017D: return 'Z';
    case 0x017E: return 'z';
    case 0x0178: return 'Y';
    default: return 0;
    }
}

} // namespace

QByteArray StrToOem(QStringView text)
{
    // Each UTF-16 code unit gives exactly one byte, so the size is known beforehand. The buffer
    // starts uninitialised; both branches of the loop must therefore write their byte.
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const int b = CodePage::UnicodeToCp850(c);
        // A negative code means that the code page lacks the character; the look-alike is asked
        // for just then, so characters the page has are kept exactly.
        if (b >= 0) {
            result[i] = char(b);
        } else {
            const char alike = OemLookAlike(c);
            result[i] = alike ? alike : '?';
        }
    }
    return result;
}

QString SinglesToStr(const float* values, int count)
{
    QString result;
    if (!values || count <= 0)
        return result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        const float v = values[i];
        // Converting a float outside the 32-bit range to an integer is undefined, so such values
        // are caught before the cast. The bounds differ because 2147483648 is the first value too
        // large, while -2147483648 still fits.
        if (!std::isfinite(v) || v >= 2147483648.0f || v < -2147483648.0f) {
            result.append(u'?');
            continue;
        }
        // 65.9 is cut to 65 and gives "A". The step through the unsigned type defines the low byte
        // of negative values: -1 becomes 0xFFFFFFFF, and its byte 0xFF gives "ÿ".
        const auto code = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
        result.append(QChar(CodePage::Cp1252ToUnicode(static_cast<unsigned char>(code & 0xFF))));
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Number helpers

QString IntToStrZero(int value, int digits)
{
    // The absolute value is taken in 64 bits because that of INT_MIN does not fit an int.
    const QString plain = QString::number(std::llabs(value));
    QString result = value < 0 ? QStringLiteral("-") : QString();
    // The width counts digits without the sign: -5 with 3 digits becomes "-005". A number that is
    // already longer is not cut.
    const int width = std::min(digits, 255);
    if (width > plain.size())
        result.append(QString(width - plain.size(), u'0'));
    return result + plain;
}

QString IntToStrThousands(int value)
{
    return GermanNumbers::FormatInt(value, true);
}

int StrToIntThousandsDef(QStringView text, int defaultValue)
{
    // Works in two passes: the first gathers characters up to the first foreign one, the second
    // checks and converts them. "1.234 km" gathers "1234" and gives 1234; "12-3" gathers the
    // hyphen too, and the second pass then answers the default.
    QString collected;
    for (const QChar c : text) {
        if (c == GermanNumbers::GroupPoint)
            continue;
        if (!IsDigit(c) && c != u'-')
            break;
        collected.append(c);
    }
    // An optional leading minus, then at least one digit, within the integer range.
    qsizetype i = 0;
    const bool negative = collected.startsWith(u'-');
    if (negative)
        i = 1;
    // Reached with an empty text, a text that starts with a foreign character, or a lone "-".
    if (i >= collected.size())
        return defaultValue;
    long long value = 0;
    for (; i < collected.size(); ++i) {
        if (!IsDigit(collected[i]))
            return defaultValue;
        value = value * 10 + (collected[i].unicode() - u'0');
        // The limit is one above INT_MAX so that "-2147483648" gets through; the test after the
        // sign has been applied refuses the positive 2147483648.
        if (value > 2147483648LL)
            return defaultValue;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return defaultValue;
    return int(value);
}

int IfThenInt(bool flag, int ifTrue, int ifFalse)
{
    return flag ? ifTrue : ifFalse;
}

int IntMax(int a, int b)
{
    return a > b ? a : b;
}

int IntMin(int a, int b)
{
    return a < b ? a : b;
}

void IncSingle(float& value, float delta)
{
    value += delta;
}

void DecSingle(float& value, float delta)
{
    value -= delta;
}

bool DecAndCheckZero(int& counter)
{
    // The counter stays at INT_MIN once there, since decrementing it further would overflow. From
    // 2 the answer is false with 1 left; from 1 it is true with 0 left.
    if (counter > INT_MIN)
        --counter;
    return counter <= 0;
}

void DivModWord(std::uint32_t dividend, std::uint16_t divisor, std::uint16_t& quotient, std::uint16_t& remainder)
{
    // The divisor is tested first so that the division in the second test is never done with 0. A
    // quotient over 0xFFFF would be cut by the 16-bit result: 0xFFFFFFFF by 0xFFFF is 65537 and is
    // refused. Both results stay untouched when this raises.
    if (divisor == 0 || dividend / divisor > 0xFFFF)
        throw EDivByZero(QStringLiteral("Division durch Null"));
    quotient = std::uint16_t(dividend / divisor);
    remainder = std::uint16_t(dividend % divisor);
}

// ---------------------------------------------------------------------------------------------
// Rectangle helpers

int RectWidth(const TRect& r)
{
    // Right and Bottom lie just outside the rect: from 2 to 5 the width is 3. A rect with swapped
    // edges gives a negative width.
    return r.Right - r.Left;
}

int RectHeight(const TRect& r)
{
    return r.Bottom - r.Top;
}

TRect NormalizeRect(const TRect& r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

bool RectInRect(const TRect& inner, const TRect& outer)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right
        && inner.Bottom <= outer.Bottom;
}

namespace {

// Start of a length centred between two coordinates: their sum less the length, halved
// (rounded toward zero).
int CentredStart(int from, int to, int length)
{
    // Added in 64 bits, as two large coordinates could overflow an int. Between 0 and 10 a length
    // of 5 starts at 2, and a length of 15 starts at -2, outside the range.
    return int((static_cast<long long>(from) + to - length) / 2);
}

TRect SizedRect(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

} // namespace

TRect CenterRect(const TRect& source, const TRect& target)
{
    const int w = RectWidth(source);
    const int h = RectHeight(source);
    // Just the size of the source counts, not its position. A source larger than the target sticks
    // out on both sides.
    return SizedRect(CentredStart(target.Left, target.Right, w), CentredStart(target.Top, target.Bottom, h), w, h);
}

TRect AlignRectInRect(const TRect& source, const TRect& target, int horizontal, int vertical)
{
    const int w = RectWidth(source);
    const int h = RectHeight(source);
    int left = target.Left;
    // The codes run differently in the two directions: 1 is the far edge horizontally but the
    // middle vertically, and 2 is the reverse.
    if (horizontal == 1)
        left = target.Right - w;
    else if (horizontal == 2)
        left = CentredStart(target.Left, target.Right, w);
    int top = target.Top;
    if (vertical == 1)
        top = CentredStart(target.Top, target.Bottom, h);
    else if (vertical == 2)
        top = target.Bottom - h;
    return SizedRect(left, top, w, h);
}

TRect AlignSquareInRect(const TRect& rect, int horizontal, int vertical)
{
    const int side = std::min(RectWidth(rect), RectHeight(rect));
    return AlignRectInRect(SizedRect(0, 0, side, side), rect, horizontal, vertical);
}

TRect FitRectAspect(const TRect& source, const TRect& target)
{
    const double sw = RectWidth(source);
    const double sh = RectHeight(source);
    const int tw = RectWidth(target);
    const int th = RectHeight(target);
    if (sw <= 0 || sh <= 0)
        return CenterRect(TRect{}, target);
    int w, h;
    // Compares the aspect ratios by cross-multiplying, which needs no division by a target height
    // of 0. For a source of 200 by 100 in a target of 100 by 100, 10000 <= 20000 holds, so the
    // width becomes 100 and the height 50, and centring puts the top at 25.
    if (double(tw) * sh <= double(th) * sw) {
        w = tw;
        h = GpRound(tw * sh / sw);
    } else {
        h = th;
        w = GpRound(th * sw / sh);
    }
    return CenterRect(SizedRect(0, 0, w, h), target);
}

TPoint RotatePointInt(TPoint point, TPoint centre, double angle)
{
    return RotatePointCosSin(point, centre, std::cos(angle), std::sin(angle));
}

TPoint RotatePointCosSin(TPoint point, TPoint centre, double cosAngle, double sinAngle)
{
    const double dx = double(point.X) - centre.X;
    const double dy = double(point.Y) - centre.Y;
    // The offset is rounded before the centre is added, so equal offsets round alike wherever the
    // centre lies. As Y grows downwards, a positive angle turns clockwise on the screen: (10, 0)
    // turned about (0, 0) by a quarter turn goes to (0, 10).
    return {GpRound(centre.X + std::nearbyint(cosAngle * dx - sinAngle * dy)),
            GpRound(centre.Y + std::nearbyint(sinAngle * dx + cosAngle * dy))};
}

int RectHitZone(const TRect& rect, int x, int y, int tolerance, int borderWidth)
{
    // Widened to 64 bits so that adding or subtracting the tolerance cannot overflow at extreme
    // coordinates.
    const long long left = static_cast<long long>(rect.Left) - tolerance;
    const long long top = static_cast<long long>(rect.Top) - tolerance;
    const long long right = static_cast<long long>(rect.Right) + tolerance;
    const long long bottom = static_cast<long long>(rect.Bottom) + tolerance;
    if (x < left || x >= right || y < top || y >= bottom)
        return 0;
    // Gives 0 for the low border, 1 for the middle and 2 for the high border. The low border is
    // tested first, so it wins where a small rect makes the two overlap.
    const auto band = [borderWidth](long long v, long long low, long long high) {
        if (v <= low + borderWidth)
            return 0;
        if (v >= high - borderWidth)
            return 2;
        return 1;
    };
    // Row times three plus column, counted from 1. In a rect from 0 to 100 both ways with border 5
    // and no tolerance, the point (98, 50) is in row 1 and column 2, which gives 6.
    return band(y, top, bottom) * 3 + band(x, left, right) + 1;
}

// ---------------------------------------------------------------------------------------------
// Window placement, menu painting, keyboard state

namespace {

TRect FrameOf(const QWidget* form)
{
    return FromQRect(form->frameGeometry());
}

// Moves the window so that its frame is centred on the reference.
void CentreOn(QWidget* form, const TRect& reference)
{
    // For a window, move() places the frame including the title bar, so the frame's size has to be
    // centred, not that of the inner area.
    const QRect frame = form->frameGeometry();
    form->move(reference.Left + (RectWidth(reference) - frame.width()) / 2,
               reference.Top + (RectHeight(reference) - frame.height()) / 2);
}

bool IsSizeable(const QWidget* form)
{
    // setFixedSize sets both limits to the same size. A window fixed in one direction alone still
    // counts as sizeable.
    return form->minimumSize() != form->maximumSize();
}

} // namespace

void CenterFormOn(QWidget* form, int kind)
{
    if (!form)
        return;
    QWidget* reference = nullptr;
    // The fallbacks work by changing kind, so the order of these blocks matters: the owner and
    // active-window cases must come before the main-window test, and that one before the screen
    // test.
    if (kind == ckActiveForm) {
        reference = ActiveForm();
        if (!reference)
            kind = ckMainForm;
    } else if (kind == ckOwner) {
        reference = form->parentWidget() ? form->parentWidget()->window() : nullptr;
        if (!reference)
            kind = ckMainForm;
    }
    if (kind == ckMainForm) {
        reference = MainForm();
        if (!reference)
            kind = ckScreen;
    }
    if (kind == ckScreen)
        CentreOn(form, ScreenRect());
    else if (reference && kind >= ckMainForm && kind <= ckActiveForm)
        CentreOn(form, FrameOf(reference));
}

void CenterOnMainForm(QWidget* form)
{
    CenterOnMainForm(form, ScreenRect());
}

void CenterOnMainForm(QWidget* form, const TRect& screen)
{
    if (!form)
        return;
    QWidget* mainForm = MainForm();
    // The width tested is that of the screen passed in, which lets a caller decide the case with a
    // rect of its own.
    if (RectWidth(screen) >= 700 && mainForm) {
        CentreOn(form, FrameOf(mainForm));
        return;
    }
    if (IsSizeable(form)) {
        // resize() takes the size without the frame, so the frame's share is subtracted first:
        // with 16 pixels of frame on a 640 pixel screen the window becomes 624 wide and its frame
        // fills the screen.
        const QSize frameExtra = form->frameGeometry().size() - form->size();
        form->resize(RectWidth(screen) - frameExtra.width(), RectHeight(screen) - frameExtra.height());
    }
    // A window of fixed size gets here with its size unchanged and is just centred.
    CentreOn(form, screen);
}

namespace {

// A one-pixel edge: top and left in one colour, bottom and right in the other.
void DrawEdgeLines(QPainter& canvas, const TRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    const int w = RectWidth(r);
    const int h = RectHeight(r);
    if (w <= 0 || h <= 0)
        return;
    canvas.fillRect(QRect(r.Left, r.Top, w, 1), topLeft);
    canvas.fillRect(QRect(r.Left, r.Top, 1, h), topLeft);
    // Bottom and right are drawn last and so take the two corners shared with the other colour.
    // The -1 keeps the lines inside the rect, whose Right and Bottom lie outside it.
    canvas.fillRect(QRect(r.Left, r.Bottom - 1, w, 1), bottomRight);
    canvas.fillRect(QRect(r.Right - 1, r.Top, 1, h), bottomRight);
}

} // namespace

void DrawImageMenuItem(const QAction* item, QPainter& canvas, const TRect& rect, TOwnerDrawState state, QSize imageSize)
{
    if (!item)
        return;
    // A default-made QSize has the width -1, which would shift the columns; it counts as 0.
    const int imageWidth = imageSize.isValid() ? imageSize.width() : 0;
    // With Left 0 and images 16 wide the image column runs from 1 to 18 and the text starts at 20.
    // The extra pixels leave room for the edge around the image and a gap before the text.
    const TRect imageRect{rect.Left + 1, rect.Top, rect.Left + imageWidth + 2, rect.Bottom};
    const TRect textRect{imageRect.Right + 2, rect.Top, rect.Right, rect.Bottom};

    canvas.save();
    canvas.fillRect(ToQRect(textRect), canvas.brush());
    // Both flags take the "&" out of the text; hiding merely leaves out the underline of the
    // letter after it.
    const int mnemonic = (state & odNoAccel) ? Qt::TextHideMnemonic : Qt::TextShowMnemonic;
    canvas.drawText(ToQRect(textRect).adjusted(1, 0, 0, 0),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs | mnemonic,
                    item->text());
    if (!item->shortcut().isEmpty()) {
        const TRect shortCutRect{textRect.Left, textRect.Top, textRect.Right - 10, textRect.Bottom};
        canvas.drawText(ToQRect(shortCutRect), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                        item->shortcut().toString(QKeySequence::NativeText));
    }

    const QPalette palette = QApplication::palette();
    // The image column gets the menu's own background instead of the caller's brush, so a
    // selection colour covers just the text part.
    canvas.fillRect(ToQRect(imageRect), QApplication::palette("QMenu").color(QPalette::Window));
    if (imageWidth > 0 && !item->icon().isNull()) {
        const QColor light = palette.color(QPalette::Light);
        const QColor dark = palette.color(QPalette::Dark);
        // Dark at the top left looks sunken, light looks raised. The check is tested first, so a
        // checked item stays sunken while it is selected, and a disabled one is never raised.
        if (item->isChecked())
            DrawEdgeLines(canvas, imageRect, dark, light);
        else if (item->isEnabled() && (state & odSelected))
            DrawEdgeLines(canvas, imageRect, light, dark);
        const QPixmap image = item->icon().pixmap(imageSize, item->isEnabled() ? QIcon::Normal : QIcon::Disabled);
        canvas.drawPixmap(imageRect.Left + 1, imageRect.Top + 1, image);
    }
    canvas.restore();
}

TShiftState GetShiftState()
{
    return ShiftStateOf(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons());
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons)
{
    // Other modifiers, such as Meta, and further mouse buttons have no flag here and are dropped.
    TShiftState state = 0;
    if (keys & Qt::ShiftModifier)
        state |= ssShift;
    if (keys & Qt::ControlModifier)
        state |= ssCtrl;
    if (keys & Qt::AltModifier)
        state |= ssAlt;
    if (buttons & Qt::LeftButton)
        state |= ssLeft;
    if (buttons & Qt::RightButton)
        state |= ssRight;
    if (buttons & Qt::MiddleButton)
        state |= ssMiddle;
    return state;
}

// ---------------------------------------------------------------------------------------------
// Command-line switches

namespace {

// Optional, so that a replacement that is an empty list still counts as set and hides the
// program's own parameters.
std::optional<QStringList> gCommandLine;

} // namespace

void SetCommandLineParams(const QStringList& params)
{
    gCommandLine = params;
}

QStringList CommandLineParams()
{
    if (gCommandLine)
        return *gCommandLine;
    // QCoreApplication::arguments() needs an application object; before one exists the answer is
    // an empty list.
    if (!QCoreApplication::instance())
        return QStringList();
    return QCoreApplication::arguments().mid(1);
}

namespace {

// The result points into params and is valid just as long as that list. The functions below copy
// what they need before they return, so the temporary list of the one-argument forms lives long
// enough.
const QString* FindParam(const QString& prefix, const QStringList& params)
{
    // The first match in command-line order wins, and an empty prefix matches the first parameter.
    for (const QString& param : params)
        if (param.size() >= prefix.size()
            && QStringView(param).left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0)
            return &param;
    return nullptr;
}

} // namespace

bool HasParamPrefix(const QString& prefix)
{
    return HasParamPrefix(prefix, CommandLineParams());
}

bool HasParamPrefix(const QString& prefix, const QStringList& params)
{
    return FindParam(prefix, params) != nullptr;
}

QString GetParamValue(const QString& prefix)
{
    return GetParamValue(prefix, CommandLineParams());
}

QString GetParamValue(const QString& prefix, const QStringList& params)
{
    const QString* param = FindParam(prefix, params);
    // The prefix is cut off by length, so its letter case does not matter: "-Lang" on "-lang=DE"
    // gives "=DE". A parameter equal to the prefix gives an empty text, the same answer as a
    // missing one; HasParamPrefix tells the two apart.
    return param ? param->mid(prefix.size(), 256) : QString();
}

QString GetParamValueTrim(const QString& prefix)
{
    return GetParamValueTrim(prefix, CommandLineParams());
}

QString GetParamValueTrim(const QString& prefix, const QStringList& params)
{
    const QString* param = FindParam(prefix, params);
    // Cut first and trimmed afterwards, so leading blanks count towards the 255 characters.
    return param ? TrimText(QStringView(*param).mid(prefix.size(), 255)) : QString();
}
