#include "editor/sheets/DatumMonatDlg.h"

#include "base/ControlServices.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

TDlgDatumMonat::TDlgDatumMonat(QWidget* parent)
    : TModalForm(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setObjectName(QStringLiteral("DlgDatumMonat"));
    // A thin border and a shadow, as pop-ups have.
    setWindowFlag(Qt::NoDropShadowWindowHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    FCalendar = new QCalendarWidget(this);
    FCalendar->setObjectName(QStringLiteral("MonthCalendar1"));
    FCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(FCalendar);
    setStyleSheet(QStringLiteral("TDlgDatumMonat { border: 1px solid palette(shadow); }"));
    // The user's choice of a day (a click, or Enter on a day) closes the pop-up.
    connect(FCalendar, &QCalendarWidget::clicked, this, [this] { done(mrOk); });
    connect(FCalendar, &QCalendarWidget::activated, this, [this] { done(mrOk); });
    adjustSize();

    FRoll = new QVariantAnimation(this);
    FRoll->setDuration(RollTime);
    connect(FRoll, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { ShowPart(v.toInt()); });
    connect(FRoll, &QVariantAnimation::finished, this, [this] {
        clearMask();
        if (FClosing) {
            FClosing = false;
            TModalForm::done(FPendingResult);
        }
    });
}

QDate TDlgDatumMonat::Date() const
{
    return FCalendar->selectedDate();
}

void TDlgDatumMonat::SetDate(const QDate& date)
{
    FCalendar->setSelectedDate(date);
}

bool TDlgDatumMonat::RollAnimated()
{
    return QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
}

int TDlgDatumMonat::ShownHeight() const
{
    return mask().isEmpty() ? height() : mask().boundingRect().bottom() + 1;
}

void TDlgDatumMonat::ShowPart(int h)
{
    // An empty mask would show the whole window: at least one line stays.
    setMask(QRegion(0, 0, width(), std::clamp(h, 1, height())));
}

void TDlgDatumMonat::Roll(bool open)
{
    FRoll->stop();
    FRoll->setStartValue(open ? 1 : ShownHeight());
    FRoll->setEndValue(open ? height() : 1);
    ShowPart(FRoll->startValue().toInt());
    FRoll->start();
}

void TDlgDatumMonat::showEvent(QShowEvent* event)
{
    TModalForm::showEvent(event);
    FClosing = false;
    if (RollAnimated())
        Roll(true);
}

void TDlgDatumMonat::done(int result)
{
    if (FClosing) {
        // Closed again while rolling up: the roll ends now, with the first result.
        FRoll->stop();
        FClosing = false;
        clearMask();
        TModalForm::done(FPendingResult);
        return;
    }
    if (!isVisible() || !RollAnimated()) {
        FRoll->stop();
        clearMask();
        TModalForm::done(result);
        return;
    }
    FClosing = true;
    FPendingResult = result;
    Roll(false);
}

void TDlgDatumMonat::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        done(mrCancel);
        event->accept();
        return;
    }
    TModalForm::keyPressEvent(event);
}
