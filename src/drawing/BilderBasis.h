#pragma once
// The picture object of the program. A picture does not own encoded data: it refers to a shared
// memory picture of the pool and, through its display settings, to a rendered bitmap of the
// render cache (MemBilder.h), so that equal pictures are held once however many fields show
// them. It adds the source of the picture (file name and folder, the kind of source), whether
// its data travels with the document, the fit mode, strips, frame and missing-picture fill, the
// vignette, its record, and its drawing into a target rectangle.
//
// Every picture registers itself in PicturesList while it exists.
#include "drawing/ColorStuff.h"
#include "drawing/MemBilder.h"
#include "platform/gdiplus/GpTypes.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TGPGraphics;
class TGPImage;
class TGPImageAttributes;
class QPainter;

// Set by the document model around its own operations: while the document's preview picture is
// drawn, pictures draw the stock preview pictures; while fields are copied to the clipboard,
// picture records carry their full data; while fields are pasted, full records are read.
extern bool PreviewPictureMode;
extern bool FullPictureWrite;
extern bool FullPictureRead;

// The pictures folder: "Bilder/" below the user's data root (ends with "/"); an empty folder
// of a picture means this one.
QString GetPicturesDir();

// The fit modes and their captions.
enum TFitMode : std::uint8_t {
    fmOriginal = 0, // "Original Größe"
    fmHeight = 1,   // "Höhe wie Ausgabe-Bereich"
    fmWidth = 2,    // "Breite wie Ausgabe-Bereich"
    fmOptimal = 3,  // "Optimale Größe"
    fmFill = 4,     // "Komplett ausfüllend"
};
QString FitModeCaption(int mode);

// The kinds of source.
enum TPictureSource : std::uint8_t {
    psFile = 0,
    psDatabase = 1,
    psNone = 2,
    psDataField = 3,
    psGallery = 4,
};

class TBildBasis : public TImageInfo {
public:
    TBildBasis();
    ~TBildBasis() override;

    std::uint8_t FitMode = fmOptimal;
    bool Strips = false; // drawn in fit mode 1 whatever FitMode says
    int StripNumber = 0; // stored, not used by the drawing
    bool Vignette = false;
    std::uint8_t FadeTo = 0; // 0 white, 1 black, 2 FadeColor, 3 the background
    ARGB FadeColor = 0xFFFF0000;
    int VignetteReserve = 5;
    std::uint8_t VignetteShape = 17; // the blend kind whose shape the vignette follows
    float FadeWidth = 0.25f;
    float FadeWidthH = 0.25f;
    float FadeWidthV = 0.25f;
    bool SeparateWidths = true;
    bool Framed = false;
    float FrameWidth = 0; // tenths of a millimetre
    TColor FrameColor = 0;
    bool FillMissing = false;
    TColor MissingColor = 0;
    TGPRectF SrcRect{0, 0, 0, 0};  // the last layout: the part of the bitmap, in pixels
    TGPRectF DestRect{0, 0, 0, 0}; // where it landed, in the target's coordinates
    std::uint8_t SourceKind = psFile;
    QString Folder; // with trailing separator; empty means the pictures folder
    QString FileName;
    bool StoreData = true;
    TMemImage* RenderEntry = nullptr;
    std::unique_ptr<TGPBitmap> VignetteBitmap;

    // Opacity of the vignette's centre and transparency of its edge, in percent, with the grey
    // levels the vignette mask is made of (Windows colours, the same level in all channels).
    int Deckung() const { return FDeckung; }
    int Transparenz() const { return FTransparenz; }
    TColor DeckungGrey() const { return FDeckungGrey; }
    TColor TransparenzGrey() const { return FTransparenzGrey; }
    void SetDeckung(int percent);
    void SetTransparenz(int percent);

    bool IsEmpty() const { return MemBild == nullptr; }
    QString GetFullFileName() const;

    // Fetches the picture from its source; true when one was loaded.
    virtual bool Load(bool dataOnly);
    virtual void ReadFromReader(TReader& reader, int version, bool withVignette);
    virtual void WriteToWriter(TWriter& writer, bool withVignette) const;
    virtual void Assign(const TBildBasis& source);
    virtual void Reset();
    virtual QString GetInfoText() const;

    bool LoadFromFileRef();
    // False (the picture unchanged) when the file does not exist or cannot be read.
    bool LoadFile(const QString& path);
    // The explicit load of the dialogs: name and folder (cleared when it is the pictures
    // folder), the picture decoded and pooled PNG encoded, the crop the whole picture. False,
    // with the picture unchanged, for a file that does not exist or does not decode.
    bool LoadFromFile(const QString& path);
    bool LoadFromImage(const TGPImage& image);
    bool LoadFromStream(QByteArrayView data);
    // A pasted bitmap: no folder, the name "(über Zwischenablage)", the crop the whole bitmap.
    bool LoadFromBitmap(const QImage& bitmap);
    // With nullptr the memory picture is released and the answer is false.
    bool SetImage(const TGPImage* image);
    bool SetStream(const QByteArray* data);
    bool Reload(bool dataOnly);
    virtual void DataReplaced();

    void ApplyEffects();
    bool UpdateRenderEntry();
    void FreeRendering();
    void GetCurrentBitmap(bool withVignette);
    void ApplyVignette(TGPBitmap& bitmap);

    // --- drawing ---------------------------------------------------------------------------
    void Draw(TGPGraphics& graphics, const TGPRectF& rect, bool preview);
    // Draws into the rectangle with the alignment (0 left/top, 1 centre, 2 right/bottom) and
    // rotated by angle degrees; the rotation stays on the graphics (the caller saves its
    // state). A target without area draws nothing.
    void DrawEx(TGPGraphics& graphics, const TGPRectF& rect, int hAlign, int vAlign, float angle, bool preview);
    // Works out SrcRect and DestRect for the bitmap the picture would draw.
    void LayoutPicture(TGPGraphics* graphics, const TGPRectF& rect, int hAlign, int vAlign, bool preview);
    // The destination of the current bitmap with the own fit mode, centred, without strips;
    // empty without a bitmap.
    TGPRectF CalcDrawRect(const TGPRectF& rect);

protected:
    // Replaces the data by a memory picture taken from the pool (one use already counted).
    void ReplaceMemBild(TMemBild* picture);
    void ReleaseData();

private:
    // The bitmap to draw and lay out: the rendered one, a stock preview picture, the placeholder
    // or none.
    const TGPBitmap* ChooseBitmap(const TGPRectF& rect, bool pixelUnits, bool preview);
    void Layout(const TGPRectF& rect, const TGPBitmap* bitmap, int mode, int hAlign, int vAlign);

    int FDeckung = 0;
    int FTransparenz = 0;
    TColor FDeckungGrey = 0;
    TColor FTransparenzGrey = 0;
};

// Every picture that exists, in the order of creation.
const std::vector<TBildBasis*>& PicturesList();
// Load(true) for every picture whose source kind is kind.
void ReloadPicturesBySource(int kind);
// A new bitmap decoded from the picture's memory picture, no settings applied; nullptr without.
std::unique_ptr<TGPBitmap> GetDecodedPicture(const TBildBasis& picture);

// Creates the pictures of picture fills and of old records (a TBild).
using TPictureFactory = std::unique_ptr<TBildBasis> (*)();
extern TPictureFactory PictureClass;

// --- the picture drawing helpers -------------------------------------------------------------

// The placeholder of a missing picture for a target of that size (whole units): an inset frame
// with its diagonals and "Hier fehlt Ihr Bild" (or "?" in preview) on a white box. Owned by the
// unit and replaced at the next call that asks for another size or kind (the same one is kept).
const TGPBitmap* MakeMissingPictureBitmap(const TGPRectF& rect, bool pixelUnits, bool preview);

// The previews of the picture dialog, drawn with the painter of a paint box of the given size:
// the picture fitted and centred on a checkerboard, or "Kein Bild verfügbar!". Each answers
// whether a picture was drawn; the scaled form also gives box size / picture size per axis, the
// rectangle form the picture's place.
bool ShowPictureInPaintBox(QPainter& canvas, const QSize& box, const TGPBitmap* bitmap,
                           const TGPImageAttributes* attributes);
bool ShowPictureInPaintBoxScaled(QPainter& canvas, const QSize& box, const TGPBitmap* bitmap,
                                 const TGPImageAttributes* attributes, double& scaleX, double& scaleY);
bool ShowPictureInPaintBoxRect(QPainter& canvas, const QSize& box, const TGPBitmap* bitmap, TRect& rect,
                               const TGPImageAttributes* attributes);
