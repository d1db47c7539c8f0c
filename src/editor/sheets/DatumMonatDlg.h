#pragma once
// The month pop-up of the date pickers: a borderless window holding a month calendar. Choosing a
// day closes it with OK and that day; Escape closes it as cancelled.
//
// When the desktop animates tooltips (Qt's UI_AnimateTooltip effect, which needs the general UI
// effects on), the pop-up rolls open downwards when it is shown and rolls up before it closes,
// each in RollTime milliseconds; its result is the one of the first close. A second close while
// it rolls up ends the roll at once with that first result.
#include "base/ModalForm.h"

#include <QDate>

class QCalendarWidget;
class QVariantAnimation;

class TDlgDatumMonat : public TModalForm {
    Q_OBJECT
public:
    static constexpr int RollTime = 200;

    explicit TDlgDatumMonat(QWidget* parent = nullptr);

    QCalendarWidget* MonthCalendar1() const { return FCalendar; }
    QDate Date() const;
    void SetDate(const QDate& date);

    // Whether the pop-up rolls open and up (see above).
    static bool RollAnimated();
    // The height of the part shown while it rolls; the full height otherwise.
    int ShownHeight() const;

public Q_SLOTS:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Roll(bool open);
    void ShowPart(int height);

    QCalendarWidget* FCalendar;
    QVariantAnimation* FRoll = nullptr;
    bool FClosing = false;
    int FPendingResult = 0;
};
