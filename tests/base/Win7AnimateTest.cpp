// The animation control: stock animations, playing and stopping with their events, AVI files.
#include "base/Win7Animate.h"

#include "BaseTestSupport.h"
#include "TestSupport.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// One row of expectations: the enum value, the resource number it stands for, and the length and
// frame size in pixels of that animation.
struct StockCase {
    TCommonAVI avi;
    int resource;
    int frames;
    int width;
    int height;
};

class StockAnimations : public ::testing::TestWithParam<StockCase> {};

TEST_P(StockAnimations, OpenWithTheirFrameCountAndSize)
{
    const StockCase& c = GetParam();
    EXPECT_EQ(CommonAVIResource(c.avi), c.resource);
    TWin7Animate animate;
    // The spy is attached before the source is set, and no event loop runs before the count is
    // checked, so OnOpen has to be emitted inside SetCommonAVI itself.
    QSignalSpy opened(&animate, &TWin7Animate::OnOpen);
    animate.SetCommonAVI(c.avi);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(animate.IsOpen());
    EXPECT_EQ(animate.FrameCount(), c.frames);
    EXPECT_EQ(animate.StartFrame(), 1);
    // Frame numbers start at 1, so the last frame equals the count. Opening sets StopFrame to it.
    EXPECT_EQ(animate.StopFrame(), c.frames);
    EXPECT_EQ(animate.size(), QSize(c.width, c.height)); // AutoSize
    EXPECT_EQ(animate.ShownFrame(), 1);

    // The same animation by its resource number.
    const TAnimationFrames byNumber = StockAnimationByResource(c.resource);
    EXPECT_EQ(byNumber.FrameCount, c.frames);
    // Stops the test here if the list is short, because the code below indexes into it.
    ASSERT_EQ(int(byNumber.Frames.size()), c.frames);
    EXPECT_EQ(byNumber.Frames.front().size(), QSize(c.width, c.height));
    // Frames differ from one another: something moves.
    EXPECT_NE(byNumber.Frames.front(), byNumber.Frames[size_t(c.frames / 2)]);

    // Every fourth frame side by side on white, for a person to look at.
    QImage strip(c.width * ((c.frames + 3) / 4), c.height, QImage::Format_ARGB32);
    // The width rounds the number of tiles up so that the last drawn frame fits: 29 frames give
    // (29 + 3) / 4 = 8 tiles, for frames 0, 4, up to 28.
    strip.fill(Qt::white);
    QPainter p(&strip);
    for (int i = 0; i < c.frames; i += 4)
        p.drawImage(c.width * (i / 4), 0, byNumber.Frames[size_t(i)]);
    // The painter has to finish before the image is saved. The result of saving is not checked, so
    // a missing picture does not fail the test.
    p.end();
    strip.save(TestSupport::OutputPath(QString("animation/%1.png").arg(c.resource)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StockAnimations,
    ::testing::Values(StockCase{aviFindFolder, 150, 29, 80, 50}, StockCase{aviFindFile, 151, 8, 16, 16},
                      StockCase{aviFindComputer, 152, 8, 16, 16}, StockCase{aviCopyFiles, 160, 31, 272, 60},
                      StockCase{aviCopyFile, 161, 20, 272, 60}, StockCase{aviRecycleFile, 162, 23, 272, 60},
                      StockCase{aviEmptyRecycle, 163, 24, 304, 60}, StockCase{aviDeleteFile, 164, 24, 304, 60}));

TEST(Win7Animate, DefaultsAndNoSource)
{
    TWin7Animate animate;
    EXPECT_EQ(animate.size(), QSize(100, 80));
    EXPECT_FALSE(animate.Active());
    EXPECT_TRUE(animate.Center());
    EXPECT_TRUE(animate.Transparent());
    EXPECT_EQ(animate.Repetitions(), 0);
    EXPECT_EQ(animate.StartFrame(), 1);
    EXPECT_EQ(animate.StopFrame(), 0);
    // No source and an unknown resource number both give an empty animation instead of an error.
    // The error comes only when something is to be played.
    EXPECT_EQ(StockAnimation(aviNone).FrameCount, 0);
    EXPECT_EQ(StockAnimationByResource(999).FrameCount, 0);
    try {
        animate.SetActive(true);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "AVI kann nicht geöffnet werden");
    }
    // The failed switch must not leave Active on.
    EXPECT_FALSE(animate.Active());
}

TEST(Win7Animate, PlaysEndlesslyAndStopShowsTheStartFrame)
{
    TWin7Animate animate;
    animate.SetCommonAVI(aviCopyFiles);
    QSignalSpy started(&animate, &TWin7Animate::OnStart);
    QSignalSpy stopped(&animate, &TWin7Animate::OnStop);
    // While stopped, a new start frame is shown at once.
    animate.SetStartFrame(4);
    EXPECT_EQ(animate.ShownFrame(), 4);
    animate.SetActive(true);
    EXPECT_TRUE(animate.Active());
    // Runs the event loop, without which playback could not advance. Repetitions is still 0, which
    // means endless.
    QTest::qWait(400);
    EXPECT_EQ(started.count(), 1);
    EXPECT_NE(animate.ShownFrame(), 4); // it moved on
    EXPECT_TRUE(animate.Playing());

    animate.SetActive(false);
    EXPECT_FALSE(animate.Active());
    EXPECT_FALSE(animate.Playing());
    // Stopping by hand goes back to the start frame, whereas a run that finishes by itself stays
    // on its last frame.
    EXPECT_EQ(animate.ShownFrame(), 4);
    QTest::qWait(100); // the player's late report of the stop arrives and is not passed on
    EXPECT_EQ(stopped.count(), 1);
    // Switching off again does nothing.
    animate.SetActive(false);
    QTest::qWait(20);
    EXPECT_EQ(stopped.count(), 1);
}

TEST(Win7Animate, FinishedRepetitionsStopByThemselves)
{
    TWin7Animate animate;
    animate.SetCommonAVI(aviFindFile);
    QList<int> shown;
    animate.SetStopFrame(3);
    // Two passes over frames 1 to 3 take about 6 / 15 = 0.4 seconds, well inside the wait below.
    animate.SetRepetitions(2);
    QSignalSpy stopped(&animate, &TWin7Animate::OnStop);
    animate.SetActive(true);
    QTest::qWait(1000); // 2 × 3 frames at 15 frames a second
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(animate.Active());
    EXPECT_FALSE(animate.Playing());
    // Still the stop frame, not the start frame: the end of the last repetition does not rewind.
    EXPECT_EQ(animate.ShownFrame(), 3);
}

TEST(Win7Animate, ChangingTheFramesWhilePlayingStops)
{
    TWin7Animate animate;
    animate.SetCommonAVI(aviCopyFiles);
    QSignalSpy stopped(&animate, &TWin7Animate::OnStop);
    animate.SetActive(true);
    QTest::qWait(150);
    // Any change to the range or the repetitions ends playback before it takes effect, and the new
    // start frame is shown immediately.
    animate.SetStartFrame(10);
    EXPECT_FALSE(animate.Active());
    EXPECT_EQ(animate.ShownFrame(), 10);
    // Leaves time for a late second report, so that the count below would notice a stop announced
    // twice.
    QTest::qWait(50);
    EXPECT_EQ(stopped.count(), 1);

    animate.SetActive(true);
    animate.SetRepetitions(5);
    EXPECT_FALSE(animate.Active());
    animate.SetActive(true);
    animate.SetStopFrame(20);
    EXPECT_FALSE(animate.Active());
    QTest::qWait(50);
    // One stop each for the changes of start frame, repetitions and stop frame.
    EXPECT_EQ(stopped.count(), 3);

    // A range the player cannot play leaves Active off.
    animate.SetStartFrame(25);
    animate.SetStopFrame(5);
    animate.SetActive(true);
    EXPECT_FALSE(animate.Active());
}

TEST(Win7Animate, AFailedSourceBringsThePreviousSettingsBack)
{
    TWin7Animate animate;
    animate.SetCommonAVI(aviCopyFiles);
    QSignalSpy closed(&animate, &TWin7Animate::OnClose);
    EXPECT_THROW(animate.SetFileName("/gibt/es/nicht.avi"), Exception);
    // The old animation was closed before the new file was tried, so after the failure the
    // settings are back but the animation is not open until it is needed.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(animate.CommonAVI(), aviCopyFiles);
    EXPECT_TRUE(animate.FileName().isEmpty());
    animate.SetActive(true); // opens the stock animation again
    EXPECT_TRUE(animate.Active());
    EXPECT_EQ(animate.FrameCount(), 31);
    // Choosing no source closes the animation and also ends the playback started above.
    animate.SetCommonAVI(aviNone);
    EXPECT_FALSE(animate.IsOpen());
    EXPECT_FALSE(animate.Active());
}

TEST(Win7Animate, DrawsTheFrameCentredAndTransparent)
{
    QWidget parent;
    parent.resize(400, 100);
    TWin7Animate animate(&parent);
    // Has to come before the source is set, otherwise opening would resize the control to the 272
    // × 60 of the animation.
    animate.SetAutoSize(false);
    animate.resize(300, 80);
    animate.SetColor(QColor(0, 128, 0));
    animate.SetCommonAVI(aviCopyFiles);
    EXPECT_EQ(animate.size(), QSize(300, 80));
    // Centred: (300 - 272) / 2 = 14 from the left and (80 - 60) / 2 = 10 from the top.
    EXPECT_EQ(animate.FrameRect(), QRect(14, 10, 272, 60));
    QImage shot = animate.grab().toImage();
    // The source folder (yellow) lies left in the frame; around the frame and in the frame's
    // empty parts the control's colour shows.
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(shot, 14 + 30, 10 + 45), 0xFFFACC48, 8));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(shot, 5, 5), 0xFF008000));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(shot, 14 + 136, 10 + 58), 0xFF008000));

    // The same empty spot inside the frame now shows the animation's own white background, while
    // outside the frame the control's colour stays.
    animate.SetTransparent(false);
    shot = animate.grab().toImage();
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(shot, 14 + 136, 10 + 58), 0xFFFFFFFF));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(shot, 5, 5), 0xFF008000));

    animate.SetCenter(false);
    EXPECT_EQ(animate.FrameRect(), QRect(0, 0, 272, 60));
}

// --- AVI files --------------------------------------------------------------------------------

QByteArray Chunk(const char* tag, const QByteArray& data)
{
    // A RIFF chunk: four characters of tag, a little-endian size, then the data.
    QByteArray out(tag, 4);
    char size[4];
    qToLittleEndian<quint32>(quint32(data.size()), size);
    out += QByteArray(size, 4) + data;
    // Chunks start at even offsets. The padding byte is not counted in the size: 5 bytes of data
    // give size 5 but 8 + 5 + 1 = 14 bytes in all.
    if (data.size() & 1)
        out += '\0';
    return out;
}

QByteArray List(const char* type, const QByteArray& content)
{
    // A list is a chunk whose data begins with its type, so these four characters count towards
    // its size.
    return Chunk("LIST", QByteArray(type, 4) + content);
}

QByteArray U32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// An 8-bit AVI of width × height with the palette colours and the frames' bytes.
QByteArray BuildAvi(int width, int height, int headerFrames, quint32 compression, const QList<QRgb>& palette,
                    const QList<QByteArray>& frames, const char* frameTag = "00db")
{
    // The main header of 56 bytes: first the microseconds per frame, fifth the frame count, ninth
    // and tenth the width and height. headerFrames is passed separately from the frames so that a
    // test can make the two disagree.
    QByteArray avih = U32(100000) + U32(0) + U32(0) + U32(0) + U32(quint32(headerFrames)) + U32(0) + U32(1) + U32(0)
        + U32(quint32(width)) + U32(quint32(height)) + QByteArray(16, '\0');
    QByteArray strh = QByteArray("vidsDIB ") + QByteArray(48, '\0');
    // A 40-byte bitmap header with one plane and 8 bits per pixel. The height is positive, which
    // means that rows are stored from the bottom up.
    QByteArray strf = U32(40) + U32(quint32(width)) + U32(quint32(height)) + QByteArray("\x01\x00\x08\x00", 4)
        + U32(compression) + U32(0) + U32(0) + U32(0) + U32(quint32(palette.size())) + U32(0);
    // Palette entries are stored as blue, green, red and a zero byte.
    for (QRgb c : palette)
        strf += QByteArray(1, char(qBlue(c))) + char(qGreen(c)) + char(qRed(c)) + '\0';
    QByteArray movi;
    for (const QByteArray& f : frames)
        movi += Chunk(frameTag, f);
    const QByteArray body = QByteArray("AVI ")
        + List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)))
        + List("movi", movi);
    return Chunk("RIFF", body);
}

TEST(AviFrames, UncompressedFramesBottomUp)
{
    const QList<QRgb> palette = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)};
    // 3 × 2 pixels, rows padded to 4 bytes, the bottom row first.
    const QByteArray f1 = QByteArray::fromHex("01020000"
                                              "00000000");
    const QByteArray f2 = QByteArray::fromHex("00000000"
                                              "02020200");
    const QByteArray avi = BuildAvi(3, 2, 2, 0, palette, {f1, f2});
    // The header's data begins at 12 + 12 + 8 = 32, after RIFF with its form type, the hdrl list
    // and the chunk head. The fifth field is at 32 + 16 = 48 and the width at 32 + 32 = 64.
    ASSERT_EQ(avi.mid(48, 4), U32(2)); // the frame count where the header keeps it
    ASSERT_EQ(avi.mid(64, 4), U32(3));
    const TAnimationFrames frames = ReadAviFrames(avi);
    EXPECT_EQ(frames.FrameCount, 2);
    EXPECT_EQ(frames.Width, 3);
    EXPECT_EQ(frames.Height, 2);
    EXPECT_EQ(frames.MicroSecPerFrame, 100000);
    ASSERT_EQ(frames.Frames.size(), 2u);
    // The first stored row is 01 02 00 and belongs to the bottom, so its pixels are found at y =
    // 1.
    EXPECT_EQ(frames.Frames[0].pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(frames.Frames[0].pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(frames.Frames[0].pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(frames.Frames[1].pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(frames.Background, qRgb(255, 255, 255));

    // The same bytes go through the control by way of a file, which must give the same count and
    // size as reading them directly.
    QTemporaryDir dir;
    const QString file = dir.filePath("a.avi");
    ASSERT_TRUE(WriteFileBytes(file, avi));
    TWin7Animate animate;
    animate.SetFileName(file);
    EXPECT_EQ(animate.FrameCount(), 2);
    EXPECT_EQ(animate.StopFrame(), 2);
    EXPECT_EQ(animate.size(), QSize(3, 2));
    EXPECT_EQ(animate.CommonAVI(), aviNone);
}

TEST(AviFrames, Rle8DrawsOverThePreviousFrame)
{
    const QList<QRgb> palette = {qRgb(0, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0)};
    // Frame 1: bottom row 4 × colour 1, end of line, top row absolute 2,0,2 + pad, end.
    const QByteArray f1 = QByteArray::fromHex("0401"
                                              "0000"
                                              "0003020002"
                                              "00"
                                              "0001");
    // Frame 2: move 2 right and 1 up, one pixel of colour 1, end.
    const QByteArray f2 = QByteArray::fromHex("00020201"
                                              "0101"
                                              "0001");
    // Compression 1 is RLE8, and such frames carry the tag 00dc instead of 00db.
    const TAnimationFrames frames = ReadAviFrames(BuildAvi(4, 2, 2, 1, palette, {f1, f2}, "00dc"));
    ASSERT_EQ(frames.Frames.size(), 2u);
    const QImage& a = frames.Frames[0];
    EXPECT_EQ(a.pixel(3, 1), qRgb(0, 255, 0));
    EXPECT_EQ(a.pixel(0, 0), qRgb(255, 255, 0));
    // An absolute run writes colour 0 like any other; it is not a gap.
    EXPECT_EQ(a.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(a.pixel(2, 0), qRgb(255, 255, 0));
    const QImage& b = frames.Frames[1];
    // The move starts at the bottom left, (0, 1); 2 right and 1 up lead to (2, 0), which was
    // yellow in the first frame.
    EXPECT_EQ(b.pixel(2, 0), qRgb(0, 255, 0));   // the one new pixel
    EXPECT_EQ(b.pixel(0, 0), qRgb(255, 255, 0)); // the rest as before
    EXPECT_EQ(b.pixel(3, 1), qRgb(0, 255, 0));
}

TEST(AviFrames, DamagedFilesAreRefused)
{
    const QList<QRgb> palette = {qRgb(0, 0, 0)};
    // Three pixels are padded to a 4-byte row, so two rows need exactly 8 bytes. The cut frame
    // below has 5.
    const QByteArray good = BuildAvi(3, 2, 1, 0, palette, {QByteArray(8, '\0')});
    QByteArray longChunk = good;
    // Offset 16 is the size field of the hdrl list, after RIFF and its size (8), the form type (4)
    // and the LIST tag (4).
    longChunk.replace(16, 4, U32(0x7FFFFFF0)); // the hdrl list claims more than there is
    // Each entry breaks one rule, mostly by changing one argument of the good file. In the last
    // one the bitmap header holds only 8 of its 40 bytes.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"no avi", QByteArray("RIFF\x04\0\0\0WAVE", 12)},
        {"long chunk", longChunk},
        {"cut frame", BuildAvi(3, 2, 1, 0, palette, {QByteArray(5, '\0')})},
        {"no frames", BuildAvi(3, 2, 1, 0, palette, {})},
        {"huge size", BuildAvi(5000, 5000, 1, 0, palette, {QByteArray(8, '\0')})},
        {"too many pixels", BuildAvi(2000, 2000, 9, 0, palette, QList<QByteArray>(5, QByteArray(2000 * 2000, 0)))},
        {"jpeg", BuildAvi(3, 2, 1, 0x4745504A, palette, {QByteArray(8, '\0')})},
        {"zero frames", BuildAvi(3, 2, 0, 0, palette, {QByteArray(8, '\0')})},
        {"header size differs", good.left(good.indexOf("strf")) + QByteArray("strf") + U32(8) + U32(40) + U32(3)},
    };
    for (const auto& c : cases)
        EXPECT_THROW(ReadAviFrames(c.bytes), Exception) << c.name;
    // Shows that the refusals come from the damage and not from the way BuildAvi puts its files
    // together.
    EXPECT_NO_THROW(ReadAviFrames(good));
}

} // namespace
