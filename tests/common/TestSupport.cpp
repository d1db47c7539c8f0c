/*
 * Gives the test programs their paths, fixture bytes, picture comparison and private font set.
 * Fixtures and references are read below TAFELWERK_TEST_DATA, and pictures are written below
 * TAFELWERK_TEST_OUTPUT. A picture check saves the actual image, loads its reference, has the two
 * compared pixel by pixel and turns the counts into a GoogleTest result. The home path is the one
 * piece of state kept here, and it is empty until the test main sets it.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>

namespace TestSupport {

namespace {
// The string is created on the first call, so code that runs before main can use it whatever the
// order of static initialisation.
QString& HomeRef()
{
    static QString home;
    return home;
}
} // namespace

QString TestHome()
{
    return HomeRef();
}
void SetTestHome(const QString& path)
{
    HomeRef() = path;
}

QString DataPath(const QString& relative)
{
    return QStringLiteral(TAFELWERK_TEST_DATA) + "/" + relative;
}

QString OutputPath(const QString& relative)
{
    const QString path = QStringLiteral(TAFELWERK_TEST_OUTPUT) + "/" + relative;
    // Creates the parent folder only, including subfolders named in relative: "actual/a.png" makes
    // "actual", not the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString FontConfigurationFile()
{
    // The test main compares this path byte for byte with FONTCONFIG_FILE, so its spelling
    // matters: "/b/out/../fonts/fonts.conf" becomes "/b/fonts/fonts.conf".
    return QDir::cleanPath(QStringLiteral(TAFELWERK_TEST_OUTPUT "/../fonts/fonts.conf"));
}

QByteArray ReadFixture(const QString& relative)
{
    QFile file(DataPath(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        // The failure is not fatal: the calling test runs on with an empty array.
        ADD_FAILURE() << "fixture missing: " << relative.toStdString();
        return {};
    }
    return file.readAll();
}

ImageDiff CompareImages(const QImage& actual, const QImage& expected, int channelTolerance)
{
    ImageDiff diff;
    // The loops below take their bounds from one image and index both, so unequal sizes must leave
    // here.
    if (actual.size() != expected.size()) {
        diff.sizeMismatch = true;
        return diff;
    }
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pe = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // A pixel counts once, by its worst channel: differences of 0, 3, 0 and 12 give 12,
            // which is over a tolerance of 8 but not over 12.
            const int d = std::max({std::abs(qAlpha(pa[x]) - qAlpha(pe[x])), std::abs(qRed(pa[x]) - qRed(pe[x])),
                                    std::abs(qGreen(pa[x]) - qGreen(pe[x])), std::abs(qBlue(pa[x]) - qBlue(pe[x]))});
            diff.maxChannelDelta = std::max(diff.maxChannelDelta, d);
            if (d > channelTolerance)
                ++diff.differingPixels;
        }
    }
    return diff;
}

::testing::AssertionResult MatchesReference(const QImage& actual, const QString& name, int channelTolerance,
                                            double maxBadFraction)
{
    const QString actualPath = OutputPath("actual/" + name + ".png");
    actual.save(actualPath);
    const QString refPath = DataPath("reference/" + name + ".png");
    QImage expected(refPath);
    if (expected.isNull()) {
        // Reached only when the reference cannot be loaded, so a readable reference is not
        // replaced; delete it first to renew it.
        if (qEnvironmentVariable("TAFELWERK_UPDATE_REFERENCES") == "1") {
            QDir().mkpath(QFileInfo(refPath).absolutePath());
            if (!actual.save(refPath))
                return ::testing::AssertionFailure() << "cannot write reference " << refPath.toStdString();
            return ::testing::AssertionSuccess() << "reference written: " << refPath.toStdString();
        }
        return ::testing::AssertionFailure() << "reference picture missing: " << refPath.toStdString()
                                             << " (actual written to " << actualPath.toStdString() << ")";
    }
    const ImageDiff diff = CompareImages(actual, expected, channelTolerance);
    if (diff.sizeMismatch)
        return ::testing::AssertionFailure()
            << name.toStdString() << ": size " << actual.width() << "x" << actual.height() << " differs from reference "
            << expected.width() << "x" << expected.height();
    const double total = double(actual.width()) * actual.height();
    // The limit itself still passes: 64x64 pixels at 0.002 allow 8.192, so 8 differing pixels pass
    // and 9 fail.
    if (diff.differingPixels > maxBadFraction * total)
        return ::testing::AssertionFailure()
            << name.toStdString() << ": " << diff.differingPixels << " pixels differ (max channel delta "
            << diff.maxChannelDelta << "), actual in " << actualPath.toStdString();
    return ::testing::AssertionSuccess();
}

unsigned PixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).rgba();
}

bool ColorNear(unsigned c1, unsigned c2, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((c1 >> shift) & 0xFF);
        const int b = int((c2 >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

FcConfig* LoadPrivateFontConfiguration(const QStringList& folders, const QString& cacheFolder)
{
    QDir().mkpath(cacheFolder);
    const QString configPath = cacheFolder + "/fonts.conf";
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly))
        return nullptr;
    QString text =
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n");
    for (const QString& folder : folders)
        text += QStringLiteral("  <dir>%1</dir>\n").arg(folder);
    text += QStringLiteral("  <cachedir>%1</cachedir>\n</fontconfig>\n").arg(cacheFolder);
    config.write(text.toUtf8());
    // Closing flushes the text to disk before fontconfig reads the file.
    config.close();
    // Fontconfig reads the file named by FONTCONFIG_FILE; the variable is put back at once.
    const char* previous = std::getenv("FONTCONFIG_FILE");
    // Copied because setenv may invalidate the pointer from getenv; afterwards previous only tells
    // whether the variable was set.
    const QByteArray saved = previous ? QByteArray(previous) : QByteArray();
    setenv("FONTCONFIG_FILE", QFile::encodeName(configPath).constData(), 1);
    // Builds a separate configuration without making it the current one.
    FcConfig* fontConfig = FcInitLoadConfigAndFonts();
    if (previous)
        setenv("FONTCONFIG_FILE", saved.constData(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    return fontConfig;
}

} // namespace TestSupport
