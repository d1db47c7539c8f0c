/*
 * Reads, checks and saves fonts whose characters are encoded pictures, and finds the picture that
 * draws a character. A font owns its glyphs in an array indexed by position in GraphicCharset.
 * Each glyph keeps its encoded bytes and borrows the decoded picture from the shared cache,
 * recording the pixel size when it does. Metrics and usability rest on that size, so FindGlyph and
 * saving can both cause decoding. Reading fills the font in place, so a load that fails partway
 * leaves the values and glyphs read so far.
 */
#include "fields/graphictext/GraphicFont.h"

#include "base/TypedStream.h"
#include "fields/graphictext/GraphicFontsPool.h"
#include "fields/graphictext/GraphicTextLayout.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/vcl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace {

const QString Signature = QStringLiteral("@@ZFN@@");
const QString EndMark = QStringLiteral("@@EOF@@");
constexpr int FileVersion = 1;
// The buffer of the font files' reader and writer.
constexpr qsizetype FileBufferSize = 1024;

QString FolderWithSlash(QString folder)
{
    // An empty folder stays empty, so the path remains relative; adding a slash would turn it into
    // the root directory.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

// A character's position here is its slot number in font files, which store no characters. Moving
// or inserting one would hand the pictures of existing files to other characters.
const QString& GraphicCharset()
{
    static const QString charset = [] {
        QString s;
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            s += QChar(c);
        s += QStringLiteral("ÄÖÜ@0123456789()");
        for (char16_t c = u'a'; c <= u'z'; ++c)
            s += QChar(c);
        s += QStringLiteral("äöüß!\"#$%&*+,-./:;<=>?");
        return s;
    }();
    return charset;
}

int GraphicCharSlot(QChar ch)
{
    return int(GraphicCharset().indexOf(ch));
}

bool IsValidGraphicFontName(const QString& name)
{
    // The name is joined into a path as it stands, so whatever could lead out of the folder is
    // refused. The test for two dots also refuses a harmless name such as "A..B".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar ch : name)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return false;
    return true;
}

// --- glyph ----------------------------------------------------------------------------------------------

TGFCharInfo::TGFCharInfo() = default;

// The held picture, the recorded size, the layout values and Changed stay at their defaults, so
// the copy gets its own picture from the cache when first needed. The bytes are implicitly shared
// by QByteArray until one side changes them.
TGFCharInfo::TGFCharInfo(const TGFCharInfo& source)
    : SourceFileName(source.SourceFileName), DescentPercent(source.DescentPercent),
      LeftMarginPercent(source.LeftMarginPercent), RightMarginPercent(source.RightMarginPercent),
      FPictureData(source.FPictureData)
{
}

TGFCharInfo::TGFCharInfo(QByteArray pictureData) : FPictureData(std::move(pictureData))
{
}

TGFCharInfo::~TGFCharInfo()
{
    if (FGlyphImage)
        GlyphImageCache().Release(*this);
}

void TGFCharInfo::ReadFromStream(TReader& reader)
{
    SourceFileName = reader.ReadString();
    DescentPercent = float(reader.ReadFloat());
    LeftMarginPercent = float(reader.ReadFloat());
    RightMarginPercent = float(reader.ReadFloat());
    SetPictureData(reader.ReadRawBlock());
}

void TGFCharInfo::WriteToStream(TWriter& writer) const
{
    writer.WriteString(SourceFileName);
    writer.WriteFloat(DescentPercent);
    writer.WriteFloat(LeftMarginPercent);
    writer.WriteFloat(RightMarginPercent);
    writer.WriteRawBlock(FPictureData);
}

void TGFCharInfo::SetPictureData(QByteArray data)
{
    // The held picture belongs to the old bytes, so it goes back before they are replaced. The
    // glyph does not know its font, so the font's revision stays the same here.
    if (FGlyphImage)
        GlyphImageCache().Release(*this);
    FPictureData = std::move(data);
    FPixelHeight = FPixelWidth = 0;
    FSizeKnown = false;
}

void TGFCharInfo::SetFileName(const QString& name)
{
    SourceFileName = name;
    if (!FPictureData.isEmpty())
        return;
    QFile file(name);
    if (file.open(QIODevice::ReadOnly))
        SetPictureData(file.readAll());
}

void TGFCharInfo::EnsureImage()
{
    if (FGlyphImage)
        return;
    // The member FGlyphImage is not set here: GetImage relies on AcquireImage having entered the
    // picture in this glyph.
    TGPImage* image = GlyphImageCache().AcquireImage(*this);
    FPixelHeight = float(image->GetHeight());
    FPixelWidth = float(image->GetWidth());
    FSizeKnown = true;
}

TGPImage* TGFCharInfo::GetImage()
{
    EnsureImage();
    return FGlyphImage;
}

float TGFCharInfo::PixelHeight()
{
    if (!FSizeKnown)
        EnsureImage();
    return FPixelHeight;
}

float TGFCharInfo::PixelWidth()
{
    if (!FSizeKnown)
        EnsureImage();
    return FPixelWidth;
}

float TGFCharInfo::AboveBaseHeight()
{
    const float height = PixelHeight();
    // A picture 200 pixels high with a descent of 25 % gives 200 - 50 = 150.
    return height - height * DescentPercent / 100;
}

bool TGFCharInfo::IsUsable()
{
    // The percentages are tested first, so a glyph that fails on them is turned down without
    // decoding its picture.
    return std::isfinite(DescentPercent) && DescentPercent < 100 && std::isfinite(LeftMarginPercent)
        && std::isfinite(RightMarginPercent) && PixelHeight() > 0 && PixelWidth() > 0;
}

// --- font -----------------------------------------------------------------------------------------------

TGraphicFont::TGraphicFont() = default;

TGraphicFont::~TGraphicFont() = default;

std::unique_ptr<TGraphicFont> TGraphicFont::CreateFromFile(const QString& name)
{
    auto font = std::make_unique<TGraphicFont>();
    font->LoadFromFile(name);
    return font;
}

bool TGraphicFont::LoadFromFile(const QString& name)
{
    // No slash is added here, so GraphicFontsFolder must end with one.
    const bool ok = LoadFromPath(GraphicFontsFolder + name + QLatin1String(GraphicFontExtension));
    Name = name;
    return ok;
}

bool TGraphicFont::LoadFromPath(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    try {
        TReader reader(file, FileBufferSize);
        return ReadFromStream(reader);
    } catch (const EStreamError&) {
        return false;
    }
}

bool TGraphicFont::ReadFromStream(TReader& reader)
{
    if (reader.ReadString() != Signature)
        return false;
    if (reader.ReadInteger() > FileVersion)
        return false;
    AverageWidth = float(reader.ReadFloat());
    MaxHeight = float(reader.ReadFloat());
    SpaceWidthPercent = float(reader.ReadFloat());
    CharSpacingPercent = float(reader.ReadFloat());
    for (int slot = 0; slot < GraphicGlyphCount; ++slot) {
        if (!reader.ReadBoolean())
            continue;
        // The glyph is read completely before it enters its slot; if the stream raises an error
        // midway, the slot keeps what it had.
        auto glyph = std::make_unique<TGFCharInfo>();
        glyph->ReadFromStream(reader);
        FGlyphs[size_t(slot)] = std::move(glyph);
        // Counted per glyph rather than once at the end, so that layouts notice the change even
        // when a later glyph fails to read.
        ++FRevision;
    }
    return reader.ReadString() == EndMark;
}

void TGraphicFont::WriteToStream(TWriter& writer) const
{
    writer.WriteString(Signature);
    writer.WriteInteger(FileVersion);
    writer.WriteFloat(AverageWidth);
    writer.WriteFloat(MaxHeight);
    writer.WriteFloat(SpaceWidthPercent);
    writer.WriteFloat(CharSpacingPercent);
    for (const auto& glyph : FGlyphs) {
        writer.WriteBoolean(glyph != nullptr);
        if (glyph)
            glyph->WriteToStream(writer);
    }
    writer.WriteString(EndMark);
}

void TGraphicFont::SaveToFile()
{
    SaveToFolder(GraphicFontsFolder);
}

void TGraphicFont::SaveToFolder(const QString& folder)
{
    const QString path = FolderWithSlash(folder) + Name + QLatin1String(GraphicFontExtension);
    const QString cannotWrite = QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden.").arg(path);
    if (!IsValidGraphicFontName(Name))
        throw EInOutError(cannotWrite);
    // Must come before writing, since the metrics stand ahead of the glyphs in the record.
    ComputeMetrics();
    QDir().mkpath(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError(cannotWrite);
    try {
        TWriter writer(file, FileBufferSize);
        WriteToStream(writer);
        // Flushed inside the try block, so that an error in writing the last buffered bytes also
        // cancels the save.
        writer.FlushBuffer();
    } catch (const EStreamError&) {
        file.cancelWriting();
        throw EInOutError(cannotWrite);
    }
    if (!file.commit())
        throw EInOutError(cannotWrite);
}

// A glyph whose picture does not decode still counts, with width 0: widths 100, 200 and 0 average
// 100. A descent that is not a number leaves maxHeight alone, because std::max keeps its first
// argument when the comparison is false.
void TGraphicFont::ComputeMetrics()
{
    double widths = 0;
    int count = 0;
    float maxHeight = 0;
    for (const auto& glyph : FGlyphs) {
        if (!glyph)
            continue;
        widths += glyph->PixelWidth();
        ++count;
        maxHeight = std::max(maxHeight, glyph->AboveBaseHeight());
    }
    AverageWidth = count > 0 ? float(widths / count) : 0.0f;
    MaxHeight = maxHeight;
}

int TGraphicFont::FindGlyph(QChar ch)
{
    const int slot = GraphicCharSlot(ch);
    if (slot < 0)
        return -1;
    const auto usable = [this](int s) { return FGlyphs[size_t(s)] && FGlyphs[size_t(s)]->IsUsable(); };
    if (usable(slot))
        return slot;
    // The capitals A-Z and Ä Ö Ü stand in for their small letters and back.
    constexpr int partnered = 29;
    // For example "b" has slot 43 and falls back to slot 1, "B". The signs and digits in slots 29
    // to 41 and "ß" in slot 71 have no partner and go straight to the question mark.
    if (slot < partnered && usable(slot + GraphicPartnerDistance))
        return slot + GraphicPartnerDistance;
    if (slot >= GraphicPartnerDistance && slot < GraphicPartnerDistance + partnered
        && usable(slot - GraphicPartnerDistance))
        return slot - GraphicPartnerDistance;
    return usable(GraphicFallbackSlot) ? GraphicFallbackSlot : -1;
}

TGFCharInfo* TGraphicFont::FirstGlyph() const
{
    for (const auto& glyph : FGlyphs)
        if (glyph)
            return glyph.get();
    return nullptr;
}

TGFCharInfo* TGraphicFont::Glyph(int slot) const
{
    return slot >= 0 && slot < GraphicGlyphCount ? FGlyphs[size_t(slot)].get() : nullptr;
}

// The glyph previously in the slot is destroyed, so pointers obtained from Glyph or FirstGlyph for
// it become invalid; the raised revision tells holders of layouts.
void TGraphicFont::SetGlyph(int slot, std::unique_ptr<TGFCharInfo> glyph)
{
    if (slot < 0 || slot >= GraphicGlyphCount)
        return;
    FGlyphs[size_t(slot)] = std::move(glyph);
    ++FRevision;
}

int TGraphicFont::GlyphCount() const
{
    int n = 0;
    for (const auto& glyph : FGlyphs)
        n += glyph != nullptr;
    return n;
}
