// The picture field dialog's own rules: the delayed rebuild of the vignette inputs, the enabling
// of "Verlaufsbreite:" by the shape, "CBAlignPic" stored only with Übernehmen, a new field
// running the picture dialog first, pages without area, and no rebuild after the dialog closed.
#include "ChildWidget.h"
#include "DialogFixture.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "dialogs/picture/DlgBilder.h"
#include "dialogs/picture/DlgFeldBild.h"
#include "dialogs/picture/FraBild.h"
#include "drawing/BildInfo.h"
#include "drawing/BlendInfo.h"
#include "fields/FeldBild.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace DialogTest;

namespace {

// Each test hands its steps to Run, which plays them while the dialog is modal. Checks inside the
// steps see the field during editing; checks after Run see what the closing button left behind.
class PictureFieldDialog : public DialogEditor {
protected:
    // Runs the dialog of the current field with the steps; the steps leave it.
    TFieldDialogDispatch::TOutcome Run(const std::function<void(TDlgFeldBild&)>& steps)
    {
        // The object has to live until EditCurrentField returns, because the steps are called from
        // inside that call. The cast is unchecked, so Run may only be used while the current field
        // is a picture field.
        TModalAnswers answers([&](TFieldDialog& d) { steps(static_cast<TDlgFeldBild&>(d)); });
        return Dispatch.EditCurrentField(0);
    }
    static void Tick(TDlgFeldBild& d, const char* name)
    {
        auto* box = Child<QCheckBox>(d, name);
        // A check box reacts to clicks on its indicator and text, not on empty space to the right
        // of them. Six pixels from the left edge at half height hits the indicator whatever the
        // width. The click toggles, so the result depends on the state before it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
};

} // namespace

TEST_F(PictureFieldDialog, TypedCoverageRebuildsOnceAfterTheLastKey)
{
    auto* field = static_cast<TFeldBild*>(AddExisting(ftBild));
    field->Picture().Vignette = true;
    // Transparency gets a value of its own, different from the coverage, so the later checks for
    // 10 show that typing a coverage leaves it alone.
    field->Picture().SetTransparenz(10);
    field->Picture().SetDeckung(80);
    Run([&](TDlgFeldBild& d) {
        TFraBild* frame = d.PictureFrame();
        auto* coverage = Child<TIntInput>(d, "IIDeckung");
        QLineEdit* edit = coverage->Edit();
        edit->setFocus();
        edit->selectAll();
        // The count is taken as a base after opening, so rebuilds done while the dialog loaded do
        // not matter; the checks below only look at the difference.
        const int before = frame->Rebuilds();
        QTest::keyClick(edit, Qt::Key_3);
        QTest::qWait(200);
        QTest::keyClick(edit, Qt::Key_0);
        // With everything selected, the first key replaces 80 and the second makes it 30. The
        // field is checked without any wait, so the value has to be written by the key itself and
        // only the rebuild is delayed.
        EXPECT_EQ(field->Picture().Deckung(), 30) << "written while typing";
        EXPECT_EQ(field->Picture().Transparenz(), 10);
        // The second key came 200 ms after the first, so this wait ends about 500 ms after the
        // first key but only 300 ms after the second. A delay that was not restarted by the second
        // key would be due by now. The next wait reaches 700 ms after the last key, past the
        // delay, and the one after that would reveal a second rebuild.
        QTest::qWait(300);
        EXPECT_EQ(frame->Rebuilds(), before) << "500 ms after the last key, not the first";
        EXPECT_TRUE(frame->RebuildPending());
        QTest::qWait(400);
        EXPECT_EQ(frame->Rebuilds(), before + 1);
        EXPECT_FALSE(frame->RebuildPending());
        QTest::qWait(600);
        EXPECT_EQ(frame->Rebuilds(), before + 1) << "once";
        ClickBar(d, TFraDlgButtons::acUebernehmen);
    });
    EXPECT_EQ(field->Picture().Deckung(), 30);
    EXPECT_EQ(field->Picture().Transparenz(), 10);
}

TEST_F(PictureFieldDialog, ShapesEnableTheFadeWidths)
{
    auto* field = static_cast<TFeldBild*>(AddExisting(ftBild));
    field->Picture().Vignette = true;
    Run([&](TDlgFeldBild& d) {
        TDataComboBox* shapes = d.PictureFrame()->ShapeList();
        ASSERT_EQ(shapes->count(), 29);
        EXPECT_EQ(shapes->itemText(0), QStringLiteral("vertikal"));
        EXPECT_EQ(shapes->itemText(9), QStringLiteral(" diag. \\ nach innen"));
        const struct {
            const char* Caption;
            bool Enabled;
        } cases[] = {{"vertikal", false},      {"konisch", false}, {"Kreis", true},
                     {"Quadrat mittig", true}, {"Oval", true},     {"nach außen", false}};
        for (const auto& c : cases) {
            // findText compares the whole caption including case and leading blanks, and returns
            // -1 when nothing matches; the check keeps that from being used as an index.
            const int index = shapes->findText(QString::fromUtf8(c.Caption));
            ASSERT_GE(index, 0) << c.Caption;
            // As the user picks it.
            shapes->setCurrentIndex(index);
            // QComboBox emits activated only for a choice made by the user, not for
            // setCurrentIndex, so the signal is sent by hand.
            emit shapes->activated(index);
            EXPECT_EQ(d.PictureFrame()->WidthGroup()->isEnabled(), c.Enabled) << c.Caption;
            // The field stores the shape found in ShapeOrder at the list position, not the
            // position itself, so list and order have to stay in step.
            EXPECT_EQ(field->Picture().VignetteShape, TFraBild::ShapeOrder()[std::size_t(index)]);
        }
        // Without the vignette nothing of it is enabled.
        Tick(d, "CBVignette");
        EXPECT_FALSE(field->Picture().Vignette);
        EXPECT_FALSE(d.PictureFrame()->WidthGroup()->isEnabled());
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    });
    // The samples: white into grey.
    const QImage& sample = TFraBild::ShapeSample(bfCircular, QSize(200, 70));
    ASSERT_FALSE(sample.isNull());
    // The two points are the middle of the 200 x 70 sample and a spot just inside its corner.
    // Equal red, green and blue mean grey, and the last check takes the absolute difference, so it
    // does not matter which end is the lighter one.
    const QRgb centre = sample.pixel(100, 35), corner = sample.pixel(1, 1);
    for (QRgb grey : {centre, corner}) {
        EXPECT_EQ(qRed(grey), qGreen(grey));
        EXPECT_EQ(qGreen(grey), qBlue(grey));
        EXPECT_GE(qRed(grey), 0x80);
    }
    EXPECT_GT(std::abs(qRed(centre) - qRed(corner)), 0x30) << "a visible gradient";
}

TEST_F(PictureFieldDialog, ResetLeavesOneRadioOfEachGroupTicked)
{
    const char* fades[4] = {"RBWeiss", "RBSchwarz", "RBFarbe", "RBHintergrund"};
    // Every case clicks a button other than the stored one in both groups, so Zurücksetzen has
    // something to undo in each. FadeTo is an index into fades: a stored 3 has to open with
    // "RBHintergrund" ticked.
    const struct {
        int fadeTo;         // stored
        bool separate;      // stored
        const char* fade;   // clicked before Zurücksetzen
        const char* widths; // clicked before Zurücksetzen
    } cases[] = {
        {0, false, "RBSchwarz", "RBVerlAnders"},
        {3, true, "RBFarbe", "RBVerlGleich"},
        {2, false, "RBHintergrund", "RBVerlAnders"},
    };
    auto* field = static_cast<TFeldBild*>(AddExisting(ftBild));
    // Without the vignette the group of the widths is disabled and the clicks on its radio buttons
    // would do nothing.
    field->Picture().Vignette = true;
    field->Picture().VignetteShape = bfCircular;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fade);
        field->Picture().FadeTo = std::uint8_t(c.fadeTo);
        field->Picture().SeparateWidths = c.separate;
        Run([&](TDlgFeldBild& d) {
            // Collects the names of all ticked buttons instead of looking for one, so two ticked
            // buttons in a group, or none, fail the comparison just as a wrong one does.
            const auto ticked = [&d](std::initializer_list<const char*> names) {
                QStringList on;
                for (const char* name : names)
                    if (Child<QRadioButton>(d, name)->isChecked())
                        on << QString::fromLatin1(name);
                return on;
            };
            const std::initializer_list<const char*> fadeNames{fades[0], fades[1], fades[2], fades[3]};
            const QStringList loaded{QString::fromLatin1(fades[c.fadeTo])};
            const QStringList widths{QLatin1String(c.separate ? "RBVerlAnders" : "RBVerlGleich")};
            EXPECT_EQ(ticked(fadeNames), loaded) << "on opening";
            EXPECT_EQ(ticked({"RBVerlGleich", "RBVerlAnders"}), widths);
            QTest::mouseClick(Child<QRadioButton>(d, c.fade), Qt::LeftButton, {}, QPoint(6, 6));
            QTest::mouseClick(Child<QRadioButton>(d, c.widths), Qt::LeftButton, {}, QPoint(6, 6));
            // Shows that the click took effect; otherwise the check after Zurücksetzen could pass
            // because nothing had ever changed.
            EXPECT_EQ(ticked(fadeNames), QStringList{QString::fromLatin1(c.fade)});
            ClickBar(d, TFraDlgButtons::acReset);
            EXPECT_EQ(ticked(fadeNames), loaded) << "after Zurücksetzen";
            EXPECT_EQ(ticked({"RBVerlGleich", "RBVerlAnders"}), widths);
            // Checked before Verwerfen, so it is Zurücksetzen that brought the stored value back
            // into the field, not the closing of the dialog.
            EXPECT_EQ(field->Picture().FadeTo, c.fadeTo);
            ClickBar(d, TFraDlgButtons::acVerwerfen);
        });
    }
}

TEST_F(PictureFieldDialog, AlignToPictureOnlyWithUebernehmen)
{
    auto* field = static_cast<TFeldBild*>(AddExisting(ftBild));
    field->AlignToPicture = false;
    T.Doc.ClearUndo();
    // The snapshot is taken after AlignToPicture was set, so comparing the whole document later
    // shows that the discarded dialog left no trace at all.
    const QByteArray before = T.Data();
    const auto outcome = Run([&](TDlgFeldBild& d) {
        Tick(d, "CBAlignPic");
        EXPECT_FALSE(field->AlignToPicture) << "not while the dialog runs";
        // Zuweisen leaves the dialog open, as the next click on the same dialog needs, and even it
        // does not write "CBAlignPic" to the field.
        ClickBar(d, TFraDlgButtons::acZuweisen);
        EXPECT_FALSE(field->AlignToPicture);
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    });
    EXPECT_FALSE(field->AlignToPicture);
    EXPECT_EQ(T.Data(), before);
    (void)outcome;
    // The field still holds false here, so the same single click ticks the box again and only the
    // closing button differs from the first run.
    Run([&](TDlgFeldBild& d) {
        Tick(d, "CBAlignPic");
        ClickBar(d, TFraDlgButtons::acUebernehmen);
    });
    EXPECT_TRUE(field->AlignToPicture);
}

TEST_F(PictureFieldDialog, NewFieldRunsThePictureDialogFirst)
{
    QStringList order;
    TModalAnswers answers;
    // Discarding the picture dialog does not cancel the new field: its own dialog still follows.
    // Other windows are closed with done so that the test cannot hang in them.
    SetModalHook([&](QDialog& window) {
        if (qobject_cast<TDlgBilder*>(&window)) {
            order << "Bild";
            window.findChild<QPushButton*>("BtnVerwerfen")->click();
        } else if (auto* d = qobject_cast<TFieldDialog*>(&window)) {
            order << d->windowTitle();
            ClickBar(*d, TFraDlgButtons::acUebernehmen);
        } else {
            window.done(1);
        }
    });
    TFeldBasis* field = PlaceNew(ftBild);
    // The hook refers to local variables of this test, so it is removed as soon as the call that
    // needs it has returned.
    SetModalHook(nullptr);
    EXPECT_EQ(order, QStringList({"Bild", "Eigenschaften des Bildfeldes:"}));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->IsNewField());
    // An existing field opens straight away.
    order.clear();
    // Both kinds of window are noted and closed at once; a picture dialog opened for the existing
    // field would show up as an extra "Bild" in the list.
    SetModalHook([&](QDialog& window) {
        if (qobject_cast<TDlgBilder*>(&window))
            order << "Bild";
        else
            order << window.windowTitle();
        window.done(7);
    });
    Dispatch.EditCurrentField(0);
    SetModalHook(nullptr);
    EXPECT_EQ(order, QStringList({"Eigenschaften des Bildfeldes:"}));
}

TEST_F(PictureFieldDialog, NoRebuildAfterANewFieldWasDiscarded)
{
    int rebuildsAtClose = -1;
    // A QPointer turns null when its widget is deleted, so the frame can be checked before it is
    // used after the dialog has closed.
    QPointer<TFraBild> frame;
    SetModalHook([&](QDialog& window) {
        auto* d = qobject_cast<TDlgFeldBild*>(&window);
        // The picture dialog comes first for a new field and is only closed here; the steps below
        // wait for the field dialog.
        if (!d) {
            window.done(7);
            return;
        }
        frame = d->PictureFrame();
        Tick(*d, "CBVignette");
        QLineEdit* edit = Child<TIntInput>(*d, "IIDeckung")->Edit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_4);
        EXPECT_TRUE(frame->RebuildPending());
        ClickBar(*d, TFraDlgButtons::acVerwerfen);
        // Read right after the click, while the hook is still running. The later check expects one
        // more, so the pending rebuild runs between this point and the return of PlaceNew.
        rebuildsAtClose = frame->Rebuilds();
    });
    TFeldBasis* placed = PlaceNew(ftBild);
    SetModalHook(nullptr);
    EXPECT_EQ(placed, nullptr) << "the new field went";
    EXPECT_EQ(T.Doc.Felder().GetCount(), 0);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->RebuildPending());
    const int afterClose = frame->Rebuilds();
    EXPECT_EQ(afterClose, rebuildsAtClose + 1) << "the pending rebuild ran as the dialog closed";
    // Longer than the 500 ms delay, so a rebuild still waiting would fall into this time and raise
    // the count.
    QTest::qWait(700);
    EXPECT_EQ(frame->Rebuilds(), afterClose) << "nothing ran on the deleted field";
}

TEST_F(PictureFieldDialog, PagesWithoutArea)
{
    TFieldDialogEntry* entry = FieldDialogEntry(ftBild);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->PageCaptions(),
              QStringList({"Eigenschaften des Bildes", "Ausrichtung", "Bildschatten", "Lage + Größe des Feldes"}));
    // The field is kept here and not put into the document, and the test sets no area on it.
    auto made = CreateFieldOfType(ftBild, &Window);
    made->ClearNewField();
    // Both start with the opposite of what is expected, so the checks at the end fail if the
    // dialog never opens.
    int shownPage = -1;
    bool shadowVisible = true;
    TModalAnswers answers([&](TFieldDialog& d) {
        shownPage = d.ActivePageIndex();
        shadowVisible = d.Page(2)->TabVisible();
        EXPECT_FALSE(d.Page(3)->TabVisible());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften des Bildfeldes:"));
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    });
    // Page 3 is asked for but its tab is hidden, so the dialog has to fall back to page 0.
    entry->Execute(*made, &Window, 3);
    EXPECT_EQ(shownPage, 0);
    EXPECT_FALSE(shadowVisible);
}
