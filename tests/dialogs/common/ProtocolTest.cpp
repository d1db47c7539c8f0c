// The protocol of the field dialogs, on the line dialog: the button bar with the live preview
// option, the remembered page and position, the corner buttons, Zuweisen and Zurücksetzen
// around the focused input, the range message blocking every exit but Verwerfen, the tab popup,
// the page captions and the help of each page.
#include "../base/HelpFolder.h"
#include "DialogFixture.h"
#include "FieldFakes.h"
#include "base/Optionen.h"
#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "dialogs/line/DlgFeldLinie.h"
#include "document/FeldTypes.h"
#include "fields/FeldLinie.h"

#include <QMenu>
#include <QRadioButton>
#include <QScreen>

using namespace DialogTest;

namespace {

struct TAutoUpdate {
    explicit TAutoUpdate(bool on) : FOld(OptDlgAutoUpdate) { OptDlgAutoUpdate = on; }
    ~TAutoUpdate() { OptDlgAutoUpdate = FOld; }
    bool FOld;
};

// A line field on a document whose view counts the repaints asked for; the dialog through an
// entry of its own, so that nothing is remembered from other tests.
class Protocol : public ::testing::Test {
protected:
    Protocol()
    {
        RegisterFieldKinds();
        T.Area()->MarginLeft = 30;
        T.Area()->MarginRight = 75;
        Line = static_cast<TFeldLinie*>(T.Add(ftLinie, 100, 100, 400, 60));
        Line->ClearNewField();
    }
    bool Run(int page) { return Entry.Execute(*Line, &T.View, page); }
    TDlgFeldLinie& Dialog() { return static_cast<TDlgFeldLinie&>(*Entry.Dialog()); }
    static bool Enabled(TFieldDialog& d, int code) { return d.Buttons()->Button(code)->isEnabled(); }

    DocFakes::TestDocument T;
    TFeldLinie* Line = nullptr;
    TFieldDialogEntry Entry{[] { return new TDlgFeldLinie; }};
};

} // namespace

TEST_F(Protocol, ButtonsFollowTheChangeAndTheLivePreviewOption)
{
    const struct {
        bool live;
        bool modified;
        bool vorschau, zuweisen, reset, uebernehmen;
    } rows[] = {
        {true, false, false, false, false, false},
        {true, true, false, true, true, true},
        {false, false, false, false, false, false},
        {false, true, true, true, true, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("live ") + (r.live ? "on" : "off") + (r.modified ? ", modified" : ""));
        TAutoUpdate live(r.live);
        TModalAnswers answers([&](TFieldDialog& d) {
            d.SetModified(r.modified);
            EXPECT_EQ(Enabled(d, TFraDlgButtons::acVorschau), r.vorschau);
            EXPECT_EQ(Enabled(d, TFraDlgButtons::acZuweisen), r.zuweisen);
            EXPECT_EQ(Enabled(d, TFraDlgButtons::acReset), r.reset);
            EXPECT_EQ(Enabled(d, TFraDlgButtons::acUebernehmen), r.uebernehmen);
            EXPECT_TRUE(Enabled(d, TFraDlgButtons::acVerwerfen));
            EXPECT_TRUE(Enabled(d, TFraDlgButtons::acHilfe));
            // A control's change repaints the preview exactly with the option on; Vorschau
            // always does.
            T.View.Invalidated.clear();
            d.findChild<QRadioButton*>("RBRahmen")->click();
            EXPECT_EQ(T.View.Invalidated.size(), r.live ? 1u : 0u);
            EXPECT_TRUE(Enabled(d, TFraDlgButtons::acUebernehmen));
            EXPECT_EQ(Enabled(d, TFraDlgButtons::acVorschau), !r.live);
            if (!r.live) {
                ClickBar(d, TFraDlgButtons::acVorschau);
                EXPECT_EQ(T.View.Invalidated.size(), 1u);
            }
            ClickBar(d, TFraDlgButtons::acVerwerfen);
        });
        EXPECT_FALSE(Run(-1));
        EXPECT_EQ(Line->Kind, laHorizontal) << "Verwerfen restores";
    }
    // A new field opens with the buttons that take it over enabled.
    TModalAnswers answers([&](TFieldDialog& d) {
        EXPECT_TRUE(Enabled(d, TFraDlgButtons::acUebernehmen));
        EXPECT_TRUE(Enabled(d, TFraDlgButtons::acZuweisen));
        ClickBar(d, TFraDlgButtons::acUebernehmen);
    });
    TFeldBasis* fresh = T.Add(ftLinie, 100, 300, 200, 50);
    ASSERT_TRUE(fresh->IsNewField());
    EXPECT_TRUE(Entry.Execute(*fresh, &T.View, -1));
    EXPECT_FALSE(fresh->IsNewField()) << "Übernehmen ends the new state";
}

TEST_F(Protocol, PageMinusOneIsTheRememberedPageAndHiddenOrMissingPagesGiveTheFirst)
{
    std::vector<int> shown;
    int next = -1;
    TModalAnswers answers([&](TFieldDialog& d) {
        shown.push_back(d.ActivePageIndex());
        if (next >= 0)
            d.Pages()->SetActivePage(d.Page(next));
        d.close();
    });
    next = 1;
    Run(-1); // first use: page 0; closed on page 1
    next = -1;
    Run(-1); // the page of the last close
    Run(0);
    Run(7); // no such page
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 0}));

    // A field without area has no position page to show: its tab is hidden and a request for it
    // (or a remembered one) opens the first page; the captions still list it.
    auto loose = CreateFieldOfType(ftLinie, &T.View);
    shown.clear();
    answers.Steps = [&](TFieldDialog& d) {
        shown.push_back(d.ActivePageIndex());
        EXPECT_FALSE(d.PositionPage()->TabVisible());
        d.Pages()->SetActivePage(d.Page(1)); // refused: its tab does not show
        d.close();
    };
    EXPECT_FALSE(Entry.Execute(*loose, &T.View, 1));
    EXPECT_EQ(shown, (std::vector<int>{0}));
    EXPECT_EQ(Entry.PageCaptions(), (QStringList{"Eigenschaften der Linie", "Lage + Größe des Feldes"}));
}

TEST_F(Protocol, ZuweisenTakesTheFocusedTextOverAndZuruecksetzenReturnsToIt)
{
    bool assignedDuring = false;
    TModalAnswers answers([&](TFieldDialog& d) {
        auto* thickness = d.findChild<TFloatInput*>("FIDicke");
        thickness->Edit()->setFocus();
        thickness->Edit()->selectAll();
        QTest::keyClicks(thickness->Edit(), TypedNumber(12.3, 1));
        EXPECT_TRUE(Enabled(d, TFraDlgButtons::acZuweisen)) << "typing counts as a change";
        ClickBar(d, TFraDlgButtons::acZuweisen);
        EXPECT_EQ(Line->Thickness, 123) << "the typed text was taken over";
        EXPECT_FALSE(Enabled(d, TFraDlgButtons::acZuweisen));
        assignedDuring = d.AssignedInRun();
        ASSERT_TRUE(TypeInto(thickness, 20));
        EXPECT_EQ(Line->Thickness, 200);
        ClickBar(d, TFraDlgButtons::acReset);
        EXPECT_EQ(Line->Thickness, 123) << "Zurücksetzen returns to the Zuweisen";
        EXPECT_DOUBLE_EQ(thickness->Value(), 12.3);
        EXPECT_FALSE(Enabled(d, TFraDlgButtons::acReset));
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    });
    EXPECT_FALSE(Run(-1));
    EXPECT_TRUE(assignedDuring);
    EXPECT_TRUE(Entry.AssignedInRun());
    EXPECT_EQ(Line->Thickness, 123) << "Verwerfen returns to the Zuweisen, not before it";
}

TEST_F(Protocol, AnInvalidFocusedInputBlocksZuweisenAndUebernehmenButNotVerwerfen)
{
    const int thicknessBefore = Line->Thickness;
    bool stayed = false;
    TModalAnswers answers;
    answers.Steps = [&](TFieldDialog& d) {
        auto* thickness = d.findChild<TFloatInput*>("FIDicke");
        thickness->Edit()->setFocus();
        thickness->Edit()->selectAll();
        QTest::keyClicks(thickness->Edit(), "60");
        ClickBar(d, TFraDlgButtons::acZuweisen);
        QCoreApplication::processEvents();
        EXPECT_FALSE(d.AssignedInRun());
        ClickBar(d, TFraDlgButtons::acUebernehmen);
        QCoreApplication::processEvents();
        stayed = d.isVisible();
        d.close(); // the close box asks the input too
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        ClickBar(d, TFraDlgButtons::acVerwerfen);
    };
    EXPECT_FALSE(Run(-1));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Line->Thickness, thicknessBefore);
    ASSERT_EQ(answers.Messages.size(), 3);
    for (const QString& message : answers.Messages) {
        EXPECT_TRUE(message.startsWith("Fehlerhafter Wert!|Der eingegeben Wert muss\nzwischen "))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(" liegen!")) << message.toStdString();
        EXPECT_TRUE(message.contains(TypedNumber(50, 1))) << message.toStdString();
    }
}

TEST_F(Protocol, TheTabPopupListsTheShownPagesAndOpensOne)
{
    QStringList items;
    TModalAnswers answers([&](TFieldDialog& d) {
        // A right button released on a tab pops the menu up.
        TCheckPageControl* pages = d.Pages();
        const QPoint tab = pages->TabRect(0).center();
        QTest::mouseRelease(pages, Qt::RightButton, {}, tab);
        EXPECT_TRUE(d.TabMenu()->isVisible());
        for (QAction* item : d.TabMenu()->actions())
            if (item->isVisible())
                items << item->text();
        d.TabMenu()->actions().at(1)->trigger();
        d.TabMenu()->hide();
        EXPECT_EQ(d.ActivePageIndex(), 1);
        EXPECT_EQ(HelpContextOf(&d), 2) << "the form takes the page's help context";
        d.close();
    });
    Run(0);
    EXPECT_EQ(items, (QStringList{"Eigenschaften der Linie", "Lage + Größe des Feldes"}));
}

TEST_F(Protocol, HilfeShowsThePageOfTheActivePage)
{
    const THelpFolder help("25=html/Linie.htm\n2=html/Lage.htm\n", QStringLiteral("html/Linie.htm"));
    QFile lage(help.Path() + "/html/Lage.htm");
    ASSERT_TRUE(lage.open(QIODevice::WriteOnly));
    lage.write("<html></html>");
    lage.close();
    SetApplicationHelpFile(help.Path());
    QStringList pages;
    TModalAnswers answers([&](TFieldDialog& d) {
        ClickBar(d, TFraDlgButtons::acHilfe);
        pages << LastHelpPage();
        d.Pages()->SetActivePage(d.Page(1));
        ClickBar(d, TFraDlgButtons::acHilfe);
        pages << LastHelpPage();
        EXPECT_TRUE(d.isVisible()) << "help does not close";
        d.close();
    });
    Run(0);
    SetApplicationHelpFile(QString());
    EXPECT_EQ(pages, (QStringList{help.PagePath("html/Linie.htm"), help.PagePath("html/Lage.htm")}));
}

// The dialog belongs to the layout's window: centred on it while no position is remembered, the
// corner buttons put it into the corners of the work area, and the next run opens where the last
// one closed, unless that was left 0.
class ProtocolOnWindow : public DialogEditor {};

TEST_F(ProtocolOnWindow, PositionIsRememberedExceptALeftOfZero)
{
    TFeldBasis* line = AddExisting(ftLinie);
    TFieldDialogEntry entry([] { return new TDlgFeldLinie; });
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint opened, cornered;
    int corner = 0;
    TModalAnswers answers([&](TFieldDialog& d) {
        opened = d.pos();
        TCustomSpeedBtn* buttons[4] = {d.Buttons()->TopLeft(), d.Buttons()->TopRight(), d.Buttons()->BottomLeft(),
                                       d.Buttons()->BottomRight()};
        QTest::mouseClick(buttons[corner], Qt::LeftButton, {}, buttons[corner]->rect().center());
        cornered = d.pos();
        d.close();
    });
    entry.Execute(*line, &Window, -1);
    TFieldDialog& d = *entry.Dialog();
    EXPECT_EQ(d.parentWidget(), Window.window());
    const QPoint centred = Window.window()->frameGeometry().center() - QPoint(d.width() / 2, d.height() / 2);
    EXPECT_EQ(opened, centred);
    EXPECT_EQ(cornered, work.topLeft());
    EXPECT_EQ(entry.Memory.Left, work.left());

    corner = 3;
    entry.Execute(*line, &Window, -1);
    if (work.left() <= 0)
        EXPECT_EQ(opened, centred) << "a remembered left of 0 counts as none";
    const QPoint bottomRight(work.x() + work.width() - d.frameGeometry().width(),
                             work.y() + work.height() - d.frameGeometry().height());
    EXPECT_EQ(cornered, bottomRight);
    corner = 1;
    entry.Execute(*line, &Window, -1);
    EXPECT_EQ(opened, bottomRight) << "opens where it was closed";
    EXPECT_EQ(cornered, QPoint(bottomRight.x(), work.y()));
}

TEST(ButtonBar, CaptionsHintsAndCodes)
{
    TFraDlgButtons bar;
    const struct {
        int code;
        const char* name;
        const char* caption;
        const char* hint;
    } rows[] = {
        {0, "BtnVorschau", "Vorschau", "Vorschau"},
        {1, "BtnZuweisen", "Zuweisen", "Zuweisen"},
        {2, "BtnReset", "Zurücksetzen", "Zurücksetzen"},
        {3, "BtnUebernehmen", "Übernehmen", "Übernehmen und\r\nFenster schließen"},
        {4, "BtnVerwerfen", "Verwerfen", "Verwerfen und\r\nFenster schließen"},
        {5, "BtnHilfe", "Hilfe", "Hilfe"},
    };
    std::vector<int> reported;
    bar.OnAction = [&](TFraDlgButtons* sender, int code) {
        EXPECT_EQ(sender, &bar);
        reported.push_back(code);
    };
    bar.show();
    for (const auto& r : rows) {
        auto* button = bar.findChild<TImgSpeedBtn*>(r.name);
        ASSERT_EQ(button, bar.Button(r.code)) << r.name;
        EXPECT_EQ(button->Caption(), QString::fromUtf8(r.caption));
        EXPECT_EQ(button->property("Hint").toString(), QString::fromUtf8(r.hint));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    EXPECT_EQ(reported, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (const char* corner : {"BtnTopLeft", "BtnTopRight", "BtnButtomLeft", "BtnButtonRight"}) {
        auto* button = bar.findChild<TCustomSpeedBtn*>(corner);
        ASSERT_NE(button, nullptr) << corner;
        EXPECT_EQ(button->property("Hint").toString(), "Verschiebt das Fenster\r\nin die entsprechende Ecke");
    }
    EXPECT_EQ(reported.size(), 6u) << "the corner buttons report nothing";
}
