// The image push button and its kinds.
#include "base/ModalForm.h"
#include "base/QlxCtrl.h"
#include "controls/ControlsStart.h"
#include "controls/ImgButton.h"
#include "controls/MyImgList.h"

#include "../base/HelpFolder.h"
#include "TestSupport.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// StartControls runs before each test so that the built-in image sets exist when a button's choice
// is compared with them. It is called again and again in one process, so repeated starts have to
// be harmless.
class ImgButton : public ::testing::Test {
protected:
    void SetUp() override { StartControls(); }
};

// One expected row for a kind. The picture index is not stored, because it follows from the kind
// itself as kind - 1.
struct KindRow {
    TImgButtonKind kind;
    const char* caption;
    int modalResult;
};

// Every kind with its caption and modal result, as the button must give them.
const KindRow KindTable[] = {
    {bkOK, "OK", 1},
    {bkCancel, "Abbrechen", 2},
    {bkHelp, "Hilfe", 11},
    {bkYes, "Ja", 6},
    {bkNo, "Nein", 7},
    {bkClose, "Schließen", 12},
    {bkAbort, "Abbrechen", 3},
    {bkRetry, "Wiederholen", 4},
    {bkIgnore, "Ignorieren", 5},
    {bkAll, "Alle", 8},
    {bkBack, "Zurück", 13},
    {bkExit, "Beenden", 14},
    {bkDelete, "Entfernen", 15},
    {bkErase, "Löschen", 15},
    {bkNew, "Neu", 16},
    {bkEdit, "Bearbeiten", 17},
    {bkInfo, "Infos", 18},
    {bkHelpNew, "Hilfe", 11},
    {bkColor, "Farbe", 19},
    {bkQuestion, "Infos", 20},
    {bkChkMarkGreen, "", 21},
    {bkChkMarkYellow, "", 22},
    {bkArrowUp, "", 23},
    {bkArrowDown, "", 24},
    {bkArrowLeft, "", 25},
    {bkArrowRight, "", 26},
    {bkPrinter, "Drucken", 27},
    {bkPrntChoise, "Drucker auswählen", 28},
    {bkPrntProp, "Drucker einrichten", 29},
    {bkStartPrint, "Druck starten", 30},
    {bkOptions, "Optionen", 31},
    {bkFont, "Schrift auswählen", 32},
    {bkArrowTop, "", 33},
    {bkArrowBottom, "", 34},
    {bkFileNew, "Neu", 35},
    {bkFileOpen, "Öffnen... ", 36},
    {bkFileSave, "Speichern", 37},
    {bkFileAs, "Speichern unter...", 38},
    {bkUndo, "Rückgängig", 39},
    {bkCut, "Ausschneiden", 40},
    {bkCopy, "Kopieren", 41},
    {bkPaste, "Einfügen", 42},
    {bkArrowStart, "", 43},
    {bkArrowEnd, "", 44},
    {bkEditDelete, "Löschen", 45},
    {bkRedo, "Wiederholen", 46},
    {bkRefresh, "Aktualisieren", 47},
    {bkAlphaSort, "Sortieren", 48},
    {bkFolderNew, "Neuen Ordner", 49},
    {bkFolderFind, "Ordner auswählen", 50},
    {bkHelpContext, "Hilfe-Inhalt", 51},
    {bkOptions2, "Optionen", 52},
    {bkOptions3, "Optionen", 53},
    {bkGoBack, "Zurück", 54},
    {bkImage, "Bild", 55},
    {bkImageAdd, "Bild hizufügen", 56},
    {bkImageDel, "Bild entfernen", 57},
    {bkImageEdit, "Bild bearbeiten", 58},
    {bkScanner, "Scanner", 59},
    {bkDblArrowLeft, "", 60},
    {bkDblArrowRight, "", 61},
    {bkDblArrowUp, "", 62},
    {bkDblArrowDown, "", 63},
    {bkZoomIn, "Hineinzoomen", 64},
    {bkZoomOut, "Herauszoomen", 65},
    {bkYellowStar, "", 66},
    {bkBlueChkMark, "", 67},
    {bkRefresh2, "Aktualisieren", 68},
    {bkRefresh3, "Aktualisieren", 69},
    {bkReplace, "Ersetzen", 70},
    {bkYellowRefresh, "", 71},
    {bkDownload1, "Download", 72},
    {bkDownload2, "Download", 73},
    {bkThumbUp, "Zustimmen", 74},
    {bkThumbDown, "Ablehnen", 75},
    {bkTools, "Werkzeuge", 76},
    {bkAction, "Ausführen", 77},
};

} // namespace

TEST_F(ImgButton, EveryKindBringsCaptionResultRoleAndPicture)
{
    // All kinds but bkCustom have a row, hence the count less one. A newly added kind stops the
    // test here until the table has its row.
    ASSERT_EQ(std::size(KindTable), size_t(ImgButtonKindCount - 1));
    for (const KindRow& row : KindTable) {
        TImgButton button;
        // A text set beforehand shows that SetKind replaces it, even by an empty caption as with
        // the arrow kinds.
        button.setText(QStringLiteral("vorher"));
        button.SetKind(row.kind);
        EXPECT_EQ(button.text(), QString::fromUtf8(row.caption)) << row.kind;
        EXPECT_EQ(button.ModalResult(), row.modalResult) << row.kind;
        // Only OK and Yes answer as the default button, and only Cancel and No as the cancel
        // button. Setting any other kind must leave both roles off.
        EXPECT_EQ(button.Default(), row.kind == bkOK || row.kind == bkYes) << row.kind;
        EXPECT_EQ(button.Cancel(), row.kind == bkCancel || row.kind == bkNo) << row.kind;
        EXPECT_EQ(button.Kind(), row.kind);
        const TImgButton::TImageChoice image = button.CurrentImage();
        // The choice stays with the 18-pixel set even where that set has no picture: bkEditDelete
        // gives index 44, although the set ends at 43.
        EXPECT_EQ(image.images, BuiltInImages18());
        EXPECT_EQ(image.index, row.kind - 1);
    }
}

// Both kinds carry the same caption, so only the result, 2 against 3, and the cancel role tell
// them apart.
TEST_F(ImgButton, CancelAndAbort)
{
    TImgButton cancel;
    cancel.SetKind(bkCancel);
    EXPECT_EQ(cancel.text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(cancel.ModalResult(), 2);
    EXPECT_TRUE(cancel.Cancel());
    EXPECT_FALSE(cancel.Default());
    // The role must also be readable by name through Qt's property system, not just through the
    // getter.
    EXPECT_TRUE(cancel.property("Cancel").toBool());
    EXPECT_EQ(cancel.CurrentImage().index, 1);

    TImgButton abort;
    abort.SetKind(bkAbort);
    EXPECT_EQ(abort.text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(abort.ModalResult(), 3);
    EXPECT_FALSE(abort.Cancel());
    EXPECT_FALSE(abort.Default());
}

TEST_F(ImgButton, LoadingKeepsAStoredCaption)
{
    TImgButton stored;
    // Between BeginLoad and EndLoad a caption that was set first survives SetKind, which otherwise
    // overwrites it. The modal result is still taken from the kind.
    stored.BeginLoad();
    stored.setText(QStringLiteral("Übernehmen"));
    stored.SetKind(bkOK);
    stored.EndLoad();
    EXPECT_EQ(stored.text(), QStringLiteral("Übernehmen"));
    EXPECT_EQ(stored.ModalResult(), 1);

    // Without a stored caption the kind's own text must be in place once loading has ended.
    TImgButton plain;
    plain.BeginLoad();
    plain.SetKind(bkOK);
    plain.EndLoad();
    EXPECT_EQ(plain.text(), QStringLiteral("OK"));
}

TEST_F(ImgButton, KindFallsBackToCustomOnceRolesDiffer)
{
    TImgButton button;
    button.SetKind(bkOK);
    EXPECT_EQ(button.Kind(), bkOK);
    // A result other than the kind's own 1 turns the button into a custom one. Setting 1 again
    // does not bring the kind back, so the change is lasting and not worked out anew from the
    // current values.
    button.SetModalResult(2);
    EXPECT_EQ(button.Kind(), bkCustom);
    button.SetModalResult(1);
    EXPECT_EQ(button.Kind(), bkCustom); // stays custom

    TImgButton cancel;
    cancel.SetKind(bkCancel);
    // Giving up the cancel role is enough by itself, with the result still at 2.
    cancel.SetCancel(false);
    EXPECT_EQ(cancel.Kind(), bkCustom);

    TImgButton images;
    images.SetKind(bkYes);
    // A picture of one's own also ends the kind, but the caption and whatever else the kind
    // brought are not reset.
    images.SetEnabledIndex(3);
    EXPECT_EQ(images.Kind(), bkCustom);
    EXPECT_EQ(images.text(), QStringLiteral("Ja")); // the caption stays
}

TEST_F(ImgButton, ImageSize)
{
    // The list stays empty throughout: the size comes from the list's dimensions as soon as the
    // index is 0 or more, whether or not a picture exists there.
    TMyImageList sixteen(16, 16);
    TImgButton custom;
    custom.SetEnabledImages(&sixteen);
    EXPECT_EQ(custom.GetImageWidth(), 0); // EnabledIndex -1
    custom.SetEnabledIndex(0);
    EXPECT_EQ(custom.GetImageWidth(), 16);
    EXPECT_EQ(custom.GetImageHeight(), 16);

    TImgButton none;
    none.SetEnabledIndex(2);
    EXPECT_EQ(none.GetImageWidth(), 0); // no list

    TImgButton kind;
    kind.SetKind(bkOK);
    kind.SetDefaultSize(dsImages32);
    // The measured size does not follow SetDefaultSize, so code that needs the drawn size of the
    // larger sets cannot take it from here.
    EXPECT_EQ(kind.GetImageWidth(), 18); // measured on the 18-pixel set

    TImgButton defaults;
    // Default images need no kind: the flag and an index are enough for a size.
    defaults.SetDefaultImages(true);
    defaults.SetEnabledIndex(4);
    EXPECT_EQ(defaults.GetImageHeight(), 18);
}

TEST_F(ImgButton, ImageChoice)
{
    TImgButton button;
    button.SetDefaultImages(true);
    button.SetEnabledIndex(5);
    EXPECT_EQ(button.DisabledIndex(), 5); // followed the enabled index
    // The link works one way only: a disabled index set by itself leaves the enabled index at 5.
    button.SetDisabledIndex(7);
    TImgButton::TImageChoice choice = button.CurrentImage();
    EXPECT_EQ(choice.images, BuiltInImages18());
    EXPECT_EQ(choice.index, 5);
    button.setEnabled(false);
    choice = button.CurrentImage();
    // At 18 pixels there is a ready-made disabled set, so the disabled index 7 applies and the
    // picture is drawn as it is, without further greying.
    EXPECT_EQ(choice.images, BuiltInImages18Disabled());
    EXPECT_EQ(choice.index, 7);
    EXPECT_TRUE(choice.enabledLook);

    button.SetDefaultSize(dsImages22);
    choice = button.CurrentImage();
    // At 22 pixels the enabled set and the enabled index 5 are used even for a disabled button,
    // and the disabled index 7 plays no part.
    EXPECT_EQ(choice.images, BuiltInImages22());
    EXPECT_EQ(choice.index, 5);
    EXPECT_FALSE(choice.enabledLook); // greyed when drawn

    // Own lists: disabled without a disabled list draws the enabled list greyed.
    TMyImageList own(16, 16);
    TImgButton custom;
    custom.SetEnabledImages(&own);
    custom.SetEnabledIndex(0);
    custom.setEnabled(false);
    choice = custom.CurrentImage();
    EXPECT_EQ(choice.images, &own);
    EXPECT_FALSE(choice.enabledLook);
    TMyImageList greyed(16, 16);
    // Once a disabled list is given it takes precedence, and its pictures are drawn unchanged.
    custom.SetDisabledImages(&greyed);
    choice = custom.CurrentImage();
    EXPECT_EQ(choice.images, &greyed);
    EXPECT_TRUE(choice.enabledLook);
}

TEST_F(ImgButton, ClickClosesTheDialogWithItsResultUnlessAHandlerKeepsItOpen)
{
    QDialog dialog;
    auto* button = new TImgButton(&dialog);
    button->SetKind(bkRetry);
    dialog.show();
    button->click();
    // Lets a close that was only queued by the click take effect before the dialog is examined.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 4);

    QDialog keep;
    auto* ok = new TImgButton(&keep);
    ok->SetKind(bkOK);
    // The handler withdraws the result during the click. The button has to respect that, so the
    // decision to close must not be final before the handlers have run.
    QObject::connect(ok, &QPushButton::clicked, &keep, [&keep] { keep.setResult(mrNone); });
    keep.show();
    ok->click();
    // Gives a queued close its chance here too; otherwise the dialog could still look open merely
    // because the close was pending.
    QCoreApplication::processEvents();
    EXPECT_TRUE(keep.isVisible());
}

TEST_F(ImgButton, HelpKindOpensTheNearestHelpContext)
{
    const THelpFolder help("136=html/Blatt.htm\n", QStringLiteral("html/Blatt.htm"));
    SetApplicationHelpFile(help.Path());

    QDialog form;
    SetHelpContext(&form, 136);
    // The panel has no help context of its own, so the button must search upward through its
    // parents until it finds 136 on the form.
    auto* panel = new QWidget(&form);
    auto* button = new TImgButton(panel);
    button->SetKind(bkHelp);
    form.show();
    button->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible()); // help, not closing
    // Context 136 is mapped to this page by the help folder made above.
    EXPECT_EQ(LastHelpPage(), help.PagePath(QStringLiteral("html/Blatt.htm")));

    // Without a context anywhere it is a plain button with result 11.
    QDialog plain;
    auto* other = new TImgButton(&plain);
    other->SetKind(bkHelp);
    plain.show();
    other->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(plain.isVisible());
    EXPECT_EQ(plain.result(), 11);
    // The help unit and the help file are shared by the whole program, so both are reset for the
    // tests that follow.
    EndHelpUnit();
    SetApplicationHelpFile(QString());
}

TEST_F(ImgButton, CloseKindClosesItsForm)
{
    // A plain widget, not a dialog: this kind closes the window itself. The check follows the
    // click directly, so the close has to happen within it.
    QWidget form;
    auto* button = new TImgButton(&form);
    button->SetKind(bkClose);
    form.show();
    button->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ImgButton, Looks)
{
    // OK and Cancel in the three sizes, enabled and disabled.
    QWidget sheet;
    // Three columns of 130 and two rows of 40 with a margin of 10 make 400 x 90. Each button is
    // 125 x 36, so neighbours do not touch.
    sheet.setFixedSize(3 * 130 + 10, 2 * 40 + 10);
    // A fixed font keeps the captions comparable with the stored picture.
    sheet.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // The sheet is laid out and painted as if shown, but no window appears on the screen.
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    int column = 0;
    for (TBtnDefaultSize size : {dsImages18, dsImages22, dsImages32}) {
        for (int row = 0; row < 2; ++row) {
            auto* button = new TImgButton(&sheet);
            button->SetKind(row == 0 ? bkOK : bkCancel);
            button->SetDefaultSize(size);
            button->setGeometry(5 + column * 130, 5 + row * 40, 125, 36);
            // Only the Cancel buttons of the second and third columns end up disabled. Both
            // buttons at 18 pixels and every OK button stay enabled.
            button->setEnabled(column != 1 || row != 1);
            if (column == 2 && row == 1)
                button->setEnabled(false);
        }
        ++column;
    }
    sheet.show();
    const QImage picture = sheet.grab().toImage();
    EXPECT_TRUE(TestSupport::MatchesReference(picture, QStringLiteral("imgbutton_kinds"), 24, 0.02));
}
