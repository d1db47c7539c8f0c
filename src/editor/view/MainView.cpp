#include "editor/view/MainView.h"

#include "base/Optionen.h"
#include "controls/ZoomTrackBar.h"
#include "document/DocumentState.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>

#include <algorithm>

bool FollowFieldOnZoom(int zoom, const QRectF& fieldRect, const QRectF& printableArea)
{
    return zoom > MinViewZoom && fieldRect.intersects(printableArea);
}

namespace {

QAction* MakeAction(QObject* parent, const QString& caption, const char* name, bool checkable)
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

} // namespace

TViewActions::TViewActions(QObject* parent) : QObject(parent)
{
    AcAnzeigeVorschau = MakeAction(this, QStringLiteral("&Vorschau"), "AcAnzeigeVorschau", true);
    AcAnzeigeEntwurf = MakeAction(this, QStringLiteral("&Entwurf"), "AcAnzeigeEntwurf", true);
    auto* design = new QActionGroup(this);
    design->addAction(AcAnzeigeVorschau);
    design->addAction(AcAnzeigeEntwurf);
    AcAnzeigeVorschau->setChecked(true);
    AcAnzeigeMarkI = MakeAction(this, QStringLiteral("&Innere Markierungen"), "AcAnzeigeMarkI", true);
    AcAnzeigeLineal = MakeAction(this, QStringLiteral("Lineal"), "AcAnzeigeLineal", true);
    AcAnzeigeMarkB = MakeAction(this, QStringLiteral("&Unbedruckbarer Bereich"), "AcAnzeigeMarkB", true);
    AcAnzeigeSchnittM = MakeAction(this, QStringLiteral("Schnittmarken"), "AcAnzeigeSchnittM", true);
    AcAnzeigeSchnittL = MakeAction(this, QStringLiteral("Schnittlinien"), "AcAnzeigeSchnittL", true);
    AcAnzeigeSerVariabel = MakeAction(this, QStringLiteral("Seriendruck: weitere Daten"), "AcAnzeigeSerVariabel", true);
    AcAnzeigeKassVariabel =
        MakeAction(this, QStringLiteral("Datenquelle: weitere Inhalte"), "AcAnzeigeKassVariabel", true);
    AcAnzeigeFeld = MakeAction(this, QStringLiteral("zum &aktuellen Feld verschieben"), "AcAnzeigeFeld", false);
    AcAnzeigeAktualisieren = MakeAction(this, QStringLiteral("&Aktualisieren"), "AcAnzeigeAktualisieren", false);
    AcAnzeigeAktualisieren->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    AcAnzeigeZoomOpt = MakeAction(this, QStringLiteral("Zoom: Optimal"), "AcAnzeigeZoomOpt", false);
    const std::array<std::pair<const char*, int>, 5> zooms{{{"&Normal (100% Zoom)", 100},
                                                            {"Zoom: 1&50%", 150},
                                                            {"Zoom: &200%", 200},
                                                            {"Zoom: &300%", 300},
                                                            {"Zoom: &400%", 400}}};
    for (size_t i = 0; i < zooms.size(); ++i) {
        MIZoom[i] = new QAction(QString::fromUtf8(zooms[i].first), this);
        MIZoom[i]->setObjectName(QStringLiteral("MIZoom%1").arg(zooms[i].second));
        MIZoom[i]->setData(zooms[i].second);
        connect(MIZoom[i], &QAction::triggered, this, [this, zoom = zooms[i].second] {
            if (OnZoomItem)
                OnZoomItem(zoom);
        });
    }

    for (QAction* a : {AcAnzeigeEntwurf, AcAnzeigeMarkI, AcAnzeigeLineal, AcAnzeigeMarkB, AcAnzeigeSchnittM,
                       AcAnzeigeSchnittL, AcAnzeigeSerVariabel, AcAnzeigeKassVariabel})
        connect(a, &QAction::toggled, this, [this, a](bool checked) { Toggled(a, checked); });
    connect(AcAnzeigeAktualisieren, &QAction::triggered, this, [this] {
        if (OnRepaint)
            OnRepaint();
    });
    connect(AcAnzeigeZoomOpt, &QAction::triggered, this, [this] {
        if (OnZoomOptimal)
            OnZoomOptimal();
    });
    connect(AcAnzeigeFeld, &QAction::triggered, this, [this] {
        if (OnShowCurrentField)
            OnShowCurrentField();
    });
}

void TViewActions::Toggled(QAction* action, bool checked)
{
    // The exclusive pairs: ticking one clears the other.
    if (checked) {
        const std::array<std::pair<QAction*, QAction*>, 2> pairs{
            {{AcAnzeigeSchnittM, AcAnzeigeSchnittL}, {AcAnzeigeSerVariabel, AcAnzeigeKassVariabel}}};
        for (const auto& [first, second] : pairs) {
            if (action == first)
                second->setChecked(false);
            else if (action == second)
                first->setChecked(false);
        }
    }
    if (action == AcAnzeigeEntwurf)
        DraftViewShown = checked;
    if (FLoading)
        return;
    if (action == AcAnzeigeLineal) {
        if (OnRuler)
            OnRuler(checked);
    } else if (OnRepaint) {
        OnRepaint();
    }
}

void TViewActions::LoadFromOptions(bool printersExist)
{
    FLoading = true;
    AcAnzeigeVorschau->setChecked(true);
    DraftViewShown = false;
    AcAnzeigeMarkI->setChecked(true);
    AcAnzeigeMarkB->setEnabled(printersExist);
    AcAnzeigeMarkB->setChecked(OptMarkDruBereich && printersExist);
    AcAnzeigeSchnittM->setChecked(OptMarkSchnittM);
    AcAnzeigeSchnittL->setChecked(OptMarkSchnittL && !OptMarkSchnittM);
    AcAnzeigeSerVariabel->setChecked(OptSDVariabel);
    AcAnzeigeKassVariabel->setChecked(OptDQVariabel && !OptSDVariabel);
    AcAnzeigeLineal->setChecked(OptLineal);
    FLoading = false;
    if (OnRuler)
        OnRuler(OptLineal);
}

void TViewActions::StoreToOptions() const
{
    OptEntwurf = AcAnzeigeEntwurf->isChecked();
    OptMarkInnere = AcAnzeigeMarkI->isChecked();
    OptLineal = AcAnzeigeLineal->isChecked();
    // Without printers the option could not be seen or changed: it stays as the user left it.
    if (AcAnzeigeMarkB->isEnabled())
        OptMarkDruBereich = AcAnzeigeMarkB->isChecked();
    OptMarkSchnittM = AcAnzeigeSchnittM->isChecked();
    OptMarkSchnittL = AcAnzeigeSchnittL->isChecked();
    OptSDVariabel = AcAnzeigeSerVariabel->isChecked();
    OptDQVariabel = AcAnzeigeKassVariabel->isChecked();
}

TMainZoom::TMainZoom(TZoomTrackBar& bar, QLabel& label) : FBar(bar), FLabel(label)
{
    FBar.SetMin(MinViewZoom);
    FBar.SetMax(MaxViewZoom);
    FBar.SetPageSize(50);
    FBar.SetFrequency(50);
    FBar.SetLabels({QStringLiteral("100"), QString(), QStringLiteral("200"), QString(), QStringLiteral("300"),
                    QString(), QStringLiteral("400")});
    FBar.SetPosition(MinViewZoom);
    FLabel.setObjectName(QStringLiteral("TxtZoom"));
    FLabel.setText(QStringLiteral("100%"));
    // Every change shows the position; the end of a scroll applies it.
    QObject::connect(FBar.TrackBar(), &QSlider::valueChanged, &FLabel,
                     [this](int value) { FLabel.setText(QString::number(value) + QLatin1Char('%')); });
    FBar.OnScroll = [this](QObject*, TScrollCode code, int& position) {
        FLabel.setText(QString::number(position) + QLatin1Char('%'));
        if (code == scEndScroll && ApplyZoom)
            ApplyZoom(position);
    };
}

int TMainZoom::Zoom() const
{
    return FBar.Position();
}

void TMainZoom::SetZoom(int zoom)
{
    FBar.SetPosition(std::clamp(zoom, MinViewZoom, MaxViewZoom));
}

void TMainZoom::WindowResized()
{
    const int zoom = FBar.Position();
    if (zoom == MinViewZoom)
        return;
    FBar.SetPosition(MinViewZoom);
    FBar.SetPosition(zoom);
}

void ChangeMainTab(TMainState& state, int index, TMainZoom* zoom, const std::function<void()>& updateEditActions)
{
    if (index < 0 || index >= state.TabCaptions().size())
        return;
    state.SaveViewState();
    state.SelectAreaTab(state.TabArea(index));
    if (zoom)
        zoom->SetZoom(state.SheetView() ? state.SheetViewState().Zoom : state.AreaViewState().Zoom);
    if (updateEditActions)
        updateEditActions();
}
