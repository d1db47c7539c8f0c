#include "platform/word/WordTables.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace WordTables;

namespace {

std::vector<QStringList> ExpectedAddressRows()
{
    return {
        {"Vorname", "Name", "Ort"},
        {"Anna", "Berg", "Köln"},
        {"Jörg", "Müller", "Zeile 1 Zeile 2 Ende"},
        {"", "Ölberg €", "Süd"},
    };
}

} // namespace

// The fixtures were made once: the .docx packages by tests/data/word/make_fixtures.py, the .doc
// files from them by LibreOffice.
TEST(WordTables, OneTableAfterParagraphsInEveryContainer)
{
    for (const char* name : {"word/tabelle.docx", "word/tabelle.doc", "word/tabelle_lo.docx"}) {
        std::vector<QStringList> rows;
        EXPECT_EQ(ReadTable(TestSupport::ReadFixture(name), rows), wtOk) << name;
        EXPECT_EQ(rows, ExpectedAddressRows()) << name;
    }
}

TEST(WordTables, TableCountDecides)
{
    struct Case {
        const char* name;
        TResult result;
    };
    const Case cases[] = {
        {"word/zwei_tabellen.docx", wtNotOneTable}, {"word/zwei_tabellen.doc", wtNotOneTable},
        {"word/keine_tabelle.docx", wtNotOneTable}, {"word/keine_tabelle.doc", wtNotOneTable},
        {"word/verschachtelt.docx", wtOk},          {"word/verschachtelt.doc", wtOk},
    };
    for (const Case& c : cases) {
        std::vector<QStringList> rows{{"alt"}};
        EXPECT_EQ(ReadTable(TestSupport::ReadFixture(c.name), rows), c.result) << c.name;
        if (c.result != wtOk)
            EXPECT_TRUE(rows.empty()) << c.name;
    }
}

TEST(WordTables, NestedTableBelongsToItsCell)
{
    const std::vector<QStringList> expected = {{"Feld", "Mehr"}, {"x i1 i2 i3 i4 y", "z"}};
    for (const char* name : {"word/verschachtelt.docx", "word/verschachtelt.doc"}) {
        std::vector<QStringList> rows;
        ASSERT_EQ(ReadTable(TestSupport::ReadFixture(name), rows), wtOk) << name;
        EXPECT_EQ(rows, expected) << name;
    }
}

TEST(WordTables, ContainerIsToldByItsBytesNotItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A package named .doc and a binary document named .docx.
    const QString asDoc = dir.filePath("paket.doc");
    const QString asDocx = dir.filePath("binaer.docx");
    ASSERT_TRUE(QFile::copy(TestSupport::DataPath("word/tabelle.docx"), asDoc));
    ASSERT_TRUE(QFile::copy(TestSupport::DataPath("word/tabelle.doc"), asDocx));
    for (const QString& path : {asDoc, asDocx}) {
        std::vector<QStringList> rows;
        EXPECT_EQ(ReadTableFile(path, rows), wtOk) << path.toStdString();
        EXPECT_EQ(rows, ExpectedAddressRows());
    }
    std::vector<QStringList> rows;
    EXPECT_EQ(ReadTableFile(dir.filePath("fehlt.doc"), rows), wtUnreadable);
}

TEST(WordTables, DamagedDocumentsAreUnreadable)
{
    const QByteArray doc = TestSupport::ReadFixture("word/tabelle.doc");
    const QByteArray docx = TestSupport::ReadFixture("word/tabelle.docx");
    QByteArray badFib = doc;
    // The WordDocument stream of the fixture starts at the first sector after the header
    // (offset 512 + 512 * sector); find it by its identifier and spoil it.
    const qsizetype fib = badFib.indexOf(QByteArray("\xEC\xA5", 2));
    ASSERT_GT(fib, 0);
    badFib[fib] = 'X';
    QByteArray badZip = docx;
    badZip[badZip.size() / 2] = char(badZip[badZip.size() / 2] ^ 0x55);
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("plain text, no document"),
        doc.left(doc.size() / 2),
        docx.left(docx.size() - 30),
        badFib,
        badZip,
        QByteArray("{\\rtf1 not read}"),
    };
    int i = 0;
    for (const QByteArray& bytes : cases) {
        std::vector<QStringList> rows;
        EXPECT_EQ(ReadTable(bytes, rows), wtUnreadable) << i;
        EXPECT_TRUE(rows.empty()) << i;
        ++i;
    }
}

TEST(WordTables, MainPartXmlCases)
{
    const auto body = [](const QString& inner) {
        return QString("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                       "<w:body>%1</w:body></w:document>")
            .arg(inner)
            .toUtf8();
    };
    const QString row = "<w:tr><w:tc><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:tc></w:tr>";
    const QString tbl = "<w:tbl>" + row.arg("k") + "</w:tbl>";
    struct Case {
        QByteArray xml;
        TResult result;
        std::vector<QStringList> rows;
    };
    const Case cases[] = {
        // Deleted text is not read; inserted text is.
        {body("<w:tbl><w:tr><w:tc><w:p><w:del><w:r><w:delText>weg</w:delText></w:r></w:del>"
              "<w:ins><w:r><w:t>neu</w:t></w:r></w:ins></w:p></w:tc></w:tr></w:tbl>"),
         wtOk,
         {{"neu"}}},
        // A table inside a text box is not a table of the main text.
        {body("<w:p><w:r><w:pict><w:txbxContent>" + tbl + "</w:txbxContent></w:pict></w:r></w:p>" + tbl),
         wtOk,
         {{"k"}}},
        // A table in a content control counts.
        {body("<w:sdt><w:sdtContent>" + tbl + "</w:sdtContent></w:sdt>"), wtOk, {{"k"}}},
        {body(tbl + tbl), wtNotOneTable, {}},
        {body(""), wtNotOneTable, {}},
        // Not well formed.
        {body("<w:tbl><w:tr>"), wtUnreadable, {}},
        {QByteArray("<a><b></a>"), wtUnreadable, {}},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::vector<QStringList> rows;
        EXPECT_EQ(ReadDocumentXmlTable(c.xml, rows), c.result) << i;
        EXPECT_EQ(rows, c.rows) << i;
        ++i;
    }
}
