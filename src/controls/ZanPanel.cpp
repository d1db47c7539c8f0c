/*
 * Paints panels and a group box with bevels by hand and switches their contents on and off.
 * Property setters store the value, then call UpdateMargins where the inner rectangle depends on
 * it and update where the look does. GetFrameRect feeds GetInnerRect, which feeds both the content
 * margins and PaintContent, so its arithmetic has to agree with what PaintFrame draws. Enabling
 * runs from SetEnabled through EnableChildControls to the children, and nested containers carry it
 * on through their own SetEnabled. The check panel ties this to its tick, and the drop panel
 * filters files by extension.
 */
#include "controls/ZanPanel.h"

#include "controls/MyButtonControls.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QStyle>

namespace {

// A one-pixel line from (x1, y1) to (x2, y2), the end point excluded.
void Line(QPainter& painter, int x1, int y1, int x2, int y2, TColor color)
{
    if (x1 == x2 && y1 == y2)
        return;
    // drawLine paints its end point too, so the end is pulled back one step: from x 0 to 5 the
    // pixels 0 to 4 are set.
    const int dx = x2 > x1 ? -1 : x2 < x1 ? 1 : 0;
    const int dy = y2 > y1 ? -1 : y2 < y1 ? 1 : 0;
    painter.setPen(OpaqueQColor(color));
    painter.drawLine(x1, y1, x2 + dx, y2 + dy);
}

// Edge styles of DrawEdge: the outer and inner line, each raised or sunken.
enum : unsigned { BdrRaisedOuter = 1, BdrSunkenOuter = 2, BdrRaisedInner = 4, BdrSunkenInner = 8 };

// One DrawEdge on rect for the chosen edges: the outer line, then the inner line inside it.
void DrawEdge(QPainter& painter, QRect rect, unsigned edge, TBevelEdges edges, TBevelKind kind, bool mono)
{
    struct TLine {
        TColor topLeft, bottomRight;
    };
    // Two entries are enough: of the outer and of the inner pair only one bit counts, raised
    // before sunken.
    TLine lines[2];
    int count = 0;
    auto add = [&](TColor tl, TColor br) { lines[count++] = TLine{tl, br}; };
    const bool soft = kind == bkSoft;
    if (edge & BdrRaisedOuter)
        add(soft ? clBtnHighlight : cl3DLight, cl3DDkShadow);
    else if (edge & BdrSunkenOuter)
        add(soft ? cl3DDkShadow : clBtnShadow, clBtnHighlight);
    if (edge & BdrRaisedInner)
        add(soft ? cl3DLight : clBtnHighlight, clBtnShadow);
    else if (edge & BdrSunkenInner)
        add(soft ? clBtnShadow : cl3DDkShadow, cl3DLight);
    for (int i = 0; i < count; ++i) {
        TColor tl = lines[i].topLeft, br = lines[i].bottomRight;
        if (mono)
            tl = br = clWindowFrame;
        else if (kind == bkFlat)
            tl = br = clBtnShadow;
        // r and b lie one past the last pixel, unlike QRect's right() and bottom(), to suit Line's
        // excluded end.
        const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
        if (edges & beLeft)
            Line(painter, l, t, l, b, tl);
        if (edges & beTop)
            Line(painter, l, t, r, t, tl);
        if (edges & beRight)
            Line(painter, r - 1, t, r - 1, b, br);
        if (edges & beBottom)
            Line(painter, l, b - 1, r, b - 1, br);
        // Only the chosen sides move in, so the inner line keeps its full length towards a side
        // without a line.
        rect.adjust(edges & beLeft ? 1 : 0, edges & beTop ? 1 : 0, edges & beRight ? -1 : 0, edges & beBottom ? -1 : 0);
    }
}

// Whether the widget is a member of the panel family, which sets its children itself.
bool IsFamilyMember(QWidget* widget)
{
    return qobject_cast<TCustomZanPanel*>(widget) || qobject_cast<TZanGroupBox*>(widget);
}

void SetFamilyEnabled(QWidget* widget, bool value)
{
    if (auto* panel = qobject_cast<TCustomZanPanel*>(widget))
        panel->SetEnabled(value);
    else if (auto* group = qobject_cast<TZanGroupBox*>(widget))
        group->SetEnabled(value);
}

// The caption drawn plainly, or embossed when disabled.
void DrawEmbossed(QPainter& painter, const QRect& rect, int flags, const QString& text, bool enabled,
                  const QColor& plain)
{
    if (enabled) {
        painter.setPen(plain);
        painter.drawText(rect, flags, text);
        return;
    }
    painter.setPen(OpaqueQColor(clBtnHighlight));
    painter.drawText(rect.translated(1, 1), flags, text);
    painter.setPen(OpaqueQColor(clBtnShadow));
    painter.drawText(rect, flags, text);
}

} // namespace

void EnableChildControls(QWidget* parent, bool value, bool childrenFirst)
{
    const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow())
            continue;
        // When the container's flag already has the value, its contents are not walked again.
        if (IsFamilyMember(child)) {
            SetFamilyEnabled(child, value);
            continue;
        }
        if (childrenFirst) {
            child->setEnabled(value);
            EnableChildControls(child, value, childrenFirst);
        } else {
            EnableChildControls(child, value, childrenFirst);
            child->setEnabled(value);
        }
    }
}

// rect is changed in place, so calls in a row nest their frames. A width of 0 draws nothing and
// leaves rect alone, and the loop stops once the rectangle is empty. The bottomRight lines come
// second and take the shared corners.
void Frame3D(QPainter& painter, QRect& rect, TColor topLeft, TColor bottomRight, int width)
{
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width() - 1,
                  b = rect.top() + rect.height() - 1;
        painter.setPen(OpaqueQColor(topLeft));
        painter.drawLine(l, b, l, t);
        painter.drawLine(l, t, r, t);
        painter.setPen(OpaqueQColor(bottomRight));
        painter.drawLine(r, t, r, b);
        painter.drawLine(r, b, l, b);
        rect.adjust(1, 1, -1, -1);
    }
}

// --- TCustomZanPanel ---------------------------------------------------------------------------

TCustomZanPanel::TCustomZanPanel(QWidget* parent) : QWidget(parent)
{
    // Qt then skips clearing the background, so painting has to cover the area; SetTransparent
    // takes this back.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // During construction the virtual GetFrameRect resolves to this class's version; a later
    // setter or resize picks up an override.
    UpdateMargins();
}

TCustomZanPanel::~TCustomZanPanel() = default;

void TCustomZanPanel::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    EnableChildren(value, false);
    update();
    Q_EMIT OnChange();
}

void TCustomZanPanel::EnableChildren(bool value, bool childrenFirst)
{
    EnableChildControls(this, value, childrenFirst);
}

void TCustomZanPanel::SetBevelEdges(TBevelEdges value)
{
    // The mask drops unknown bits, which would make the comparisons with AllBevelEdges fail and
    // select the painting for partial edges.
    FBevelEdges = value & AllBevelEdges;
    UpdateMargins();
    update();
}

void TCustomZanPanel::SetBorderColor(TColor value)
{
    FBorderColor = value;
    update();
}

void TCustomZanPanel::SetClientIndent(int value)
{
    // A negative indent is stored as given but counts as 0 in UpdateMargins.
    FClientIndent = value;
    UpdateMargins();
}

void TCustomZanPanel::SetFlat(bool value)
{
    FFlat = value;
    UpdateMargins();
    update();
}

void TCustomZanPanel::SetTransparent(bool value)
{
    FTransparent = value;
    // A transparent panel leaves its inner area unfilled, so Qt has to paint what lies beneath it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    if (value && parentWidget())
        parentWidget()->update(geometry());
    update();
}

void TCustomZanPanel::SetBevelInner(TBevelCut value)
{
    FBevelInner = value;
    UpdateMargins();
    update();
}

void TCustomZanPanel::SetBevelOuter(TBevelCut value)
{
    FBevelOuter = value;
    UpdateMargins();
    update();
}

void TCustomZanPanel::SetBevelWidth(int value)
{
    FBevelWidth = std::max(value, 1);
    UpdateMargins();
    update();
}

// The kind only picks colours in DrawEdge and takes no room, so the margins stay valid.
void TCustomZanPanel::SetBevelKind(TBevelKind value)
{
    FBevelKind = value;
    update();
}

void TCustomZanPanel::SetBorderWidth(int value)
{
    FBorderWidth = std::max(value, 0);
    UpdateMargins();
    update();
}

void TCustomZanPanel::SetBorderStyle(TPanelBorderStyle value)
{
    FBorderStyle = value;
    UpdateMargins();
    update();
}

void TCustomZanPanel::SetCtlThreeD(bool value)
{
    FCtlThreeD = value;
    UpdateMargins();
    update();
}

void TCustomZanPanel::SetColor(TColor value)
{
    FColor = value;
    update();
}

void TCustomZanPanel::SetCaption(const QString& value)
{
    FCaption = value;
    update();
}

void TCustomZanPanel::SetAlignment(TCaptionAlignment value)
{
    FAlignment = value;
    update();
}

QRect TCustomZanPanel::ClientRect() const
{
    // A single border is the window's: a plain line without Ctl3D, the sunken client edge with it.
    int border = 0;
    if (FBorderStyle == bsSingle)
        border = FCtlThreeD ? 2 : 1;
    return rect().adjusted(border, border, -border, -border);
}

QRect TCustomZanPanel::GetFrameRect() const
{
    return ClientRect();
}

// Mirrors PaintFrame, so the two have to change together. With all edges set, bevels and border
// add up: BevelWidth 1 with both bevels and BorderWidth 3 gives an inset of 1 + 3 + 1 = 5 on each
// side. Flat counts one BevelWidth alone.
QRect TCustomZanPanel::GetInnerRect() const
{
    QRect r = GetFrameRect();
    if (FBevelEdges == AllBevelEdges) {
        int inset = 0;
        if (FFlat)
            inset = FBevelWidth;
        else {
            if (FBevelOuter != bvNone)
                inset += FBevelWidth;
            if (FBorderWidth > 0)
                inset += FBorderWidth;
            if (FBevelInner != bvNone)
                inset += FBevelWidth;
        }
        return r.adjusted(inset, inset, -inset, -inset);
    }
    // With partial edges BorderWidth has no part, and sides not chosen get no inset.
    int edgeInset = 0;
    if (FFlat)
        edgeInset = FBevelWidth;
    else
        edgeInset = (FBevelInner != bvNone ? FBevelWidth : 0) + (FBevelOuter != bvNone ? FBevelWidth : 0);
    return r.adjusted(FBevelEdges & beLeft ? edgeInset : 0, FBevelEdges & beTop ? edgeInset : 0,
                      FBevelEdges & beRight ? -edgeInset : 0, FBevelEdges & beBottom ? -edgeInset : 0);
}

// Both rectangles use QRect's inclusive right and bottom, so the differences are the exact
// margins. A new check panel has two bevels of 1 and a frame that starts 8 pixels down, which
// gives 10 at the top and 2 on the other sides.
void TCustomZanPanel::UpdateMargins()
{
    const QRect inner = GetInnerRect();
    const QRect all = rect();
    const int i = std::max(FClientIndent, 0);
    setContentsMargins(inner.left() - all.left() + i, inner.top() - all.top() + i, all.right() - inner.right() + i,
                       all.bottom() - inner.bottom() + i);
}

void TCustomZanPanel::PaintFrame(QPainter& painter)
{
    // f shrinks with each Frame3D call, which nests outer bevel, border and inner bevel.
    QRect f = GetFrameRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (FBorderStyle == bsSingle) {
        // The window border around the client rectangle.
        QRect border = rect();
        if (FCtlThreeD) {
            Frame3D(painter, border, clBtnShadow, clBtnHighlight, 1);
            Frame3D(painter, border, cl3DDkShadow, cl3DLight, 1);
        } else
            Frame3D(painter, border, clWindowFrame, clWindowFrame, 1);
    }
    if (FBevelEdges == AllBevelEdges) {
        if (FFlat) {
            Frame3D(painter, f, clBtnHighlight, clBtnHighlight, FBevelWidth);
        } else {
            if (FBevelOuter != bvNone) {
                const bool lowered = FBevelOuter == bvLowered;
                Frame3D(painter, f, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow,
                        FBevelWidth);
            }
            Frame3D(painter, f, FBorderColor, FBorderColor, FBorderWidth);
            if (FBevelInner != bvNone) {
                const bool lowered = FBevelInner == bvLowered;
                Frame3D(painter, f, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow,
                        FBevelWidth);
            }
        }
    } else if (FFlat) {
        const int l = f.left(), t = f.top(), r = f.left() + f.width(), b = f.top() + f.height();
        if (FBevelEdges & beLeft)
            Line(painter, l, t, l, b - 1, clBtnHighlight);
        if (FBevelEdges & beTop)
            Line(painter, l, t, r - 1, t, clBtnHighlight);
        if (FBevelEdges & beRight)
            Line(painter, r - 1, t, r - 1, b - 1, clBtnHighlight);
        if (FBevelEdges & beBottom)
            Line(painter, l, b - 1, r, b - 1, clBtnHighlight);
    } else {
        // bvNone and bvSpace set no bit, so they draw no line here.
        unsigned edge = 0;
        if (FBevelInner == bvLowered)
            edge |= BdrSunkenInner;
        else if (FBevelInner == bvRaised)
            edge |= BdrRaisedInner;
        if (FBevelOuter == bvLowered)
            edge |= BdrSunkenOuter;
        else if (FBevelOuter == bvRaised)
            edge |= BdrRaisedOuter;
        DrawEdge(painter, f, edge, FBevelEdges, FBevelKind, !FCtlThreeD);
    }
    painter.restore();
}

void TCustomZanPanel::PaintContent(QPainter& painter)
{
    QRect r = GetInnerRect();
    if (!FTransparent)
        painter.fillRect(r, OpaqueQColor(FColor));
    if (FCaption.isEmpty())
        return;
    painter.setFont(font());
    const int h = painter.fontMetrics().height();
    // Centres a strip one text line high: inner top 2, height 101 and font height 15 give 2 + 86 /
    // 2 = 45.
    r = QRect(r.left(), r.top() + (r.height() - h) / 2, r.width(), h);
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextExpandTabs;
    flags |= FAlignment == taLeftJustify ? Qt::AlignLeft
        : FAlignment == taRightJustify   ? Qt::AlignRight
                                         : Qt::AlignHCenter;
    // Exactly one of the two bits is set here, so the exclusive or swaps them. A centred caption
    // has neither and would gain both.
    if (layoutDirection() == Qt::RightToLeft && FAlignment != taCenter)
        flags ^= Qt::AlignLeft | Qt::AlignRight;
    if (FEnabled) {
        DrawCaption(painter, r, flags);
    } else {
        // The light copy goes first so that the dark one lies on top. DrawCaption leaves the pen
        // alone while disabled; an override has to do likewise.
        painter.setPen(OpaqueQColor(clBtnHighlight));
        DrawCaption(painter, r.translated(1, 1), flags);
        painter.setPen(OpaqueQColor(clBtnShadow));
        DrawCaption(painter, r, flags);
    }
}

void TCustomZanPanel::DrawCaption(QPainter& painter, const QRect& rect, int flags)
{
    if (FEnabled)
        painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect, flags, FCaption);
}

void TCustomZanPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintFrame(painter);
    PaintContent(painter);
    // A widget can have only one active painter, so this one ends before slots of OnPaint may open
    // their own.
    painter.end();
    Q_EMIT OnPaint();
}

void TCustomZanPanel::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    MouseEntered();
    Q_EMIT OnMouseEnter();
}

void TCustomZanPanel::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    MouseLeft();
    Q_EMIT OnMouseLeave();
}

void TCustomZanPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateMargins();
}

// --- TZanGroupBox ------------------------------------------------------------------------------

TZanGroupBox::TZanGroupBox(QWidget* parent) : QGroupBox(parent)
{
}

TZanGroupBox::TZanGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
}

void TZanGroupBox::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    EnableChildControls(this, value, true);
    update();
    Q_EMIT OnChange();
}

void TZanGroupBox::SetColor(TColor value)
{
    FColor = value;
    update();
}

// The frame's top line runs through the middle of the title. With width 100, height 50 and text
// height 16 the light frame covers x 1 to 99 and y 8 to 49, the shadow x 0 to 98 and y 7 to 48.
void TZanGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const int h = painter.fontMetrics().height();
    const int w = width(), hh = height();
    // Ctl3D look: a highlight frame one pixel in, the shadow frame over it one pixel up-left.
    QRect light(1, h / 2, w - 1, hh - h / 2);
    QRect lightFrame = light;
    Frame3D(painter, lightFrame, clBtnHighlight, clBtnHighlight, 1);
    QRect shadow = light.translated(-1, -1);
    Frame3D(painter, shadow, clBtnShadow, clBtnShadow, 1);
    const QString text = title();
    if (text.isEmpty())
        return;
    const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic;
    QRect caption = painter.fontMetrics().boundingRect(QRect(8, 0, w, h), flags | Qt::AlignLeft, text);
    caption.moveTopLeft(QPoint(layoutDirection() == Qt::RightToLeft ? w - 8 - caption.width() : 8, 0));
    // Filling slightly wider than the text cuts the gap in the frame, so it comes after both
    // frames and before the text.
    painter.fillRect(caption.adjusted(-2, 0, 2, 0), OpaqueQColor(FColor));
    DrawEmbossed(painter, caption, flags, text, FEnabled, palette().color(QPalette::WindowText));
}

// --- TZanCheckPanel ----------------------------------------------------------------------------

TZanCheckPanel::TZanCheckPanel(QWidget* parent) : TCustomZanPanel(parent), FCheckBox(new TMyCheckBox(this))
{
    resize(185, 105);
    SetBevelInner(bvRaised);
    SetBevelOuter(bvLowered);
    FCheckBox->setChecked(true);
    FCheckBox->move(FIndent, 0);
    // clicked is sent for a user's click but not by setChecked, so SetChecked calls the handler
    // itself.
    connect(FCheckBox, &QCheckBox::clicked, this, [this] { CheckBoxClicked(); });
    SizeCheckBox();
}

bool TZanCheckPanel::Checked() const
{
    return FCheckBox->isChecked();
}

// With the check box disabled only the tick changes: the handler returns at once, and the tick
// counts at the next SetEnabled(true).
void TZanCheckPanel::SetChecked(bool value)
{
    if (value == FCheckBox->isChecked())
        return;
    // Setting the box runs its click handler, as a click would.
    FCheckBox->setChecked(value);
    CheckBoxClicked();
    if (FCheckBox->isEnabled()) {
        FToggling = true;
        SetEnabled(FEnabled && value);
        FToggling = false;
    }
}

// The contents are on only when value and the tick are both true. The base call can also switch
// the check box, which is a child like the others, so its state is set again afterwards: on during
// a toggle, otherwise equal to value.
void TZanCheckPanel::SetEnabled(bool value)
{
    TCustomZanPanel::SetEnabled(value && Checked());
    if (FToggling) {
        FCheckBox->setEnabled(true);
    } else {
        FCheckBox->setEnabled(value);
        // Unticked, the flag is normally false already and the base call returns silently, so the
        // change of the check box is reported here.
        if (!Checked())
            Q_EMIT OnChange();
    }
}

// FToggling marks the call as coming from the tick. Unticking disables all children, then
// SetEnabled switches the check box back on; without the mark the user could not tick it again.
// OnChange slots run while the mark is set, OnChecked slots after it is cleared.
void TZanCheckPanel::CheckBoxClicked()
{
    if (!FCheckBox->isEnabled())
        return;
    FToggling = true;
    SetEnabled(FCheckBox->isChecked());
    FToggling = false;
    Q_EMIT OnChecked();
}

void TZanCheckPanel::SetGroupBoxFrame(bool value)
{
    FGroupBoxFrame = value;
    update();
}

void TZanCheckPanel::SetIndent(int value)
{
    FIndent = value;
    FCheckBox->move(FIndent, 0);
    update();
}

void TZanCheckPanel::SetCaption(const QString& value)
{
    TCustomZanPanel::SetCaption(value);
    FCheckBox->setText(value);
    SizeCheckBox();
}

void TZanCheckPanel::SizeCheckBox()
{
    const QFontMetrics metrics(font());
    const int glyphWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, FCheckBox);
    const int glyphHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, FCheckBox);
    // The two blanks leave room for the space between the indicator and the text.
    const QString text = QStringLiteral("  ") + Caption();
    FCheckBox->setFont(font());
    FCheckBox->resize(metrics.horizontalAdvance(text) + glyphWidth, std::max(metrics.height(), glyphHeight));
}

void TZanCheckPanel::changeEvent(QEvent* event)
{
    TCustomZanPanel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        SizeCheckBox();
}

QRect TZanCheckPanel::GetFrameRect() const
{
    // Moves the frame's top line down from the check box's top at y 0. GetInnerRect and the
    // margins follow through the virtual call.
    return ClientRect().adjusted(0, 8, 0, 0);
}

void TZanCheckPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // PaintContent is not called, since the check box shows the caption and it would appear twice.
    painter.fillRect(ClientRect(), OpaqueQColor(Color()));
    // The frame runs behind the check box: leave it out there.
    QRegion clip(rect());
    clip -= QRegion(FCheckBox->geometry().adjusted(-2, 0, 2, 0));
    painter.setClipRegion(clip);
    PaintFrame(painter);
    painter.setClipping(false);
    painter.end();
    Q_EMIT OnPaint();
}

// --- TDropFilesPanel ---------------------------------------------------------------------------

TDropFilesPanel::TDropFilesPanel(QWidget* parent) : TZanPanel(parent)
{
    setAcceptDrops(true);
}

// An entry "JPG" is stored as ".jpg". Blank entries are dropped, so a list holding nothing else
// ends up empty and lets every file through.
void TDropFilesPanel::SetAllowedFileExt(const QStringList& value)
{
    FAllowedFileExt.clear();
    for (const QString& entry : value) {
        QString e = entry.trimmed().toLower();
        if (e.isEmpty())
            continue;
        if (!e.startsWith(QLatin1Char('.')))
            e.prepend(QLatin1Char('.'));
        FAllowedFileExt << e;
    }
}

bool TDropFilesPanel::Accepts(const QString& fileName) const
{
    if (FAllowedFileExt.isEmpty())
        return true;
    // Compares the end of the name without regard to case: ".jpg" takes PHOTO.JPG but not
    // photo.jpeg.
    const QString lower = fileName.toLower();
    for (const QString& e : FAllowedFileExt)
        if (lower.endsWith(e))
            return true;
    return false;
}

void TDropFilesPanel::DropFiles(const QStringList& fileNames)
{
    // Cleared even when nothing new is accepted, so files of an earlier drop do not linger.
    DroppedFiles.clear();
    for (const QString& name : fileNames)
        if (Accepts(name))
            DroppedFiles << name;
    if (!DroppedFiles.isEmpty())
        Q_EMIT OnDropFiles();
}

void TDropFilesPanel::dragEnterEvent(QDragEnterEvent* event)
{
    // Without this acceptance Qt would not deliver the drop. Extensions are checked only later, in
    // DropFiles.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TDropFilesPanel::dropEvent(QDropEvent* event)
{
    QStringList names;
    // URLs that are not local files are skipped. If none is left, DropFiles still empties the
    // list.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            names << url.toLocalFile();
    event->acceptProposedAction();
    DropFiles(names);
}
