// The month pop-up's roll: open downwards when shown, up before it closes, only when the desktop
// animates tooltips.
#include "editor/sheets/DatumMonatDlg.h"

#include "base/ControlServices.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The UI effects as the test wants them while it lives.
class Effects {
public:
    explicit Effects(bool on)
        : FGeneral(QApplication::isEffectEnabled(Qt::UI_General)),
          FTooltip(QApplication::isEffectEnabled(Qt::UI_AnimateTooltip))
    {
        QApplication::setEffectEnabled(Qt::UI_General, on);
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, on);
    }
    ~Effects()
    {
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, FTooltip);
        QApplication::setEffectEnabled(Qt::UI_General, FGeneral);
    }

private:
    bool FGeneral, FTooltip;
};

constexpr int Roll = TDlgDatumMonat::RollTime;

} // namespace

TEST(MonthPopUpRoll, RollsOpenAndUpWithTheResultOfTheFirstClose)
{
    Effects effects(true);
    ASSERT_TRUE(TDlgDatumMonat::RollAnimated());
    TDlgDatumMonat popup;
    popup.show();
    const int full = popup.height();
    EXPECT_LT(popup.ShownHeight(), full / 2) << "starts rolled up";
    QTRY_COMPARE_WITH_TIMEOUT(popup.ShownHeight(), full, Roll * 5);
    EXPECT_TRUE(popup.mask().isEmpty());

    // A day chosen: the pop-up rolls up, then closes with OK.
    popup.done(mrOk);
    EXPECT_TRUE(popup.isVisible());
    QTest::qWait(Roll / 2);
    if (popup.isVisible()) { // not yet closed on a slow machine
        EXPECT_LT(popup.ShownHeight(), full);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!popup.isVisible(), Roll * 5);
    EXPECT_EQ(popup.result(), mrOk);

    // Closed again while rolling up: at once, with the first result.
    popup.show();
    QTRY_COMPARE_WITH_TIMEOUT(popup.ShownHeight(), full, Roll * 5);
    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_TRUE(popup.isVisible());
    popup.done(mrOk);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.result(), mrCancel);
    EXPECT_TRUE(popup.mask().isEmpty());
}

TEST(MonthPopUpRoll, WithoutTheEffectItOpensAndClosesAtOnce)
{
    Effects effects(false);
    TDlgDatumMonat popup;
    popup.show();
    QApplication::processEvents();
    EXPECT_EQ(popup.ShownHeight(), popup.height());
    EXPECT_TRUE(popup.mask().isEmpty());
    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.result(), mrCancel);
}
