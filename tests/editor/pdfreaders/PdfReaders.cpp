// The independent PDF readers of the tests: mupdf's structured text and the three renderers.
#include "PdfReaders.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace PdfReaders {

std::vector<TPlacedChar> MupdfChars(const QString& pdf, QString& messages)
{
    // inhibit-spaces: only the characters the file shows, none that mupdf adds at gaps.
    const TRun run = Run("mutool", {"draw", "-q", "-F", "stext", "-O", "inhibit-spaces", "-o", "-", pdf});
    messages = run.Messages;
    std::vector<TPlacedChar> chars;
    if (run.Code != 0) {
        messages += QStringLiteral(" (mutool ended with %1)").arg(run.Code);
        return chars;
    }
    QXmlStreamReader xml(run.Output);
    double size = 0;
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("font")) {
            size = attributes.value("size").toDouble();
        } else if (xml.name() == QLatin1String("char")) {
            const QString c = attributes.value("c").toString();
            const QStringList quad = attributes.value("quad").toString().split(' ', Qt::SkipEmptyParts);
            QRectF box;
            for (qsizetype i = 0; i + 1 < quad.size(); i += 2)
                box |= QRectF(quad[i].toDouble(), quad[i + 1].toDouble(), 1e-9, 1e-9);
            chars.push_back({c.isEmpty() ? QChar() : c.front(), attributes.value("x").toDouble(),
                             attributes.value("y").toDouble(), size, box, page});
        }
    }
    if (xml.hasError())
        messages += QStringLiteral(" structured text does not read: ") + xml.errorString();
    return chars;
}

const char* RendererName(TRenderer renderer)
{
    switch (renderer) {
    case TRenderer::Poppler: return "pdftoppm";
    case TRenderer::Mupdf: return "mutool draw";
    case TRenderer::Ghostscript: return "gs";
    }
    return "";
}

QImage Rendered(TRenderer renderer, const QString& pdf, int page, int dpi, const QString& folder, QString& messages)
{
    const QString png = QDir(folder).filePath(QStringLiteral("rendered.png"));
    QFile::remove(png);
    const QString p = QString::number(page), r = QString::number(dpi);
    TRun run;
    switch (renderer) {
    case TRenderer::Poppler:
        run = Run("pdftoppm", {"-r", r, "-f", p, "-l", p, "-png", "-singlefile", pdf, png.chopped(4)});
        break;
    case TRenderer::Mupdf: run = Run("mutool", {"draw", "-q", "-r", r, "-o", png, pdf, p}); break;
    case TRenderer::Ghostscript:
        // Stops at the first error of the file instead of working round it. Drawn at four times
        // the resolution and scaled down: its glyphs are grid-fitted to whole pixels, which at
        // the resolution itself makes a stem one pixel or two as a glyph lands.
        run = Run("gs",
                  {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dPDFSTOPONERROR", "-sstdout=%stderr", "-sDEVICE=png16m",
                   "-r" + QString::number(dpi * 4), "-dDownScaleFactor=4", "-dFirstPage=" + p, "-dLastPage=" + p,
                   "-sOutputFile=" + png, pdf});
        break;
    }
    messages = run.Messages;
    if (!run.Started)
        messages = QStringLiteral("did not start");
    else if (run.Code != 0)
        messages += QStringLiteral(" (ended with %1)").arg(run.Code);
    return run.Code == 0 ? QImage(png).convertToFormat(QImage::Format_RGB32) : QImage();
}

} // namespace PdfReaders
