// The collection field's dialogs: the contents dialog (placeholder row, in-place lists, width
// entry, moves, removing, presets, separators and their drawing, Verwerfen) and the property
// dialog (its enabling rules, lengths in whole tenths, the colour box without colour, the
// contents dialog first for a field without items).
#include "TablesDialogSupport.h"

#include "base/TypedStream.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/tables/DlgFeldSammel.h"
#include "fields/tables/TWK_FeldSammel.h"
#include "platform/codepage/CodePage.h"

#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

using namespace DialogTest;
using namespace TablesDialogTest;

namespace {

// Drives the collection field's contents and property dialogs through their real widgets and
// checks the field behind them after each step. A test adds a field, stores its steps in Windows
// as a callback, and then opens the dialog, either directly through RunContents or through the
// editor's dispatch. The callback runs while the dialog is open and has to close it, after which
// the test looks at what remained in the field. Windows also answers message boxes and counts the
// dialogs that were opened, so steps and answers must be set before the window they belong to
// appears.
class CollectionDialog : public CassetteEditor {
protected:
    TFeldSammel* AddCollection(int items)
    {
        auto* field = static_cast<TFeldSammel*>(AddExisting(ftSammel));
        // The codes repeat after six items: AddCollection(5) gives five different codes ending
        // with 0xF311, while a seventh item would be 0xF201 again. Tests that compare the order
        // rely on up to six items being distinct.
        const int codes[] = {0xF201, 0xF305, 0xF306, 0xF307, 0xF311, 0xF304};
        for (int i = 0; i < items; ++i)
            field->AddItem(FindDataIDByCode(codes[i % 6]), 0, QString(), 0, QStringLiteral(" "), 0);
        // Marked as saved after the setup, so that adding the field does not count as a change
        // made by the dialog.
        T.Doc.MarkSaved();
        return field;
    }
    // Runs the contents dialog alone on the field; the steps answer it.
    bool RunContents(TFeldSammel& field, std::function<void(TDlgFeldSInhalte&)> steps)
    {
        // The steps must be stored before Execute, which returns only once they have closed the
        // dialog with done().
        Windows.Contents = std::move(steps);
        return TDlgFeldSInhalte::Execute(field, &Window);
    }
    static std::vector<int> Codes(const TFeldSammel& field)
    {
        // A copy of the codes in field order, so an order taken before a move can be compared with
        // the one after it.
        std::vector<int> codes;
        for (int i = 0; i < field.ItemCount(); ++i)
            codes.push_back(field.Item(i).Code);
        return codes;
    }
    static void Choose(TMyComboBox* list, int index)
    {
        ASSERT_NE(list, nullptr);
        // Setting the index from code does not emit activated(), which Qt sends only for a user's
        // choice, so the signal is emitted by hand. A missing list ends only this helper, and the
        // calling test goes on after recording the failure.
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }
    TWindows Windows;
};

template <class T>
T* Child(QObject* parent, const char* name)
{
    // Searches the whole tree below parent by object name and type, and gives null if either does
    // not match.
    return parent->findChild<T*>(QLatin1String(name));
}

} // namespace

TEST_F(CollectionDialog, AnEmptyFieldShowsOneDisabledPlaceholderRowAndAddingOpensTheItemList)
{
    TFeldSammel* field = AddCollection(0);
    RunContents(*field, [&](TDlgFeldSInhalte& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Inhalte des Sammelfeldes:");
        QTableWidget* grid = dialog.Grid();
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_FALSE(grid->isEnabled());
        // The columns in order are data item, value style, caption, caption style, separator and
        // maximum width. The other tests address cells by these numbers, 0 to 5.
        const QStringList placeholder = {"<Keine Angabe>", "Vorgabe", "", "Vorgabe", " ", "Automatisch"};
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(grid->item(0, c)->text(), placeholder[c]) << c;
        EXPECT_FALSE(Child<QPushButton>(&dialog, "BtnInfosLoeschen")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(&dialog, "BtnInfosLeeren")->isEnabled());
        EXPECT_EQ(grid->columnWidth(0), 179);
        EXPECT_EQ(grid->columnWidth(5), 89);

        QTest::mouseClick(Child<QPushButton>(&dialog, "BtnInfoNeu"), Qt::LeftButton);
        EXPECT_TRUE(grid->isEnabled());
        EXPECT_EQ(grid->rowCount(), 1) << "the placeholder row is reused";
        EXPECT_TRUE(Child<QPushButton>(&dialog, "BtnInfosLoeschen")->isEnabled());
        ASSERT_NE(dialog.OpenList(), nullptr);
        EXPECT_EQ(dialog.OpenList()->objectName(), "CBDatenQuelle");
        EXPECT_TRUE(dialog.OpenList()->isVisible());
        EXPECT_EQ(field->ItemCount(), 0) << "a row without data item is not stored";

        // Choosing an item stores the row at once.
        TMyComboBox* list = dialog.OpenList();
        // The position of an entry depends on the catalogue, so it is looked up by its long name.
        // It stays -1 if the entry is absent, which the check after the loop catches.
        int titel = -1;
        for (int i = 0; i < list->count(); ++i)
            if (list->ItemString(i) == FindDataIDByCode(0xF201)->LongName)
                titel = i;
        ASSERT_GE(titel, 0);
        Choose(list, titel);
        EXPECT_EQ(grid->item(0, 0)->text(), FindDataIDByCode(0xF201)->LongName);
        ASSERT_EQ(field->ItemCount(), 1);
        EXPECT_EQ(field->Item(0).Code, 0xF201);
        // A second, empty row is shown but not stored.
        dialog.AddInfo();
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(field->ItemCount(), 1);
        dialog.done(mrUebernehmen);
    });
    EXPECT_EQ(field->ItemCount(), 1);
}

TEST_F(CollectionDialog, TheWidthListStoresWholeMillimetresTimesTen)
{
    TFeldSammel* field = AddCollection(1);
    RunContents(*field, [&](TDlgFeldSInhalte& dialog) {
        dialog.SelectCell(0, 5);
        ASSERT_NE(dialog.OpenList(), nullptr);
        EXPECT_EQ(dialog.OpenList()->objectName(), "CBBreite");
        EXPECT_EQ(dialog.OpenList()->currentText(), "Automatisch");
        // Typed millimetres are stored as tenths: "12" gives 12 * 10 = 120. Text that is no number
        // stores 0 but still gets the unit in the cell, so "abc" shows as "abc mm". Only
        // "Automatisch" is shown without the unit, and it stores 0 as well.
        struct {
            const char* Typed;
            int Stored;
            const char* Shown;
        } const cases[] = {
            {"12", 120, "12 mm"}, {"abc", 0, "abc mm"}, {"Automatisch", 0, "Automatisch"}, {"7", 70, "7 mm"}};
        for (const auto& c : cases) {
            dialog.WidthEntered(QString::fromUtf8(c.Typed));
            EXPECT_EQ(field->Item(0).MaxWidth, c.Stored) << c.Typed;
            EXPECT_EQ(dialog.Grid()->item(0, 5)->text(), QString::fromUtf8(c.Shown)) << c.Typed;
        }
        // Typed into the list's edit as a user does.
        dialog.OpenList()->lineEdit()->selectAll();
        // The selected text is replaced by the typed digits. The width is stored while typing,
        // without Enter or leaving the cell: "25" is already 250 in the field.
        QTest::keyClicks(dialog.OpenList()->lineEdit(), "25");
        EXPECT_EQ(field->Item(0).MaxWidth, 250);
        // Opening the cell again shows the width in millimetres, nothing selected.
        dialog.SelectCell(0, 2);
        // Column 2 has no list, so going there closes the width list, and coming back opens it
        // anew from the stored 250.
        dialog.SelectCell(0, 5);
        EXPECT_EQ(dialog.OpenList()->currentIndex(), -1);
        EXPECT_EQ(dialog.OpenList()->currentText(), "25");
        dialog.done(mrUebernehmen);
    });
    EXPECT_EQ(field->Item(0).MaxWidth, 250);
}

TEST_F(CollectionDialog, ListsAreLaidOverTheirCellAndOnlyOneIsShown)
{
    TFeldSammel* field = AddCollection(3);
    RunContents(*field, [&](TDlgFeldSInhalte& dialog) {
        dialog.show();
        // Columns 1 and 3 share the one style list CBAttr, so its meaning depends on the cell it
        // lies over. Null marks the caption column.
        const char* lists[6] = {"CBDatenQuelle", "CBAttr", nullptr, "CBAttr", "CBTrenner", "CBBreite"};
        for (int c = 0; c < 6; ++c) {
            dialog.SelectCell(1, c);
            if (!lists[c]) {
                EXPECT_EQ(dialog.OpenList(), nullptr) << "the caption is typed into the grid";
                continue;
            }
            ASSERT_NE(dialog.OpenList(), nullptr) << c;
            EXPECT_EQ(dialog.OpenList()->objectName(), lists[c]);
            const QRect cell = dialog.Grid()->visualItemRect(dialog.Grid()->item(1, c));
            // visualItemRect gives viewport coordinates and geometry() those of the list's parent,
            // so this check needs the list to be placed in the viewport's coordinates.
            EXPECT_TRUE(cell.contains(dialog.OpenList()->geometry())) << c;
            int shown = 0;
            // The shared style list is named once, so it is not counted twice when it is open.
            for (const char* name : {"CBDatenQuelle", "CBAttr", "CBTrenner", "CBBreite"})
                shown += Child<QWidget>(&dialog, name)->isVisible() ? 1 : 0;
            EXPECT_EQ(shown, 1) << c;
        }
        // Styles: "Fett/Kursiv" as value style of row 2.
        dialog.SelectCell(1, 1);
        // The index in the style list is itself the stored style: entry 4 is stored as ValueStyle
        // 4. The same list over column 3 writes CaptionStyle instead.
        Choose(dialog.OpenList(), 4);
        EXPECT_EQ(dialog.Grid()->item(1, 1)->text(), "Fett/Kursiv");
        EXPECT_EQ(field->Item(1).ValueStyle, 4);
        dialog.SelectCell(1, 3);
        Choose(dialog.OpenList(), 2);
        EXPECT_EQ(field->Item(1).CaptionStyle, 2);
        // The caption is typed into the grid's own cell.
        dialog.Grid()->item(1, 2)->setText("R: ");
        EXPECT_EQ(field->Item(1).Caption, "R: ");
        dialog.done(mrUebernehmen);
    });
}

TEST_F(CollectionDialog, MovingRemovingAndClearing)
{
    TFeldSammel* field = AddCollection(5);
    const std::vector<int> start = Codes(*field);
    RunContents(*field, [&](TDlgFeldSInhalte& dialog) {
        dialog.SelectCell(0, 2);
        // Row 0 goes to the end and the other four each move up by one. The selection travels with
        // the moved row, so the current row becomes 4.
        dialog.MoveRow(0, 4);
        EXPECT_EQ(Codes(*field), (std::vector<int>{start[1], start[2], start[3], start[4], start[0]}));
        EXPECT_EQ(dialog.Grid()->currentRow(), 4);
        // The menu: on the last row "nach unten" and "an das Ende" are off, the others on.
        Q_EMIT dialog.RowMenu()->aboutToShow();
        auto action = [&](const char* name) { return dialog.RowMenu()->findChild<QAction*>(name); };
        EXPECT_FALSE(action("MI_InfoMoveDown")->isEnabled());
        EXPECT_FALSE(action("MI_InfoEnd")->isEnabled());
        EXPECT_TRUE(action("MI_InfoMoveUp")->isEnabled());
        // Moving row 4 to the beginning exactly undoes the move above, which is why the codes
        // equal the start order again.
        action("MI_InfoBegin")->trigger();
        EXPECT_EQ(Codes(*field), start);
        EXPECT_EQ(dialog.Grid()->currentRow(), 0);
        // Inserting: an empty row at the current place.
        dialog.SelectCell(2, 2);
        // The new row takes place 2 and the former row 2 slides to 3. The grid now has six rows
        // for five stored items.
        dialog.InsertInfo();
        EXPECT_EQ(dialog.Grid()->rowCount(), 6);
        EXPECT_EQ(dialog.Grid()->item(2, 0)->text(), "<Keine Angabe>");
        EXPECT_EQ(dialog.Grid()->item(3, 0)->text(), FindDataIDByCode(start[2])->LongName);
        EXPECT_EQ(Codes(*field), start) << "the empty row is not stored";

        // Removing asks; No keeps the row.
        Windows.Answer = mrNo;
        dialog.SelectCell(0, 2);
        dialog.DeleteInfo();
        // Messages are recorded as title and text with a bar between them, so the beginning of the
        // string identifies the question.
        ASSERT_EQ(Windows.Messages.size(), 1);
        EXPECT_TRUE(Windows.Messages[0].startsWith("Entfernen?|"));
        EXPECT_TRUE(Windows.Messages[0].contains("Soll das markierte Einzel-Info"))
            << Windows.Messages[0].toStdString();
        EXPECT_EQ(dialog.Grid()->rowCount(), 6);
        Windows.Answer = mrYes;
        // Row 0 holds a stored item, so both counts fall by one: from six rows to five and from
        // five items to four. The empty inserted row is still in the grid.
        dialog.DeleteInfo();
        EXPECT_EQ(dialog.Grid()->rowCount(), 5);
        EXPECT_EQ(field->ItemCount(), 4);

        dialog.ClearInfos();
        EXPECT_TRUE(Windows.Messages.last().startsWith("Leeren?|"));
        // Clearing leaves one row, not none: the disabled placeholder that an empty field shows.
        EXPECT_EQ(dialog.Grid()->rowCount(), 1);
        EXPECT_FALSE(dialog.Grid()->isEnabled());
        EXPECT_EQ(field->ItemCount(), 0);
        // By now the field itself is empty, as each step wrote to it at once. Closing with
        // Verwerfen therefore has to bring back all five items in their first order.
        dialog.done(mrVerwerfen);
    });
    EXPECT_EQ(Codes(*field), start) << "Verwerfen restores the items";
}

TEST_F(CollectionDialog, RemovingTheOnlyInfoGivesThePlaceholderBack)
{
    TFeldSammel* field = AddCollection(1);
    Windows.Answer = mrYes;
    RunContents(*field, [&](TDlgFeldSInhalte& dialog) {
        // With a single item its row is already the current one, so nothing is selected first. The
        // row count stays 1 because the placeholder takes the removed row's place.
        dialog.DeleteInfo();
        EXPECT_EQ(dialog.Grid()->rowCount(), 1);
        EXPECT_FALSE(dialog.GridEnabled());
        EXPECT_EQ(dialog.Grid()->item(0, 0)->text(), "<Keine Angabe>");
        EXPECT_FALSE(Child<QPushButton>(&dialog, "BtnInfosLoeschen")->isEnabled());
        dialog.done(mrUebernehmen);
    });
    EXPECT_EQ(field->ItemCount(), 0);
}

TEST_F(CollectionDialog, TheFilmPresetAppendsItsRowsEachTime)
{
    TFeldSammel* field = AddCollection(0);
    const QString para = QString(QChar(0xB6));
    RunContents(*field, [&](TDlgFeldSInhalte& dialog) {
        EXPECT_FALSE(Child<QPushButton>(&dialog, "BtnInfosSerien")->isEnabled()) << "no home video database";
        // False chooses the film preset and true the series preset, which belongs to the disabled
        // BtnInfosSerien.
        dialog.AddPreset(false);
        // No home video database: the 11 rows, the three picture and the three sound symbols.
        ASSERT_EQ(field->ItemCount(), 17);
        // The expected rows in field order. The order counts as much as the values, because the
        // loop below compares by index.
        struct {
            int Code;
            QString Separator;
            const char* Caption;
            int CaptionStyle, ValueStyle;
        } const rows[] = {{0xF201, para, "", 0, 0},    {0xF302, para, "O: ", 2, 3},  {0xF305, " ", "", 0, 0},
                          {0xF306, ";", "", 0, 0},     {0xF307, ";", "Min: ", 0, 0}, {0xF308, ";", "", 0, 0},
                          {0xF304, para, "", 0, 0},    {0xF311, ";", "R: ", 2, 0},   {0xF312, para, "M: ", 2, 0},
                          {0xF313, para, "D: ", 2, 0}, {0xF309, ";", "FSK: ", 2, 0}, {0xF212, " ", "", 0, 0},
                          {0xF214, " ", "", 0, 0},     {0xF216, " ", "", 0, 0},      {0xF222, " ", "", 0, 0},
                          {0xF224, " ", "", 0, 0},     {0xF226, " ", "", 0, 0}};
        // "FSK / AbJahre" comes with a home video database: without one the catalogue's
        // "Keine Daten-Quelle!" entry stands in.
        ASSERT_EQ(FindDataIDByCode(0xF309)->Code, DataIDNoSource);
        for (int i = 0; i < 17; ++i) {
            const TSammelInfo& info = field->Item(i);
            // Only the row listed as 0xF309 is expected under another code, the one of the
            // catalogue's replacement entry. Its caption "FSK: " and its separator still have to
            // be those of the table.
            EXPECT_EQ(info.Code, rows[i].Code == 0xF309 ? DataIDNoSource : rows[i].Code) << i;
            EXPECT_EQ(info.Separator, rows[i].Separator) << i;
            EXPECT_EQ(info.Caption, QString::fromUtf8(rows[i].Caption)) << i;
            EXPECT_EQ(info.CaptionStyle, rows[i].CaptionStyle) << i;
            EXPECT_EQ(info.ValueStyle, rows[i].ValueStyle) << i;
            // Width 0 is the value shown as "Automatisch", so the preset does not limit any item.
            EXPECT_EQ(info.MaxWidth, 0) << i;
        }
        EXPECT_TRUE(dialog.GridEnabled());
        dialog.AddPreset(false);
        ASSERT_EQ(field->ItemCount(), 34) << "appended again";
        // The second run begins behind the first: items 0 to 16 stay, and item 17 is the preset's
        // first row again.
        EXPECT_EQ(field->Item(17).Code, 0xF201);
        dialog.done(mrUebernehmen);
    });
}

TEST_F(CollectionDialog, PresetsFollowTheConnectedHomeVideoDatabase)
{
    DataSourceFlags.ZFR5Connected = true;
    UserOptionNames.Picture[0] = "HD";
    UserOptionNames.Picture[4] = "3D";
    UserOptionNames.Sound[1] = "Dolby";
    // The catalogue is built anew after the flag and the option names are set, so that it takes
    // them in. The dialog fills its list and preset from the catalogue, so this has to come before
    // it opens.
    BuildDataIDCatalogue();
    TFeldSammel* field = AddCollection(0);
    RunContents(*field, [&](TDlgFeldSInhalte& dialog) {
        ASSERT_TRUE(Child<QPushButton>(&dialog, "BtnInfosSerien")->isEnabled());
        dialog.AddPreset(true);
        const std::vector<int> codes = Codes(*field);
        // Named options add one item each, unnamed ones none: Picture[0] gives 0xF218, Picture[4]
        // gives 0xF243 and Sound[1] gives 0xF22A. Together with the 18 fixed codes that makes 21
        // items.
        const std::vector<int> expected = {0xF201, 0xF302, 0xF305, 0xF306, 0xF307, 0xF308, 0xF304, 0xF311, 0xF314,
                                           0xF315, 0xF30A, 0xF30B, 0xF212, 0xF214, 0xF216,
                                           // picture option 1 and (version 5) option 5
                                           0xF218, 0xF243, 0xF222, 0xF224, 0xF226,
                                           // sound option 2
                                           0xF22A};
        EXPECT_EQ(codes, expected);
        // Items 10 and 11 are the codes 0xF30A and 0xF30B of the list above, counted from 0.
        EXPECT_EQ(field->Item(10).Caption, "Staffel: ");
        EXPECT_EQ(field->Item(10).Separator, ",");
        EXPECT_EQ(field->Item(11).Caption, "Folge: ");
        dialog.done(mrUebernehmen);
    });
    // The option names are global, so they are emptied again for the tests that follow.
    UserOptionNames = {};
}

TEST_F(CollectionDialog, AllFortyEightSeparatorsSurviveSavingAndReading)
{
    const QStringList separators = TDlgFeldSInhalte::Separators();
    ASSERT_EQ(separators.size(), 48);
    // Comparing the joined bytes fixes the order as well as the characters. The order matters
    // because the loop below chooses each separator by its index in the list.
    EXPECT_EQ(CodePage::ToCp1252(separators.join(QString())),
              QByteArray::fromHex("202c3b3a2a2b2d2f7ca67e236c6e6f73747576777a"
                                  "a7a9aaabacadaeafb0b1b2b3b4b5dcb6eab4818283848586878889"));
    TFeldSammel* field = AddCollection(1);
    RunContents(*field, [&](TDlgFeldSInhalte& dialog) {
        // One row exists already, so 47 more are added. Each gets a data item at once, because a
        // row without one is not stored and its separator would be lost.
        for (int i = 1; i < 48; ++i)
            dialog.AddInfo(), Choose(dialog.OpenList(), 0);
        for (int i = 0; i < 48; ++i) {
            dialog.SelectCell(i, 4);
            ASSERT_NE(dialog.OpenList(), nullptr);
            EXPECT_EQ(dialog.OpenList()->objectName(), "CBTrenner");
            // The index in the separator list equals the row, so row i receives separator i and
            // the comparison at the end needs no further table.
            Choose(dialog.OpenList(), i);
        }
        dialog.done(mrUebernehmen);
    });
    ASSERT_EQ(field->ItemCount(), 48);
    TWriter writer;
    field->WriteToWriter(writer);
    auto read = TFeldSammel::CreateEmpty(&Window);
    const QByteArray bytes = writer.TakeData();
    TReader reader(bytes);
    // The written data starts with the field's type code. It has to be taken off first, as
    // ReadFromReader continues behind it.
    EXPECT_EQ(reader.ReadInteger(), 0xFF02);
    read->ReadFromReader(reader);
    // Reading must end exactly at the last byte. A remainder would mean that writing and reading
    // disagree about the layout of the data.
    EXPECT_EQ(reader.Position(), bytes.size());
    auto& again = static_cast<TFeldSammel&>(*read);
    ASSERT_EQ(again.ItemCount(), 48);
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(again.Item(i).Separator, separators[i]) << i;
}

TEST_F(CollectionDialog, SymbolSeparatorsAreDrawnInTheSymbolFace)
{
    // Which separators are symbols.
    for (const char* symbol : {"l", "n", "o", "s", "t", "u", "v", "w", "z"})
        EXPECT_TRUE(TDlgFeldSInhalte::IsSymbolSeparator(QString::fromLatin1(symbol))) << symbol;
    // These are code page 1252 values, while separators are held as Unicode text, so each is
    // converted before the question is put.
    for (int code : {0x81, 0x89, 0xA7, 0xA9, 0xB5, 0xB6, 0xDC, 0xEA})
        EXPECT_TRUE(TDlgFeldSInhalte::IsSymbolSeparator(QString(QChar(CodePage::Cp1252ToUnicode(code))))) << code;
    for (const char* plain : {" ", ",", ";", "|", "#", "m", "a"})
        EXPECT_FALSE(TDlgFeldSInhalte::IsSymbolSeparator(QString::fromLatin1(plain))) << plain;
    EXPECT_EQ(TDlgFeldSInhalte::SeparatorGlyph(QString(QChar(0xB6))),
              TDlgFeldSInhalte::SeparatorGlyph(QString(QChar(0xC3))))
        << "the paragraph mark shows as code 0xC3";

    // Pixel probe: "l" is a filled disc in the symbol face, a thin stroke in the grid's font.
    TFeldSammel* field = AddCollection(2);
    // The separators are written straight into the field before the dialog opens, so the grid
    // shows them from the start without any list lying over the cells.
    field->Item(0).Separator = "l";
    field->Item(1).Separator = "|";
    RunContents(*field, [&](TDlgFeldSInhalte& dialog) {
        dialog.resize(900, 400);
        dialog.show();
        // Pending events are handled first so that the new size and the layout have taken effect
        // before the picture is taken.
        QCoreApplication::processEvents();
        const QImage shot = dialog.Grid()->viewport()->grab().toImage();
        // Counts the dark pixels, grey value below 100, in the separator cell of a row. The cell
        // rectangle is in viewport coordinates, and so is the picture, since it was grabbed from
        // the viewport.
        auto dark = [&](int row) {
            const QRect cell = dialog.Grid()->visualItemRect(dialog.Grid()->item(row, 4));
            int count = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    count += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
            return count;
        };
        const int symbol = dark(0);
        const int bar = dark(1);
        // The bar must be visible at all. With a count of 0 the comparison below would pass for a
        // single dark pixel.
        EXPECT_GT(bar, 3);
        // A bar of 10 dark pixels asks for more than 30 in the symbol cell. The letter "l" drawn
        // as a plain stroke would be about as dark as the bar and fail.
        EXPECT_GT(symbol, 3 * bar) << "symbol " << symbol << ", bar " << bar;
        dialog.done(mrVerwerfen);
    });
}

// --- The property dialog ------------------------------------------------------------------------------

TEST_F(CollectionDialog, LengthsAreStoredInWholeTenthsAndTheAlignmentFollowsLineAndLength)
{
    TFeldSammel* field = AddCollection(2);
    field->SeparatorLine = true;
    // The length is held as a fraction and shown in percent: 0.8 appears as 80, and typing 40
    // below stores 0.4.
    field->LineLength = 0.8f;
    T.Doc.MarkSaved();
    Windows.Field = [&](TFieldDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Eigenschaften des Sammelfeldes:");
        EXPECT_EQ(dialog.PageCaptions(),
                  QStringList({"Eigenschaften des Sammelfeldes", "Schrift", "Rahmen + Füllung", "Feldschatten",
                               "Lage + Größe des Feldes"}));
        auto* alignment = Child<TZanPanel>(&dialog, "PnTrennerAusr");
        EXPECT_TRUE(alignment->Enabled()) << "80 % with the line on";
        // A line over the full length leaves no room to align, so 100 turns the alignment off
        // although the line itself stays on.
        ASSERT_TRUE(TypeInto(Child<TFloatInput>(&dialog, "FITrennerLaenge"), 100));
        EXPECT_FLOAT_EQ(field->LineLength, 1.0f);
        EXPECT_FALSE(alignment->Enabled()) << "100 %";
        ASSERT_TRUE(TypeInto(Child<TFloatInput>(&dialog, "FITrennerLaenge"), 40));
        EXPECT_FLOAT_EQ(field->LineLength, 0.4f);
        EXPECT_TRUE(alignment->Enabled());
        // The click goes to the left end of the control, where the box is drawn, instead of its
        // middle.
        QTest::mouseClick(Child<TMyCheckBox>(&dialog, "CBTrennLinie"), Qt::LeftButton, {}, QPoint(5, 8));
        EXPECT_FALSE(field->SeparatorLine);
        EXPECT_FALSE(alignment->Enabled()) << "the line off, whatever the length";
        EXPECT_FALSE(Child<TZanPanel>(&dialog, "PnTrennerInfos")->Enabled());

        for (const char* name : {"FIAufnAbst", "FITrennerDicke", "FIRahmenDicke"}) {
            auto* input = Child<TFloatInput>(&dialog, name);
            dialog.Pages()->ShowControl(input);
            // The separator line was switched off above, so its width input is locked when the
            // loop reaches it. One pass through this branch turns the line on again and chooses a
            // frame, which also frees the frame width that follows. The check box toggles, so a
            // second pass would switch the line off.
            if (!input->isEnabled()) {
                // The frame width needs a frame.
                QTest::mouseClick(Child<TMyRadioButton>(&dialog, "RBRahmenAufn"), Qt::LeftButton, {}, QPoint(5, 8));
                QTest::mouseClick(Child<TMyCheckBox>(&dialog, "CBTrennLinie"), Qt::LeftButton, {}, QPoint(5, 8));
            }
            ASSERT_TRUE(input->isEnabled()) << name;
            ASSERT_TRUE(TypeInto(input, 0.3)) << name;
        }
        // The inputs take millimetres and the field keeps tenths: 0.3 typed becomes 3.0, compared
        // exactly because whole tenths are stored.
        EXPECT_EQ(field->Gap, 3.0f);
        EXPECT_EQ(field->LineWidth, 3.0f);
        EXPECT_EQ(field->FrameWidth, 3.0f);
        // A gap above 50 mm is refused with the range message.
        dialog.Pages()->ShowControl(Child<TFloatInput>(&dialog, "FIAufnAbst"));
        // TypeInto reports false when the input refuses the value. The field then keeps the 3.0
        // from before, and the message is checked after the dialog has closed.
        EXPECT_FALSE(TypeInto(Child<TFloatInput>(&dialog, "FIAufnAbst"), 60));
        EXPECT_EQ(field->Gap, 3.0f);
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    };
    Dispatch.EditCurrentField(0);
    ASSERT_EQ(Windows.FieldRuns, 1);
    EXPECT_TRUE(Windows.Messages.join("\n").contains("Fehlerhafter Wert!|Der eingegeben Wert muss"))
        << Windows.Messages.join("\n").toStdString();
}

TEST_F(CollectionDialog, FrameAndFillExtentsEnableTheirPanels)
{
    AddCollection(1);
    Windows.Field = [&](TFieldDialog& dialog) {
        auto click = [&](const char* name) {
            auto* radio = Child<TMyRadioButton>(&dialog, name);
            dialog.Pages()->ShowControl(radio);
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, 8));
        };
        auto* frame = Child<TZanPanel>(&dialog, "PnRahmen");
        auto* fill = Child<TZanPanel>(&dialog, "PnFuellung");
        auto* each = Child<TZanPanel>(&dialog, "PnFuellungAufn");
        // The dialog's own accessor gives the field that its controls write to, so the modes can
        // be read after each click.
        auto& field = static_cast<TDlgFeldSammel&>(dialog).CollectionField();
        click("RBRahmenOhne");
        EXPECT_FALSE(frame->Enabled());
        // The colour box is checked besides its panel, because the controls inside must be locked
        // along with it.
        EXPECT_FALSE(Child<TZanColorBox>(&dialog, "CBRahmenFarbe")->Enabled());
        click("RBRahmenText");
        EXPECT_TRUE(frame->Enabled());
        EXPECT_EQ(field.FrameMode, smWholeText);
        // Choosing the fill for each recording frees two panels: the general one and the inner one
        // that applies to this extent only.
        click("RBFuellungAufn");
        EXPECT_TRUE(fill->Enabled());
        EXPECT_TRUE(each->Enabled());
        click("RBFAufnDruchg");
        // This choice clears the flag while the extent stays on each recording, so the mode and
        // the flag are separate values.
        EXPECT_FALSE(field.FillEachBlock);
        click("RBFuellungText");
        EXPECT_TRUE(fill->Enabled());
        // The inner panel is locked again when the extent changes to the whole text, while the
        // general fill panel remains usable.
        EXPECT_FALSE(each->Enabled()) << "only with each recording";
        EXPECT_TRUE(Child<TImgSpeedBtn>(&dialog, "BtnFuellung")->isEnabled()) << "the fill button stays";
        click("RBFuellungOhne");
        EXPECT_FALSE(fill->Enabled());
        EXPECT_EQ(field.FillMode, smNone);
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    };
    Dispatch.EditCurrentField(0);
}

TEST_F(CollectionDialog, TheSeparatorColourWithoutColourOpensTheDialogOnOpaqueBlack)
{
    TFeldSammel* field = AddCollection(1);
    field->SeparatorLine = true;
    field->LineColor = 0; // no colour
    T.Doc.MarkSaved();
    Windows.Field = [&](TFieldDialog& dialog) {
        auto* box = Child<TZanColorBox>(&dialog, "CBTrennerFarbe");
        // A stored colour of 0 reaches the box as clNone, not as black, so the two remain distinct
        // in the dialog.
        EXPECT_EQ(box->InnerColor(), clNone);
        // Opens the colour dialog as the box's button would. It needs a real colour to start from,
        // so clNone is replaced by clBlack, which is checked after the run.
        box->SelectColor();
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    };
    Dispatch.EditCurrentField(0);
    ASSERT_EQ(Windows.ColourRuns, 1);
    EXPECT_EQ(Windows.ColourOpenedOn, clBlack);
}

TEST_F(CollectionDialog, AFieldWithoutItemsGetsTheContentsDialogFirst)
{
    // An existing field: the contents dialog, left with Verwerfen, still opens the property
    // dialog, whose buttons wait for a change.
    TFeldSammel* field = AddCollection(0);
    // The whole document as bytes, taken before any dialog opens, so that any change left behind
    // by Verwerfen would show.
    const QByteArray before = T.Data();
    // Starts as the opposite of the expected result, so the check fails if the property dialog
    // never opens.
    bool offered = true;
    Windows.Field = [&](TFieldDialog& dialog) {
        EXPECT_EQ(Windows.ContentsRuns, 1) << "the contents dialog came first";
        offered = dialog.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled();
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    };
    Dispatch.EditCurrentField(-1);
    EXPECT_EQ(Windows.FieldRuns, 1);
    EXPECT_FALSE(offered);
    EXPECT_EQ(T.Data(), before);

    // Übernehmen in the contents dialog enables the buttons; the property dialog's Verwerfen
    // still gives back the field as it was, items included.
    Windows.Contents = [](TDlgFeldSInhalte& dialog) {
        dialog.AddPreset(false);
        dialog.done(mrUebernehmen);
    };
    Windows.Field = [&](TFieldDialog& dialog) {
        // The preset's items are in the field already while the property dialog is open, although
        // nothing has been accepted there yet.
        EXPECT_GT(field->ItemCount(), 0);
        offered = dialog.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled();
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    };
    Dispatch.EditCurrentField(-1);
    EXPECT_TRUE(offered);
    // Verwerfen in the property dialog outweighs the earlier Übernehmen: its restore point lies
    // before the contents dialog.
    EXPECT_EQ(field->ItemCount(), 0);
    EXPECT_EQ(T.Data(), before) << "byte-identical";
}

TEST_F(CollectionDialog, TheContentsButtonHidesTheDialogAroundTheContentsDialog)
{
    TFeldSammel* field = AddCollection(2);
    const QByteArray before = T.Data();
    bool hidden = false;
    Windows.Field = [&](TFieldDialog& dialog) {
        // These steps are set inside the outer ones because they need the property dialog, which
        // exists only now, to see whether it is hidden.
        Windows.Contents = [&](TDlgFeldSInhalte& contents) {
            hidden = !dialog.isVisible();
            contents.AddPreset(false);
            contents.done(mrUebernehmen);
        };
        QTest::mouseClick(Child<QPushButton>(&dialog, "BtnInhalte"), Qt::LeftButton);
        EXPECT_TRUE(hidden);
        EXPECT_TRUE(dialog.isVisible()) << "shown again";
        // The two items from the setup stay and the preset adds its 17, which makes 19.
        EXPECT_EQ(field->ItemCount(), 19);
        EXPECT_TRUE(dialog.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled());
        ClickBar(dialog, TFraDlgButtons::acUebernehmen);
    };
    EXPECT_EQ(Dispatch.EditCurrentField(0), TFieldDialogDispatch::Accepted);
    EXPECT_EQ(field->ItemCount(), 19);
    // Both dialogs together leave a single undo step, so taking it back restores the document as
    // it was before the first of them.
    ASSERT_EQ(T.Doc.UndoCount(), 1);
    T.Doc.PopUndo();
    EXPECT_EQ(T.Data(), before) << "one undo";
}

TEST_F(CollectionDialog, AnItemOfAnUnknownCodeKeepsItsCode)
{
    // Every change rewrites the field's items from the grid: an item whose code the catalogue
    // lacks shows "Keine Daten-Quelle!" but keeps the code it was stored with.
    TFeldSammel* field = AddCollection(0);
    field->AddItem(FindDataIDByCode(0xF201), 0, QString(), 0, QStringLiteral(" "), 0);
    // AddItem takes a catalogue entry, so an unknown code cannot be passed to it. The item is
    // added with a known one and its code is overwritten afterwards.
    field->Item(0).Code = 0xF3FE;
    field->AddItem(FindDataIDByCode(0xF305), 0, QString(), 0, QStringLiteral(" "), 0);
    RunContents(*field, [&](TDlgFeldSInhalte& dialog) {
        EXPECT_EQ(dialog.Grid()->item(0, 0)->text(), FindDataIDByCode(DataIDNoSource)->LongName);
        // Any move would do, as it makes the dialog write all items back from its rows. Row 1 goes
        // to the front, so 0xF305 comes first and 0xF3FE second.
        dialog.MoveRow(1, 0);
        dialog.done(mrUebernehmen);
    });
    // If the codes were taken from the displayed catalogue entry, DataIDNoSource would stand here
    // in place of 0xF3FE.
    EXPECT_EQ(Codes(*field), (std::vector<int>{0xF305, 0xF3FE}));
}
