// The picture cells and the character cells of the picture assignment dialog.
#include "controls/ImgButton.h"
#include "controls/ZanScrollBox.h"
#include "dialogs/graphictext/GraphicFontCharsDlg.h"
#include "dialogs/graphictext/GraphicsFontCharsInfo.h"
#include "drawing/GPImages.h"
#include "fields/graphictext/GraphicFont.h"
#include "platform/gdiplus/GpImage.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

namespace {

const QColor Grey(0x80, 0x80, 0x80);
const QColor Green(0x00, 0x80, 0x00);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Red(0xFF, 0x00, 0x00);
constexpr int Thumb = TGraphicsFontCharsInfo::ThumbnailSize;

// A pen 3 pixels wide covers one pixel on either side of its line, so the rectangle is drawn in.
// For a widget 100 pixels wide the line runs from 1 to 98 and the stroke fills 0 to 99, just
// inside the edge.
void DrawFrame(QPainter& painter, const QRect& rect, const QColor& colour)
{
    painter.setPen(QPen(colour, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
}

void DrawThumbnail(QPainter& painter, const QRect& box, const TGPBitmap* thumbnail)
{
    painter.drawImage(box, thumbnail->Image());
}

void DrawMark(QPainter& painter, const QRect& box, const QString& text, int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    painter.setFont(font);
    painter.setPen(Grey);
    painter.drawText(box, Qt::AlignCenter, text);
}

// The widget's scroll box viewport, if any.
const QWidget* ViewportOf(const QWidget* widget)
{
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (const auto* area = qobject_cast<const QScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            return w;
    return nullptr;
}

} // namespace

// Returns null if the name is no file, the file is empty or too large, or no picture with a width
// and height comes out of it. The size is tested before the glyph is given the name, so an
// oversized file is turned down early.
std::unique_ptr<TGFCharInfo> GlyphFromFile(const QString& name)
{
    const QFileInfo info(name);
    if (!info.isFile() || info.size() <= 0 || info.size() > MaxEncodedImageBytes)
        return nullptr;
    auto glyph = std::make_unique<TGFCharInfo>();
    glyph->SetFileName(name);
    if (glyph->PictureData().isEmpty() || !(glyph->PixelWidth() > 0 && glyph->PixelHeight() > 0))
        return nullptr;
    return glyph;
}

// --- picture cell ------------------------------------------------------------------------------------------------

TFraGraphicFontFile::TFraGraphicFontFile(QWidget* parent) : QWidget(parent)
{
    setFixedSize(CellWidth, CellHeight);
    setFocusPolicy(Qt::ClickFocus);
}

TFraGraphicFontFile::~TFraGraphicFontFile()
{
    if (FInfo && FInfo->Cell == this)
        FInfo->Cell = nullptr;
}

// Shows another info in this cell, which borrows it and does not own it. ClearInfo comes first: it
// undoes the link of the old info and resets the character and the selection, so a reused cell
// starts blank.
void TFraGraphicFontFile::SetInfo(int index, TGraphicsFontCharsInfo* info)
{
    ClearInfo();
    FIndex = index;
    FInfo = info;
    if (FInfo)
        FInfo->Cell = this;
    setObjectName(QStringLiteral("FraGraphicFontFile%1").arg(index));
    update();
}

void TFraGraphicFontFile::ClearInfo()
{
    if (FInfo && FInfo->Cell == this)
        FInfo->Cell = nullptr;
    FInfo = nullptr;
    FAssigned = QChar();
    FSelected = false;
    update();
}

void TFraGraphicFontFile::SetSelected(bool selected)
{
    FSelected = selected;
    update();
}

void TFraGraphicFontFile::SetAssignedChar(QChar ch)
{
    FAssigned = ch;
    update();
}

bool TFraGraphicFontFile::HasThumbnail() const
{
    return FInfo && FInfo->GetThumbnail();
}

// Tells whether some part of the cell's height lies in the viewport; the width is not looked at.
// With a cell height of 120, a top of -119 still counts and -120 does not.
bool TFraGraphicFontFile::IsInView() const
{
    const QWidget* viewport = ViewportOf(this);
    if (!viewport || !parentWidget())
        return false;
    const int top = parentWidget()->mapTo(viewport, pos()).y();
    return top + height() > 0 && top < viewport->height();
}

bool TFraGraphicFontFile::LoadThumbnail()
{
    if (!FInfo || !FInfo->LoadThumbnail())
        return false;
    update();
    return true;
}

QColor TFraGraphicFontFile::FrameColor() const
{
    return FSelected ? Red : !FAssigned.isNull() ? Green : Grey;
}

void TFraGraphicFontFile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    DrawFrame(painter, rect(), FrameColor());
    const QRect box((width() - Thumb) / 2, 8, Thumb, Thumb);
    if (HasThumbnail())
        DrawThumbnail(painter, box, FInfo->GetThumbnail());
    else
        DrawMark(painter, box, QStringLiteral("?"), 40);
    if (!FInfo)
        return;
    painter.setFont(font());
    painter.setPen(Qt::black);
    const QRect name(4, box.bottom() + 3, width() - 8, 16);
    painter.drawText(
        name, Qt::AlignCenter,
        painter.fontMetrics().elidedText(QFileInfo(FInfo->FileName()).fileName(), Qt::ElideMiddle, name.width()));
    if (!FAssigned.isNull()) {
        QFont bold = font();
        bold.setBold(true);
        bold.setPixelSize(16);
        painter.setFont(bold);
        painter.setPen(FSelected ? Red : Green);
        painter.drawText(QRect(4, name.bottom() + 2, width() - 8, 20), Qt::AlignCenter, QString(FAssigned));
    }
}

void TFraGraphicFontFile::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (OnSelect)
        OnSelect(this);
    FPressPos = event->position().toPoint();
    FDragging = false;
}

// The drag is done by hand: Qt sends the moves and the release to the widget where the button went
// down, even when the pointer is over another box. It starts at the platform's drag distance, so a
// shaky click only selects. With a distance of 10, 6 to the right and 4 down are enough.
void TFraGraphicFontFile::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && FInfo && !FDragging
        && (event->position().toPoint() - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
        FDragging = true;
        setCursor(Qt::DragCopyCursor);
    }
}

// The drag state and the cursor are reset before the callback runs, because the drop may open a
// question box. The position is passed in screen coordinates, as the target lies in another
// widget.
void TFraGraphicFontFile::mouseReleaseEvent(QMouseEvent* event)
{
    const bool dragged = FDragging;
    FDragging = false;
    unsetCursor();
    if (dragged && event->button() == Qt::LeftButton && OnDragDrop)
        OnDragDrop(this, event->globalPosition().toPoint());
}

void TFraGraphicFontFile::keyPressEvent(QKeyEvent* event)
{
    if (OnKey && !event->text().isEmpty() && event->text().at(0).isPrint())
        OnKey(event->text());
    else
        QWidget::keyPressEvent(event);
}

// --- character cell ----------------------------------------------------------------------------------------------

TFraGraphicFontChar::TFraGraphicFontChar(int index, QWidget* parent)
    : QWidget(parent), FIndex(index), FChar(GraphicCharset().at(index)), FFrame(Grey)
{
    setObjectName(QStringLiteral("FraGraphicFontChar%1").arg(index));
    setFixedSize(CellWidth, CellHeight);
    FBtnDelete = new TImgButton(this);
    FBtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    FBtnDelete->SetDefaultImages(true);
    FBtnDelete->SetEnabledIndex(12);
    FBtnDelete->setToolTip(QStringLiteral("Entfernt\r\ndie Grafik"));
    FBtnDelete->setGeometry(CellWidth - 26, 4, 22, 22);
    FBtnDelete->setVisible(false);
    // Clear does not call OnChange itself, since TakeFrom uses it too and the dialog then reports
    // the change once.
    connect(FBtnDelete, &QPushButton::clicked, this, [this] {
        Clear();
        if (OnChange)
            OnChange();
    });
}

TFraGraphicFontChar::~TFraGraphicFontChar() = default;

// A picture newly assigned here, owned by FNew, hides the one in FShown, which belongs to the
// font.
TGFCharInfo* TFraGraphicFontChar::Picture() const
{
    return FNew ? FNew.get() : FShown;
}

// Starts the cell afresh with a glyph of the font, or with null for none. A glyph without picture
// data is treated as none. FShown is set before MakeThumbnail and UpdateFrameColor, which both ask
// for the picture through it.
void TFraGraphicFontChar::SetCharInfo(TGFCharInfo* glyph)
{
    FNew.reset();
    FShown = glyph && !glyph->PictureData().isEmpty() ? glyph : nullptr;
    FLinked = nullptr;
    FEmptied = false;
    MakeThumbnail();
    FBtnDelete->setVisible(ShowsPicture());
    UpdateFrameColor();
}

void TFraGraphicFontChar::MakeThumbnail()
{
    FThumbnail.reset();
    TGFCharInfo* picture = Picture();
    if (picture && picture->IsUsable())
        FThumbnail = ImageThumbnail(picture->GetImage(), Thumb, Thumb);
    update();
}

// The font's own glyph stays in FShown behind the new one; the font changes only in TakeNew. The
// caller sets the link to the picture cell afterwards.
void TFraGraphicFontChar::AssignGlyph(std::unique_ptr<TGFCharInfo> glyph)
{
    FNew = std::move(glyph);
    FEmptied = false;
    MakeThumbnail();
    FFrame = Green;
    FBtnDelete->setVisible(true);
    update();
}

void TFraGraphicFontChar::SetLinked(TFraGraphicFontFile* cell)
{
    FLinked = cell;
}

// Moves a picture from another character cell, which must not be this one, because the source is
// emptied. The link is taken over and removed from the source first; otherwise source.Clear would
// wipe the character just written into the picture cell.
void TFraGraphicFontChar::TakeFrom(TFraGraphicFontChar& source)
{
    FLinked = source.FLinked;
    source.FLinked = nullptr;
    if (FLinked)
        FLinked->SetAssignedChar(FChar);
    // A picture not yet taken is moved. One that belongs to the font is copied, as the font must
    // keep its glyph in case the changes are discarded.
    if (source.FNew)
        FNew = std::move(source.FNew);
    else if (source.FShown)
        FNew = std::make_unique<TGFCharInfo>(*source.FShown);
    FEmptied = false;
    source.Clear();
    MakeThumbnail();
    UpdateFrameColor();
    FBtnDelete->setVisible(ShowsPicture());
}

void TFraGraphicFontChar::Clear()
{
    FNew.reset();
    FThumbnail.reset();
    FShown = nullptr;
    FEmptied = true;
    FBtnDelete->setVisible(false);
    FFrame = Grey;
    if (FLinked)
        FLinked->SetAssignedChar(QChar());
    FLinked = nullptr;
    update();
}

QString TFraGraphicFontChar::GetFileName() const
{
    const TGFCharInfo* picture = Picture();
    return picture ? picture->SourceFileName : QString();
}

// Writes this cell's result into the font: a new picture replaces the glyph, an emptied cell
// removes it, and a cell that still has only FShown leaves it alone. FShown may point to a
// replaced glyph afterwards, so Finish follows with SetCharInfo(nullptr).
void TFraGraphicFontChar::TakeNew(TGraphicFont& font)
{
    if (FNew) {
        FNew->Changed = true;
        font.SetGlyph(FIndex, std::move(FNew));
    } else if (!FShown && font.Glyph(FIndex)) {
        // Emptied here: by its delete button or by giving its picture to another character.
        font.SetGlyph(FIndex, nullptr);
    }
    FThumbnail.reset();
}

void TFraGraphicFontChar::DiscardNew()
{
    FNew.reset();
    FThumbnail.reset();
}

// Green means that the picture's file lies in the chosen folder or below it and still exists; blue
// stands for a picture from elsewhere. The folder ends in a slash, so /pics/ does not match
// /pics2/a.png. The disk is asked last, only for names that match.
void TFraGraphicFontChar::UpdateFrameColor()
{
    if (!ShowsPicture()) {
        FFrame = Grey;
    } else {
        const QString name = GetFileName();
        const QString folder = CurrentFolder ? CurrentFolder() : QString();
        FFrame = !folder.isEmpty() && name.startsWith(folder) && QFileInfo::exists(name) ? Green : Blue;
    }
    update();
}

void TFraGraphicFontChar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    DrawFrame(painter, rect(), FFrame);
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(QRect(8, 6, 40, 16), Qt::AlignLeft | Qt::AlignVCenter, QString(FChar));
    const QRect box((width() - Thumb) / 2, 26, Thumb, Thumb);
    if (FThumbnail)
        DrawThumbnail(painter, box, FThumbnail.get());
    else
        DrawMark(painter, box, QString(FChar), 60);
}

void TFraGraphicFontChar::mousePressEvent(QMouseEvent* event)
{
    FPressPos = event->position().toPoint();
    FDragging = false;
}

void TFraGraphicFontChar::mouseMoveEvent(QMouseEvent* event)
{
    // Only a cell that shows a picture has something to give.
    if ((event->buttons() & Qt::LeftButton) && ShowsPicture() && !FDragging
        && (event->position().toPoint() - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
        FDragging = true;
        setCursor(Qt::DragMoveCursor);
    }
}

void TFraGraphicFontChar::mouseReleaseEvent(QMouseEvent* event)
{
    const bool dragged = FDragging;
    FDragging = false;
    unsetCursor();
    if (dragged && event->button() == Qt::LeftButton && OnDragDrop)
        OnDragDrop(this, event->globalPosition().toPoint());
}
