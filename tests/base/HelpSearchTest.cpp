// The word index of the help pages and the help viewer's search.
#include "BuildPaths.h"
#include "base/QlxCtrl.h"
#include "platform/help/HelpSearch.h"
#include "platform/help/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// Missing folders of the path are made first, and an existing file is cut to the new bytes. A
// failed ASSERT leaves just this helper, not the test that called it. The file is closed on
// return, so the test can read it at once.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Keeps the order of the hits, so that a comparison with the result checks the ranking as well as
// the choice of pages.
QStringList Pages(const QList<THelpHit>& hits)
{
    QStringList pages;
    for (const THelpHit& hit : hits)
        pages += hit.Page;
    return pages;
}

} // namespace

TEST(HelpSearch, WordsAreFoldedAndSplit)
{
    // Umlauts and ß become two letters each, and every other sign ends a word: "12,5" gives "12"
    // and "5", the hyphen parts "Etiketten" from "Bögen".
    EXPECT_EQ(HelpSearchWords(QStringLiteral("Größe: 12,5 mm – Etiketten-Bögen")),
              (QStringList{"groesse", "12", "5", "mm", "etiketten", "boegen"}));
    EXPECT_EQ(HelpSearchWords(QStringLiteral("GROESSE")), HelpSearchWords(QStringLiteral("Größe")));
    // A text of separators alone gives no word, not an empty one.
    EXPECT_TRUE(HelpSearchWords(QStringLiteral(" – … ")).isEmpty());
}

TEST(HelpSearch, PageTextLeavesOutHeadTagsAndDecodesEntities)
{
    QString title, text;
    HelpPageText(QStringLiteral("<html><head><title>Drucken &amp; PDF</title><style>p{color:red}</style></head>"
                                "<body><h1>Drucken</h1><!-- verborgen --><p>A&lt;B &#228;&#x00FC; x&nbsp;y</p>"
                                "<script>geheim()</script></body></html>"),
                 title, text);
    EXPECT_EQ(title, QStringLiteral("Drucken & PDF"));
    // "Drucken" comes from the heading here, since the title is handed out separately. Between
    // heading and paragraph one space stays, so their words do not run together.
    EXPECT_EQ(text, QStringLiteral("Drucken A<B äü x y"));
}

TEST(HelpSearch, AllWordsMustOccurAndTitlesComeFirst)
{
    QList<THelpIndexPage> index;
    index += THelpIndexPage{QStringLiteral("html/a.htm"), QStringLiteral("Seriendruck"), {}};
    index += THelpIndexPage{QStringLiteral("html/b.htm"), QStringLiteral("Datenquellen"), {}};
    index += THelpIndexPage{QStringLiteral("html/c.htm"), QStringLiteral("Drucken"), {}};
    // The words stand here as HelpSearchWords folds them, each with its number of mentions.
    index[0].Words = {{"seriendruck", 2}, {"datei", 1}};
    index[1].Words = {{"datenquelle", 9}, {"seriendruck", 5}, {"datei", 4}};
    index[2].Words = {{"drucker", 3}};

    // A word is found as the beginning of a page's word; every word of the query must be there.
    // Without a title among them, the page where the words occur more often comes first.
    EXPECT_EQ(Pages(SearchHelpIndex(index, QStringLiteral("Datei"))), (QStringList{"html/b.htm", "html/a.htm"}));
    // Pages a and b hold "seriendruck" and only c holds "drucker", so no page has both.
    EXPECT_EQ(Pages(SearchHelpIndex(index, QStringLiteral("seriendruck drucker"))), QStringList{});
    // "druck" begins "drucker" but merely ends "seriendruck", so a and b are not found.
    EXPECT_EQ(Pages(SearchHelpIndex(index, QStringLiteral("druck"))), QStringList{"html/c.htm"});
    // The title outranks many mentions in the text.
    EXPECT_EQ(Pages(SearchHelpIndex(index, QStringLiteral("serien"))), (QStringList{"html/a.htm", "html/b.htm"}));
    // Page a has 2 + 1 mentions against 5 + 4 in b, yet its title holds one of the words and puts
    // it first.
    EXPECT_EQ(Pages(SearchHelpIndex(index, QStringLiteral("Seriendruck Datei"))),
              (QStringList{"html/a.htm", "html/b.htm"}));
    EXPECT_TRUE(SearchHelpIndex(index, QStringLiteral("  ")).isEmpty());
}

TEST(HelpSearch, IndexFileRoundTripsAndRefusesDamage)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("help/index.htm"), "<title>Inhalt</title><p>Willkommen beim Etikettendruck</p>");
    WriteFile(dir.filePath("help/html/Boegen.htm"), "<title>Etikettenbögen</title><p>Bögen, Bögen und Größen</p>");
    const QList<THelpIndexPage> built = BuildHelpIndex(dir.filePath("help"));
    ASSERT_EQ(built.size(), 2);
    // The pages come in the order of their paths, not in that of their writing: "html/" stands
    // before "index.htm".
    EXPECT_EQ(built[0].Page, QStringLiteral("html/Boegen.htm"));
    // Just the two mentions in the paragraph count; the title folds to the longer word
    // "etikettenboegen".
    EXPECT_EQ(built[0].Words.value("boegen"), 2);

    const QString file = dir.filePath("index.txt");
    ASSERT_TRUE(WriteHelpIndex(built, file));
    const QList<THelpIndexPage> read = ReadHelpIndex(file);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].Title, QStringLiteral("Etikettenbögen"));
    EXPECT_EQ(read[0].Words, built[0].Words);
    EXPECT_EQ(read[1].Page, QStringLiteral("index.htm"));

    // Damaged or foreign files give no index at all.
    const struct {
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"foreign", "Etwas anderes\nhtml/a.htm\tA\twort 1\n"},
        {"columns", "Tafelwerk-Hilfe-Suche 1\nhtml/a.htm\tA\n"},
        {"odd pairs", "Tafelwerk-Hilfe-Suche 1\nhtml/a.htm\tA\twort 1 zwei\n"},
        {"bad count", "Tafelwerk-Hilfe-Suche 1\nhtml/a.htm\tA\twort -3\n"},
        {"outside", "Tafelwerk-Hilfe-Suche 1\n../../etc/passwd\tA\twort 1\n"},
        {"empty", ""},
    };
    for (const auto& c : damaged) {
        WriteFile(file, c.bytes);
        EXPECT_TRUE(ReadHelpIndex(file).isEmpty()) << c.name;
    }
    EXPECT_TRUE(ReadHelpIndex(dir.filePath("gibt-es-nicht.txt")).isEmpty());
}

// The index the build made from the program's pages, searched in the help viewer as the user does.
TEST(HelpSearch, ViewerSearchesTheProgramsPages)
{
    const QString help = QStringLiteral(TAFELWERK_RESOURCE_DIR "/help");
    const QList<THelpIndexPage> index = ReadHelpIndex(QStringLiteral(TAFELWERK_DATA_DIR "/Hilfe-Suche.txt"));
    // This compares the number of pages alone: it notices an added or removed page, but not a
    // changed text.
    ASSERT_EQ(index.size(), BuildHelpIndex(help).size()) << "the build's index is out of date";

    THelpViewer viewer;
    // Both widgets are found by their object names, so a renamed one ends the test at the
    // assertion below.
    auto* box = viewer.findChild<QLineEdit*>("HelpSearch");
    auto* hits = viewer.findChild<QListWidget*>("HelpHits");
    ASSERT_TRUE(box && hits);
    EXPECT_FALSE(box->isEnabled());
    viewer.SetSearchIndex(index, help);
    ASSERT_TRUE(box->isEnabled());
    viewer.show();

    QTest::keyClicks(box, QStringLiteral("Seriendruck CSV"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_GT(hits->count(), 0);
    // A hit carries its page in the item's user data.
    ASSERT_FALSE(hits->item(0)->data(Qt::UserRole).toString().isEmpty());
    // The signal is emitted directly in place of a mouse click on the row.
    hits->itemClicked(hits->item(0));
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("Seriendruck")));

    // keyClicks types behind the text already there, so the box has to be emptied first.
    box->clear();
    QTest::keyClicks(box, QStringLiteral("Quarkspeise"));
    QTest::keyClick(box, Qt::Key_Return);
    // The notice that nothing was found is itself a row of the list, hence 1 and not 0.
    ASSERT_EQ(hits->count(), 1);
    EXPECT_EQ(hits->item(0)->text(), QStringLiteral("Keine Seite gefunden."));

    // Pages the help folder does not hold are not offered.
    QTemporaryDir other;
    // The index is the same as before; the empty folder alone switches the box off.
    viewer.SetSearchIndex(index, other.path());
    EXPECT_FALSE(box->isEnabled());
}
