// A PDF job finished in parts: with a small part bound every page is a part of its own (Qt's writer
// started anew for it), and the parts are joined into one file that reads as the job finished in
// one piece — its pages in their order under one page tree, its numbering sound (qpdf), the same
// pages drawn, the fonts and resources that parts share written once — and a job whose file cannot
// be written in the middle keeps no file and says so in German.
#include "PrintTextToPdfFixture.h"

#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "fields/FeldFlaeche.h"

#include <QDir>
#include <QScopeGuard>
#include <QSet>

#include <csignal>

#include <sys/resource.h>

namespace {

class PrintPdfParts : public PrintTextToPdf {
protected:
    void SetUp() override
    {
        PrintTextToPdf::SetUp();
        ASSERT_TRUE(TestSupport::ToolFound("qpdf"));
        ASSERT_TRUE(Temporary.isValid());
        FTemporaryBefore = qgetenv("TMPDIR");
        qputenv("TMPDIR", Temporary.path().toLocal8Bit());
    }
    void TearDown() override
    {
        Printing::SetPdfPartBytes(0);
        Printing::SetPdfPartObjects(0);
        Printing::SetPdfHeldNewBytes(-1);
        qputenv("TMPDIR", FTemporaryBefore);
        PrintTextToPdf::TearDown();
    }

    // A sheet of 3 x 8 labels, each an area with a gradient (a shading in the file) and a text.
    void UseLabels(const QString& text, bool serial)
    {
        UseFormat(3, 8, 700, 370);
        auto& area =
            Place(std::make_unique<TFeldFlaeche>(Document.Sheet().GetFirstBereich(), TGPPointF{20, 20}, nullptr),
                  TGPRectF{20, 20, 660, 330});
        area.Fill().SetBlending(TFillBlending(bfHorz, 0xFFFFF0C0, 0xFF80A0FF));
        TFeldText& field = AddText(TGPRectF{50, 50, 600, 270}, 11, 0xFF000000);
        if (serial) {
            field.SetMode(tmSerialData);
            field.SetDataText(text);
        } else {
            field.SetText(text);
        }
    }

    // Records "Name<r>", "Nr. <number>" for r = 1 ... count.
    void LoadRecords(int count)
    {
        TSeriendruckInfo& serial = *SeriendruckInfo;
        serial.InitTextSource({"Name", "Nummer"});
        serial.NamesInFirstLine = false;
        QStringList records;
        const QStringList names = {QStringLiteral("Anna Bäcker"), QStringLiteral("Jörg Müller"),
                                   QStringLiteral("Elif Yılmaz"), QStringLiteral("Ünal Öztürk")};
        for (int r = 1; r <= count; ++r)
            records << names[r % names.size()] + QStringLiteral(" %1").arg(r) + '\t' + QString::number(50000 + r);
        serial.LoadRecords(records);
    }

    bool PrintRecords(TPrintJobHost* to = nullptr)
    {
        TPrintJobHost host;
        SeriendruckInfo->SetCurrentPos(0);
        return PrintSerialOutput(Document.Sheet(), Fields(), to ? *to : host, false, false);
    }

    // The last job's file kept under the name.
    QString Keep(const QString& name)
    {
        const QString kept = Dir.filePath(QStringLiteral("kept/") + name);
        QDir().mkpath(Dir.filePath(QStringLiteral("kept")));
        QFile::remove(kept);
        return QFile::copy(Printing::LastPdfFile(), kept) ? kept : QString();
    }

    // The roots of the parts under the file's page tree: "/Kids [a 0 R b 0 R ...]" of the
    // join's root, which it writes in the clear after the parts; 0 for a file of one part.
    static int Parts(const QString& pdf)
    {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        const qsizetype at = bytes.lastIndexOf("\n2 0 obj\n<</Type /Pages /Kids [");
        if (at < 0)
            return 0;
        const QByteArray tail = bytes.mid(at);
        return int(tail.left(tail.indexOf(']')).count(" R"));
    }

    // The file with its objects in the clear (qpdf's QDF form).
    QByteArray Clear(const QString& pdf)
    {
        const QString clear = Dir.filePath(QStringLiteral("clear.pdf"));
        QFile::remove(clear);
        TestSupport::ToolOutput("qpdf", {"--qdf", "--object-streams=disable", pdf, clear});
        QFile file(clear);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir Temporary; // the printer's temporary files
    QByteArray FTemporaryBefore;
};

// The objects the font descriptors name as their programs.
QSet<QString> FontPrograms(const QByteArray& clear)
{
    QSet<QString> programs;
    for (const auto& m :
         QRegularExpression(QStringLiteral("/FontFile2 (\\d+) 0 R")).globalMatch(QString::fromLatin1(clear)))
        programs.insert(m.captured(1));
    return programs;
}

void ExpectChecked(const QString& pdf)
{
    const QString check = TestSupport::ToolOutput("qpdf", {"--check", pdf});
    EXPECT_TRUE(check.contains(QStringLiteral("No syntax or stream encoding errors found"))) << check.toStdString();
    EXPECT_FALSE(check.contains(QStringLiteral("WARNING"))) << check.toStdString();
}

// The number of the first label whose "Nr." pdftotext does not read after the one before in the
// file, or 0 when it reads all of them in order.
int FirstLabelOutOfOrder(const QString& pdf, int labels)
{
    const QString text = TestSupport::ToolOutput("pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"});
    qsizetype from = 0;
    for (int r = 1; r <= labels; ++r) {
        const qsizetype at = text.indexOf(QStringLiteral("Nr. %1").arg(50000 + r), from);
        if (at < 0)
            return r;
        from = at;
    }
    return 0;
}

int Pages(const QString& pdf)
{
    const QString info = TestSupport::ToolOutput("pdfinfo", {pdf});
    const qsizetype at = info.indexOf(QStringLiteral("Pages:"));
    return at < 0 ? 0 : info.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

// A serial job of 70 records on three sheets, each sheet a part: one file whose page tree holds the
// three parts, every label's number read in its order, drawn as the job finished in one piece.
TEST_F(PrintPdfParts, ASerialJobInPartsIsOneFileInTheOrderOfItsLabels)
{
    UseLabels(QStringLiteral("»Name«\r\nNr. »Nummer«"), true);
    LoadRecords(70);
    ASSERT_TRUE(PrintRecords());
    const QString whole = Keep(QStringLiteral("whole.pdf"));
    ASSERT_FALSE(whole.isEmpty());
    EXPECT_EQ(Parts(whole), 0) << "a job below the bound is finished as one file";

    Printing::SetPdfPartBytes(1);
    ASSERT_TRUE(PrintRecords());
    const QString parts = Keep(QStringLiteral("parts.pdf"));
    ASSERT_FALSE(parts.isEmpty());
    EXPECT_EQ(Parts(parts), 3);
    EXPECT_EQ(Pages(parts), 3);
    ExpectChecked(parts);

    EXPECT_EQ(FirstLabelOutOfOrder(parts, 70), 0) << "that label is not read after the one before";
    const QString text = TestSupport::ToolOutput("pdftotext", {"-raw", "-enc", "UTF-8", parts, "-"});
    EXPECT_LT(text.indexOf(QStringLiteral("Jörg Müller 1")), text.indexOf(QStringLiteral("Elif Yılmaz 2")));

    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QRectF sheet(0, 0, 2100, 2970);
        const QImage a = PrintPdfProbes::PdfPart(whole, page, sheet, Dir.path());
        const QImage b = PrintPdfProbes::PdfPart(parts, page, sheet, Dir.path());
        ASSERT_FALSE(a.isNull());
        const PrintPdfProbes::TAgreement agree = PrintPdfProbes::Agreement(a, b);
        EXPECT_GT(agree.Ink, 100000);
        EXPECT_LT(agree.Fraction(), 0.0005) << agree.Uncovered << " and " << agree.Recoloured << " of " << agree.Ink;
    }
    // The printer's temporary file goes with the job.
    EXPECT_TRUE(QDir(Temporary.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A part ends at a page after so many of Qt's objects as well as after so many bytes (small
// drawings make many objects of few bytes, beyond what the finishing pass reads of one file): the
// job of three sheets with a bound below a sheet's objects is one file of parts (a page's objects
// reach the file as the next page begins, so a part may take a page more), its labels in order;
// with a bound above the job's objects it is finished in one piece.
TEST_F(PrintPdfParts, APartEndsAfterSoManyObjects)
{
    UseLabels(QStringLiteral("»Name«\r\nNr. »Nummer«"), true);
    LoadRecords(70);
    const struct {
        qint64 Objects;
        int FewestParts, MostParts;
    } cases[] = {{10, 2, 3}, {1'000'000, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Objects);
        Printing::SetPdfPartObjects(c.Objects);
        ASSERT_TRUE(PrintRecords());
        const QString file = Keep(QStringLiteral("objects-%1.pdf").arg(c.Objects));
        ASSERT_FALSE(file.isEmpty());
        EXPECT_GE(Parts(file), c.FewestParts);
        EXPECT_LE(Parts(file), c.MostParts);
        EXPECT_EQ(Pages(file), 3);
        ExpectChecked(file);
        EXPECT_EQ(FirstLabelOutOfOrder(file, 70), 0) << "that label is not read after the one before";
    }
    EXPECT_TRUE(QDir(Temporary.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The same label on four sheets, each a part: the font, the shading of the gradient and its
// function are written once, as in the job finished in one piece, and so are the resource
// dictionaries the pages share.
TEST_F(PrintPdfParts, FontsAndResourcesThatPartsShareAreWrittenOnce)
{
    UseLabels(QStringLiteral("Gärtnerei Blumenhof\r\nFrische Schnittblumen"), false);
    ASSERT_TRUE(PrintSame(96));
    const QByteArray whole = Clear(Keep(QStringLiteral("whole.pdf")));
    Printing::SetPdfPartBytes(1);
    ASSERT_TRUE(PrintSame(96));
    const QString partsFile = Keep(QStringLiteral("parts.pdf"));
    EXPECT_EQ(Parts(partsFile), 4);
    ExpectChecked(partsFile);
    const QByteArray parts = Clear(partsFile);
    ASSERT_FALSE(whole.isEmpty());
    ASSERT_FALSE(parts.isEmpty());
    for (const char* key : {"/ShadingType", "/FunctionType", "/Type /ExtGState", "/Type /XObject"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(parts.count(key), whole.count(key));
    }
    EXPECT_GT(whole.count("/ShadingType"), 0);
    // Each part names its subset of the font by a tag of its own, so each has its font dictionaries;
    // the font's program is one.
    EXPECT_EQ(FontPrograms(parts).size(), FontPrograms(whole).size());
    EXPECT_EQ(FontPrograms(parts).size(), 1u);
    EXPECT_EQ(parts.count("/Type /Page\n"), 4);
    // Pages a part's tree holds have that tree's root as their parent, and it the join's root.
    EXPECT_EQ(parts.count("/Type /Pages"), 5);
}

// The job's file cannot be written beyond some bytes (a full disk): the job that fails while it
// joins a part in the middle keeps no file, neither the job's nor a temporary one, and tells why
// in German.
TEST_F(PrintPdfParts, AFailureInTheMiddleKeepsNoFileAndSaysWhy)
{
    UseLabels(QStringLiteral("»Name«\r\nNr. »Nummer«"), true);
    LoadRecords(240);
    Printing::SetPdfPartBytes(1);
    ASSERT_TRUE(PrintRecords());
    const qint64 size = QFileInfo(Printing::LastPdfFile()).size();
    ASSERT_GT(size, 0);
    QFile::remove(Printing::LastPdfFile());
    const QString lastBefore = Printing::LastPdfFile();

    // No file of the process may grow beyond half the joined file (the printer's temporary file of
    // one page stays below); the signal of such a write is ignored, the write fails.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before;
    limit.rlim_cur = rlim_t(size / 2);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, signal);
    });
    QString message;
    try {
        PrintRecords();
        ADD_FAILURE() << "the job reported no failure";
    } catch (const EPrinter& e) {
        message = e.Message();
    }
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden:\r")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("PDF-Datei"))
                && message.contains(QStringLiteral("kann nicht geschrieben werden")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("temporäre"))) << "the job's file failed, not the temporary one";
    EXPECT_TRUE(QDir(Dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files | QDir::Hidden).isEmpty())
        << QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    EXPECT_TRUE(QDir(Temporary.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(Printing::LastPdfFile(), lastBefore);

    // The printer prints again once there is room (the file's date, packed, may take a byte more
    // or less).
    ASSERT_TRUE(PrintRecords());
    EXPECT_NEAR(double(QFileInfo(Printing::LastPdfFile()).size()), double(size), 16);
}

// The finishing pass's new data beyond its bound go to a spill file beside the job's file: with
// none held in memory the job writes the same file; a disk that is full once the pass begins (the
// spill's first write fails) leaves no file, neither the job's nor a spill nor a temporary one, and
// the job says why in German.
TEST_F(PrintPdfParts, ASpillThatFindsTheDiskFullKeepsNoFileAndSaysWhy)
{
    UseLabels(QStringLiteral("»Name«\r\nNr. »Nummer«"), true);
    LoadRecords(240);
    ASSERT_TRUE(PrintRecords());
    const QString held = Keep(QStringLiteral("held.pdf"));
    QFile::remove(Printing::LastPdfFile());
    Printing::SetPdfHeldNewBytes(0);
    ASSERT_TRUE(PrintRecords());
    // (The file's date, packed, may take a byte more or less.)
    EXPECT_NEAR(double(QFileInfo(Printing::LastPdfFile()).size()), double(QFileInfo(held).size()), 16);
    EXPECT_EQ(TestSupport::ToolOutput("pdftotext", {Printing::LastPdfFile(), "-"}),
              TestSupport::ToolOutput("pdftotext", {held, "-"}));
    QFile::remove(Printing::LastPdfFile());
    const QString lastBefore = Printing::LastPdfFile();

    // From the pass on, no file of the process may grow beyond a byte; the signal of such a
    // write is ignored, the write fails.
    class TFullOnceFinishing : public TPrintJobHost {
    public:
        void ShowStatus(const QString& text) override
        {
            if (text != FinishingStatus() || Full)
                return;
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 1;
            Full = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        bool Full = false;
    } host;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, signal);
    });
    QString message;
    try {
        PrintRecords(&host);
        ADD_FAILURE() << "the job reported no failure";
    } catch (const EPrinter& e) {
        message = e.Message();
    }
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_TRUE(host.Full) << "the pass began";
    EXPECT_TRUE(message.contains(QStringLiteral("PDF-Datei"))
                && message.contains(QStringLiteral("kann nicht geschrieben werden")))
        << message.toStdString();
    EXPECT_TRUE(QDir(Dir.path())
                    .entryList({QStringLiteral("*.pdf*"), QStringLiteral(".Tafelwerk*")}, QDir::Files | QDir::Hidden)
                    .isEmpty())
        << QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    EXPECT_TRUE(QDir(Temporary.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(Printing::LastPdfFile(), lastBefore);
}

} // namespace
