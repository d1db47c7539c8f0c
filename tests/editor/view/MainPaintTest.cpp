// The paint handler of the layout window: order and conditions of what it draws, the greyed
// page of the text editing modes, the clean-up after a failure, and the request of a sheet
// without a format.
#include "editor/view/MainPaint.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <stdexcept>

#include "TestSupport.h"

namespace {

class FakePainter : public TMainPainter {
public:
    QStringList Log;
    bool FailContent = false;
    QRect VisiblePage() const override { return {20, 10, 200, 100}; }
    void PaintPageContent(QPainter& p) override
    {
        Log << "content";
        if (FailContent)
            throw std::runtime_error("Zeichenfehler");
        p.fillRect(VisiblePage(), Qt::red);
    }
    void PaintPageContentInto(QImage& picture) override
    {
        Log << "content into picture";
        QPainter p(&picture);
        p.fillRect(0, 0, 100, 100, QColor(255, 0, 0));
    }
    void PaintInnerMarks(QPainter&) override { Log << "inner marks"; }
    void PaintSelectionMarks(QPainter&) override { Log << "selection marks"; }
    void PaintUnprintableMargin(QPainter&) override { Log << "unprintable margin"; }
    void PaintTextEditor(QPainter&, bool path, bool points) override
    {
        Log << QString("editor %1 %2").arg(path ? "path" : "rect", points ? "points" : "no points");
    }
    void ReloadSerialPictures() override { Log << "reload serial pictures"; }
    void ReloadCassetteData() override { Log << "reload cassette"; }
    void EndEditSequence() override { Log << "end sequence"; }
};

TMainPaintState AreaView()
{
    TMainPaintState s;
    s.TabCount = 3;
    s.SelectedTab = 0;
    s.HasCurrentArea = true;
    return s;
}

QStringList Paint(const TMainPaintState& state, FakePainter& hooks, QImage& grey)
{
    QImage target(240, 120, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    PaintMainView(painter, state, hooks, grey);
    return hooks.Log;
}

} // namespace

TEST(MainPaint, OrderAndConditions)
{
    struct Case {
        const char* name;
        std::function<void(TMainPaintState&)> change;
        QStringList log;
    };
    const Case cases[] = {
        {"area view", [](TMainPaintState&) {}, {"content", "inner marks", "selection marks", "end sequence"}},
        {"no inner marks",
         [](TMainPaintState& s) { s.MarkInnere = false; },
         {"content", "selection marks", "end sequence"}},
        {"sheet view with margin",
         [](TMainPaintState& s) {
             s.HasCurrentArea = false;
             s.SheetView = true;
             s.MarkDruBereich = true;
         },
         {"content", "unprintable margin", "end sequence"}},
        {"margin only on the sheet view",
         [](TMainPaintState& s) { s.MarkDruBereich = true; },
         {"content", "inner marks", "selection marks", "end sequence"}},
        {"printing", [](TMainPaintState& s) { s.Rendering = true; }, {}},
        {"no tabs", [](TMainPaintState& s) { s.TabCount = 0; }, {}},
        {"no tab selected", [](TMainPaintState& s) { s.SelectedTab = -1; }, {}},
        {"further records and cassettes",
         [](TMainPaintState& s) {
             s.SDVariabel = true;
             s.DQVariabel = true;
             s.DatabaseSource = true;
         },
         {"content", "inner marks", "selection marks", "reload serial pictures", "reload cassette", "end sequence"}},
        {"cassettes without a database source",
         [](TMainPaintState& s) { s.DQVariabel = true; },
         {"content", "inner marks", "selection marks", "end sequence"}},
    };
    for (const Case& c : cases) {
        TMainPaintState state = AreaView();
        c.change(state);
        FakePainter hooks;
        QImage grey;
        EXPECT_EQ(Paint(state, hooks, grey), c.log) << c.name;
    }
}

TEST(MainPaint, TextEditingShowsTheGreyedPageMadeOnce)
{
    TMainPaintState state = AreaView();
    state.TextPathMode = true;
    FakePainter hooks;
    QImage grey;
    QImage target(240, 120, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::blue);
    {
        QPainter painter(&target);
        PaintMainView(painter, state, hooks, grey);
    }
    EXPECT_EQ(hooks.Log, QStringList({"content into picture", "editor path points", "end sequence"}));
    ASSERT_EQ(grey.size(), QSize(200, 100));
    // The red content became grey (0.3 x 255 = 77) at alpha 128 over the blue window; the white
    // rest of the page is grey-white at alpha 128.
    const unsigned redPart = TestSupport::PixelAt(grey, 10, 10);
    EXPECT_EQ(redPart >> 24, 128u);
    EXPECT_TRUE(TestSupport::ColorNear(redPart & 0xFFFFFF, 0x4D4D4D, 2)) << std::hex << redPart;
    const unsigned onWindow = TestSupport::PixelAt(target, 20 + 10, 10 + 10);
    // Over the blue window: red and green 77 x 128/255 = 39, blue that plus 255 x 127/255 = 166.
    EXPECT_TRUE(TestSupport::ColorNear(onWindow, 0xFF2727A6, 3)) << std::hex << onWindow;
    EXPECT_EQ(TestSupport::PixelAt(target, 5, 5), 0xFF0000FFu) << "outside the page the window stays";

    // The next paint reuses the picture; with the button down the editor hides its points.
    hooks.Log.clear();
    state.LeftButtonDown = true;
    state.TextPathMode = false;
    state.TextRectMode = true;
    QPainter painter(&target);
    PaintMainView(painter, state, hooks, grey);
    EXPECT_EQ(hooks.Log, QStringList({"editor rect no points", "end sequence"}));
}

TEST(MainPaint, AFailureStillRestoresTheCursorAndEndsTheSequence)
{
    TMainPaintState state = AreaView();
    state.SDVariabel = true;
    FakePainter hooks;
    hooks.FailContent = true;
    QImage grey;
    QImage target(240, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    EXPECT_THROW(PaintMainView(painter, state, hooks, grey), std::runtime_error);
    EXPECT_EQ(hooks.Log, QStringList({"content", "reload serial pictures", "end sequence"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
}

TEST(MainPaint, SheetWithoutFormatShowsTheRequestOnly)
{
    TMainPaintState state = AreaView();
    state.HasFormat = false;
    FakePainter hooks;
    QImage grey;
    QImage target(240, 120, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        PaintMainView(painter, state, hooks, grey);
    }
    EXPECT_TRUE(hooks.Log.isEmpty());
    // Grey text in the middle row of the visible page; the edges stay white.
    int grey128 = 0;
    for (int x = 20; x < 220; ++x) {
        const unsigned p = TestSupport::PixelAt(target, x, 60);
        if (p != 0xFFFFFFFFu && ((p >> 16) & 0xFF) == ((p >> 8) & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF))
            ++grey128;
    }
    EXPECT_GT(grey128, 0);
    EXPECT_EQ(TestSupport::PixelAt(target, 22, 12), 0xFFFFFFFFu);
}
