#pragma once
// TFeldBild, the picture field (type 4, file tag 0xFF03, "Bild"): one picture object
// (drawing/BildInfo.h) with its source, crop, fit mode, transparency, effects, frame and fill,
// placed in the field by a horizontal and a vertical alignment.
//
// Align to picture. While it is on (the default) the bounds operations that the main window's
// position and alignment commands use answer for the visible picture instead of the field's
// frame: the edge and centre setters move the whole field so that the picture's edge or centre
// reaches the value, and the size setters keep the picture's proportions where its fit mode
// follows them. A field without a picture answers for its frame.
//
// The picture rectangle (area coordinates, tenths of a millimetre) is where the visible picture
// lies: the size the picture takes in the field by its fit mode, placed by the alignments. It is
// worked out from the field's current place and size whenever it is asked for.
//
// Record (after the common record): the picture record, Integer horizontal and vertical
// alignment, Boolean align to picture. Below minor version 13 only the picture is stored (both
// alignments centred, align to picture on); from 13 to 21 the alignments follow and align to
// picture reads as off.
#include "document/FeldBasis.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TBildInfo;

// Captions of the alignments, by value.
const QStringList& PictureHorzAlignCaptions();
const QStringList& PictureVertAlignCaptions();
// The caption of the align-to-picture option.
extern const QString AlignToPictureCaption;

class TFeldBild : public TFeldBasis {
public:
    TFeldBild(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldBild() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);
    // A field showing the picture file (a dropped or pasted file); not a new field.
    static std::unique_ptr<TFeldBild> CreateFromFile(const QString& fileName, const TGPPointF& sheetPoint,
                                                     TLayoutView* view, TLayoutBereich* area);
    // A field showing a pasted bitmap, named "(über Zwischenablage)"; not a new field.
    static std::unique_ptr<TFeldBild> CreateFromBitmap(const QImage& bitmap, const TGPPointF& sheetPoint,
                                                       TLayoutView* view, TLayoutBereich* area);

    float GetBoundsBottom() const override;
    float GetCenterX() const override;
    float GetCenterY() const override;
    float GetBoundsHeight() const override;
    float GetBoundsLeft() const override;
    float GetBoundsRight() const override;
    float GetBoundsTop() const override;
    float GetBoundsWidth() const override;
    // The shadow of the rectangle the picture occupies.
    void PaintShadow(TGPGraphics& graphics) override;
    void SetBoundsBottom(float v) override;
    void SetCenterX(float v) override;
    void SetCenterY(float v) override;
    void SetBoundsHeight(float v) override;
    void SetBoundsLeft(float v) override;
    void SetBoundsRight(float v) override;
    void SetBoundsTop(float v) override;
    void SetBoundsWidth(float v) override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    QString GetContentText() const override;
    // For a selected field: the base outline, then the picture rectangle turned with the field,
    // dashed green, exclusive-or.
    void DrawEditOutline(bool rebuild = false) override;
    void AlignLeft(bool alsoText) override;
    void AlignHCenter(bool alsoText) override;
    void AlignRight(bool alsoText) override;
    void AlignTop(bool alsoText) override;
    void AlignVCenter(bool alsoText) override;
    void AlignBottom(bool alsoText) override;
    void Paint(TGPGraphics& graphics) override;
    void Assign(const TFeldBasis& source) override;

    TBildInfo& Picture() const { return *FPicture; }
    bool HasPicture() const;
    // Loads the picture file as a dropped file does; false, the picture unchanged, when it
    // cannot be read.
    bool LoadPicture(const QString& fileName);

    // 0 left, 1 centre, 2 right; 0 top, 1 middle, 2 bottom.
    std::uint8_t HorzAlign = 1;
    std::uint8_t VertAlign = 1;
    bool AlignToPicture = true;

    // Where the visible picture lies at the field's current place and size; the field
    // rectangle without a picture.
    TGPRectF PictureRect() const;

private:
    bool Aligned() const;
    // The picture's width and height in pixels (0 without one).
    bool PictureSize(float& width, float& height) const;
    // Whether a picture of fit mode 3 or 4 is fitted to the width of the field (rather than to
    // its height) at the field's current size.
    bool FittedToWidth() const;
    // The base alignment, the picture's own on that axis with alsoText, then the picture's edge
    // or centre moved onto the mark.
    void AlignPicture(bool horizontal, int position, bool alsoText);

    std::unique_ptr<TBildInfo> FPicture;
};
