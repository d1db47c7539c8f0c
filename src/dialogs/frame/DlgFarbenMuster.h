#pragma once
// TDlgFarbenMuster ("Verlaufs-Farbmuster bearbeiten ..."): edits the colour sequence of a pattern
// row: its colours (2 to 8, one grid column each, columns can be dragged to a new place), the
// distance between two colours and whether the sequence oscillates. Help context 175.
//
// Contract:
//   - Execute writes colours, distance (mm × 10, rounded) and the flag back only when the editor
//     is left with "&Übernehmen" (6).
//   - "Farbe hinzufügen" appends black, "Farbe einfügen" puts black before the current column;
//     either makes the new colour current and opens the colour dialog for it (cancelled, it
//     stays black). "Farbe entfernen" removes the current colour. Adding and inserting are
//     enabled only below 8 colours, removing only above 2.
//   - The preview is white with a sunken edge; the bands fill it inset by 5 pixels and show the
//     sequence twice.
#include "base/ModalForm.h"
#include "dialogs/common/PageBuilder.h"
#include "fields/frame/FeldRahmen.h"

class QPushButton;
class TFloatInput;
class TFrameGrid;
class TMyCheckBox;
class TPaintBox;
class TZanColorBox;

class TDlgFarbenMuster : public TModalForm {
    Q_OBJECT
public:
    TDlgFarbenMuster(const TColors& colours, std::int32_t distance, bool oscillating, QWidget* parent = nullptr);
    static bool Execute(TColors& colours, std::int32_t& distance, bool& oscillating);

    const TColors& Colours() const { return FColours; }
    bool Oscillating() const;
    std::int32_t Distance() const;
    int CurrentColumn() const { return FCurrent; }
    void SelectColumn(int column);
    void AddColour();
    void InsertColour();
    void RemoveColour();
    void MoveColour(int from, int to);
    TFrameGrid* Grid() const { return FDGFarben; }
    TPaintBox* Preview() const { return FPBVorschau; }

private:
    void Refresh();
    void ChooseCurrentColour();

    TColors FColours;
    int FCurrent = 0;
    TControlBinder FBinder;
    TFrameGrid* FDGFarben = nullptr;
    TZanColorBox* FCBFarbe = nullptr;
    TFloatInput* FFIAbstand = nullptr;
    TMyCheckBox* FCBOszilierend = nullptr;
    QPushButton* FBtnHinzufuegen = nullptr;
    QPushButton* FBtnEinfuegen = nullptr;
    QPushButton* FBtnEntfernen = nullptr;
    TPaintBox* FPBVorschau = nullptr;
};
