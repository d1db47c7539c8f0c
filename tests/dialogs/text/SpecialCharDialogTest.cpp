// The special character dialog and its character grid: keys, clicks, the two modes with the font
// question, and the rich-edit variant.
#include "base/ControlServices.h"
#include "base/ModalForm.h"
#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "dialogs/text/CharListBoxes.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "drawing/FontLists.h"
#include "text/MyRichEdit.h"

#include <QApplication>
#include <QGroupBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the character dialog with steps, and the font question with Yes or No (recorded).
class TAnswers {
public:
    // The hook captures this, so the object has to stay in place until the dialog calls are done.
    explicit TAnswers(std::function<void(TDlgSonderzeichen&)> steps, int fontAnswer = mrYes)
        : Steps(std::move(steps)), FontAnswer(fontAnswer)
    {
        SetModalHook([this](QDialog& window) {
            // Execute can open two windows in turn, the character dialog and then the font
            // question. Whatever is not the character dialog counts as a question.
            if (auto* dialog = qobject_cast<TDlgSonderzeichen*>(&window)) {
                ++Dialogs;
                Caption = dialog->windowTitle();
                Steps(*dialog);
                return;
            }
            // Title and message are stored as one string with "|" between them, so a test can
            // check the title with startsWith and the message with contains.
            Questions << window.windowTitle() + "|" + window.accessibleDescription();
            window.done(FontAnswer);
        });
    }
    ~TAnswers() { SetModalHook(nullptr); }
    // Read again at each dialog, like FontAnswer, so a test can change either one between two
    // Execute calls.
    std::function<void(TDlgSonderzeichen&)> Steps;
    int FontAnswer;
    int Dialogs = 0;
    QString Caption;
    QStringList Questions;
};

class SpecialChars : public ::testing::Test {
protected:
    // The dialog instance is kept between Execute calls. Freeing it gives the next test a dialog
    // without the character and classes picked here.
    ~SpecialChars() override { TDlgSonderzeichen::FreeInstance(); }
};

void ClickCode(TCharListBox* grid, unsigned code)
{
    QTest::mouseClick(grid, Qt::LeftButton, {}, TCharListBox::CellRect(code).center());
}

} // namespace

TEST_F(SpecialChars, KeysWrapAroundTheGrid)
{
    // The grid holds the 224 codes 32 to 255 in rows of 32. Down from 250 gives 282, less 224 is
    // 58; Up from 40 gives 8, plus 224 is 232. Code 0 means nothing is selected: Left then goes to
    // the last cell, the other arrows to the first.
    const struct {
        unsigned from;
        Qt::Key key;
        unsigned to;
    } rows[] = {
        {32, Qt::Key_Left, 255}, {33, Qt::Key_Left, 32}, {255, Qt::Key_Right, 32}, {100, Qt::Key_Right, 101},
        {250, Qt::Key_Down, 58}, {40, Qt::Key_Up, 232},  {64, Qt::Key_Up, 32},     {100, Qt::Key_Down, 132},
        {0, Qt::Key_Up, 32},     {0, Qt::Key_Down, 32},  {0, Qt::Key_Left, 255},   {0, Qt::Key_Right, 32},
    };
    TCharListBox grid;
    grid.show();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " key " + std::to_string(row.key));
        grid.SetSelectedChar(row.from);
        QTest::keyClick(&grid, row.key);
        EXPECT_EQ(grid.SelectedChar(), row.to);
    }
}

TEST_F(SpecialChars, ClicksPickTheCellAndTheMarginsNothing)
{
    TCharListBox grid;
    EXPECT_EQ(grid.size(), QSize(664, 199));
    grid.resize(700, 300);
    EXPECT_EQ(grid.size(), QSize(664, 199)) << "the grid keeps its size";
    grid.show();
    // The corners of the layout: 32 and 63 are the ends of the first row, 64 starts the second,
    // 224 and 255 are the ends of the last, and 150 lies inside.
    for (const unsigned code : {32u, 63u, 64u, 150u, 224u, 255u}) {
        ClickCode(&grid, code);
        EXPECT_EQ(grid.SelectedChar(), code);
        // The top left point of a cell has to belong to that cell, not to its neighbour.
        EXPECT_EQ(TCharListBox::CodeAt(TCharListBox::CellRect(code).topLeft()), code);
    }
    // The formula: code = 32 + ((y - 10) div 25) * 32 + (x - 10) div 20.
    EXPECT_EQ(TCharListBox::CodeAt({10 + 3 * 20 + 5, 10 + 2 * 25 + 5}), 32u + 2 * 32 + 3);
    // A known selection first, so that a click in the margin can be seen to leave it alone.
    grid.SetSelectedChar(100);
    // The cells cover x from 10 to 649 and y from 10 to 184. The points lie left, above, right and
    // below, and (9, 9) is just outside the corner of the first cell.
    for (const QPoint margin : {QPoint(5, 50), QPoint(300, 4), QPoint(655, 50), QPoint(300, 190), QPoint(9, 9)}) {
        QTest::mouseClick(&grid, Qt::LeftButton, {}, margin);
        EXPECT_EQ(grid.SelectedChar(), 100u) << margin.x() << "," << margin.y();
    }
}

TEST_F(SpecialChars, TheGridDrawsTheCodesOfTheFace)
{
    EXPECT_EQ(TCharListBox::DisplayText("Arial", 0x41), "A");
    EXPECT_EQ(TCharListBox::DisplayText("Arial", 0x80), QString(QChar(0x20AC))) << "Windows-1252";
    EXPECT_EQ(TCharListBox::DisplayText("Arial", 0xE4), QString(QChar(0xE4)));
    // "Wingdings" is absent here: its codes draw through their stand-ins (0x4A: a smiling face).
    EXPECT_EQ(TCharListBox::DisplayText("Wingdings", 0x4A), QString(QChar(0x263A)));
    // 31 is below the first code of the grid, so there is nothing to draw for it.
    EXPECT_TRUE(TCharListBox::DisplayText("Arial", 31).isEmpty());

    TCharListBox grid;
    grid.SetSelectedChar(0x41);
    // Paints into the grid's own image, so the pixels can be checked without showing the widget.
    grid.PaintBuffer();
    const QImage& image = grid.Buffer();
    // The grid lines in grey, the enlarged box around the selected cell, a glyph drawn black.
    EXPECT_EQ(image.pixelColor(10 + 20, 10 + 12), QColor(128, 128, 128));
    // 0x41 is 65, and 65 - 32 = 33, which is row 1, column 1 counted from 0.
    const QRect cell = TCharListBox::CellRect(0x41);
    EXPECT_EQ(image.pixelColor(cell.left() - 10, cell.top() + 5), QColor(128, 128, 128)) << "the box's frame";
    int dark = 0;
    // The area lies inside the enlarged box. The limit of 80 leaves out the grey lines, whose
    // value is 128, so the count is left to the glyph.
    for (int y = cell.top() - 9; y < cell.top() + 34; ++y)
        for (int x = cell.left() - 9; x < cell.left() + 29; ++x)
            dark += qGray(image.pixel(x, y)) < 80;
    EXPECT_GT(dark, 30) << "the enlarged A";
}

TEST_F(SpecialChars, SymbolModeOpensWingdingsAndYesTakesIt)
{
    // The rest of the test assumes that Wingdings belongs to class 6, so it stops here if that
    // does not hold.
    ASSERT_EQ(CharFontFamilyClass("Wingdings"), 6);
    QString font = "Arial";
    unsigned code = 0;
    TAnswers answers([](TDlgSonderzeichen& d) {
        EXPECT_EQ(d.FontName(), "Wingdings");
        EXPECT_EQ(d.ClassSet(), FamilyClassBit(6));
        EXPECT_FALSE(d.ClassGroup()->isEnabled());
        EXPECT_FALSE(d.AllFamiliesButton()->isEnabled());
        EXPECT_TRUE(d.FontList()->isEnabled());
        EXPECT_EQ(d.HelpContextValue(), 248);
        EXPECT_GE(d.FontList()->findText("Wingdings"), 0);
        ClickCode(d.Grid(), 0x4A);
        QTest::mouseClick(d.InsertButton(), Qt::LeftButton);
    });
    // The answer 6 tells the caller that the font was changed along with the code. With No it is
    // 1, and only the code is taken.
    EXPECT_EQ(TDlgSonderzeichen::Execute(font, code, true, true), 6);
    EXPECT_EQ(answers.Caption, "Symbol einfügen:");
    EXPECT_EQ(font, "Wingdings");
    EXPECT_EQ(code, 0x4Au);
    ASSERT_EQ(answers.Questions.size(), 1);
    EXPECT_TRUE(answers.Questions[0].startsWith("Schriftart geändert ...|")) << answers.Questions[0].toStdString();
    EXPECT_TRUE(answers.Questions[0].contains("\"Arial\"") && answers.Questions[0].contains("\"Wingdings\""));

    // No keeps the font and answers 1.
    font = "Arial";
    // The same steps run a second time, now with No as the answer. The font was set back above
    // because the first run had replaced it.
    answers.FontAnswer = mrNo;
    EXPECT_EQ(TDlgSonderzeichen::Execute(font, code, true, true), 1);
    EXPECT_EQ(font, "Arial");
}

TEST_F(SpecialChars, WithoutFontChoiceTheFontNeverChanges)
{
    QString font = "Liberation Sans";
    unsigned code = 0;
    TAnswers answers([](TDlgSonderzeichen& d) {
        EXPECT_FALSE(d.FontList()->isEnabled());
        EXPECT_FALSE(d.ClassGroup()->isEnabled());
        EXPECT_EQ(d.HelpContextValue(), 247);
        ClickCode(d.Grid(), 0xE4);
        // A double click on a cell inserts it at once; the insert button is not used here.
        QTest::mouseDClick(d.Grid(), Qt::LeftButton, {}, TCharListBox::CellRect(0xE4).center());
    });
    // The last argument decides whether a font may be chosen. Without it the font list is locked,
    // so no font question can arise.
    EXPECT_EQ(TDlgSonderzeichen::Execute(font, code, false, false), 1);
    EXPECT_EQ(answers.Caption, "Sonderzeichen einfügen:");
    EXPECT_EQ(code, 0xE4u);
    EXPECT_EQ(font, "Liberation Sans");
    EXPECT_TRUE(answers.Questions.isEmpty());
}

TEST_F(SpecialChars, CancelAndNothingSelected)
{
    QString font = "Liberation Sans";
    // A value other than 0, so that Cancel leaving the code alone can be told from Cancel clearing
    // it.
    unsigned code = 77;
    {
        // The inner block ends this object, and with it its hook, before the second one installs
        // its own.
        TAnswers answers([](TDlgSonderzeichen& d) { QTest::mouseClick(d.CloseButton(), Qt::LeftButton); });
        EXPECT_EQ(TDlgSonderzeichen::Execute(font, code, false, true), 2);
        EXPECT_EQ(code, 77u);
    }
    // A fresh dialog with nothing picked: "Einfügen" answers 1 with code 0, which inserts nothing.
    TDlgSonderzeichen::FreeInstance();
    TAnswers answers([](TDlgSonderzeichen& d) { QTest::mouseClick(d.InsertButton(), Qt::LeftButton); });
    EXPECT_EQ(TDlgSonderzeichen::Execute(font, code, false, true), 1);
    // The earlier 77 is overwritten with 0, so a caller must treat code 0 with answer 1 as nothing
    // to insert.
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(SpecialCharText(code).isEmpty());
}

TEST_F(SpecialChars, AllClassesTicksTheSevenBoxes)
{
    QString font = "Liberation Sans";
    unsigned code = 0;
    TAnswers answers([](TDlgSonderzeichen& d) {
        // Counted before all classes are ticked, to show afterwards that the list has grown.
        const int before = d.FontList()->count();
        EXPECT_TRUE(d.ClassBox(GetFontFamilyClass("Liberation Sans"))->Checked());
        QTest::mouseClick(d.AllFamiliesButton(), Qt::LeftButton);
        // Seven classes, numbered 0 to 6, one bit each: 0x7F has just these seven bits set.
        EXPECT_EQ(d.ClassSet(), 0x7F);
        for (int c = 0; c < 7; ++c)
            EXPECT_TRUE(d.ClassBox(c)->Checked()) << c;
        EXPECT_GT(d.FontList()->count(), before);
        EXPECT_GE(d.FontList()->findText("Wingdings"), 0) << "mapped symbol faces are listed";
        // Choosing a face makes it the grid's typeface.
        const int at = d.FontList()->findText("Wingdings");
        d.FontList()->setCurrentIndex(at);
        // Qt sends activated when a user chooses an entry, not on setCurrentIndex, so the test
        // sends it itself.
        emit d.FontList()->activated(at);
        EXPECT_EQ(d.Grid()->FontName(), "Wingdings");
        QTest::mouseClick(d.CloseButton(), Qt::LeftButton);
    });
    TDlgSonderzeichen::Execute(font, code, false, true);
    // Shows that the steps ran at all; otherwise the checks inside them would have been skipped
    // unnoticed.
    EXPECT_EQ(answers.Dialogs, 1);
}

TEST_F(SpecialChars, TheRichEditVariantInsertsTheCodeAsRtf)
{
    // RTF writes a character as \' and two hex digits, so 0x0A needs its leading zero.
    EXPECT_EQ(SpecialCharRtf(0xE4), "{\\rtf1{\\fonttbl}\\'E4}");
    EXPECT_EQ(SpecialCharRtf(0x0A), "{\\rtf1{\\fonttbl}\\'0A}");
    TMyRichEdit edit;
    edit.setPlainText("abXYcd");
    QTextCursor cursor = edit.textCursor();
    // Selects positions 2 to 4, the "XY", which the inserted character has to replace.
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    TAnswers answers([](TDlgSonderzeichen& d) {
        EXPECT_TRUE(d.FontList()->isEnabled());
        // All classes are ticked first, so that the serif face is in the list whichever classes
        // were set at the start.
        QTest::mouseClick(d.AllFamiliesButton(), Qt::LeftButton);
        const int at = d.FontList()->findText("Liberation Serif");
        ASSERT_GE(at, 0);
        d.FontList()->setCurrentIndex(at);
        emit d.FontList()->activated(at);
        ClickCode(d.Grid(), 0xE4);
        QTest::mouseClick(d.InsertButton(), Qt::LeftButton);
    });
    EXPECT_EQ(TDlgSonderzeichen::ExecuteRichEdit(edit, false), 1);
    EXPECT_EQ(edit.toPlainText(), QString("ab") + QChar(0xE4) + "cd");
    EXPECT_TRUE(answers.Questions.isEmpty()) << "no font question in this mode";
    // The inserted character carries the chosen face.
    QTextCursor probe(edit.document());
    // A text cursor reports the format of the character before it, so position 3 reads the one
    // inserted at index 2.
    probe.setPosition(3);
    EXPECT_EQ(probe.charFormat().fontFamilies().toStringList().value(0), "Liberation Serif");
    // Cancelled: nothing changes.
    const QString before = edit.toPlainText();
    answers.Steps = [](TDlgSonderzeichen& d) { QTest::mouseClick(d.CloseButton(), Qt::LeftButton); };
    EXPECT_EQ(TDlgSonderzeichen::ExecuteRichEdit(edit, false), 2);
    EXPECT_EQ(edit.toPlainText(), before);
}
