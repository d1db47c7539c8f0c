/*
 * Lets the user edit one edge pattern, a profile of nine segments with two bumps, in a modal
 * dialog. The dialog works on its own copy, FRow, and Execute hands it back only after
 * confirmation. Most controls read and write FRow through the binder; the eight segment
 * percentages are wired by hand, because their sum is limited and the ninth segment is the
 * remainder. Changes lead to Repaint, which refreshes the sample and, where type or slopes
 * changed, the diagram and flank lists too. The diagram and the flank pictures are drawn with the
 * same path builder.
 */
#include "dialogs/frame/DlgRahmenMuster.h"

#include "base/QlxCtrl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/PaintBox.h"
#include "dialogs/frame/FrameDialogTools.h"
#include "dialogs/frame/FramePanels.h"
#include "fields/frame/FrameElements.h"
#include "platform/vcl/Forms.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <cmath>
#include <numeric>

namespace {

constexpr int ColumnWidth = 48;
constexpr int DiagramLeft = 12;
constexpr int TopLine = 40, MiddleLine = 75, BottomLine = 110;
constexpr int SegmentInputWidth = 46;
// Wider than a column, 70 against 48, so a list reaches 11 pixels into the columns beside it.
// Flanks stand in every second column, which leaves 26 pixels between two lists.
constexpr int FlankListWidth = 70;
const char* const SegmentNames[8] = {"IntInputA", "IntInputB", "IntInputC", "IntInputD",
                                     "IntInputE", "IntInputF", "IntInputG", "IntInputH"};
const char* const FlankNames[4] = {"CBSteigB", "CBSteigD", "CBSteigF", "CBSteigH"};

// Lines and curves of the edge-pattern builder onto a painter path.
struct TQtPathSink {
    QPainterPath& Path;
    void Lines(const int* xs, const int* ys, int count)
    {
        for (int i = 0; i < count; ++i)
            Path.lineTo(xs[i], ys[i]);
    }
    void Bezier(const int* xs, const int* ys) { Path.cubicTo(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]); }
};

// Screen y grows downwards, so a negative direction means the top level. Direction 0 gives the
// middle.
int LevelOf(int direction, int top, int middle, int bottom)
{
    return direction < 0 ? top : direction > 0 ? bottom : middle;
}

// The profile of a row: nine segments of `step` pixels from x, between the three levels.
QPainterPath Profile(const TRMusterInfo& row, int x, int step, int top, int middle, int bottom)
{
    // All nine segments are equally wide and the percentages do not enter, so this is a scheme of
    // type and slopes only. Level pieces and slopes alternate; in the diagram, type 0 passes the
    // levels 75, 40, 75, 110 and 75.
    QPainterPath path(QPointF(x, middle));
    TQtPathSink sink{path};
    TEdgePatternBuilder<int, TQtPathSink> b{sink, false, middle, 1, x, middle};
    const int first = LevelOf(BumpDirection(row.PatternType, 0), top, middle, bottom);
    const int second = LevelOf(BumpDirection(row.PatternType, 1), top, middle, bottom);
    b.PatternStraight(step, middle);
    b.PatternSlope(row.Slopes[0], step, first);
    b.PatternStraight(step, first);
    b.PatternSlope(row.Slopes[1], step, middle);
    b.PatternStraight(step, middle);
    b.PatternSlope(row.Slopes[2], step, second);
    b.PatternStraight(step, second);
    b.PatternSlope(row.Slopes[3], step, middle);
    b.PatternStraight(step, middle);
    return path;
}

} // namespace

// Gives -1 for a bump upwards and 1 for one downwards. Types 0 and 1 have opposite bumps, 2 and 3
// two alike; another type gives 0, which leaves the profile on the middle line.
int BumpDirection(int type, int bump)
{
    switch (type) {
    case 0: return bump == 0 ? -1 : 1;
    case 1: return bump == 0 ? 1 : -1;
    case 2: return -1;
    case 3: return 1;
    default: return 0;
    }
}

// Creates the controls first and calls Load at the very end, because loading needs every input
// registered with the binder and the label for the remainder in place.
TDlgRahmenMuster::TDlgRahmenMuster(const TRMusterInfo& row, QWidget* parent) : TModalForm(parent), FRow(row)
{
    setObjectName(QStringLiteral("DlgRahmenMuster"));
    setWindowTitle(QStringLiteral("Rahmen-Muster bearbeiten ..."));
    SetHelpContext(this, 174);
    FBinder.OnChange = [this] { Repaint(false); };
    auto* layout = new QVBoxLayout(this);

    TPageBuilder b(FBinder, new QWidget(this), RangeLineEingegebene);
    layout->addWidget(b.Container());
    FDBType = b.Choice(
        "DBType", QStringLiteral("Muster-Typ:"), {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}},
        [this] { return int(FRow.PatternType); },
        [this](int type) {
            FRow.PatternType = std::uint8_t(type);
            Repaint(true);
        });
    FDBType->SetStyle(csOwnerDrawFixed);
    FDBType->SetItemHeight(22);
    FDBType->setMinimumWidth(130);
    FDBType->OnDrawItem = [this](QObject*, QPainter& p, int index, const QRect& r, TOwnerDrawState state) {
        if (index < 0)
            return;
        const bool selected = state & odSelected;
        p.fillRect(r, FDBType->palette().color(selected ? QPalette::Highlight : QPalette::Base));
        DrawTypeItem(p, r, index, FDBType->palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    };
    b.Float(
        {"FILaenge", QStringLiteral("Muster-Länge (in mm):"), QString(), 1, 50, 1, 1},
        [this] { return FRow.PatternLength / 10.0; },
        [this](double mm) { FRow.PatternLength = std::int32_t(std::nearbyint(mm * 10)); });
    b.Check(
        "CBDynamisch", QStringLiteral("Muster-Länge dynamisch ausgleichen"), [this] { return FRow.Dynamic; },
        [this](bool on) { FRow.Dynamic = on; });

    auto* diagram = new TPaintBox(this);
    diagram->setObjectName(QStringLiteral("PnMTypeA"));
    diagram->setFixedSize(DiagramLeft + 9 * ColumnWidth + 150, BottomLine + 40);
    diagram->OnPaint = [this, diagram](QPainter& p) { PaintDiagram(p, diagram->size()); };
    FDiagram = diagram;
    layout->addWidget(diagram);
    TPageBuilder d(FBinder, diagram, RangeLineEingegebene);
    for (int s = 0; s < 8; ++s) {
        const bool flank = s % 2 == 1;
        // Even positions are level pieces, odd ones flanks. Apart from the first segment, values
        // may be negative, so a piece can run backwards. A flank of 150 passes the sum rule only
        // if the other seven add up to -50 or less.
        const int min = s == 0 ? 0 : flank ? -90 : -50;
        const int max = s == 0 ? 50 : flank ? 150 : 70;
        // Wired by hand: a typed value the sum rule refuses is taken back, as a refused step is.
        TIntInput* input = d.Int({SegmentNames[s], QString(), QString(), double(min), double(max), 1, 0});
        // The input has no getter, so this is what fills it when FBinder.Load() runs.
        FBinder.AddLoad([this, input, s] { input->SetValue(FRow.PartPercent[std::size_t(s)]); });
        connect(input, &TCustomInput::OnChangeValue, this, [this, input, s] { SegmentChanged(s, input); });
        input->setParent(diagram);
        input->setFixedSize(SegmentInputWidth, 22);
        input->move(DiagramLeft + s * ColumnWidth + 1, 4);
        // A refused value leaves the input showing the value it had.
        input->OnBeforeChanging = [this, s, input](QObject*, bool& allow, int value) {
            // While loading everything passes, so a stored row is shown as it is, even if its sum
            // would be refused as an entry.
            if (FBinder.Loading() || SegmentAllowed(s, value))
                return;
            allow = false;
            input->SetValue(FRow.PartPercent[std::size_t(s)]);
        };
        FSegments[std::size_t(s)] = input;
    }
    // The ninth segment is a label, not an input: UpdateRest computes it as what the eight others
    // leave of 100.
    FTxt1I = new QLabel(diagram);
    FTxt1I->setObjectName(QStringLiteral("Txt1I"));
    FTxt1I->setGeometry(DiagramLeft + 8 * ColumnWidth + 1, 4, SegmentInputWidth, 22);
    FTxt1I->setAlignment(Qt::AlignCenter);
    auto* percent = new QLabel(QStringLiteral("in % der Muster-Länge"), diagram);
    percent->setGeometry(DiagramLeft + 9 * ColumnWidth + 4, 4, 146, 22);
    for (int h = 0; h < 2; ++h) {
        TFloatInput* input = d.Float(
            {h == 0 ? "FIHoeheO" : "FIHoeheU", QString(), QString(), 0, 10, 0.1, 1},
            [this, h] { return (h == 0 ? FRow.OuterHeight : FRow.InnerHeight) / 10.0; },
            [this, h](double mm) {
                (h == 0 ? FRow.OuterHeight : FRow.InnerHeight) = std::int32_t(std::nearbyint(mm * 10));
            });
        input->setParent(diagram);
        input->move(DiagramLeft + 9 * ColumnWidth + 6, (h == 0 ? TopLine : BottomLine) - 11);
        auto* unit = new QLabel(QStringLiteral("mm"), diagram);
        unit->move(input->x() + input->width() + 4, (h == 0 ? TopLine : BottomLine) - 8);
    }
    std::vector<std::pair<QString, int>> shapes;
    for (int shape = 0; shape <= 10; ++shape)
        shapes.emplace_back(QString(QChar(u'A' + shape)), shape);
    for (int f = 0; f < 4; ++f) {
        TDataComboBox* list = d.Choice(
            FlankNames[f], QString(), shapes, [this, f] { return int(FRow.Slopes[std::size_t(f)]); },
            [this, f](int shape) {
                FRow.Slopes[std::size_t(f)] = std::uint8_t(shape);
                Repaint(true);
            });
        list->setParent(diagram);
        list->SetStyle(csOwnerDrawFixed);
        list->SetItemHeight(24);
        list->setFixedSize(FlankListWidth, 26);
        list->SetDropDownWidth(FlankListWidth);
        list->move(DiagramLeft + (2 * f + 1) * ColumnWidth + (ColumnWidth - FlankListWidth) / 2, BottomLine + 8);
        list->OnDrawItem = [this, list, f](QObject*, QPainter& p, int index, const QRect& r, TOwnerDrawState state) {
            if (index < 0)
                return;
            const bool selected = state & odSelected;
            p.fillRect(r, list->palette().color(selected ? QPalette::Highlight : QPalette::Base));
            const QColor colour = list->palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
            p.setPen(colour);
            p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString(QChar(u'A' + index)));
            const int side = r.height() - 6;
            // The type is read at painting time, so the pictures turn with the bump when the type
            // changes. In an item 24 pixels high the picture is 18 by 18, to the right of the
            // letter.
            DrawFlankItem(p, QRect(r.left() + 16, r.top() + 3, side, side), FRow.PatternType, f, index, colour);
        };
        FFlanks[std::size_t(f)] = list;
    }
    // The builder's grid is not used on the diagram: every piece has its place.
    if (QLayout* grid = diagram->layout())
        delete grid;

    FPaintBox1 = new TPaintBox(this);
    FPaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    FPaintBox1->setFixedSize(360, 60);
    FPaintBox1->OnPaint = [this](QPainter& p) { PaintSample(p, FPaintBox1->size()); };
    layout->addWidget(FPaintBox1, 0, Qt::AlignHCenter);
    layout->addLayout(NewEditorButtons(this, 174));
    Load();
}

bool TDlgRahmenMuster::Execute(TRMusterInfo& row)
{
    TDlgRahmenMuster dialog(row, ActiveForm());
    // With another result the caller's row stays untouched, since the edits went into the dialog's
    // copy.
    if (ShowModalForm(dialog) != 6)
        return false;
    row = dialog.FRow;
    return true;
}

void TDlgRahmenMuster::Load()
{
    FBinder.Load();
    UpdateRest();
}

bool TDlgRahmenMuster::SegmentAllowed(int segment, int value) const
{
    int sum = value;
    for (int s = 0; s < 8; ++s)
        if (s != segment)
            sum += FRow.PartPercent[std::size_t(s)];
    // Replaces the stored value of this segment by the new one in the sum, which must be 6 to 100;
    // the remainder is thus 0 to 94. If the others add up to 80, then 20 is accepted and 21
    // refused.
    return sum > 5 && sum <= 100;
}

void TDlgRahmenMuster::SegmentChanged(int segment, TIntInput* input)
{
    std::int32_t& stored = FRow.PartPercent[std::size_t(segment)];
    const int value = input->Value();
    // Besides loading, this skips values outside the input's range, which leave the stored one as
    // it is, and values that are already stored.
    if (FBinder.Loading() || value == stored || value < input->Min() || value > input->Max())
        return;
    if (!SegmentAllowed(segment, value)) {
        // If this raises the change signal again, the comparison with `stored` above ends the
        // second call.
        input->SetValue(stored);
        return;
    }
    stored = value;
    UpdateRest();
}

void TDlgRahmenMuster::UpdateRest()
{
    const int sum = std::accumulate(FRow.PartPercent.begin(), FRow.PartPercent.end(), 0);
    // Computed from FRow, so the new value must be stored before: a sum of 88 shows 12. The
    // diagram does not depend on the percentages, hence Repaint(false).
    FTxt1I->setText(QString::number(100 - sum));
    Repaint(false);
}

void TDlgRahmenMuster::Repaint(bool diagram)
{
    // Needed when type or slope changes. FDiagram is used without a test and must exist by then,
    // whereas lists and sample box may still be null.
    if (diagram) {
        FDiagram->update();
        for (TDataComboBox* list : FFlanks)
            if (list)
                list->update();
    }
    if (FPaintBox1)
        FPaintBox1->update();
}

void TDlgRahmenMuster::DrawTypeItem(QPainter& painter, const QRect& rect, int type, const QColor& colour)
{
    const int top = rect.top() + 3, middle = rect.top() + rect.height() / 2, bottom = rect.bottom() - 3;
    const int first = LevelOf(BumpDirection(type, 0), top, middle, bottom);
    const int second = LevelOf(BumpDirection(type, 1), top, middle, bottom);
    // End level of each of the nine pieces: flat, slope, bump, slope back, flat, and the same for
    // the second bump. Eight pieces are 10 pixels wide; the last runs on to the right edge.
    const int levels[9] = {middle, first, first, middle, middle, second, second, middle, middle};
    QPainterPath path(QPointF(rect.left() + 2, middle));
    int x = rect.left() + 2;
    for (int piece = 0; piece < 9; ++piece) {
        x = piece < 8 ? x + 10 : rect.right() - 2;
        path.lineTo(x, levels[piece]);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1));
    painter.drawPath(path);
    painter.restore();
}

void TDlgRahmenMuster::DrawFlankItem(QPainter& painter, const QRect& rect, int type, int flank, int shape,
                                     const QColor& colour)
{
    // B and D belong to the first bump, F and H to the second; B and F leave the middle line.
    const int direction = BumpDirection(type, flank / 2);
    const bool out = flank % 2 == 0;
    // `base` is the middle line of the profile, `peak` the top or bottom of its bump. For type 0,
    // D (flank 1) belongs to the upward bump and returns, so it falls from the top to the bottom
    // of the picture; F (flank 2) leaves for the downward bump and falls as well.
    const int base = direction < 0 ? rect.bottom() : rect.top();
    const int peak = direction < 0 ? rect.top() : rect.bottom();
    const int from = out ? base : peak;
    QPainterPath path(QPointF(rect.left(), from));
    TQtPathSink sink{path};
    TEdgePatternBuilder<int, TQtPathSink> b{sink, false, base, 1, rect.left(), from};
    b.PatternSlope(shape, rect.width(), out ? peak : base);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    // Without this a brush left in the painter would fill the area under the curve.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

void TDlgRahmenMuster::PaintDiagram(QPainter& painter, const QSize& size) const
{
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const int right = DiagramLeft + 9 * ColumnWidth;
    painter.setPen(QPen(Qt::blue, 1));
    for (int y : {TopLine, MiddleLine, BottomLine})
        painter.drawLine(DiagramLeft, y, right, y);
    painter.setPen(QPen(Qt::red, 1));
    // Nine columns need ten lines, from x = 12 to 444. The profile is painted afterwards so that
    // it lies over the grid.
    for (int c = 0; c <= 9; ++c)
        painter.drawLine(DiagramLeft + c * ColumnWidth, TopLine - 8, DiagramLeft + c * ColumnWidth, BottomLine + 6);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Profile(FRow, DiagramLeft, ColumnWidth, TopLine, MiddleLine, BottomLine));
    painter.restore();
}

void TDlgRahmenMuster::PaintSample(QPainter& painter, const QSize& size) const
{
    const QRect box(QPoint(0, 0), size);
    qDrawShadePanel(&painter, box, palette(), true, 1);
    // Drawn inside the panel's border of one pixel. The rectangle leaves 10 of the 100 units free
    // above and below: 10 + 80 = 90.
    DrawPatternSample(painter, box.adjusted(1, 1, -1, -1), FRow, 600, 100, TGPRectF{0, 10, 600, 80});
}
