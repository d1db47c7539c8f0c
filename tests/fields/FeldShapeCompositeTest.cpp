// Shape fields showing composite shapes: pieces filled and holes left white on the page and in
// the shape grid's thumbnails, a shape without a text rectangle taking a text (painting,
// printing, the text rectangle editor), and the ship's wheel's ten outlines through saving,
// the clipboard and undo byte for byte.
#include "fields/FeldShape.h"

#include "DocTestSupport.h"
#include "DocumentFakes.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "drawing/Fuellungen.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "editor/file/LayoutFile.h"
#include "fields/FieldKinds.h"
#include "shapes/GdiPExtPolygons.h"
#include "shapes/PolygonBitmaps.h"
#include "text/FontInfo.h"
#include "text/SchriftInfo.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using DocTest::Record;
using FieldTest::InstalledSheet;
using FieldTest::Painted;
using TestSupport::PixelAt;

namespace {

constexpr unsigned BlueArgb = 0xFF0000FFu, WhiteArgb = 0xFFFFFFFFu;

struct TProbe {
    float X, Y;
    bool Filled;
};

class FeldShapeComposite : public ::testing::Test {
protected:
    InstalledSheet FSheet;

    // A square field at (50, 50), 300 wide, the shape filled in blue without an outline.
    std::unique_ptr<TFeldShape> BlueShape(int number)
    {
        auto f = std::make_unique<TFeldShape>(FSheet.Area(), TGPPointF{50, 50}, nullptr);
        f->SetWidth(300);
        f->SetHeight(300);
        f->SetOutlineOn(false);
        f->Fill().SetSolidColor(BlueArgb);
        f->SetShapeKind(number);
        return f;
    }
};

// The document's one field, a shape field.
TFeldShape* TheShapeField(TFelder& list)
{
    EXPECT_EQ(list.GetCount(), 1);
    return list.GetCount() == 1 ? dynamic_cast<TFeldShape*>(list.GetItem(0)) : nullptr;
}

} // namespace

TEST_F(FeldShapeComposite, PiecesAreFilledAndHolesStayWhite)
{
    const struct {
        int Number;
        std::vector<TProbe> Probes;
    } cases[] = {
        // The smiley: face and chin filled, eyes and mouth open.
        {163,
         {{0.5f, 0.5f, true},
          {0.5f, 0.85f, true},
          {0.308f, 0.397f, false},
          {0.691f, 0.397f, false},
          {0.5f, 0.78f, false},
          {0.03f, 0.03f, false}}},
        // The wheel: spoke, hub and rim filled, axle and a gap open.
        {346,
         {{0.75f, 0.5f, true}, {0.58f, 0.47f, true}, {0.95f, 0.5f, true}, {0.5f, 0.5f, false}, {0.75f, 0.33f, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        auto f = BlueShape(c.Number);
        const QImage img = Painted(*f, 400, 400);
        for (const TProbe& p : c.Probes)
            EXPECT_EQ(PixelAt(img, int(50 + 300 * p.X), int(50 + 300 * p.Y)), p.Filled ? BlueArgb : WhiteArgb)
                << "(" << p.X << ", " << p.Y << ")";
    }
}

TEST(FeldShapeCompositeThumbnails, ShowTheHoles)
{
    const TGPPolygonBitmaps thumbnails;
    const auto filled = [](unsigned p) { return TestSupport::ColorNear(p, 0xFF20B2AA, 2); };
    // 32 x 32: the pixel (x, y) covers the unit square's (x / 32 .. (x + 1) / 32, ...).
    const QImage& smiley = thumbnails.Thumbnail(163);
    ASSERT_EQ(smiley.width(), 32);
    EXPECT_TRUE(filled(PixelAt(smiley, 16, 16))) << "the face";
    EXPECT_TRUE(filled(PixelAt(smiley, 16, 28))) << "the chin";
    EXPECT_EQ(PixelAt(smiley, 9, 12), WhiteArgb) << "the left eye";
    EXPECT_EQ(PixelAt(smiley, 21, 12), WhiteArgb) << "the right eye";
    const QImage& wheel = thumbnails.Thumbnail(346);
    EXPECT_EQ(PixelAt(wheel, 15, 15), WhiteArgb) << "the axle";
    EXPECT_TRUE(filled(PixelAt(wheel, 30, 16))) << "the rim";
    EXPECT_TRUE(filled(PixelAt(wheel, 19, 16))) << "the hub";
}

TEST_F(FeldShapeComposite, ShapeWithoutTextRectangleTakesAText)
{
    // The star in a circle has no text rectangle: (0, 0, 0, 0), which the inner margin would
    // turn into a negative size.
    auto f = BlueShape(126);
    ASSERT_TRUE(f->Shape().UsesStandardTextRect());
    ASSERT_EQ(f->Shape().TextRect(), (TGPRectF{0, 0, 0, 0}));
    f->SetOutlineOn(true);
    f->SetInnerMargin(5);
    f->SetText(QStringLiteral("Stern"));
    const QImage img = Painted(*f, 400, 400);
    EXPECT_EQ(PixelAt(img, 200, 200), WhiteArgb) << "the star stays open";
    EXPECT_EQ(PixelAt(img, 200, 340), BlueArgb) << "the ring is filled";
    // Less the margin on either side, the empty rectangle keeps no size rather than a negative one.
    EXPECT_EQ(f->TextRect().Width, 0);
    EXPECT_EQ(f->TextRect().Height, 0);

    // The editor shows the empty rectangle and lets an edge be dragged open.
    const QImage editor = DocTest::Render(400, 400, [&](TMyGraphics& g) { f->PaintShapeEditor(g, true, 1); });
    EXPECT_FALSE(editor.isNull());
    const TGPRectF field = f->FieldRect();
    const TPoint centre{int(field.X + field.Width / 2), int(field.Y + field.Height / 2)};
    if (f->TextRectMouseDown(centre)) {
        f->TextRectMouseMove(TPoint{centre.X + 60, centre.Y + 60});
        EXPECT_GE(f->Shape().TextRect().Width, 0);
        EXPECT_GE(f->Shape().TextRect().Height, 0);
    }
    f->Shape().SetTextRect(TGPRectF{0.3f, 0.4f, 0.4f, 0.2f});
    f->Shape().SetUsesStandardTextRect(false);
    (void)Painted(*f, 400, 400);
    EXPECT_NEAR(f->TextRect().Width, 300 * 0.4f - 3 - 10, 2) << "a rectangle set by hand is used";

    // Printed to a PDF page.
    f->Shape().SetStandardTextRect();
    const QString pdf = TestSupport::OutputPath(QStringLiteral("fields/shape_126_printed.pdf"));
    QFile::remove(pdf);
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        TPagedPrintTarget target(&writer);
        const auto g = TMyGraphics::CreatePrinter(target, true);
        f->Paint(*g);
    }
    EXPECT_GE(f->TextRect().Width, 0);
    EXPECT_GT(QFile(pdf).size(), 500);
    QFile::remove(pdf);
}

TEST(FeldShapeCompositeDocument, ShipsWheelSurvivesSaveClipboardAndUndo)
{
    RegisterFieldKinds();
    QTemporaryDir dir;
    DocFakes::TestDocument source(1000, 600);
    auto* field = dynamic_cast<TFeldShape*>(source.Add(ftShape, 100, 100, 300, 300));
    ASSERT_NE(field, nullptr);
    field->SetShapeKind(360);
    ASSERT_EQ(field->Shape().OutlineCount(), 10);
    const QByteArray record = Record(*field);
    {
        SCOPED_TRACE("saved to a layout file and opened");
        const QString path = dir.filePath(QStringLiteral("steuerrad"));
        WriteLayoutFile(
            path, source.Doc, [&](TMyGraphics& g) { source.Doc.Felder().Paint(g, source.Area()); }, false);
        QFile file(path + LayoutExtension);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        DocFakes::TestDocument target(1000, 600);
        ASSERT_EQ(ReadLayoutDocument(file, target.Doc), TLayoutReadResult::Read);
        TFeldShape* read = TheShapeField(target.Doc.Felder());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Shape().OutlineCount(), 10);
        EXPECT_EQ(Record(*read), record);
    }
    {
        SCOPED_TRACE("copied to the clipboard and pasted");
        QGuiApplication::clipboard()->clear();
        source.Doc.Selection().Select(field, true);
        source.Doc.CopySelectionToClipboard();
        DocFakes::TestDocument target(1000, 600);
        ASSERT_TRUE(target.Doc.PasteFromClipboard(nullptr));
        TFeldShape* pasted = TheShapeField(target.Doc.Felder());
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(Record(*pasted), record);
    }
    {
        SCOPED_TRACE("changed to another shape and undone");
        source.Doc.PushUndo(QStringLiteral("Form"));
        field->SetShapeKind(1);
        ASSERT_EQ(field->Shape().OutlineCount(), 1);
        source.Doc.PopUndo();
        TFeldShape* undone = TheShapeField(source.Doc.Felder());
        ASSERT_NE(undone, nullptr);
        EXPECT_EQ(undone->Shape().OutlineCount(), 10);
        EXPECT_EQ(Record(*undone), record);
    }
}
