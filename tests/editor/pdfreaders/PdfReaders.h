#pragma once
// The independent readers of the PDF files the program writes, as users meet them: poppler
// (pdftotext, pdftoppm), mupdf (mutool draw as text, structured text and pictures), Ghostscript
// (txtwrite, and rendering that stops at the first error), qpdf's check, pypdf and pdfminer (the
// Debian packages, run by Debian's own Python). Each run reports what the reader wrote and any
// message it gave on the side: an error or a warning of any reader fails the tests.
#include <QImage>
#include <QRectF>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

namespace PdfReaders {

struct TRun {
    bool Started = false;
    int Code = -1;
    QString Output;
    QString Messages; // what the reader said on standard error (and Ghostscript on its output)
};

inline TRun Run(const QString& program, const QStringList& arguments)
{
    TRun run;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PYTHONWARNINGS", "always"); // every warning of the Python readers is shown
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    run.Started = process.waitForStarted(30000);
    if (!run.Started)
        return run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.Messages = program + QStringLiteral(" did not end within two minutes");
        return run;
    }
    run.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.Output = QString::fromUtf8(process.readAllStandardOutput());
    // Debian's mupdf is built without colour management and says so on every run, whatever the
    // file: that line tells nothing of the file.
    QStringList messages = QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    messages.removeAll(QStringLiteral("warning: ICC support is not available"));
    run.Messages = messages.join('\n').trimmed();
    return run;
}

// How a line of text is turned on its page.
enum class TTurn { Upright, Vertical, Slanted };

// One reader of text: its name, how it is run on a file, and the lines it reads as lines. Some
// readers join the glyphs of a line by their baseline on the page, so that a slanted line falls
// apart into pieces (pdftotext, pdfminer) and a vertical one too (Ghostscript's txtwrite), in
// any file: the tests show it for Qt's own file.
struct TTextReader {
    const char* Name;
    const char* Package;
    QStringList (*Command)(const QString& pdf); // program first
    bool ReadsVertical = true;
    bool ReadsSlanted = true;
    bool Reads(TTurn turn) const
    {
        return turn == TTurn::Upright || (turn == TTurn::Vertical ? ReadsVertical : ReadsSlanted);
    }
};

inline const char* const SystemPython = "/usr/bin/python3";

inline const std::vector<TTextReader>& TextReaders()
{
    static const std::vector<TTextReader> readers = {
        {"pdftotext", "poppler-utils",
         [](const QString& pdf) {
             return QStringList{"pdftotext", "-enc", "UTF-8", pdf, "-"};
         },
         true, false},
        {"mutool txt", "mupdf-tools",
         [](const QString& pdf) { return QStringList{"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf}; }},
        {"gs txtwrite", "ghostscript",
         [](const QString& pdf) {
             return QStringList{"gs",
                                "-q",
                                "-dNOPAUSE",
                                "-dBATCH",
                                "-dSAFER",
                                "-sstdout=%stderr",
                                "-sDEVICE=txtwrite",
                                "-sOutputFile=-",
                                pdf};
         },
         false, false},
        {"pypdf", "python3-pypdf",
         [](const QString& pdf) {
             return QStringList{SystemPython, "-c",
                                "import sys, pypdf\n"
                                "reader = pypdf.PdfReader(sys.argv[1], strict=True)\n"
                                "for page in reader.pages:\n"
                                "    print(page.extract_text())\n",
                                pdf};
         }},
        {"pdfminer", "python3-pdfminer",
         [](const QString& pdf) {
             return QStringList{SystemPython, "-c",
                                "import sys\n"
                                "from pdfminer.high_level import extract_text\n"
                                "from pdfminer.layout import LAParams\n"
                                "print(extract_text(sys.argv[1], laparams=LAParams(detect_vertical=True)))\n",
                                pdf};
         },
         true, false},
    };
    return readers;
}

// A reader's text with every run of white space one blank.
inline QString Simplified(const QString& text)
{
    return text.simplified();
}

// The glyphs mupdf places, in its order: the character, its origin in points, its size, and the
// box round its quadrilateral (in points, y down).
struct TPlacedChar {
    QChar Char;
    double X = 0, Y = 0, Size = 0;
    QRectF Box;
    int Page = 1;
};

// The characters of mupdf's structured text of a file ("mutool draw -F stext"), spaces of its own
// guessing left out; empty and a message when it failed.
std::vector<TPlacedChar> MupdfChars(const QString& pdf, QString& messages);

// A page of the file drawn by one of the renderers at the resolution; a null image and a message
// when it failed.
enum class TRenderer { Poppler, Mupdf, Ghostscript };
QImage Rendered(TRenderer renderer, const QString& pdf, int page, int dpi, const QString& folder, QString& messages);
const char* RendererName(TRenderer renderer);

} // namespace PdfReaders
