#pragma once
// TDlgColors: the program's modal colour dialog "Farben". The page "Standard" offers a palette of
// 143 named colours in 11 rows ("0" to "9" and "-") and 13 columns ("A" to "M"), picked by mouse
// or by typing a column letter and a row key; the page "Erweitert" offers a hue/saturation/value
// colour space with a slider and six numeric fields. Execute chooses a colour that may also be
// "transparent", ExecuteAlpha a colour with an opacity in percent. The form lives for one call.
//
// Contract:
//   - Colours are Windows colours (red in the low byte). clTransparent (0x10FFFFFF) loads white,
//     clNone (0x1FFFFFFF) black, system colours their current RGB value. The result is always a
//     plain RGB value, or clTransparent when Execute allowed it and the box is ticked.
//   - A colour found in the palette opens on "Standard" with its cell marked; any other on
//     "Erweitert".
//   - Alpha and percent convert to the nearest whole number, an exact half to the even one
//     (alpha 128 shows 50 %, 50 % gives 128).
//   - Cancel leaves the caller's values alone.
//   - H, S and V run 0..255 (H 255 stands for 360 degrees). Editing through H, S or V keeps the
//     colour on the surface of the colour-space picture (S below 255 only with V 255, V below
//     255 only with S 255); R, G and B reach every colour.
//   - Keys act only on the page "Standard": "a".."m" or "A".."M" choose the column, "0".."9"
//     and "-" the row, the arrows move; each sets the colour of the new cell, and all four arrow
//     keys are consumed even when no move was possible.
#include "base/ModalForm.h"
#include "drawing/ColorStuff.h"

#include <QImage>

#include <cstdint>

class QLabel;
class QStackedWidget;
class QTabWidget;
class TImgButton;
class TInfoLabel;
class TMyCheckBox;
class TNumUpDown;
class TPaintBox;
class TZanPanel;
class TZoomTrackBar;

// The palette: 11 rows and 13 columns.
constexpr int PaletteRows = 11;
constexpr int PaletteColumns = 13;
// The palette colour of a row (0 to 10) and column (0 to 12); clNone outside.
TColor PaletteColor(int row, int column);

// The shared colour-space picture, 256 x 256: rows 0..127 have H = x, S = 2y, V = 255; rows
// 128..255 have H = x, S = 255, V = 255 - 2 (y - 128). Made by the controls' start (or on first
// use) and freed by their end.
const QImage& ColorSpacePicture();
void CreateColorSpacePicture();
void FreeColorSpacePicture();

// Opacity conversions, to the nearest whole number with halves to the even neighbour.
int AlphaToPercent(std::uint8_t alpha);
std::uint8_t PercentToAlpha(int percent);

// Where the cross mark of a colour stands in the colour space.
QPoint ColorSpaceCross(int h, int s, int v);
// The y of the slider mark's middle line.
int SliderMarkY(int s, int v);

class TDlgColors : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgColors(QWidget* parent = nullptr);
    ~TDlgColors() override;

    // Modal runs; true on OK (see the contract).
    static bool Execute(TColor& Color, bool AllowTransparent);
    static bool ExecuteAlpha(TColor& Color, std::uint8_t& Alpha);

    // The state.
    TColor CurrentColor() const { return FColor; }
    // The RGB colour of R, G and B.
    TColor EditedColor() const;
    int R() const { return FR; }
    int G() const { return FG; }
    int B() const { return FB; }
    int H() const { return FH; }
    int S() const { return FS; }
    int V() const { return FV; }
    // -1 when the current colour is not in the palette.
    int PaletteColumn() const { return FPaletteColumn; }
    int PaletteRow() const { return FPaletteRow; }
    bool Dragging() const { return FDragging; }

    // Opening: loads the colour (markers and system colours resolved), fills "Aktuell:", sets
    // the colour, searches its cell and chooses the page.
    void LoadColor(TColor color);
    // The colour of the palette, a key or the loading: R, G, B and H, S, V follow, the fields
    // and the views too.
    void SetColor(TColor color);
    // Keeps a cell that holds the colour, else searches column by column, row by row.
    void SearchPaletteCell();
    // A pick at (x, y) of the colour space; the slider picks at (H, y).
    void PickColor(int x, int y);
    // After the transparent box changed and at opening.
    void ApplyTransparentState();
    // A key of the page "Standard"; true when it was handled (and so consumed).
    bool PaletteKey(int key, const QString& text);

    // The grid: 27 columns and 23 rows; even ones are 15 pixels, odd ones 5 (gaps).
    static QRect GridCellRect(int column, int row);
    // The grid cell under a point, or (-1, -1).
    static QPoint GridCellAt(QPoint at);

    QTabWidget* PageControl() const { return FPageControl; }
    QWidget* StandardPage() const { return FTSStandard; }
    QWidget* ExtendedPage() const { return FTSErweitert; }
    TPaintBox* ColorGrid() const { return FDGColors; }
    TInfoLabel* ColorNameLabel() const { return FTxtFarbe; }
    QStackedWidget* Notebook() const { return FNBZusatz; }
    TMyCheckBox* TransparentBox() const { return FCBTransparent; }
    TZoomTrackBar* OpacityBar() const { return FTBDeckung; }
    TPaintBox* ColorSpace() const { return FPBFarbraum; }
    TPaintBox* Slider() const { return FPBSlider; }
    TNumUpDown* FieldH() const { return FNUD[0]; }
    TNumUpDown* FieldS() const { return FNUD[1]; }
    TNumUpDown* FieldV() const { return FNUD[2]; }
    TNumUpDown* FieldR() const { return FNUD[3]; }
    TNumUpDown* FieldG() const { return FNUD[4]; }
    TNumUpDown* FieldB() const { return FNUD[5]; }
    TPaintBox* NewSwatch() const { return FShNeu; }
    TPaintBox* OldSwatch() const { return FShAkt; }
    TImgButton* OKButton() const { return FBtnOK; }
    TImgButton* CancelButton() const { return FBtnCancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildStandardPage();
    void BuildExtendedPage();
    void PaintGrid(QPainter& canvas);
    void PaintColorSpace(QPainter& canvas);
    void PaintSlider(QPainter& canvas);
    void GridMouseDown(Qt::MouseButton button, QPoint at);
    void SpaceMouse(int x, int y, bool press);
    void SetCellColor();
    void RedrawViews();
    void UpdateRGBFields();
    void UpdateHSVFields();
    void FieldHChanged();
    void FieldSChanged();
    void FieldVChanged();
    void FieldRGBChanged();
    void ChangeFromHSV();
    void PageChanged(int index);

    TColor FColor = 0;
    int FR = 0, FG = 0, FB = 0;
    int FH = 0, FS = 0, FV = 0;
    int FPaletteColumn = -1;
    int FPaletteRow = -1;
    bool FDragging = false;
    QPoint FPressedCell{-1, -1};

    QTabWidget* FPageControl;
    QWidget* FTSStandard;
    QWidget* FTSErweitert;
    TPaintBox* FDGColors = nullptr;
    TInfoLabel* FTxtFarbe = nullptr;
    QStackedWidget* FNBZusatz = nullptr;
    TMyCheckBox* FCBTransparent = nullptr;
    TZoomTrackBar* FTBDeckung = nullptr;
    TZanPanel* FSpacePanel = nullptr;
    TPaintBox* FPBFarbraum = nullptr;
    TPaintBox* FPBSlider = nullptr;
    TNumUpDown* FNUD[6] = {};
    TPaintBox* FShNeu = nullptr;
    TPaintBox* FShAkt = nullptr;
    TImgButton* FBtnOK;
    TImgButton* FBtnCancel;
};
