#pragma once
// TFeldBasis, the base of every field that can be placed on a label: a box in its label area
// (document/LayoutBasis.h), in tenths of a millimetre, measured from one of four anchors per
// axis, with an optional rotation, a shadow and a lock; its common record; hit testing, the
// selection marks and editing by handles; and the node of the field in the inspector tree.
//
// Geometry. x and y are measured from the anchor: 0 the area's working rectangle, 1 the near
// margin mark of the usable rectangle U (document/LayoutBasis.h), 2 centred in U, 3 the far
// margin mark (x grows to the left, y upwards). Every change of position, size, anchor or area
// updates the geometry: the field rectangle (absolute in the area), the rotation centre (its
// centre), the four corners (turned about the centre, rounded to whole units) and the bounds
// (the corners' bounding box; the field rectangle when unrotated). Without an area the geometry
// stays as it was. The angle is stored in radians; the display angle shown to the user is minus
// it in degrees, so that a positive display angle turns counter-clockwise on screen.
//
// Kinds. A kind derives from this class (or from the area field), sets its type and, when it
// can turn, its rotatable flag in its constructor, and overrides the virtual operations it
// needs; they are declared below in one list, so that a kind's overrides can be checked against
// a single place. A kind's WriteToWriter writes its
// file tag (only when the field's type is the kind's own, so that descendants can reuse it),
// then calls the inherited writer; its ReadFromReader calls the inherited reader first. Assign is
// virtual here so that a copy factory can copy any kind through the base. Kinds register a
// factory by type (document/FeldTypes.h).
//
// Editing. The mouse editing and the selection commands move and resize fields by deltas
// (MoveBy, ResizeBy) and end every drag or key sequence with RecalcBounds, which enforces the
// minimum size, the usable size and the area's working rectangle. Selection marks are drawn with
// exclusive-or on the view: DrawSelectionMarks twice leaves the view as it was, and records the
// handle rectangles that HitTest uses until the next Paint.
//
// Records read from files are untrusted: anchors outside 0 to 3 read as 0, lengths that are not
// numbers as 0 and beyond 100 m as 100 m, angles that are not numbers as 0, and angles beyond a
// full turn are brought within it.
#include "document/FeldTypes.h"
#include "platform/gdiplus/GpBase.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QPainter;
class TFeldSchatten;
class TFeldTreeNode;
class TLayoutBereich;
class TLayoutSeite;
class TLayoutView;
class TReader;
class TWriter;

// Hit codes: the handles form a 3 by 3 grid numbered row by row, the body in the centre.
enum : int {
    hcNone = 0,
    hcTopLeft = 1,
    hcTop = 2,
    hcTopRight = 3,
    hcLeft = 4,
    hcBody = 5,
    hcRight = 6,
    hcBottomLeft = 7,
    hcBottom = 8,
    hcBottomRight = 9,
    hcRotate = 10,
    hcLocked = 11,
};

// Edges moved by ResizeBy.
enum : int { reLeft = 1, reTop = 2, reRight = 4, reBottom = 8 };

// Anchors of x and y.
enum : std::uint8_t { anAbsolute = 0, anNear = 1, anCentre = 2, anFar = 3 };

// The image of a selected field's node in the inspector tree.
constexpr int SelectedNodeImage = 73;
// A width or height of this much or less is too small at the end of an edit.
constexpr float MinFieldSize = 20;
constexpr float NewFieldSize = 500;
constexpr float LoadedFieldSize = 10;

// The reach of a field that may paint anywhere on its label.
inline TGPRectF UnboundedReach()
{
    return TGPRectF{-1e9f, -1e9f, 2e9f, 2e9f};
}

// Called after a field wrote its common record and after it read it (with the reader's
// position): the editor steps its progress display here. None by default.
extern void (*FieldWrittenProc)();
extern void (*FieldReadProc)(qint64 position);

class TFeldBasis {
public:
    // A new field at the sheet point in the area (x and y relative to the top left of the
    // working rectangle), size 0, anchors 0, not turned, on the view. Kinds made for reading
    // pass no area and (0, 0).
    TFeldBasis(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    virtual ~TFeldBasis();
    TFeldBasis(const TFeldBasis&) = delete;
    TFeldBasis& operator=(const TFeldBasis&) = delete;

    // --- virtual operations ----------------------------------------------------------------------
    virtual float GetBoundsBottom() const;
    virtual float GetCenterX() const;
    virtual float GetCenterY() const;
    virtual float GetBoundsHeight() const;
    virtual float GetBoundsLeft() const;
    virtual float GetBoundsRight() const;
    virtual float GetBoundsTop() const;
    virtual float GetBoundsWidth() const;
    virtual QString GetTypeName() const;
    virtual void PaintShadow(TGPGraphics& graphics);
    // Brings the geometry up to date, as painting does, and answers the rectangle (in the area,
    // as the bounds) outside which painting the field changes no pixel but for the device's
    // own pixel of smoothing round it: the bounds, grown by the shadow, glow or fade and by what
    // a kind draws beyond its rectangle. A view that paints part of its picture passes over the
    // fields whose reach does not meet that part. A kind whose drawing may go anywhere (text
    // that leaves the field, codes wider than it) answers UnboundedReach().
    virtual TGPRectF PaintReach();
    // Shrinks the rectangle to the content: by the margin on every side in the base.
    virtual void GetContentRect(TGPRectF& rect) const;
    // The bounds setters move the field so that that edge of its bounds lies at v.
    virtual void SetBoundsBottom(float v);
    virtual void SetCenterX(float v);
    virtual void SetCenterY(float v);
    // Unturned: the height; turned: resizes at the two edges that meet at the lowest corner.
    virtual void SetBoundsHeight(float v);
    virtual void SetBoundsLeft(float v);
    virtual void SetBoundsRight(float v);
    virtual void SetBoundsTop(float v);
    // Unturned: the width; turned: resizes at the two edges that meet at the rightmost corner.
    virtual void SetBoundsWidth(float v);
    virtual void SetArea(TLayoutBereich* area);
    virtual void SetHeight(float v);
    virtual void SetX(float v);
    virtual void SetY(float v);
    virtual void SetWidth(float v);
    // The common record (by the versions being read); the field becomes a loaded field.
    virtual void ReadFromReader(TReader& reader);
    // The common record; kinds write their tag before it.
    virtual void WriteToWriter(TWriter& writer) const;
    virtual int GetFieldCount() const { return 1; }
    virtual bool CanEditTextPath() const { return false; }
    virtual bool CanEditShape() const { return false; }
    virtual QString GetContentText() const { return QString(); }
    virtual void MoveBy(float dx, float dy);
    // Moves the edges (reLeft | reTop | reRight | reBottom) by the deltas, turned into the
    // field's own axes when it is turned.
    virtual void ResizeBy(int edges, float dx, float dy);
    virtual void PaintTextPathEditor(TGPGraphics& graphics, bool showText, double zoom) {}
    virtual void PaintShapeEditor(TGPGraphics& graphics, bool showText, double zoom) {}
    // For a selected field: a turned one exclusive-or draws its outline through its corners on
    // the view, an unturned one asks the view to repaint it.
    virtual void DrawEditOutline(bool rebuild = false);
    virtual bool TextPathMouseDown(const TPoint& point, bool add, bool remove) { return false; }
    virtual int TextPathHitTest(const TPoint& point, bool add, bool remove) { return 0; }
    virtual void TextPathMouseMove(const TPoint& point) {}
    virtual bool TextRectMouseDown(const TPoint& point) { return false; }
    virtual int TextRectHitTest(const TPoint& point) { return 0; }
    virtual void TextRectMouseMove(const TPoint& point) {}
    virtual void UpdateBounds() { RecalcBounds(); }
    // The bounds check that ends every drag and key sequence (does nothing unless the field was
    // moved or resized since the last one).
    virtual void RecalcBounds();
    virtual bool HasFill() const { return false; }
    virtual void SetFillPicture(const QString& fileName) {}
    virtual bool UsesData() const { return false; }
    // The alignments set x (or y) and the anchor: left/top 1, centre 2, right/bottom 3. The flag
    // concerns the text kinds only.
    virtual void AlignLeft(bool alsoText);
    virtual void AlignHCenter(bool alsoText);
    virtual void AlignRight(bool alsoText);
    virtual void AlignTop(bool alsoText);
    virtual void AlignVCenter(bool alsoText);
    virtual void AlignBottom(bool alsoText);
    // The base paint step of every kind: forgets the handles, then fills the paint rectangle
    // silver in the draft view, else paints the shadow. Kinds call it after BeginPaint.
    virtual void Paint(TGPGraphics& graphics);
    virtual void SizeChanged() {}
    virtual void ResetTextCache() {}
    // On: x (y) := 0 with anchor 1 and the width (height) following the usable size; the
    // document is modified. Off: the flag only.
    virtual void SetAutoWidth(bool on = true);
    virtual void SetAutoHeight(bool on = true);
    // Only the two flags, as the position frame of the property dialogs stores them after the
    // anchors and the position: the size follows the usable size while a flag is on.
    void SetAutoFlags(bool width, bool height);
    virtual void PrepareSave() {}
    // Copies position, size, lock, auto flags, anchors, rectangles, area, view, rotation and
    // shadow from a field of any kind; kinds copy their own part after calling it.
    virtual void Assign(const TFeldBasis& source);

    // --- geometry ---------------------------------------------------------------------------------
    int GetType() const { return FType; }
    float GetX() const { return FX; }
    float GetY() const { return FY; }
    float GetWidth() const { return FWidth; }
    float GetHeight() const { return FHeight; }
    // The absolute left and top in the area, from the anchors.
    float GetLeft() const;
    float GetTop() const;
    void SetLeft(float v);
    void SetTop(float v);
    std::uint8_t GetHAnchor() const { return FHAnchor; }
    std::uint8_t GetVAnchor() const { return FVAnchor; }
    // Only the anchor changes: x and y keep their values, so the box moves.
    void SetHAnchor(std::uint8_t anchor);
    void SetVAnchor(std::uint8_t anchor);
    bool AutoWidth() const { return FAutoWidth; }
    bool AutoHeight() const { return FAutoHeight; }
    bool EqualSides() const { return FEqualSides; }
    void SetEqualSides(bool on) { FEqualSides = on; }
    float Margin() const { return FMargin; }
    // The inner margin of the text kinds ("Abstand des Textes zum Rand").
    void SetMargin(float margin) { FMargin = margin; }
    TLayoutBereich* GetArea() const { return FArea; }
    TLayoutSeite* GetPage() const;
    // Recomputes the rectangles, corners and bounds from x, y, the size and the anchors.
    void UpdateGeometry();
    const TGPRectF& FieldRect() const { return FFieldRect; }
    const TGPRectF& UnrotatedRect() const { return FUnrotRect; }
    const TGPRectF& Bounds() const { return FBounds; }
    const std::array<TPoint, 4>& Corners() const { return FCorners; } // TL, TR, BR, BL
    const TGPPointF& RotationCenter() const { return FRotCenter; }
    // The field rectangle rounded to whole units.
    TRect GetDrawRect() const;
    // The width of the field rectangle after GetContentRect.
    float GetContentWidth() const;

    // --- rotation ---------------------------------------------------------------------------------
    // Degrees as the user sees them (counter-clockwise positive).
    void SetAngle(float degrees);
    void SetAngleRadians(double radians);
    double GetAngle() const { return FAngle; }
    float GetDisplayAngle() const;
    float LastSetAngle() const { return FLastSetAngle; }
    bool IsRotated() const { return FRotated; }
    bool IsRotatable() const { return FRotatable; }
    bool RotateWithField() const { return FRotateWithField; }
    void SetRotateWithField(bool on) { FRotateWithField = on; }
    // The point turned about the rotation centre by the field's angle, rounded.
    TPoint RotatePoint(float x, float y) const;
    // A point of the layout in the field's own coordinates: turned back by the display angle,
    // relative to the centre of the unrotated rectangle.
    TGPPointF PointToLocal(const TGPPointF& point) const;

    // --- state ------------------------------------------------------------------------------------
    bool IsLocked() const { return FLocked; }
    void SetLocked(bool on) { FLocked = on; }
    bool IsNewField() const { return FNewField; }
    // The user accepted the field's property dialog: it is no longer a just-placed field.
    void ClearNewField() { FNewField = false; }
    TFeldSchatten& Shadow() const { return *FShadow; }
    TLayoutView* GetView() const { return FView; }
    void SetView(TLayoutView* view) { FView = view; }
    bool NeedsSizeCheck() const { return FNeedsSizeCheck; }
    bool NeedsBoundsCheck() const { return FNeedsBoundsCheck; }

    // --- painting, hit testing, marks ------------------------------------------------------------
    // Updates the geometry, saves the graphics state, moves the origin to the centre of the
    // field rectangle and sets the paint rectangle (the field rectangle centred on the origin).
    // The caller restores the state answered.
    TGraphicsState BeginPaint(TGPGraphics& graphics);
    const TGPRectF& PaintRect() const { return FPaintRect; }
    int HitTest(int x, int y) const;
    // Whether the point lies on the field (edges included); false for a point tested against
    // another area than the field's.
    bool ContainsPoint(int x, int y, const TLayoutBereich* area = nullptr) const;
    // The rubber band: an unturned field wholly inside, a turned one touched by the rectangle.
    bool InsideRect(const TGPRectF& rect) const;
    // Exclusive-or draws the marks on a painter in the sheet mapping and records the handles.
    void DrawSelectionMarks(QPainter& canvas);
    // DrawSelectionMarks on the view.
    void ShowSelectionMarks();
    // For a turned field: the arrow of the handle of the hit code drawn highlighted on the view,
    // the one highlighted before drawn normal again; any other code highlights nothing.
    void HighlightHandle(int code);
    int HighlightedHandle() const { return FHighlighted; }
    // The handle rectangle of slot 1 to 8 (1 top left, then clockwise), in sheet units;
    // (-1, -1, -1, -1) when empty.
    const TRect& HandleRect(int slot) const { return FHandles.at(size_t(slot - 1)); }
    bool IsSelected() const { return FSelected; }
    // Selecting also leaves rotate mode.
    void SetSelected(bool on);
    bool RotateMode() const { return FRotateMode; }
    void SetRotateMode(bool on) { FRotateMode = on; }
    // Asks the view to repaint the field's bounds.
    void Invalidate() const;
    // The points the selection marks lie round, in every mode: the corners of the field
    // rectangle (turned with it) and the middles of its edges.
    std::array<TGPPointF, 8> MarkPoints() const;
    // Asks the view to repaint where the selection marks lie, so that a change of selection
    // repaints the marks, not the field. Marks about to be shown (drawnOnly false) take the room
    // the view keeps round each mark point. Marks being taken away (drawnOnly true) take the
    // rectangles they were drawn in last (turned arrows and smoothing reach a few pixels beyond);
    // when none were drawn, the room round the mark points.
    void InvalidateMarks(bool drawnOnly) const;

    // --- inspector tree ----------------------------------------------------------------------------
    TFeldTreeNode* TreeNode() const { return FTreeNode; }
    void SetTreeNode(TFeldTreeNode* node) { FTreeNode = node; }
    // Text (content text, else the type name for forms and "Position" for the others, with
    // ": %.1f / %.1f" of the left and top in millimetres), data and image of the node.
    void UpdateTreeNode();
    QString TreeNodeText() const;
    void MarkSelectedNode(bool select);
    void Deselect();

protected:
    // The common record in the older integer layout when asked, else in the layout of the
    // version being read; what ReadFromReader does with it (kinds whose old records keep the
    // older layout longer call it directly).
    void ReadBaseRecord(TReader& reader, bool olderLayout);
    void SetType(std::uint8_t type) { FType = type; }
    void SetRotatable(bool on) { FRotatable = on; }
    // The field's geometry is settled: the next bounds check has nothing to do.
    void ClearBoundsCheck()
    {
        FNeedsBoundsCheck = false;
        FNeedsSizeCheck = false;
    }
    // A field made from a dropped or pasted file is not a new field (its minimum size is that
    // of a loaded one).
    void SetNewField(bool on) { FNewField = on; }
    // The usable rectangle of the area (the working rectangle minus margins).
    TGPRectF UsableRect() const;
    // x of an absolute left (y of an absolute top) by the anchor.
    float XOfLeft(float left) const;
    float YOfTop(float top) const;

private:
    void Align(bool horizontal, std::uint8_t anchor);
    // Corners, hit region and bounds from the field rectangle and the rotation centre.
    void UpdateCorners();
    void ReadCommonRecord(TReader& reader);
    void ReadOldCommonRecord(TReader& reader);
    void MarkDocumentModified();
    void ResizeAtCorner(bool byX, float delta);
    void PushBackIntoArea();
    void DrawMark(QPainter& canvas, const QImage& picture, const TRect& rect) const;
    void DrawArrowAt(QPainter& canvas, int slot, bool highlighted) const;

    bool FAutoWidth = false;
    bool FAutoHeight = false;
    std::uint8_t FHAnchor = anAbsolute;
    std::uint8_t FVAnchor = anAbsolute;
    std::array<TRect, 8> FHandles;
    bool FNewField = true;
    TFeldTreeNode* FTreeNode = nullptr;
    float FX = 0;
    float FY = 0;
    float FWidth = 0;
    float FHeight = 0;
    bool FLocked = false;
    TLayoutBereich* FArea;
    std::uint8_t FType = ftKeiner;
    std::unique_ptr<TFeldSchatten> FShadow;
    bool FEqualSides = false;
    float FMargin = 0;
    TLayoutView* FView;
    TGPRectF FUnrotRect;
    TGPRectF FFieldRect;
    std::array<TPoint, 4> FCorners;
    TGPRectF FBounds;
    bool FRotateWithField = true;
    bool FHasHitRegion = false; // the corners' polygon while rotatable and turned
    double FAngle = 0;
    bool FRotated = false;
    double FSin = 0;
    double FCos = 1;
    float FDisplayAngle = 0;
    float FLastSetAngle = 0;
    TGPPointF FRotCenter;
    bool FRotatable = false;
    bool FRotateMode = false;
    bool FNeedsSizeCheck = true;
    bool FNeedsBoundsCheck = true;
    TGPRectF FPaintRect;
    bool FSelected = false;
    std::uint8_t FHighlighted = 0;
};
