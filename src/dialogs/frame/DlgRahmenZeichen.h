#pragma once
// TDlgRahmenZeichen ("Rahmen-Zeichen festlegen ..."): chooses the character of a symbol frame, its
// face, size and colour. Help context 176.
//
// Contract:
//   - Execute works on its own copy of the record and writes name, size, colour and character
//     back only when left with "&Übernehmen" (6); any other exit leaves the record as it was.
//   - The face list holds the installed symbol faces and "Wingdings" (drawn through its code map
//     where the face is not installed), sorted; the record's face is selected when listed.
//   - The character grid has ten columns and takes the codes 33 to 255 in order, leaving out
//     those the chosen face draws with no width (the glyph the face itself has, not a fallback's;
//     for the mapped "Wingdings" the codes without a symbol). The cell of the chosen character is
//     current; a character the face lacks has no current cell but stays chosen until a cell is
//     clicked.
//   - The preview shows the character eight times in the face, size and colour, on a background
//     that contrasts with the colour. Sizes 0 to 100 points; an entry outside shows this dialog's
//     range message.
#include "base/ModalForm.h"
#include "dialogs/common/PageBuilder.h"
#include "fields/frame/FeldRahmen.h"

#include <QFont>

#include <vector>

class QLabel;
class TCharGrid;
class TDataComboBox;
class TIntInput;
class TZanColorBox;

// The text that draws a character code of the face (symbol codes through the face's map, other
// faces' codes as Windows-1252), and the font that draws it.
QString SymbolCharText(const QString& face, std::uint8_t code);
QFont SymbolCharFont(const QString& face, int points);
// Whether the face draws the code with a width (see the contract).
bool SymbolCharDrawn(const QString& face, std::uint8_t code);

class TDlgRahmenZeichen : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgRahmenZeichen(const TRahmenZeichen& record, QWidget* parent = nullptr);
    ~TDlgRahmenZeichen() override;

    static bool Execute(TRahmenZeichen& record);

    const TRahmenZeichen& Current() const { return FRecord; }
    // The grid: its row count, the codes in cell order, the current cell (-1: none).
    int GridRows() const;
    const std::vector<std::uint8_t>& GridCodes() const { return FCodes; }
    int CurrentCell() const;
    // A user's click on the cell of the code (nothing when the grid lacks it).
    void ClickCode(std::uint8_t code);
    void SelectFace(const QString& face);
    QLabel* Preview() const { return FPnFontPreview; }

private:
    void FillCharGrid();
    void UpdatePreview();

    TRahmenZeichen FRecord;
    std::vector<std::uint8_t> FCodes;
    TControlBinder FBinder;
    TCharGrid* FSGZeichen = nullptr;
    TDataComboBox* FCBFontName = nullptr;
    TZanColorBox* FCBFontColor = nullptr;
    TIntInput* FIIFontSize = nullptr;
    QLabel* FPnFontPreview = nullptr;
};
