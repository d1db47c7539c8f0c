// The barcode dialog's own rules on real fields opened by a double click: the kind table, the
// protected placeholders, the data source's buttons and the clamped record number, the delayed
// redraw, the page outside an area, and what the dialog sets printed to PDF and read back.
#include "ChildWidget.h"
#include "ControlDriver.h"
#include "DialogFixture.h"
#include "ToolOutput.h"
#include "controls/CheckPageControl.h"
#include "controls/DataComboBox.h"
#include "controls/FraSchrift.h"
#include "text/FontInfo.h"
#include "controls/MyButtonControls.h"
#include "datasources/TWK_Seriendruck.h"
#include "dialogs/barcode/DlgFeldStrichcode.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/ZanPrinters.h"
#include "fields/barcode/BarCodeStuff.h"
#include "fields/barcode/TWK_FeldStrichcode.h"
#include "platform/printing/PrintBackend.h"
#include "text/MyRichEdit.h"

#include "BarcodeReferences.h"

#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace DialogTest;

namespace {

// Chooses the item of a value with the keyboard, as a user does.
void Choose(TDataComboBox* box, int value)
{
    // Stays -1 when no item has the value, and the assertion below then stops the function before
    // a key is pressed.
    int index = -1;
    for (int i = 0; i < box->ItemCount(); ++i)
        if (box->ItemObject(i) == value)
            index = i;
    ASSERT_GE(index, 0) << value;
    box->setFocus();
    // The loop below only goes down, so a list standing past the wanted item, or on none, is first
    // sent to the top. From item 7 to item 3 that means Home and then three times Down.
    if (box->currentIndex() > index || box->currentIndex() < 0)
        QTest::keyClick(box, Qt::Key_Home);
    // Relies on each key press moving the list on. The items in between are chosen briefly as
    // well, so the dialog reacts to them too.
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
}

// Holds one barcode field with a valid EAN-13 text. Open runs a test's steps inside the dialog and
// counts how many dialogs the double click brought up.
class BarcodeDialog : public DialogEditor {
protected:
    BarcodeDialog()
    {
        Field = static_cast<TFeldStrichcode*>(AddExisting(ftStrichcode, 150, 120, 500, 300));
        Field->CodeText = QStringLiteral("4006381333931");
    }
    ~BarcodeDialog() override
    {
        // Only some tests start a data source. It is global, so it is ended here to keep it out of
        // the next test.
        if (SeriendruckInfo)
            TWK_SeriendruckEnd();
    }
    // A data source of the program's own kind: fields Name and Ort, three records.
    void OwnSource()
    {
        // Has to come first, since the lines below use SeriendruckInfo.
        TWK_SeriendruckStart();
        SeriendruckInfo->InitTextSource({"Name", "Ort"});
        // Set before loading, so that the first line counts as a record and not as field names.
        // That leaves three records at positions 0 to 2.
        SeriendruckInfo->NamesInFirstLine = false;
        SeriendruckInfo->LoadRecords(QStringList{"Anna\tBonn", "Bert\tKöln", "Cleo\tUlm"});
        SeriendruckInfo->SetCurrentPos(0);
    }
    // Opens the dialog by a double click on the field and runs the steps; Verwerfen unless the
    // steps left.
    void Open(const std::function<void(TDlgFeldStrichcode&)>& steps)
    {
        TModalAnswers answers([&](TFieldDialog& d) {
            steps(static_cast<TDlgFeldStrichcode&>(d));
            // Steps that already closed the dialog have hidden it; a second button click would
            // then go to a closed window.
            if (d.isVisible())
                ClickBar(d, TFraDlgButtons::acVerwerfen);
        });
        // The click goes to the middle of the field, worked out from its present rectangle.
        const TGPRectF& r = Field->FieldRect();
        Mouse.MouseMove(0, int(r.X + r.Width / 2), int(r.Y + r.Height / 2));
        // A real double click starts with a single press and release, which selects the field the
        // dialog then works on.
        Mouse.MouseDown(Qt::LeftButton, ssLeft, int(r.X + r.Width / 2), int(r.Y + r.Height / 2));
        Mouse.MouseUp(Qt::LeftButton, 0, int(r.X + r.Width / 2), int(r.Y + r.Height / 2));
        // The count is taken after the single click and subtracted after the double click, so
        // Opened holds just the dialogs the double click brought up. DoubleClick returns only once
        // the dialog has closed.
        Opened = answers.FieldDialogs;
        Mouse.DoubleClick();
        Opened = answers.FieldDialogs - Opened;
    }

    TFeldStrichcode* Field = nullptr;
    int Opened = 0;
};

TEST_F(BarcodeDialog, TheKindDecidesTheBlockTheCode39BoxesAndTheAddOnPage)
{
    Open([&](TDlgFeldStrichcode& d) {
        auto* kind = Child<TDataComboBox>(d, "CBBarcodeType");
        auto* notebook = Child<QStackedWidget>(d, "Notebook1");
        auto* addOn = Child<TCheckTabSheet>(d, "TSZusatz");
        // The list in the order of the barcode part, each item's value its kind.
        const std::vector<TBarcodeKindItem> kinds = ListBarcodeKinds();
        ASSERT_EQ(kind->ItemCount(), int(kinds.size()));
        for (int i = 0; i < kind->ItemCount(); ++i) {
            EXPECT_EQ(kind->ItemString(i), kinds[std::size_t(i)].Name);
            EXPECT_EQ(kind->ItemObject(i), kinds[std::size_t(i)].Kind);
        }
        struct TCase {
            int Kind;
            const char* Block;
            bool Code39;
            bool AddOnPage;
        };
        // The order makes the boxes and the add-on page change in both directions. The add-on
        // page, for instance, is shown for 10, hidden for 1 and 4 and shown again for 0, so a
        // state left over from the previous kind is noticed.
        const TCase cases[] = {{10, "EAN", false, true},    {1, "EAN", false, false},    {4, "Normal", true, false},
                               {0, "EAN", false, true},     {5, "Normal", true, false},  {9, "EAN", false, true},
                               {6, "Normal", false, false}, {12, "Normal", false, false}};
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Kind);
            Choose(kind, c.Kind);
            EXPECT_EQ(Field->BarcodeKind, c.Kind);
            EXPECT_EQ(notebook->currentWidget()->objectName(), QLatin1String(c.Block));
            // Asks isHidden and not isVisible, because a widget on a page that is not in front is
            // invisible without having been hidden itself.
            EXPECT_EQ(!Child<QWidget>(d, "CBCheckDigit")->isHidden(), c.Code39);
            EXPECT_EQ(!Child<QWidget>(d, "CBShowStartStop")->isHidden(), c.Code39);
            EXPECT_EQ(addOn->TabVisible(), c.AddOnPage);
            EXPECT_EQ(d.TabMenu()->actions().at(1)->isVisible(), c.AddOnPage) << "the tab menu follows";
        }
        // Hiding the active add-on page shows the first page.
        Choose(kind, 0);
        // The add-on page must be in front before the kind changes, as the case is about hiding
        // the active page.
        d.Pages()->SetActivePage(addOn);
        Choose(kind, 1);
        EXPECT_EQ(d.ActivePageIndex(), 0);
        // A text the kind cannot encode is taken without a message.
        auto* text = Child<TMyRichEdit>(d, "REText");
        text->setFocus();
        // Selecting the old text makes the typed letters replace it, so the field must hold
        // exactly "ABC".
        text->selectAll();
        QTest::keyClicks(text, "ABC");
        EXPECT_EQ(Field->CodeText, "ABC");
    });
    EXPECT_EQ(Opened, 1) << "the double click opened the dialog";
}

TEST_F(BarcodeDialog, ThePageMenuListsTheAddOnPageOnlyForItsKinds)
{
    for (int kind = 0; kind < BarcodeKindCount; ++kind) {
        // Written straight to the field: the captions are asked for without a dialog being open.
        Field->BarcodeKind = std::uint8_t(kind);
        const QStringList menu = Dispatch.CurrentPageCaptions();
        // The list keeps four entries for each kind. A page that does not apply leaves an empty
        // caption in its place, so the later captions keep their index and "Lage + Größe des
        // Feldes" stays at 3.
        ASSERT_EQ(menu.size(), 4);
        // Kinds 0, 9 and 10 have the add-on page; for the others the caption is empty.
        EXPECT_EQ(menu[1].isEmpty(), kind != 0 && kind != 9 && kind != 10) << kind;
        EXPECT_EQ(menu[0], "Eigenschaften des Strichcodes");
        EXPECT_EQ(menu[3], "Lage + Größe des Feldes");
    }
}

TEST_F(BarcodeDialog, NormHeightOffDisablesTheVerticalAlignment)
{
    Open([&](TDlgFeldStrichcode& d) {
        auto* norm = Child<TMyCheckBox>(d, "CBEANNormHoehe");
        // The test needs the box to start ticked, so that the first click turns it off and the
        // second on again.
        ASSERT_TRUE(norm->isChecked());
        EXPECT_TRUE(Child<QWidget>(d, "CBEANVertLage")->isEnabled());
        norm->click();
        EXPECT_FALSE(Field->NormHeight);
        EXPECT_FALSE(Child<QWidget>(d, "CBEANVertLage")->isEnabled());
        EXPECT_FALSE(Child<QWidget>(d, "LbEANVertLage")->isEnabled());
        norm->click();
        EXPECT_TRUE(Child<QWidget>(d, "LbEANVertLage")->isEnabled());
    });
}

TEST_F(BarcodeDialog, LengthsAreTenthsRoundedAndTheStripCharactersTrimmed)
{
    Open([&](TDlgFeldStrichcode& d) {
        EXPECT_TRUE(TypeInto(Child<TFloatInput>(d, "FIHorzAbstand"), 1.3));
        // Compared exactly and not approximately: 1.3 mm must be stored as 13 tenths, without a
        // rest from the multiplication. Likewise 0.7 mm gives 7.
        EXPECT_EQ(Field->MarginH, 13.0f);
        EXPECT_TRUE(TypeInto(Child<TFloatInput>(d, "FIVertAbstand"), 0.7));
        EXPECT_EQ(Field->MarginV, 7.0f);
        auto* strip = Child<QLineEdit>(d, "EdtOhneTrenner");
        strip->setFocus();
        // A space is typed at both ends; only the characters between them may reach the field.
        QTest::keyClicks(strip, " -/ ");
        EXPECT_EQ(Field->StripChars, "-/");
    });
}

TEST_F(BarcodeDialog, PlaceholdersGoInUnderlinedAndOnlyAsAWhole)
{
    OwnSource();
    Open([&](TDlgFeldStrichcode& d) {
        auto* text = Child<TMyRichEdit>(d, "REText");
        EXPECT_TRUE(Child<QWidget>(d, "TBSerInsert")->isEnabled());
        text->setFocus();
        text->selectAll();
        QTest::keyClicks(text, "A");
        // The menu lists the fields; its second item inserts "»Ort«".
        auto* menu = Child<QMenu>(d, "PMFields");
        // One entry for each of the two fields in OwnSource, in the same order, so index 1 is Ort.
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions().at(1)->text(), "Ort");
        menu->actions().at(1)->trigger();
        EXPECT_EQ(Field->CodeText, "A»Ort«");
        // In "A»Ort«" the A ends at 1, the opening mark at 2 and the closing mark at 6. Position 2
        // is therefore inside the placeholder, just behind the opening mark.
        text->SetSel(2, 2);
        EXPECT_TRUE(text->currentCharFormat().fontUnderline());
        QTest::keyClicks(text, "x");
        EXPECT_EQ(text->toPlainText(), "A»Ort«") << "typing inside is refused";
        // Behind the closing mark, where Backspace would take away that mark alone.
        text->SetSel(6, 6);
        QTest::keyClick(text, Qt::Key_Backspace);
        EXPECT_EQ(text->toPlainText(), "A»Ort«") << "the closing mark alone does not go";
        // From 1 to 6 the selection covers the placeholder with both marks, and as a whole it can
        // be deleted. The A before it stays.
        text->SetSel(1, 6);
        QTest::keyClick(text, Qt::Key_Delete);
        EXPECT_EQ(text->toPlainText(), "A");
        EXPECT_EQ(Field->CodeText, "A");
    });
}

TEST_F(BarcodeDialog, WithoutDataSourceTheInsertButtonsAndTheRecordBarAreOff)
{
    // Started but given no fields or records, so SeriendruckInfo exists while there is nothing to
    // insert or to step through.
    TWK_SeriendruckStart();
    Open([&](TDlgFeldStrichcode& d) {
        EXPECT_FALSE(Child<QWidget>(d, "TBSerInsert")->isEnabled());
        EXPECT_FALSE(Child<QWidget>(d, "TBZTSerInsert")->isEnabled());
        EXPECT_FALSE(Child<QWidget>(d, "TBSerDruck2")->isEnabled());
    });
}

TEST_F(BarcodeDialog, ATypedRecordNumberIsKeptWithinTheRecords)
{
    OwnSource();
    Open([&](TDlgFeldStrichcode& d) {
        auto* number = Child<QLineEdit>(d, "NESDRecNo");
        EXPECT_TRUE(Child<QWidget>(d, "TBSerDruck2")->isEnabled());
        EXPECT_TRUE(Child<QWidget>(d, "TBSDEdit")->isEnabled()) << "the program's own file";
        struct TCase {
            const char* Typed;
            int Position;
        };
        // The input shows numbers from 1, the source counts from 0. 999 is held at position 2 and
        // shown as 3, 0 becomes position 0 and is shown as 1, and 2 is position 1.
        for (const TCase& c : {TCase{"999", 2}, TCase{"0", 0}, TCase{"2", 1}}) {
            // Enter moves the focus away after each pass, so the input needs it back before the
            // next number is typed.
            number->setFocus();
            number->selectAll();
            QTest::keyClicks(number, c.Typed);
            QTest::keyClick(number, Qt::Key_Return);
            EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), c.Position) << c.Typed;
            EXPECT_EQ(number->text(), QString::number(c.Position + 1));
            // At position 0 there is no way back and at 2 no way forward; at 1 both buttons are
            // enabled.
            EXPECT_EQ(Child<QWidget>(d, "TBSDFirst")->isEnabled(), c.Position > 0);
            EXPECT_EQ(Child<QWidget>(d, "TBSDLast")->isEnabled(), c.Position < 2);
        }
        EXPECT_EQ(d.focusWidget(), Child<QWidget>(d, "REText")) << "Enter moves on to the text";
        // The loop ended at position 1, so Last goes to 2 and Prev back to 1.
        Child<QToolButton>(d, "TBSDLast")->click();
        EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), 2);
        Child<QToolButton>(d, "TBSDPrev")->click();
        EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), 1);
        // The edit mode shows the record's values.
        Child<QToolButton>(d, "TBSDEditMode")->click();
        EXPECT_FALSE(SeriendruckInfo->ShowFieldNames);
    });
}

TEST_F(BarcodeDialog, TypingRedrawsOnceHalfASecondAfterTheLastKey)
{
    Open([&](TDlgFeldStrichcode& d) {
        auto* text = Child<TMyRichEdit>(d, "REText");
        text->setFocus();
        text->moveCursor(QTextCursor::End);
        // Clears the modified state, so that Übernehmen is disabled now and being enabled later
        // shows the effect of the redraw.
        d.SetModified(false);
        QTest::keyClicks(text, "12");
        QTest::qWait(200);
        QTest::keyClicks(text, "3");
        EXPECT_TRUE(Field->CodeText.endsWith("123")) << "stored at once";
        // The text is in the field at once, but neither the redraw nor the modified state has
        // followed yet.
        EXPECT_EQ(d.TimerRedraws(), 0);
        EXPECT_FALSE(d.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled());
        // Now some 350 ms have passed since the "3" but 550 ms since the "2". A timer that did not
        // start again with the last key would have fired by now.
        QTest::qWait(350);
        EXPECT_EQ(d.TimerRedraws(), 0) << "the pause starts again with every key";
        // Brings the pause to about 750 ms, well past the half second. The count of 1 shows that
        // three keys led to a single redraw.
        QTest::qWait(400);
        EXPECT_EQ(d.TimerRedraws(), 1);
        EXPECT_TRUE(d.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled());
    });
}

TEST_F(BarcodeDialog, TheFontPageWritesTheFieldsOwnFont)
{
    Open([&](TDlgFeldStrichcode& d) {
        d.Pages()->SetActivePage(d.Page(2));
        auto* own = Child<TFraSchrift>(d, "FraSchrift")->OwnRadio();
        // The field has to leave the area's font first; the underline box is expected to be
        // enabled after that.
        own->click();
        EXPECT_FALSE(Field->UseAreaFont);
        auto* underline = Child<TFraSchrift>(d, "FraSchrift")->UnderlineBox();
        ASSERT_TRUE(underline->isEnabled());
        // Read after the switch to the own font, so that both readings concern the same font. The
        // click only has to reverse the value, whichever it was.
        const bool before = Field->BarcodeFont().GetUnderline();
        underline->click();
        EXPECT_NE(Field->BarcodeFont().GetUnderline(), before);
    });
}

TEST_F(BarcodeDialog, OutsideAnAreaTheRememberedPositionPageGivesTheFirstPage)
{
    // A field without an area has no position to edit, so the dialog hides its position page.
    Field->SetArea(nullptr);
    TFieldDialogEntry* entry = FieldDialogEntry(ftStrichcode);
    ASSERT_NE(entry, nullptr);
    // The remembered page belongs to the field kind and not to one field. Index 3 is the position
    // page, which is hidden here, so the dialog has to fall back to page 0.
    entry->Memory.Page = 3;
    Open([&](TDlgFeldStrichcode& d) {
        EXPECT_FALSE(d.PositionPage()->TabVisible());
        EXPECT_EQ(d.ActivePageIndex(), 0);
    });
}

// What the dialog sets, printed to the built-in PDF printer and read back by zxing.
TEST(BarcodeDialogPrint, AnEan13AndACode39WithoutSpacesReadBack)
{
    ASSERT_TRUE(TestSupport::ToolFound("pdftoppm"));
    // This test has no fixture, so textures, field kinds and the printer are set up by hand.
    TexturesStart();
    RegisterFieldKinds();
    QTemporaryDir dir;
    // The PDF goes to the temporary folder and is deleted along with it.
    Printing::SetPdfOutputFolder(dir.path());
    SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
    // A4, one label of 100 x 100 mm at (5, 5) mm.
    TEtikettenBlatt format;
    // Sizes are in tenths of a millimetre: 1000 is 100 mm and 50 is 5 mm.
    format.PapierArt = paA4;
    format.Etikett1->Breite = 1000;
    format.Etikett1->Hoehe = 1000;
    format.Etikett1->RandLinks = 50;
    format.Etikett1->RandOben = 50;
    TLayoutDokument document;
    document.Sheet().SetFormat(&format);
    // The areas are made from the format, so this comes before the first one is asked for.
    document.Sheet().UpdateBereiche(true);
    TLayoutBereich* area = document.Sheet().GetFirstBereich();
    // The list owns the new field and the returned pointer is just for use here. This field ends
    // at 30 + 400 = 430 from the top and the second begins at 500, so the two codes do not
    // overlap.
    auto* ean = static_cast<TFeldStrichcode*>(
        document.Felder().Add(std::make_unique<TFeldStrichcode>(area, TGPPointF{30, 30}, nullptr)));
    ean->SetWidth(500);
    ean->SetHeight(400);
    auto* code39 = static_cast<TFeldStrichcode*>(
        document.Felder().Add(std::make_unique<TFeldStrichcode>(area, TGPPointF{30, 500}, nullptr)));
    code39->SetWidth(900);
    code39->SetHeight(300);

    struct TSetting {
        TFeldStrichcode* Field;
        int Kind;
        const char* Text;
        bool WithoutSpaces;
    };
    // The Code 39 text contains a space, so the decoded result shows whether the option that
    // removes spaces took effect.
    for (const TSetting& s : {TSetting{ean, 0, "4006381333931", false}, TSetting{code39, 4, "TAFEL 39", true}}) {
        // A new dialog for each field, run without the dispatcher and with a fresh memory, so
        // nothing carries over from the first field to the second.
        TDlgFeldStrichcode dialog;
        TFieldDialogMemory memory;
        TModalAnswers answers([&](TFieldDialog& d) {
            // The kind is chosen before the text is typed, so the text is entered under the rules
            // of the final kind.
            Choose(Child<TDataComboBox>(d, "CBBarcodeType"), s.Kind);
            auto* text = Child<TMyRichEdit>(d, "REText");
            text->setFocus();
            text->selectAll();
            QTest::keyClicks(text, s.Text);
            if (s.WithoutSpaces)
                Child<TMyCheckBox>(d, "CBOhneBlanks")->click();
            ClickBar(d, TFraDlgButtons::acUebernehmen);
        });
        // True stands for Übernehmen; a discarded dialog would leave nothing worth printing.
        ASSERT_TRUE(dialog.Execute(*s.Field, nullptr, 0, memory));
    }
    EXPECT_TRUE(code39->RemoveSpaces);

    // Starts from the defaults, so settings left by an earlier test cannot change the job, and
    // then asks for a single label.
    PrintSettings = TPrintSettings();
    PrintSettings.Mode = pkGleicheInhalte;
    PrintSettings.LabelCount = 1;
    {
        // The block ends the sink and the engine before the PDF is opened by the reader.
        TPrinterPageSink sink(Printer());
        TPrintJobHost host;
        // The engine asks for one area at a time, and the callback paints the document's fields
        // for that area.
        TPrintEngine engine(
            document.Sheet(), [&](TGPGraphics& g, const TLayoutBereich* a) { document.Felder().Paint(g, a); }, sink,
            host);
        ASSERT_TRUE(engine.RunPrintJob());
    }
    // The label at 300 dpi: 1181 x 1181 pixels from (5, 5) mm.
    const QString base = dir.path() + QStringLiteral("/label");
    // Cuts out the label alone: 5 mm at 300 dpi is 5 / 25.4 * 300, about 59 pixels, and 100 mm is
    // about 1181. With -singlefile the tool adds no page number, so the picture is simply base
    // plus ".png".
    TestSupport::ToolOutput(QStringLiteral("pdftoppm"),
                            {"-r", "300", "-x", "59", "-y", "59", "-W", "1181", "-H", "1181", "-gray", "-png",
                             "-singlefile", Printing::LastPdfFile(), base});
    const QImage page(base + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // Both codes are on the same picture; the format passed to Decode picks the one to be read.
    EXPECT_EQ(BarcodeRefs::Decode(page, ZXing::BarcodeFormat::EAN13).Text, "4006381333931");
    // The space typed as "TAFEL 39" is gone from the printed code.
    EXPECT_EQ(BarcodeRefs::Decode(page, ZXing::BarcodeFormat::Code39).Text, "TAFEL39");
    // The sheet was given the address of a local format, so it is detached before the function
    // ends. The print settings and the printer are global and are put back for the tests that
    // follow.
    document.Sheet().SetFormat(nullptr);
    PrintSettings = TPrintSettings();
    FreePrinter();
}

} // namespace
