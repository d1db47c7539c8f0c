// A German desktop writes the same files as the C locale. The same job runs twice as a child of
// this program, once started with LANG and LC_ALL of the C locale and once with de_DE.UTF-8 (Qt
// sets the C library's locale from them at start, as it does for the program): it makes a layout
// of texts at sizes with decimals, a rectangle, a serial field and its records, saves the layout
// and the options file, and prints the records to the built-in PDF printer. The two runs' files
// are the same byte for byte; of the PDF file the creation date and the document's identifier
// differ (both stored in compressed streams), so the PDF files are compared as qpdf writes them
// out uncompressed, those two values left out.
#include "QuietLayoutUi.h"
#include "TestSupport.h"
#include "ToolOutput.h"
#include "base/Optionen.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/LineInfo.h"
#include "editor/file/LayoutFile.h"
#include "editor/print/LabelPainting.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/PrintJobWindow.h"
#include "editor/print/ZanPrinters.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldText.h"
#include "fields/FieldKinds.h"
#include "platform/printing/PrintBackend.h"
#include "text/AutoText.h"
#include "text/FontInfo.h"
#include "text/TextInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

namespace {

constexpr const char* RunFolder = "TAFELWERK_LOCALE_RUN";

double FixedNow()
{
    return 46372.5; // 15 December 2026, noon: the dates the layout stores
}

// Runs the child in the locale; its folder of files.
::testing::AssertionResult RunChild(const QString& locale, const QString& folder)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(RunFolder, folder);
    env.insert("LANG", locale);
    env.insert("LC_ALL", locale);
    env.insert("GTEST_FILTER", "PdfLocale.Child");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(180000))
        return ::testing::AssertionFailure() << "the child in " << locale.toStdString() << " did not end";
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return ::testing::AssertionFailure() << "the child in " << locale.toStdString() << " failed:\n"
                                             << child.readAllStandardOutput().right(3000).toStdString()
                                             << child.readAllStandardError().right(3000).toStdString();
    return ::testing::AssertionSuccess();
}

// The PDF file as qpdf writes it out uncompressed, its creation date and identifier left out.
QByteArray Comparable(const QString& pdf, const QString& folder)
{
    const QString out = QDir(folder).filePath(QStringLiteral("qdf.pdf"));
    QFile::remove(out);
    QProcess qpdf;
    qpdf.start("qpdf", {"--qdf", "--object-streams=disable", pdf, out});
    if (!qpdf.waitForFinished(60000) || qpdf.exitCode() != 0)
        return {};
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+'-]*\\)"));
    static const QRegularExpression id(QStringLiteral("/ID \\[<[0-9a-f]*><[0-9a-f]*>\\]"));
    QString text = QString::fromLatin1(bytes);
    text.replace(date, QStringLiteral("/CreationDate ()")).replace(id, QStringLiteral("/ID []"));
    return text.toLatin1();
}

} // namespace

TEST(PdfLocale, GermanDesktopWritesTheSameFilesAsC)
{
    ASSERT_TRUE(TestSupport::ToolFound("qpdf"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both runs in the same folder (the options keep the layout's path), kept aside after each.
    const QString run = dir.filePath("Etiketten"), c = dir.filePath("C"), german = dir.filePath("de");
    for (const auto& [locale, kept] : {std::pair{"C.UTF-8", c}, std::pair{"de_DE.UTF-8", german}}) {
        ASSERT_TRUE(QDir().mkpath(run));
        ASSERT_TRUE(RunChild(QString::fromLatin1(locale), run));
        ASSERT_TRUE(QDir().rename(run, kept));
    }

    const QStringList files = QDir(c).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files, QDir(german).entryList(QDir::Files, QDir::Name));
    for (const char* expected : {"Adressen.twl", "TWK.opt", "Adressen.pdf"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(expected)))
            << expected << " in " << files.join(' ').toStdString();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        if (name.endsWith(".pdf")) {
            const QByteArray a = Comparable(QDir(c).filePath(name), dir.path());
            ASSERT_FALSE(a.isEmpty());
            EXPECT_TRUE(a == Comparable(QDir(german).filePath(name), dir.path()));
            continue;
        }
        QFile a(QDir(c).filePath(name)), b(QDir(german).filePath(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray inC = a.readAll(), inGerman = b.readAll();
        qsizetype at = 0;
        while (at < inC.size() && at < inGerman.size() && inC[at] == inGerman[at])
            ++at;
        EXPECT_TRUE(inC == inGerman) << "from byte " << at << ": " << inC.mid(at, 80).toStdString() << " | "
                                     << inGerman.mid(at, 80).toStdString();
    }
}

// The job of the test above, run in the locale the child was started in.
TEST(PdfLocale, Child)
{
    const QString folder = qEnvironmentVariable(RunFolder);
    ASSERT_FALSE(folder.isEmpty()) << "runs only as the child of its test";
    // The C library's locale is the one Qt set from the environment.
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_EQ(QString::fromLatin1(numeric).startsWith("de_DE"), qEnvironmentVariable("LC_ALL").startsWith("de_DE"))
        << numeric;

    AutoTextNow = FixedNow;
    TexturesStart();
    RegisterFieldKinds();
    Printing::SetPdfOutputFolder(folder);
    SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
    TWK_SeriendruckStart();
    PrintSettings = TPrintSettings();
    OpenOptions(QDir(folder).filePath("TWK.opt")); // a new file: the defaults
    ASSERT_NE(OptionsIni, nullptr);
    AutoBackupDate = 46371.25; // a number with decimals in the options file

    TEtikettenBlatt format;
    format.PapierArt = paA4;
    TEtikettenInfo& e = *format.Etikett1;
    e.Breite = 700.5f;
    e.Hoehe = 370.25f;
    e.Spalten = 3;
    e.Reihen = 8;
    e.RandLinks = 2.5f;
    e.RandOben = 5.75f;
    TLayoutDokument document;
    document.Sheet().SetFormat(&format);
    document.Sheet().UpdateBereiche(true);
    TLayoutBereich* area = document.Sheet().GetFirstBereich();
    auto rect = std::make_unique<TFeldFlaeche>(area, TGPPointF{30.5f, 30.25f}, nullptr);
    rect->SetBoundsLeft(30.5f);
    rect->SetBoundsTop(30.25f);
    rect->SetBoundsWidth(640.75f);
    rect->SetBoundsHeight(310.5f);
    rect->Fill().SetSolidColor(0xFFFFF4D0);
    rect->Line().Assign(TLineInfo(bfColor1, 0xFF203060, 0xFF203060, 4.5f));
    rect->SetOutlineOn(true);
    document.Felder().Add(std::move(rect));
    auto text = std::make_unique<TFeldText>(area, TGPPointF{60.5f, 50.5f}, nullptr);
    text->SetBoundsLeft(60.5f);
    text->SetBoundsTop(50.5f);
    text->SetBoundsWidth(580.25f);
    text->SetBoundsHeight(270.5f);
    text->SetAngle(2.5f);
    text->SetUseAreaFont(false);
    text->OwnFont().SetName(QStringLiteral("Liberation Sans"));
    text->OwnFont().Size = 10.5f;
    text->SetMode(tmSerialData);
    text->SetDataText(QStringLiteral("»Name«\r\n»Ort«"));
    document.Felder().Add(std::move(text));
    TSeriendruckInfo& serial = *SeriendruckInfo;
    serial.InitTextSource({"Name", "Ort"});
    serial.NamesInFirstLine = false;
    QStringList records;
    for (int r = 1; r <= 30; ++r)
        records << QStringLiteral("Kundin %1,5\t%2 Köln").arg(r).arg(50600 + r);
    serial.LoadRecords(records);

    TQuietLayoutUi ui;
    TLayoutFile file(document, ui);
    file.SetDocumentPath(QDir(folder).filePath("Adressen"));
    ASSERT_TRUE(file.SaveLayout(false));

    TPrintJobHost host;
    serial.SetCurrentPos(0);
    ASSERT_TRUE(PrintSerialOutput(
        document.Sheet(), [&](TGPGraphics& g, const TLayoutBereich* a) { document.Felder().Paint(g, a); }, host, false,
        false));
    ASSERT_TRUE(QFile::rename(Printing::LastPdfFile(), QDir(folder).filePath("Adressen.pdf")));
    SaveOptions();
    OptionenEnd();
    document.Sheet().SetFormat(nullptr);
    FreePrinter();
    TWK_SeriendruckEnd();
}
