/*
 * Runs one cell of the glyph editor: a picture comes in from a glyph or a file, its base line and
 * side edges are dragged with the mouse, and the result goes back into a glyph slot. The three
 * percentages are what is stored; FImageRect and the line positions are pixels derived from them.
 * UpdateImageRect refits the picture and then places the lines, so it has to follow each change of
 * picture, with a repaint after it. While dragging, the flow is reversed: the line moves first and
 * the percentages are computed back from it.
 */
#include "dialogs/graphictext/GraphicsFontsFrame.h"

#include "base/ExtDlg.h"
#include "base/FileStuff.h"
#include "base/ModalForm.h"
#include "controls/ImgButton.h"
#include "controls/PaintBox.h"
#include "controls/ZanPanel.h"
#include "drawing/GdiPStuff.h"
#include "fields/graphictext/GraphicFont.h"
#include "platform/gdiplus/GpImage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

const QStringList TFraGraphicsFonts::DropExtensions = {".wmf", ".emf", ".png", ".jpg", ".jpeg", ".bmp", ".tif"};
QString TFraGraphicsFonts::LastFolder;
const QString TFraGraphicsFonts::OpenFilter = QStringLiteral(
    "Alle (*.tif;*.png;*.jpg;*.jpeg;*.bmp;*.emf;*.wmf)|*.tif;*.zvq;*.png;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|"
    "Tag Image File Format (*.tif)|*.tif|Portable Network Graphics (*.png)|*.png|JPEG-Grafikdatei (*.jpg)|*.jpg|"
    "JPEG-Grafikdatei (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Erweiterte Metadateien (*.emf)|*.emf|"
    "Metadateien (*.wmf)|*.wmf");

namespace {

// Room for the drag handles beside and below the picture. The paint box is 142 by 118 pixels, so
// the picture gets 122 by 108 from (10, 0), and the handles then reach column 141 and row 117, the
// last ones of the box.
constexpr int Margin = 10;
constexpr int PaintTop = 24;

QStringList AskForPictures(QWidget* owner, const QString& folder)
{
    QFileDialog dialog(owner, QStringLiteral("Grafik laden ..."), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    SetFileDialogFilter(dialog, TFraGraphicsFonts::OpenFilter);
    if (ShowModalForm(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

// The file's bytes when it is no larger than the limit; empty otherwise.
QByteArray ReadPicture(const QString& name)
{
    QFile file(name);
    // The size is tested before reading, so an oversized file is not pulled into memory; exactly
    // 67,108,864 bytes still pass. An empty file fails too, because the caller takes an empty
    // array for a failure.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0 || file.size() > TFraGraphicsFonts::MaxPictureFileBytes)
        return {};
    return file.readAll();
}

} // namespace

TFraGraphicsFonts::TChooseFiles TFraGraphicsFonts::ChooseFiles = AskForPictures;

void ShowUnreadablePicture(QWidget* owner, const QString& fileName)
{
    TExtDialog message(owner);
    message.SetTitle(QStringLiteral("Fehlerhafte Grafik!"));
    message.SetInfo({QStringLiteral("Die Datei \"%s\""), QStringLiteral("kann nicht als Grafik gelesen werden.")});
    message.SetDialogType(mtError);
    message.SetBtnSystem({mbOK});
    message.ExecuteFmt({QDir::toNativeSeparators(fileName)});
}

// The clamp keeps at() inside the character set: an index past the end gets the last glyph's
// character, a negative one the first.
TFraGraphicsFonts::TFraGraphicsFonts(int index, QWidget* parent)
    : QWidget(parent), FIndex(index), FChar(GraphicCharset().at(std::clamp(index, 0, GraphicGlyphCount - 1)))
{
    setObjectName(QStringLiteral("FraGraphicsFonts%1").arg(index));
    setFixedSize(CellSize, CellSize);
    FDropFileTarget = new TDropFilesPanel(this);
    FDropFileTarget->setObjectName(QStringLiteral("DropFileTarget"));
    FDropFileTarget->SetAllowedFileExt(DropExtensions);
    FDropFileTarget->setGeometry(0, 0, CellSize, CellSize);
    FLbZeichen = new QLabel(QStringLiteral("Zeichen: %1").arg(FChar), FDropFileTarget);
    FLbZeichen->setObjectName(QStringLiteral("LbZeichen"));
    FLbZeichen->setGeometry(4, 4, 80, 16);
    FBtnDatei = new TImgButton(FDropFileTarget);
    FBtnDatei->setObjectName(QStringLiteral("BtnDatei"));
    FBtnDatei->SetDefaultImages(true);
    FBtnDatei->SetEnabledIndex(35);
    FBtnDatei->setToolTip(QStringLiteral("Grafik laden ..."));
    FBtnDatei->setGeometry(CellSize - 48, 0, 22, 22);
    FBtnLoeschen = new TImgButton(FDropFileTarget);
    FBtnLoeschen->setObjectName(QStringLiteral("BtnLoeschen"));
    FBtnLoeschen->SetDefaultImages(true);
    FBtnLoeschen->SetEnabledIndex(13);
    FBtnLoeschen->setToolTip(QStringLiteral("Grafik entfernen"));
    FBtnLoeschen->setGeometry(CellSize - 24, 0, 22, 22);
    FBtnLoeschen->setEnabled(false);
    FPBZeichen = new TPaintBox(FDropFileTarget);
    FPBZeichen->setObjectName(QStringLiteral("PBZeichen"));
    FPBZeichen->setGeometry(0, PaintTop, CellSize, CellSize - PaintTop);
    // Without tracking, moves would arrive only while a button is held, and MouseMove could
    // neither show a handle's cursor nor notice that a drag has ended.
    FPBZeichen->setMouseTracking(true);
    FPBZeichen->OnPaint = [this](QPainter& canvas) { Paint(canvas); };
    FPBZeichen->OnMouseDown = [this](Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) {
        MouseDown(button, at);
    };
    FPBZeichen->OnMouseMove = [this](Qt::MouseButton, Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint at) {
        MouseMove(buttons, at);
    };
    connect(FBtnDatei, &QPushButton::clicked, this, [this] { BtnDateiClick(); });
    connect(FBtnLoeschen, &QPushButton::clicked, this, [this] { Remove(); });
    connect(FDropFileTarget, &TDropFilesPanel::OnDropFiles, this, [this] { TakeFiles(FDropFileTarget->DroppedFiles); });
    UpdateImageRect();
}

// Defined here because the header only declares TGFCharInfo, and the unique_ptr member needs the
// complete type to delete the picture.
TFraGraphicsFonts::~TFraGraphicsFonts() = default;

// Leaves FChanged alone, since the callers differ: LoadCharInfo starts from unchanged, Remove ends
// as changed. Both refresh the button, the rectangle and the display themselves.
void TFraGraphicsFonts::ClearPicture()
{
    FPictureData.clear();
    FPicture.reset();
    FFileName.clear();
    FDescent = FLeftMargin = FRightMargin = 0;
}

// The cell builds its own TGFCharInfo from the bytes, so later edits stay here until
// StoreCharInfo. A null glyph and one without picture data both end as an empty, unchanged cell.
void TFraGraphicsFonts::LoadCharInfo(const TGFCharInfo* glyph)
{
    ClearPicture();
    FChanged = false;
    if (glyph && !glyph->PictureData().isEmpty()) {
        FChanged = glyph->Changed;
        FFileName = glyph->SourceFileName;
        FDescent = glyph->DescentPercent;
        FLeftMargin = glyph->LeftMarginPercent;
        FRightMargin = glyph->RightMarginPercent;
        FPictureData = glyph->PictureData();
        FPicture = std::make_unique<TGFCharInfo>(FPictureData);
    }
    FBtnLoeschen->setEnabled(HasPicture());
    UpdateImageRect();
    FPBZeichen->update();
}

void TFraGraphicsFonts::StoreCharInfo(std::unique_ptr<TGFCharInfo>& glyph) const
{
    if (FPictureData.isEmpty()) {
        glyph.reset();
        return;
    }
    if (!glyph)
        glyph = std::make_unique<TGFCharInfo>();
    glyph->SetPictureData(FPictureData);
    glyph->SourceFileName = FFileName;
    glyph->Changed = FChanged;
    glyph->DescentPercent = FDescent;
    glyph->LeftMarginPercent = FLeftMargin;
    glyph->RightMarginPercent = FRightMargin;
}

bool TFraGraphicsFonts::LoadFromFile(const QString& name)
{
    QByteArray data = ReadPicture(name);
    if (data.isEmpty())
        return false;
    auto picture = std::make_unique<TGFCharInfo>(data);
    // Up to here only locals are touched. The members are replaced once the picture has a positive
    // size, so a failure keeps the old picture, lines and name.
    if (!(picture->PixelWidth() > 0 && picture->PixelHeight() > 0))
        return false;
    FPictureData = std::move(data);
    FPicture = std::move(picture);
    FDescent = FLeftMargin = FRightMargin = 0;
    FFileName = name;
    FChanged = true;
    FBtnLoeschen->setEnabled(true);
    UpdateImageRect();
    FPBZeichen->update();
    return true;
}

// Three files arriving at cell 5 go out as one list with start 5, for cells 5, 6 and 7. With no
// OnAssignFiles set, the first file loads here.
void TFraGraphicsFonts::TakeFiles(const QStringList& files)
{
    if (files.size() > 1 && OnAssignFiles) {
        OnAssignFiles(files, FIndex);
        return;
    }
    if (!files.isEmpty() && !LoadFromFile(files.first()))
        ShowUnreadablePicture(window(), files.first());
}

void TFraGraphicsFonts::BtnDateiClick()
{
    if (!ChooseFiles)
        return;
    const QStringList files = ChooseFiles(window(), LastFolder);
    if (files.isEmpty())
        return;
    // Remembered before loading, so the next question starts in this folder even when the file
    // turns out unreadable.
    LastFolder = QFileInfo(files.first()).absolutePath();
    TakeFiles(files);
}

bool TFraGraphicsFonts::Remove()
{
    TExtDialog ask(window());
    ask.SetTitle(QStringLiteral("Entfernen?"));
    ask.SetInfo({QStringLiteral("Soll die Grafik für das Zeichen %s"), QStringLiteral("wirklich entfernt werden?")});
    ask.SetDialogType(mtConfirmation);
    ask.SetBtnSystem({mbYes, mbNo});
    ask.SetBtnDefault(2);
    if (ask.ExecuteFmt({QString(FChar)}) != mrYes)
        return false;
    ClearPicture();
    // Removing counts as a change: closing without saving asks first.
    FChanged = true;
    FBtnLoeschen->setEnabled(false);
    UpdateImageRect();
    FPBZeichen->update();
    return true;
}

// --- geometry --------------------------------------------------------------------------------------------------

void TFraGraphicsFonts::UpdateImageRect()
{
    const QRect inner(Margin, 0, FPBZeichen->width() - 2 * Margin, FPBZeichen->height() - Margin);
    FImageRect = inner;
    if (FPicture) {
        const float w = FPicture->PixelWidth();
        const float h = FPicture->PixelHeight();
        if (w > 0 && h > 0) {
            // A picture of 100 by 150 in the area of 122 by 108 is scaled by 0.72 to 72 by 108 and
            // starts at x 35.
            const TGPRectF fitted =
                FitRectF(TGPRectF{0, 0, w, h},
                         TGPRectF{float(inner.x()), float(inner.y()), float(inner.width()), float(inner.height())});
            // Both edges are rounded and the size is their difference: edges at 10.4 and 20.6
            // become 10 and 21, while rounding the width of 10.2 would end the rectangle at 20.
            const int left = int(std::lround(fitted.X));
            const int top = int(std::lround(fitted.Y));
            FImageRect = QRect(left, top, int(std::lround(fitted.X + fitted.Width)) - left,
                               int(std::lround(fitted.Y + fitted.Height)) - top);
        }
    }
    LinesFromPercentages();
}

// For a picture shown 108 by 108 from (17, 0), a descent of 25 puts the base line at 108 - 27 =
// 81, and a left margin of 10 puts the left edge at 17 + 11 = 28. At 0 percent the base line and
// the right edge lie one pixel past the picture.
void TFraGraphicsFonts::LinesFromPercentages()
{
    const QRect& r = FImageRect;
    FBaseY = r.y() + r.height() - int(std::lround(r.height() * FDescent / 100.0));
    FLeftX = r.x() + int(std::lround(r.width() * FLeftMargin / 100.0));
    FRightX = r.x() + r.width() - int(std::lround(r.width() * FRightMargin / 100.0));
}

// The guard avoids a division by zero and keeps the old percentages. Lines sit on whole pixels, so
// at a height of 108 one pixel is about 0.93 percent; a base line at 81 gives 27 * 100 / 108 = 25.
void TFraGraphicsFonts::PercentagesFromLines()
{
    const QRect& r = FImageRect;
    if (r.width() <= 0 || r.height() <= 0)
        return;
    FDescent = float((r.y() + r.height() - FBaseY) * 100.0 / r.height());
    FLeftMargin = float((FLeftX - r.x()) * 100.0 / r.width());
    FRightMargin = float((r.x() + r.width() - FRightX) * 100.0 / r.width());
}

QRect TFraGraphicsFonts::HandleRect(int handle) const
{
    const QRect& r = FImageRect;
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    switch (handle) {
    case 1: return {r.x() - 10, FBaseY - 4, 9, 8};
    case 2: return {right + 1, FBaseY - 4, 9, 8};
    case 3: return {FLeftX - 4, bottom + 1, 8, 9};
    case 4: return {FRightX - 4, bottom + 1, 8, 9};
    default: return {};
    }
}

// The lowest number wins where handles overlap. With all percentages at 0, the base line's left
// handle covers a corner of the left edge's; with both edges dragged to the middle, the left one
// is grabbed and can be pulled back to uncover the right one.
int TFraGraphicsFonts::HandleAt(const QPoint& pos) const
{
    if (!HasPicture())
        return 0;
    for (int handle = 1; handle <= 4; ++handle)
        if (HandleRect(handle).contains(pos))
            return handle;
    return 0;
}

// --- mouse ------------------------------------------------------------------------------------------------------

void TFraGraphicsFonts::MouseDown(Qt::MouseButton button, QPoint at)
{
    if (button != Qt::LeftButton)
        return;
    FGrabbed = HandleAt(at);
    // Keeping the distance between pointer and line stops the line from jumping on the first move:
    // a press at 84 on a base line at 81 stores 3, and a move to 70 then puts the line at 67.
    if (FGrabbed == 1 || FGrabbed == 2)
        FGrabOffset = at.y() - FBaseY;
    else if (FGrabbed == 3)
        FGrabOffset = at.x() - FLeftX;
    else if (FGrabbed == 4)
        FGrabOffset = at.x() - FRightX;
}

void TFraGraphicsFonts::MouseMove(Qt::MouseButtons buttons, QPoint at)
{
    if (!(buttons & Qt::LeftButton)) {
        // A drag ends here, at the first move without the left button; no release handler is
        // attached.
        FGrabbed = 0;
        const int handle = HandleAt(at);
        if (handle == 1 || handle == 2)
            FPBZeichen->setCursor(Qt::SplitVCursor);
        else if (handle == 3 || handle == 4)
            FPBZeichen->setCursor(Qt::SplitHCursor);
        else
            FPBZeichen->unsetCursor();
        return;
    }
    if (FGrabbed == 0)
        return;
    const QRect& r = FImageRect;
    // Both edges share the middle as a limit, so they can meet but not cross. The base line can
    // rise no higher than halfway up the picture.
    const int middleY = r.y() + r.height() / 2;
    const int middleX = r.x() + r.width() / 2;
    if (FGrabbed == 1 || FGrabbed == 2)
        FBaseY = std::clamp(at.y() - FGrabOffset, middleY, r.y() + r.height());
    else if (FGrabbed == 3)
        FLeftX = std::clamp(at.x() - FGrabOffset, r.x(), middleX);
    else
        FRightX = std::clamp(at.x() - FGrabOffset, middleX, r.x() + r.width());
    // The next UpdateImageRect places the lines from the percentages, so without this step it
    // would undo the drag.
    PercentagesFromLines();
    FChanged = true;
    FPBZeichen->update();
}

// --- drawing ----------------------------------------------------------------------------------------------------

void TFraGraphicsFonts::Paint(QPainter& canvas)
{
    canvas.fillRect(FPBZeichen->rect(), palette().color(QPalette::Button));
    if (!FPicture) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(80);
        canvas.setFont(font);
        canvas.setPen(QColor(0x80, 0x80, 0x80));
        canvas.drawText(FImageRect, Qt::AlignCenter, QString(FChar));
        return;
    }
    const QRect& r = FImageRect;
    canvas.fillRect(r, Qt::white);
    {
        const std::unique_ptr<TMyGraphics> graphics = TMyGraphics::CreateCanvas(&canvas, false, true);
        graphics->DrawImage(FPicture->GetImage(),
                            TGPRectF{float(r.x()), float(r.y()), float(r.width()), float(r.height())});
    }
    // The lines invert what lies under them.
    canvas.save();
    canvas.setCompositionMode(QPainter::RasterOp_NotDestination);
    canvas.setPen(QPen(Qt::black, 1));
    // Lines on the far sides are drawn on the picture's last pixels.
    const int baseY = std::min(FBaseY, r.y() + r.height() - 1);
    const int rightX = std::min(FRightX, r.x() + r.width() - 1);
    canvas.drawLine(r.x(), baseY, r.x() + r.width() - 1, baseY);
    canvas.drawLine(FLeftX, r.y(), FLeftX, r.y() + r.height() - 1);
    canvas.drawLine(rightX, r.y(), rightX, r.y() + r.height() - 1);
    // Leaves the inverting mode, which ignores the pen and brush colour; the handles below are to
    // be plain black.
    canvas.restore();
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(Qt::black);
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    // The triangles use the positions before the clamp to the last pixel, as HandleRect does, so
    // what is drawn and what can be grabbed move together.
    canvas.drawPolygon(
        QPolygon({QPoint(r.x() - 1, FBaseY), QPoint(r.x() - 10, FBaseY - 5), QPoint(r.x() - 10, FBaseY + 5)}));
    canvas.drawPolygon(QPolygon({QPoint(right, FBaseY), QPoint(right + 9, FBaseY - 5), QPoint(right + 9, FBaseY + 5)}));
    for (int x : {FLeftX, FRightX})
        canvas.drawPolygon(QPolygon({QPoint(x, bottom), QPoint(x - 5, bottom + 9), QPoint(x + 5, bottom + 9)}));
}
