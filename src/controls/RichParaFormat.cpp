/*
 * Draws a centimetre ruler for a rich text editor and lets the mouse move the paragraph's indents
 * and tab stops. Each paint rebuilds the band, the snap positions and the hit regions and, unless
 * a drag runs, reads the markers anew from the editor's paragraph; the mouse handlers rely on what
 * the last paint left. A press picks a marker or adds a tab, moves change the marker positions
 * only, and the release writes the result to the editor as a record whose mask names the changed
 * values. Positions are pixels of FBitmap, which may be wider than the widget, so mouse positions
 * have FScrollOffset added. The editor's side counts in twips, 1440 to the inch.
 */
#include "controls/RichParaFormat.h"

#include "controls/ClassicPaint.h"
#include "drawing/GdiPStuff.h"
#include "text/MyRichEdit.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int BandHeight = 16;
constexpr int TabGlyphWidth = 8;
constexpr int TabGlyphHeight = 6;

// The index is the tab kind, so the order has to match the cases of DrawTabGlyph; the leader
// captions are likewise indexed by the leader value.
const char* const KindCaptions[4] = {"Tabstop &links", "Tabstop &zentriert", "Tabstop &rechts", "Tabstop &dezimal"};
const char* const LeaderCaptions[6] = {"Füllzeichen: &Keine",       "Füllzeichen: &Punkte",
                                       "Füllzeichen: &Striche",     "Füllzeichen: L&inie",
                                       "Füllzeichen: Di&cke Linie", "Füllzeichen: D&oppelte Linie"};

// The marks of the four tab kinds, 8 x 6 pixels, drawn black where the picture is dark.
void DrawTabGlyph(QPainter& canvas, int kind, QPoint at)
{
    canvas.setPen(Qt::black);
    const int x = at.x(), y = at.y();
    canvas.drawLine(x + 3, y, x + 3, y + 5); // the stem marks the position
    switch (kind) {
    case 0: canvas.drawLine(x + 3, y + 5, x + 7, y + 5); break; // left
    case 1: canvas.drawLine(x, y + 5, x + 7, y + 5); break;     // centre
    case 2: canvas.drawLine(x, y + 5, x + 3, y + 5); break;     // right
    default:
        canvas.drawLine(x, y + 5, x + 7, y + 5); // decimal: centre with a point
        canvas.drawPoint(x + 5, y + 2);
        break;
    }
}

// The dotted line over the editor while a drag runs.
class TGuideLine : public QWidget {
public:
    explicit TGuideLine(QWidget* parent) : QWidget(parent)
    {
        // The guide lies over the editor's text: it takes no mouse events and fills no background,
        // so the text shows between the dots.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (int y = 0; y < height(); y += 2)
            p.fillRect(0, y, 1, 1, Qt::black);
    }
};

} // namespace

TRichParaFormat::TRichParaFormat(QWidget* parent) : TCustomZanPanel(parent)
{
    SetBevelOuter(bvNone);
    resize(200, 30);
    setMinimumHeight(30);
    FBitmap = QImage(std::max(1, width()), 30, QImage::Format_RGB32);
    // The default blocks until the menu is closed. mousePressEvent counts on that, as it reads
    // FNewKind and FNewLeader right after the popup; a replacement has to make its choice before
    // it returns.
    ShowPopup = [](QMenu& menu, const QPoint& globalPos) { menu.exec(globalPos); };
}

TRichParaFormat::~TRichParaFormat()
{
    // The guide is a child of the editor's viewport, not of the ruler, so it would outlive the
    // ruler if it were not deleted here.
    EndGuide();
    if (FAssociate)
        FAssociate->SetRuler(nullptr);
}

void TRichParaFormat::SetAssociate(TMyRichEdit* editor)
{
    if (FAssociate == editor)
        return;
    // The former editor is detached before the new one is stored, so it does not keep a pointer to
    // a ruler that no longer serves it.
    if (FAssociate)
        FAssociate->SetRuler(nullptr);
    FAssociate = editor;
    if (editor) {
        editor->SetRuler(this);
        // The bitmap holds the text width and a margin on both sides; the scale's band starts
        // after the left one.
        FBitmap = QImage(editor->ClientWidth() + 2 * FMargin, std::max(1, height()), QImage::Format_RGB32);
    }
    update();
}

void TRichParaFormat::SetTextWidth(int value)
{
    if (value == FBitmap.width())
        return;
    FBitmap = QImage(std::max(1, value + 2 * FMargin), std::max(1, height()), QImage::Format_RGB32);
    update();
}

void TRichParaFormat::SetScrollOffset(int pixels)
{
    // The furthest offset puts the bitmap's right edge at the client's right edge: with a bitmap
    // of 700 and a client width of 500 the limit is 200, and a request for 250 gives 200.
    const int limit = FBitmap.width() - ClientRect().width();
    if (limit <= 0)
        return;
    const int offset = std::min(pixels, limit);
    if (offset == FScrollOffset)
        return;
    FScrollOffset = offset;
    update();
}

void TRichParaFormat::resizeEvent(QResizeEvent* event)
{
    TCustomZanPanel::resizeEvent(event);
    // With an editor the width follows the text, not the widget, so a resize changes just the
    // height. The new image has no defined content until PaintRuler fills it.
    const int w = FAssociate ? FBitmap.width() : std::max(1, width());
    FBitmap = QImage(std::max(1, w), std::max(1, height()), QImage::Format_RGB32);
}

int TRichParaFormat::Resolution() const
{
    return FAssociate ? FAssociate->Resolution() : ScreenPixelsPerInch();
}

int TRichParaFormat::TwipsToX(int twips) const
{
    // At 96 pixels per inch, 720 twips are 0.5 inch and give 48 pixels.
    return int(std::lround(double(twips) / 1440 * Resolution()));
}

int TRichParaFormat::Tw(int pixels) const
{
    // The reverse of TwipsToX, in whole pixels: at 96 pixels per inch a pixel is 15 twips, so 48
    // pixels give 720 and results are multiples of 15.
    return int(std::lround(double(pixels) / Resolution() * 1440));
}

int TRichParaFormat::FirstDefaultTab(int lastTwips, bool anySet)
{
    if (!anySet)
        return 720;
    // The next multiple of 720 twips (half an inch) strictly after the last set tab: 1000 gives (1
    // + 1) * 720 = 1440, and 720 itself also gives 1440.
    return (lastTwips / 720 + 1) * 720;
}

bool TRichParaFormat::Usable() const
{
    return FAssociate && Enabled();
}

int TRichParaFormat::SnapPosition(int x) const
{
    // Finds the scale mark nearest to x; FSnap has to be ascending, as DrawScale fills it.
    // Positions outside the marks give the first or the last one.
    const int left = FBand.left();
    if (x < 0 || FSnap.empty())
        return left;
    if (FSnap.size() == 1)
        return FSnap.front();
    // A tie goes to the right mark. With marks at 20 and 30, x = 24 gives 20 (4 < 6), while x = 25
    // gives 30 (5 is not less than 5).
    for (size_t i = 0; i + 1 < FSnap.size(); ++i)
        if (x < FSnap[i + 1])
            return x - FSnap[i] < FSnap[i + 1] - x ? FSnap[i] : FSnap[i + 1];
    return FSnap.back();
}

// --- painting --------------------------------------------------------------------------------------

void TRichParaFormat::PaintRuler()
{
    if (FBitmap.height() != std::max(1, height()))
        FBitmap = QImage(FBitmap.width(), std::max(1, height()), QImage::Format_RGB32);
    FBitmap.fill(QColorOf(Color()));
    QPainter canvas(&FBitmap);
    const QRect client(0, 0, FBitmap.width(), height());
    // QRect's bottom is the last row inside, hence the + 1. With a height of 30 the band starts at
    // (30 - 16) / 2 = 7 and covers the rows 7 to 22.
    const int top = (client.top() + client.bottom() + 1 - BandHeight) / 2;
    const int bandWidth = FAssociate ? FAssociate->ClientWidth() : std::max(0, width() - 2 * FMargin);
    FBand = QRect(client.left() + FMargin, top, bandWidth, BandHeight);
    // The hit regions are emptied first, so a ruler without an editor or a disabled one keeps none
    // from an earlier paint.
    FFirstRegion = FHangRegion = FRightRegion = QPolygon();
    FBoxRegion = QRect();
    if (Usable()) {
        // One row stays free below the band. With a height of 30 the area starts at row 24 and is
        // 30 - 22 - 2 = 6 rows high, just enough for a tab glyph.
        FTabArea = QRect(FBand.left(), FBand.bottom() + 2, FBand.width(), std::max(0, height() - FBand.bottom() - 2));
        DrawScale(canvas, Qt::white);
        // During a drag the paragraph still has its old values; reading them now would throw the
        // dragged marker back.
        if (FDragMode == dmNone)
            ReadMarkers();
        DrawMarkers(canvas);
    } else {
        FTabArea = QRect();
        DrawScale(canvas, QColorOf(clGrayText));
    }
}

void TRichParaFormat::paintEvent(QPaintEvent*)
{
    PaintRuler();
    QPainter painter(this);
    painter.fillRect(rect(), QColorOf(Color()));
    // Copies the part of the bitmap from FScrollOffset on to the widget's left edge.
    painter.drawImage(QPoint(0, 0), FBitmap,
                      QRect(FScrollOffset, 0, FBitmap.width() - FScrollOffset, FBitmap.height()));
}

void TRichParaFormat::DrawScale(QPainter& canvas, const QColor& fill)
{
    canvas.fillRect(FBand, fill);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    canvas.setFont(font);
    canvas.setPen(Qt::black);
    // A quarter of a centimetre in pixels, about 9.45 at 96 pixels per inch. It has to be above 0,
    // since the loop below ends only when a mark reaches the band's right edge.
    const double quarter = Resolution() / 2.54 / 4;
    FSnap.clear();
    FSnap.push_back(FBand.left());
    const int top = FBand.top(), bottom = FBand.top() + BandHeight, right = FBand.left() + FBand.width();
    double sum = FBand.left();
    for (int k = 1;; ++k) {
        // The sum stays a fraction and only each mark is rounded, so the errors do not add up: the
        // marks lie 9, 19, 28 and 38 pixels from the left at 96 pixels per inch.
        sum += quarter;
        const int x = int(std::lround(sum));
        if (x >= right)
            break;
        // Each mark is also a snap position, so dragged markers land on the drawn scale.
        FSnap.push_back(x);
        // Every fourth mark is a whole centimetre and shows its number; the half centimetre
        // between gets a longer line than the quarters.
        switch (k % 4) {
        case 1:
        case 3: LineExcl(canvas, x, top + 7, x, bottom - 7, Qt::black); break;
        case 2: LineExcl(canvas, x, top + 5, x, bottom - 5, Qt::black); break;
        default:
            canvas.drawText(QRect(x - 10, top, 20, BandHeight), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                            QString::number(k / 4));
            break;
        }
    }
}

void TRichParaFormat::SetTabHit(TTabMarker& tab) const
{
    // The glyph has its stem in column 3, so starting 3 pixels to the left puts the stem exactly
    // on tab.X.
    tab.Hit = QRect(tab.X - 3, FTabArea.top(), 7, TabGlyphHeight);
}

void TRichParaFormat::ReadMarkers()
{
    const TRichParaRecord para = FAssociate->GetParaFormat();
    const int ppi = Resolution();
    const int left = FBand.left(), right = FBand.left() + FBand.width();
    FFirstX = left + int(std::lround(double(ppi) * para.StartIndent / 1440));
    // Offset counts from the first line's indent, not from the margin. With a StartIndent of 720
    // and an Offset of -360 at 96 pixels per inch, the first line is at left + 48 and the other
    // lines at left + 24.
    FHangX = FFirstX + int(std::lround(double(ppi) * para.Offset / 1440));
    FRightX = right - int(std::lround(double(ppi) * para.RightIndent / 1440));
    // A value whose bit is missing from the mask is drawn grey.
    FGreyed = {!(para.Mask & RichParaMask::StartIndent), !(para.Mask & RichParaMask::Offset),
               !(para.Mask & RichParaMask::RightIndent)};
    FTabs.clear();
    // The clamp keeps a count outside 0 to RichMaxTabStops from reading beyond the record's array.
    for (int i = 0; i < std::clamp<int>(para.TabCount, 0, RichMaxTabStops); ++i) {
        const std::uint32_t entry = para.Tabs[size_t(i)];
        if (RichTabKind(entry) == 4)
            continue; // bar tabs have no marker
        TTabMarker tab;
        tab.X = FTabArea.left() + TwipsToX(RichTabPosition(entry));
        // Two bits keep the kind within 0 to 3, the range that the menu captions and the glyphs
        // cover.
        tab.Kind = RichTabKind(entry) & 3;
        tab.Leader = RichTabLeader(entry);
        SetTabHit(tab);
        FTabs.push_back(tab);
    }
    SortTabs();
    // The default tab stops after the last set one.
    int last = 0;
    bool any = false;
    // Takes the last entry that is not a bar tab, in the record's order; it is the rightmost one
    // as long as the record is ascending.
    for (int i = 0; i < std::clamp<int>(para.TabCount, 0, RichMaxTabStops); ++i)
        if (RichTabKind(para.Tabs[size_t(i)]) != 4) {
            last = RichTabPosition(para.Tabs[size_t(i)]);
            any = true;
        }
    FDefaultTicks.clear();
    for (int position = FirstDefaultTab(last, any);; position += 720) {
        const int x = FTabArea.left() + TwipsToX(position);
        if (x >= FRightX)
            break;
        FDefaultTicks.push_back(x);
    }
}

QPolygon TRichParaFormat::FirstLineShape(int x) const
{
    const int t = FBand.top(), m = (FBand.top() + FBand.top() + BandHeight) / 2;
    // The tip is point 0, pointing down, and the others follow by way of the left shoulder.
    // DrawPentagon picks the lit and shaded edges by these indexes, so the order must stay.
    return QPolygon({QPoint(x, m - 3), QPoint(x - 4, t), QPoint(x - 4, t - 4), QPoint(x + 4, t - 4), QPoint(x + 4, t)});
}

QPolygon TRichParaFormat::HangingShape(int x) const
{
    const int b = FBand.top() + BandHeight, m = (FBand.top() + b) / 2;
    // Here the tip points up and the points run the other way round, by way of the right shoulder.
    return QPolygon({QPoint(x, m - 1), QPoint(x + 4, b - 4), QPoint(x + 4, b), QPoint(x - 4, b), QPoint(x - 4, b - 4)});
}

QRect TRichParaFormat::HangingBox(int x) const
{
    const int b = FBand.top() + BandHeight;
    // The box hangs below the band and reaches into the tab area, which is why mousePressEvent
    // tests it before the tabs.
    return QRect(QPoint(x - 4, b + 1), QPoint(x + 4, b + 5));
}

void TRichParaFormat::DrawPentagon(QPainter& canvas, const QPolygon& shape, bool downward, bool greyed)
{
    // The face is filled without a pen, since the edges are drawn afterwards in two colours.
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QColorOf(clBtnFace));
    canvas.drawPolygon(shape);
    canvas.setBrush(Qt::NoBrush);
    const QColor light = greyed ? QColorOf(clGrayText) : QColorOf(clBtnHighlight);
    const QColor dark = greyed ? QColorOf(clGrayText) : QColorOf(clBtnShadow);
    // The lit part runs over the points 1, 2, 3 (downward) or 0, 4, 3 (upward), the rest is shaded.
    const std::vector<int> lit = downward ? std::vector<int>{1, 2, 3} : std::vector<int>{0, 4, 3};
    const std::vector<int> shaded = downward ? std::vector<int>{3, 4, 0, 1} : std::vector<int>{3, 2, 1, 0};
    canvas.setPen(light);
    for (size_t i = 0; i + 1 < lit.size(); ++i)
        canvas.drawLine(shape[lit[i]], shape[lit[i + 1]]);
    canvas.setPen(dark);
    for (size_t i = 0; i + 1 < shaded.size(); ++i)
        canvas.drawLine(shape[shaded[i]], shape[shaded[i + 1]]);
}

void TRichParaFormat::DrawTabMarker(QPainter& canvas, const TTabMarker& tab)
{
    // A position of -1 stands for a tab dragged out of the tab area; it stays in FTabs but is not
    // shown.
    if (tab.X >= 0)
        DrawTabGlyph(canvas, tab.Kind, tab.Hit.topLeft());
}

void TRichParaFormat::DrawDefaultTicks(QPainter& canvas)
{
    for (const int x : FDefaultTicks)
        if (x > FFirstX)
            LineExcl(canvas, x, FTabArea.top(), x, FTabArea.top() + 3, QColorOf(clBtnShadow));
}

void TRichParaFormat::DrawMarkers(QPainter& canvas)
{
    // While a marker is dragged, no marker is greyed and the default ticks are left out, as they
    // were computed from the tabs before the drag.
    const bool dragging = FDragMode != dmNone;
    for (const TTabMarker& tab : FTabs)
        DrawTabMarker(canvas, tab);
    if (!dragging)
        DrawDefaultTicks(canvas);
    // The shapes are kept as members because the next mouse press is tested against exactly what
    // was drawn.
    FFirstRegion = FirstLineShape(FFirstX);
    FHangRegion = HangingShape(FHangX);
    FBoxRegion = HangingBox(FHangX);
    FRightRegion = HangingShape(FRightX);
    DrawPentagon(canvas, FFirstRegion, true, !dragging && FGreyed[0]);
    DrawPentagon(canvas, FHangRegion, false, !dragging && FGreyed[1]);
    DrawPentagon(canvas, FRightRegion, false, !dragging && FGreyed[2]);
    canvas.fillRect(FBoxRegion, QColorOf(clBtnFace));
    const QColor light = !dragging && FGreyed[1] ? QColorOf(clGrayText) : QColorOf(clBtnHighlight);
    const QColor dark = !dragging && FGreyed[1] ? QColorOf(clGrayText) : QColorOf(clBtnShadow);
    canvas.setPen(light);
    canvas.drawLine(FBoxRegion.topLeft(), FBoxRegion.bottomLeft());
    canvas.drawLine(FBoxRegion.topLeft(), FBoxRegion.topRight());
    canvas.setPen(dark);
    canvas.drawLine(FBoxRegion.topRight(), FBoxRegion.bottomRight());
    canvas.drawLine(FBoxRegion.bottomLeft(), FBoxRegion.bottomRight());
}

// --- tabs ----------------------------------------------------------------------------------------------

void TRichParaFormat::SortTabs()
{
    // Sorting moves the entries, so an index such as FSelectedTab no longer holds afterwards; the
    // mouse handlers set it to -1 after they sort. Tabs at the same position keep their order.
    std::stable_sort(FTabs.begin(), FTabs.end(), [](const TTabMarker& a, const TTabMarker& b) { return a.X < b.X; });
}

void TRichParaFormat::WriteTabs()
{
    if (!FAssociate)
        return;
    TRichParaRecord para;
    // Only the tab stops are named in the mask, so the indents in this record, left at their
    // defaults, are not meant to be applied.
    para.Mask = RichParaMask::TabStops;
    para.TabCount = std::int16_t(std::min<size_t>(FTabs.size(), RichMaxTabStops));
    for (int i = 0; i < para.TabCount; ++i) {
        const TTabMarker& tab = FTabs[size_t(i)];
        para.Tabs[size_t(i)] = RichTabEntry(Tw(tab.X - FBand.left()), tab.Kind & 0x7F, tab.Leader & 0x7F);
    }
    FAssociate->SetParaFormat(para);
}

QMenu* TRichParaFormat::TabPopup()
{
    // The menu is built at its first use and then kept. OpenPopup finds the actions by index: 0 to
    // 3 are the kinds, 4 is the separator, 5 to 10 are the leaders.
    if (FPopup)
        return FPopup;
    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("RichParaFormatTabPopup"));
    auto* kinds = new QActionGroup(FPopup);
    for (int kind = 0; kind < 4; ++kind) {
        QAction* action =
            FPopup->addAction(QString::fromUtf8(KindCaptions[kind]), this, [this, kind] { ChooseKind(kind); });
        action->setCheckable(true);
        kinds->addAction(action);
    }
    FPopup->addSeparator();
    auto* leaders = new QActionGroup(FPopup);
    for (int leader = 0; leader < 6; ++leader) {
        QAction* action = FPopup->addAction(QString::fromUtf8(LeaderCaptions[leader]), this,
                                            [this, leader] { ChooseLeader(leader); });
        action->setCheckable(true);
        leaders->addAction(action);
    }
    return FPopup;
}

void TRichParaFormat::OpenPopup(int x)
{
    QMenu* menu = TabPopup();
    const QList<QAction*> actions = menu->actions();
    // The check marks show the selected tab's settings or, with none selected, those that the next
    // new tab will get.
    const bool tab = FSelectedTab >= 0 && size_t(FSelectedTab) < FTabs.size();
    const int kind = tab ? FTabs[size_t(FSelectedTab)].Kind : FNewKind;
    const int leader = tab ? FTabs[size_t(FSelectedTab)].Leader : FNewLeader;
    actions[kind]->setChecked(true);
    actions[5 + std::clamp(leader, 0, 5)]->setChecked(true);
    // x is a bitmap position, so the scroll offset is taken off again before mapping to the
    // screen.
    ShowPopup(*menu, mapToGlobal(QPoint(x - FScrollOffset + 5, FTabArea.bottom() + 1 + 2)));
    // Pending events, such as a repaint requested by the choice, are handled before the caller
    // goes on.
    QCoreApplication::processEvents();
}

void TRichParaFormat::ChooseKind(int kind)
{
    // Without a selected tab the choice is kept for new tabs; otherwise it goes straight to the
    // paragraph, where -1 means that the other setting stays.
    if (FSelectedTab < 0 || size_t(FSelectedTab) >= FTabs.size())
        FNewKind = kind;
    else
        ChangeSelectedTab(kind, -1);
}

void TRichParaFormat::ChooseLeader(int leader)
{
    if (FSelectedTab < 0 || size_t(FSelectedTab) >= FTabs.size())
        FNewLeader = leader;
    else
        ChangeSelectedTab(-1, leader);
}

void TRichParaFormat::ChangeSelectedTab(int kind, int leader)
{
    // Changes the entry in a freshly read record instead of rebuilding it from FTabs, so bar tabs
    // and the other stops go back as they were. FTabs catches up at the next paint. The caller
    // must have checked that FSelectedTab is a valid index.
    if (!FAssociate)
        return;
    // The paragraph's entry at the selected marker's position (bar tabs have no marker).
    TRichParaRecord para = FAssociate->GetParaFormat();
    const int position = Tw(FTabs[size_t(FSelectedTab)].X - FBand.left());
    for (int i = 0; i < std::clamp<int>(para.TabCount, 0, RichMaxTabStops); ++i) {
        std::uint32_t& entry = para.Tabs[size_t(i)];
        if (RichTabKind(entry) != 4 && RichTabPosition(entry) == position) {
            entry = RichTabEntry(RichTabPosition(entry), kind >= 0 ? kind : RichTabKind(entry),
                                 leader >= 0 ? leader : RichTabLeader(entry));
            para.Mask = RichParaMask::TabStops;
            FAssociate->SetParaFormat(para);
            break;
        }
    }
    update();
}

// --- mouse ---------------------------------------------------------------------------------------------

void TRichParaFormat::MoveGuide()
{
    if (!FAssociate)
        return;
    if (!FGuide)
        FGuide = new TGuideLine(FAssociate->viewport());
    // The band's left edge corresponds to x = 0 in the viewport: with the band at 20, a drag
    // position of 68 puts the line at 48.
    FGuide->setGeometry(FDragPos - FBand.left(), 0, 1, FAssociate->viewport()->height());
    FGuide->show();
    FGuide->raise();
}

void TRichParaFormat::EndGuide()
{
    if (FGuide)
        delete FGuide.data();
}

void TRichParaFormat::mousePressEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x() + FScrollOffset, y = event->position().toPoint().y();
    const Qt::MouseButton button = event->button();
    const QPoint at(x, y);
    FDragMode = dmNone;
    if (Usable()) {
        // The order decides where regions overlap: the box and the indent markers come before the
        // tab area. FDragPos starts at the marker's own position, so a press without a move does
        // not shift it.
        if (FBoxRegion.contains(at)) {
            FDragMode = dmHangingBox;
            FDragPos = FHangX;
        } else if (FFirstRegion.containsPoint(at, Qt::OddEvenFill)) {
            FDragMode = dmFirstLine;
            FDragPos = FFirstX;
        } else if (FHangRegion.containsPoint(at, Qt::OddEvenFill)) {
            FDragMode = dmHanging;
            FDragPos = FHangX;
        } else if (FRightRegion.containsPoint(at, Qt::OddEvenFill)) {
            FDragMode = dmRight;
            FDragPos = FRightX;
        } else if (FTabArea.contains(at)) {
            FSelectedTab = -1;
            for (size_t i = 0; i < FTabs.size(); ++i)
                if (FTabs[i].Hit.contains(at)) {
                    FSelectedTab = int(i);
                    break;
                }
            if (FSelectedTab < 0) {
                FDragPos = SnapPosition(x);
                if (FTabs.size() >= size_t(RichMaxTabStops)) {
                    // A paragraph holds no more tab stops: the click adds none.
                    emit OnMouseDown(button, event->modifiers(), x, y);
                    return;
                }
                // The menu opens before the tab is added, so the choice applies to it. FDragMode
                // is still dmNone then, and a repaint meanwhile reads FTabs anew, which would lose
                // a tab not yet written.
                if (button == Qt::RightButton)
                    OpenPopup(FDragPos);
                TTabMarker tab;
                tab.X = FDragPos;
                tab.Kind = FNewKind;
                tab.Leader = FNewLeader;
                SetTabHit(tab);
                FTabs.push_back(tab);
                FSelectedTab = int(FTabs.size()) - 1;
                // No drag follows a right click, so the new tab is written at once. With the other
                // buttons it exists only in FTabs until the release.
                if (button == Qt::RightButton) {
                    SortTabs();
                    WriteTabs();
                    FSelectedTab = -1;
                    update();
                    return;
                }
                update();
                // update only queues the paint, so the mode is set by the time it runs and the new
                // tab is not replaced by the paragraph's list.
                FDragMode = dmTab;
            } else if (button == Qt::RightButton) {
                OpenPopup(FTabs[size_t(FSelectedTab)].X);
                return;
            } else {
                TTabMarker& tab = FTabs[size_t(FSelectedTab)];
                FDragPos = tab.X;
                if (button == Qt::MiddleButton) {
                    // The middle button steps through the kinds, 3 going back to 0; like a drag,
                    // the change is written at the release.
                    tab.Kind = (tab.Kind + 1) % 4;
                    update();
                }
                FDragMode = dmTab;
            }
        }
    }
    // While the button is held, Qt sends the moves and the release to the ruler.
    if (FDragMode != dmNone)
        MoveGuide();
    emit OnMouseDown(button, event->modifiers(), x, y);
}

void TRichParaFormat::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x() + FScrollOffset, y = event->position().toPoint().y();
    if (FDragMode != dmNone) {
        int a = SnapPosition(x);
        const int half = Resolution() / 2;
        const int bandRight = FBand.left() + FBand.width();
        if (FDragMode == dmFirstLine || FDragMode == dmHanging || FDragMode == dmHangingBox) {
            // The left markers stay more than half an inch from the right one, else the drag keeps
            // its last position. At 96 pixels per inch with FRightX = 500, 451 is accepted and 452
            // refused (452 + 48 = 500).
            if (a + half >= FRightX)
                a = FDragPos;
        } else if (FDragMode == dmRight) {
            // The band's end is not a scale mark, so snapping could not reach it; a mouse beyond
            // it therefore sets it directly. Elsewhere the same half inch is kept to the further
            // of the two left markers.
            if (x > bandRight)
                a = bandRight;
            else if (std::max(FFirstX, FHangX) >= a - half)
                a = FDragPos;
        }
        // A tab is handled even when its snapped position is unchanged, since the mouse may have
        // left or entered the tab area vertically.
        if (a != FDragPos || FDragMode == dmTab) {
            FDragPos = a;
            switch (FDragMode) {
            case dmFirstLine: FFirstX = a; break;
            case dmHanging: FHangX = a; break;
            case dmHangingBox:
                // The box moves both markers by the same distance, so the first line has to be
                // shifted while FHangX still has its old value. From 60 and 40, a drag to 50 gives
                // 70 and 50.
                FFirstX += a - FHangX;
                FHangX = a;
                break;
            case dmRight: FRightX = a; break;
            case dmTab:
                if (FSelectedTab >= 0 && size_t(FSelectedTab) < FTabs.size()) {
                    TTabMarker& tab = FTabs[size_t(FSelectedTab)];
                    if (FTabArea.contains(QPoint(x, y))) {
                        tab.X = a;
                        SetTabHit(tab);
                    } else {
                        // The entry itself stays, so FSelectedTab remains valid and the tab
                        // reappears when the mouse comes back.
                        tab.X = -1;
                    }
                }
                break;
            default: break;
            }
            update();
            MoveGuide();
        }
    }
    emit OnMouseMove(event->modifiers(), x, y);
}

void TRichParaFormat::mouseReleaseEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x() + FScrollOffset, y = event->position().toPoint().y();
    if (FDragMode != dmNone && FAssociate) {
        EndGuide();
        const int left = FBand.left();
        TRichParaRecord para;
        switch (FDragMode) {
        case dmFirstLine:
            para.Mask = RichParaMask::StartIndent | RichParaMask::Offset;
            // The offset is worked out anew so that the other lines stay where they are. At 96
            // pixels per inch, with the first line dropped 48 pixels from the left and the others
            // at 24, StartIndent is 720 and Offset 360 - 720 = -360.
            para.StartIndent = Tw(FDragPos - left);
            para.Offset = Tw(FHangX - left) - para.StartIndent;
            break;
        case dmHanging:
            para.Mask = RichParaMask::Offset;
            // Only the offset changes, so the first line stays in place.
            para.Offset = Tw(FDragPos - FFirstX);
            break;
        case dmHangingBox:
            para.Mask = RichParaMask::StartIndent | RichParaMask::Offset;
            // FFirstX - FHangX is the distance the box has kept; added to the drop position it
            // gives the first line's new indent.
            para.StartIndent = Tw(FDragPos + FFirstX - left - FHangX);
            para.Offset = Tw(FDragPos - left) - para.StartIndent;
            break;
        case dmRight:
            para.Mask = RichParaMask::RightIndent;
            // The right indent counts inwards from the band's right edge, so a marker dropped on
            // that edge gives 0.
            para.RightIndent = Tw(FAssociate->ClientWidth() + left - FDragPos);
            break;
        case dmTab: {
            // A tab dropped outside the area is removed, and so is one dropped at the position of
            // another; the other tab stays. This also keeps the mark -1 from being written as a
            // position.
            bool remove = !FTabArea.contains(QPoint(x, y));
            if (FSelectedTab >= 0 && size_t(FSelectedTab) < FTabs.size()) {
                const int tabX = FTabs[size_t(FSelectedTab)].X;
                for (size_t i = 0; i < FTabs.size(); ++i)
                    if (int(i) != FSelectedTab && FTabs[i].X == tabX)
                        remove = true;
                if (remove)
                    FTabs.erase(FTabs.begin() + FSelectedTab);
            }
            // The stops are written in ascending order, and the selection ends because its index
            // may now mean another tab.
            SortTabs();
            FSelectedTab = -1;
            para.Mask = RichParaMask::TabStops;
            para.TabCount = std::int16_t(std::min<size_t>(FTabs.size(), RichMaxTabStops));
            for (int i = 0; i < para.TabCount; ++i)
                para.Tabs[size_t(i)] = RichTabEntry(Tw(FTabs[size_t(i)].X - left), FTabs[size_t(i)].Kind & 0x7F,
                                                    FTabs[size_t(i)].Leader & 0x7F);
            break;
        }
        default: break;
        }
        // The drag ends before the record is written, so a paint from here on shows what the
        // editor really holds.
        FDragMode = dmNone;
        FAssociate->SetParaFormat(para);
        update();
    } else if (FDragMode != dmNone) {
        // Reached when the editor went away during the drag: there is nothing to write to, so only
        // the guide and the mode are cleared.
        EndGuide();
        FDragMode = dmNone;
    }
    emit OnMouseUp(event->button(), event->modifiers(), x, y);
}
