// The area field dialog's own edge cases (the outline switch and Zurücksetzen, the order of its
// pages) and the label area dialog through the main window's command: margins and fill kept by
// Verwerfen, taken over by Übernehmen and given back by one undo, margins above 30 mm refused,
// the font choice, the captions.
#include "ControlDriver.h"
#include "DialogFixture.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/FraSchrift.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "dialogs/area/DlgBereichLayout.h"
#include "dialogs/area/DlgFeldFlaeche.h"
#include "dialogs/common/FraFuellung3.h"
#include "dialogs/common/FraRahmen3.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "editor/editing/MainCommands.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldFlaeche.h"
#include "text/FontInfo.h"

#include <QPushButton>

using namespace DialogTest;

namespace {


// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class AreaDialog : public DialogEditor {};

} // namespace

TEST_F(AreaDialog, TheOutlineSwitchWritesAtOnceAndZuruecksetzenRestoresFlagAndLine)
{
    auto* area = static_cast<TFeldFlaeche*>(AddExisting(ftFlaeche));
    // Flag, width and dash style are set before the dialog opens, so they are the state that
    // Zurücksetzen has to bring back.
    area->SetOutlineOn(true);
    area->Line().Width = 25;
    area->Line().DashStyle = 2;
    T.Doc.MarkSaved();
    // Taken after the setup, so the comparison at the end covers just what the dialog did.
    const QByteArray before = T.Data();
    // Filled inside the dialog and checked after it, so the last check also fails if the steps
    // never ran.
    bool checked = false;
    // Only stores the steps; they run later, inside EditCurrentField, while the dialog is open.
    TModalAnswers answers([&](TFieldDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Eigenschaften des Flächenfeldes:");
        QStringList pages = dialog.PageCaptions();
        EXPECT_EQ(pages, QStringList({"Rahmen + Füllung", "Feldschatten", "Lage + Größe des Feldes"}));
        auto* panel = dialog.findChild<TZanCheckPanel*>("CPRahmen");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->Checked());
        // Without a point the click would hit the middle of the widget. Five pixels from the left
        // edge aims at the tick box itself.
        QTest::mouseClick(panel->CheckBox(), Qt::LeftButton, {}, QPoint(5, panel->CheckBox()->height() / 2));
        EXPECT_FALSE(area->OutlineOn()) << "unticking clears the flag at once";
        // Another thickness as well, then back to the backup.
        auto* thickness = dialog.findChild<TFloatInput*>("FIDicke");
        ASSERT_NE(thickness, nullptr);
        // With the outline off the thickness may be locked, and typing would then not arrive.
        // Either way the width must be 25 again after Zurücksetzen.
        if (thickness->isEnabled())
            TypeInto(thickness, 4.5);
        // Zurücksetzen leaves the dialog open, so field and panel can both be checked before
        // Verwerfen closes it.
        ClickBar(dialog, TFraDlgButtons::acReset);
        EXPECT_TRUE(area->OutlineOn());
        EXPECT_FLOAT_EQ(area->Line().Width, 25);
        EXPECT_EQ(area->Line().DashStyle, 2);
        checked = panel->Checked();
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
    // The flag was already written to the field during the dialog, yet the result is Cancelled and
    // the data below equals the earlier bytes.
    EXPECT_EQ(Dispatch.EditCurrentField(0), TFieldDialogDispatch::Cancelled);
    EXPECT_TRUE(checked) << "the frame shows the restored switch";
    EXPECT_EQ(T.Data(), before);
}

TEST_F(AreaDialog, RotateWithTheFieldIsWrittenAtOnce)
{
    auto* area = static_cast<TFeldFlaeche*>(AddExisting(ftFlaeche));
    // Starts from true, so that the click has a definite direction: true becomes false.
    area->SetRotateWithField(true);
    TModalAnswers answers([&](TFieldDialog& dialog) {
        auto* box = dialog.findChild<TMyCheckBox*>("CBMitDrehen");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->Checked());
        box->click();
        // Checked before Übernehmen is clicked, which shows that the box writes to the field
        // directly and the button merely confirms it.
        EXPECT_FALSE(area->RotateWithField());
        ClickBar(dialog, TFraDlgButtons::acUebernehmen);
    });
    EXPECT_EQ(Dispatch.EditCurrentField(0), TFieldDialogDispatch::Accepted);
    EXPECT_FALSE(area->RotateWithField());
}

namespace {

// The label area dialog through "&Einzelnes Etikett" of the main window's commands.
class LabelAreaDialog : public DialogEditor {
protected:
    LabelAreaDialog()
    {
        // The current area is looked up when the command runs and not when the fixture is built.
        Cmd.LabelDialog = [this] { return LabelDialogHook(*State.CurrentArea(), &Window); };
        // This name comes back in the captions, as in "Layout: Etikett". It is set before
        // MarkSaved so that naming does not count as a change.
        T.Area()->Name = "Etikett";
        T.Doc.MarkSaved();
    }
    // Runs after each test, so no dialog instance is carried over to the next one.
    ~LabelAreaDialog() override { TDlgBereichLayout::FreeInstance(); }

    // Answers the label area dialog with the steps given.
    void OnDialog(std::function<void(TDlgBereichLayout&)> steps)
    {
        // The steps are copied into the hook, since it is called after OnDialog has returned. The
        // same hook serves messages that appear while the steps are still running.
        SetModalHook([this, steps](QDialog& window) {
            if (auto* dialog = qobject_cast<TDlgBereichLayout*>(&window)) {
                // Focus and key input go to the active window, so the dialog is made active before
                // the steps type into it.
                window.activateWindow();
                QApplication::setActiveWindow(&window);
                steps(*dialog);
                return;
            }
            // Keeps a message as "title|text" and closes it with OK. A test can then check both
            // parts in one string, such as the beginning "Fehlerhafter Wert!|".
            Messages << window.windowTitle() + "|" + window.accessibleDescription();
            window.done(mrOk);
        });
    }

    TMainCommands Cmd{T.Doc, State, Actions, Window};
    QStringList Messages;
};

// Holds the values in the order left, right, top, bottom, which is also the order of
// MarginInput(0) to MarginInput(3).
struct TMargins {
    float L, R, O, U;
};

// Returns a copy in tenths of a millimetre, so the old values outlast later changes to the area.
TMargins MarginsOf(const TLayoutBereich& area)
{
    return {area.MarginLeft, area.MarginRight, area.MarginTop, area.MarginBottom};
}

} // namespace

TEST_F(LabelAreaDialog, VerwerfenKeepsMarginsAndTheSameFillObject)
{
    TLayoutBereich& area = *T.Area();
    area.Fill().Active = true;
    // The address is kept to tell whether Verwerfen leaves the very same object in place and not
    // just an equal one.
    const TFillInfo* fill = &area.Fill();
    const QByteArray before = T.Data();
    OnDialog([&](TDlgBereichLayout& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Layout: Etikett");
        EXPECT_EQ(dialog.FontFrame()->AreaRadio()->text(), "wie Blatt");
        EXPECT_EQ(dialog.FontFrame()->TakeAreaButton()->text(), "Übernehme Blattschrift");
        // The margins in mm, as the area holds them in tenths.
        EXPECT_DOUBLE_EQ(dialog.MarginInput(0)->Value(), 3.0);
        EXPECT_DOUBLE_EQ(dialog.MarginInput(1)->Value(), 7.5);
        EXPECT_DOUBLE_EQ(dialog.MarginInput(2)->Value(), 2.0);
        EXPECT_DOUBLE_EQ(dialog.MarginInput(3)->Value(), 5.5);
        // Two margins, the font choice and the fill are all changed, so unchanged data at the end
        // means that each of them was dropped.
        EXPECT_TRUE(TypeInto(dialog.MarginInput(0), 12.5));
        EXPECT_TRUE(TypeInto(dialog.MarginInput(3), 0));
        dialog.FontFrame()->OwnRadio()->click();
        // The fill frame works on a copy of the area's fill.
        ASSERT_NE(dialog.FillFrame()->Fill(), nullptr);
        EXPECT_NE(dialog.FillFrame()->Fill(), fill);
        EXPECT_EQ(dialog.FillFrame()->CheckPanel()->Caption(), " Hintergrund-Füllung: ");
        // The click turns the copy from active to inactive while the area's own fill stays active;
        // the two checks below tell them apart.
        dialog.FillFrame()->CheckPanel()->CheckBox()->click();
        EXPECT_FALSE(dialog.FillFrame()->Fill()->Active);
        EXPECT_TRUE(area.Fill().Active);
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
    Cmd.DoLabel();
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(&area.Fill(), fill) << "the same fill object";
    // The margins are back at 30 and 55 tenths, although 12.5 mm and 0 had been typed.
    EXPECT_FLOAT_EQ(area.MarginLeft, 30);
    EXPECT_FLOAT_EQ(area.MarginBottom, 55);
    EXPECT_TRUE(area.UseSheetFont);
    EXPECT_EQ(T.Data(), before);
    EXPECT_EQ(T.Doc.UndoCount(), 0) << "the command drops its snapshot";
}

TEST_F(LabelAreaDialog, UebernehmenWritesMarginsFontChoiceAndFillAndOneUndoRestoresThem)
{
    TLayoutBereich& area = *T.Area();
    // The fill starts inactive, so one click in the dialog makes it active and the undo has
    // something to turn back.
    area.Fill().Active = false;
    T.Doc.MarkSaved();
    const TFillInfo* oldFill = &area.Fill();
    const QByteArray before = T.Data();
    // Copied now, because the same area is overwritten by Übernehmen.
    const TMargins old = MarginsOf(area);
    OnDialog([&](TDlgBereichLayout& dialog) {
        dialog.FillFrame()->CheckPanel()->CheckBox()->click();
        // The four inputs cover the range: 12.5 mm becomes 125 tenths, 30 mm is the largest value
        // still accepted and becomes 300, 0 stays 0, and 0.1 mm becomes 1.
        EXPECT_TRUE(TypeInto(dialog.MarginInput(0), 12.5));
        EXPECT_TRUE(TypeInto(dialog.MarginInput(1), 30));
        EXPECT_TRUE(TypeInto(dialog.MarginInput(2), 0));
        EXPECT_TRUE(TypeInto(dialog.MarginInput(3), 0.1));
        dialog.FontFrame()->OwnRadio()->click();
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    });
    Cmd.DoLabel();
    EXPECT_FLOAT_EQ(area.MarginLeft, 125);
    EXPECT_FLOAT_EQ(area.MarginRight, 300);
    EXPECT_FLOAT_EQ(area.MarginTop, 0);
    EXPECT_FLOAT_EQ(area.MarginBottom, 1);
    EXPECT_FALSE(area.UseSheetFont);
    // Only the addresses are compared. The old fill has been replaced, so its pointer must not be
    // followed any more.
    EXPECT_NE(&area.Fill(), oldFill) << "the edited copy became the area's fill";
    EXPECT_TRUE(area.Fill().Active);
    EXPECT_TRUE(T.Doc.Modified());
    // An ASSERT, since the undo below needs exactly this one entry.
    ASSERT_EQ(T.Doc.UndoCount(), 1);
    EXPECT_EQ(T.Doc.UndoActionName(), "Änderungen Etikett");
    T.Doc.PopUndo();
    // Fetched from the document again after the undo, as the earlier reference may no longer be
    // the area in use.
    TLayoutBereich& restored = *T.Area();
    EXPECT_FLOAT_EQ(restored.MarginLeft, old.L);
    EXPECT_FLOAT_EQ(restored.MarginRight, old.R);
    EXPECT_FLOAT_EQ(restored.MarginTop, old.O);
    EXPECT_FLOAT_EQ(restored.MarginBottom, old.U);
    EXPECT_TRUE(restored.UseSheetFont);
    EXPECT_FALSE(restored.Fill().Active);
    // The whole data is compared too, which catches anything the single checks above do not look
    // at.
    EXPECT_EQ(T.Data(), before);
}

TEST_F(LabelAreaDialog, AMarginAbove30MmIsRefusedAndTheDialogStays)
{
    TLayoutBereich& area = *T.Area();
    int stillOpen = 0;
    OnDialog([&](TDlgBereichLayout& dialog) {
        // TypeInto reports whether the value was taken. 31 mm is just over the limit of 30.
        EXPECT_FALSE(TypeInto(dialog.MarginInput(2), 31));
        // Lets a message that is still waiting in the event queue appear and be recorded by the
        // hook.
        QCoreApplication::processEvents();
        ASSERT_FALSE(Messages.isEmpty());
        EXPECT_TRUE(Messages.last().startsWith("Fehlerhafter Wert!|")) << Messages.last().toStdString();
        EXPECT_TRUE(Messages.last().contains("Der eingegebene Wert muss")) << Messages.last().toStdString();
        // Übernehmen with the text still in the input: refused again, the dialog stays.
        const int before = Messages.size();
        // Puts the focus back into the input, so the click on Übernehmen meets a value that is
        // still being edited.
        dialog.MarginInput(2)->Edit()->setFocus();
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_GT(Messages.size(), before);
        // Counted outside the dialog: the result is 1 only if the steps ran and the dialog was
        // still visible after the refusal.
        stillOpen += dialog.isVisible() ? 1 : 0;
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
    Cmd.DoLabel();
    EXPECT_EQ(stillOpen, 1);
    // Still the 20 tenths the area began with, so 31 mm never reached it.
    EXPECT_FLOAT_EQ(area.MarginTop, 20);
}

TEST_F(LabelAreaDialog, WithoutCustomizingTheCaptionNamesTheArea)
{
    TLayoutBereich& area = *T.Area();
    QString title;
    OnDialog([&](TDlgBereichLayout& dialog) {
        title = dialog.windowTitle();
        dialog.done(mrVerwerfen);
    });
    // Called directly and without a second argument, the dialog keeps its own caption
    // "Eigenschaften: "; through the command it reads "Layout: ". mrVerwerfen makes Execute return
    // false.
    EXPECT_FALSE(TDlgBereichLayout::Execute(area));
    EXPECT_EQ(title, "Eigenschaften: Etikett");
    int customized = 0;
    OnDialog([&](TDlgBereichLayout& dialog) { dialog.done(mrUebernehmen); });
    // The second argument is called once, with the same area that was passed in, and mrUebernehmen
    // makes Execute return true.
    EXPECT_TRUE(TDlgBereichLayout::Execute(area, [&](TDlgBereichLayout&, TLayoutBereich& a) {
        ++customized;
        EXPECT_EQ(&a, &area);
    }));
    EXPECT_EQ(customized, 1);
}

TEST_F(LabelAreaDialog, VerwerfenKeepsTheOwnFontUnchanged)
{
    TLayoutBereich& area = *T.Area();
    // The area has to use its own font, or the size input asserted below would not be enabled.
    area.UseSheetFont = false;
    area.OwnFont().Name = "Liberation Serif";
    area.OwnFont().Size = 12;
    OnDialog([&](TDlgBereichLayout& dialog) {
        TFloatInput* size = dialog.FontFrame()->SizeInput();
        ASSERT_TRUE(size->isEnabled());
        EXPECT_TRUE(TypeInto(size, 20));
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
    Cmd.DoLabel();
    // The typed 20 was dropped together with the dialog, so the size is still 12.
    EXPECT_FLOAT_EQ(area.OwnFont().Size, 12);
    // The same input again, this time with Übernehmen. It shows that the typed size does reach the
    // font, so the first check did not pass merely because typing had no effect.
    OnDialog([&](TDlgBereichLayout& dialog) {
        EXPECT_TRUE(TypeInto(dialog.FontFrame()->SizeInput(), 20));
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    });
    Cmd.DoLabel();
    EXPECT_FLOAT_EQ(area.OwnFont().Size, 20);
    EXPECT_EQ(area.OwnFont().Name, "Liberation Serif");
}
