/*
 * Runs a modal colour dialog with a palette grid on one page and a colour square, slider and
 * number fields on the other, and hands the result back only on OK. The colour is held as red,
 * green, blue (FR, FG, FB), as hue, saturation, value (FH, FS, FV) and packed in FColor. Whichever
 * input changes, its handler writes one form, derives the others, then refreshes the fields and
 * views. The palette mark is separate state: it is set by grid input and searched anew when a
 * colour is loaded or the grid page returns.
 */
#include "controls/DlgColors.h"

#include "controls/ClassicPaint.h"
#include "controls/ImgButton.h"
#include "controls/InfoLabel.h"
#include "controls/MyButtonControls.h"
#include "controls/NumUpDown.h"
#include "controls/PaintBox.h"
#include "controls/ZanPanel.h"
#include "controls/ZoomTrackBar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The palette as red, green, blue.
constexpr std::uint32_t PaletteRGB[PaletteRows][PaletteColumns] = {
    {0x800000, 0x8B0000, 0xFF0000, 0xFF4500, 0xB22222, 0xDC143C, 0xFF6347, 0xFF7F50, 0xCD5C5C, 0xFA8072, 0xE9967A,
     0xFFA07A, 0xF08080},
    {0xBC8F8F, 0xFFE4E1, 0xFFF0F5, 0x8B4513, 0xA0522D, 0xA52A2A, 0xD2691E, 0xB8860B, 0xCD853F, 0xDAA520, 0xD2B48C,
     0xFFDEAD, 0xF5DEB3},
    {0xFFE4B5, 0xFFE4C4, 0xFFEBCD, 0xFAEBD7, 0xF5F5DC, 0xFAF0E6, 0xFF8000, 0xFF8C00, 0xFFA500, 0xF4A460, 0xFFD700,
     0xF0E68C, 0xFFFF00},
    {0xEEE8AA, 0xFFFACD, 0xFAFAD2, 0xFFEFD5, 0xFFDAB9, 0xFFF8DC, 0xFFFFE0, 0xFFF5EE, 0xFDF5E6, 0xDED887, 0xBDB76B,
     0xBFBF00, 0x808000},
    {0x006400, 0x6B8E23, 0x556B2F, 0x008000, 0x228B22, 0x2E8B57, 0x3CB371, 0x32CD32, 0x9ACD32, 0x90EE90, 0x00FA9A,
     0x98FB98, 0x7CFC00},
    {0x00FF00, 0xADFF2F, 0x7FFF00, 0x00FF7F, 0x7FFF7F, 0x8FBC8B, 0xF0FFF0, 0xE6E6FA, 0xF5FFFA, 0xF0F8FF, 0x008080,
     0x008B8B, 0x5F9EA0},
    {0x20B2AA, 0x66CDAA, 0x48D1CC, 0x40E0D0, 0x00CED1, 0x87CEFA, 0x87CEEB, 0x7FFFD4, 0x00F0F0, 0x00FFFF, 0xAFEEEE,
     0xE0FFFF, 0xF0FFFF},
    {0x191970, 0x000080, 0x00008B, 0x483D8B, 0x0000CD, 0x6A5ACD, 0x4682B4, 0x0000FF, 0x4169E1, 0x7B68EE, 0x6495ED,
     0xADD8E6, 0x1E90FF},
    {0x00BFFF, 0xB0C4DE, 0xB0E0E6, 0x9370DB, 0x8A2BE2, 0x4B0082, 0x800080, 0x8B008B, 0x9932CC, 0x9400D3, 0xBA55D3,
     0xFF00FF, 0xDA70D6},
    {0xEE82EE, 0xDDA0DD, 0xD8BFD8, 0xFFB6C1, 0xFFC0CB, 0xFF69B4, 0xDB7093, 0xFF1493, 0xC71585, 0xDCDCDC, 0xFFFAF0,
     0xF8F8FF, 0xFFFFF0},
    {0x000000, 0x2F4F4F, 0x555555, 0x808080, 0x708090, 0x778899, 0xA9A9A9, 0xC0C0C0, 0xD3D3D3, 0xEEEEEE, 0xF5F5F5,
     0xFFFAFA, 0xFFFFFF},
};

// One picture serves all dialogs. It is built on first use and lives until FreeColorSpacePicture,
// after which references from ColorSpacePicture are invalid.
std::unique_ptr<QImage> SharedColorSpace;

// Grid indexes count cells and gaps alike: even ones are cells of 15 pixels, odd ones gaps of 5.
// 27 columns are a header, 13 colours and the 13 gaps between them; 23 rows are a header, 11
// colours and 11 gaps.
constexpr int GridColumns = 27;
constexpr int GridRows = 23;
constexpr int GridWidth = 14 * 15 + 13 * 5;
constexpr int GridHeight = 12 * 15 + 11 * 5;

// A cell and its gap take 20 pixels together: index 4 starts at 40, and the gap after it, index 5,
// at 55.
int GridOffset(int index)
{
    return index / 2 * 20 + (index % 2 ? 15 : 0);
}
int GridSize(int index)
{
    return index % 2 ? 5 : 15;
}

// The row key of a palette row: "0" to "9", "-" for the last.
QString RowKey(int row)
{
    return row == 10 ? QStringLiteral("-") : QString::number(row);
}

} // namespace

// Any index outside the table, such as the -1 of "no cell marked", gives clNone instead of reading
// past the array.
TColor PaletteColor(int row, int column)
{
    if (row < 0 || row >= PaletteRows || column < 0 || column >= PaletteColumns)
        return clNone;
    const std::uint32_t rgb = PaletteRGB[row][column];
    return RGBToColor(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
}

// Hue runs along x. In the upper half saturation rises from 0 to 254 at full value; in the lower
// half value falls from 255 to 1 at full saturation. PickColor, ColorSpaceCross and PaintSlider
// use the same mapping and have to change together with it.
void CreateColorSpacePicture()
{
    if (SharedColorSpace)
        return;
    auto image = std::make_unique<QImage>(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        const int s = y < 128 ? 2 * y : 255;
        const int v = y < 128 ? 255 : 255 - 2 * (y - 128);
        for (int x = 0; x < 256; ++x) {
            std::uint8_t r, g, b;
            HSVToRGB(std::int16_t(x), std::int16_t(s), std::int16_t(v), r, g, b);
            line[x] = qRgb(r, g, b);
        }
    }
    // Stored only when complete, so the early return above never meets a half-filled picture.
    SharedColorSpace = std::move(image);
}

void FreeColorSpacePicture()
{
    SharedColorSpace.reset();
}

const QImage& ColorSpacePicture()
{
    CreateColorSpacePicture();
    return *SharedColorSpace;
}

int AlphaToPercent(std::uint8_t alpha)
{
    // 256 alpha values share 101 percentages, so the way back is not exact: 127 and 128 both give
    // 50.
    return int(std::nearbyint(double(alpha) / 255 * 100));
}

std::uint8_t PercentToAlpha(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // 50 percent is 127.5, which the default rounding mode takes to the even neighbour 128. The
    // clamp keeps the result within a byte.
    return std::uint8_t(std::nearbyint(double(percent) * 255 / 100));
}

// The inverse of the picture's mapping: s 200 at v 255 lies at y 100, and v 155 at 50 + 128 = 178.
// Below full value s is ignored, so a colour with both under 255 is placed by its value alone.
QPoint ColorSpaceCross(int h, int s, int v)
{
    return QPoint(h, v == 255 ? s / 2 : (255 - v) / 2 + 128);
}

// The same height as the cross, moved down by the 2 pixels at which PaintSlider starts its bar.
int SliderMarkY(int s, int v)
{
    return v == 255 ? s / 2 + 2 : (255 - v) / 2 + 130;
}

// --- the form ------------------------------------------------------------------------------------

TDlgColors::TDlgColors(QWidget* parent) : TModalForm(parent)
{
    setWindowTitle(QStringLiteral("Farben"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(326, 436);

    FPageControl = new QTabWidget(this);
    FPageControl->setGeometry(6, 6, 314, 388);
    FTSStandard = new QWidget;
    FTSErweitert = new QWidget;
    FPageControl->addTab(FTSStandard, QStringLiteral("Standard"));
    FPageControl->addTab(FTSErweitert, QStringLiteral("Erweitert"));
    BuildStandardPage();
    BuildExtendedPage();
    // Connected only after both pages are built: adding the first tab already changes the current
    // page, and PageChanged uses the grid.
    connect(FPageControl, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });

    FBtnOK = new TImgButton(this);
    FBtnOK->SetKind(bkOK);
    FBtnOK->setGeometry(39, 402, 120, 26);
    FBtnCancel = new TImgButton(this);
    FBtnCancel->SetKind(bkCancel);
    FBtnCancel->setGeometry(167, 402, 120, 26);

    // The form sees the keys before its controls.
    const auto children = findChildren<QWidget*>();
    // Runs last because the filter reaches only widgets that exist by now; a control added later
    // would need its own.
    for (QWidget* child : children)
        child->installEventFilter(this);
}

TDlgColors::~TDlgColors() = default;

void TDlgColors::BuildStandardPage()
{
    FDGColors = new TPaintBox(FTSStandard);
    FDGColors->setGeometry(18, 10, GridWidth, GridHeight);
    FDGColors->setFocusPolicy(Qt::StrongFocus);
    FDGColors->OnPaint = [this](QPainter& canvas) { PaintGrid(canvas); };
    FDGColors->OnMouseDown = [this](Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) {
        GridMouseDown(button, at);
    };
    // The first press of the double click has already taken the colour and stored FPressedCell. OK
    // follows only if the second lands in the same colour cell, not in a header, a gap or a
    // neighbour.
    FDGColors->OnDblClick = [this](Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) {
        if (button != Qt::LeftButton)
            return;
        const QPoint cell = GridCellAt(at);
        if (cell == FPressedCell && cell.x() >= 1 && cell.y() >= 1 && cell.x() % 2 == 0 && cell.y() % 2 == 0)
            FBtnOK->click();
    };

    auto* label = new QLabel(QStringLiteral("Ausgewählt:"), FTSStandard);
    label->setGeometry(18, 256, 72, 20);
    FTxtFarbe = new TInfoLabel(FTSStandard);
    FTxtFarbe->setGeometry(92, 255, 201, 22);

    // The order of the pages matters, since the entry points choose by index: 0 is empty, 1 holds
    // the tick box, 2 the opacity slider.
    FNBZusatz = new QStackedWidget(FTSStandard);
    FNBZusatz->setGeometry(8, 284, 294, 70);
    FNBZusatz->addWidget(new QWidget); // "Nichts"
    auto* transparent = new QWidget;
    FCBTransparent = new TMyCheckBox(QStringLiteral("Transparent, d.h. der Hintergrund scheint durch"), transparent);
    FCBTransparent->setGeometry(10, 10, 280, 22);
    // Where the code itself sets the tick, it calls ApplyTransparentState afterwards.
    connect(FCBTransparent, &TMyCheckBox::OnClick, this, [this] { ApplyTransparentState(); });
    FNBZusatz->addWidget(transparent);
    auto* opacity = new QWidget;
    auto* opacityLabel = new QLabel(QStringLiteral("Deckungsgrad\nder Farbe in %:"), opacity);
    opacityLabel->setGeometry(10, 6, 100, 32);
    FTBDeckung = new TZoomTrackBar(opacity);
    FTBDeckung->setGeometry(112, 0, 180, 62);
    FTBDeckung->SetBevelOuter(bvNone);
    FTBDeckung->SetTransparent(true);
    // The slider works in percent; ExecuteAlpha converts from and to the alpha byte.
    FTBDeckung->SetMin(0);
    FTBDeckung->SetMax(100);
    FTBDeckung->SetLineSize(5);
    FTBDeckung->SetPageSize(10);
    FTBDeckung->SetThumbLength(20);
    FTBDeckung->SetTickMarks(tmBottomRight);
    FTBDeckung->SetTickStyle(tsAuto);
    FNBZusatz->addWidget(opacity);
}

void TDlgColors::BuildExtendedPage()
{
    FSpacePanel = new TZanPanel(FTSErweitert);
    FSpacePanel->setGeometry(8, 8, 260, 260);
    FSpacePanel->SetBevelOuter(bvLowered);
    FSpacePanel->SetBevelWidth(2);
    FPBFarbraum = new TPaintBox(FSpacePanel);
    // The bevel of 2 pixels leaves exactly 256 by 256, so a mouse position is a position in the
    // picture without scaling.
    FPBFarbraum->setGeometry(2, 2, 256, 256);
    FPBFarbraum->OnPaint = [this](QPainter& canvas) { PaintColorSpace(canvas); };
    FPBFarbraum->OnMouseDown = [this](Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) {
        if (button == Qt::LeftButton)
            SpaceMouse(at.x(), at.y(), true);
    };
    // FDragging is set only by a left press in the square or the slider, so a move with a button
    // pressed elsewhere changes nothing.
    FPBFarbraum->OnMouseMove = [this](Qt::MouseButton, Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint at) {
        if (FDragging && (buttons & Qt::LeftButton))
            SpaceMouse(at.x(), at.y(), false);
    };
    FPBFarbraum->OnMouseUp = [this](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
        FDragging = false;
        // The cross is grey while dragging and needs a repaint to get its normal colour back.
        FPBFarbraum->update();
    };

    FPBSlider = new TPaintBox(FTSErweitert);
    FPBSlider->setGeometry(274, 8, 25, 260);
    FPBSlider->OnPaint = [this](QPainter& canvas) { PaintSlider(canvas); };
    FPBSlider->OnMouseDown = [this](Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) {
        // Passing FH as x keeps the hue, so the slider changes saturation and value only.
        if (button == Qt::LeftButton)
            SpaceMouse(FH, at.y(), true);
    };
    FPBSlider->OnMouseMove = [this](Qt::MouseButton, Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint at) {
        if (FDragging && (buttons & Qt::LeftButton))
            SpaceMouse(FH, at.y(), false);
    };
    // Copies the handler, so it must already be assigned to the square. Releasing the slider thus
    // ends the drag and repaints the square's cross.
    FPBSlider->OnMouseUp = FPBFarbraum->OnMouseUp;

    static const char* const captions[6] = {"Farbton:", "Sättigung:", "Intensität:", "Rot:", "Grün", "Blau:"};
    // Fields 0 to 2 are hue, saturation and value in the left column, 3 to 5 red, green and blue
    // in the right one; field 4 lands in column 1, row 1. The handlers and update methods rely on
    // these indexes.
    for (int i = 0; i < 6; ++i) {
        const int column = i / 3, row = i % 3;
        auto* label = new QLabel(QString::fromUtf8(captions[i]), FTSErweitert);
        label->setGeometry(column ? 140 : 8, 282 + row * 28, column ? 34 : 62, 20);
        auto* field = new TNumUpDown(FTSErweitert);
        field->setGeometry(column ? 174 : 72, 280 + row * 28, 62, 22);
        field->SetMin(0);
        field->SetMax(255);
        field->SetWrap(false);
        field->SetAutoRange(false);
        field->SetSoundOnError(sndNone);
        field->SetAcceptReturn(false);
        field->SetThousands(false);
        FNUD[i] = field;
    }
    // Same order as the fields. The three RGB fields share a handler because it reads all of them
    // at once.
    const std::array<void (TDlgColors::*)(), 6> handlers = {&TDlgColors::FieldHChanged,   &TDlgColors::FieldSChanged,
                                                            &TDlgColors::FieldVChanged,   &TDlgColors::FieldRGBChanged,
                                                            &TDlgColors::FieldRGBChanged, &TDlgColors::FieldRGBChanged};
    for (int i = 0; i < 6; ++i) {
        const auto handler = handlers[size_t(i)];
        connect(FNUD[i], &TNumUpDown::OnBtnClick, this, [this, handler](TUDBtnType) { (this->*handler)(); });
        connect(FNUD[i], &TNumUpDown::OnExit, this, [this, handler] { (this->*handler)(); });
    }

    auto* newLabel = new QLabel(QStringLiteral("Neu:"), FTSErweitert);
    newLabel->setGeometry(246, 274, 52, 16);
    FShNeu = new TPaintBox(FTSErweitert);
    FShNeu->setGeometry(246, 290, 52, 22);
    auto* oldLabel = new QLabel(QStringLiteral("Aktuell:"), FTSErweitert);
    oldLabel->setGeometry(246, 314, 52, 16);
    FShAkt = new TPaintBox(FTSErweitert);
    FShAkt->setGeometry(246, 330, 52, 22);
    for (TPaintBox* swatch : {FShNeu, FShAkt})
        swatch->OnPaint = [swatch](QPainter& canvas) {
            canvas.fillRect(swatch->rect(), Qt::black);
            // Insetting the fill by one pixel leaves the black below as a frame.
            canvas.fillRect(swatch->rect().adjusted(1, 1, -1, -1), QColorOf(swatch->Color()));
        };
}

// --- entry points --------------------------------------------------------------------------------

bool TDlgColors::Execute(TColor& Color, bool AllowTransparent)
{
    TDlgColors form;
    form.FNBZusatz->setCurrentIndex(AllowTransparent ? 1 : 0);
    form.FCBTransparent->SetChecked(AllowTransparent && Color == clTransparent);
    form.LoadColor(Color);
    // Must follow LoadColor, which shows a transparent colour as white and writes a colour name
    // into the caption; this call puts "Transparent" there when the box is ticked and hides the
    // second page.
    form.ApplyTransparentState();
    if (ShowModalForm(form) != mrOk)
        return false;
    // The tick outweighs the edited colour. On any other result than mrOk the caller's variable
    // stays untouched.
    Color = AllowTransparent && form.FCBTransparent->Checked() ? clTransparent : form.EditedColor();
    return true;
}

bool TDlgColors::ExecuteAlpha(TColor& Color, std::uint8_t& Alpha)
{
    TDlgColors form;
    form.FNBZusatz->setCurrentIndex(2);
    form.FTBDeckung->SetPosition(AlphaToPercent(Alpha));
    form.LoadColor(Color);
    if (ShowModalForm(form) != mrOk)
        return false;
    Color = form.EditedColor();
    // Converted back even if the slider was not moved, so an alpha of 127 comes back as 128.
    Alpha = PercentToAlpha(form.FTBDeckung->Position());
    return true;
}

// --- state -----------------------------------------------------------------------------------------

TColor TDlgColors::EditedColor() const
{
    // The casts keep one byte each, so FR, FG and FB must stay within 0 to 255; the writers take
    // bytes or clamp.
    return RGBToColor(std::uint8_t(FR), std::uint8_t(FG), std::uint8_t(FB));
}

void TDlgColors::LoadColor(TColor color)
{
    // The two special values are no real colours and get a visible substitute; for others the mask
    // keeps the three colour bytes.
    if (color == clTransparent)
        color = clWhite;
    else if (color == clNone)
        color = clBlack;
    else
        color = ColorToRGB(color) & 0xFFFFFF;
    // Set only here, so this swatch keeps showing the starting colour while the other follows the
    // edits.
    FShAkt->SetColor(color);
    SetColor(color);
    SearchPaletteCell();
    // Depends on the search just done: a colour found in the palette opens the grid page, any
    // other the extended page.
    FPageControl->setCurrentWidget(FPaletteColumn >= 0 ? FTSStandard : FTSErweitert);
}

// Takes RGB as the source and derives HSV from it. It leaves the palette mark alone, which callers
// set or search themselves.
void TDlgColors::SetColor(TColor color)
{
    FColor = color & 0xFFFFFF;
    std::uint8_t r, g, b;
    GetRGBValues(FColor, r, g, b);
    FR = r, FG = g, FB = b;
    std::int16_t h, s, v;
    RGBToHSV(r, g, b, h, s, v);
    FH = h, FS = s, FV = v;
    UpdateRGBFields();
    UpdateHSVFields();
    RedrawViews();
}

void TDlgColors::SearchPaletteCell()
{
    // A mark beyond the first row and column that already shows this colour is kept, without a
    // search or repaint.
    if (FPaletteColumn > 0 && FPaletteRow > 0 && PaletteColor(FPaletteRow, FPaletteColumn) == FColor)
        return;
    for (int column = 0; column < PaletteColumns; ++column)
        for (int row = 0; row < PaletteRows; ++row)
            if (PaletteColor(row, column) == FColor) {
                FPaletteColumn = column;
                FPaletteRow = row;
                FDGColors->update();
                return;
            }
    // Both indexes become -1 together; the key handling counts on that when it starts from no
    // cell.
    FPaletteColumn = FPaletteRow = -1;
    FDGColors->update();
}

// The swatch reads FR, FG and FB but the caption reads FColor, so callers must bring both up to
// date first.
void TDlgColors::RedrawViews()
{
    FPBFarbraum->update();
    FShNeu->SetColor(EditedColor());
    FPBSlider->update();
    FTxtFarbe->SetCaption(ColorName(FColor, false));
}

void TDlgColors::UpdateRGBFields()
{
    FNUD[3]->SetValue(FR);
    FNUD[4]->SetValue(FG);
    FNUD[5]->SetValue(FB);
}

void TDlgColors::UpdateHSVFields()
{
    FNUD[0]->SetValue(FH);
    FNUD[1]->SetValue(FS);
    FNUD[2]->SetValue(FV);
}

// y 100 gives saturation 200 at full value; y 178 gives value 255 - 100 = 155 at full saturation.
// The clamps matter when a drag leaves the box: the last row still has value 1, and only from y
// 256 on does it reach 0, black.
void TDlgColors::PickColor(int x, int y)
{
    FH = std::clamp(x, 0, 255);
    if (y < 128) {
        FS = std::clamp(2 * y, 0, 255);
        FV = 255;
    } else {
        FS = 255;
        FV = std::clamp(255 - (2 * y - 256), 0, 255);
    }
    ChangeFromHSV();
    // Done here and not in ChangeFromHSV, whose other callers are the HSV fields themselves.
    UpdateHSVFields();
}

// Expects FH, FS and FV to be set and derives RGB, FColor and the views from them.
void TDlgColors::ChangeFromHSV()
{
    std::uint8_t r, g, b;
    HSVToRGB(std::int16_t(FH), std::int16_t(FS), std::int16_t(FV), r, g, b);
    FR = r, FG = g, FB = b;
    FColor = EditedColor();
    UpdateRGBFields();
    RedrawViews();
}

void TDlgColors::SpaceMouse(int x, int y, bool press)
{
    if (press)
        FDragging = true;
    PickColor(x, y);
}

void TDlgColors::FieldHChanged()
{
    FH = FNUD[0]->Value();
    ChangeFromHSV();
}

void TDlgColors::FieldSChanged()
{
    FS = FNUD[1]->Value();
    // The square only holds colours with saturation or value at 255, so lowering one raises the
    // other: entering saturation 100 at value 80 sets value to 255.
    if (FS < 255) {
        FV = 255;
        FNUD[2]->SetValue(255);
    }
    FH = FNUD[0]->Value();
    ChangeFromHSV();
}

void TDlgColors::FieldVChanged()
{
    FV = FNUD[2]->Value();
    // The mirror of FieldSChanged: a value below 255 forces full saturation.
    if (FV < 255) {
        FS = 255;
        FNUD[1]->SetValue(255);
    }
    FH = FNUD[0]->Value();
    ChangeFromHSV();
}

// Here RGB is the source, so saturation and value may both come out below 255, unlike with the HSV
// fields.
void TDlgColors::FieldRGBChanged()
{
    FR = std::clamp(FNUD[3]->Value(), 0, 255);
    FG = std::clamp(FNUD[4]->Value(), 0, 255);
    FB = std::clamp(FNUD[5]->Value(), 0, 255);
    FColor = EditedColor();
    std::int16_t h, s, v;
    RGBToHSV(std::uint8_t(FR), std::uint8_t(FG), std::uint8_t(FB), h, s, v);
    FH = h, FS = s, FV = v;
    UpdateHSVFields();
    RedrawViews();
}

void TDlgColors::PageChanged(int)
{
    if (FPageControl->currentWidget() != FTSStandard)
        return;
    // Edits on the extended page do not touch the palette mark, so it is searched anew when the
    // grid comes back.
    FColor = EditedColor();
    SearchPaletteCell();
}

void TDlgColors::ApplyTransparentState()
{
    const bool ticked = FCBTransparent->Checked();
    // The tick box sits on the standard page, so ticking it by hand hides a page that is not the
    // current one.
    FPageControl->setTabVisible(FPageControl->indexOf(FTSErweitert), !ticked);
    FTxtFarbe->SetCaption(ticked ? QStringLiteral("Transparent") : ColorName(FColor, false));
    // PaintGrid leaves out the mark while the box is ticked, so the grid has to be repainted.
    FDGColors->update();
}

// --- palette grid ------------------------------------------------------------------------------

QRect TDlgColors::GridCellRect(int column, int row)
{
    return QRect(GridOffset(column), GridOffset(row), GridSize(column), GridSize(row));
}

QPoint TDlgColors::GridCellAt(QPoint at)
{
    if (at.x() < 0 || at.y() < 0 || at.x() >= GridWidth || at.y() >= GridHeight)
        return QPoint(-1, -1);
    // The inverse of GridOffset: 57 / 20 * 2 is 4, and the remainder 17 lies in the gap, giving 5.
    // Callers tell a gap by its odd index.
    auto index = [](int p) { return p / 20 * 2 + (p % 20 >= 15 ? 1 : 0); };
    return QPoint(index(at.x()), index(at.y()));
}

void TDlgColors::PaintGrid(QPainter& canvas)
{
    canvas.fillRect(FDGColors->rect(), QColorOf(clBtnFace));
    canvas.setPen(QColorOf(clBtnText));
    // Steps of 2 visit the cells and skip the gaps, which keep the background.
    for (int row = 0; row < GridRows; row += 2)
        for (int column = 0; column < GridColumns; column += 2) {
            const QRect r = GridCellRect(column, row);
            if (row == 0 && column == 0)
                continue;
            if (row == 0 || column == 0) {
                // Column 2 gives 64 + 1, "A", and column 26 "M"; row 2 gives "0" and row 22 "-".
                // PaletteKey accepts these same characters.
                const QString text = row == 0 ? QString(QChar(char16_t(64 + column / 2))) : RowKey(row / 2 - 1);
                canvas.fillRect(r, QColorOf(clBtnFace));
                canvas.drawText(r, Qt::AlignCenter, text);
                continue;
            }
            const int paletteRow = row / 2 - 1, paletteColumn = column / 2 - 1;
            canvas.fillRect(r, QColorOf(PaletteColor(paletteRow, paletteColumn)));
            // A black frame with a white one inside stays visible on light and dark colours alike.
            // drawRect extends one pixel past the rectangle's size, hence the reduced width and
            // height.
            if (!FCBTransparent->Checked() && paletteRow == FPaletteRow && paletteColumn == FPaletteColumn) {
                canvas.setPen(Qt::black);
                canvas.drawRect(r.adjusted(0, 0, -1, -1));
                canvas.setPen(Qt::white);
                canvas.drawRect(r.adjusted(1, 1, -2, -2));
                // The header of the next row is drawn with this pen, so the text colour must be
                // restored.
                canvas.setPen(QColorOf(clBtnText));
            }
        }
}

void TDlgColors::GridMouseDown(Qt::MouseButton button, QPoint at)
{
    const QPoint cell = GridCellAt(at);
    // Stored before the check, so that a press on a header or gap also replaces the cell a double
    // click is compared with.
    FPressedCell = cell;
    if (button != Qt::LeftButton || cell.x() < 1 || cell.y() < 1 || cell.x() % 2 || cell.y() % 2)
        return;
    // Index 0 is the header, so cell 4 is palette column 1.
    FPaletteColumn = cell.x() / 2 - 1;
    FPaletteRow = cell.y() / 2 - 1;
    SetColor(PaletteColor(FPaletteRow, FPaletteColumn));
    FCBTransparent->SetChecked(false);
    ApplyTransparentState();
    FDGColors->update();
}

// Both palette indexes must be valid; PaletteKey fills in a missing one with 0 before it calls
// this.
void TDlgColors::SetCellColor()
{
    SetColor(PaletteColor(FPaletteRow, FPaletteColumn));
}

bool TDlgColors::PaletteKey(int key, const QString& text)
{
    // On the extended page digits and arrows belong to the number fields.
    if (FPageControl->currentWidget() != FTSStandard)
        return false;
    // Keys without exactly one character give a null character, which fits neither the letters nor
    // the digits and leaves the arrows to be checked by key code.
    const QChar c = text.size() == 1 ? text[0] : QChar();
    const char16_t u = c.toUpper().unicode();
    bool handled = true;
    // A letter moves the mark to that column and keeps the row; a digit or "-" does the reverse.
    if (u >= 'A' && u <= 'M') {
        FPaletteColumn = u - 'A';
        if (FPaletteRow < 0)
            FPaletteRow = 0;
        SetCellColor();
    } else if ((u >= '0' && u <= '9') || u == '-') {
        FPaletteRow = u == '-' ? 10 : u - '0';
        if (FPaletteColumn < 0)
            FPaletteColumn = 0;
        SetCellColor();
    } else if (key == Qt::Key_Left) {
        // At the edge nothing moves, but the key still counts as handled and does not go on to the
        // focused control.
        if (FPaletteColumn > 0) {
            --FPaletteColumn;
            SetCellColor();
        }
    } else if (key == Qt::Key_Up) {
        if (FPaletteRow > 0) {
            --FPaletteRow;
            SetCellColor();
        }
    } else if (key == Qt::Key_Right) {
        if (FPaletteColumn < PaletteColumns - 1) {
            // From no cell at all, -1 and -1, this leads to row 0, column 0.
            if (FPaletteRow < 0)
                FPaletteRow = 0;
            ++FPaletteColumn;
            SetCellColor();
        }
    } else if (key == Qt::Key_Down) {
        if (FPaletteRow < PaletteRows - 1) {
            if (FPaletteColumn < 0)
                FPaletteColumn = 0;
            ++FPaletteRow;
            SetCellColor();
        }
    } else {
        handled = false;
    }
    if (handled)
        FDGColors->update();
    return handled;
}

void TDlgColors::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        TModalForm::keyPressEvent(event);
        return;
    }
    if (PaletteKey(event->key(), event->text()))
        event->accept();
    else
        TModalForm::keyPressEvent(event);
}

bool TDlgColors::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Filtering takes palette keys before the focused child gets them, so the grid reacts
        // wherever the focus is. Combinations with Ctrl or Alt pass through.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && PaletteKey(key->key(), key->text()))
            return true;
    }
    return TModalForm::eventFilter(watched, event);
}

// --- colour space and slider ---------------------------------------------------------------------

void TDlgColors::PaintColorSpace(QPainter& canvas)
{
    canvas.drawImage(0, 0, ColorSpacePicture());
    const QPoint c = ColorSpaceCross(FH, FS, FV);
    // Black is used in the bright upper half, white in the lower half, and grey during a drag.
    const QColor color = FDragging ? QColorOf(0xC0C0C0) : FV == 255 ? QColor(Qt::black) : QColor(Qt::white);
    canvas.setPen(QPen(color, 3, Qt::SolidLine, Qt::FlatCap));
    const int x = c.x(), y = c.y();
    // The four arms run from 3 to 8 pixels off the centre, so the chosen spot itself stays
    // visible.
    canvas.drawLine(x, y - 8, x, y - 3);
    canvas.drawLine(x, y + 3, x, y + 8);
    canvas.drawLine(x - 8, y, x - 3, y);
    canvas.drawLine(x + 3, y, x + 8, y);
}

void TDlgColors::PaintSlider(QPainter& canvas)
{
    canvas.fillRect(FPBSlider->rect(), QColorOf(clBtnFace));
    // Each line shows what a click at that height in the square would give for the current hue;
    // the 2 added to y matches SliderMarkY.
    for (int i = 0; i < 256; ++i) {
        const int s = i < 128 ? std::min(2 * i, 255) : 255;
        const int v = i < 128 ? 255 : std::clamp(255 - (2 * i - 256), 0, 255);
        canvas.setPen(QColorOf(HSVToColor(FH, s, v)));
        canvas.drawLine(4, i + 2, 15, i + 2);
    }
    const int m = SliderMarkY(FS, FV);
    // Three pixels high, so its middle line lies on m.
    QRect mark(1, m - 1, 20, 3);
    FrameLine(canvas, mark, QColorOf(clBtnHighlight), QColorOf(clBtnShadow));
}
