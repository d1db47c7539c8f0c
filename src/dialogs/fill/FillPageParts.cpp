/*
 * Builds the controls that pattern pages are put together from and ties them to the caller's data
 * through functions. Bound controls register a load function with the TControlBinder and send user
 * changes back through its Write, so a load pass can show the model again without writing to it.
 * The fill box works differently: it opens the shared pop-up and reports through its own callback.
 * Functions that return a fill or a line style are asked again at each use and may return null,
 * which skips the step. TRowList holds rows made by its owner and matches them to list entries by
 * index alone.
 */
#include "dialogs/fill/FillPageParts.h"

#include "controls/CustomInput.h"
#include "controls/ExpandBox.h"
#include "controls/ImgButton.h"
#include "controls/LineStyleBox.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanPanel.h"
#include "dialogs/fill/FrmPatternFill.h"
#include "drawing/LineStyle.h"
#include "drawing/PatternFills.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpGraphics.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

// --- element fill boxes and line style boxes -----------------------------------------------------

TExpandBox* MakeFillBox(QWidget* parent, const char* name, std::function<TPatternFill*()> fill,
                        std::function<void()> changed, TFillBoxOptions options)
{
    auto* box = new TExpandBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedSize(120, 24);
    // The fill is looked up at each paint, so the box follows its owner to another fill without
    // being rebuilt. QRect's right() and bottom() name the last pixel inside, while the preview
    // gets the edge after it: an area of 120 by 24 at 0, 0 has right 119 and bottom 23 and is
    // passed on as 0, 0, 120, 24.
    box->OnDraw = [fill](QWidget*, QPainter& canvas, const QRect& r) {
        if (TPatternFill* f = fill())
            f->PaintPreview(&canvas, TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    };
    QObject::connect(box, &TExpandBox::OnOpen, box, [box, fill, changed, options] {
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        TPatternFill* f = fill();
        // There is one pop-up for all boxes, so while it is shown a second opening must not take
        // it over. Without a fill there would be nothing to edit.
        if (popup->isVisible() || !f)
            return;
        // Runs after the frame has written into the fill. options.Changed comes first, so that
        // what it copies out of the pop-up is already in place when the box repaints and the owner
        // is told.
        auto callback = [box, changed, options](TFraPatternFill*) {
            if (options.Changed)
                options.Changed(*TFrmPatternFill::Instance());
            box->update();
            if (changed)
                changed();
        };
        // Must come before options.Opened: ShowFor loads the fill, and loading hides the two extra
        // check boxes, so anything shown there earlier would be lost.
        popup->ShowFor(box, f, callback, options.ColourList, options.ExtColour);
        if (options.Opened) {
            // The options are shown with the pop-up's updating flag set, also when one fails.
            popup->SetUpdating(true);
            try {
                options.Opened(*popup);
            } catch (...) {
                // The pop-up outlives this call and is shared. A flag left set would make the
                // frame drop the user's later changes.
                popup->SetUpdating(false);
                throw;
            }
            popup->SetUpdating(false);
        }
    });
    return box;
}

TLineStyleBox* MakeLineBox(TControlBinder& binder, QWidget* parent, const char* name, std::function<TLineStyle*()> line)
{
    auto* box = new TLineStyleBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedSize(140, 27);
    box->OnBtnClick = ColorChooser();
    // Without a line style the box keeps what it showed last.
    binder.AddLoad([box, line] {
        if (TLineStyle* l = line())
            box->SetLineStyle(*l);
    });
    // The binder is held by reference here, as in the other parts, so it has to live as long as
    // the control can still send its signal.
    QObject::connect(box, &TLineStyleBox::OnChanged, box, [&binder, box, line] {
        binder.Write([&] {
            if (TLineStyle* l = line())
                box->GetLineStyle(*l);
        });
    });
    return box;
}

// --- numeric inputs ------------------------------------------------------------------------------

std::function<void()> BindShownFloat(TControlBinder& binder, TFloatInput* input, std::function<double()> load,
                                     std::function<void(double)> write)
{
    // Last value shown or written, shared by the load function and the change handler; shared_ptr
    // keeps it alive for whichever copy of them lasts longest.
    auto shown = std::make_shared<double>();
    auto show = [input, load, shown] {
        // The value is read back from the input, not taken from load(). If the input rounds or
        // limits what it is given, the difference does not count as a change by the user.
        input->SetValue(load());
        *shown = input->Value();
    };
    binder.AddLoad(show);
    QObject::connect(input, &TCustomInput::OnChangeValue, input, [&binder, input, write, shown] {
        // An exact comparison is enough, since both values come from the same input. With 45
        // shown, the 45 degree button writes nothing; the 90 degree button stores 90 as shown and
        // writes it once.
        if (binder.Loading() || input->Value() == *shown)
            return;
        *shown = input->Value();
        binder.Write([&] { write(*shown); });
    });
    // Shows the model value outside the binder's own load pass, hence the loading flag around it.
    // The returned function refers to the binder and the input and must not be called once either
    // is gone.
    return [&binder, show] {
        const TLoadingScope loading(binder.LoadingFlag());
        show();
    };
}

// --- choice buttons and rotation buttons ---------------------------------------------------------

namespace {

// A speed button that paints its picture through a function and carries its value as the dynamic
// property "ChoiceValue". The property lets ChoiceButtonOf find it by value through the base
// class, as this type is known only in here.
class TChoiceSpeedBtn : public TCustomSpeedBtn {
public:
    TChoiceSpeedBtn(const TChoiceButton& b, QWidget* parent) : TCustomSpeedBtn(parent), FPicture(b.Picture)
    {
        setObjectName(b.Name);
        setToolTip(b.Hint);
        setProperty("ChoiceValue", b.Value);
        SetGroupIndex(1);
        setFixedSize(28, 26);
    }

protected:
    void PaintContent(QPainter& painter, const QRect& face, QPoint offset) override
    {
        if (!FPicture)
            return;
        // The picture function may change pen, brush or hints, so the painter's state is saved
        // around it. The margin of 4 leaves 20 by 18 pixels of a 28 by 26 face.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour = isEnabled() ? QColor(Qt::black) : palette().color(QPalette::Disabled, QPalette::Text);
        FPicture(painter, QRectF(face.adjusted(4, 4, -4, -4)).translated(offset), colour);
        painter.restore();
    }

private:
    TButtonPicture FPicture;
};

} // namespace

QWidget* MakeChoiceButtons(TControlBinder& binder, QWidget* parent, const std::vector<TChoiceButton>& buttons,
                           std::function<int()> load, std::function<void(int)> write)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    std::vector<TChoiceSpeedBtn*> made;
    for (const TChoiceButton& b : buttons) {
        auto* button = new TChoiceSpeedBtn(b, row);
        layout->addWidget(button);
        made.push_back(button);
        // The value is copied into the handler because b refers to the caller's vector, which need
        // not outlive this call. Only a press with clicked set writes, so SetDown during loading
        // can leave the model alone.
        QObject::connect(button, &TCustomSpeedBtn::OnBtnDown, button,
                         [&binder, write, value = b.Value](TCustomSpeedBtn*, bool clicked) {
                             if (clicked)
                                 binder.Write([&] { write(value); });
                         });
    }
    layout->addStretch(1);
    binder.AddLoad([made, load] {
        const int value = load();
        // No button stays down for a value none of them stands for.
        for (TChoiceSpeedBtn* b : made)
            b->SetAllowAllUp(true);
        // Going from the first button to the third, this loop lifts the first before it presses
        // the third. In between none is down, which is why all buttons were allowed up beforehand;
        // the last loop restores the rule that a press cannot lift the chosen one.
        for (TChoiceSpeedBtn* b : made)
            b->SetDown(b->property("ChoiceValue").toInt() == value);
        for (TChoiceSpeedBtn* b : made)
            b->SetAllowAllUp(false);
    });
    return row;
}

TCustomSpeedBtn* ChoiceButtonOf(QWidget* row, int value)
{
    // Meant for rows from MakeChoiceButtons: a button without the property reads as 0 and would
    // match the value 0. If two buttons share a value, the first one found is returned.
    for (auto* b : row->findChildren<TCustomSpeedBtn*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->property("ChoiceValue").toInt() == value)
            return b;
    return nullptr;
}

QWidget* MakeRotationButtons(QWidget* parent, TFloatInput* input, const std::vector<int>& values)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The input's object name is read now, so it has to be set before the row is made. An input
    // named "Angle" gives "BtnAngleM45" for -45 and "BtnAngle0" for 0.
    const QString base = QStringLiteral("Btn") + input->objectName();
    for (int v : values) {
        auto* b = new TCustomSpeedBtn(row);
        const QString suffix = v == 0
            ? QStringLiteral("0")
            : (v < 0 ? QStringLiteral("M") : QStringLiteral("P")) + QString::number(std::abs(v));
        b->setObjectName(base + suffix);
        b->SetCaption(QString::number(v) + QChar(0xB0));
        b->setFixedSize(34, 22);
        layout->addWidget(b);
        // The value goes in before the signal, because a handler such as the one in BindShownFloat
        // reads it from the input.
        QObject::connect(b, &TCustomSpeedBtn::OnClick, input, [input, v] {
            input->SetValue(v);
            emit input->OnChangeValue();
        });
    }
    layout->addStretch(1);
    return row;
}

// Draws a line through the centre of the rectangle at the given angle, counted anticlockwise. The
// sine is negated because y grows downwards on screen: in a 20 by 18 rectangle r is 9, and 45
// degrees gives d of about (6.4, -6.4), a line from lower left to upper right.
TButtonPicture AnglePicture(double degrees)
{
    return [degrees](QPainter& painter, const QRectF& rect, const QColor& colour) {
        const double a = degrees * M_PI / 180;
        const QPointF c = rect.center();
        const double r = std::min(rect.width(), rect.height()) / 2;
        const QPointF d(std::cos(a) * r, -std::sin(a) * r);
        painter.setPen(QPen(colour, 2));
        painter.drawLine(c - d, c + d);
    };
}

TButtonPicture HatchPicture(int hatchStyle)
{
    return [hatchStyle](QPainter& painter, const QRectF& rect, const QColor& colour) {
        const ARGB ink = colour.rgba();
        // Numbers outside the hatch range mean a plain fill; this is how the "Solid" choice, 53,
        // gets its picture.
        if (hatchStyle < 0 || hatchStyle >= HatchStyleCount) {
            painter.fillRect(rect, colour);
            return;
        }
        TGPGraphics graphics(&painter);
        graphics.SetPageUnit(TUnit::Pixel);
        const TGPHatchBrush brush(THatchStyle(hatchStyle), ink, 0xFFFFFFFF);
        graphics.FillRectangle(&brush,
                               TGPRectF{float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height())});
    };
}

std::vector<TChoiceButton> HatchStyleButtons(const QString& prefix)
{
    // The order here is the order of the buttons in the row. The number serves both as the stored
    // value and as the style of the picture.
    const std::pair<const char*, int> styles[] = {{"Solid", 53},  {"Hatch50", 12}, {"Downward", 20},
                                                  {"Upward", 21}, {"Vert", 26},    {"Horz", 27}};
    std::vector<TChoiceButton> buttons;
    for (const auto& [suffix, style] : styles)
        buttons.push_back({prefix + QLatin1String(suffix), QString(), style, HatchPicture(style)});
    return buttons;
}

TZanCheckPanel* MakeSamePanel(TControlBinder& binder, QWidget* parent, const char* name, std::function<bool()> load,
                              std::function<void(bool)> write)
{
    auto* panel = new TZanCheckPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetCaption(QStringLiteral("Alle Streifen mit ..."));
    // Set before the signal is connected, so this starting state is not written to the model.
    panel->SetChecked(true);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 22, 8, 6);
    binder.AddLoad([panel, load] { panel->SetChecked(load()); });
    QObject::connect(panel, &TZanCheckPanel::OnChecked, panel,
                     [&binder, panel, write] { binder.Write([&] { write(panel->Checked()); }); });
    return panel;
}

TImgButton* MakeTextButton(QWidget* parent, const char* name, TImgButtonKind kind, const QString& caption)
{
    auto* button = new TImgButton(parent);
    button->setObjectName(QLatin1String(name));
    button->SetKind(kind);
    button->setText(caption);
    // Measured once from the caption given here; a caption of 100 pixels makes the button at least
    // 148 wide. A longer text set later does not widen it.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 48);
    return button;
}

// --- the row list --------------------------------------------------------------------------------

TListRow::TListRow(QWidget* parent, bool hideMoves, bool lastDeletable)
    : QWidget(parent), FHideMoves(hideMoves), FLastDeletable(lastDeletable)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    // Left empty for the owner to fill. It takes all spare width, which keeps the three buttons at
    // the right edge.
    FFields = new QHBoxLayout;
    layout->addLayout(FFields, 1);
    auto button = [this, layout](const char* name, TImgButtonKind kind, const QString& hint) {
        auto* b = new TImgSpeedBtn(this);
        b->setObjectName(QLatin1String(name));
        b->SetKind(kind);
        b->setToolTip(hint);
        b->setFixedSize(23, 23);
        layout->addWidget(b);
        return b;
    };
    FBtnMoveUp = button("BtnMoveUp", bkArrowUp, QStringLiteral("Verschiebt den Streifen\r\neine Position höher"));
    FBtnMoveDown =
        button("BtnMoveDown", bkArrowDown, QStringLiteral("Verschiebt den Streifen\r\neine Position tiefer"));
    FBtnDelete = button("BtnDelete", bkDelete, QStringLiteral("Entfernt den Streifen"));
    FBinder.OnChange = [this] {
        if (OnChange)
            OnChange();
    };
    // The handlers read the callback and FIndex at the moment of the click. The owner can
    // therefore assign callbacks after construction, and a row bound to another entry reports its
    // new index.
    connect(FBtnMoveUp, &TCustomSpeedBtn::OnClick, this, [this] {
        if (OnMoveUp)
            OnMoveUp(FIndex);
    });
    connect(FBtnMoveDown, &TCustomSpeedBtn::OnClick, this, [this] {
        if (OnMoveDown)
            OnMoveDown(FIndex);
    });
    connect(FBtnDelete, &TCustomSpeedBtn::OnClick, this, [this] {
        if (OnDelete)
            OnDelete(FIndex);
    });
}

// Of three rows, the first can only move down and the last only up. A single row can do neither,
// and it can be deleted only if FLastDeletable is set.
void TListRow::SetPlace(int index, int count)
{
    FIndex = index;
    if (FHideMoves) {
        FBtnMoveUp->setVisible(index > 0);
        FBtnMoveDown->setVisible(index < count - 1);
        // Hidden buttons keep their room, so the fields stay in line from row to row.
        for (TImgSpeedBtn* b : {FBtnMoveUp, FBtnMoveDown}) {
            QSizePolicy policy = b->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            b->setSizePolicy(policy);
        }
    } else {
        FBtnMoveUp->setEnabled(index > 0);
        FBtnMoveDown->setEnabled(index < count - 1);
    }
    FBtnDelete->setEnabled(FLastDeletable || count > 1);
}

TRowList::TRowList(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FBody = new QWidget;
    FColumn = new QVBoxLayout(FBody);
    FColumn->setContentsMargins(0, 0, 0, 0);
    FColumn->setSpacing(0);
    // The stretch stays behind the rows, since they are inserted at their own index in front of
    // it, and it pushes a short list to the top.
    FColumn->addStretch(1);
    setWidget(FBody);
}

void TRowList::Rebuild()
{
    // Called when the list is loaded, never from a row's own button.
    for (TListRow* row : FRows)
        delete row;
    // The deleted rows have already left the layout, as Qt removes a destroyed widget from it;
    // only the pointers remain to be dropped. MakeRow and BindRow must be set before this runs
    // with entries, while a missing Count is taken as an empty list.
    FRows.clear();
    const int count = Count ? Count() : 0;
    for (int i = 0; i < count; ++i) {
        TListRow* row = MakeRow(FBody, i);
        FColumn->insertWidget(i, row);
        FRows.push_back(row);
        BindRow(row, i, count);
    }
    if (!FRows.empty())
        verticalScrollBar()->setSingleStep(std::max(1, FRows.front()->sizeHint().height()));
}

// The owner adds the entry first. Refresh takes the number from Count, so a row without an entry
// would stay unbound; the older rows are bound again because the count has changed for them too.
void TRowList::AddRow()
{
    const int i = int(FRows.size());
    TListRow* row = MakeRow(FBody, i);
    FColumn->insertWidget(i, row);
    FRows.push_back(row);
    Refresh();
}

void TRowList::Refresh()
{
    const int count = Count ? Count() : 0;
    // Stops at the shorter of rows and entries. It does not create or remove rows, so a larger
    // change in the list needs Rebuild.
    for (int k = 0; k < int(FRows.size()) && k < count; ++k)
        BindRow(FRows[std::size_t(k)], k, count);
}

void TRowList::FitRowWidth(TListRow* prototype)
{
    // The width is taken before the prototype is freed. The prototype must not be one of the
    // list's own rows, whose pointer would stay in FRows. A row of 300, a bar of 17 and a frame of
    // 1 give a minimum width of 319.
    const int rowWidth = prototype->sizeHint().width();
    delete prototype;
    setMinimumWidth(rowWidth + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
}

// Serves for deleting an entry at any place, once the owner has taken it out of its list. If A is
// removed from A, B, C, the third row goes and the first two are bound to B and C.
void TRowList::RemoveLastRow()
{
    if (FRows.empty())
        return;
    TListRow* row = FRows.back();
    FRows.pop_back();
    // Until the event loop frees it, the row is still a child of FBody. It is taken out of the
    // layout and hidden so that it leaves no gap, and loses its name so that a search by name does
    // not find it beside a newer row.
    FColumn->removeWidget(row);
    row->hide();
    row->setObjectName(QString());
    // The click that asked for it may still be running in one of the row's buttons.
    row->deleteLater();
    Refresh();
}
