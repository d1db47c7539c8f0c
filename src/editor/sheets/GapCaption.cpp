#include "editor/sheets/GapCaption.h"

#include <QPainter>
#include <QRegularExpression>

namespace {
constexpr int Spacing = 4;
}

TGapCaption::TGapCaption(const QString& caption, QWidget* buddy, QWidget* parent)
    : QWidget(parent), FCaption(caption), FBuddy(buddy)
{
    // The longest run of blanks holds the input.
    qsizetype gapStart = -1;
    qsizetype gapLength = 1;
    auto it = QRegularExpression(QStringLiteral(" {2,}")).globalMatch(caption);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() > gapLength) {
            gapStart = m.capturedStart();
            gapLength = m.capturedLength();
        }
    }
    if (gapStart < 0) {
        FPrefix = caption;
    } else {
        FPrefix = caption.left(gapStart);
        FSuffix = caption.mid(gapStart + gapLength);
    }
    FBuddy->setParent(this);
    PlaceBuddy();
}

QSize TGapCaption::sizeHint() const
{
    const QFontMetrics fm(font());
    const QSize buddy = FBuddy->size();
    int w = fm.horizontalAdvance(FPrefix) + Spacing + buddy.width();
    if (!FSuffix.isEmpty())
        w += Spacing + fm.horizontalAdvance(FSuffix);
    return {w, std::max(fm.height(), buddy.height())};
}

void TGapCaption::PlaceBuddy()
{
    const QFontMetrics fm(font());
    FBuddy->move(fm.horizontalAdvance(FPrefix) + Spacing, (height() - FBuddy->height()) / 2);
}

void TGapCaption::resizeEvent(QResizeEvent*)
{
    PlaceBuddy();
}

void TGapCaption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect r = rect();
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, FPrefix);
    if (!FSuffix.isEmpty()) {
        const int x = FBuddy->geometry().right() + 1 + Spacing;
        painter.drawText(QRect(x, 0, std::max(0, r.width() - x), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         FSuffix);
    }
}
