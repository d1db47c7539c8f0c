/*
 * Brings metafile bytes in from a file, the clipboard or a document record, keeps them undecoded
 * in FData, and decodes them anew at each paint. File and clipboard bytes replace FData only once
 * their checks have passed, so a failed load leaves the former picture. Old records arrive in two
 * steps: ReadFromReader fills the settings, then TakeOldMetafile supplies the picture and relies
 * on the Embedded flag read before.
 */
#include "fields/FeldGrafik.h"

#include "base/FileStuff.h"
#include "base/Optionen.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "drawing/ExtClipbrd.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldHelpers.h"
#include "platform/gdiplus/GpMetafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString ClipboardName = QStringLiteral("(Aus Zwischenablage)");

// cleanPath drops a trailing slash and resolves "..", so "/a/Grafik/" and "/a/b/../Grafik" count
// as the same folder.
bool SameFolder(const QString& a, const QString& b)
{
    return QDir::cleanPath(NativePath(a)) == QDir::cleanPath(NativePath(b));
}

} // namespace

QString GetGraphicsDir()
{
    QString root = OptRootPath;
    // The emptiness test also guards back(), which must not be called on an empty string.
    if (!root.isEmpty() && !IsPathDelimiter(root.back()))
        root += QLatin1Char('/');
    return NativePath(root) + QStringLiteral("Grafik/");
}

TFeldGrafik::TFeldGrafik(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldFlaeche(area, sheetPoint, view, false)
{
    SetType(ftGrafik);
    SetRotatable(true);
}

TFeldGrafik::~TFeldGrafik() = default;

std::unique_ptr<TFeldBasis> TFeldGrafik::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldGrafik>(nullptr, TGPPointF{}, view);
}

std::unique_ptr<TFeldGrafik> TFeldGrafik::CreateFromFile(const QString& fileName, const TGPPointF& sheetPoint,
                                                         TLayoutView* view, TLayoutBereich* area)
{
    // The field is returned even when the file could not be loaded; it then has its name and
    // folder but HasData is false.
    auto field = std::make_unique<TFeldGrafik>(area, sheetPoint, view);
    field->SetFileName(fileName);
    field->SetNewField(false);
    return field;
}

void TFeldGrafik::Assign(const TFeldBasis& source)
{
    TFeldFlaeche::Assign(source);
    // A source of another field type gives a null pointer here and passes on only the area
    // settings.
    const auto* graphic = dynamic_cast<const TFeldGrafik*>(&source);
    if (!graphic || graphic == this)
        return;
    FData = graphic->FData;
    Folder = graphic->Folder;
    Name = graphic->Name;
    Embedded = graphic->Embedded;
    Stretch = graphic->Stretch;
    SetMargin(graphic->Margin());
}

// --- files and the clipboard -------------------------------------------------------------------------------

QString TFeldGrafik::GetFullFileName() const
{
    // The parts are joined without a separator, so a Folder that is set must end with its own.
    return NativePath((Folder.isEmpty() ? GetGraphicsDir() : Folder) + Name);
}

void TFeldGrafik::SetFileName(const QString& fileName)
{
    const QString file = NativePath(fileName);
    Name = ExtractFileName(file);
    Folder = ExtractFilePath(file);
    // Left empty, the folder is looked up again at each use, so the field follows the graphics
    // folder when the data root changes.
    if (SameFolder(Folder, GetGraphicsDir()))
        Folder.clear();
    LoadFile();
}

bool TFeldGrafik::LoadFile()
{
    const QString path = GetFullFileName();
    if (!TExtClipboard::IsMetafileFile(path) || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    // The size is tested before reading, so that an oversized file never gets into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxMetafileBytes)
        return false;
    const QByteArray bytes = file.read(file.size());
    // A header announcing 1000 bytes in a file of 900 is refused as cut short; in a file of 1100
    // it passes, and all 1100 bytes are kept.
    const qint64 length = MetafileLengthFromHeader(bytes);
    if (file.error() != QFileDevice::NoError || length <= 0 || length > bytes.size()
        || !TGPMetafile::IsMetafileData(bytes))
        return false;
    FData = bytes;
    return true;
}

bool TFeldGrafik::PasteFromClipboard()
{
    TExtClipboard& clipboard = ExtClipboard();
    // An unsuitable format only moves the search on to the next one; the file list is tried after
    // all of them.
    for (const QString& format : TExtClipboard::MetafileFormats) {
        QByteArray bytes;
        if (!clipboard.GetFormatData(format, bytes) || bytes.size() > MaxMetafileBytes
            || !TGPMetafile::IsMetafileData(bytes))
            continue;
        Name = ClipboardName;
        Folder.clear();
        Embedded = true;
        FData = bytes;
        return true;
    }
    QStringList files;
    if (!clipboard.GetMetafileFiles(files))
        return false;
    SetFileName(files.first());
    return true;
}

// --- record --------------------------------------------------------------------------------------------------------

void TFeldGrafik::WriteToWriter(TWriter& w) const
{
    // The order of the writes below must match ReadFromReader. Embedded is not written, as current
    // records always carry their bytes.
    if (GetType() == ftGrafik)
        w.WriteInteger(FieldTagOfType(ftGrafik));
    TFeldFlaeche::WriteToWriter(w);
    w.WriteBoolean(Stretch);
    w.WriteString(Name);
    w.WriteString(Folder);
    w.WriteFloat(Margin());
    w.WriteRawBlock(FData);
}

void TFeldGrafik::ReadFromReader(TReader& r)
{
    TFeldFlaeche::ReadFromReader(r);
    const bool current = ReadMinorVersion >= 17;
    // The order of the operands matters: for current records the short circuit skips the read,
    // which would otherwise consume the stretch flag.
    Embedded = current || r.ReadBoolean();
    Stretch = r.ReadBoolean();
    Name = r.ReadString();
    Folder = r.ReadString();
    SetMargin(RecordWidth(ReadMinorVersion >= 13 ? r.ReadFloat() : double(r.ReadInteger())));
    if (current)
        FData = r.ReadRawBlock();
    else
        FData.clear(); // it comes with the side data
}

void TFeldGrafik::TakeOldMetafile(const QByteArray& bytes)
{
    if (Embedded)
        FData = bytes;
    else
        LoadFile();
}

// --- painting ------------------------------------------------------------------------------------------------------

void TFeldGrafik::Paint(TGPGraphics& graphics)
{
    TFeldFlaeche::Paint(graphics);
    const TStateGuard guard(graphics, BeginPaint(graphics));
    if (FieldDraftPaint || FData.isEmpty())
        return;
    const std::unique_ptr<TGPMetafile> metafile = TGPMetafile::FromData(FData);
    const float w = float(metafile->GetWidth()), h = float(metafile->GetHeight());
    if (!(w > 0 && h > 0))
        return;
    TGPRectF content = PaintRect();
    GetContentRect(content);
    const float angle = GetDisplayAngle();
    if (angle != 0)
        graphics.RotateTransform(-angle);
    // Without Stretch, a 200 x 100 metafile in a 100 x 100 content rectangle is drawn 100 x 50,
    // with 25 free above and below.
    graphics.DrawImage(metafile.get(), Stretch ? content : FitRectF(TGPRectF{0, 0, w, h}, content));
}
