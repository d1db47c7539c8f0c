#pragma once
// The standard output of an external tool (a poppler tool on a PDF, for example).
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

namespace TestSupport {

// Empty when the tool failed or took more than a minute.
inline QString ToolOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The first page of a PDF file rasterised by pdftoppm at the resolution (its pixels are those of
// a printer of that resolution), only the crop rectangle of it when one is given; written into
// the folder. A null image when pdftoppm failed.
inline QImage RasterisedPdfPage(const QString& pdf, double dpi, const QString& folder, const QRect& crop = QRect())
{
    const QString base = QDir(folder).filePath(QStringLiteral("page"));
    QStringList arguments{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-l"), QStringLiteral("1")};
    if (!crop.isEmpty())
        arguments << QStringLiteral("-x") << QString::number(crop.x()) << QStringLiteral("-y")
                  << QString::number(crop.y()) << QStringLiteral("-W") << QString::number(crop.width())
                  << QStringLiteral("-H") << QString::number(crop.height());
    arguments << QStringLiteral("-png") << QStringLiteral("-singlefile") << pdf << base;
    QFile::remove(base + QStringLiteral(".png"));
    ToolOutput(QStringLiteral("pdftoppm"), arguments);
    const QImage image(base + QStringLiteral(".png"));
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace TestSupport
