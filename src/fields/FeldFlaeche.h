#pragma once
// TFeldFlaeche, the area field (type 5, file tag 0xFF04): a rectangle with an optional outline
// and a fill. It is also the base of every field that has an area of its own (the text-capable
// fields, the graphic, object and rich text fields, and special kinds).
//
// The outline is a stroke (TLineInfo) and the fill a field fill (TFillInfo). The area field
// decides where and in which order they are drawn and how they follow the field's rotation: with
// "rotate with field" off, a turned field keeps its fill and its outline's pattern upright while
// the area itself turns. Only a plain area field starts filled; a descendant made through the
// protected constructor starts with its fill off.
//
// Record: the common field record (document/FeldBasis.h), then Boolean outline on, Boolean fill
// on, the line record and the fill record; older layouts of minor versions 3 to 12 and below 3
// are read as well. The tag is written only by a field of type 5, so that descendants reuse the
// writer. Line widths that are not numbers or negative read as 0, beyond 100 m as 100 m.
#include "document/FeldBasis.h"

#include <memory>

class TFillInfo;
class TLineInfo;

class TFeldFlaeche : public TFeldBasis {
public:
    // A plain area field at the sheet point: filled with a vertical blue-to-cyan gradient, no
    // outline (its stroke 0.5 mm of a vertical cyan-to-blue gradient).
    TFeldFlaeche(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldFlaeche() override;

    // The kind's maker of an empty field for reading.
    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);

    void PaintShadow(TGPGraphics& graphics) override;
    // Shrinks the rectangle by the line width while the outline is on (no inner margin).
    void GetContentRect(TGPRectF& rect) const override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    bool HasFill() const override;
    // A picture file dropped on the field becomes its fill, switched on.
    void SetFillPicture(const QString& fileName) override;
    void Paint(TGPGraphics& graphics) override;
    // An outline lies inside the field, but one wider than half the field reaches out of it.
    TGPRectF PaintReach() override;
    void PrepareSave() override;
    void Assign(const TFeldBasis& source) override;

    // Whether Paint draws the fill and the outline (kinds that let another part paint the
    // area answer false).
    virtual bool PaintsArea() const { return true; }

    // Fill and outline into the rectangle (in the coordinates BeginPaint sets up), turned by the
    // angle (degrees, the display angle). The text kinds hand this to their text effects.
    void PaintArea(TGPGraphics& graphics, const TGPRectF& rect, float angle) const;

    bool OutlineOn() const { return FOutlineOn; }
    void SetOutlineOn(bool on) { FOutlineOn = on; }
    TLineInfo& Line() const { return *FLine; }
    TFillInfo& Fill() const { return *FFill; }

protected:
    // For descendants: the fill starts off unless plainArea; the caller sets its own type.
    TFeldFlaeche(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view, bool plainArea);
    // The area record in the layout of the version being read.
    void ReadAreaRecord(TReader& reader);

private:
    void WriteAreaRecord(TWriter& writer) const;

    bool FOutlineOn = false;
    std::unique_ptr<TLineInfo> FLine;
    std::unique_ptr<TFillInfo> FFill;
};
