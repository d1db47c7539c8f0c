#pragma once
// The month pop-up of the date pickers: a borderless window holding a month calendar. Choosing a
// day closes it with OK and that day; Escape closes it as cancelled.
#include "base/ModalForm.h"

#include <QDate>

class QCalendarWidget;

class TDlgDatumMonat : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgDatumMonat(QWidget* parent = nullptr);

    QCalendarWidget* MonthCalendar1() const { return FCalendar; }
    QDate Date() const;
    void SetDate(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCalendarWidget* FCalendar;
};
