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
