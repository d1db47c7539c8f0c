// The PDF files of the built-in PDF printer as the common readers read them. A small corpus is
// printed through the print engine as users print it — text at several sizes and turned, German
// letters, the euro, parentheses and backslashes, a font of more than 256 glyphs in use, a sheet
// of every field kind, a serial job — once in the C locale and once in the German one, and every
// file is read by poppler, mupdf, Ghostscript, qpdf, pypdf and pdfminer: no reader may warn or
// fail, every reader's text holds every label's words with their spaces and in their order,
// mupdf places every glyph within half a thousandth of its size of where it places it in the
// file Qt's writer wrote for the same job (the file before the finishing pass), and the three
// renderers draw the pages as they draw Qt's file.
#include "PdfReaders.h"

#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldForm.h"
#include "fields/FeldLinie.h"
#include "fields/FeldMengenText.h"
#include "fields/FeldShape.h"
#include "fields/barcode/BarCodeStuff.h"
#include "fields/barcode/TWK_FeldStrichcode.h"
#include "fields/frame/FeldRahmen.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"
#include "fields/tables/TWK_FeldTabelle.h"
#include "print/PrintTextToPdfFixture.h"
#include "text/TextInfo.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string_view>

namespace {

using PdfReaders::TRenderer;

using PdfReaders::TTurn;

// A line of a label, or part of one, and how it is turned.
struct TPhrase {
    TPhrase(const QString& text, TTurn turn = TTurn::Upright) : Text(text), Turn(turn) {}
    TPhrase(const char* text) = delete; // German letters: QStringLiteral
    QString Text;
    TTurn Turn;
};

// What the labels of the corpus must read as: each label's phrases, in their order (the readers
// may break lines elsewhere, so white space counts as one blank).
using TLabelTexts = std::vector<std::vector<TPhrase>>;

class PdfReadersTest : public PrintTextToPdf {
protected:
    void TearDown() override
    {
        PrintTextToPdf::TearDown();
        std::setlocale(LC_ALL, "");
    }

    TLayoutBereich* Area() { return Document.Sheet().GetFirstBereich(); }

    // A text in Liberation Sans, black, turned by the angle.
    TFeldText& AddText(const QString& text, const TGPRectF& r, float size, float angle = 0, bool bold = false)
    {
        TFeldText& field = PrintTextToPdf::AddText(r, size, 0xFF000000);
        field.OwnFont().SetBold(bold);
        field.SetText(text);
        if (angle != 0)
            field.SetAngle(angle);
        return field;
    }

    // The job of the corpus case through the print engine; the file it wrote, or an empty string.
    QString Print(const QString& name)
    {
        bool ok = false;
        if (Serial) {
            TPrintJobHost host;
            SeriendruckInfo->SetCurrentPos(0);
            ok = PrintSerialOutput(Document.Sheet(), Fields(), host, false, false);
        } else {
            ok = PrintSame(1);
        }
        const QString kept = Dir.filePath(name);
        if (!ok || !QFile::copy(Printing::LastPdfFile(), kept))
            return {};
        return kept;
    }

    // The same job as Qt's writer writes it: without room for the temporary file the printer
    // keeps the writer's file as it is.
    QString PrintUnfinished(const QString& name)
    {
        const QByteArray before = qgetenv("TMPDIR");
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", before); });
        const QString notAFolder = Dir.filePath(QStringLiteral("kein Ordner"));
        QFile file(notAFolder);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.close();
        qputenv("TMPDIR", notAFolder.toLocal8Bit());
        return Print(name);
    }

    void RunCorpusCase(const TLabelTexts& labels);
    void RunSerialJob(int records);

    // The kinds of the fonts of the last file the corpus case printed, as pdffonts names them.
    QStringList FontKinds() const
    {
        QStringList kinds;
        static const QRegularExpression kind(QStringLiteral("\\s(CID TrueType|TrueType)\\s"));
        for (const QString& line : TestSupport::ToolOutput("pdffonts", {LastFile}).split('\n').mid(2))
            if (const auto m = kind.match(line); m.hasMatch())
                kinds << m.captured(1);
        return kinds;
    }

    bool Serial = false;
    QString LastFile;
};

// --- the checks ------------------------------------------------------------------------------------

// Every label's phrases that the reader reads as lines in its text, each after the one before it.
void ExpectLabelsRead(const PdfReaders::TTextReader& reader, const QString& text, const TLabelTexts& labels)
{
    const QString simple = PdfReaders::Simplified(text);
    int missing = 0;
    for (const auto& label : labels) {
        qsizetype from = 0;
        for (const TPhrase& phrase : label) {
            if (!reader.Reads(phrase.Turn))
                continue;
            const qsizetype at = simple.indexOf(PdfReaders::Simplified(phrase.Text), from);
            if (at < 0) {
                if (++missing <= 5)
                    ADD_FAILURE() << reader.Name << " does not read \"" << phrase.Text.toStdString()
                                  << "\" in its place";
            } else {
                from = at + phrase.Text.size();
            }
        }
    }
    if (missing > 0)
        ADD_FAILURE() << reader.Name << ": " << missing << " phrases not read; its text:\n"
                      << text.left(3000).toStdString();
}

// The turned lines a reader does not read as lines: not from Qt's file either, whose glyphs
// stand each on its own (their letters without the blanks are not found in their order).
void ExpectTurnedUnreadInQtsFile(const PdfReaders::TTextReader& reader, const QString& qt, const TLabelTexts& labels)
{
    const QStringList command = reader.Command(qt);
    const PdfReaders::TRun run = PdfReaders::Run(command.front(), command.mid(1));
    QString letters = run.Output;
    letters.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const auto& label : labels)
        for (const TPhrase& phrase : label)
            if (!reader.Reads(phrase.Turn))
                EXPECT_FALSE(letters.contains(QString(phrase.Text).remove(' ')))
                    << reader.Name << " reads the turned line \"" << phrase.Text.toStdString()
                    << "\" of Qt's file: let it read the program's file too";
}

// How two drawings of a page by one renderer agree. A glyph within half a thousandth of its size
// of its place may still land on another step of the renderer's glyph placement (a quarter of a
// pixel for poppler and mupdf, a whole pixel for Ghostscript, whose glyph bitmaps are grid-fitted
// as well), so glyphs are compared by the ink in their boxes (where mupdf finds them in Qt's
// file, widened by two pixels): a glyph that moves a step keeps its ink, one that is missing,
// added, of another shape or colour does not. Everything else of the page must be drawn alike
// pixel by pixel.
struct TRasterDifference {
    int Inked = 0;
    int Different = 0; // pixels outside the glyph boxes more than 40 apart
    int Glyphs = 0;    // boxes with ink
    int GlyphsOff = 0; // boxes whose ink differs by more than a step of a pixel can make
    QString FirstOff;  // the first of them
    QImage Map;        // the first drawing in grey, glyph boxes blue, differences red
};

int Distance(QRgb p, QRgb q)
{
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
}

TRasterDifference Difference(const QImage& a, const QImage& b, const std::vector<PdfReaders::TPlacedChar>& chars,
                             int page, int dpi)
{
    TRasterDifference d;
    d.Map = a.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
    QImage mask(a.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    std::vector<std::pair<QRect, QChar>> boxes;
    for (const PdfReaders::TPlacedChar& c : chars) {
        // A blank has no ink of its own; its box holds only its neighbours' edges.
        if (c.Page != page || c.Char.isSpace())
            continue;
        const double scale = dpi / 72.0;
        const QRect box = QRectF(c.Box.x() * scale, c.Box.y() * scale, c.Box.width() * scale, c.Box.height() * scale)
                              .toAlignedRect()
                              .adjusted(-2, -2, 2, 2)
                              .intersected(a.rect());
        boxes.emplace_back(box, c.Char);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                mask.setPixel(x, y, 255);
    }
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            d.Inked += a.pixel(x, y) != qRgb(255, 255, 255);
            if (qGray(mask.pixel(x, y)) != 0) {
                d.Map.setPixel(x, y, qRgb(160, 190, 255) & d.Map.pixel(x, y));
            } else if (Distance(a.pixel(x, y), b.pixel(x, y)) > 40) {
                ++d.Different;
                d.Map.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    for (const auto& [box, c] : boxes) {
        long long inkA = 0, inkB = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                inkA += 255 - qGray(a.pixel(x, y));
                inkB += 255 - qGray(b.pixel(x, y));
            }
        if (inkA == 0 && inkB == 0)
            continue;
        ++d.Glyphs;
        // A third of the glyph's ink (not of a box filled behind it), or half a column of the
        // box's height: what a step of a pixel may move into or out of a small glyph's box.
        const long long full = 255LL * box.width() * box.height();
        const long long glyph = std::min(inkA, full - inkA);
        if (std::abs(inkA - inkB) > std::max<long long>(glyph / 3, 255LL * box.height() / 2)) {
            if (d.GlyphsOff++ == 0)
                d.FirstOff = QStringLiteral("'%1' at %2, %3: ink %4 against %5")
                                 .arg(c)
                                 .arg(box.x())
                                 .arg(box.y())
                                 .arg(inkB)
                                 .arg(inkA);
            for (int x = box.left(); x <= box.right(); ++x)
                d.Map.setPixel(x, box.bottom(), qRgb(255, 0, 0));
        }
    }
    return d;
}

void ExpectNoMessages(const char* reader, const PdfReaders::TRun& run, const char* package)
{
    ASSERT_TRUE(run.Started) << reader << " did not start: install the Debian package " << package;
    EXPECT_EQ(run.Code, 0) << reader << ": " << run.Messages.toStdString();
    EXPECT_TRUE(run.Messages.isEmpty()) << reader << " says: " << run.Messages.left(2000).toStdString();
}

int PageCount(const QString& pdf)
{
    const QString info = TestSupport::ToolOutput("pdfinfo", {pdf});
    const qsizetype at = info.indexOf(QStringLiteral("Pages:"));
    return at < 0 ? 0 : info.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

// Where the files of a failed case are kept: "pdfreaders/<test>-<what>".
QString Kept(const char* what)
{
    return QStringLiteral("pdfreaders/%1-%2")
        .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()),
             QString::fromLatin1(what));
}

void PdfReadersTest::RunCorpusCase(const TLabelTexts& labels)
{
    const QString qt = PrintUnfinished(QStringLiteral("qt.pdf"));
    ASSERT_FALSE(qt.isEmpty());
    const int pages = PageCount(qt);
    ASSERT_GT(pages, 0);
    QString messages;
    const auto qtChars = PdfReaders::MupdfChars(qt, messages);
    ASSERT_TRUE(messages.isEmpty()) << messages.toStdString();
    std::map<std::pair<int, int>, QImage> qtPages; // by renderer and page
    constexpr int Dpi = 150;
    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::Mupdf, TRenderer::Ghostscript})
        for (int page = 1; page <= pages; ++page) {
            qtPages[{int(renderer), page}] = PdfReaders::Rendered(renderer, qt, page, Dpi, Dir.path(), messages);
            ASSERT_TRUE(messages.isEmpty())
                << PdfReaders::RendererName(renderer) << " on Qt's file: " << messages.toStdString();
        }

    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << "the locale is not installed (scripts/setup.sh makes it)";
        const QString pdf = Print(QStringLiteral("%1.pdf").arg(QString::fromLatin1(locale)));
        std::setlocale(LC_ALL, "");
        ASSERT_FALSE(pdf.isEmpty());
        LastFile = pdf;
        ASSERT_EQ(PageCount(pdf), pages);

        const PdfReaders::TRun check = PdfReaders::Run("qpdf", {"--check", pdf});
        ExpectNoMessages("qpdf --check", check, "qpdf");
        EXPECT_TRUE(check.Output.contains(QStringLiteral("No syntax or stream encoding errors found")))
            << check.Output.toStdString();

        for (const PdfReaders::TTextReader& reader : PdfReaders::TextReaders()) {
            const QStringList command = reader.Command(pdf);
            const PdfReaders::TRun run = PdfReaders::Run(command.front(), command.mid(1));
            ExpectNoMessages(reader.Name, run, reader.Package);
            ExpectLabelsRead(reader, run.Output, labels);
            if (std::string_view(locale) == "C")
                ExpectTurnedUnreadInQtsFile(reader, qt, labels);
        }

        // mupdf places every glyph where it places Qt's, to half a thousandth of its size (and
        // the thousandth of a point it writes).
        const auto chars = PdfReaders::MupdfChars(pdf, messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
        ASSERT_EQ(chars.size(), qtChars.size());
        int off = 0;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const double tolerance = 0.0005 * qtChars[i].Size + 0.0011;
            if (chars[i].Char != qtChars[i].Char || std::abs(chars[i].X - qtChars[i].X) > tolerance
                || std::abs(chars[i].Y - qtChars[i].Y) > tolerance) {
                if (++off <= 5)
                    ADD_FAILURE() << "glyph " << i << " '" << QString(chars[i].Char).toStdString() << "' at "
                                  << chars[i].X << ", " << chars[i].Y << ", in Qt's file '"
                                  << QString(qtChars[i].Char).toStdString() << "' at " << qtChars[i].X << ", "
                                  << qtChars[i].Y << " (size " << qtChars[i].Size << ")";
            }
        }
        EXPECT_EQ(off, 0) << "of " << chars.size() << " glyphs";

        // Each renderer draws every page as it draws Qt's.
        for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::Mupdf, TRenderer::Ghostscript})
            for (int page = 1; page <= pages; ++page) {
                SCOPED_TRACE(PdfReaders::RendererName(renderer));
                SCOPED_TRACE(page);
                const QImage drawn = PdfReaders::Rendered(renderer, pdf, page, Dpi, Dir.path(), messages);
                EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
                const QImage& reference = qtPages[{int(renderer), page}];
                ASSERT_EQ(drawn.size(), reference.size());
                const TRasterDifference d = Difference(reference, drawn, qtChars, page, Dpi);
                EXPECT_GT(d.Inked, 500);
                EXPECT_LT(d.Different, 10) << "pixels outside the glyphs differ, of " << d.Inked << " drawn";
                EXPECT_EQ(d.GlyphsOff, 0)
                    << "glyphs of other ink, of " << d.Glyphs << "; the first " << d.FirstOff.toStdString();
                if (HasFailure()) {
                    drawn.save(
                        TestSupport::OutputPath(Kept(locale) + '-' + PdfReaders::RendererName(renderer) + ".png"));
                    reference.save(
                        TestSupport::OutputPath(Kept(locale) + '-' + PdfReaders::RendererName(renderer) + "-qt.png"));
                    d.Map.save(
                        TestSupport::OutputPath(Kept(locale) + '-' + PdfReaders::RendererName(renderer) + "-diff.png"));
                    break;
                }
            }
        if (HasFailure()) {
            // For a look at what the readers read.
            QFile::remove(TestSupport::OutputPath(Kept(locale) + ".pdf"));
            QFile::remove(TestSupport::OutputPath(Kept("qt") + ".pdf"));
            QFile::copy(pdf, TestSupport::OutputPath(Kept(locale) + ".pdf"));
            QFile::copy(qt, TestSupport::OutputPath(Kept("qt") + ".pdf"));
            return;
        }
    }
}

// --- the corpus ------------------------------------------------------------------------------------

// Text at five sizes, bold, turned upright and slanted; German letters, the euro, parentheses,
// a backslash.
TEST_F(PdfReadersTest, TextAtSeveralSizesAndTurned)
{
    UseFormat(1, 1, 1900, 2700);
    const std::vector<std::pair<QString, float>> lines = {
        {QStringLiteral("Klein gedruckt: sechs Punkt groß"), 6},
        {QStringLiteral("Grüße aus Köln: Äpfel, Öl und Übermaß für 5 €"), 11},
        {QStringLiteral("(Klammern) und \\Rückstrich\\ mit ((doppelten)) Klammern"), 16},
        {QStringLiteral("Maß 12,5 cm"), 28},
        {QStringLiteral("Fuß"), 54},
    };
    TLabelTexts labels;
    float top = 40;
    for (const auto& [text, size] : lines) {
        AddText(text, TGPRectF{40, top, 1800, size * 6}, size, 0, size == 16);
        labels.push_back({text});
        top += size * 6 + 40;
    }
    AddText(QStringLiteral("Senkrecht gedreht um neunzig Grad"), TGPRectF{200, 1100, 1200, 120}, 14, 90);
    labels.push_back({{QStringLiteral("Senkrecht gedreht um neunzig Grad"), TTurn::Vertical}});
    AddText(QStringLiteral("Schräg gestellt um dreißig Grad"), TGPRectF{500, 1900, 1200, 120}, 14, 30);
    labels.push_back({{QStringLiteral("Schräg gestellt um dreißig Grad"), TTurn::Slanted}});
    RunCorpusCase(labels);
    EXPECT_EQ(FontKinds(), QStringList({"TrueType", "TrueType"})) << "simple fonts of one-byte codes";
}

// One font with more than 256 glyphs in use: Latin, its extension A, Greek and Cyrillic; the
// glyph codes take every value of a byte, the line ends and the delimiters of strings too.
TEST_F(PdfReadersTest, AFontOfMoreThan256Glyphs)
{
    UseFormat(1, 1, 1900, 2700);
    QStringList words;
    const auto addRange = [&](char32_t first, char32_t last, int wordLength) {
        QString word;
        for (char32_t c = first; c <= last; ++c) {
            // Compatibility characters (ligatures, the long s) read back as other letters.
            if (c == 0x132 || c == 0x133 || c == 0x149 || c == 0x17F || c == 0x3A2)
                continue;
            word += QString::fromUcs4(&c, 1);
            if (word.size() == wordLength) {
                words << word;
                word.clear();
            }
        }
        if (!word.isEmpty())
            words << word;
    };
    addRange(U'A', U'Z', 6);
    addRange(U'a', U'z', 6);
    addRange(U'0', U'9', 5);
    addRange(0xC0, 0xFF, 6);
    addRange(0x100, 0x17F, 6);
    addRange(0x391, 0x3A9, 6);
    addRange(0x3B1, 0x3C9, 6);
    addRange(0x410, 0x44F, 6);
    QStringList lines;
    for (int i = 0; i < words.size(); i += 8)
        lines << words.mid(i, 8).join(' ');
    AddText(lines.join(QStringLiteral("\r\n")), TGPRectF{40, 40, 1800, 2600}, 10);
    TLabelTexts labels{{}};
    for (const QString& line : lines)
        labels.front().push_back(line);
    RunCorpusCase(labels);
    EXPECT_EQ(FontKinds(), QStringList({"CID TrueType"})) << "a font of two-byte codes";
}

// A sheet of every field kind that shows text, and the kinds that draw without text around them.
TEST_F(PdfReadersTest, ASheetOfEveryFieldKind)
{
    UseFormat(1, 1, 1900, 2700);
    TLabelTexts labels;
    auto& area =
        Place(std::make_unique<TFeldFlaeche>(Area(), TGPPointF{20, 20}, nullptr), TGPRectF{20, 20, 1860, 2660});
    area.Fill().SetSolidColor(0xFFFFF8E0);
    area.Line().Assign(TLineInfo(bfColor1, 0xFF204080, 0xFF204080, 6));
    area.SetOutlineOn(true);
    auto& frame = Place(std::make_unique<TFeldRahmen>(Area(), TGPPointF{0, 0}, nullptr), TGPRectF{0, 0, 1900, 2700});
    frame.Kind = raMuster;
    frame.PatternRows = {TRMusterInfo()};
    frame.PatternRows[0].Thickness = 4;
    frame.PatternRows[0].Colours = {0x0000C0, 0x008000};
    Place(std::make_unique<TFeldLinie>(Area(), TGPPointF{60, 1300}, nullptr), TGPRectF{60, 1300, 1780, 10});

    AddText(QStringLiteral("Textfeld: Kühl lagern nach Anbruch"), TGPRectF{80, 80, 1700, 100}, 14);
    labels.push_back({QStringLiteral("Textfeld: Kühl lagern nach Anbruch")});

    auto& form = Place(std::make_unique<TFeldForm>(Area(), TGPPointF{80, 220}, nullptr), TGPRectF{80, 220, 800, 200});
    form.SetText(QStringLiteral("Porto zahlt Empfänger"));
    form.OwnFont().Size = 14;
    form.SetUseAreaFont(false);
    labels.push_back({QStringLiteral("Porto zahlt Empfänger")});

    auto& shape =
        Place(std::make_unique<TFeldShape>(Area(), TGPPointF{950, 220}, nullptr), TGPRectF{950, 220, 850, 300});
    shape.SetShapeKind(5);
    shape.SetText(QStringLiteral("Form mit Text"));
    shape.OwnFont().Size = 14;
    shape.SetUseAreaFont(false);
    labels.push_back({QStringLiteral("Form mit Text")});

    auto& rich =
        Place(std::make_unique<TFeldMengenText>(Area(), TGPPointF{80, 560}, nullptr), TGPRectF{80, 560, 1700, 200});
    rich.SetRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 Mengentext "
                               "\\b fett\\b0  und \\i schr\\'e4g\\i0  gesetzt\\par}"));
    labels.push_back({QStringLiteral("Mengentext fett und schräg gesetzt")});

    auto& code =
        Place(std::make_unique<TFeldStrichcode>(Area(), TGPPointF{80, 800}, nullptr), TGPRectF{80, 800, 700, 300});
    code.BarcodeKind = bkCode128Auto;
    code.CodeText = QStringLiteral("40000123");
    labels.push_back({QStringLiteral("40000123")});

    auto& table =
        Place(std::make_unique<TTWK_FeldTabelle>(Area(), TGPPointF{900, 800}, nullptr), TGPRectF{900, 800, 900, 400});
    table.FixedContents = true;
    for (int c = 1; c < 3; ++c)
        table.AddColumn();
    table.SetContentRowCount(2);
    const char* const heads[] = {"Artikel", "Menge", "Preis"};
    for (int c = 0; c < 3; ++c) {
        table.Column(c).Title = QString::fromLatin1(heads[c]);
        for (int r = 0; r < 2; ++r)
            table.SetContent(c, r, QStringLiteral("Zelle %1 %2").arg(c + 1).arg(r + 1));
    }
    labels.push_back({QStringLiteral("Artikel"), QStringLiteral("Menge"), QStringLiteral("Preis")});
    labels.push_back({QStringLiteral("Zelle 1 1"), QStringLiteral("Zelle 1 2")});

    auto& block =
        Place(std::make_unique<TFeldCLP_GHS>(Area(), TGPPointF{80, 1400}, nullptr), TGPRectF{80, 1400, 1700, 1200});
    block.LayoutKind = 2;
    for (const int id : {2, 5, 7})
        block.AddSymbol(GHSCatalogue().FindById(id));
    block.SignalWord = 2;
    block.ProductName = QStringLiteral("Rohrfrei Extra");
    block.HStatements = QStringLiteral("[H225] [H314]");
    block.PStatements = QStringLiteral("[P102]");
    block.ShowHHeading = block.ShowPHeading = true;
    labels.push_back({QStringLiteral("Gefahr")});
    labels.push_back({QStringLiteral("Rohrfrei Extra")});
    labels.push_back({QStringLiteral("Darf nicht in die Hände von Kindern gelangen.")});
    RunCorpusCase(labels);
}

// A serial job of address records on labels of 3 x 8 to a sheet, names with parentheses, a
// backslash and letters of several languages.
void PdfReadersTest::RunSerialJob(int records)
{
    UseFormat(3, 8, 700, 370);
    auto& rect = Place(std::make_unique<TFeldFlaeche>(Area(), TGPPointF{30, 30}, nullptr), TGPRectF{30, 30, 640, 310});
    rect.Fill().SetSolidColor(0xFFFFF4D0);
    rect.Line().Assign(TLineInfo(bfColor1, 0xFF203060, 0xFF203060, 4));
    rect.SetOutlineOn(true);
    TFeldText& text = AddText(QString(), TGPRectF{60, 50, 580, 270}, 11, 0, true);
    text.SetMode(tmSerialData);
    text.SetDataText(QStringLiteral("»Name«\r\n»Strasse«\r\n»Ort«"));
    text.Layout().NewHorzAlignment = 0;
    text.Layout().VertAlignment = 0;

    const QStringList names = {QStringLiteral("Anna Bäcker"), QStringLiteral("Ünal ((doppelt))"),
                               QStringLiteral("Jörg Müller-Lüdenscheidt"), QStringLiteral("Elif Yılmaz"),
                               QStringLiteral("Büro \\ Lager (Süd)")};
    TSeriendruckInfo& serial = *SeriendruckInfo;
    serial.InitTextSource({"Name", "Strasse", "Ort"});
    serial.NamesInFirstLine = false;
    QStringList lines;
    TLabelTexts labels;
    for (int r = 1; r <= records; ++r) {
        const QString name = names[r % names.size()];
        const QString street = QStringLiteral("Hauptstraße %1").arg(r);
        const QString town = QStringLiteral("%1 Köln am Rhein").arg(50600 + r);
        lines << name + '\t' + street + '\t' + town;
        labels.push_back({name, street, town});
    }
    serial.LoadRecords(lines);
    Serial = true;
    RunCorpusCase(labels);
}

// 30 records: two pages.
TEST_F(PdfReadersTest, ASerialJob)
{
    RunSerialJob(30);
}

// 60 records in parts of one page each (Qt's writer started anew for each), joined into one file.
TEST_F(PdfReadersTest, ASerialJobInParts)
{
    Printing::SetPdfPartBytes(1);
    const auto restore = qScopeGuard([] { Printing::SetPdfPartBytes(0); });
    RunSerialJob(60);
    QFile file(LastFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype root = bytes.lastIndexOf("\n2 0 obj\n<</Type /Pages /Kids [");
    ASSERT_GE(root, 0) << "a file joined from parts";
    const QByteArray tail = bytes.mid(root);
    EXPECT_EQ(tail.left(tail.indexOf(']')).count(" R"), 3) << "a part for each page";
}

} // namespace
