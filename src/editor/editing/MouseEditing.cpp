// Mouse editing on the layout window: pointer-down picks the field and the kind of drag, the
// drag modes carry out moves, resizes, rotations and the rubber band, pointer-up selects and
// ends the drag with its undo and modified rules.
#include "editor/editing/MouseEditing.h"

#include "document/EtikettenInfos.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "base/Zentral.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/view/LayoutWindow.h"
#include "editor/editing/FieldRows.h"
#include "editor/view/MainState.h"
#include "editor/view/Preview.h"
#include "fields/FeldBild.h"
#include "fields/FeldGrafik.h"
#include "fields/FeldLinie.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Turns pointer, key, drop and paste input into edits of the layout document. A press chooses
// between three courses: a drag object, the placing of a new field, or a rubber band. Moves feed
// the drag object through Step, which changes the fields and sets the editor's moved or rotating
// flags. The release reads those flags to tell a drag from a click and to keep or drop the undo
// snapshot taken at the press. The cursor and hit code that the last move stored in the main state
// decide what the next press does, so moves must be handled before presses.
struct TNewFieldName {
    int Type;
    const char16_t* Name;
};
// NewFieldUndoName searches this list for the undo caption of a placed field. A field type that
// can be armed for placing needs an entry here, otherwise its undo step gets an empty name.
constexpr std::array<TNewFieldName, 15> NewFieldNames{{
    {ftText, u"Neues Textfeld"},
    {ftSammel, u"Neues Sammelfeld"},
    {ftBild, u"Neues Bildfeld"},
    {ftFlaeche, u"Neue Fläche"},
    {ftForm, u"Neue Form"},
    {ftLinie, u"Neue Linie"},
    {ftGrafik, u"Neue Grafik"},
    {ftObjekt, u"Neues Objekt"},
    {ftRahmen, u"Neues Rahmenfeld"},
    {ftTabelle, u"Neues Tabellenfeld"},
    {ftStrichcode, u"Neues Strichcodefeld"},
    {ftMengenText, u"Neues Mengentextfeld"},
    {ftShape, u"Neues Shape"},
    {ftGrafikText, u"Neuer Grafiktext"},
    {ftCLP_GHS, u"Neues GHS-CLP-Feld"},
}};

// The pointer's angle about the field's rotation centre, in radians.
double AngleAbout(const TFeldBasis& field, int x, int y)
{
    // With y growing downwards on the page, a pointer right of the centre gives 0 and one straight
    // below it gives pi/2. Rotation uses the difference of two such angles, so the zero direction
    // does not matter.
    const TGPPointF centre = field.RotationCenter();
    return std::atan2(double(y) - centre.Y, double(x) - centre.X);
}

// A line placed by a drag along it lies on the drag: a horizontal line dragged no higher than the
// smallest field size takes its thickness as height, centred on the drag (a vertical one, dragged
// no wider, its width), rather than the 50 mm of a new field without size, which an area lower
// than that cuts and pushes up, away from where the user drew.
void FitPlacedLine(TFeldBasis& field)
{
    const auto* line = dynamic_cast<const TFeldLinie*>(&field);
    if (!line || field.GetAngle() != 0)
        return;
    // One above the minimum, so that the fitted line lies clearly over the size limit tested below
    // even when its own thickness is tiny.
    const float thickness = std::max(float(line->Thickness), MinFieldSize + 1);
    const TGPRectF r = field.FieldRect();
    if (line->Kind == laHorizontal && std::abs(r.Height) <= MinFieldSize) {
        // Both shifts are worked out from r, which was read before the first resize. With height 4
        // and thickness 10 the top moves by -3 and the bottom by +3, which gives height 10 about
        // the same centre. Reading the rectangle again between the two calls would spoil the
        // second shift.
        field.ResizeBy(reTop, 0, (r.Height - thickness) / 2);
        field.ResizeBy(reBottom, 0, (thickness - r.Height) / 2);
    } else if (line->Kind == laVertikal && std::abs(r.Width) <= MinFieldSize) {
        field.ResizeBy(reLeft, (r.Width - thickness) / 2, 0);
        field.ResizeBy(reRight, (thickness - r.Width) / 2, 0);
    }
}

// Doubles as the null check: a true result means that field and area both exist, and callers go on
// to use the field without testing it again.
bool InArea(const TFeldBasis* field, const TLayoutBereich* area)
{
    return field && area && field->GetArea() == area;
}

// --- drag modes -------------------------------------------------------------------------------------

// Ctrl on the body: the current field alone, along the axis that first exceeds 1 mm.
class TAxisMoveMode : public TDragMode {
public:
    // Returns false until an axis is chosen, which makes MouseMove keep its old reference point,
    // so the distance adds up. Moves to dx 4, 8 and 12 do nothing twice, then lock the horizontal
    // axis and move the field by the whole 12.
    bool Step(TMouseEditor& editor, TShiftState, int, int, int dx, int dy) override
    {
        TFeldBasis* field = editor.Document().Selection().Current();
        // The lock is chosen once and holds for the rest of the drag. Horizontal is tested first,
        // so a first jump of 12 across and 15 down locks horizontally.
        if (!editor.AxisLocked()) {
            if (std::abs(dx) > 10)
                editor.LockAxis(true);
            else if (std::abs(dy) > 10)
                editor.LockAxis(false);
            else
                return false;
        }
        const float oldX = field->GetLeft();
        const float oldY = field->GetTop();
        field->DrawEditOutline();
        if (editor.HorizontalLock())
            field->MoveBy(float(dx), 0);
        else
            field->MoveBy(0, float(dy));
        field->DrawEditOutline();
        // MoveBy may leave the field where it was. Only a real change sets the moved flag, because
        // FinishField uses that flag to decide whether the snapshot of the press is kept or
        // dropped.
        if (field->GetLeft() != oldX || field->GetTop() != oldY) {
            editor.SetMoved();
            editor.Document().SetModified();
        }
        editor.StartEditSequence();
        return true;
    }
};

// The body moves the selection, a handle resizes it; corners of fields with equal sides keep
// both changes equal.
class THandleDragMode : public TDragMode {
public:
    // placing: the field being placed is sized alone, under the snapshot of its placing.
    THandleDragMode(int hitCode, bool placing = false) : FCode(hitCode), FPlacing(placing) {}
    // Up to 5 units in both directions still counts as a click: the moved flag stays unset and
    // MouseUp treats the release as one. Once the flag is set, the threshold no longer applies and
    // small steps go through too.
    bool Step(TMouseEditor& editor, TShiftState, int, int, int dx, int dy) override
    {
        if (!editor.Moved() && std::abs(dx) <= 5 && std::abs(dy) <= 5)
            return false;
        TLayoutDokument& doc = editor.Document();
        TFeldBasis* current = doc.Selection().Current();
        current->HighlightHandle(0);
        editor.SetMoved();
        // The larger part of the first real step leads for the whole drag; on a tie the vertical
        // one does. The corner cases below then derive the other part from it.
        if (current->EqualSides() && !editor.AxisLocked())
            editor.LockAxis(std::abs(dy) < std::abs(dx));
        // A press on the body of a field that is not current makes that field current as soon as
        // the drag really starts. A drag begun from a size cursor has no pressed field and keeps
        // the current one.
        if (FCode != hcNone && editor.PressedField())
            doc.Selection().SetCurrent(editor.PressedField());
        const bool h = editor.HorizontalLock();
        const bool v = editor.VerticalLock();
        float fx = float(dx), fy = float(dy);
        // Width and height must change by the same amount. At the top left and bottom right both
        // parts get the same sign; at the other two corners the sign flips. Dragging the top right
        // corner by dx 8 with the horizontal lock gives fy -8: the right edge goes 8 outwards and
        // the top edge 8 upwards, so both sides grow by 8.
        switch (FCode) {
        case hcTopLeft:
        case hcBottomRight:
            if (h)
                fy = fx;
            else if (v)
                fx = fy;
            break;
        case hcTopRight:
        case hcBottomLeft:
            if (h)
                fy = -fx;
            else if (v)
                fx = -fy;
            break;
        default: break;
        }
        // Indexed directly by the hit code, whose values run through the handles row by row from
        // top left to bottom right, with 0 where no edge belongs to the code. Renumbering the hit
        // codes without reordering this table would resize the wrong edges.
        static constexpr std::array<int, 10> Edges{0,       reLeft | reTop,    reTop,    reTop | reRight,   reLeft, 0,
                                                   reRight, reLeft | reBottom, reBottom, reRight | reBottom};
        if (FPlacing) {
            if (editor.EditSequence())
                current->DrawEditOutline();
            current->ResizeBy(Edges[std::size_t(FCode)], fx, fy);
            current->DrawEditOutline();
        } else if (FCode == hcBody)
            doc.MoveSelection(fx, fy, true);
        else if (FCode >= hcTopLeft && FCode <= hcBottomRight)
            doc.ResizeSelectionBy(fx, fy, Edges[std::size_t(FCode)]);
        editor.StartEditSequence();
        return true;
    }

private:
    int FCode;
    bool FPlacing;
};

class TRotateDragMode : public TDragMode {
public:
    // The pointer's angle less the stored start offset is the field's new absolute angle, so the
    // steps do not add up rounding errors. Here dx and dy serve only the threshold that separates
    // a click from a rotation.
    bool Step(TMouseEditor& editor, TShiftState, int x, int y, int dx, int dy) override
    {
        if (!editor.Rotating() && std::abs(dx) <= 5 && std::abs(dy) <= 5)
            return false;
        TFeldBasis* current = editor.Document().Selection().Current();
        editor.SetRotating();
        editor.Document().RotateCurrent(AngleAbout(*current, x, y) - editor.RotationStart());
        editor.StartEditSequence();
        return true;
    }
};

} // namespace

// An unlisted type yields a null string rather than an error.
QString NewFieldUndoName(int type)
{
    for (const TNewFieldName& entry : NewFieldNames)
        if (entry.Type == type)
            return QString::fromUtf16(entry.Name);
    return QString();
}

TMouseEditor::TMouseEditor(TLayoutDokument& document, TLayoutWindow& window, TMainState& state)
    : FDocument(document), FWindow(window), FState(state)
{
}

TMouseEditor::~TMouseEditor() = default;

// The handlers hold a plain pointer to this editor and the destructor does not take them back, so
// the window must not call them after the editor is gone. Wheel, KeyDown and KeyUp are not
// connected here and have to be called directly.
void TMouseEditor::Attach()
{
    FWindow.OnLayoutMouseDown = [this](TLayoutWindow*, Qt::MouseButton b, TShiftState s, int x, int y) {
        MouseDown(b, s, x, y);
    };
    FWindow.OnLayoutMouseMove = [this](TLayoutWindow*, TShiftState s, int x, int y) { MouseMove(s, x, y); };
    FWindow.OnLayoutMouseUp = [this](TLayoutWindow*, Qt::MouseButton b, TShiftState s, int x, int y) {
        MouseUp(b, s, x, y);
    };
    FWindow.OnLayoutDblClick = [this](TLayoutWindow*) { DoubleClick(); };
    FWindow.OnLayoutMouseLeaving = [this](TLayoutWindow*) { MouseLeaving(); };
    FWindow.OnAcceptFiles = [this](TLayoutWindow*, const QStringList& files, bool& accept) {
        AcceptFiles(files, accept);
    };
    FWindow.OnDropFiles = [this](TLayoutWindow*, const QStringList& files, const QPoint& point) {
        DropFiles(files, point);
    };
}

bool TMouseEditor::TextEditing() const
{
    return FState.TextPathEditing() || FState.TextRectEditing();
}

// Limits a point to the print rectangle of the sheet, borders included. With a rectangle from 50
// to 2050, x = -20 becomes 50. An empty rectangle returns the point unchanged, since std::clamp
// requires the lower bound not to exceed the upper one.
QPoint TMouseEditor::Clamped(int x, int y) const
{
    const TRect r = FWindow.PageView()->GetPrintRectSheet();
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return {x, y};
    return {std::clamp(x, r.Left, r.Right), std::clamp(y, r.Top, r.Bottom)};
}

void TMouseEditor::CommandStates()
{
    if (OnCommandStates)
        OnCommandStates();
}

void TMouseEditor::SelectionDisplay()
{
    if (OnSelectionDisplay)
        OnSelectionDisplay();
}

// Called again on each successful drag step, which does no harm because it only sets flags.
// MouseUp is the counterpart that clears both and repaints.
void TMouseEditor::StartEditSequence()
{
    FEditSequence = true;
    FDocument.SetDragOutline(true);
}

void TMouseEditor::DrawBand(const QPoint& corner)
{
    // The band may be dragged in any direction, hence normalized. A QRect built from two points
    // includes both corners: from (10,10) to (30,25) it is 21 wide and 16 high. EndBand builds its
    // rectangle in the same way, so the selection matches what was drawn.
    const QRect r = QRect(FBandCorner, corner).normalized();
    FWindow.DrawRubberBand(TGPRectF{float(r.x()), float(r.y()), float(r.width()), float(r.height())});
}

// --- pointer down ---------------------------------------------------------------------------------

void TMouseEditor::MouseDown(Qt::MouseButton button, TShiftState shift, int x, int y)
{
    if (Opening)
        return;
    // Noted before the early returns, because MouseMove reads it during text editing as well, to
    // decide whether the position is clamped.
    if (button == Qt::LeftButton)
        FLeftDown = true;
    if (TextEditing()) {
        if (button == Qt::LeftButton && OnTextEditDown)
            OnTextEditDown(Clamped(x, y));
        return;
    }
    if (InspectorUnderPointer && InspectorUnderPointer()) {
        FState.SetCursor(TMainCursor::Default);
        return;
    }
    // What an earlier press left behind is cleared before the returns below. Otherwise a press on
    // the sheet view could leave an old band behind, which MouseMove handles before it asks for
    // the view.
    FBand = false;
    FDrag.reset();
    FLast = {x, y};
    FPressed = nullptr;
    FUndoPushedAtDown = false;
    FPlacing = false;
    // Taken before PressField or PlaceNewField can change the selection; DoubleClick needs to know
    // which field was current before the press.
    FDownCurrent = FDocument.Selection().Current();
    if (FState.SheetView())
        return;
    if (!FDocument.Sheet().GetFirstBereich()) {
        if (OnNoSheetClick)
            OnNoSheetClick();
        return;
    }
    FDown = {x, y};
    const bool isDouble = shift & ssDouble;
    // The second press of a double click picks a field even while a type is armed, so a double
    // click does not place two fields.
    if (FState.ArmedType() == 0 || isDouble)
        PressField(button, shift, x, y);
    else if (button == Qt::LeftButton)
        PlaceNewField(x, y);
    // The callback learns whether the press picked a field. A press on a size handle leaves
    // FPressed null and therefore reports false.
    if (!isDouble && OnContextMenu)
        OnContextMenu(FPressed != nullptr);
    CommandStates();
}

// Decides in three stages: a handle of the selection under the cursor starts a resize or rotation,
// else a field under the pointer is picked, else a left press on empty ground starts the band.
// FMoved and FRotating are reset first, since the release judges the press by them.
void TMouseEditor::PressField(Qt::MouseButton button, TShiftState shift, int x, int y)
{
    if (FState.Cursor() == TMainCursor::RotateUp)
        FState.SetCursor(TMainCursor::Rotate);
    FMoved = false;
    FRotating = false;
    const TMainCursor cursor = FState.Cursor();
    if (cursor != TMainCursor::Default && cursor != TMainCursor::SizeAll && cursor != TMainCursor::HandPoint) {
        // A size cursor over a handle of the selection: the drag resizes it.
        FHLock = FVLock = false;
        const int code = FState.HitCode();
        if (code == hcRotate && !(shift & ssDouble))
            StartRotation(shift, x, y);
        else if (code >= hcTopLeft && code <= hcBottomRight)
            FDrag = std::make_unique<THandleDragMode>(code);
        return;
    }
    TFeldBasis* current = FDocument.Selection().Current();
    TLayoutBereich* area = FState.CurrentArea();
    const bool ctrl = shift & ssCtrl;
    const bool onCurrent = current && InArea(current, area) && current->ContainsPoint(x, y);
    // Together the first two branches keep the current field when it lies under the pointer, so
    // that it can be dragged even beneath another field. The one exception is the middle button
    // without Ctrl, which asks FieldAt instead.
    if (onCurrent && button != Qt::MiddleButton && (!ctrl || (shift & ssDouble) || button == Qt::RightButton)) {
        FPressed = current;
        FPressedWasSelected = true;
    } else if (onCurrent && ctrl) {
        FPressed = current;
        FPressedWasSelected = true;
    } else {
        FPressed = FDocument.Felder().FieldAt(x, y, current, area);
        // The state before the press is stored, because ClickUp must tell a newly picked field
        // from one that was already selected.
        FPressedWasSelected = FPressed && FPressed->IsSelected();
    }
    if (FPressed) {
        FHLock = FVLock = false;
        const int code = FState.HitCode();
        if (button == Qt::RightButton) {
            // A right press inside a multiple selection leaves that selection as it is, so a
            // context menu can act on all of it. It starts no drag and takes no snapshot.
            if (FPressed != current && !FPressed->IsSelected())
                FState.SelectFieldAt(FPressed, x, y);
            FState.UpdateCursor(false);
            return;
        }
        // The snapshot must hold the state before the first drag step, so it is taken now,
        // although the press may turn out to be a mere click. In that case ClickUp or FinishField
        // drops it again.
        if (code != hcNone && !(shift & ssDouble)) {
            FDocument.PushUndo(
                FPressed->GetTypeName()
                + (code == hcBody ? QStringLiteral(" - Position verändert") : QStringLiteral(" - Größe verändert")));
            FUndoPushedAtDown = true;
        }
        if (code == hcBody && ctrl && FPressed == current)
            FDrag = std::make_unique<TAxisMoveMode>();
        else if (code != hcRotate)
            FDrag = std::make_unique<THandleDragMode>(code);
    } else if (button == Qt::LeftButton) {
        // Clearing here means the band always starts from an empty selection without a current
        // field; EndBand later fills both.
        FDocument.Selection().ClearSelection();
        FDocument.Selection().SetCurrent(nullptr);
        CommandStates();
        FBand = true;
        FBandShown = false;
        FBandCorner = {x, y};
        // With the hit code at hcNone, DoubleClick does nothing on empty ground.
        FState.SetHitCode(hcNone);
        FState.UpdateCursor(false);
    }
}

void TMouseEditor::StartRotation(TShiftState, int x, int y)
{
    TFeldBasis* current = FDocument.Selection().Current();
    if (!current)
        return;
    // Stores the pointer's angle relative to the field's own, so the field does not jump at the
    // first step. With the field at 0.5 and the pointer at 2.0 the offset is 1.5; a pointer moved
    // on to 2.3 then gives the field 0.8.
    FRotationStart = AngleAbout(*current, x, y) - current->GetAngle();
    FDocument.PushUndo(current->GetTypeName() + QStringLiteral(" - Drehung verändert"));
    FUndoPushedAtDown = true;
    FPressed = current;
    FDrag = std::make_unique<TRotateDragMode>();
}

void TMouseEditor::PlaceNewField(int x, int y)
{
    TLayoutBereich* area = FState.CurrentArea();
    const int type = FState.ArmedType();
    // The field is created before anything is changed, so an unknown type or a missing area leaves
    // selection, undo and document untouched.
    auto field = CreateFieldOfType(type, FDocument.View());
    if (!field || !area)
        return;
    if (TFeldBasis* old = FDocument.Selection().Current())
        old->SetSelected(false);
    // Comes before the field is added, so that undoing returns to the document without it.
    FDocument.PushUndo(NewFieldUndoName(type));
    field->SetArea(area);
    // Field positions are relative to the work rectangle of the area: a press at x 300 in an area
    // starting at 50 gives 250.
    field->SetX(float(x) - area->WorkRect().X);
    field->SetY(float(y) - area->WorkRect().Y);
    // A new graphic field takes a metafile that is on the clipboard.
    if (auto* graphic = dynamic_cast<TFeldGrafik*>(field.get()))
        graphic->PasteFromClipboard();
    // The field joins the list at pointer-up; until then the editor keeps it.
    FDocument.Selection().ClearSelection();
    // Ownership passes to the field list here and the code goes on with a plain pointer. The tree
    // node follows in FinishField.
    TFeldBasis* placed = FDocument.Felder().Add(std::move(field));
    FDocument.Selection().Select(placed, true);
    FDocument.Selection().SetCurrent(placed);
    FPressed = placed;
    // Makes MouseUp skip both band and click handling and sends FinishField into its placing
    // branch, even when the pointer never moved.
    FPlacing = true;
    FMoved = false;
    FRotating = false;
    FHLock = FVLock = false;
    FState.SetHitCode(hcBottomRight);
    // The press point becomes the top left corner and the drag pulls the bottom right one.
    FDrag = std::make_unique<THandleDragMode>(hcBottomRight, true);
    StartEditSequence();
    SelectionDisplay();
}

// --- pointer move ---------------------------------------------------------------------------------

void TMouseEditor::MouseMove(TShiftState shift, int x, int y)
{
    if (Opening)
        return;
    if (TextEditing()) {
        // A negative x does not replace the stored position, so the callback gets the last one
        // again.
        if (x >= 0)
            FLast = {x, y};
        if (OnTextEditMove)
            OnTextEditMove(FLeftDown ? Clamped(FLast.x(), FLast.y()) : FLast, FLeftDown);
        return;
    }
    // Handled before the inspector test, so the band keeps following the pointer across the
    // inspector.
    if (FBand) {
        // The band of the pointer-down alone was never drawn: nothing to erase yet.
        if (FBandShown)
            DrawBand(FLast);
        FLast = {x, y};
        DrawBand(FLast);
        FBandShown = true;
        return;
    }
    if (InspectorUnderPointer && InspectorUnderPointer()) {
        FState.SetCursor(TMainCursor::Default);
        return;
    }
    if (OnPosition)
        OnPosition(MMText(x, 1), MMText(y, 1));
    if (FState.SheetView())
        return;
    TFeldBasis* current = FDocument.Selection().Current();
    const bool inArea = InArea(current, FState.CurrentArea());
    // The drag modes use the current field without a null check; inArea guarantees here that it
    // exists.
    if ((shift & ssLeft) && inArea && FDrag) {
        const QPoint p = FLeftDown ? Clamped(x, y) : QPoint(x, y);
        // The reference point advances only after a step that took effect, so movement below a
        // threshold adds up instead of being lost. It is the clamped point that is stored: with a
        // right limit of 2050, going out to 2100 and back to 2040 gives a step of -10, measured
        // from the limit.
        if (FDrag->Step(*this, shift, p.x(), p.y(), p.x() - FLast.x(), p.y() - FLast.y())) {
            FLast = p;
            SelectionDisplay();
        }
        return;
    }
    if (!inArea)
        return;
    if (FState.ArmedType() != 0) {
        if (FState.Cursor() == TMainCursor::HandPoint)
            FState.SetCursor(TMainCursor::Drag);
        return;
    }
    // PressField relies on the hit code and cursor set here and does not test the handles again.
    const int code = FDocument.Selection().HitTestSelection(x, y);
    FState.SetHitCode(code);
    current->HighlightHandle(code);
    if (FState.Cursor() != TMainCursor::HandPoint) {
        if (code == hcBody && (shift & ssCtrl))
            FState.SetCursor(TMainCursor::HandPoint);
        else
            FState.UpdateCursor(shift & ssLeft);
    } else if (code == hcNone) {
        FState.UpdateCursor(false);
    }
}

// --- pointer up -----------------------------------------------------------------------------------

void TMouseEditor::MouseUp(Qt::MouseButton button, TShiftState shift, int x, int y)
{
    if (Opening)
        return;
    if (button == Qt::LeftButton)
        FLeftDown = false;
    if (TextEditing()) {
        FWindow.InvalidatePage();
        return;
    }
    if (InspectorUnderPointer && InspectorUnderPointer()) {
        FState.SetCursor(TMainCursor::Default);
        return;
    }
    if (FState.SheetView() || button == Qt::RightButton || (shift & ssDouble))
        return;
    // The drag object can go now, since what it did is recorded in FMoved and FRotating, which the
    // code below reads.
    FDrag.reset();
    if (!FPlacing && FBand) {
        // A band selects what lies inside it, wherever it ends (over a field too: the band
        // must not stay drawn and follow the pointer).
        EndBand();
    } else if (!FPlacing) {
        // A plain click is resolved again at the release. The press favoured the current field so
        // that it could be dragged; without Ctrl, FieldAt is now asked with the current field as
        // its starting point and can pick another one of the stack under the pointer.
        if (!FMoved && !FRotating) {
            TFeldBasis* current = FDocument.Selection().Current();
            TLayoutBereich* area = FState.CurrentArea();
            if ((shift & ssCtrl) && current && InArea(current, area) && current->ContainsPoint(x, y))
                FPressed = current;
            else
                FPressed = FDocument.Felder().FieldAt(x, y, current, area);
            FPressedWasSelected = FPressed && FPressed->IsSelected();
        }
        if (FPressed) {
            ClickUp(shift, x, y);
            // ClickUp has already refreshed the display and the command states for a Shift-click,
            // and FinishField would handle the snapshot a second time.
            if (shift & ssShift)
                return;
        }
    }
    FinishField();
    if (FEditSequence) {
        FEditSequence = false;
        FDocument.SetDragOutline(false);
        FWindow.InvalidateChanges();
    }
    FState.UpdateUndoAndLabelActions();
}

void TMouseEditor::ClickUp(TShiftState shift, int x, int y)
{
    TFieldSelection& selection = FDocument.Selection();
    TFeldBasis* pressed = FPressed;
    if (shift & ssShift) {
        if (FPressedWasSelected) {
            selection.Unselect(pressed);
        } else {
            // The first field taken with Shift becomes the current one. Later ones join the
            // selection and leave the current field as it is.
            const bool none = selection.Current() == nullptr;
            selection.Select(pressed, none);
            if (none)
                selection.SetCurrent(pressed);
            if (InArea(pressed, FState.CurrentArea()))
                pressed->ShowSelectionMarks();
        }
        SelectionDisplay();
        CommandStates();
        // The pointer-down snapshot of a Shift-click that moved nothing goes again.
        if (FUndoPushedAtDown && !FMoved && !FRotating) {
            FDocument.DropLastUndo();
            FUndoPushedAtDown = false;
        }
        return;
    }
    if (!FPressedWasSelected && InArea(pressed, FState.CurrentArea())) {
        pressed->SetRotateMode(false);
        pressed->ShowSelectionMarks();
    } else if (FPressedWasSelected && !FMoved && !FRotating && selection.IsSoleRotatable(*pressed)
               && !pressed->IsLocked()) {
        // Another click on the sole selected field switches between size and rotation handles. The
        // marks are toggled once under the old mode and once under the new one, so the mode change
        // has to stay between the two calls.
        selection.ToggleSelectionMarks();
        pressed->SetRotateMode(!pressed->RotateMode());
        selection.ToggleSelectionMarks();
    }
    // Clicking a member of a multiple selection does not reduce the selection to that field.
    if (pressed != selection.Current() && !pressed->IsSelected())
        FState.SelectFieldAt(pressed, x, y);
    FState.UpdateCursor(false);
}

void TMouseEditor::EndBand()
{
    // Drawing the band a second time at the same place removes it.
    if (FBandShown)
        DrawBand(FLast);
    FBandShown = false;
    const QRect r = QRect(FBandCorner, FLast).normalized();
    const TGPRectF rect{float(r.x()), float(r.y()), float(r.width()), float(r.height())};
    TFieldSelection& selection = FDocument.Selection();
    TFelder& fields = FDocument.Felder();
    for (int i = 0; i < fields.GetCount(); ++i) {
        TFeldBasis* field = fields.GetItem(i);
        if (InArea(field, FState.CurrentArea()) && !field->IsSelected() && field->InsideRect(rect)) {
            selection.Select(field, false);
            field->ShowSelectionMarks();
        }
    }
    // FinishField runs next and needs a current field, so the first one caught takes that part. If
    // the band caught nothing, there is none and FinishField returns at once.
    if (!selection.IsEmpty() && !selection.Current())
        selection.SetCurrent(selection.Item(0));
    FBand = false;
    SelectionDisplay();
    CommandStates();
}

// Settles the press in a fixed order: placing first, then moved, then rotated, then a mere click.
// Placing must come first because sizing the new field sets the moved flag as well.
void TMouseEditor::FinishField()
{
    TFeldBasis* current = FDocument.Selection().Current();
    if (!current)
        return;
    // Has to precede UpdateSelectedBounds, so that the bounds are taken from the fitted line.
    if (FPlacing)
        FitPlacedLine(*current);
    FDocument.Selection().UpdateSelectedBounds();
    SelectionDisplay();
    if (FPlacing) {
        FPlacing = false;
        FDocument.Felder().AddFieldTreeNode(current);
        FDocument.SetModified();
        FState.DisarmFieldType();
        if (OnPlaced)
            OnPlaced();
        FDocument.EndSequence();
        if (Dialogs)
            Dialogs->EditCurrentField(-1);
    } else if (FMoved) {
        FDocument.EndSequence();
        FDocument.SetModified();
    } else if (FRotating) {
        FRotating = false;
        FDocument.SetModified();
    } else if (FUndoPushedAtDown) {
        // Nothing changed, so the snapshot from the press goes again; otherwise the user would
        // meet an undo step without effect.
        FDocument.DropLastUndo();
    }
    FUndoPushedAtDown = false;
    CommandStates();
    FMoved = false;
}

// --- double click, leaving, wheel -----------------------------------------------------------------

void TMouseEditor::DoubleClick()
{
    if (Opening || TextEditing() || FState.HitCode() == hcNone)
        return;
    TFieldSelection& selection = FDocument.Selection();
    TFeldBasis* current = selection.Current();
    // The first click cycled down the stack (the field current before it lies under the pointer
    // too): the field current before is meant. A first click that picked a field elsewhere
    // keeps that field.
    if (FDownCurrent && FDownCurrent != current && FDocument.Felder().IndexOf(FDownCurrent) >= 0
        && FDownCurrent->ContainsPoint(FLast.x(), FLast.y())) {
        if (current)
            current->SetSelected(false);
        selection.Select(FDownCurrent, true);
        selection.SetCurrent(FDownCurrent);
    }
    if (Dialogs)
        Dialogs->EditCurrentField(-1);
}

void TMouseEditor::MouseLeaving()
{
    if (Opening)
        return;
    // The drag cursor stays, as it shows that a field type is still armed.
    if (FState.Cursor() != TMainCursor::Drag)
        FState.SetCursor(TMainCursor::Default);
    if (OnPosition)
        OnPosition(QString(), QString());
}

void TMouseEditor::Wheel(TShiftState shift, bool down)
{
    // Shift wins when both keys are held; Ctrl alone scrolls with 0 as the state. Without either
    // key the wheel zooms.
    if (shift & (ssCtrl | ssShift))
        FWindow.ScrollBySmallStep((shift & ssShift) ? ssShift : 0, down);
    else if (OnWheelZoom)
        OnWheelZoom(down);
}

// Pressing Ctrl over the body of a field shows the hand at once, without waiting for the next
// pointer move to set it.
void TMouseEditor::KeyDown(int, TShiftState shift)
{
    if ((shift & ssCtrl) && FState.Cursor() == TMainCursor::SizeAll)
        FState.SetCursor(TMainCursor::HandPoint);
}

void TMouseEditor::KeyUp(int key, TShiftState shift)
{
    // The text editing modes take no field keys (Delete would free the edited field).
    if (TextEditing())
        return;
    const bool ctrl = shift & ssCtrl;
    // The exception is a hand cursor with Ctrl no longer held, which is the state after letting go
    // of Ctrl. Then the key is not evaluated and only the cursor is put back, at the end of the
    // method.
    if (FState.Cursor() != TMainCursor::HandPoint || ctrl) {
        if (key == Qt::Key_Delete) {
            if (OnDeleteKey)
                OnDeleteKey();
        } else if (ctrl && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
            TFelder& fields = FDocument.Felder();
            const TFeldBasis* current = FDocument.Selection().Current();
            if (current && fields.GetCount() > 0) {
                // Qt usually reports Shift+Tab as Key_Backtab, so both forms count as backwards.
                const bool back = key == Qt::Key_Backtab || (shift & ssShift);
                SelectFromTree(back ? fields.GetPrev(current) : fields.GetNext(current), true, true);
            }
        } else if (key != Qt::Key_Control && key != Qt::Key_Shift) {
            FDocument.Selection().UpdateSelectedBounds();
            FDocument.EndSequence();
            FWindow.InvalidateChanges();
        }
        return;
    }
    if (FState.ArmedType() != 0)
        FState.SetCursor(TMainCursor::Default);
    else
        FState.UpdateCursor(false);
}

// --- tree selection ---------------------------------------------------------------------------------

void TMouseEditor::SelectFromTree(TFeldBasis* field, bool exclusive, bool showMarks)
{
    // An exclusive call replaces the selection and ignores the field that is already current;
    // otherwise the call toggles the field's membership.
    TFieldSelection& selection = FDocument.Selection();
    if (!field || (exclusive && field == selection.Current()))
        return;
    // Worked out before SelectAreaTab may change the current area, so it tells whether the field's
    // area was showing before this call.
    const bool shown = showMarks && InArea(field, FState.CurrentArea());
    if (!exclusive && field->IsSelected()) {
        selection.Unselect(field);
    } else {
        selection.Select(field, exclusive);
        selection.SetCurrent(field);
        if (field->GetArea() != FState.CurrentArea())
            FState.SelectAreaTab(field->GetArea());
        field->MarkSelectedNode(true);
    }
    if (shown)
        FWindow.InvalidateChanges();
    SelectionDisplay();
    CommandStates();
}

// --- dropped files ----------------------------------------------------------------------------------

void TMouseEditor::AcceptFiles(const QStringList&, bool& accept) const
{
    accept = !TextEditing();
}

namespace {
QString Quoted(const QString& file)
{
    return QLatin1Char('"') + QFileInfo(file).fileName() + QLatin1Char('"');
}
} // namespace

// The target decides what happens: a graphic field takes the first metafile, another field the
// first picture as content or fill, and empty ground gets new fields. Further files dropped on an
// existing field are ignored.
void TMouseEditor::DropFiles(const QStringList& files, const QPoint& point)
{
    if (TextEditing() || FState.SheetView())
        return;
    QStringList pictures, metafiles;
    if (!SplitPictureFiles(files, pictures, metafiles))
        return;
    TLayoutBereich* area = FState.CurrentArea();
    TFeldBasis* current = FDocument.Selection().Current();
    TFeldBasis* target = InArea(current, area) && current->ContainsPoint(point.x(), point.y())
        ? current
        : FDocument.Felder().FieldAt(point.x(), point.y(), current, area);
    // Returns the index of the chosen button, and the default when no Ask is set. The replace
    // questions default to 1, "Nein", so existing content stays without a dialog; creating several
    // picture fields defaults to 0 and goes ahead.
    const auto ask = [this](const QString& title, const QStringList& lines, const QStringList& buttons, int def) {
        return Ask ? Ask(title, lines, buttons, def) : def;
    };
    const QStringList yesNo{QStringLiteral("&Ja"), QStringLiteral("&Nein")};
    const auto changed = [this] {
        FWindow.InvalidatePage();
        FDocument.SetModified();
        CommandStates();
    };
    if (target && target->GetType() == ftGrafik && !metafiles.isEmpty()) {
        target->SetSelected(true);
        if (HoldsContent && HoldsContent(*target)
            && ask(QStringLiteral("Grafik ersetzen?"),
                   {QStringLiteral("Soll die aktuelle Grafik des ausgewählten Grafikfeldes"),
                    QStringLiteral("durch die Grafik ") + Quoted(metafiles.first()), QStringLiteral("ersetzt werden?")},
                   yesNo, 1)
                != 0)
            return;
        // Pushed after the question, so a refusal leaves no undo step, and before loading, so the
        // old graphic is still in the snapshot.
        FDocument.PushUndo(QStringLiteral("Grafik ersetzt"));
        if (LoadFile)
            LoadFile(*target, metafiles.first());
        changed();
        return;
    }
    if (target) {
        if (pictures.isEmpty())
            return;
        if (target->GetType() == ftBild) {
            target->SetSelected(true);
            if (HoldsContent && HoldsContent(*target)
                && ask(QStringLiteral("Bild ersetzen?"),
                       {QStringLiteral("Soll das aktuelle Bild des ausgewählten Bildfeldes"),
                        QStringLiteral("durch das Bild ") + Quoted(pictures.first()),
                        QStringLiteral("ersetzt werden?")},
                       yesNo, 1)
                    != 0)
                return;
            FDocument.PushUndo(QStringLiteral("Bild ersetzt"));
            if (LoadFile)
                LoadFile(*target, pictures.first());
        } else if (CanTakeFillPicture(*target)) {
            target->SetSelected(true);
            if (target->HasFill()
                && ask(QStringLiteral("Füllung ersetzten?"),
                       {QStringLiteral("Soll die aktuelle Füllung des ausgewählten Feldes"),
                        QStringLiteral("durch das Bild ersetzt werden?")},
                       yesNo, 1)
                    != 0)
                return;
            FDocument.PushUndo(QStringLiteral("Füllung durch Bild ersetzt"));
            target->SetFillPicture(pictures.first());
        } else {
            return;
        }
        changed();
        return;
    }
    // Pictures take precedence on empty ground: three pictures dropped with two metafiles lead to
    // three picture fields, and the metafiles are passed over.
    if (!pictures.isEmpty()) {
        if (pictures.size() > 1
            && ask(QStringLiteral("Bilder einfügen ..."),
                   {QString::asprintf("Sollen %d Bildfelder erzeugt werden?", int(pictures.size()))},
                   {QStringLiteral("Bildfelder erzeugen"), QStringLiteral("Abbrechen")}, 0)
                != 0)
            return;
        // A single picture gets an empty status text, which makes PlacePictures skip the progress
        // callbacks.
        PlaceFiles(pictures, ftBild,
                   pictures.size() > 1 ? QString::asprintf("%d Bildfelder erzeugen ...", int(pictures.size()))
                                       : QString(),
                   point);
    } else {
        // The metafiles come from the last to the first (as the split lists them).
        PlaceFiles(metafiles, ftGrafik, QString::asprintf("%d Grafikfelder einfügen ...", int(metafiles.size())),
                   point);
    }
}

void TMouseEditor::PlaceFiles(const QStringList& files, int type, const QString& status, const QPoint& start)
{
    // Without a factory for the type no field could be created, so nothing is started and no
    // status appears.
    if (!FieldKindFactory(type))
        return;
    PlacePictures(
        int(files.size()), type == ftBild ? QStringLiteral("Neues Bildfeld") : QStringLiteral("Neues Grafikfeld"),
        status, start, [this, type](int) { return CreateFieldOfType(type, FDocument.View()); },
        [this, &files](TFeldBasis& field, int index) {
            if (LoadFile)
                LoadFile(field, files[index]);
        });
}

bool TMouseEditor::PastePictures(const QImage& bitmap, const QStringList& files, const QPoint& start)
{
    if (FState.SheetView())
        return false;
    const QString undoName = QStringLiteral("Neues Bildfeld (aus Zwischenablage)");
    // A bitmap wins over file names. Its field is created with the picture already in it, hence no
    // fill function is passed.
    if (!bitmap.isNull()) {
        return PlacePictures(
            1, undoName, QString(), start,
            [this, &bitmap, &start](int) -> std::unique_ptr<TFeldBasis> {
                return TFeldBild::CreateFromBitmap(bitmap, TGPPointF{float(start.x()), float(start.y())},
                                                   FDocument.View(), FState.CurrentArea());
            },
            nullptr);
    }
    if (files.isEmpty() || !FieldKindFactory(ftBild))
        return false;
    return PlacePictures(
        int(files.size()), undoName, QString::asprintf("%d Bilder aus Zwischenablage einfügen ...", int(files.size())),
        start, [this](int) { return CreateFieldOfType(ftBild, FDocument.View()); },
        [this, &files](TFeldBasis& field, int index) {
            if (LoadFile)
                LoadFile(field, files[index]);
        });
}

// Common end of dropping and pasting: places count fields in rows and selects the last one. The
// result is false if there is no area, nothing to place, or no field came about; selection and
// modified state are then left alone here.
bool TMouseEditor::PlacePictures(int count, const QString& undoName, const QString& status, const QPoint& start,
                                 const std::function<std::unique_ptr<TFeldBasis>(int index)>& make,
                                 const std::function<void(TFeldBasis& field, int index)>& fill)
{
    TLayoutBereich* area = FState.CurrentArea();
    if (!area || count <= 0)
        return false;
    const bool showStatus = !status.isEmpty() && OnStatus;
    if (showStatus)
        OnStatus(status, count);
    TFeldBasis* last = PlaceFieldsInRows(FDocument, *area, start, count, undoName, make, fill, [&](int) {
        FWindow.InvalidatePage();
        if (showStatus && OnStatusStep)
            OnStatusStep();
    });
    // Comes before the test for a result, so that a status display once opened is closed even when
    // no field was placed.
    if (showStatus && OnStatusEnd)
        OnStatusEnd();
    if (!last)
        return false;
    FDocument.Selection().Select(last, true);
    FDocument.Selection().SetCurrent(last);
    FState.SetHitCode(hcBottomRight);
    StartEditSequence();
    SelectionDisplay();
    FWindow.InvalidatePage();
    FDocument.SetModified();
    CommandStates();
    return true;
}
