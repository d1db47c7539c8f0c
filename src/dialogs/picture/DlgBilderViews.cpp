// The picture dialog's pages "Transparent" (with the pipette) and "Original-Bild" (with the crop
// editor).
#include "base/Cursors.h"
#include "controls/CustomInput.h"
#include "controls/ZanColorBox.h"
#include "dialogs/common/DialogTools.h"
#include "dialogs/picture/DlgBilder.h"
#include "controls/PaintBox.h"
#include "drawing/BilderBasis.h"
#include "platform/gdiplus/GpImage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Tells which part of a frame lies under a point: 0 for outside, otherwise 1 to 9 counted row by
// row from the top left, with 5 as the inside. CropMouseMove uses the number to choose the edges
// to drag, ZoneCursor to choose the pointer. The frame must be normalized.
int RectHitZone(const QRect& frame, QPoint at)
{
    // The frame grows by 3 pixels on each side, so the edges can also be caught from slightly
    // outside.
    const QRect outer = frame.adjusted(-3, -3, 3, 3);
    if (!outer.contains(at))
        return 0;
    const int border = 5;
    // The 5-pixel border counts from the grown frame. For a frame from 10 to 109 in both
    // directions, outer runs from 7 to 112, so x below 12 is column 0 and x above 107 is column 2.
    // On a very narrow frame the left side wins because it is tested first.
    const int column = at.x() < outer.left() + border ? 0 : at.x() > outer.right() - border ? 2 : 1;
    const int row = at.y() < outer.top() + border ? 0 : at.y() > outer.bottom() - border ? 2 : 1;
    // In that frame the point (8, 60) has column 0 and row 1, which gives 1 * 3 + 0 + 1 = 4, the
    // left edge.
    return row * 3 + column + 1;
}

namespace {

QSpinBox* ZoomBox(QWidget* parent, const char* name, int max, const QString& hint)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // The lower limit of 1 matters beyond the display: PipetteMove divides by the zoom value that
    // comes from this box.
    box->setRange(1, max);
    box->setToolTip(hint);
    return box;
}

// Opposite corners and opposite edges share a cursor, since they are dragged along the same line.
// Zone 0 falls through to the plain arrow.
Qt::CursorShape ZoneCursor(int zone)
{
    switch (zone) {
    case 1:
    case 9: return Qt::SizeFDiagCursor;
    case 2:
    case 8: return Qt::SizeVerCursor;
    case 3:
    case 7: return Qt::SizeBDiagCursor;
    case 4:
    case 6: return Qt::SizeHorCursor;
    case 5: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

void TDlgBilder::BuildTransparentPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    FCBTransparent = new QCheckBox(QStringLiteral("Transparente Farbe verwenden:"), page);
    FCBTransparent->setObjectName(QStringLiteral("CBTransparent"));
    v->addWidget(FCBTransparent);
    FPnTransparent = new QWidget(page);
    FPnTransparent->setObjectName(QStringLiteral("PnTransparent"));
    v->addWidget(FPnTransparent);
    auto* g = new QGridLayout(FPnTransparent);
    FRBTransAuto = new QRadioButton(QStringLiteral("Automatisch"), FPnTransparent);
    FRBTransAuto->setObjectName(QStringLiteral("RBTransAuto"));
    FRBTransFarbe = new QRadioButton(QStringLiteral("festgelegte Farbe:"), FPnTransparent);
    FRBTransFarbe->setObjectName(QStringLiteral("RBTransFarbe"));
    g->addWidget(FRBTransAuto, 0, 0);
    g->addWidget(FRBTransFarbe, 1, 0);
    FPnTransFarbe = new QWidget(FPnTransparent);
    FPnTransFarbe->setObjectName(QStringLiteral("PnTransFarbe"));
    auto* h = new QHBoxLayout(FPnTransFarbe);
    h->setContentsMargins(0, 0, 0, 0);
    FBtnTransFarbe = new QToolButton(FPnTransFarbe);
    FBtnTransFarbe->setObjectName(QStringLiteral("BtnTransFarbe"));
    FBtnTransFarbe->setCheckable(true);
    FBtnTransFarbe->setText(QStringLiteral("Pipette"));
    FBtnTransFarbe->setToolTip(QStringLiteral("Farbe eines Bild-Pixels als\r\ntransparente Farbe festlegen"));
    FCBTransFarbe = new TZanColorBox(FPnTransFarbe);
    FCBTransFarbe->setObjectName(QStringLiteral("CBTransFarbe"));
    FCBTransFarbe->setToolTip(QStringLiteral("Legt eine transparente Farbe fest"));
    h->addWidget(FBtnTransFarbe);
    h->addWidget(FCBTransFarbe, 1);
    g->addWidget(FPnTransFarbe, 1, 1);
    TPageBuilder b(FBinder, new QWidget(FPnTransparent));
    // The range has to match the slider below, because each control passes its value on to the
    // other.
    FIISchwelle = b.Int({"IISchwelle", QStringLiteral("Schwelle:"), QString(), 0, 255, 1, 0});
    g->addWidget(b.Container(), 2, 0);
    FTBSchwelle = Bar(FPnTransparent, "TBSchwelle", 0, 255, [this](int position) {
        {
            // The number box is updated under the loading flag, so its change handler does not
            // send the value back to the slider.
            TLoadingScope loading(FBinder.LoadingFlag());
            FIISchwelle->SetValue(position);
        }
        FThreshold = position;
        RebuildWorkBitmap();
    });
    g->addWidget(FTBSchwelle, 2, 1);
    // A typed value goes only to the slider; FThreshold is stored and the picture rebuilt in the
    // slider's callback, not here.
    connect(FIISchwelle, &TCustomInput::OnChangeValue, this, [this] {
        if (!FBinder.Loading())
            FTBSchwelle->setValue(FIISchwelle->Value());
    });
    auto* zoom =
        ZoomBox(FPnTransparent, "UDTransZoom", 4, QStringLiteral("Ändert die Vergößerung\r\ndes angezeigten Bildes"));
    FTxtTransZoom = new QLabel(QStringLiteral("1 x"), FPnTransparent);
    FTxtTransZoom->setObjectName(QStringLiteral("TxtTransZoom"));
    g->addWidget(new QLabel(QStringLiteral("Zoom: "), FPnTransparent), 3, 0);
    g->addWidget(zoom, 3, 1);
    g->addWidget(FTxtTransZoom, 3, 2);
    // Zoom affects just the display size, so the work bitmap is not rebuilt.
    connect(zoom, &QSpinBox::valueChanged, this, [this](int value) {
        FTransZoom = value;
        FTxtTransZoom->setText(QStringLiteral("%1 x").arg(value));
        UpdateViewSizes();
    });
    FSBTransparentBild = new QScrollArea(page);
    FSBTransparentBild->setObjectName(QStringLiteral("SBTransparentBild"));
    FPBTransparentBild = NewPictureBox("PBTransparentBild", nullptr);
    FSBTransparentBild->setWidget(FPBTransparentBild);
    v->addWidget(FSBTransparentBild, 1);
    FPBTransparentBild->OnPaint = [this](QPainter& p) {
        p.fillRect(FPBTransparentBild->rect(), QColor(0xC0, 0xC0, 0xC0));
        // The preview starts at (2, 2) and is stretched by the zoom. PipetteMove reverses exactly
        // this mapping, so margin and scale must be changed in both places.
        const QImage shown = TransparentPreview();
        if (!shown.isNull())
            p.drawImage(QRect(2, 2, shown.width() * FTransZoom, shown.height() * FTransZoom), shown);
    };
    FPBTransparentBild->OnMouseMove = [this](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) {
        PipetteMove(at);
    };
    // The pipette follows the pointer without a pressed button; releasing the left button accepts
    // the colour shown at that moment.
    FPBTransparentBild->OnMouseUp = [this](Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
        if (button == Qt::LeftButton && FPipette)
            EndPipette(true);
    };

    // "clicked" reports user actions only, so setting these controls from code does not run the
    // handlers.
    connect(FCBTransparent, &QCheckBox::clicked, this, [this] { TransparentClick(); });
    connect(FRBTransAuto, &QRadioButton::clicked, this, [this] {
        // A running pipette is finished before its panel is disabled; otherwise the mouse would
        // stay grabbed and the button pressed.
        if (FPipette)
            EndPipette(true);
        FPnTransFarbe->setEnabled(false);
        FAutoTrans = true;
        RebuildWorkBitmap();
    });
    connect(FRBTransFarbe, &QRadioButton::clicked, this, [this] {
        // The colour panel follows the outer panel, so it cannot become active while transparency
        // is switched off.
        FPnTransFarbe->setEnabled(FPnTransparent->isEnabled());
        FAutoTrans = false;
        RebuildWorkBitmap();
    });
    connect(FBtnTransFarbe, &QToolButton::toggled, this, [this](bool down) {
        // "toggled" also fires when code changes the button. EndPipette releases it under the
        // loading flag, and this check keeps that from starting another round.
        if (FBinder.Loading())
            return;
        if (down) {
            FPipette = true;
            FPBTransparentBild->setCursor(ScreenCursor(crPipette));
            // Grabbing the mouse makes the box receive moves beyond its own edges, which
            // PipetteMove needs to notice that the pointer has left the picture.
            FPBTransparentBild->grabMouse(ScreenCursor(crPipette));
            UpdateViews();
        } else if (FPipette) {
            EndPipette(true);
        }
    });
    // The chooser is obtained once, while the page is built, and kept inside the handler. A
    // running pipette is closed first, so that two ways of choosing a colour do not overlap.
    FCBTransFarbe->OnBtnClick = [this, choose = ColorChooser()](QObject* sender, TColor& colour, std::uint8_t& alpha,
                                                                bool& changed) {
        if (FPipette)
            EndPipette(true);
        choose(sender, colour, alpha, changed);
        if (changed) {
            // The alpha value is a reference back to the colour box, so box and FTransColor both
            // end up fully opaque.
            alpha = 255;
            FTransColor = MakeARGB(255, colour);
            RebuildWorkBitmap();
        }
    };
}

void TDlgBilder::TransparentClick()
{
    if (FPipette)
        EndPipette(true);
    FTransparent = FCBTransparent->isChecked();
    FPnTransparent->setEnabled(FTransparent);
    // The colour panel needs both conditions: transparency switched on and the fixed colour
    // selected instead of the automatic one.
    FPnTransFarbe->setEnabled(FTransparent && FRBTransFarbe->isChecked());
    // Format entry 4 cannot stay selected together with transparency, so entry 3 takes its place.
    // This happens before the rebuild so that the rebuild already sees the new choice.
    if (FTransparent && FRBFormat[4]->isChecked())
        FRBFormat[3]->setChecked(true);
    RebuildWorkBitmap();
}

void TDlgBilder::PipetteMove(QPoint at)
{
    if (!FPipette)
        return;
    const QRect visible = FSBTransparentBild->viewport()->rect();
    // The box can be larger than the scroll area's window, so the position is also checked there;
    // a pixel scrolled out of view does not count.
    const QPoint inViewport = FPBTransparentBild->mapTo(FSBTransparentBild->viewport(), at);
    // Takes off the 2-pixel margin and the zoom: at zoom 3 the point (14, 8) gives pixel (12 / 3,
    // 6 / 3) = (4, 2).
    const QPoint pixel((at.x() - 2) / FTransZoom, (at.y() - 2) / FTransZoom);
    if (!visible.contains(inViewport) || !FWork || pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= int(FWork->GetWidth())
        || pixel.y() >= int(FWork->GetHeight())) {
        // Outside the picture the mouse is let go so that other controls can be reached, but
        // FPipette stays set and picking resumes when the pointer returns.
        FPBTransparentBild->releaseMouse();
        FPBTransparentBild->unsetCursor();
        // This value marks "no pixel under the pointer"; EndPipette recognises it and restores the
        // earlier colour.
        FCBTransFarbe->SetARGB(0x1FFFFFFF);
        return;
    }
    // Grabbed again on each valid move, since an excursion outside the picture has released it.
    FPBTransparentBild->grabMouse(ScreenCursor(crPipette));
    ARGB colour = 0;
    FWork->GetPixel(pixel.x(), pixel.y(), colour);
    // Full alpha makes the picked colour opaque and also keeps it distinct from the marker, whose
    // alpha is 0x1F.
    FCBTransFarbe->SetARGB(colour | 0xFF000000u);
}

void TDlgBilder::EndPipette(bool commit)
{
    FPipette = false;
    FPBTransparentBild->releaseMouse();
    FPBTransparentBild->unsetCursor();
    if (commit) {
        // If the pointer was last outside the picture, the box gets the stored colour back;
        // otherwise the colour in the box becomes the stored one.
        if (FCBTransFarbe->GetARGB() == 0x1FFFFFFF)
            FCBTransFarbe->SetARGB(FTransColor);
        else
            FTransColor = FCBTransFarbe->GetARGB();
    }
    {
        // Releasing the button would call its toggled handler, which returns at once while the
        // loading flag is set.
        TLoadingScope loading(FBinder.LoadingFlag());
        FBtnTransFarbe->setChecked(false);
    }
    UpdateViews();
}

// --- "Original-Bild" -------------------------------------------------------------------------

void TDlgBilder::BuildOriginalPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Verwenden:"), page));
    FRBBildKomplett = new QRadioButton(QStringLiteral("Komplett"), page);
    FRBBildKomplett->setObjectName(QStringLiteral("RBBildKomplett"));
    FRBBildAusschnitt = new QRadioButton(QStringLiteral("Nur markieren Bereich"), page);
    FRBBildAusschnitt->setObjectName(QStringLiteral("RBBildAusschnitt"));
    row->addWidget(FRBBildKomplett);
    row->addWidget(FRBBildAusschnitt);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Zoom:"), page));
    auto* zoom = ZoomBox(page, "UDOrgZoom", 10, QString());
    FTxtOrgZoom = new QLabel(QStringLiteral("1 x"), page);
    FTxtOrgZoom->setObjectName(QStringLiteral("TxtOrgZoom"));
    row->addWidget(zoom);
    row->addWidget(FTxtOrgZoom);
    v->addLayout(row);
    FSBOriginalBild = new QScrollArea(page);
    FSBOriginalBild->setObjectName(QStringLiteral("SBOriginalBild"));
    FPBOriginalBild = NewPictureBox("PBOriginalBild", nullptr);
    FSBOriginalBild->setWidget(FPBOriginalBild);
    v->addWidget(FSBOriginalBild, 1);
    connect(zoom, &QSpinBox::valueChanged, this, [this](int value) {
        FOrgZoom = value;
        FTxtOrgZoom->setText(QStringLiteral("%1 x").arg(value));
        UpdateViewSizes();
    });
    // Switching between whole picture and marked area changes what goes into the work bitmap,
    // hence the rebuild.
    for (QRadioButton* radio : {FRBBildKomplett, FRBBildAusschnitt})
        connect(radio, &QRadioButton::clicked, this, [this] { RebuildWorkBitmap(); });
    FPBOriginalBild->OnPaint = [this](QPainter& p) { PaintOriginal(p, FPBOriginalBild->size()); };
    FPBOriginalBild->OnMouseDown = [this](Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) {
        CropMouseDown(button, at);
    };
    FPBOriginalBild->OnMouseMove = [this](Qt::MouseButton, Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint at) {
        CropMouseMove(buttons, at);
    };
    // Releasing any button ends the drag, so the crop is put in order whichever button was used.
    FPBOriginalBild->OnMouseUp = [this](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
        CropMouseUp();
    };
}

void TDlgBilder::PaintOriginal(QPainter& painter, const QSize& box)
{
    ShowPictureInPaintBoxRect(painter, box, FPicture.get(), FDrawn, nullptr);
    if (FPicture) {
        // Picture pixels per screen pixel: 800 pixels drawn 400 wide give 2.0. The lower limit of
        // 1 prevents a division by zero when the drawn area is empty. The mouse handlers use the
        // values of the latest paint.
        FScaleX = double(FPicture->GetWidth()) / std::max(1, FDrawn.Right - FDrawn.Left);
        FScaleY = double(FPicture->GetHeight()) / std::max(1, FDrawn.Bottom - FDrawn.Top);
    }
    if (FPicture && FRBBildAusschnitt->isChecked()) {
        // The crop frame as an overlay: drawn afresh with every paint, nothing to erase.
        painter.save();
        // The inverted red pen flips green and blue of what lies below: white turns red, black
        // turns cyan. The frame therefore stands out on light and dark pictures alike.
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        painter.setPen(QPen(Qt::red, 3));
        painter.setBrush(Qt::NoBrush);
        // While a new frame is being dragged its right edge may lie left of its left edge, so it
        // is normalized for drawing.
        painter.drawRect(CropOnScreen().normalized());
        painter.restore();
    }
}

QPoint TDlgBilder::PicturePoint(QPoint at) const
{
    // From screen to picture: with the picture drawn from x = 10 at scale 2.0, x = 60 becomes (60
    // - 10) * 2 = 100.
    return QPoint(int(std::lround((at.x() - FDrawn.Left) * FScaleX)),
                  int(std::lround((at.y() - FDrawn.Top) * FScaleY)));
}

QRect TDlgBilder::CropOnScreen() const
{
    // The reverse of PicturePoint: picture x = 100 goes back to 10 + 100 / 2 = 60. The result may
    // be inverted during a drag, so callers normalize it.
    auto sx = [this](int x) { return FDrawn.Left + int(std::lround(x / FScaleX)); };
    auto sy = [this](int y) { return FDrawn.Top + int(std::lround(y / FScaleY)); };
    return QRect(QPoint(sx(FCrop.Left), sy(FCrop.Top)), QPoint(sx(FCrop.Right), sy(FCrop.Bottom)));
}

void TDlgBilder::CropMouseDown(Qt::MouseButton button, QPoint at)
{
    // Recorded for every button and before the checks, because the next move measures its distance
    // from here.
    FLastPoint = PicturePoint(at);
    if (!FPicture || !FRBBildAusschnitt->isChecked())
        return;
    // The right button starts a new, empty frame at the pointer. The left one needs no setup, as
    // hovering has already put the zone into FZone.
    if (button == Qt::RightButton) {
        FRightDrag = true;
        FCrop = Rect(FLastPoint.x(), FLastPoint.y(), FLastPoint.x(), FLastPoint.y());
        FPBOriginalBild->setCursor(Qt::ClosedHandCursor);
        FPBOriginalBild->update();
    }
}

void TDlgBilder::CropMouseMove(Qt::MouseButtons buttons, QPoint at)
{
    const QPoint point = PicturePoint(at);
    if (!FPicture || !FRBBildAusschnitt->isChecked()) {
        FLastPoint = point;
        return;
    }
    const int w = int(FPicture->GetWidth()), h = int(FPicture->GetHeight());
    if (buttons & Qt::RightButton) {
        // Only the second corner follows the pointer. It may cross the first one; CropMouseUp
        // sorts that out.
        FCrop.Right = point.x();
        FCrop.Bottom = point.y();
    } else if ((buttons & Qt::LeftButton) && FZone != 0) {
        const int dx = point.x() - FLastPoint.x(), dy = point.y() - FLastPoint.y();
        TRect& c = FCrop;
        if (FZone == 5) {
            // Moving keeps the size: a step past a limit is dropped for that axis, while the other
            // axis still moves. With a width of 800 and Right at 800, a step of 6 would reach 806,
            // beyond 805, and is ignored.
            if (c.Left + dx > 0 && c.Right + dx <= w + 5) {
                c.Left += dx;
                c.Right += dx;
            }
            if (c.Top + dy > 0 && c.Bottom + dy <= h + 5) {
                c.Top += dy;
                c.Bottom += dy;
            }
        } else {
            // A corner zone appears in two of these four tests and so moves two edges, while an
            // edge zone moves one. Here the edge stops at the limit instead of dropping the step:
            // with width 100, Right 98 and dx 10 it becomes min(105, 108) = 105.
            if (FZone == 1 || FZone == 4 || FZone == 7)
                c.Left = std::max(1, c.Left + dx);
            if (FZone == 3 || FZone == 6 || FZone == 9)
                c.Right = std::min(w + 5, c.Right + dx);
            if (FZone == 1 || FZone == 2 || FZone == 3)
                c.Top = std::max(1, c.Top + dy);
            if (FZone == 7 || FZone == 8 || FZone == 9)
                c.Bottom = std::min(h + 5, c.Bottom + dy);
        }
    } else if (!buttons) {
        // The zone is determined only while no button is down and stays fixed during a drag, even
        // when the pointer gets ahead of the edge.
        FZone = RectHitZone(CropOnScreen().normalized(), at);
        if (!FRightDrag)
            FPBOriginalBild->setCursor(ZoneCursor(FZone));
    }
    // Updated after each move, so dx and dy are single steps and not the distance from the start
    // of the drag.
    FLastPoint = point;
    FPBOriginalBild->update();
}

void TDlgBilder::CropMouseUp()
{
    FRightDrag = false;
    // Puts the edges back in order after a frame was drawn backwards: from 300 to 120 gives Left
    // 120 and Right 300.
    if (FCrop.Left > FCrop.Right)
        std::swap(FCrop.Left, FCrop.Right);
    if (FCrop.Top > FCrop.Bottom)
        std::swap(FCrop.Top, FCrop.Bottom);
    FPBOriginalBild->unsetCursor();
    // The work bitmap follows once on release; during the drag only the frame is repainted.
    RebuildWorkBitmap();
}
