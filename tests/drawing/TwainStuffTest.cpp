/*
 * Runs the scanner object against SANE's own test backend, so no device is needed. Each test that
 * talks to SANE first writes a configuration, either with no backend or with a test backend
 * offering two devices, and then creates a TTwain32 that looks for devices when first asked. The
 * scan tests set ScanOptions and the callbacks before AcquireBitmap, which delivers a picture,
 * returns false without a source or throws on a device error. The texts for condition codes and
 * the conversion of raw frames into images are checked directly, without a scan.
 */
#include "drawing/TwainStuff.h"

#include "TestSupport.h"
#include "base/Zentral.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// A private SANE configuration: dll.conf lists the given backends; the test backend reads its
// own settings from test.conf there. SANE takes the configuration folder from SANE_CONFIG_DIR
// once per process, so one folder serves every test and its files are rewritten.
class SaneConfig {
public:
    // Must run before the scanner is asked for its devices, because the files are read during that
    // search. By default the test backend is told to offer two devices, test:0 and test:1.
    SaneConfig(const QByteArray& dllConf, const QByteArray& testConf = "number_of_devices 2\n")
    {
        static QTemporaryDir dir;
        // The initialiser of a static local runs once, so the variable is set and the library
        // loaded on the first construction only. The first folder that holds the library ends the
        // search; finding none is no error.
        static const bool set = [] {
            qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()));
            // The test backend's reader may still hold its buffer when a scan ends; kept loaded,
            // such memory is named after its library (and suppressed) rather than lost with it.
            for (const char* folder :
                 {"/usr/lib/x86_64-linux-gnu/sane", "/usr/lib/aarch64-linux-gnu/sane", "/usr/lib/sane"})
                if (dlopen((std::string(folder) + "/libsane-test.so.1").c_str(), RTLD_NOW | RTLD_NODELETE))
                    break;
            return true;
        }();
        (void)set;
        Write(dir.filePath(QStringLiteral("dll.conf")), dllConf);
        Write(dir.filePath(QStringLiteral("test.conf")), testConf);
    }

private:
    static void Write(const QString& path, const QByteArray& text)
    {
        // The assertion needs a function returning void and leaves only this one, so a failed open
        // marks the test as failed while the constructor carries on. The file is closed, and its
        // text flushed, on return.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
};

} // namespace

TEST(TwainStuff, NoDeviceMeansNotAvailable)
{
    // An empty dll.conf names no backend, so the search finds nothing.
    SaneConfig config("");
    TTwain32 scanner(QStringLiteral("Tafelwerk 3.6"));
    EXPECT_FALSE(scanner.IsAvailable());
    EXPECT_TRUE(scanner.GetSources().isEmpty());
    EXPECT_EQ(scanner.GetSourceIndex(), -1);
    // Index 0 is out of range when the list is empty, so the index stays at -1.
    scanner.SetSourceIndex(0);
    EXPECT_EQ(scanner.GetSourceIndex(), -1);
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bool done = false;
    scanner.OnTransferDone = [&](TTwain32&) { done = true; };
    EXPECT_FALSE(scanner.AcquireBitmap(bitmap));
    EXPECT_FALSE(done);
    // A refused scan leaves the caller's image as it was, and the transfer callback has not run
    // either.
    EXPECT_EQ(bitmap.size(), QSize(4, 4));
}

TEST(TwainStuff, ApplicationIdentity)
{
    SaneConfig config("");
    TTwain32 scanner(QStringLiteral("Ein sehr langer Produktname mit Version 3.6"));
    const TTwainIdentity& app = scanner.AppIdentity();
    EXPECT_EQ(app.VersionInfo, QStringLiteral("TwainStuff 1.0"));
    EXPECT_EQ(app.Manufacturer, QStringLiteral("Zandt Software"));
    EXPECT_EQ(app.ProductFamily, QStringLiteral("Zandt's Druckprogramme"));
    // The product name is cut after 33 characters, in the middle of a word here.
    EXPECT_EQ(app.ProductName, QStringLiteral("Ein sehr langer Produktname mit V"));
    EXPECT_EQ(app.ProductName.size(), 33);
    EXPECT_EQ(app.ProtocolMajor, 1);
    EXPECT_EQ(app.ProtocolMinor, 7);
    EXPECT_EQ(app.SupportedGroups, 3u);
    EXPECT_EQ(app.Language, 13);
    EXPECT_EQ(app.Country, 1);
}

TEST(TwainStuff, SourcesOfTheTestBackend)
{
    SaneConfig config("test\n");
    TTwain32 scanner(QStringLiteral("Tafelwerk 3.6"));
    ASSERT_TRUE(scanner.IsAvailable());
    ASSERT_EQ(scanner.GetSources().size(), 2);
    // Ids count from 1 while source indices count from 0, so index 1 below goes with id 2.
    EXPECT_EQ(scanner.SourceIds(), (QList<std::uint32_t>{1, 2}));
    for (const QString& line : scanner.GetSources())
        EXPECT_LE(line.size(), 34);
    // The first device is the current source.
    EXPECT_EQ(scanner.GetSourceIndex(), 0);
    EXPECT_EQ(scanner.SourceIdentity().DeviceName, QStringLiteral("test:0"));

    scanner.SetSourceIndex(1);
    EXPECT_EQ(scanner.GetSourceIndex(), 1);
    EXPECT_EQ(scanner.SourceIdentity().DeviceName, QStringLiteral("test:1"));
    // Out of range keeps the current source.
    for (int index : {-5, 2}) {
        scanner.SetSourceIndex(index);
        EXPECT_EQ(scanner.GetSourceIndex(), 1) << index;
        EXPECT_EQ(scanner.SourceIdentity().Id, 2u);
    }
}

TEST(TwainStuff, ScanHandsThePictureOverWhenTheTransferEnds)
{
    SaneConfig config("test\n");
    TTwain32 scanner(QStringLiteral("Tafelwerk 3.6"));
    ASSERT_TRUE(scanner.IsAvailable());
    scanner.ScanOptions = {{QStringLiteral("mode"), QStringLiteral("Color")},
                           {QStringLiteral("test-picture"), QStringLiteral("Solid white")},
                           {QStringLiteral("resolution"), 25.0},
                           {QStringLiteral("br-x"), 40.0},
                           {QStringLiteral("br-y"), 20.0}};
    QImage bitmap;
    int done = 0, closed = 0;
    QSize seenInNotification;
    // The callback looks at the caller's own image, which shows that the picture is already in
    // place when the notification arrives.
    scanner.OnTransferDone = [&](TTwain32& sender) {
        ++done;
        EXPECT_TRUE(sender.TransferResult());
        seenInNotification = bitmap.size();
    };
    scanner.OnSourceClosed = [&](TTwain32&) { ++closed; };
    ASSERT_TRUE(scanner.AcquireBitmap(bitmap));
    // The call works to the end before it returns, so the callback has run by now. The
    // source-closed callback stays silent after a good scan, unlike after the device error in the
    // next test.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(closed, 0);
    // 40 x 20 mm at 25 dpi.
    EXPECT_NEAR(bitmap.width(), 39, 1);
    EXPECT_NEAR(bitmap.height(), 20, 1);
    EXPECT_EQ(seenInNotification, bitmap.size());
    EXPECT_EQ(TestSupport::PixelAt(bitmap, bitmap.width() / 2, bitmap.height() / 2), 0xFFFFFFFFu);

    // Grey, three-pass and 16-bit frames come out as the same picture.
    scanner.ScanOptions = {{QStringLiteral("mode"), QStringLiteral("Color")},
                           {QStringLiteral("three-pass"), true},
                           {QStringLiteral("depth"), 16},
                           {QStringLiteral("test-picture"), QStringLiteral("Solid black")},
                           {QStringLiteral("resolution"), 25.0},
                           {QStringLiteral("br-x"), 40.0},
                           {QStringLiteral("br-y"), 20.0}};
    QImage black;
    ASSERT_TRUE(scanner.AcquireBitmap(black));
    // Colour planes arriving one after another with 16 bits a sample must give the same size as
    // the single 8-bit pass.
    EXPECT_EQ(black.size(), bitmap.size());
    EXPECT_EQ(TestSupport::PixelAt(black, 3, 3), 0xFF000000u);
    // The callback is still set from the first scan, so the count goes on from 1.
    EXPECT_EQ(done, 2);
}

TEST(TwainStuff, DeviceErrorsReachTheCaller)
{
    SaneConfig config("test\n");
    TTwain32 scanner(QStringLiteral("Tafelwerk 3.6"));
    ASSERT_TRUE(scanner.IsAvailable());
    scanner.ScanOptions = {{QStringLiteral("enable-test-options"), true},
                           {QStringLiteral("read-return-value"), QStringLiteral("SANE_STATUS_JAMMED")},
                           {QStringLiteral("resolution"), 25.0}};
    // The image starts with a size of its own so that the last check can tell whether a failed
    // scan touched it.
    QImage bitmap(5, 5, QImage::Format_RGB32);
    int closed = 0;
    scanner.OnSourceClosed = [&](TTwain32&) { ++closed; };
    try {
        scanner.AcquireBitmap(bitmap);
        FAIL() << "a jammed feeder scanned";
    } catch (const ETwainError& error) {
        // The message is a fixed heading, a carriage return and the text that ConditionText gives
        // for code 21.
        EXPECT_EQ(error.Message(),
                  QStringLiteral("DS Fehler in Native Transfer:\rTransfer failed because of a feeder error"));
    }
    // The error closes the source exactly once, and the caller hears of it through the callback as
    // well as the exception.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(scanner.TransferResult());
    EXPECT_EQ(bitmap.size(), QSize(5, 5));
}

// Making the object asks SANE nothing; the first question looks for the devices, and a probe
// started ahead on a worker thread gives the same answer.
TEST(TwainStuff, DevicesAreLookedForOnDemand)
{
    SaneConfig config("test\n");
    TTwain32 lazy(QStringLiteral("Tafelwerk 3.6"));
    EXPECT_FALSE(lazy.Probed());
    EXPECT_EQ(lazy.AppIdentity().ProductName, QStringLiteral("Tafelwerk 3.6"));
    // The device name can only come from a finished search, so Probed is true right after this.
    EXPECT_EQ(lazy.SourceIdentity().DeviceName, QStringLiteral("test:0"));
    EXPECT_TRUE(lazy.Probed());
    EXPECT_TRUE(lazy.IsAvailable());

    TTwain32 ahead(QStringLiteral("Tafelwerk 3.6"));
    ahead.StartProbe();
    ahead.StartProbe(); // once
    // Asking while the worker may still be searching must wait for its result, not report an empty
    // list.
    EXPECT_EQ(ahead.GetSources().size(), 2);
    EXPECT_TRUE(ahead.Probed());
    EXPECT_EQ(ahead.GetSourceIndex(), 0);

    // A probe still running when the object goes is waited for.
    {
        TTwain32 gone(QStringLiteral("Tafelwerk 3.6"));
        gone.StartProbe();
    }
}

TEST(TwainStuff, ConditionTexts)
{
    // Codes without a text of their own are shown as four lower-case hex digits: 22 becomes 0016
    // and 255 becomes 00ff.
    EXPECT_EQ(TTwain32::ConditionText(7), QStringLiteral("Unknown Condition 0007"));
    EXPECT_EQ(TTwain32::ConditionText(8), QStringLiteral("Unknown Condition 0008"));
    EXPECT_EQ(TTwain32::ConditionText(255), QStringLiteral("Unknown Condition 00ff"));
    EXPECT_EQ(TTwain32::ConditionText(22), QStringLiteral("Unknown Condition 0016"));
    EXPECT_EQ(TTwain32::ConditionText(0), QStringLiteral("Operation worked."));
    EXPECT_EQ(TTwain32::ConditionText(21), QStringLiteral("Transfer failed because of a feeder error"));
    EXPECT_EQ(TTwain32::ConditionText(5),
              QStringLiteral("Source or Source Manager reported an error to the\ruser "
                             "and handled the error; no application action required."));
}

TEST(TwainStuff, CentralStartHooks)
{
    SaneConfig config("");
    InstallScannerHooks();
    // Calling a hook that was not installed would crash, so the test stops here if either is
    // missing.
    ASSERT_TRUE(CreateScannerProc && FreeScannerProc);
    EXPECT_FALSE(ScannerReady());
    CreateScannerProc(QStringLiteral("Tafelwerk 3.6"));
    ASSERT_NE(TwainScanner, nullptr);
    // Without devices the object exists but cannot scan.
    EXPECT_FALSE(TwainScanner->IsAvailable());
    // ScannerReady needs more than an existing object: it is false before the creation and still
    // false when no device was found.
    EXPECT_FALSE(ScannerReady());
    FreeScannerProc();
    EXPECT_EQ(TwainScanner, nullptr);
    // The hooks are global, so they are cleared again for the tests that follow in the same
    // process.
    CreateScannerProc = nullptr;
    FreeScannerProc = nullptr;
}

TEST(SaneScanner, FramesToPictures)
{
    using SaneScanner::ImageFromFrames;
    // Lineart: 1 is black, the first pixel in the top bit.
    const QImage line = ImageFromFrames(0, 1, 1, 8, {QByteArray(1, char(0xA0))});
    // The byte 0xA0 is 1010 0000 in bits, so the first three pixels are black, white and black.
    ASSERT_EQ(line.size(), QSize(8, 1));
    EXPECT_EQ(TestSupport::PixelAt(line, 0, 0), 0xFF000000u);
    EXPECT_EQ(TestSupport::PixelAt(line, 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(TestSupport::PixelAt(line, 2, 0), 0xFF000000u);
    // RGB with padding at the end of each row; an unfinished last row is dropped.
    QByteArray rgb;
    // Two pixels take 6 bytes and 2 bytes of padding make a row of 8. With 3 stray bytes the data
    // is 19 long, which gives two full rows. Pixel 1,1 starts at byte 8 + 3 = 11, where A0 B0 C0
    // stands.
    rgb += QByteArray("\x10\x20\x30\x40\x50\x60", 6) + QByteArray(2, '\0');
    rgb += QByteArray("\x70\x80\x90\xA0\xB0\xC0", 6) + QByteArray(2, '\0');
    rgb += QByteArray(3, '\x01');
    const QImage colour = ImageFromFrames(1, 8, 8, 2, {rgb});
    ASSERT_EQ(colour.size(), QSize(2, 2));
    EXPECT_EQ(TestSupport::PixelAt(colour, 1, 1), 0xFFA0B0C0u);
    // Three planes.
    const QImage planes = ImageFromFrames(2, 8, 1, 1, {QByteArray(1, 'r'), QByteArray(1, 'g'), QByteArray(1, 'b')});
    // In this format each frame holds one colour for the whole picture, in the order red, green,
    // blue.
    EXPECT_EQ(TestSupport::PixelAt(planes, 0, 0), qRgb('r', 'g', 'b'));
    // Rows too short for their pixels, unknown depths and empty data give nothing.
    EXPECT_TRUE(ImageFromFrames(1, 8, 5, 2, {rgb}).isNull());
    EXPECT_TRUE(ImageFromFrames(0, 12, 4, 2, {rgb}).isNull());
    EXPECT_TRUE(ImageFromFrames(0, 8, 4, 2, {QByteArray()}).isNull());
    // A row length of 0 must be refused before the number of rows is worked out by dividing by it.
    EXPECT_TRUE(ImageFromFrames(0, 8, 0, 2, {rgb}).isNull());
}
