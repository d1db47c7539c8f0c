// The layout window of the real main window paints what changed: after each user action of a
// table (selecting by a click, a move by the mouse, a key move and a key resize, a resize by a
// handle, a turned field moved, scrolling, zooming, a selection in the field tree, the rubber
// band, undo), on a label holding a text, a hatched area, a turned shape with a glow, a field
// with a soft shadow and a diagonal blend, a conic blend, a thick frame line and a grid of stars,
// the screen shows what a paint of
// everything shows, pixel for pixel. And a field beside the one the user works on is not painted
// at all (its paints counted).
#include "editor/window/FrmMain.h"

#include "CountingArea.h"
#include "FuzzSeedFields.h"
#include "NoPrinterPage.h"
#include "TestSupport.h"
#include "document/EtikettenInfos.h"
#include "document/EtikettenPool.h"
#include "document/FeldBasis.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/view/MainView.h"
#include "editor/view/Preview.h"
#include "editor/view/ScrollBar95.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldLinie.h"
#include "fields/FeldTextBasis.h"
#include "fields/FieldKinds.h"
#include "text/FeldSchatten.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {


class WindowRepaint : public ::testing::Test {
protected:
    WindowRepaint() : FOldFolder(EtikettenPool().Folder())
    {
        EtikettenPool().SetFolder(FCatalogue.path());
        RegisterFieldKinds();
        Window.NewLayout();
        Window.resize(1000, 760);
        Window.show();
        QApplication::processEvents();
    }
    ~WindowRepaint() override { EtikettenPool().SetFolder(FOldFolder); }

    TLayoutDokument& Doc() { return Window.Document(); }
    TPreview* View() { return Window.LayoutWindow().PageView(); }
    TLayoutBereich* Area() { return Window.State().CurrentArea(); }

    TFeldBasis* Place(std::unique_ptr<TFeldBasis> field, float left, float top, float width, float height)
    {
        field->SetView(&Window.LayoutWindow());
        field->SetArea(Area());
        field->SetLeft(left);
        field->SetTop(top);
        field->SetWidth(width);
        field->SetHeight(height);
        TFeldBasis* added = Doc().Felder().Add(std::move(field));
        Doc().Felder().AddFieldTreeNode(added);
        return added;
    }
    TFeldBasis* Add(int type, float left, float top, float width, float height)
    {
        return Place(CreateFieldOfType(type, &Window.LayoutWindow()), left, top, width, height);
    }

    QAction* Action(const QString& caption)
    {
        for (QAction* a : Window.findChildren<QAction*>())
            if (a->text() == caption)
                return a;
        ADD_FAILURE() << "no action " << caption.toStdString();
        static QAction none;
        return &none;
    }
    // The pixel of the page view at a sheet point.
    QPoint Pixel(double x, double y)
    {
        const QPointF p = View()->SheetTransform().map(QPointF(x, y));
        return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
    }
    QPoint Centre(const TFeldBasis* f)
    {
        const TGPRectF& r = f->FieldRect();
        return Pixel(r.X + r.Width / 2, r.Y + r.Height / 2);
    }
    void Click(const QPoint& pixel, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseMove(View(), pixel);
        QTest::mouseClick(View(), Qt::LeftButton, modifiers, pixel);
    }
    void Drag(const QPoint& a, const QPoint& b, int steps = 5)
    {
        QTest::mouseMove(View(), a);
        QTest::mousePress(View(), Qt::LeftButton, {}, a);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(View(), a + (b - a) * i / steps);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, b);
    }
    void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers, int times)
    {
        QApplication::setActiveWindow(&Window);
        View()->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyPress(View(), key, modifiers);
        QTest::keyRelease(View(), key, modifiers);
        // The release the key nudge holds back for its repeat pair.
        QTest::qWait(100);
    }
    // The pointer away from every field (no handle lit), the events handled, the page painted.
    void Settle()
    {
        QTest::mouseMove(View(), QPoint(2, 2));
        QApplication::processEvents();
        View()->PaintNow();
    }
    int Differing()
    {
        const QImage whole = View()->RenderedWhole();
        const TestSupport::ImageDiff d = TestSupport::CompareImages(View()->ScreenImage(), whole, 0);
        if (d.differingPixels > 0) {
            View()->ScreenImage().save(TestSupport::OutputPath(QStringLiteral("repaint-screen.png")));
            whole.save(TestSupport::OutputPath(QStringLiteral("repaint-whole.png")));
        }
        return d.differingPixels;
    }

    QTemporaryDir FCatalogue;
    QString FOldFolder;
    TNoPrinterPage NoPrinter;
    TFrmMain Window{{}};
};

std::unique_ptr<TFeldBasis> Seed(const char* name)
{
    const FuzzSeeds::TargetSheet sheet;
    return FuzzSeeds::ReadSeed(FuzzSeeds::TTarget::FeldFlaeche, name);
}

} // namespace

TEST_F(WindowRepaint, EveryActionShowsWhatAPaintOfEverythingShows)
{
    const float w = Area()->GetWidth(), h = Area()->GetHeight();
    ASSERT_GE(w, 800);
    ASSERT_GE(h, 380);
    TFeldBasis* text = Add(ftText, 40, 30, 220, 80);
    static_cast<TFeldTextBasis*>(text)->SetText(QStringLiteral("Artikel 4711"));
    TFeldBasis* hatched = Add(ftFlaeche, 300, 30, 160, 110);
    TFillHatch hatch;
    hatch.Hatch = TGPHatchInfo(5, 0xFF204080, 0xFFF0E0A0);
    static_cast<TFeldFlaeche*>(hatched)->Fill().SetHatch(hatch);
    TFeldBasis* turned = Add(ftShape, 520, 40, 160, 90);
    turned->SetAngle(30);
    turned->Shadow().Kind = saGlueh;
    turned->Shadow().Width = 20;
    TFeldBasis* shadowed = Add(ftFlaeche, 40, 200, 180, 110);
    shadowed->Shadow().Kind = saSchatten;
    shadowed->Shadow().Width = 25;
    static_cast<TFeldFlaeche*>(shadowed)->Fill().SetBlending(TFillBlending(bfDiagTR, 0xFF20A040, 0x80F0F020));
    TFeldBasis* conic = Add(ftFlaeche, 710, 190, 80, 160);
    static_cast<TFeldFlaeche*>(conic)->Fill().SetBlending(TFillBlending(bfConic, 0xFFC02020, 0xFF2020C0));
    auto* line = static_cast<TFeldLinie*>(Add(ftLinie, 280, 190, 200, 150));
    line->Kind = laRahmen;
    line->Thickness = 30;
    std::unique_ptr<TFeldBasis> grid = Seed("star_grid_translucent_hatch_200_mm");
    ASSERT_NE(grid, nullptr);
    TFeldBasis* stars = Place(std::move(grid), 540, 200, 150, 150);
    Window.LayoutWindow().InvalidatePage();
    Settle();
    ASSERT_EQ(Differing(), 0);

    struct TAction {
        const char* Name;
        std::function<void()> Do;
    };
    const std::vector<TAction> actions = {
        {"select the text by a click", [&] { Click(Centre(text)); }},
        {"select the hatched area", [&] { Click(Centre(hatched)); }},
        {"move the hatched area by the mouse", [&] { Drag(Centre(hatched), Centre(hatched) + QPoint(23, 17)); }},
        {"select the text again", [&] { Click(Centre(text)); }},
        {"key move of the text", [&] { Keys(Qt::Key_Right, Qt::ControlModifier, 3); }},
        {"key resize of the text", [&] { Keys(Qt::Key_Down, Qt::ShiftModifier, 2); }},
        {"resize the text by its corner handle",
         [&] {
             const TGPRectF r = text->FieldRect();
             const QPoint corner = Pixel(r.X + r.Width, r.Y + r.Height) + QPoint(3, 3);
             Drag(corner, corner + QPoint(14, 9));
         }},
        {"select the turned shape", [&] { Click(Centre(turned)); }},
        {"move the turned shape", [&] { Drag(Centre(turned), Centre(turned) + QPoint(-19, 11)); }},
        {"turn the shape by its handle",
         [&] {
             // A second click on the selected shape shows its rotate handles at the corners.
             Click(Centre(turned));
             Settle();
             ASSERT_TRUE(turned->RotateMode());
             const TRect& h = turned->HandleRect(5);
             const QPoint handle = Pixel((h.Left + h.Right) / 2.0, (h.Top + h.Bottom) / 2.0);
             Drag(handle, handle + QPoint(-25, 30));
         }},
        {"select the shadowed field", [&] { Click(Centre(shadowed)); }},
        {"move the shadowed field over the line", [&] { Drag(Centre(shadowed), Centre(shadowed) + QPoint(41, 12)); }},
        {"select the stars from the tree", [&] { Window.MouseEditor().SelectFromTree(stars, true, true); }},
        {"move the stars", [&] { Drag(Centre(stars), Centre(stars) + QPoint(-7, -13)); }},
        {"click beside every field", [&] { Click(Pixel(w - 20, h - 20)); }},
        {"rubber band over the text and the hatched area", [&] { Drag(Pixel(20, 15), Pixel(480, 160)); }},
        {"undo",
         [&] {
             Action(QStringLiteral("&Rückgängig"))->trigger();
             // The document was read again: its fields are new ones, in the same order.
             TFelder& fields = Doc().Felder();
             ASSERT_EQ(fields.GetCount(), 7);
             text = fields.GetItem(0);
             hatched = fields.GetItem(1);
             turned = fields.GetItem(2);
             shadowed = fields.GetItem(3);
             stars = fields.GetItem(6);
         }},
        {"zoom to 300 %", [&] { Window.Zoom().SetZoom(300); }},
        {"scroll right", [&] { Window.LayoutWindow().ScrollBySmallStep(ssShift, true); }},
        {"scroll down", [&] { Window.LayoutWindow().ScrollBySmallStep(0, true); }},
        {"scroll down again", [&] { Window.LayoutWindow().ScrollBySmallStep(0, true); }},
        {"scroll back left", [&] { Window.LayoutWindow().ScrollBySmallStep(ssShift, false); }},
        {"select the text zoomed in", [&] { Click(Centre(text)); }},
        {"key move zoomed in", [&] { Keys(Qt::Key_Up, Qt::ControlModifier, 2); }},
        {"zoom to 150 %", [&] { Window.Zoom().SetZoom(150); }},
        {"zoom to 100 %", [&] { Window.Zoom().SetZoom(100); }},
    };
    for (const TAction& action : actions) {
        action.Do();
        Settle();
        ASSERT_EQ(Differing(), 0) << action.Name;
    }
}

// The user works on a text beside an area field: selecting it, moving it by keys and by the
// mouse, choosing it in the field tree and scrolling a strip that does not reach the area paint
// the area not once. A change of the area itself paints it.
TEST_F(WindowRepaint, WorkBesideAFieldDoesNotPaintIt)
{
    auto counting = std::make_unique<TCountingArea>(Area(), TGPPointF{}, &Window.LayoutWindow());
    TCountingArea* costly = counting.get();
    Place(std::move(counting), 600, 30, 280, 300);
    TFeldBasis* text = Add(ftText, 40, 30, 160, 70);
    static_cast<TFeldTextBasis*>(text)->SetText(QStringLiteral("Artikel 4711"));
    TFeldBasis* other = Add(ftText, 40, 200, 160, 70);
    Window.LayoutWindow().InvalidatePage();
    Settle();
    ASSERT_GT(costly->Paints, 0);
    // The area lies well beyond the room the texts' marks take on the screen.
    const QTransform toPixels = View()->SheetTransform();
    ASSERT_GT(toPixels.map(QPointF(600, 0)).x() - toPixels.map(QPointF(200 + 10, 0)).x(), 60);

    costly->Paints = 0;
    Click(Centre(text));
    Settle();
    Click(Centre(other));
    Settle();
    EXPECT_EQ(costly->Paints, 0) << "selecting";
    Keys(Qt::Key_Down, Qt::ControlModifier, 2);
    Settle();
    EXPECT_EQ(costly->Paints, 0) << "a key move";
    Drag(Centre(other), Centre(other) + QPoint(10, 12));
    Settle();
    EXPECT_EQ(costly->Paints, 0) << "a move by the mouse";
    Window.MouseEditor().SelectFromTree(text, true, true);
    Settle();
    EXPECT_EQ(costly->Paints, 0) << "a selection in the tree";
    EXPECT_EQ(Differing(), 0);

    // Zoomed in: scrolling right and back left, the strip that comes into view at the left
    // does not reach the area, which shows right of it.
    Window.Zoom().SetZoom(300);
    Window.LayoutWindow().HorzScrollBar()->Scroll(scEndScroll, 0);
    Window.LayoutWindow().ScrollBySmallStep(ssShift, true);
    Settle();
    const int step = View()->ScrollX();
    ASSERT_GT(step, 0);
    const QRectF shown = View()->SheetTransform().mapRect(ToQRectF(costly->PaintReach()));
    ASSERT_TRUE(shown.intersects(QRectF(View()->rect()))) << "the area shows";
    ASSERT_GT(shown.left(), 10) << "and, once scrolled back, right of the strip that comes into view";
    costly->Paints = 0;
    Window.LayoutWindow().ScrollBySmallStep(ssShift, false);
    Settle();
    EXPECT_EQ(View()->ScrollX(), 0);
    EXPECT_EQ(costly->Paints, 0) << "a scroll whose strip does not reach the area";
    EXPECT_EQ(Differing(), 0);

    Window.Zoom().SetZoom(100);
    Settle();
    costly->Paints = 0;
    Click(Centre(costly));
    Settle();
    Keys(Qt::Key_Left, Qt::ControlModifier, 1);
    Settle();
    EXPECT_GT(costly->Paints, 0) << "moving the area paints it";
    EXPECT_EQ(Differing(), 0);
}
