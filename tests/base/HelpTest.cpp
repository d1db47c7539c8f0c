// The help binding: topics, contexts and keywords resolve to the program's pages.
#include "base/QlxCtrl.h"
#include "BuildPaths.h"
#include "platform/help/HelpViewer.h"

#include "HelpFolder.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>

namespace {

const QString HelpResources = QStringLiteral(TAFELWERK_RESOURCE_DIR "/help");

THelpViewer* OpenViewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<THelpViewer*>(w); viewer && viewer->isVisible())
            return viewer;
    return nullptr;
}

class Help : public ::testing::Test {
protected:
    void TearDown() override
    {
        EndHelpUnit();
        SetApplicationHelpFile(QString());
    }
};

} // namespace

TEST_F(Help, TopicNamesItsPage)
{
    EXPECT_EQ(HelpTopicFile(QStringLiteral("/h"), QStringLiteral("Einstellungen")),
              QStringLiteral("/h/html/Einstellungen.htm"));
    EXPECT_EQ(HelpTopicFile(QStringLiteral(" /h "), QStringLiteral(" Seite.htm ")),
              QStringLiteral("/h/html/Seite.htm"));
    // Compared exactly: another letter case gets ".htm" added.
    EXPECT_EQ(HelpTopicFile(QStringLiteral("/h"), QStringLiteral("Seite.HTM")),
              QStringLiteral("/h/html/Seite.HTM.htm"));
    EXPECT_EQ(HelpTopicFile(QStringLiteral("/h"), QStringLiteral("  ")), QString());
    // A topic may name a section of its page; ".htm" goes before the anchor, not after it.
    const struct {
        const char* Topic;
        const char* File;
    } sections[] = {
        {"Seite#teil", "/h/html/Seite.htm#teil"},
        {"Seite.htm#teil", "/h/html/Seite.htm#teil"},
        {" Ordner/Seite#a-b ", "/h/html/Ordner/Seite.htm#a-b"},
        {"#teil", ""},
    };
    for (const auto& row : sections)
        EXPECT_EQ(HelpTopicFile(QStringLiteral("/h"), QLatin1String(row.Topic)), QLatin1String(row.File)) << row.Topic;
}

TEST_F(Help, ProgramPagesOpenInTheViewer)
{
    SetApplicationHelpFile(HelpResources);
    ASSERT_TRUE(ApplicationHelpJump(QStringLiteral("Einstellungen")));
    EXPECT_EQ(LastHelpPage(), QDir::cleanPath(HelpResources + QStringLiteral("/html/Einstellungen.htm")));
    THelpViewer* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->CurrentPage(), QUrl::fromLocalFile(LastHelpPage()));
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QStringLiteral("Optionsdatei")));

    ASSERT_TRUE(ApplicationHelpShowTableOfContents());
    EXPECT_EQ(LastHelpPage(), QDir::cleanPath(HelpResources + QStringLiteral("/index.htm")));
    ASSERT_TRUE(ApplicationHelpContext(1));
    EXPECT_EQ(LastHelpPage(), QDir::cleanPath(HelpResources + QStringLiteral("/index.htm")));
}

TEST_F(Help, MissingPagesAreSilent)
{
    SetApplicationHelpFile(HelpResources);
    const QString before = LastHelpPage();
    EXPECT_FALSE(ApplicationHelpJump(QStringLiteral("GibtEsNicht")));
    EXPECT_FALSE(ApplicationHelpContext(987654));
    EXPECT_EQ(LastHelpPage(), before);
    EXPECT_EQ(OpenViewer(), nullptr);

    // Without a help folder nothing opens at all.
    SetApplicationHelpFile(QString());
    EXPECT_FALSE(ApplicationHelpJump(QStringLiteral("Einstellungen")));
    EXPECT_FALSE(ApplicationHelpKeyword(QStringLiteral("Einstellungen")));
    EXPECT_FALSE(ApplicationHelpShowTableOfContents());
}

TEST_F(Help, KeywordOpensItsPageOrTheContents)
{
    SetApplicationHelpFile(HelpResources);
    ASSERT_TRUE(ApplicationHelpKeyword(QStringLiteral("Meldungen")));
    EXPECT_TRUE(LastHelpPage().endsWith(QStringLiteral("/html/Meldungen.htm")));
    ASSERT_TRUE(ApplicationHelpKeyword(QStringLiteral("Unbekannt")));
    EXPECT_TRUE(LastHelpPage().endsWith(QStringLiteral("/index.htm")));
}

TEST_F(Help, ContextTableAndF1)
{
    const THelpFolder help("# comment\n\n 315 = html/Sicherung.htm\nkaputt\n=5\n",
                           QStringLiteral("html/Sicherung.htm"));
    EXPECT_EQ(HelpContextFile(help.Path(), 315), help.PagePath(QStringLiteral("html/Sicherung.htm")));
    EXPECT_EQ(HelpContextFile(help.Path(), 5), QString());
    EXPECT_EQ(HelpContextFile(help.Path(), 0), QString());

    SetApplicationHelpFile(help.Path());
    StartHelpUnit();
    QWidget form;
    SetHelpContext(&form, 315);
    auto* edit = new QLineEdit(&form);
    EXPECT_EQ(NearestHelpContext(edit), 315);
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_TRUE(LastHelpPage().endsWith(QStringLiteral("/html/Sicherung.htm")));
}

// A window that shares its context number with another names its own page by keyword: F1 asks the
// nearest widget that has a keyword or a context, and a keyword wins over a context on the same
// widget; the keyword may name a section of a page.
TEST_F(Help, F1AsksTheNearestKeywordOrContext)
{
    const THelpFolder help("315=html/Sicherung.htm\n", QStringLiteral("html/Sicherung.htm"));
    QFile page(help.PagePath(QStringLiteral("html/Liste.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Liste</h1><h2 id=\"inhalte\">Inhalte</h2></body></html>");
    page.close();
    SetApplicationHelpFile(help.Path());
    StartHelpUnit();

    QWidget form;
    SetHelpContext(&form, 315);
    auto* outer = new QLineEdit(&form);
    auto* panel = new QWidget(&form);
    SetHelpKeyword(panel, QStringLiteral("Liste#inhalte"));
    auto* inner = new QLineEdit(panel);
    form.show();
    QApplication::setActiveWindow(&form);

    inner->setFocus();
    QTest::keyClick(inner, Qt::Key_F1);
    EXPECT_EQ(LastHelpPage(), help.PagePath(QStringLiteral("html/Liste.htm")) + QStringLiteral("#inhalte"));
    THelpViewer* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->CurrentPage().fragment(), QStringLiteral("inhalte"));

    outer->setFocus();
    QTest::keyClick(outer, Qt::Key_F1);
    EXPECT_EQ(LastHelpPage(), help.PagePath(QStringLiteral("html/Sicherung.htm")));

    // Both on one widget: the keyword is asked; without it, the context again.
    SetHelpKeyword(&form, QStringLiteral("Liste"));
    QTest::keyClick(outer, Qt::Key_F1);
    EXPECT_EQ(LastHelpPage(), help.PagePath(QStringLiteral("html/Liste.htm")));
    SetHelpKeyword(&form, QString());
    QTest::keyClick(outer, Qt::Key_F1);
    EXPECT_EQ(LastHelpPage(), help.PagePath(QStringLiteral("html/Sicherung.htm")));
}

// A context table entry may point into a page ("page#anchor"): the page opens at that anchor.
// A missing page stays silent with or without an anchor; a file whose own name holds "#" opens
// whole.
TEST_F(Help, ContextIntoAPageOpensAtItsAnchor)
{
    const THelpFolder help("7=html/Lang.htm#unten\n8=html/Fehlt.htm#unten\n9=html/Nr#1.htm\n",
                           QStringLiteral("html/Nr#1.htm"));
    QFile page(help.PagePath(QStringLiteral("html/Lang.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    QByteArray text = "<html><body><h1>Oben</h1>";
    for (int i = 0; i < 200; ++i)
        text += "<p>Zeile " + QByteArray::number(i) + "</p>";
    text += "<h2 id=\"unten\">Unten</h2><p>Ende</p></body></html>";
    page.write(text);
    page.close();

    SetApplicationHelpFile(help.Path());
    ASSERT_TRUE(ApplicationHelpContext(7));
    EXPECT_EQ(LastHelpPage(), help.PagePath(QStringLiteral("html/Lang.htm")) + QStringLiteral("#unten"));
    THelpViewer* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->CurrentPage().fragment(), QStringLiteral("unten"));
    EXPECT_EQ(viewer->CurrentPage().toLocalFile(), help.PagePath(QStringLiteral("html/Lang.htm")));
    viewer->resize(500, 300);
    QApplication::processEvents();
    // The page is far longer than the window and stands at its anchor, not at its top.
    const QScrollBar* bar = viewer->Browser()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_GT(bar->value(), bar->maximum() / 2);

    const QString before = LastHelpPage();
    EXPECT_FALSE(ApplicationHelpContext(8));
    EXPECT_EQ(LastHelpPage(), before);
    ASSERT_TRUE(ApplicationHelpContext(9));
    EXPECT_EQ(LastHelpPage(), help.PagePath(QStringLiteral("html/Nr#1.htm")));
    EXPECT_TRUE(viewer->CurrentPage().fragment().isEmpty());
}

// The program's own table: every context that points into a page opens that page at an anchor
// the page has.
TEST_F(Help, ProgramContextsIntoPagesOpenAtTheirAnchors)
{
    SetApplicationHelpFile(HelpResources);
    const struct {
        int Context;
        const char* Page;
    } rows[] = {
        {166, "html/Textfeld.htm#aufnahme-infos"},
        {56, "html/Schrifteffekte.htm#umrisslinien"},
        {28, "html/Formfeld.htm#kreuz-eckig"},
        {248, "html/Sonderzeichen.htm#symbole"},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(ApplicationHelpContext(row.Context)) << row.Context;
        EXPECT_EQ(QDir(HelpResources).relativeFilePath(LastHelpPage()), QLatin1String(row.Page)) << row.Context;
        THelpViewer* viewer = OpenViewer();
        ASSERT_NE(viewer, nullptr);
        const QString anchor = QString::fromLatin1(row.Page).section(QLatin1Char('#'), 1);
        EXPECT_EQ(viewer->CurrentPage().fragment(), anchor) << row.Context;
    }
}
