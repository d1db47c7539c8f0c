// The element fill pop-up on a pattern's element fill: the colour list (delete only above two
// colours, dragging a column, inserting before the current colour), the kinds writing into the
// fill, the place under its box at the screen's right edge, and hiding at a click outside.
#include "FillTestSupport.h"
#include "controls/ExpandBox.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/fill/FrmPatternFill.h"
#include "drawing/PatternFills.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

using namespace FillTest;

namespace {

// Drives the real pop-up against a fill and an expand box that the fixture owns. The colour dialog
// is replaced by a function that answers from Chosen, so no modal window opens; tests act on the
// pop-up's frame and then read the result from Fill, Changes and ColourDialogs.
class PatternFillPopup : public FillFixture {
protected:
    PatternFillPopup()
    {
        Host.setGeometry(40, 40, 300, 80);
        Box = new TExpandBox(&Host);
        Box->setGeometry(10, 10, 120, 24);
        Host.show();
        // The two colours differ in their red byte, so a test can tell from the list alone which
        // entry was moved, inserted or deleted.
        Fill.Kind = pfkColorList;
        Fill.SetColor(0, 0xFF110000);
        Fill.SetColor(1, 0xFF220000);
        Chosen = {};
        // ChooseColour is static and the lambda captures this fixture, so it must not stay
        // installed after the test; the destructor puts the saved one back.
        TFraPatternFill::ChooseColour = [this](TColor& colour, std::uint8_t& alpha) {
            ++ColourDialogs;
            // Zero stands for a cancelled dialog, so a test cannot choose the colour 0x00000000
            // this way. The call is counted before this check, so cancelled dialogs count too.
            if (!Chosen)
                return false;
            SplitARGB(Chosen, alpha, colour);
            return true;
        };
    }
    ~PatternFillPopup() override
    {
        // ShowFor was given pointers to Box and Fill, so the pop-up goes here, while both still
        // exist; members are destroyed only after this body.
        TFrmPatternFill::FreeInstance();
        TFraPatternFill::ChooseColour = SavedChooser;
    }
    TFrmPatternFill& Open(bool withColourList = true, const QString& ext = QString())
    {
        // No handler is connected to the box's OnOpen here, so the click changes the box's state
        // and ShowFor has to be called by hand.
        Box->Click();
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        popup->ShowFor(
            Box, &Fill, [this](TFraPatternFill*) { ++Changes; }, withColourList, ext);
        return *popup;
    }
    std::vector<ARGB> Colours() const { return Fill.ColorList(); }

    // Member initialisers run before the constructor's body, so this copies the chooser that was
    // in place before the fixture's own replaced it.
    const std::function<bool(TColor&, std::uint8_t&)> SavedChooser = TFraPatternFill::ChooseColour;
    QWidget Host;
    TExpandBox* Box = nullptr;
    // Hides the Fill() method of FillFixture: the tests here edit this element fill, not the fill
    // of the area field.
    TPatternFill Fill;
    ARGB Chosen = 0;
    int ColourDialogs = 0;
    int Changes = 0;
};

} // namespace

TEST_F(PatternFillPopup, DeleteOnlyAboveTwoColours)
{
    TFraPatternFill* frame = Open().Frame();
    EXPECT_TRUE(frame->KindButton(pfkColorList)->isChecked());
    EXPECT_EQ(frame->Colours()->columnCount(), 2);
    EXPECT_EQ(frame->Colours()->horizontalHeaderItem(1)->text(), "2.");
    EXPECT_FALSE(frame->DeleteButton()->isEnabled());
    // Called directly because the disabled button would swallow a click: the handler itself must
    // also refuse to go below two colours.
    frame->BtnColorDeleteClick();
    EXPECT_EQ(Fill.ColorCount(), 2);

    Chosen = 0x80336699;
    QTest::mouseClick(frame->AppendButton(), Qt::LeftButton);
    EXPECT_EQ(Colours(), (std::vector<ARGB>{0xFF110000, 0xFF220000, 0x80336699}));
    EXPECT_EQ(frame->CurrentColumn(), 2);
    EXPECT_TRUE(frame->DeleteButton()->isEnabled());
    EXPECT_EQ(Changes, 1);

    // A cancelled colour dialog adds nothing.
    Chosen = 0;
    QTest::mouseClick(frame->AppendButton(), Qt::LeftButton);
    EXPECT_EQ(Fill.ColorCount(), 3);
    EXPECT_EQ(ColourDialogs, 2);

    frame->Colours()->setCurrentCell(0, 0);
    // Deleting column 0 of three leaves two, so the button is disabled again, and the colour that
    // moves up into column 0 becomes the current one.
    QTest::mouseClick(frame->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(Colours(), (std::vector<ARGB>{0xFF220000, 0x80336699}));
    EXPECT_EQ(frame->CurrentColour()->GetARGB(), 0xFF220000u);
    EXPECT_FALSE(frame->DeleteButton()->isEnabled());
    EXPECT_EQ(Changes, 2);
}

TEST_F(PatternFillPopup, DraggingColumnOneOntoThreeMovesItsColour)
{
    Fill.AddColor(0xFF330000);
    Fill.AddColor(0xFF440000);
    TFraPatternFill* frame = Open().Frame();
    ASSERT_EQ(frame->Colours()->columnCount(), 4);
    // Moves the header section as a drag would, from visual place 0 to 2: 11, 22, 33, 44 becomes
    // 22, 33, 11, 44.
    frame->Colours()->horizontalHeader()->moveSection(0, 2);
    EXPECT_EQ(Colours(), (std::vector<ARGB>{0xFF220000, 0xFF330000, 0xFF110000, 0xFF440000}));
    EXPECT_EQ(Changes, 1);
    // The grid shows the new order in its natural column order, the moved colour current.
    QHeaderView* header = frame->Colours()->horizontalHeader();
    for (int i = 0; i < 4; ++i) {
        // The cells are rewritten in the new order, so the header must return to its natural one;
        // otherwise the move would show twice.
        EXPECT_EQ(header->visualIndex(i), i);
        EXPECT_EQ(frame->Colours()->item(0, i)->data(Qt::UserRole).toUInt(), Colours()[std::size_t(i)]);
    }
    EXPECT_EQ(frame->CurrentColumn(), 2);
    EXPECT_EQ(frame->CurrentColour()->GetARGB(), 0xFF110000u);
}

TEST_F(PatternFillPopup, InsertPutsTheColourBeforeTheCurrentOneAndShowsIt)
{
    TFraPatternFill* frame = Open().Frame();
    frame->Colours()->setCurrentCell(0, 1);
    EXPECT_EQ(frame->CurrentColour()->GetARGB(), 0xFF220000u);
    Chosen = 0xFF00AA00;
    QTest::mouseClick(frame->InsertButton(), Qt::LeftButton);
    EXPECT_EQ(Colours(), (std::vector<ARGB>{0xFF110000, 0xFF00AA00, 0xFF220000}));
    EXPECT_EQ(frame->CurrentColumn(), 1);
    EXPECT_EQ(frame->CurrentColour()->GetARGB(), 0xFF00AA00u);
    EXPECT_EQ(Changes, 1);

    // A double click edits the colour under the cursor.
    Chosen = 0x40123456;
    frame->CBCurrentColorBtnClick();
    EXPECT_EQ(Fill.GetColor(1), 0x40123456u);
    EXPECT_EQ(frame->CurrentColour()->GetARGB(), 0x40123456u);
}

TEST_F(PatternFillPopup, KindsAndOptionsWriteIntoTheFill)
{
    TFrmPatternFill& popup = Open();
    TFraPatternFill* frame = popup.Frame();
    QTest::mouseClick(frame->KindButton(pfkHatch), Qt::LeftButton);
    EXPECT_EQ(Fill.Kind, pfkHatch);
    EXPECT_TRUE(frame->Rows().PnSchraffur->Enabled());
    EXPECT_FALSE(frame->ColourPanel()->Enabled());
    QTest::mouseClick(frame->KindButton(pfkNone), Qt::LeftButton);
    EXPECT_EQ(Fill.Kind, pfkNone);
    QTest::mouseClick(frame->KindButton(pfkColorList), Qt::LeftButton);
    // Aims 6 pixels from the left edge, at the check mark, instead of the widget's centre, which
    // mouseClick takes by default.
    QTest::mouseClick(frame->RandomBox(), Qt::LeftButton, {}, QPoint(6, frame->RandomBox()->height() / 2));
    EXPECT_TRUE(Fill.RandomOrder);
    // One report per click: hatch, none, colour list and the random order box.
    EXPECT_EQ(Changes, 4);
    EXPECT_EQ(frame->RandomBox()->text(), "Zufällig Reihenfolge");
    EXPECT_EQ(frame->KindButton(pfkColorList)->text(), "einfarbig mit wechelnden Farben:");

    // The opener sets its options up with the updating flag: no writes, no reports.
    popup.SetUpdating(true);
    popup.ExtInfo1()->show();
    popup.ExtInfo1()->setChecked(true);
    QTest::mouseClick(frame->KindButton(pfkGradient), Qt::LeftButton);
    popup.SetUpdating(false);
    EXPECT_EQ(Fill.Kind, pfkColorList);
    EXPECT_EQ(Changes, 4);
}

TEST_F(PatternFillPopup, HeightsFollowTheColourListAndTheExtraColour)
{
    // The extra colour row accounts for 306 - 275 = 31 pixels, the colour list for 275 - 136 =
    // 139. The same pop-up instance serves all three calls, so each must undo the layout of the
    // one before.
    EXPECT_EQ(Open(true, "Innere Farbe:").height(), 306);
    EXPECT_EQ(TFrmPatternFill::Instance()->Frame()->ExtColorLabel()->text(), "Innere Farbe:");
    EXPECT_EQ(Open(true).height(), 275);
    EXPECT_TRUE(TFrmPatternFill::Instance()->Frame()->ExtColorPanel()->isHidden());
    TFrmPatternFill& plain = Open(false);
    EXPECT_EQ(plain.height(), 136);
    EXPECT_EQ(plain.width(), 449);
    EXPECT_TRUE(plain.Frame()->KindButton(pfkColorList)->isHidden());
}

TEST_F(PatternFillPopup, OpensUnderItsBoxAndRightAlignedAtTheScreenEdge)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TFrmPatternFill& popup = Open();
    EXPECT_EQ(popup.pos(), Box->mapToGlobal(QPoint(0, Box->height())));
    popup.hide();

    // A box near the right edge of the screen (800 pixels wide offscreen).
    Host.move(screen.right() - 200, 40);
    QCoreApplication::processEvents();
    Open();
    const QPoint boxRight = Box->mapToGlobal(QPoint(Box->width(), Box->height()));
    // QRect::right() is left + width - 1, hence the + 1. On an 800 pixel screen the box starts
    // near 609, and 609 + 449 would pass the edge, so the right sides are aligned instead.
    EXPECT_EQ(popup.geometry().right() + 1, boxRight.x());
    EXPECT_EQ(popup.y(), boxRight.y());
    EXPECT_LE(popup.geometry().right(), screen.right());
}

// A real click outside, which Qt answers by hiding the pop-up, is made on the X server in
// FillScreenTest; here the deactivation itself.
TEST_F(PatternFillPopup, DeactivationHidesItAndClosesTheBoxUnlessTheMouseIsOverIt)
{
    TFrmPatternFill& popup = Open();
    ASSERT_TRUE(popup.isVisible());
    EXPECT_TRUE(Box->IsOpen());
    // FormDeactivate depends on where the mouse is. Over the box it leaves the box open, because
    // the click that follows toggles it; closed already, it would open again.
    QCursor::setPos(Box->mapToGlobal(QPoint(Box->width() / 2, Box->height() / 2)));
    popup.FormDeactivate();
    EXPECT_FALSE(popup.isVisible());
    // The click that went to the box closes it itself.
    EXPECT_TRUE(Box->IsOpen());
    Box->Click();
    EXPECT_FALSE(Box->IsOpen());

    Open();
    // Inside the 300 by 80 host but clear of the box, which ends at x 130 and y 34, so no click on
    // the box will follow and deactivation must close it.
    QCursor::setPos(Host.mapToGlobal(QPoint(280, 70)));
    popup.FormDeactivate();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(Box->IsOpen());
    EXPECT_EQ(Box->ButtonGlyph(), TExpandBox::GlyphClosed);
}
