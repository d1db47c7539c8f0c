/*
 * Paints text labels by hand with QPainter and keeps their size in step with the text. Setters
 * that affect the measured text go through the virtual AdjustBounds, which measures with TextSize
 * and resizes the label while automatic size is on. paintEvent first calls PaintBackground, which
 * returns the rectangle left for the text, then moves that rectangle for the layout and passes it
 * to DrawText. TInfoLabel overrides these steps to add a frame, an indent and shortening, while
 * TFormatLabel works through the caption alone.
 */
#include "controls/InfoLabel.h"

#include "base/FormatStr.h"

#include <QEvent>
#include <QPainter>

// --- TCustomLabel --------------------------------------------------------------------------------

TCustomLabel::TCustomLabel(QWidget* parent) : QWidget(parent)
{
    resize(65, 17);
}

void TCustomLabel::SetCaption(const QString& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    AdjustBounds();
    update();
}

void TCustomLabel::SetAlignment(TCaptionAlignment value)
{
    FAlignment = value;
    update();
}

void TCustomLabel::SetLayout(TTextLayout value)
{
    FLayout = value;
    update();
}

void TCustomLabel::SetWordWrap(bool value)
{
    FWordWrap = value;
    AdjustBounds();
    update();
}

void TCustomLabel::SetAutoSize(bool value)
{
    FAutoSize = value;
    AdjustBounds();
    update();
}

void TCustomLabel::SetShowAccelChar(bool value)
{
    FShowAccelChar = value;
    AdjustBounds();
    update();
}

void TCustomLabel::SetTransparent(bool value)
{
    FTransparent = value;
    // An opaque label fills its whole rectangle in PaintBackground, so Qt need not erase it first;
    // a transparent one needs what lies behind it painted.
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    update();
}

void TCustomLabel::SetColor(TColor value)
{
    FColor = value;
    update();
}

void TCustomLabel::SetFontColor(TColor value)
{
    FFontColor = value;
    update();
}

QString TCustomLabel::DisplayText() const
{
    // A lone accelerator mark shows nothing, just like an empty caption; the added blank gives
    // TextSize something to measure, so an auto-sized label keeps the height of a text line.
    if (FCaption.isEmpty() || (FShowAccelChar && FCaption == QStringLiteral("&")))
        return FCaption + QLatin1Char(' ');
    return FCaption;
}

int TCustomLabel::TextFlags() const
{
    int flags = Qt::TextExpandTabs;
    flags |= FAlignment == taLeftJustify ? Qt::AlignLeft
        : FAlignment == taRightJustify   ? Qt::AlignRight
                                         : Qt::AlignHCenter;
    if (FWordWrap)
        flags |= Qt::TextWordWrap;
    else
        flags |= Qt::TextSingleLine;
    if (FShowAccelChar)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

QSize TCustomLabel::TextSize(int width) const
{
    const QFontMetrics metrics(font());
    // Without word wrap the given width is ignored and the bounds are practically unlimited; with
    // it, a width of 0 is raised to 1.
    const QRect bounds(0, 0, FWordWrap ? std::max(width, 1) : 100000, 100000);
    const QRect r =
        metrics.boundingRect(bounds, TextFlags() & ~(Qt::AlignRight | Qt::AlignHCenter), ScreenLines(DisplayText()));
    return QSize(r.width(), r.height());
}

QSize TCustomLabel::sizeHint() const
{
    return TextSize(width());
}

void TCustomLabel::AdjustBounds()
{
    if (!FAutoSize)
        return;
    const QSize text = TextSize(width());
    // Wrapped text keeps the width it was measured at, so only the height follows it.
    resize(FWordWrap ? width() : text.width(), text.height());
}

void TCustomLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}

QRect TCustomLabel::PaintBackground(QPainter& painter)
{
    if (!FTransparent)
        painter.fillRect(rect(), QColorOf(FColor));
    return rect();
}

void TCustomLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    QRect r = PaintBackground(painter);
    const int flags = TextFlags();
    // TextFlags sets no vertical alignment, so the layout is done by moving the rectangle. With 40
    // pixels of height and a text 16 high, 24 are free: tlBottom moves it down by 24, tlCenter by
    // 12. A text higher than the label makes the free space negative and can start above the
    // rectangle.
    if (FLayout != tlTop) {
        const int height = TextSize(r.width()).height();
        const int free = r.height() - height;
        r.translate(0, FLayout == tlBottom ? free : free / 2);
        r.setHeight(height);
    }
    DrawText(painter, r, flags);
}

void TCustomLabel::DrawText(QPainter& painter, const QRect& rect, int flags)
{
    const QString text = ScreenLines(DisplayText());
    if (!isEnabled()) {
        DrawEmbossedText(painter, rect, flags, text);
        return;
    }
    painter.setPen(QColorOf(FFontColor));
    painter.drawText(rect, flags, text);
}

// --- TInfoLabel ----------------------------------------------------------------------------------

namespace {

// The border of an edit box.
const QColor EditBorder(0x7A, 0x7A, 0x7A);

} // namespace

TInfoLabel::TInfoLabel(QWidget* parent) : TCustomLabel(parent)
{
    SetColor(clWhite);
    SetShowAccelChar(false);
    SetAutoSize(false);
    SetLayout(tlCenter);
}

void TInfoLabel::SetIndent(int value)
{
    if (value == FIndent)
        return;
    FIndent = value;
    AdjustBounds();
    update();
}

void TInfoLabel::AdjustBounds()
{
    // The test is repeated here because the widening below must not happen when the base method
    // returns early.
    if (!AutoSize())
        return;
    TCustomLabel::AdjustBounds();
    resize(width() + 2 * FIndent, height());
}

bool TInfoLabel::IsPath(const QString& text)
{
    // "C:\a" is a path by its second and third characters, "C:/a" is not; for a text too short,
    // mid returns less and does not match.
    if (text.startsWith(QStringLiteral("\\\\")) || text.mid(1, 2) == QStringLiteral(":\\"))
        return text.contains(QLatin1Char('\\'));
    return text.startsWith(QLatin1Char('/'));
}

QString TInfoLabel::ShortenedText(const QString& text, int width) const
{
    const QFontMetrics metrics(font());
    return IsPath(text) ? PathEllipsis(metrics, text, width) : EndEllipsis(metrics, text, width);
}

QRect TInfoLabel::PaintBackground(QPainter& painter)
{
    if (Transparent())
        return rect();
    // The look of an edit box: a thin frame round the label's colour.
    painter.fillRect(rect(), QColorOf(Color()));
    painter.setPen(EditBorder);
    // With a one-pixel pen drawRect reaches one pixel further right and down than its rectangle,
    // hence the reduction.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // paintEvent uses this inner rectangle as the text area, which keeps text and clipping off the
    // frame.
    return rect().adjusted(1, 1, -1, -1);
}

void TInfoLabel::DrawText(QPainter& painter, const QRect& rect, int flags)
{
    const QRect r = rect.adjusted(FIndent, 0, -FIndent, 0);
    painter.save();
    painter.setClipRect(rect);
    // Auto-sized or wrapped text is drawn in full; only one-line text in a fixed size is
    // shortened. A framed label 65 wide with an indent of 2 leaves 65 - 2 - 4 = 59 pixels for it.
    if (AutoSize() || WordWrap()) {
        TCustomLabel::DrawText(painter, r, flags);
    } else {
        const QString text = ShortenedText(ScreenLines(DisplayText()), r.width());
        if (isEnabled()) {
            painter.setPen(QColorOf(FontColor()));
            painter.drawText(r, flags, text);
        } else
            DrawEmbossedText(painter, r, flags, text);
    }
    painter.restore();
}

// --- TFormatLabel --------------------------------------------------------------------------------

TFormatLabel::TFormatLabel(QWidget* parent) : TCustomLabel(parent)
{
    SetShowAccelChar(false);
    SetLayout(tlCenter);
}

void TFormatLabel::SetFormat(const QString& value)
{
    if (value == FFormat)
        return;
    // Kept apart from the caption, which SetValues overwrites, so the same format can be filled
    // again and again.
    FFormat = value;
    SetCaption(value);
}

void TFormatLabel::SetValues(const QVariantList& values)
{
    // FormatStr runs before SetCaption, so when it throws, the old caption is still there until a
    // handler replaces it.
    try {
        SetCaption(FormatStr(FFormat, values));
    } catch (const EConvertError& error) {
        SetCaption(error.Message());
    } catch (...) {
        SetCaption(QStringLiteral("?FEH?"));
    }
}
