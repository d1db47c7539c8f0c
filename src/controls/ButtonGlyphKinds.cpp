// The pictures of the button kinds, one painter each, in the order of the kinds (OK first).
#include "controls/ButtonGlyphPen.h"
#include "controls/ButtonGlyphs.h"

#include <iterator>

namespace ButtonGlyphDraw {
namespace {

// --- one painter per button kind --------------------------------------------------------------

void DrawOk(Glyph& g)
{
    g.Check(GlyphGreen);
}
void DrawCancel(Glyph& g)
{
    g.Cross(GlyphRed);
}
void DrawHelp(Glyph& g)
{
    g.Disc(GlyphBlue, QStringLiteral("?"));
}
void DrawYes(Glyph& g)
{
    g.Check(GlyphGreen, 0, 0, 3.6);
}

void DrawNo(Glyph& g)
{
    g.Disc(GlyphRed, QString());
    g.Cross(Qt::white, 2.6, QRectF(8, 8, 8, 8));
}

void DrawClose(Glyph& g)
{
    g.Door(false);
    g.Cross(GlyphRed, 2.4, QRectF(14, 14, 7, 7));
}

// A stop sign.
void DrawAbort(Glyph& g)
{
    QPainter& p = g.p;
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        const double a = M_PI / 8 + i * M_PI / 4;
        octagon << QPointF(12 + 10 * std::cos(a), 12 + 10 * std::sin(a));
    }
    g.Fill(GlyphRed, GlyphRed.darker(150), 1.0);
    p.drawPolygon(octagon);
    g.Pen(Qt::white, 2.5);
    p.drawLine(QPointF(7, 12), QPointF(17, 12));
}

void DrawRetry(Glyph& g)
{
    g.CircleArrow(GlyphGreen, 90, -300);
}

// An arrow jumping over a bar.
void DrawIgnore(Glyph& g)
{
    QPainter& p = g.p;
    g.Pen(GlyphGrey, 2.0);
    p.drawLine(QPointF(12, 12), QPointF(12, 21));
    g.Pen(GlyphBlue, 2.6);
    p.drawArc(QRectF(3, 5, 18, 14), 0, 180 * 16);
    g.Triangle(Down, GlyphBlue, QRectF(17, 11, 8, 6));
}

void DrawAll(Glyph& g)
{
    g.Check(GlyphGreen, -2, 2, 2.6);
    g.Check(GlyphGreen, 2, -2, 2.6);
}

// A return arrow.
void DrawBack(Glyph& g)
{
    g.Pen(GlyphBlue, 3.0);
    g.p.drawPolyline(QPolygonF({QPointF(19, 4), QPointF(19, 14), QPointF(9, 14)}));
    g.Triangle(Left, GlyphBlue, QRectF(3, 8.5, 8, 11));
}

void DrawExit(Glyph& g)
{
    g.Door(true);
}

// A waste bin.
void DrawDelete(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(QColor(0xc8, 0xc8, 0xd0), GlyphDark, 1.0);
    p.drawRect(QRectF(6, 7, 12, 14));
    p.drawRect(QRectF(4, 4.5, 16, 2.5));
    g.Pen(GlyphGrey, 1.2);
    for (double x : {9.0, 12.0, 15.0})
        p.drawLine(QPointF(x, 9.5), QPointF(x, 18.5));
}

// An eraser.
void DrawErase(Glyph& g)
{
    QPainter& p = g.p;
    p.save();
    p.translate(12, 12);
    p.rotate(-35);
    g.Fill(QColor(0xf0, 0x90, 0xa0), GlyphDark, 1.0);
    p.drawRect(QRectF(-9, -4.5, 11, 9));
    g.Fill(QColor(0x70, 0x90, 0xe0), GlyphDark, 1.0);
    p.drawRect(QRectF(2, -4.5, 7, 9));
    p.restore();
}

void DrawNew(Glyph& g)
{
    g.Page();
    g.Star(GlyphYellow, QPointF(17, 17), 6);
}

void DrawEdit(Glyph& g)
{
    g.Page();
    g.TextLines(QRectF(7, 9, 7, 10), 4);
    g.Pencil(QPointF(8, 22), QPointF(22, 8));
}

void DrawInfo(Glyph& g)
{
    g.Disc(GlyphBlue, QStringLiteral("i"));
}
void DrawHelpNew(Glyph& g)
{
    g.Disc(GlyphGreen, QStringLiteral("?"));
}

// Three paint spots.
void DrawColour(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(GlyphRed, GlyphDark, 1.0);
    p.drawEllipse(QRectF(3, 3, 10, 10));
    g.Fill(GlyphGreen, GlyphDark, 1.0);
    p.drawEllipse(QRectF(11, 3, 10, 10));
    g.Fill(GlyphBlue, GlyphDark, 1.0);
    p.drawEllipse(QRectF(7, 11, 10, 10));
}

// A speech bubble with "?".
void DrawQuestion(Glyph& g)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 2, 20, 15), 4, 4);
    bubble.moveTo(6, 16);
    bubble.lineTo(5, 22);
    bubble.lineTo(11, 16);
    g.Fill(QColor(0xff, 0xf8, 0xd0), GlyphGrey, 1.0);
    g.p.drawPath(bubble.simplified());
    g.Letter(QStringLiteral("?"), GlyphBlue, QRectF(2, 2, 20, 15), 13);
}

void DrawChkMarkGreen(Glyph& g)
{
    g.Check(GlyphGreen, 0, 0, 4.0);
}
void DrawChkMarkYellow(Glyph& g)
{
    g.Check(GlyphYellow.darker(110), 0, 0, 4.0);
}
void DrawArrowUp(Glyph& g)
{
    g.Arrow(Up, GlyphBlue);
}
void DrawArrowDown(Glyph& g)
{
    g.Arrow(Down, GlyphBlue);
}
void DrawArrowLeft(Glyph& g)
{
    g.Arrow(Left, GlyphBlue);
}
void DrawArrowRight(Glyph& g)
{
    g.Arrow(Right, GlyphBlue);
}
void DrawPrinter(Glyph& g)
{
    g.Printer();
}

// A printer and a list.
void DrawPrntChoise(Glyph& g)
{
    g.Printer();
    g.Triangle(Down, GlyphBlue, QRectF(15, 1, 8, 6));
}

// A printer and a gear.
void DrawPrntProp(Glyph& g)
{
    g.Printer();
    g.Gear(GlyphGrey, QPointF(18, 6), 5.5);
}

// A printer and a green start arrow.
void DrawStartPrint(Glyph& g)
{
    g.Printer();
    g.Triangle(Right, GlyphGreen, QRectF(15, 1, 8, 9));
}

void DrawOptions(Glyph& g)
{
    g.Gear(GlyphGrey);
}

void DrawFont(Glyph& g)
{
    g.Letter(QStringLiteral("A"), GlyphDark, QRectF(0, 0, 18, 22), 20);
    g.Letter(QStringLiteral("a"), GlyphBlue, QRectF(12, 8, 12, 16), 13);
}

void DrawArrowTop(Glyph& g)
{
    g.Arrow(Up, GlyphBlue, QRectF(3, 6, 18, 16));
    g.Fill(GlyphDark);
    g.p.drawRect(QRectF(4, 2, 16, 2.5));
}

void DrawArrowBottom(Glyph& g)
{
    g.Arrow(Down, GlyphBlue, QRectF(3, 2, 18, 16));
    g.Fill(GlyphDark);
    g.p.drawRect(QRectF(4, 19.5, 16, 2.5));
}

// A written page and a star.
void DrawFileNew(Glyph& g)
{
    g.Page();
    g.TextLines(QRectF(7, 9, 8, 6), 3);
    g.Star(GlyphYellow, QPointF(17, 17), 6);
}

void DrawFileOpen(Glyph& g)
{
    g.Folder(true);
}

// A disk.
void DrawFileSave(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(GlyphBlue, GlyphDark, 1.0);
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 1.5, 1.5);
    g.Fill(GlyphPaper, GlyphGrey, 0.8);
    p.drawRect(QRectF(6, 3, 12, 7));
    g.Fill(QColor(0xd0, 0xd0, 0xd0), GlyphDark, 0.8);
    p.drawRect(QRectF(7, 14, 10, 7));
}

// A disk and a pencil.
void DrawFileAs(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(GlyphBlue, GlyphDark, 1.0);
    p.drawRoundedRect(QRectF(2, 3, 16, 16), 1.5, 1.5);
    g.Fill(GlyphPaper, GlyphGrey, 0.8);
    p.drawRect(QRectF(5, 3, 10, 6));
    g.Pencil(QPointF(11, 22), QPointF(22, 11));
}

void DrawUndo(Glyph& g)
{
    g.CircleArrow(GlyphBlue, 0, 200, QRectF(3, 5, 18, 16));
}

// Scissors.
void DrawCut(Glyph& g)
{
    QPainter& p = g.p;
    g.Pen(GlyphDark, 1.8);
    p.drawLine(QPointF(6, 2), QPointF(15, 15));
    p.drawLine(QPointF(18, 2), QPointF(9, 15));
    g.Fill(Qt::transparent, GlyphRed, 2.0);
    p.drawEllipse(QRectF(3.5, 14, 7, 7));
    p.drawEllipse(QRectF(13.5, 14, 7, 7));
}

// Two pages.
void DrawCopy(Glyph& g)
{
    g.Page(QRectF(3, 2, 12, 15));
    g.Page(QRectF(9, 7, 12, 15));
}

// A clipboard with a page.
void DrawPaste(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(QColor(0xb0, 0x80, 0x50), GlyphDark, 1.0);
    p.drawRoundedRect(QRectF(3, 4, 15, 18), 1.5, 1.5);
    g.Fill(QColor(0xc0, 0xc0, 0xc0), GlyphDark, 1.0);
    p.drawRect(QRectF(7, 2, 7, 4));
    g.Page(QRectF(10, 8, 12, 15));
}

void DrawArrowStart(Glyph& g)
{
    g.Triangle(Left, GlyphBlue, QRectF(7, 4, 14, 16));
    g.Fill(GlyphDark);
    g.p.drawRect(QRectF(3, 4, 2.5, 16));
}

void DrawArrowEnd(Glyph& g)
{
    g.Triangle(Right, GlyphBlue, QRectF(3, 4, 14, 16));
    g.Fill(GlyphDark);
    g.p.drawRect(QRectF(18.5, 4, 2.5, 16));
}

// The waste bin with a red cross.
void DrawEditDelete(Glyph& g)
{
    DrawDelete(g);
    g.Cross(GlyphRed, 2.2, QRectF(14, 14, 7, 7));
}

void DrawRedo(Glyph& g)
{
    g.CircleArrow(GlyphBlue, 180, -200, QRectF(3, 5, 18, 16));
}
void DrawRefresh(Glyph& g)
{
    g.CircleArrow(GlyphGreen, 60, 300);
}

void DrawAlphaSort(Glyph& g)
{
    g.Letter(QStringLiteral("A"), GlyphDark, QRectF(1, 0, 12, 12), 10);
    g.Letter(QStringLiteral("Z"), GlyphDark, QRectF(1, 12, 12, 12), 10);
    g.Arrow(Down, GlyphBlue, QRectF(12, 2, 10, 20));
}

void DrawFolderNew(Glyph& g)
{
    g.Folder(false);
    g.Star(GlyphYellow, QPointF(17, 16), 6);
}

void DrawFolderFind(Glyph& g)
{
    QPainter& p = g.p;
    g.Folder(false);
    p.save();
    p.translate(9, 9);
    p.scale(0.6, 0.6);
    g.Magnifier(QColor(0xe0, 0xf0, 0xff), QString());
    p.restore();
}

// A book and "?".
void DrawHelpContext(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(GlyphBlue, GlyphDark, 1.0);
    p.drawRect(QRectF(3, 3, 14, 18));
    g.Fill(GlyphPaper, GlyphGrey, 0.8);
    p.drawRect(QRectF(15, 4, 2, 16));
    g.Disc(GlyphGreen, QStringLiteral("?"), QRectF(11, 11, 12, 12));
}

void DrawOptions2(Glyph& g)
{
    g.Sliders();
}

// A check list.
void DrawOptions3(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(GlyphPaper, GlyphGrey, 1.0);
    p.drawRect(QRectF(3, 2, 18, 20));
    for (int i = 0; i < 3; ++i) {
        g.Pen(GlyphGreen, 1.8);
        p.drawPolyline(QPolygonF({QPointF(5, 6.5 + i * 6), QPointF(6.5, 8 + i * 6), QPointF(9, 5 + i * 6)}));
        g.Pen(GlyphGrey, 1.5);
        p.drawLine(QPointF(11, 6.5 + i * 6), QPointF(19, 6.5 + i * 6));
    }
}

void DrawGoBack(Glyph& g)
{
    g.Arrow(Left, GlyphGreen);
}
void DrawImage(Glyph& g)
{
    g.Picture();
}

void DrawImageAdd(Glyph& g)
{
    g.Picture(QRectF(1, 2, 18, 14));
    g.Badge(GlyphGreen, QStringLiteral("+"));
}

void DrawImageDel(Glyph& g)
{
    g.Picture(QRectF(1, 2, 18, 14));
    g.Badge(GlyphRed, QStringLiteral("x"));
}

void DrawImageEdit(Glyph& g)
{
    g.Picture(QRectF(1, 2, 18, 14));
    g.Pencil(QPointF(10, 23), QPointF(23, 10));
}

void DrawScanner(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(QColor(0xd0, 0xd0, 0xd8), GlyphDark, 1.0);
    p.drawRoundedRect(QRectF(2, 10, 20, 10), 2, 2);
    g.Fill(QColor(0x80, 0xb0, 0xff), GlyphDark, 1.0);
    p.drawPolygon(QPolygonF({QPointF(2, 10), QPointF(5, 4), QPointF(22, 4), QPointF(22, 10)}));
    g.Fill(GlyphGreen);
    p.drawRect(QRectF(5, 14, 14, 1.8));
}

void DrawDblArrowLeft(Glyph& g)
{
    g.Triangle(Left, GlyphBlue, QRectF(2, 5, 10, 14));
    g.Triangle(Left, GlyphBlue, QRectF(11, 5, 10, 14));
}

void DrawDblArrowRight(Glyph& g)
{
    g.Triangle(Right, GlyphBlue, QRectF(3, 5, 10, 14));
    g.Triangle(Right, GlyphBlue, QRectF(12, 5, 10, 14));
}

void DrawDblArrowUp(Glyph& g)
{
    g.Triangle(Up, GlyphBlue, QRectF(5, 2, 14, 10));
    g.Triangle(Up, GlyphBlue, QRectF(5, 11, 14, 10));
}

void DrawDblArrowDown(Glyph& g)
{
    g.Triangle(Down, GlyphBlue, QRectF(5, 3, 14, 10));
    g.Triangle(Down, GlyphBlue, QRectF(5, 12, 14, 10));
}

void DrawZoomIn(Glyph& g)
{
    g.Magnifier(QColor(0xe0, 0xf0, 0xff), QStringLiteral("+"));
}
void DrawZoomOut(Glyph& g)
{
    g.Magnifier(QColor(0xe0, 0xf0, 0xff), QStringLiteral("-"));
}
void DrawYellowStar(Glyph& g)
{
    g.Star(GlyphYellow);
}
void DrawBlueChkMark(Glyph& g)
{
    g.Check(GlyphBlue, 0, 0, 4.0);
}
void DrawRefresh2(Glyph& g)
{
    g.CircleArrow(GlyphBlue, 60, 300);
}

// Two half circles.
void DrawRefresh3(Glyph& g)
{
    g.CircleArrow(GlyphGreen, 20, 140);
    g.CircleArrow(GlyphGreen, 200, 140);
}

// Two pages and an arrow.
void DrawReplace(Glyph& g)
{
    g.Page(QRectF(2, 2, 10, 13));
    g.Page(QRectF(12, 9, 10, 13));
    g.Arrow(Right, GlyphGreen, QRectF(4, 16, 8, 7));
}

void DrawYellowRefresh(Glyph& g)
{
    g.CircleArrow(GlyphOrange, 60, 300);
}

// An arrow onto a tray.
void DrawDownload(Glyph& g, const QColor& arrow)
{
    g.Arrow(Down, arrow, QRectF(5, 1, 14, 15));
    g.Pen(GlyphDark, 2.2);
    g.p.drawPolyline(QPolygonF({QPointF(3, 16), QPointF(3, 21), QPointF(21, 21), QPointF(21, 16)}));
}

void DrawDownload1(Glyph& g)
{
    DrawDownload(g, GlyphGreen);
}
void DrawDownload2(Glyph& g)
{
    DrawDownload(g, GlyphBlue);
}
void DrawThumbUp(Glyph& g)
{
    g.Hand(true);
}
void DrawThumbDown(Glyph& g)
{
    g.Hand(false);
}

// A wrench.
void DrawTools(Glyph& g)
{
    QPainter& p = g.p;
    p.save();
    p.translate(12, 12);
    p.rotate(45);
    g.Fill(QColor(0x90, 0x98, 0xa8), GlyphDark, 1.0);
    p.drawRect(QRectF(-2, -4, 4, 13));
    p.drawEllipse(QRectF(-5.5, -11, 11, 9));
    g.Fill(Qt::white, GlyphDark, 1.0);
    p.drawRect(QRectF(-1.8, -11.5, 3.6, 4.5));
    p.restore();
}

// A green start triangle.
void DrawAction(Glyph& g)
{
    g.Triangle(Right, GlyphGreen, QRectF(6, 3, 14, 18));
}

// The painters by button kind, in the order of the kinds (OK first).
using GlyphPainter = void (*)(Glyph&);
constexpr GlyphPainter GlyphPainters[] = {
    DrawOk,
    DrawCancel,
    DrawHelp,
    DrawYes,
    DrawNo,
    DrawClose,
    DrawAbort,
    DrawRetry,
    DrawIgnore,
    DrawAll,
    DrawBack,
    DrawExit,
    DrawDelete,
    DrawErase,
    DrawNew,
    DrawEdit,
    DrawInfo,
    DrawHelpNew,
    DrawColour,
    DrawQuestion,
    DrawChkMarkGreen,
    DrawChkMarkYellow,
    DrawArrowUp,
    DrawArrowDown,
    DrawArrowLeft,
    DrawArrowRight,
    DrawPrinter,
    DrawPrntChoise,
    DrawPrntProp,
    DrawStartPrint,
    DrawOptions,
    DrawFont,
    DrawArrowTop,
    DrawArrowBottom,
    DrawFileNew,
    DrawFileOpen,
    DrawFileSave,
    DrawFileAs,
    DrawUndo,
    DrawCut,
    DrawCopy,
    DrawPaste,
    DrawArrowStart,
    DrawArrowEnd,
    DrawEditDelete,
    DrawRedo,
    DrawRefresh,
    DrawAlphaSort,
    DrawFolderNew,
    DrawFolderFind,
    DrawHelpContext,
    DrawOptions2,
    DrawOptions3,
    DrawGoBack,
    DrawImage,
    DrawImageAdd,
    DrawImageDel,
    DrawImageEdit,
    DrawScanner,
    DrawDblArrowLeft,
    DrawDblArrowRight,
    DrawDblArrowUp,
    DrawDblArrowDown,
    DrawZoomIn,
    DrawZoomOut,
    DrawYellowStar,
    DrawBlueChkMark,
    DrawRefresh2,
    DrawRefresh3,
    DrawReplace,
    DrawYellowRefresh,
    DrawDownload1,
    DrawDownload2,
    DrawThumbUp,
    DrawThumbDown,
    DrawTools,
    DrawAction,
};
static_assert(std::size(GlyphPainters) == ButtonGlyphCount, "one painter per button kind");

} // namespace

void PaintKind(int index, Glyph& g)
{
    GlyphPainters[index](g);
}

} // namespace ButtonGlyphDraw
