#include "dialogs/DatumMonatDlg.h"

#include "base/ControlServices.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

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
}

QDate TDlgDatumMonat::Date() const { return FCalendar->selectedDate(); }

void TDlgDatumMonat::SetDate(const QDate& date)
{
    FCalendar->setSelectedDate(date);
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
