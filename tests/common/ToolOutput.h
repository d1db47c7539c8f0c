#pragma once
// The external tools of the tests (the poppler tools that read a PDF back, for example): whether
// one is installed, and its standard output. The set-up installs them all; a missing tool fails
// the test that needs it, naming the Debian package to install, and is never taken as a reason
// to leave a check out.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace TestSupport {

// The Debian package that brings a tool of the tests.
inline QString ToolPackage(const QString& tool)
{
    if (tool.startsWith(QLatin1String("pdf")))
        return QStringLiteral("poppler-utils");
    if (tool == QLatin1String("Xvfb"))
        return QStringLiteral("xvfb");
    if (tool == QLatin1String("/usr/bin/python3"))
        return QStringLiteral("python3 python3-pypdf");
    return tool;
}

// Success when the tool is on the path; the failure names its package.
inline ::testing::AssertionResult ToolFound(const QString& tool)
{
    if (!QStandardPaths::findExecutable(tool).isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << tool.toStdString() << " is missing: install the Debian package "
                                         << ToolPackage(tool).toStdString();
}

// Empty when the tool failed or took more than a minute; a tool that does not start at all is a
// failure of the test.
inline QString ToolOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForStarted(60000)) {
        ADD_FAILURE() << tool.toStdString() << " did not start (Debian package " << ToolPackage(tool).toStdString()
                      << ")";
        return {};
    }
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF file's pages as pypdf extracts it (Debian's python3-pypdf, run by the
// system's Python), a page a paragraph; empty when it failed.
inline QString PypdfText(const QString& pdf)
{
    const QString script = QStringLiteral("import sys, pypdf\n"
                                          "for page in pypdf.PdfReader(sys.argv[1]).pages:\n"
                                          "    print(page.extract_text())\n");
    return ToolOutput(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, pdf});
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
