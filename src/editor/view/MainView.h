#pragma once
// What the main window's view menu and zoom bar steer: the view options with the option keys
// that keep them, the zoom bar 100 to 400 % with its label, the zoom commands, and the rule that
// keeps the current field in view when zooming in.
//
// View options (section "Status" of the options): "&Vorschau" / "&Entwurf" (one of the two
// ticked; "Entwurf" true = design view), "&Innere Markierungen" ("Mark-Innere"), "Lineal"
// ("Lineal"), "&Unbedruckbarer Bereich" ("Mark-DruBereich"; enabled only when printers exist and
// ticked only when its option is on and printers exist), "Schnittmarken" / "Schnittlinien"
// ("Mark-SchnittM", "Mark-SchnittL") and "Seriendruck: weitere Daten" / "Datenquelle: weitere
// Inhalte" ("SDVariabel", "DQVariabel"). The last two pairs are exclusive: ticking one clears
// the other, unticking leaves both off. At start design view is off and the inner marks on,
// whatever the options held; the options are written back with the values of the run (the
// unprintable margin's option stays as it was while no printer exists). Each toggle repaints;
// "Lineal" switches the rulers instead.
//
// Zoom bar: minimum 100, maximum 400, page size 50, a tick every 50 with "100", "200", "300" and
// "400" under every second tick; the label shows the position and "%". Setting the position from
// code is the end of a scroll, which applies the zoom.
#include <QObject>
#include <QRectF>

#include <array>
#include <functional>

class QAction;
class QLabel;
class TMainState;
class TZoomTrackBar;

inline constexpr int MinViewZoom = 100;
inline constexpr int MaxViewZoom = 400;

// Whether zooming to zoom keeps the current field in view: above 100 % and when the field's
// rectangle overlaps the printable area of the page (both in sheet units).
bool FollowFieldOnZoom(int zoom, const QRectF& fieldRect, const QRectF& printableArea);

class TViewActions : public QObject {
    Q_OBJECT
public:
    explicit TViewActions(QObject* parent = nullptr);

    QAction* AcAnzeigeVorschau;
    QAction* AcAnzeigeEntwurf;
    QAction* AcAnzeigeMarkI;
    QAction* AcAnzeigeLineal;
    QAction* AcAnzeigeMarkB;
    QAction* AcAnzeigeSchnittM;
    QAction* AcAnzeigeSchnittL;
    QAction* AcAnzeigeSerVariabel;
    QAction* AcAnzeigeKassVariabel;
    QAction* AcAnzeigeFeld;
    QAction* AcAnzeigeAktualisieren;
    QAction* AcAnzeigeZoomOpt;
    // "&Normal (100% Zoom)", "Zoom: 1&50%", "Zoom: &200%", "Zoom: &300%", "Zoom: &400%"; the zoom
    // of each is its data.
    std::array<QAction*, 5> MIZoom;

    // The view options of the start: from the options, design view off and inner marks on.
    void LoadFromOptions(bool printersExist);
    // The ticks into the options (written to the file at the end of the program).
    void StoreToOptions() const;

    // A toggle that needs the layout window painted again; the rulers shown or hidden.
    std::function<void()> OnRepaint;
    std::function<void(bool shown)> OnRuler;
    // A zoom menu item (its zoom), "Zoom: Optimal", "zum &aktuellen Feld verschieben".
    std::function<void(int zoom)> OnZoomItem;
    std::function<void()> OnZoomOptimal;
    std::function<void()> OnShowCurrentField;

private:
    void Toggled(QAction* action, bool checked);
    bool FLoading = false;
};

// The zoom bar and its label.
class TMainZoom {
public:
    TMainZoom(TZoomTrackBar& bar, QLabel& label);

    int Zoom() const;
    // The bar's position := zoom, within 100 and 400; applied as the end of a scroll.
    void SetZoom(int zoom);
    // The layout window changed its size: the position is applied again (through 100 and
    // back; at 100 nothing is applied).
    void WindowResized();

    // The end of a scroll: the layout window takes the zoom.
    std::function<void(int zoom)> ApplyZoom;

private:
    TZoomTrackBar& FBar;
    QLabel& FLabel;
};

// The user chose another tab: the view state of the kind of view being left is kept, the tab's
// area (none: the sheet view) becomes current with its own page and zoom, which the zoom bar
// shows; then the edit actions are updated.
void ChangeMainTab(TMainState& state, int index, TMainZoom* zoom, const std::function<void()>& updateEditActions);
