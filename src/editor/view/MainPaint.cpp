#include "editor/view/MainPaint.h"

#include "drawing/BitmapEffects.h"
#include "platform/gdiplus/GpImage.h"

#include <QApplication>
#include <QFont>
#include <QPainter>

namespace {

// The hourglass for the time of a paint; the previous cursor comes back however the paint ends.
class TPaintCursor {
public:
    TPaintCursor()
    {
        if (QGuiApplication::instance())
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TPaintCursor()
    {
        if (QGuiApplication::instance())
            QApplication::restoreOverrideCursor();
    }
    TPaintCursor(const TPaintCursor&) = delete;
    TPaintCursor& operator=(const TPaintCursor&) = delete;
};

// The reloads and the end of the edit sequence that follow every paint.
class TAfterPaint {
public:
    TAfterPaint(const TMainPaintState& state, TMainPainter& hooks) : FState(state), FHooks(hooks) {}
    ~TAfterPaint()
    {
        try {
            if (FState.SDVariabel)
                FHooks.ReloadSerialPictures();
            if (FState.DQVariabel && FState.DatabaseSource)
                FHooks.ReloadCassetteData();
            FHooks.EndEditSequence();
        } catch (...) {
            // A paint that failed reports its own error; the clean-up adds none.
        }
    }
    TAfterPaint(const TAfterPaint&) = delete;
    TAfterPaint& operator=(const TAfterPaint&) = delete;

private:
    const TMainPaintState& FState;
    TMainPainter& FHooks;
};

QImage MakeGreyPage(TMainPainter& hooks, const QSize& size)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    hooks.PaintPageContentInto(picture);
    TGPBitmap bitmap(std::move(picture));
    GreyscaleBitmap(&bitmap, 128);
    return bitmap.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

void PaintChooseSheetText(QPainter& painter, const QRect& visiblePage)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(24);
    font.setBold(true);
    font.setItalic(true);
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::gray);
    painter.drawText(visiblePage, Qt::AlignCenter | Qt::TextSingleLine, ChooseSheetText);
    painter.restore();
}

void PaintMainView(QPainter& painter, const TMainPaintState& state, TMainPainter& hooks, QImage& greyPage)
{
    if (!state.HasFormat) {
        PaintChooseSheetText(painter, hooks.VisiblePage());
        return;
    }
    if (state.Rendering || state.TabCount <= 0 || state.SelectedTab < 0)
        return;
    const TPaintCursor cursor;
    const TAfterPaint after(state, hooks);
    if (state.TextPathMode || state.TextRectMode) {
        const QRect page = hooks.VisiblePage();
        if (greyPage.isNull())
            greyPage = MakeGreyPage(hooks, page.size());
        painter.drawImage(page.topLeft(), greyPage);
        hooks.PaintTextEditor(painter, state.TextPathMode, !state.LeftButtonDown);
        return;
    }
    hooks.PaintPageContent(painter);
    if (state.MarkInnere && state.HasCurrentArea)
        hooks.PaintInnerMarks(painter);
    if (state.HasCurrentArea)
        hooks.PaintSelectionMarks(painter);
    if (state.SheetView && state.MarkDruBereich)
        hooks.PaintUnprintableMargin(painter);
}
