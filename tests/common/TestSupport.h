#pragma once
// Helpers shared by the test programs.
#include <QImage>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

typedef struct _FcConfig FcConfig;

#include <ostream>

// Test failure messages show strings as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace TestSupport {

// The private home folder the test main created (HOME and the XDG folders point into it).
QString TestHome();
void SetTestHome(const QString& path);

// Path of a fixture below tests/data.
QString DataPath(const QString& relative);

// Folder for pictures a test writes for a person to look at (created on demand).
QString OutputPath(const QString& relative);

// Reads a whole fixture file; fails the calling test (by returning an empty array and
// adding a failure) when it cannot be read.
QByteArray ReadFixture(const QString& relative);

struct ImageDiff {
    int differingPixels = 0; // pixels where some channel differs by more than the tolerance
    int maxChannelDelta = 0; // largest channel difference seen
    bool sizeMismatch = false;
};

// Compares two images channel by channel (both converted to ARGB32 premultiplied).
ImageDiff CompareImages(const QImage& actual, const QImage& expected, int channelTolerance);

// Compares a rendered picture with the reference picture tests/data/reference/<name>.png.
// Passes when at most maxBadFraction of the pixels differ by more than channelTolerance.
// A missing reference fails, unless TAFELWERK_UPDATE_REFERENCES=1 is set: then the picture
// is written as the new reference (a person looks at it once before committing it).
// The actual picture is always written to the output folder for inspection on failure.
::testing::AssertionResult MatchesReference(const QImage& actual, const QString& name, int channelTolerance = 8,
                                            double maxBadFraction = 0.002);

// ARGB of the pixel at (x, y) as 0xAARRGGBB, non-premultiplied.
unsigned PixelAt(const QImage& image, int x, int y);

// True when every channel of the two colours differs by at most tolerance.
bool ColorNear(unsigned argb1, unsigned argb2, int tolerance = 2);

// The fontconfig configuration of the test build (made by cmake/TestFonts.cmake beside the output
// folder): the faces of the packages in packages.txt and no others. The test main sets
// FONTCONFIG_FILE to it before anything asks for a font, so that every test and every program a
// test starts sees the same faces on any machine.
QString FontConfigurationFile();

// A font configuration of its own that knows only the fonts in the folders (fixture fonts and
// chosen installed ones), its cache in cacheFolder; nullptr when it cannot be made. The caller
// destroys it with FcConfigDestroy.
FcConfig* LoadPrivateFontConfiguration(const QStringList& folders, const QString& cacheFolder);

} // namespace TestSupport
