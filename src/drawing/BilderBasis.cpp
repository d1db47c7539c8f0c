/*
 * Keeps a picture with its settings and turns it into the bitmap that gets drawn. The loaders hand
 * their source to the MemBilder pool and pass the counted TMemBild to ReplaceMemBild, which also
 * fetches the MemImages entry for the current settings. Changes only discard bitmaps;
 * GetCurrentBitmap asks for them again when needed and lays the vignette on a copy owned by the
 * object. The record functions write and read the settings in one fixed order, with branches for
 * older versions. Every living object is in one global list, through which pictures of one source
 * kind are reloaded.
 */
#include "drawing/BilderBasis.h"

#include "base/Basics.h"
#include "base/FileStuff.h"
#include "base/Optionen.h"
#include "drawing/BitmapEffects.h"
#include "drawing/BlendInfo.h"
#include "drawing/GdiPStuff.h"
#include "drawing/ZvqStuff.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

bool PreviewPictureMode = false;
// These two flags choose between the whole picture and a mere pool reference in the record. The
// reader goes by its flag alone, so data written with FullPictureWrite has to be read with
// FullPictureRead set.
bool FullPictureWrite = false;
bool FullPictureRead = false;

namespace {

std::vector<TBildBasis*>& PictureObjects()
{
    // Built on first use, so that a picture constructed during static initialisation already finds
    // the list.
    static std::vector<TBildBasis*> list;
    return list;
}

// A folder in the form the comparison uses: "/" as separator, cleaned, with a trailing "/".
QString FolderKey(const QString& folder)
{
    // Without this an empty folder would end up as "/", the root of the file system.
    if (folder.isEmpty())
        return {};
    QString clean = QDir::cleanPath(NativePath(folder));
    if (!clean.endsWith(QLatin1Char('/')))
        clean += QLatin1Char('/');
    return clean;
}

std::uint8_t LowByte(qint64 value)
{
    return std::uint8_t(value & 0xFF);
}

int ClampPercent(int value)
{
    return std::clamp(value, 0, 100);
}

// Repeats the level in all three colour bytes, 0x3F becoming 0x3F3F3F; the level must lie within 0
// to 255.
TColor GreyLevel(int level)
{
    return TColor(level | (level << 8) | (level << 16));
}

} // namespace

QString GetPicturesDir()
{
    QString root = OptRootPath;
    // An empty root gets no slash, which would turn the pictures folder into one at the root of
    // the file system.
    if (!root.isEmpty() && !IsPathDelimiter(root.back()))
        root += QLatin1Char('/');
    return NativePath(root) + QStringLiteral("Bilder/");
}

QString FitModeCaption(int mode)
{
    switch (mode) {
    case fmOriginal: return QStringLiteral("Original Größe");
    case fmHeight: return QStringLiteral("Höhe wie Ausgabe-Bereich");
    case fmWidth: return QStringLiteral("Breite wie Ausgabe-Bereich");
    case fmOptimal: return QStringLiteral("Optimale Größe");
    case fmFill: return QStringLiteral("Komplett ausfüllend");
    default: return {};
    }
}

const std::vector<TBildBasis*>& PicturesList()
{
    return PictureObjects();
}

void ReloadPicturesBySource(int kind)
{
    // A copy: loading may create or free pictures.
    const std::vector<TBildBasis*> pictures = PictureObjects();
    for (TBildBasis* picture : pictures) {
        // An earlier load may have freed this picture, so its pointer is first looked up in the
        // live list and dereferenced only when found. The order of the two conditions matters.
        const auto& list = PictureObjects();
        if (std::find(list.begin(), list.end(), picture) != list.end() && picture->SourceKind == kind)
            picture->Load(true);
    }
}

std::unique_ptr<TGPBitmap> GetDecodedPicture(const TBildBasis& picture)
{
    return picture.MemBild ? picture.MemBild->Decode() : nullptr;
}

// --- construction ----------------------------------------------------------------------------

TBildBasis::TBildBasis()
{
    PictureObjects().push_back(this);
}

TBildBasis::~TBildBasis()
{
    ReleaseData();
    auto& list = PictureObjects();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The percentage is kept as given, only the grey level is clamped. The level runs against the
// percentage: 100 gives 0, 75 gives 25 * 255 / 100 = 63, and 0 gives 255.
void TBildBasis::SetDeckung(int percent)
{
    FDeckung = percent;
    FDeckungGrey = GreyLevel((100 - ClampPercent(percent)) * 255 / 100);
}

// Here the grey level rises with the percentage, unlike in SetDeckung: 40 gives 102 and 100 gives
// 255.
void TBildBasis::SetTransparenz(int percent)
{
    FTransparenz = percent;
    FTransparenzGrey = GreyLevel(ClampPercent(percent) * 255 / 100);
}

// An empty Folder stands for the pictures folder. The name is appended directly, so a Folder that
// is set must end with its separator.
QString TBildBasis::GetFullFileName() const
{
    return NativePath((Folder.isEmpty() ? GetPicturesDir() : Folder) + FileName);
}

QString TBildBasis::GetInfoText() const
{
    return FileName;
}

// --- data ------------------------------------------------------------------------------------

void TBildBasis::ReleaseData()
{
    VignetteBitmap.reset();
    if (RenderEntry) {
        RenderEntry->Release();
        RenderEntry = nullptr;
    }
    // RenderedBitmap is only borrowed from the render entry or from VignetteBitmap. It is cleared,
    // not deleted, whenever one of them goes.
    RenderedBitmap = nullptr;
    if (MemBild) {
        MemBild->Release();
        MemBild = nullptr;
    }
}

// Takes over the use the caller has already counted, without an AddRef of its own; null leaves the
// object empty. MemBild is set before the render entry is fetched, because Get works from this
// object.
void TBildBasis::ReplaceMemBild(TMemBild* picture)
{
    // The new picture is taken (its use already counted) before the old one is let go, so that
    // replacing a picture by itself does not swap it out on the way.
    TMemImage* oldEntry = RenderEntry;
    TMemBild* oldPicture = MemBild;
    RenderEntry = nullptr;
    RenderedBitmap = nullptr;
    MemBild = picture;
    if (MemBild)
        RenderEntry = MemImages().Get(*this);
    if (oldEntry)
        oldEntry->Release();
    if (oldPicture)
        oldPicture->Release();
    ApplyEffects();
}

// With dataOnly nothing is loaded here and the answer is true; otherwise the file named by Folder
// and FileName is read.
bool TBildBasis::Load(bool dataOnly)
{
    return dataOnly || LoadFromFileRef();
}

bool TBildBasis::Reload(bool dataOnly)
{
    return Load(dataOnly);
}

void TBildBasis::DataReplaced()
{
}

bool TBildBasis::LoadFromFileRef()
{
    if (FileName.isEmpty() || SourceKind != psFile)
        return false;
    return LoadFile(GetFullFileName());
}

// Replaces the picture only: FileName, Folder and CropRect stay as they are. When the file is
// missing or the pool refuses it, the old picture remains.
bool TBildBasis::LoadFile(const QString& path)
{
    const QString file = NativePath(path);
    if (!QFileInfo(file).isFile())
        return false;
    TPictureWaitCursor wait;
    TMemBild* picture = MemBilder().AddFile(file);
    if (!picture)
        return false;
    ReplaceMemBild(picture);
    return true;
}

// Unlike LoadFile this also makes the file the picture's reference and sets the crop to the whole
// image. Nothing in the object changes until the pool has accepted the decoded image, so a failure
// leaves the old picture together with its old name.
bool TBildBasis::LoadFromFile(const QString& path)
{
    const QString file = NativePath(path);
    QByteArray bytes;
    if (!QFileInfo(file).isFile() || !ReadPictureFile(file, bytes))
        return false;
    TPictureWaitCursor wait;
    ImageCodecs::TDecodedImage decoded = ImageCodecs::Decode(bytes);
    QImage image = decoded.Status == TStatus::Ok ? decoded.Image : QImage();
    // The ZVQ reader is tried only when the general codecs gave no image and the extension fits,
    // in either letter case. A broken file raises EStreamError, which ends as a plain false.
    if (image.isNull() && ExtractFileExt(file).compare(QStringLiteral(".zvq"), Qt::CaseInsensitive) == 0) {
        try {
            TZVQImage zvq;
            zvq.LoadFromData(bytes);
            image = zvq.Bitmap;
        } catch (const EStreamError&) {
            image = QImage();
        }
    }
    if (image.isNull())
        return false;
    TMemBild* picture = MemBilder().AddImage(image);
    if (!picture)
        return false;
    FileName = ExtractFileName(file);
    Folder = ExtractFilePath(file);
    // Linux file systems tell letter case apart: only the very pictures folder is left out.
    if (FolderKey(Folder) == FolderKey(GetPicturesDir()))
        Folder.clear();
    ReplaceMemBild(picture);
    CropRect = Rect(0, 0, image.width(), image.height());
    return true;
}

// Leaves the file reference and CropRect alone; a caller whose image has another size or origin
// sets them itself, as LoadFromBitmap does.
bool TBildBasis::LoadFromImage(const TGPImage& image)
{
    TPictureWaitCursor wait;
    TMemBild* picture = MemBilder().AddImage(image.Image());
    if (!picture)
        return false;
    ReplaceMemBild(picture);
    return true;
}

bool TBildBasis::LoadFromStream(QByteArrayView data)
{
    TPictureWaitCursor wait;
    ReplaceMemBild(MemBilder().AddStream(data));
    return true;
}

bool TBildBasis::LoadFromBitmap(const QImage& bitmap)
{
    if (!LoadFromImage(TGPBitmap(bitmap)))
        return false;
    Folder.clear();
    FileName = QStringLiteral("(über Zwischenablage)");
    CropRect = Rect(0, 0, bitmap.width(), bitmap.height());
    return true;
}

// False has two outcomes: a null or empty image has emptied the object, while an image the pool
// refused leaves the old picture in place.
bool TBildBasis::SetImage(const TGPImage* image)
{
    if (!image || image->Image().isNull()) {
        ReleaseData();
        return false;
    }
    return LoadFromImage(*image);
}

bool TBildBasis::SetStream(const QByteArray* data)
{
    if (!data) {
        ReleaseData();
        return false;
    }
    return LoadFromStream(*data);
}

// --- rendering -------------------------------------------------------------------------------

void TBildBasis::ApplyEffects()
{
    // Renders nothing itself. It discards the vignetted copy and the entry's bitmap, so that the
    // next GetCurrentBitmap asks for a new one, and fetches an entry if a picture has none yet.
    VignetteBitmap.reset();
    if (MemBild && !RenderEntry)
        RenderEntry = MemImages().Get(*this);
    if (RenderEntry)
        RenderEntry->FreeBitmap();
    RenderedBitmap = nullptr;
}

// Fetches the entry for the present settings and answers whether it is another one. The new entry
// is taken before the old is released, so an unchanged one keeps its use throughout.
// VignetteBitmap is not touched; Assign and ReadFromReader drop it afterwards.
bool TBildBasis::UpdateRenderEntry()
{
    TMemImage* entry = MemBild ? MemImages().Get(*this) : nullptr;
    TMemImage* old = RenderEntry;
    RenderEntry = entry;
    RenderedBitmap = nullptr;
    if (old)
        old->Release();
    return entry != old;
}

// Gives back the bitmaps but keeps the picture and its entry, so GetCurrentBitmap can render
// again.
void TBildBasis::FreeRendering()
{
    VignetteBitmap.reset();
    if (RenderEntry)
        RenderEntry->FreeBitmap();
    RenderedBitmap = nullptr;
}

// Leaves its result in RenderedBitmap, null when there is no picture. The vignetted copy is made
// once and then reused, so a changed vignette setting shows only after ApplyEffects or
// FreeRendering has dropped it.
void TBildBasis::GetCurrentBitmap(bool withVignette)
{
    RenderedBitmap = nullptr;
    if (!MemBild)
        return;
    if (!RenderEntry)
        RenderEntry = MemImages().Get(*this);
    TGPBitmap* rendered = RenderEntry->Bitmap();
    if (withVignette && Vignette && rendered && rendered->GetWidth() > 0 && rendered->GetHeight() > 0) {
        if (!VignetteBitmap) {
            // The entry's bitmap can serve other pictures too, so the vignette goes onto a copy.
            // ARGB32 gives that copy the alpha channel the mask needs.
            VignetteBitmap = std::make_unique<TGPBitmap>(rendered->Image().convertToFormat(QImage::Format_ARGB32));
            ApplyVignette(*VignetteBitmap);
        }
        RenderedBitmap = VignetteBitmap.get();
        return;
    }
    RenderedBitmap = rendered;
}

// --- copy and reset --------------------------------------------------------------------------

void TBildBasis::Assign(const TBildBasis& source)
{
    if (&source == this)
        return;
    CopySettings(*this, source);
    SourceKind = source.SourceKind;
    Folder = source.Folder;
    FileName = source.FileName;
    FitMode = source.FitMode;
    Strips = source.Strips;
    StripNumber = source.StripNumber;
    Framed = source.Framed;
    FrameWidth = source.FrameWidth;
    FrameColor = source.FrameColor;
    FillMissing = source.FillMissing;
    MissingColor = source.MissingColor;
    Vignette = source.Vignette;
    FadeTo = source.FadeTo;
    FadeColor = source.FadeColor;
    VignetteReserve = source.VignetteReserve;
    VignetteShape = source.VignetteShape;
    FDeckung = source.FDeckung;
    FTransparenz = source.FTransparenz;
    FDeckungGrey = source.FDeckungGrey;
    FTransparenzGrey = source.FTransparenzGrey;
    FadeWidth = source.FadeWidth;
    FadeWidthH = source.FadeWidthH;
    FadeWidthV = source.FadeWidthV;
    SeparateWidths = source.SeparateWidths;

    // With the same picture on both sides only the settings copied above can call for another
    // render entry. Otherwise the source's picture gets one more use for this object before the
    // old one is released.
    if (MemBild == source.MemBild) {
        if (source.RenderEntry != RenderEntry)
            UpdateRenderEntry();
    } else {
        if (source.MemBild)
            source.MemBild->AddRef();
        TMemBild* picture = source.MemBild;
        // ReplaceMemBild without its effects step: the vignette is copied below.
        TMemImage* oldEntry = RenderEntry;
        TMemBild* oldPicture = MemBild;
        MemBild = picture;
        RenderEntry = picture ? MemImages().Get(*this) : nullptr;
        if (oldEntry)
            oldEntry->Release();
        if (oldPicture)
            oldPicture->Release();
    }
    RenderedBitmap = nullptr;
    VignetteBitmap.reset();
    // A copy of its own, because each object owns its VignetteBitmap; sharing the pointer would
    // free it twice.
    if (source.VignetteBitmap)
        VignetteBitmap = std::make_unique<TGPBitmap>(*source.VignetteBitmap);
}

void TBildBasis::Reset()
{
    Folder.clear();
    FileName.clear();
    FitMode = fmOptimal;
    ReleaseData();
    Strips = false;
    StripNumber = 0;
    Framed = false;
    FrameWidth = 10;
    FrameColor = 0;
    FillMissing = false;
    MissingColor = 0xFFFFFF;
    WholePicture = true;
    Transparent = false;
    AutoTransColor = true;
    // TransColor and FadeColor are ARGB values with alpha in the top byte; FrameColor and
    // MissingColor are TColor values without it.
    TransColor = 0xFFFFFFFF;
    TransTolerance = 4;
    DestRect = TGPRectF{0, 0, 0, 0};
    Grey = false;
    RedOffset = GreenOffset = BlueOffset = 0;
    Contrast = 0;
    Brightness = 0;
    Saturation = 256;
    MaxAlpha = 255;
    Vignette = false;
    FadeTo = 0;
    FadeColor = 0xFFFF0000;
    VignetteReserve = 5;
    VignetteShape = 17;
    FadeWidth = FadeWidthH = FadeWidthV = 0.25f;
    SeparateWidths = true;
    // Set through the setters so that the grey levels follow: 0 for Deckung and 255 for
    // Transparenz.
    SetDeckung(100);
    SetTransparenz(100);
}

// --- record ----------------------------------------------------------------------------------

void TBildBasis::WriteToWriter(TWriter& writer, bool withVignette) const
{
    // The order of the fields is the format. ReadFromReader takes them in the same order, so a new
    // field needs a write here and a read there under a version test. No version is written; the
    // reader gets it from its caller.
    writer.WriteInteger(SourceKind);
    writer.WriteBoolean(StoreData);
    if (StoreData) {
        if (FullPictureWrite && MemBild) {
            MemBild->WriteToWriter(writer); // True and the full record
        } else if (FullPictureWrite) {
            writer.WriteBoolean(false);
        } else {
            TMemBild::WriteRef(writer, MemBild);
        }
    }
    writer.WriteString(Folder);
    writer.WriteString(FileName);
    writer.WriteInteger(FitMode);
    writer.WriteBoolean(Strips);
    writer.WriteInteger(StripNumber);
    writer.WriteBoolean(Framed);
    writer.WriteFloat(FrameWidth);
    writer.WriteInteger(qint64(FrameColor));
    writer.WriteBoolean(FillMissing);
    writer.WriteInteger(qint64(MissingColor));
    writer.WriteBoolean(WholePicture);
    writer.WriteInteger(CropRect.Left);
    writer.WriteInteger(CropRect.Top);
    writer.WriteInteger(CropRect.Right);
    writer.WriteInteger(CropRect.Bottom);
    writer.WriteBoolean(Transparent);
    writer.WriteBoolean(AutoTransColor);
    writer.WriteInteger(qint64(TransColor));
    writer.WriteInteger(TransTolerance);
    writer.WriteBoolean(Grey);
    writer.WriteInteger(RedOffset);
    writer.WriteInteger(GreenOffset);
    writer.WriteInteger(BlueOffset);
    writer.WriteInteger(Contrast);
    writer.WriteInteger(Brightness);
    writer.WriteInteger(Saturation);
    writer.WriteInteger(MaxAlpha);
    writer.WriteInteger(Effect);
    writer.WriteInteger(EffectStrength);
    if (withVignette) {
        writer.WriteBoolean(Vignette);
        writer.WriteInteger(FadeTo);
        // Widened to 64 bits so that a colour with full alpha stays positive: 0xFFFF0000 is
        // written as 4294901760. The reader fetches it with ReadInt64.
        writer.WriteInteger(qint64(FadeColor));
        writer.WriteInteger(VignetteReserve);
        writer.WriteInteger(VignetteShape);
        writer.WriteInteger(FDeckung);
        writer.WriteInteger(FTransparenz);
        writer.WriteFloat(FadeWidth);
        writer.WriteFloat(FadeWidthH);
        writer.WriteFloat(FadeWidthV);
        writer.WriteBoolean(SeparateWidths);
    }
}

// v is the version of the record, and each branch must consume exactly what that version wrote, or
// all later fields shift. Fields that an old record lacks and no branch sets, such as Grey before
// version 13, keep the object's value.
void TBildBasis::ReadFromReader(TReader& reader, int v, bool withVignette)
{
    if (v < 8) {
        StoreData = false;
    } else {
        if (v > 25)
            SourceKind = LowByte(reader.ReadInteger());
        StoreData = reader.ReadBoolean();
        if (StoreData) {
            // Up to version 19 the picture's bytes stand in the record behind their length. A
            // length of 0 or less is followed by no bytes and leaves the present picture alone.
            if (v < 20) {
                const qint32 length = reader.ReadInteger();
                if (length > 0) {
                    const QByteArray bytes = reader.ReadBytes(length); // checked against what remains
                    DebugLog(QStringLiteral("ImageSize: %1 MemSize: %2 MB").arg(length).arg(GetFreeMemoryMB()));
                    ReplaceMemBild(MemBilder().AddStream(bytes));
                }
            } else if (FullPictureRead) {
                TMemBild* picture = MemBilder().ReadShared(reader);
                if (picture)
                    ReplaceMemBild(picture);
                else
                    ReleaseData();
            } else {
                // A reference the pool does not hold leaves the picture empty.
                TMemBild* picture = MemBilder().FindRef(reader);
                if (picture)
                    ReplaceMemBild(picture);
                else
                    ReleaseData();
            }
        }
    }
    Folder = reader.ReadString();
    FileName = reader.ReadString();
    FitMode = LowByte(reader.ReadInteger());
    Strips = reader.ReadBoolean();
    StripNumber = reader.ReadInteger();
    Framed = reader.ReadBoolean();
    // Before version 13 the frame width and the colours were plain integers; the order of the four
    // fields is the same.
    if (v < 13) {
        FrameWidth = float(reader.ReadInteger());
        FrameColor = reader.ReadInteger();
        FillMissing = reader.ReadBoolean();
        MissingColor = reader.ReadInteger();
    } else {
        FrameWidth = float(reader.ReadFloat());
        FrameColor = TColor(reader.ReadInt64());
        FillMissing = reader.ReadBoolean();
        MissingColor = TColor(reader.ReadInt64());
    }
    if (v < 3) {
        WholePicture = true;
        Transparent = false;
        AutoTransColor = true;
        TransColor = 0xFF000000;
        TransTolerance = 4;
    } else {
        WholePicture = reader.ReadBoolean();
        CropRect.Left = reader.ReadInteger();
        CropRect.Top = reader.ReadInteger();
        CropRect.Right = reader.ReadInteger();
        CropRect.Bottom = reader.ReadInteger();
        Transparent = reader.ReadBoolean();
        AutoTransColor = reader.ReadBoolean();
        // Up to version 16 the colour was stored as a TColor and had no tolerance with it, so it
        // is converted and the tolerance gets the value Reset uses.
        if (v <= 16) {
            TransColor = ColorToARGB(reader.ReadInteger());
            TransTolerance = 4;
        } else {
            TransColor = ARGB(reader.ReadInt64());
            TransTolerance = reader.ReadInteger();
        }
    }
    if (v < 13) {
        Saturation = 256;
    } else {
        Grey = reader.ReadBoolean();
        RedOffset = reader.ReadInteger();
        GreenOffset = reader.ReadInteger();
        BlueOffset = reader.ReadInteger();
        Contrast = reader.ReadInteger();
        Brightness = reader.ReadInteger();
        Saturation = reader.ReadInteger();
    }
    MaxAlpha = v <= 16 ? 255 : reader.ReadInteger();
    if (v < 8) {
        Effect = 0;
        EffectStrength = 50;
    } else {
        Effect = LowByte(reader.ReadInteger());
        EffectStrength = reader.ReadInteger();
    }
    if (withVignette && v > 2) {
        Vignette = reader.ReadBoolean();
        FadeTo = LowByte(reader.ReadInteger());
        FadeColor = v < 13 ? ColorToARGB(reader.ReadInteger()) : ARGB(reader.ReadInt64());
        VignetteReserve = reader.ReadInteger();
        if (v > 8) {
            VignetteShape = LowByte(reader.ReadInteger());
            // Version 9 stored the grey levels instead of the percentages, so the setters'
            // formulas are reversed on the low byte. Whole-number division can cost a point: a
            // Deckung of 75 was level 63 and returns as 100 - 24 = 76.
            if (v == 9) {
                const int deckungGrey = reader.ReadInteger();
                const int transparenzGrey = reader.ReadInteger();
                SetTransparenz((transparenzGrey & 0xFF) * 100 / 255);
                SetDeckung(100 - (deckungGrey & 0xFF) * 100 / 255);
            } else {
                SetDeckung(reader.ReadInteger());
                SetTransparenz(reader.ReadInteger());
            }
        }
    }
    if (withVignette && v >= 19) {
        FadeWidth = float(reader.ReadFloat());
        FadeWidthH = float(reader.ReadFloat());
        FadeWidthV = float(reader.ReadFloat());
        SeparateWidths = reader.ReadBoolean();
    } else {
        FadeWidth = FadeWidthH = FadeWidthV = 0.25f;
        SeparateWidths = true;
    }
    // Waits until the whole record is consumed: the load needs Folder and FileName, and a file
    // that cannot be found then does not disturb the reading.
    if (!StoreData && !FileName.isEmpty())
        Reload(false);
    // The settings read may differ from those of the entry held.
    if (MemBild)
        UpdateRenderEntry();
    ApplyEffects();
}

// --- vignette --------------------------------------------------------------------------------

namespace {

// Turns the level round using the low byte alone: 0x3F gives 255 - 63 = 192, grey 0xC0C0C0.
ARGB InvertedGrey(TColor grey)
{
    const int level = 255 - (grey & 0xFF);
    return ColorToARGB(TColor(level | (level << 8) | (level << 16)));
}

} // namespace

// Paints a mask of the bitmap's size and applies it to the bitmap in place, so the caller has to
// pass a copy it may change.
void TBildBasis::ApplyVignette(TGPBitmap& bitmap)
{
    const int w = int(bitmap.GetWidth()), h = int(bitmap.GetHeight());
    if (w <= 0 || h <= 0)
        return;
    float sx, sy;
    if (SeparateWidths) {
        sx = FadeWidthH;
        sy = FadeWidthV;
    } else {
        // One common width is scaled by the aspect ratio so that the fade is equally wide in
        // pixels on both axes. For 400 x 200 and 0.25, r is 2, sx 0.125 and sy 0.25, which makes
        // 50 pixels each way.
        const float r = float(w) / float(h);
        if (r >= 1) {
            sx = FadeWidth / r;
            sy = FadeWidth;
        } else {
            sx = FadeWidth;
            sy = FadeWidth * r;
        }
    }
    TGPBitmap mask(w, h, TPixelFormat::Format32bppARGB);
    {
        // The inner block ends the life of the graphics object before the mask is used below.
        auto graphics = TMyGraphics::CreateBitmap(&mask);
        // A shape that paints nothing leaves the picture as it is.
        graphics->Clear(0xFFFFFFFF);
        // The blend takes the inverted levels: with both percentages at 100 the first colour is
        // black and the second white.
        PaintBlend(*graphics, TGPRectF{0, 0, float(w), float(h)}, InvertedGrey(FTransparenzGrey),
                   InvertedGrey(FDeckungGrey), TBlendFillType(VignetteShape), true, 1 - sx, 1 - sy);
    }
    ApplyAlphaMask(&mask, &bitmap);
}
