#include "dialogs/line/DlgFeldLinie.h"

#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "fields/FeldLinie.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char* const PatternKindNames[7] = {"mtKeins",    "mtRechteck", "mtOval",    "mtRaute",
                                         "mtSechseck", "mtSchraeg1", "mtSchraeg2"};

TZanPanel* NewPanel(QWidget* parent, const char* name)
{
    auto* panel = new TZanPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetBevelOuter(bvNone);
    return panel;
}

} // namespace

TDlgFeldLinie::TDlgFeldLinie(QWidget* parent) : TFieldDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldLinie"));
    setWindowTitle(QStringLiteral("Eigenschaften des Linie-Feldes:"));
    BuildPage();
    AddPositionPage(false);
}

TFeldLinie& TDlgFeldLinie::Line() const
{
    return static_cast<TFeldLinie&>(*Field());
}

void TDlgFeldLinie::BuildPage()
{
    TCheckTabSheet* page = AddPage("TSLinie", QStringLiteral("Eigenschaften der Linie"), 25);
    TPageBuilder b(Binder(), page);
    b.Radios(
        QStringLiteral("Art:"),
        {{"RBRahmen", QStringLiteral("Rahmen"), laRahmen},
         {"RBHLinie", QStringLiteral("Horizontal"), laHorizontal},
         {"RBVLinie", QStringLiteral("Vertikal"), laVertikal}},
        [this] { return int(Line().Kind); }, [this](int kind) { Line().Kind = std::uint8_t(kind); });
    b.Float(
        {"FIDicke", QStringLiteral("Dicke: "), QStringLiteral("mm"), 0, 50.0, 1, 1},
        [this] { return Line().Thickness / 10.0; },
        [this](double mm) { Line().Thickness = std::int32_t(std::nearbyint(mm * 10)); });
    b.Check(
        "CBOhneHintergrund", QStringLiteral("Ohne Hintergrund"), [this] { return !Line().WithBackground; },
        [this](bool without) {
            Line().WithBackground = !without;
            RepaintPatternList();
        });
    auto* colours = new QGroupBox(QStringLiteral(" Linie / Hintergrund: "), page);
    TPageBuilder(Binder(), colours)
        .Blend(
            "CBFarbe", QString(), [this] { return Line().LineColors; },
            [this](const TBlendRec& rec) {
                Line().LineColors = rec;
                if (Line().PatternOn)
                    RepaintPatternList();
            });
    b.Widget(colours);

    FCBMuster = b.Check(
        "CBMuster", QStringLiteral("Muster:"), [this] { return Line().PatternOn; },
        [this](bool on) {
            Line().PatternOn = on;
            ApplyPatternEnabling();
            if (on)
                RepaintPatternList();
        });
    SetHelpContext(FCBMuster, 147);
    FPnMuster = NewPanel(page, "PnMuster");
    TPageBuilder m(Binder(), FPnMuster);
    std::vector<std::pair<QString, int>> kinds;
    for (int kind = 0; kind < 7; ++kind)
        kinds.emplace_back(QLatin1String(PatternKindNames[kind]), kind);
    FCBMusterType = m.Choice(
        "CBMusterType", QString(), kinds, [this] { return int(Line().PatternType); },
        [this](int kind) {
            Line().PatternType = std::uint8_t(kind);
            ApplyPatternEnabling();
        });
    FCBMusterType->SetStyle(csOwnerDrawFixed);
    FCBMusterType->SetItemHeight(22);
    FCBMusterType->setMinimumWidth(220);
    FCBMusterType->OnDrawItem = [this](QObject*, QPainter& canvas, int index, const QRect& rect,
                                       TOwnerDrawState state) {
        if (index >= 0)
            DrawPatternItem(canvas, index, rect, state & odSelected);
    };
    m.Blend(
        "CBMusterFarbe", QStringLiteral("Farben:"), [this] { return Line().PatternColors; },
        [this](const TBlendRec& rec) {
            Line().PatternColors = rec;
            RepaintPatternList();
        });
    m.Int(
        {"IIMusterDicke", QStringLiteral("Dicke in % der Linien-Dicke:"), QString(), 10, 1000, 1, 0},
        [this] { return int(Line().PatternThickness); },
        [this](int percent) {
            Line().PatternThickness = percent;
            RepaintPatternList();
        });
    FPnMuster2 = NewPanel(FPnMuster, "PnMuster2");
    TPageBuilder m2(Binder(), FPnMuster2);
    m2.Grid()->setContentsMargins(0, 0, 0, 0);
    m2.Int(
        {"IIMusterLaenge", QStringLiteral("Länge in % der Muster-Dicke:"), QString(), 10, 400, 1, 0},
        [this] { return int(Line().PatternLength); },
        [this](int percent) {
            Line().PatternLength = percent;
            RepaintPatternList();
        });
    m2.Int(
        {"IIMusterAbstand", QStringLiteral("Abstand in % der Muster-Dicke:"), QString(), 10, 400, 1, 0},
        [this] { return int(Line().PatternGap); },
        [this](int percent) {
            Line().PatternGap = percent;
            RepaintPatternList();
        });
    m.Widget(FPnMuster2);
    b.Widget(FPnMuster);
    b.Stretch();
    // Enabling the pattern panel enables everything in it: the size panel follows the kind again.
    connect(FPnMuster, &TCustomZanPanel::OnChange, this, [this] {
        if (Field())
            FPnMuster2->SetEnabled(FPnMuster->Enabled() && Line().PatternType != mtKeins);
    });
}

void TDlgFeldLinie::LoadControls()
{
    Binder().Load();
    ApplyPatternEnabling();
}

void TDlgFeldLinie::ApplyPatternEnabling()
{
    FPnMuster->SetEnabled(Line().PatternOn);
    FPnMuster2->SetEnabled(Line().PatternOn && Line().PatternType != mtKeins);
}

void TDlgFeldLinie::RepaintPatternList()
{
    ++FPatternListRepaints;
    FCBMusterType->update();
    if (FCBMusterType->view())
        FCBMusterType->view()->viewport()->update();
}

void TDlgFeldLinie::DrawPatternItem(QPainter& painter, int kind, const QRect& rect, bool selected) const
{
    painter.save();
    painter.fillRect(rect, Qt::white);
    painter.setPen(selected ? Qt::black : Qt::white);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    if (Field()) {
        const QRect inner = rect.adjusted(1, 1, -1, -1);
        const TRect band{inner.left(), inner.top(), inner.right() + 1, inner.bottom() + 1};
        painter.setClipRect(inner);
        Line().DrawPatternSample(painter, band, false, kind, band);
    }
    painter.restore();
}
