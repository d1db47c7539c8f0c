// The frame field dialog's own rules, on a real frame field of a document through the editor's
// dispatch: the line rows and their grid, the kinds and their effect on the inner fill, the inner
// picture, the texture name, the symbol graphics and the pattern rows with their editors.
#include "ChildWidget.h"
#include "DialogFixture.h"
#include "MetafileBytes.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FraFuellung3.h"
#include "dialogs/frame/DlgFarbenMuster.h"
#include "dialogs/frame/DlgFeldRahmen.h"
#include "dialogs/frame/DlgRahmenMuster.h"
#include "dialogs/frame/DlgRahmenZeichen.h"
#include "dialogs/frame/FrameDialogTools.h"
#include "dialogs/frame/FrameGrid.h"
#include "drawing/BildInfo.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "fields/frame/FeldRahmen.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace DialogTest;

namespace {

// Fixture that opens the dialog through the dispatch, without the mouse, and hands back its
// outcome, so that a test can tell accepting from discarding.
class FrameDialog : public DialogEditor {
protected:
    TFeldRahmen* AddFrame() { return static_cast<TFeldRahmen*>(AddExisting(ftRahmen)); }
    // Runs the dialog of the current field with the steps; the steps leave it.
    TFieldDialogDispatch::TOutcome Run(const std::function<void(TDlgFeldRahmen&)>& steps)
    {
        TModalAnswers answers([&](TFieldDialog& d) { steps(static_cast<TDlgFeldRahmen&>(d)); });
        // Lent to the steps so that they can read the recorded messages. The object lives on this
        // function's stack, so the pointer is cleared once the dialog has closed.
        Answers = &answers;
        const auto outcome = Dispatch.EditCurrentField(0);
        Answers = nullptr;
        return outcome;
    }
    static void Click(TDlgFeldRahmen& d, const char* name) { Child<QPushButton>(d, name)->click(); }
    // The kind constants serve as page indices here, so the pages must stand in the order of the
    // constants.
    static void ShowKind(TDlgFeldRahmen& d, int kind) { d.KindPages()->SetActivePage(d.KindPages()->Page(kind)); }
    // A press on one grid row and the release on another, as the user drags.
    static void Drag(TFrameGrid* grid, int fromRow, int toRow)
    {
        // Both points are taken before the press, so a row that moves during the drag cannot shift
        // the target. Grid row 0 is the header; row index 0 is grid row 1.
        const QPoint from = grid->CellRect(1, fromRow).center(), to = grid->CellRect(1, toRow).center();
        QTest::mousePress(grid, Qt::LeftButton, {}, from);
        QTest::mouseMove(grid, to);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, to);
    }
    // Paints one cell into an image of its own. Magenta marks whatever the dialog leaves
    // unpainted.
    static QImage Cell(TDlgFeldRahmen& d, int col, int row)
    {
        TFrameGrid* grid = d.LineGrid();
        const QRect rect = grid->CellRect(col, row);
        QImage image(rect.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        // DrawLineCell gets the cell's rectangle in grid coordinates; the shift brings its top
        // left corner to 0,0 of the image.
        painter.translate(-rect.topLeft());
        d.DrawLineCell(painter, col, row, rect, false);
        return image;
    }
    TModalAnswers* Answers = nullptr;
};

// A default row with its own colour and thickness, so rows made here differ from each other in
// these two values only.
TRLinienInfo Row(TColor colour, std::int32_t thickness)
{
    TRLinienInfo row = TDlgFeldRahmen::DefaultLineRow();
    row.Colour = colour;
    row.Thickness = thickness;
    return row;
}

} // namespace

TEST_F(FrameDialog, DefaultsOfNewAndAddedRows)
{
    const TRLinienInfo added = TDlgFeldRahmen::DefaultLineRow();
    EXPECT_EQ(added.Colour, 0);
    EXPECT_EQ(added.Alpha, 255);
    EXPECT_EQ(added.Thickness, 2);
    EXPECT_EQ(added.Gap, 4);
    EXPECT_EQ(added.CornerStyle, 0);
    EXPECT_EQ(added.CornerSize, 20);
    const TRMusterInfo pattern = TDlgFeldRahmen::DefaultPatternRow();
    EXPECT_EQ(pattern.Colour, 0) << "black, where a new field's row is green";
    EXPECT_EQ(pattern.PartPercent, (std::array<std::int32_t, 8>{12, 0, 25, 0, 25, 0, 25, 0}));
    // The parts 12, 25, 25 and 25 make 87; the rest of 13 fills them up to 100.
    EXPECT_EQ(pattern.RestPercent, 13);
    // Colours carry red in the lowest byte: these are red, yellow and green.
    EXPECT_EQ(pattern.Colours, (TColors{0x0000FF, 0x00FFFF, 0x008000}));
    EXPECT_TRUE(pattern.Oscillating);
    EXPECT_EQ(pattern.ColourDistance, 100);
    TFeldRahmen* frame = AddFrame();
    // The checks below index the rows directly, so a wrong count has to end the test here.
    ASSERT_EQ(frame->LineRows.size(), 3u);
    EXPECT_EQ(frame->LineRows[0].Colour, 0xFF0000) << "blue";
    EXPECT_EQ(frame->LineRows[1].Colour, 0x0000FF) << "red";
    EXPECT_EQ(frame->LineRows[1].Thickness, 4);
    EXPECT_EQ(frame->PatternRows.at(0).Colour, 0x008000);
    // The corner list in its order.
    Run([&](TDlgFeldRahmen& d) {
        TDataComboBox* corners = d.CornerList();
        ASSERT_EQ(corners->count(), CornerStyleCount);
        // The list position is not the stored style: position 4 carries style 8 and position 7
        // style 9. Each style from 0 to 16 occurs once, and the item's object holds the number.
        const int order[CornerStyleCount] = {0, 1, 2, 3, 8, 6, 4, 9, 5, 7, 15, 16, 11, 10, 12, 13, 14};
        for (int i = 0; i < CornerStyleCount; ++i)
            EXPECT_EQ(corners->ItemObject(i), order[i]) << i;
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    });
}

TEST_F(FrameDialog, RemovingInsertingAndDraggingLineRows)
{
    TFeldRahmen* frame = AddFrame();
    // Each row has its own colour and thickness, so the checks can tell which row moved and which
    // one the inputs show.
    frame->LineRows = {Row(0x0000FF, 2), Row(0x00FF00, 3), Row(0xFF0000, 4)};
    const QByteArray before = T.Data();
    EXPECT_EQ(Run([&](TDlgFeldRahmen& d) {
                  auto* remove = Child<QPushButton>(d, "BtnLREntfernen");
                  auto* thickness = Child<TFloatInput>(d, "FILiDicke");
                  // The last of three: the new last is selected.
                  d.SelectLineRow(2);
                  Click(d, "BtnLREntfernen");
                  ASSERT_EQ(frame->LineRows.size(), 2u);
                  EXPECT_EQ(d.SelectedLineRow(), 1);
                  EXPECT_EQ(d.LineGrid()->RowCount(), 3) << "a header and two rows";
                  // The input shows tenths: the row now selected has thickness 3, shown as 0.3.
                  EXPECT_DOUBLE_EQ(thickness->Value(), 0.3);
                  // The first: index 0 stays and shows the former second row.
                  d.SelectLineRow(0);
                  Click(d, "BtnLREntfernen");
                  ASSERT_EQ(frame->LineRows.size(), 1u);
                  EXPECT_EQ(d.SelectedLineRow(), 0);
                  EXPECT_EQ(frame->LineRows[0].Colour, 0x00FF00);
                  EXPECT_DOUBLE_EQ(thickness->Value(), 0.3);
                  // A frame keeps at least one line row, so the button is locked at the last one
                  // and released as soon as a second row exists.
                  EXPECT_FALSE(remove->isEnabled()) << "one row is left";
                  // Adding appends a default row and selects it; inserting puts one at the selection.
                  Click(d, "BtnLRHinzufuegen");
                  EXPECT_TRUE(remove->isEnabled());
                  ASSERT_EQ(frame->LineRows.size(), 2u);
                  EXPECT_EQ(frame->LineRows[1], TDlgFeldRahmen::DefaultLineRow());
                  EXPECT_EQ(d.SelectedLineRow(), 1);
                  d.SelectLineRow(0);
                  Click(d, "BtnLREinfuegen");
                  ASSERT_EQ(frame->LineRows.size(), 3u);
                  EXPECT_EQ(frame->LineRows[0], TDlgFeldRahmen::DefaultLineRow());
                  // Inserting pushes the selected row down: the green row goes from index 0 to 1
                  // and the new row takes over index 0 and the selection.
                  EXPECT_EQ(frame->LineRows[1].Colour, 0x00FF00);
                  EXPECT_EQ(d.SelectedLineRow(), 0);
                  EXPECT_DOUBLE_EQ(thickness->Value(), 0.2);
                  ClickBar(d, TFraDlgButtons::acVerwerfen);
              }),
              TFieldDialogDispatch::Cancelled);
    EXPECT_EQ(T.Data(), before) << "Verwerfen gives every row back";

    // Row 3 dragged above row 1 with the mouse; Übernehmen, then one undo.
    EXPECT_EQ(Run([&](TDlgFeldRahmen& d) {
                  d.LineGrid()->show();
                  // Grid rows count the header: 3 to 1 means index 2 to index 0. Red, green, blue
                  // becomes blue, red, green, so the other two keep their order.
                  Drag(d.LineGrid(), 3, 1);
                  ASSERT_EQ(frame->LineRows.size(), 3u);
                  EXPECT_EQ(frame->LineRows[0].Colour, 0xFF0000);
                  EXPECT_EQ(frame->LineRows[1].Colour, 0x0000FF);
                  EXPECT_EQ(frame->LineRows[2].Colour, 0x00FF00);
                  EXPECT_EQ(d.SelectedLineRow(), 0) << "the moved row stays selected";
                  EXPECT_DOUBLE_EQ(Child<TFloatInput>(d, "FILiDicke")->Value(), 0.4);
                  ClickBar(d, TFraDlgButtons::acUebernehmen);
              }),
              TFieldDialogDispatch::Accepted);
    EXPECT_NE(T.Data(), before);
    // A single step back must restore the old bytes; accepting may not leave several undo steps
    // for one dialog.
    T.Doc.PopUndo();
    EXPECT_EQ(T.Data(), before);
}

TEST_F(FrameDialog, LineGridCells)
{
    TFeldRahmen* frame = AddFrame();
    // White, black and red cover the cell's choice of background; the third row gets its opacity
    // just below.
    frame->LineRows = {Row(0xFFFFFF, 2), Row(0x000000, 15), Row(0x0000FF, 2)};
    frame->LineRows[2].Alpha = 128;
    Run([&](TDlgFeldRahmen& d) {
        // A white line on a grey cell, a black one on white: probes beside and on the line.
        const QImage white = Cell(d, 2, 1), black = Cell(d, 2, 2);
        // Middle of the area inside the border of 2 pixels on each side: a height of 24 gives 20 /
        // 2 + 2 = 12.
        const int mid = (white.height() - 4) / 2 + 2;
        // The point 4,4 lies inside the border but beside the line, so it shows the background.
        // White on white could not be seen, hence the grey.
        EXPECT_EQ(white.pixel(4, 4), QColor(Qt::gray).rgb()) << "grey background";
        EXPECT_EQ(white.pixel(white.width() / 2, mid), qRgb(255, 255, 255)) << "white line";
        EXPECT_EQ(black.pixel(4, 4), qRgb(255, 255, 255));
        EXPECT_EQ(black.pixel(black.width() / 2, mid), qRgb(0, 0, 0));
        // Alpha 128 shows "50%" over the line: more dark pixels than the opaque cell.
        frame->LineRows[0].Colour = 0x0000FF;
        // The dialog paints from the field's rows, so the new colour shows at once. Rows 0 and 2
        // are now both red with thickness 2 and differ only in their alpha.
        const QImage opaque = Cell(d, 2, 1), half = Cell(d, 2, 3);
        int differing = 0;
        for (int y = 0; y < half.height(); ++y)
            for (int x = 0; x < half.width(); ++x)
                differing += half.pixel(x, y) != opaque.pixel(x, y);
        // A low threshold instead of an exact count, because the number of text pixels depends on
        // the font.
        EXPECT_GT(differing, 10) << "the opacity text";
        // Texts: "Linie 2" and "1,5 mm".
        EXPECT_EQ(MmText(15), QStringLiteral("1,5 mm"));
        // Thickness is kept in tenths of a millimetre and written with a decimal comma, so 2 reads
        // as 0,2.
        EXPECT_EQ(MmText(2), QStringLiteral("0,2 mm"));
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    });
    // The opacity text itself, drawn into a cell with nothing else of its colour.
    for (const auto& [alpha, text] : std::vector<std::pair<int, QString>>{{128, "50%"}, {254, "99%"}, {0, "0%"}}) {
        // The cell paints within a border of 2 pixels: both start from the same colour there.
        QImage drawn(70, 24, QImage::Format_RGB32), expected(70, 24, QImage::Format_RGB32);
        drawn.fill(Qt::magenta);
        expected.fill(Qt::magenta);
        {
            QPainter p(&drawn);
            // The percentage is cut off, not rounded: 254 of 255 is 99.6 and shows 99%, so a line
            // that is not fully opaque does not read as 100%. 128 gives 50.2 and shows 50%.
            DrawLineColourCell(p, drawn.rect(), 0xFFFFFF, std::uint8_t(alpha));
        }
        {
            QPainter p(&expected);
            // An opaque cell carries no text, so it serves as the ground on which the expected
            // text is written by hand.
            DrawLineColourCell(p, expected.rect(), 0xFFFFFF, 255);
            p.setPen(Qt::black);
            p.drawText(expected.rect().adjusted(2, 2, -2, -2), Qt::AlignCenter, text);
        }
        EXPECT_EQ(drawn, expected) << text.toStdString();
    }
}

TEST_F(FrameDialog, KindsAndTheInnerFill)
{
    TFeldRahmen* frame = AddFrame();
    // Starts switched off, so that a tick seen later can only come from the change of kind.
    frame->FillInner = false;
    frame->ShowPicture = true;
    frame->FitToPicture = true;
    Run([&](TDlgFeldRahmen& d) {
        auto* fillInner = Child<TMyCheckBox>(d, "CBFuellInnen");
        auto* fit = Child<TMyCheckBox>(d, "CBRahmenAnBild");
        auto* align = Child<TZanPanel>(d, "PnBildAusr");
        EXPECT_TRUE(fit->isEnabled());
        EXPECT_TRUE(align->Enabled());
        ShowKind(d, raBilder);
        EXPECT_EQ(frame->Kind, raBilder);
        EXPECT_TRUE(fillInner->Checked());
        // The picture kind needs the inner fill: it ticks the box, stores the value and locks the
        // box against unticking.
        EXPECT_FALSE(fillInner->isEnabled());
        EXPECT_TRUE(frame->FillInner) << "stored on";
        ShowKind(d, raLinien);
        // Leaving the picture kind releases the box but does not bring back the earlier unticked
        // state.
        EXPECT_TRUE(fillInner->Checked());
        EXPECT_TRUE(fillInner->isEnabled());
        // Symbols: the fit box is off even with the picture shown.
        ShowKind(d, raSymbole);
        EXPECT_EQ(frame->Kind, raSymbole);
        EXPECT_FALSE(fit->isEnabled());
        EXPECT_FALSE(align->Enabled());
        ShowKind(d, raMuster);
        EXPECT_TRUE(fit->isEnabled());
        ClickBar(d, TFraDlgButtons::acUebernehmen);
    });
    EXPECT_EQ(frame->Kind, raMuster);
    // Still on after accepting as patterns: the visit to the picture kind alone has changed it for
    // good.
    EXPECT_TRUE(frame->FillInner);

    // The ornament kind opens on its page without a tab.
    frame->Kind = raSchmuck;
    Run([&](TDlgFeldRahmen& d) {
        TCheckPageControl* kinds = d.KindPages();
        // The page must be shown without a tab, or a field of this kind would open on a page of
        // another kind and might take that kind over.
        EXPECT_EQ(kinds->ActivePage(), kinds->Page(raSchmuck));
        EXPECT_FALSE(kinds->Page(raSchmuck)->TabVisible());
        EXPECT_EQ(kinds->Page(raSchmuck)->TabIndex(), -1);
        ShowKind(d, raLinien);
        EXPECT_EQ(frame->Kind, raLinien);
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    });
    EXPECT_EQ(frame->Kind, raSchmuck);
}

TEST_F(FrameDialog, TickingThePictureOnForAnEmptyPictureOpensThePictureDialog)
{
    TFeldRahmen* frame = AddFrame();
    // Precondition: the picture dialog is expected only because there is no picture to show.
    ASSERT_TRUE(frame->Picture().IsEmpty());
    Run([&](TDlgFeldRahmen& d) {
        auto* show = Child<TMyCheckBox>(d, "CBBildZeigen");
        auto* panel = Child<TZanPanel>(d, "PnBild");
        EXPECT_FALSE(panel->Enabled());
        // Counts relative to the start, so messages from opening the dialog would not disturb the
        // check.
        const int before = int(Answers->Messages.size());
        show->click();
        EXPECT_TRUE(frame->ShowPicture);
        EXPECT_TRUE(panel->Enabled());
        ASSERT_EQ(int(Answers->Messages.size()), before + 1);
        // The picture dialog is answered by the modal hook and recorded like a message, so its
        // text can be checked after the click has returned.
        EXPECT_TRUE(Answers->Messages.last().startsWith(QStringLiteral("Informationen zum Bild:")));
        // Off and on again: still empty, so the dialog comes again; with the box off, nothing.
        show->click();
        EXPECT_FALSE(panel->Enabled());
        EXPECT_EQ(int(Answers->Messages.size()), before + 1);
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    });
    EXPECT_FALSE(frame->ShowPicture);
}

TEST_F(FrameDialog, ATextureMissingFromThePoolLosesItsNameAndVerwerfenBringsItBack)
{
    QTemporaryDir dir;
    QImage checks(8, 8, QImage::Format_RGB32);
    checks.fill(Qt::red);
    ASSERT_TRUE(checks.save(dir.filePath("Karos.png"), "PNG"));
    // The pool is shared beyond this test. The texture stays in it until Clear below, which is
    // what makes the name unknown for the second run.
    TGPTexture* karos = GPTextures().AddFile(dir.filePath("Karos.png"));
    ASSERT_NE(karos, nullptr);
    TFeldRahmen* frame = AddFrame();
    frame->Kind = raBilder;
    frame->BandFill = 2;
    frame->SetTextureName(karos->Name);
    ASSERT_EQ(frame->TextureName(), karos->Name);
    // Known: kept. Then the pool loses it.
    Run([&](TDlgFeldRahmen& d) {
        EXPECT_EQ(frame->TextureName(), karos->Name);
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    });
    // Copied before Clear, since karos points to an entry of the pool and must not be used after
    // that.
    const QString name = karos->Name;
    GPTextures().Clear();
    // Taken after the pool was emptied but while the field still holds the name, so the comparison
    // covers the name as well.
    const QByteArray before = T.Data();
    Run([&](TDlgFeldRahmen& d) {
        // Opening the dialog alone empties the name, because the list has no such texture to
        // select. Only discarding brings it back.
        EXPECT_TRUE(frame->TextureName().isEmpty()) << "the name actually selected";
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    });
    EXPECT_EQ(frame->TextureName(), name);
    EXPECT_EQ(T.Data(), before);
}

TEST_F(FrameDialog, SymbolGraphicsAndVerticalRules)
{
    QTemporaryDir dir;
    using namespace MetafileBytes;
    // Three metafile records: create a solid red brush as object 1, select it, and draw a
    // rectangle from 4,4 to 36,36.
    const QByteArray records =
        EmfRecord(39, {1, 0, Rgb(255, 0, 0), 0}) + EmfRecord(37, {1}) + EmfRecord(43, {4, 4, 36, 36});
    const QString emf = dir.filePath("stern.emf");
    {
        // The block closes the file, so its bytes are on disk before the dialog reads them.
        QFile file(emf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Emf96(records, 40, 40));
    }
    // Has the right extension but no metafile inside, so the refusal must come from reading the
    // content and not from the name.
    const QString junk = dir.filePath("kaputt.emf");
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no metafile at all");
    }
    TFeldRahmen* frame = AddFrame();
    frame->Kind = raSymbole;
    QStringList asked;
    // Stands in for the file dialog and answers every request with the same graphic. Title and
    // filter are appended in pairs, so the first request fills entries 0 and 1.
    TDlgFeldRahmen::ChooseGraphicFile = [&](const QString& title, const QString& folder, const QString& filter) {
        asked << title << filter;
        (void)folder;
        return emf;
    };
    Run([&](TDlgFeldRahmen& d) {
        auto* spiegeln = Child<TMyCheckBox>(d, "CBSRSpiegeln");
        EXPECT_EQ(spiegeln->text(), QStringLiteral("Symbole drehen"));
        Child<QRadioButton>(d, "RBSRGrafik")->click();
        EXPECT_EQ(frame->SymbolKind, 1);
        EXPECT_EQ(spiegeln->text(), QStringLiteral("Symbole spiegeln"));
        spiegeln->click();
        // The caption changes with the symbol kind but the flag behind the box is one and the
        // same; the click while it reads "spiegeln" clears TurnSymbols.
        EXPECT_FALSE(frame->TurnSymbols) << "both captions control the same flag";
        auto* vertical = Child<TMyCheckBox>(d, "CBSRVertikal");
        auto* sizesV = Child<TZanPanel>(d, "PnSRGrafikV");
        // Ticked before any vertical picture: nothing is created.
        vertical->click();
        EXPECT_EQ(frame->SymbolGraphicV, nullptr);
        EXPECT_FALSE(sizesV->Enabled());
        // The choose button must be free although the sizes are locked, or the first vertical
        // picture could not be loaded.
        EXPECT_TRUE(Child<QPushButton>(d, "BtnSRGrafikV")->isEnabled());
        // A picture then: 10 x 10 mm.
        Click(d, "BtnSRGrafikV");
        ASSERT_NE(frame->SymbolGraphicV, nullptr);
        EXPECT_EQ(frame->SymbolGraphicV->Width, 100);
        EXPECT_EQ(frame->SymbolGraphicV->Height, 100);
        EXPECT_TRUE(sizesV->Enabled());
        EXPECT_EQ(asked.value(0), QStringLiteral("Grafik für Symbol-Rahmen auswählen ..."));
        EXPECT_EQ(asked.value(1),
                  QStringLiteral("Alle (*.emf;*.wmf)|*.emf;*.wmf|Erweiterte Metadateien "
                                 "(*.emf)|*.emf|Metadateien (*.wmf)|*.wmf"));
        EXPECT_TRUE(TypeInto(Child<TFloatInput>(d, "FISRBreiteV"), 12.5));
        // Sizes are stored in tenths of a millimetre: 12.5 becomes 125, just as 10 mm was 100.
        EXPECT_EQ(frame->SymbolGraphicV->Width, 125);
        // Unticked: removed; ticked again: recreated from the shown picture and size.
        vertical->click();
        EXPECT_EQ(frame->SymbolGraphicV, nullptr);
        vertical->click();
        ASSERT_NE(frame->SymbolGraphicV, nullptr);
        // The typed 125 comes back and not the 100 of the file: unticking removes the graphic from
        // the field, while the dialog keeps its picture and sizes.
        EXPECT_EQ(frame->SymbolGraphicV->Width, 125);
        EXPECT_EQ(frame->SymbolGraphicV->Height, 100);
        EXPECT_EQ(frame->SymbolGraphicV->Metafile, d.ShownGraphic(true));
        // The horizontal side: no graphic yet, so its sizes are disabled; a picture creates it.
        EXPECT_FALSE(Child<TZanPanel>(d, "PnSRGrafikH")->Enabled());
        Click(d, "BtnSRGrafikH");
        ASSERT_NE(frame->SymbolGraphicH, nullptr);
        EXPECT_TRUE(Child<TZanPanel>(d, "PnSRGrafikH")->Enabled());
        // An unreadable file: a message and no change.
        const QByteArray kept = frame->SymbolGraphicH->Metafile;
        const int messages = int(Answers->Messages.size());
        // The argument false addresses the horizontal side, true the vertical one, as with
        // ShownGraphic above.
        d.TakeGraphicFile(false, junk);
        EXPECT_EQ(int(Answers->Messages.size()), messages + 1);
        EXPECT_EQ(frame->SymbolGraphicH->Metafile, kept);
        // Size variation and "Verkleinerung:".
        auto* minimum = Child<TZanPanel>(d, "PnSRMinGroesse");
        EXPECT_FALSE(minimum->Enabled());
        auto* variation = Child<TDataComboBox>(d, "CBSRVarGroesse");
        variation->setFocus();
        QTest::keyClick(variation, Qt::Key_Down);
        EXPECT_EQ(frame->SizeVariation, rsvIKleiner);
        EXPECT_TRUE(minimum->Enabled());
        EXPECT_TRUE(TypeInto(Child<TIntInput>(d, "IISRMinGroesse"), 30));
        // The input asks for the reduction and the field stores what remains: 100 - 30 = 70.
        EXPECT_EQ(frame->MinSizePercent, 70);
        ClickBar(d, TFraDlgButtons::acUebernehmen);
    });
    // The hook is static and its lambda refers to locals of this test, so it must not stay set
    // after the test has ended.
    TDlgFeldRahmen::ChooseGraphicFile = nullptr;
    EXPECT_EQ(frame->MinSizePercent, 70);
    ASSERT_NE(frame->SymbolGraphicV, nullptr);
}

TEST_F(FrameDialog, SizeVariationSamples)
{
    // Square sizes from left to right, by the table of first squares and steps.
    const struct {
        int Variation;
        std::vector<int> Sizes;
    } cases[] = {{rsvGleich, {16, 16, 16, 16, 16, 16, 16}},
                 {rsvIKleiner, {16, 14, 12, 10, 12, 14, 16}},
                 {rsvIGroesser, {10, 12, 14, 16, 14, 12, 10}},
                 {rsvWKleiner, {16, 14, 12, 10, 8, 6, 4}},
                 {rsvGroesser, {4, 6, 8, 10, 12, 14, 16}}};
    // Neighbouring squares differ by 2 pixels. The first two changing kinds turn at the fourth
    // square, the last two run straight through, from 16 down to 4 or back.
    for (const auto& c : cases) {
        QImage image(200, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter ends with the block, before the pixels are read.
            QPainter p(&image);
            TDlgFeldRahmen::DrawVariationItem(p, image.rect(), c.Variation, Qt::black);
        }
        // Each square's height along the column through its centre (first square: 16 px high, 18
        // px apart).
        for (int i = 0; i < 7; ++i) {
            // Left margin 2, 18 per square and 8 to the middle of a 16 pixel slot: square 3 is
            // probed at 64. Even the smallest square of 4 pixels covers that column.
            const int x = 2 + i * 18 + 8;
            int height = 0;
            // Each black pixel adds one, so the sum is the square's height wherever it stands in
            // the column.
            for (int y = 0; y < 24; ++y)
                height += image.pixel(x, y) == qRgb(0, 0, 0);
            EXPECT_EQ(height, c.Sizes[std::size_t(i)]) << c.Variation << " square " << i;
        }
    }
}

TEST_F(FrameDialog, PatternRowsAndTheirEditorsCancelled)
{
    TFeldRahmen* frame = AddFrame();
    frame->Kind = raMuster;
    const QByteArray before = T.Data();
    Run([&](TDlgFeldRahmen& d) {
        // The editors are answered with mrOk (no "Übernehmen"): the row stays as it was.
        Click(d, "BtnMRMuster");
        Click(d, "BtnMRFarbe");
        EXPECT_FALSE(frame->PatternRows[0].Gradient);
        EXPECT_EQ(T.Data(), before);
        auto* remove = Child<QPushButton>(d, "BtnMREntfernen");
        EXPECT_FALSE(remove->isEnabled());
        Click(d, "BtnMRHinzufuegen");
        ASSERT_EQ(frame->PatternRows.size(), 2u);
        EXPECT_EQ(frame->PatternRows[1], TDlgFeldRahmen::DefaultPatternRow());
        EXPECT_TRUE(remove->isEnabled());
        // The colour box stores a single colour and switches the sequence off.
        frame->PatternRows[1].Gradient = true;
        Child<TZanColorBox>(d, "CBMuFarbe")->SelectColor();
        EXPECT_FALSE(frame->PatternRows[1].Gradient);
        EXPECT_EQ(frame->PatternRows[1].Colours, (TColors{0x0000FF, 0x00FFFF, 0x008000})) << "kept";
        const TColor chosen = frame->PatternRows[1].Colour;
        // The default row is black, that is 0, so another value proves that the choice was stored.
        EXPECT_NE(chosen, 0);
        d.PatternGrid()->show();
        // Grid rows again count the header: the second pattern row goes above the first, and the
        // green row of the new field moves to index 1.
        Drag(d.PatternGrid(), 2, 1);
        EXPECT_EQ(frame->PatternRows[0].Colour, chosen);
        EXPECT_EQ(frame->PatternRows[1].Colour, 0x008000);
        EXPECT_EQ(d.SelectedPatternRow(), 0);
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    });
    EXPECT_EQ(T.Data(), before);
}

TEST_F(FrameDialog, TheFillFrameEditsTheFieldsInnerFill)
{
    TFeldRahmen* frame = AddFrame();
    // Read beforehand, so the test holds whichever state a new frame starts with.
    const bool active = frame->Fill().Active;
    const QByteArray before = T.Data();
    Run([&](TDlgFeldRahmen& d) {
        auto* fill = Child<TFraFuellung3>(d, "FraFuellung");
        // Compares addresses, not values: with a copy, the click below would not reach the field.
        EXPECT_EQ(fill->Fill(), &frame->Fill()) << "bound to the field's own fill";
        EXPECT_EQ(fill->CheckPanel()->Checked(), active);
        fill->CheckPanel()->CheckBox()->click();
        EXPECT_EQ(frame->Fill().Active, !active);
        EXPECT_TRUE(d.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled()) << "the change is reported";
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    });
    EXPECT_EQ(frame->Fill().Active, active);
    EXPECT_EQ(T.Data(), before);
}
