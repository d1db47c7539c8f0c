// The picture and class name an embedded object's storage caches: where the compound file lies
// in a saved object, the presentation streams in their layout, the class stream, static objects,
// and damage at every length.
#include "platform/ole/OlePicture.h"
#include "platform/ole/OleStorage.h"

#include "OleFixture.h"
#include "platform/gdiplus/GpImage.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace OleFixture;
using OleStorage::TPresentation;

namespace {

// Builds saved objects in memory and checks the steps from their bytes to a drawable picture.
// CompoundFileOf finds the compound file, Read takes the class name and the presentation from its
// streams, and OlePicture::Make turns a presentation into an image with an extent.
// ParsePresentation and ParseClassName are also tried on bare streams, where a cut or a false size
// can be placed exactly. Unusable input must give an empty result, but a readable storage without
// a usable presentation still reports its class name.
const QByteArray CompObjName("\x01"
                             "CompObj");
// The literal needs no split as the one above does: O is not a hexadecimal digit, while the C of
// CompObj would be read as part of the escape.
const QByteArray Pres0("\x02OlePres000");
const QByteArray Pres1("\x02OlePres001");

QByteArray RedDib()
{
    // The pixels are listed from the top row down, red above blue, so that the picture test can
    // tell swapped rows by reading (0, 0) and (1, 1).
    return PackedDib(2, 2, {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF});
}

TEST(OleStorage, WhereTheCompoundFileLies)
{
    const QByteArray file = StorageFile({{"CONTENTS", "x"}});
    ASSERT_TRUE(file.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    QByteArray tooLong = SavedObject(file);
    // The container's header holds the size in bytes 8 to 11, low byte first. One more in the low
    // byte claims a byte that does not follow.
    tooLong[8] = char(tooLong[8] + 1);
    struct Case {
        const char* name;
        QByteArray saved;
        bool found;
        qsizetype offset, length;
    };
    // The file is accepted at byte 0 or right after the 12-byte header, so 16 bytes before it
    // fail. A header size of 0 fails too, although the whole file follows.
    const Case cases[] = {
        {"the compound file alone", file, true, 0, file.size()},
        {"after the container's header", SavedObject(file), true, 12, file.size()},
        {"the header's size beyond the bytes", tooLong, false, 0, 0},
        {"the header's size short of the signature", SavedObject(file).replace(8, 4, QByteArray(4, '\0')), false, 0, 0},
        {"a header of another length", QByteArray(16, 'h') + file, false, 0, 0},
        {"no compound file", QByteArray(600, 'x'), false, 0, 0},
        {"nothing", QByteArray(), false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto span = OleStorage::CompoundFileOf(c.saved);
        ASSERT_EQ(span.has_value(), c.found) << c.name;
        if (span) {
            EXPECT_EQ(span->Offset, c.offset) << c.name;
            EXPECT_EQ(span->Length, c.length) << c.name;
        }
    }
}

TEST(OleStorage, PresentationAndClassOfTheStorage)
{
    const QByteArray wmf = TwoColourMetafile();
    const QByteArray device(20, 'd');
    struct Case {
        const char* name;
        QByteArray saved;
        // Tells of the storage, not of the picture: it stays true when the only presentation is an
        // icon, text or cut short.
        bool readable;
        QString className;
        std::uint32_t format; // 0: no picture
        std::int32_t width, height;
        QByteArray data;
    };
    // Aspect 4 marks an icon, which is passed over: with icon and content both there, the 20 x 20
    // content of the second stream wins. A static object has its picture in CONTENTS, either as a
    // presentation, here with aspect 0, or as a bitmap file, whose 14-byte file header is dropped
    // and which gives no extent, hence 0 x 0. The damaged storage is cut to 700 bytes and then
    // given a new header, so that the storage itself fails and not the size before it.
    const Case cases[] = {
        {"a metafile picture", MetafileObject(), true, "Paint.Picture", 3, 4000, 2000, wmf},
        {"a bitmap, compound file alone",
         StorageFile({{CompObjName, CompObj("Bitmap Image", "PBrush")}, {Pres0, Presentation(8, 500, 500, RedDib())}}),
         true, "PBrush", 8, 500, 500, RedDib()},
        {"an enhanced metafile with a target device",
         SavedObject(StorageFile({{Pres0, Presentation(14, 100, 50, "emf bytes", 1, device)}})), true, "", 14, 100, 50,
         "emf bytes"},
        {"the icon first, the content second",
         SavedObject(StorageFile({{Pres0, Presentation(3, 10, 10, "icon", 4)}, {Pres1, Presentation(3, 20, 20, wmf)}})),
         true, "", 3, 20, 20, wmf},
        {"a static object's contents",
         SavedObject(StorageFile(
             {{CompObjName, CompObj("Bild", "StaticDib")}, {"CONTENTS", Presentation(8, 300, 200, RedDib(), 0)}})),
         true, "StaticDib", 8, 300, 200, RedDib()},
        {"a static object's bitmap file",
         SavedObject(StorageFile({{"CONTENTS", "BM" + QByteArray(12, '\0') + RedDib()}})), true, "", 8, 0, 0, RedDib()},
        {"only the icon", SavedObject(StorageFile({{Pres0, Presentation(3, 10, 10, wmf, 4)}})), true, "", 0, 0, 0, {}},
        {"no presentation",
         SavedObject(StorageFile({{CompObjName, CompObj("Tabelle", "")}, {"Ole10Native", "native data"}})),
         true,
         "Tabelle",
         0,
         0,
         0,
         {}},
        {"a text presentation",
         SavedObject(StorageFile({{Pres0, Presentation(1, 10, 10, "text")}})),
         true,
         "",
         0,
         0,
         0,
         {}},
        {"a presentation cut short",
         SavedObject(StorageFile({{Pres0, Presentation(3, 10, 10, wmf).chopped(3)}})),
         true,
         "",
         0,
         0,
         0,
         {}},
        {"damaged storage", SavedObject(MetafileObject().mid(12).left(700)), false, "", 0, 0, 0, {}},
        {"foreign bytes", QByteArray("some object of unknown structure"), false, "", 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        const OleStorage::TStoredObject object = OleStorage::Read(c.saved);
        EXPECT_EQ(object.Readable, c.readable) << c.name;
        EXPECT_EQ(object.ClassName, c.className) << c.name;
        // Stops the test on a mismatch, so that the fields below are read only when a picture was
        // expected and found.
        ASSERT_EQ(object.Picture.has_value(), c.format != 0) << c.name;
        if (!object.Picture)
            continue;
        EXPECT_EQ(object.Picture->Format, c.format) << c.name;
        EXPECT_EQ(object.Picture->Width, c.width) << c.name;
        EXPECT_EQ(object.Picture->Height, c.height) << c.name;
        EXPECT_EQ(object.Picture->Data, c.data) << c.name;
    }
}

TEST(OleStorage, PresentationStreamAtEveryLength)
{
    // The device size at byte 8 counts its own 4 bytes and the 12 after them. With 24 bytes more,
    // the data size stands at 8 + 4 + 12 + 24 = 48 and the 14 data bytes start at 52, 66 bytes in
    // all.
    const QByteArray stream = Presentation(3, 4000, 2000, "metafile bytes", 1, QByteArray(12, 't'));
    const auto whole = OleStorage::ParsePresentation(stream);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Format, 3u);
    EXPECT_EQ(whole->Aspect, 1u);
    EXPECT_EQ(whole->Width, 4000);
    EXPECT_EQ(whole->Height, 2000);
    EXPECT_EQ(whole->Data, "metafile bytes");
    // The data end with the stream, so every shorter length, 0 to 65, lacks something the parser
    // needs and must be refused.
    for (qsizetype n = 0; n < stream.size(); ++n)
        EXPECT_FALSE(OleStorage::ParsePresentation(stream.left(n))) << n << " bytes";

    // A registered format by name, a device size below its own word, sizes beyond the stream.
    QByteArray named = QByteArray("\x07\0\0\0Native\0", 11) + stream.mid(8);
    const auto byName = OleStorage::ParsePresentation(named);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->Format, 0u);
    EXPECT_EQ(byName->Data, "metafile bytes");
    struct Case {
        const char* name;
        qsizetype at;
        std::uint32_t value;
    };
    // A data size of 15 is one more than the 14 bytes there. The sizes near 4 GB catch sums in 32
    // bits: 52 + 0xFFFFFFF0 would wrap to 36, which lies within the stream.
    const Case damaged[] = {
        {"target device size 3", 8, 3},
        {"target device beyond the stream", 8, 0x7FFFFFFF},
        {"data size beyond the stream", 8 + 4 + 12 + 24, 15},
        {"data size near 4 GB", 8 + 4 + 12 + 24, 0xFFFFFFF0},
        {"a format name of 4 GB", 0, 0xFFFFFFF0},
    };
    for (const Case& c : damaged) {
        QByteArray bytes = stream;
        qToLittleEndian<quint32>(c.value, bytes.data() + c.at);
        EXPECT_FALSE(OleStorage::ParsePresentation(bytes)) << c.name;
    }
}

TEST(OleStorage, ClassNames)
{
    struct Case {
        const char* name;
        QByteArray stream;
        QString className;
    };
    // The user type follows a 28-byte header as a 4-byte length and the text with its null. The
    // cut at 28 + 4 + 7 + 2 falls inside the next length, so the identifier is lost but the
    // complete user type still serves. The literal with the umlaut is split because the e would be
    // read into the escape before it.
    const Case cases[] = {
        {"the programmatic identifier", CompObj("Microsoft Excel-Arbeitsblatt", "Excel.Sheet.8"), "Excel.Sheet.8"},
        {"else the user type", CompObj("Microsoft Graph-Diagramm", ""), "Microsoft Graph-Diagramm"},
        {"user type in Windows-1252",
         CompObj("Gr\xFC\xDF"
                 "e",
                 ""),
         QString::fromUtf8("Grüße")},
        {"cut after the user type", CompObj("Formel", "Equation.3").left(28 + 4 + 7 + 2), "Formel"},
        {"cut in the header", CompObj("Formel", "Equation.3").left(20), ""},
        {"a user type of 4 GB", QByteArray(28, '\0') + QByteArray("\xF0\xFF\xFF\xFF", 4) + "abc", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OleStorage::ParseClassName(c.stream), c.className) << c.name;
}

TEST(OlePicture, PicturesOfThePresentations)
{
    const auto metafile = OlePicture::Make({3, 1, 4000, 2000, TwoColourMetafile()});
    ASSERT_TRUE(metafile);
    EXPECT_NE(metafile->Image->Vector(), nullptr) << "a metafile draws as vectors";
    // The extent comes from the presentation, in hundredths of a millimetre, while the image's 200
    // x 100 comes from the metafile itself.
    EXPECT_EQ(metafile->Extent, QSizeF(4000, 2000));
    EXPECT_EQ(metafile->Image->GetWidth(), 200u);
    EXPECT_EQ(metafile->Image->GetHeight(), 100u);

    const auto bitmap = OlePicture::Make({8, 1, 0, 0, RedDib()});
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Image->Vector(), nullptr);
    // An inch is 2,540 hundredths of a millimetre, so 2 pixels at 96 an inch make about 52.9.
    EXPECT_EQ(bitmap->Extent, QSizeF(2 * 2540.0 / 96, 2 * 2540.0 / 96)) << "no extent: the picture's own size";
    EXPECT_EQ(bitmap->Image->Image().pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(bitmap->Image->Image().pixel(1, 1), 0xFF0000FFu);

    struct Case {
        const char* name;
        TPresentation presentation;
    };
    // Besides foreign and cut data, metafiles that parse but draw nothing must fail, or the object
    // would show as an empty picture. The absurd bitmap has 0x7FFFFFFF written over its width at
    // byte 4. Taking 28 bytes off the enhanced metafile reaches past its end record into the one
    // drawing record.
    const Case failing[] = {
        {"metafile format, other bytes", {3, 1, 10, 10, "no metafile at all"}},
        {"bitmap cut in its rows", {8, 1, 10, 10, RedDib().chopped(4)}},
        {"bitmap of absurd size", {8, 1, 10, 10, PackedDib(1, 1, {0}).replace(4, 4, "\xFF\xFF\xFF\x7F")}},
        {"text", {1, 1, 10, 10, "text"}},
        {"enhanced metafile of the end record only", {14, 1, 100, 100, MetafileBytes::Emf96(QByteArray(), 100, 50)}},
        {"enhanced metafile whose only record is cut short",
         {14, 1, 100, 100, MetafileBytes::Emf96(MetafileBytes::EmfRecord(43, {0, 0, 50, 50}), 100, 50).chopped(28)}},
        {"metafile picture of state records only",
         {3, 1, 100, 100,
          MetafileBytes::Wmf(MetafileBytes::WmfRecord(0x02FA, {5, 0, 0, 0, 0}) + MetafileBytes::WmfRecord(0x012D, {0}),
                             MetafileBytes::TPlaceable{0, 0, 100, 100, 96})}},
    };
    for (const Case& c : failing)
        EXPECT_FALSE(OlePicture::Make(c.presentation)) << c.name;
    // Goes the whole way in one call, from the saved bytes to the picture.
    EXPECT_TRUE(OlePicture::FromSavedObject(MetafileObject()));
}

} // namespace
