/*
 * Answers questions about the clipboard and puts data on it by way of Qt's QMimeData. Reading goes
 * through Data, which gives null without a GUI application; file lists are parsed from that data
 * and then filtered by extension. Writing goes straight to the clipboard, or between Open and
 * Close into FPending, which the outermost Close hands over in one piece. Reads look at the
 * clipboard itself, so formats still waiting in FPending are not seen.
 */
#include "drawing/ExtClipbrd.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

const QString TExtClipboard::PictureExtensions = QStringLiteral(".bmp.png.jpg.jpeg.tif.tiff");
const QString TExtClipboard::MetafileExtensions = QStringLiteral(".wmf.emf");
const QStringList TExtClipboard::MetafileFormats = {QStringLiteral("image/x-wmf"), QStringLiteral("image/wmf"),
                                                    QStringLiteral("image/x-emf"), QStringLiteral("image/emf")};

namespace {

const QString UriListFormat = QStringLiteral("text/uri-list");
const QString GnomeFilesFormat = QStringLiteral("x-special/gnome-copied-files");

// The extension of a file name: from the last dot of its name part, the dot included.
QString FileExtension(const QString& fileName)
{
    // Only the name part is searched, so a dot in a folder does not count: "/a.b/c" gives an empty
    // extension, "/a/c.tar.gz" gives ".gz".
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

bool ExtensionIn(const QString& fileName, const QString& extensions)
{
    const QString extension = FileExtension(fileName).toLower();
    // The empty test is needed because every string contains the empty one; without it a name with
    // no dot would pass as a picture and as a metafile.
    return !extension.isEmpty() && extensions.contains(extension);
}

// Local files of a list of URI lines; comments and other schemes are passed over.
void AddLocalFiles(const QList<QByteArray>& lines, QStringList& list)
{
    for (QByteArray line : lines) {
        // Splitting at line feeds leaves the carriage return of a CRLF ending on the line;
        // trimming takes it off before it can become part of the URL.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line);
        // A "file:" line without a path names no file.
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            list << url.toLocalFile();
    }
}

} // namespace

TExtClipboard::TExtClipboard() = default;
TExtClipboard::~TExtClipboard() = default;

bool TExtClipboard::IsPictureFile(const QString& fileName)
{
    return ExtensionIn(fileName, PictureExtensions);
}

bool TExtClipboard::IsMetafileFile(const QString& fileName)
{
    return ExtensionIn(fileName, MetafileExtensions);
}

const QMimeData* TExtClipboard::Data() const
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

QStringList TExtClipboard::ParseFileList(const QByteArray& data, bool gnomeForm)
{
    QStringList list;
    QList<QByteArray> lines = data.split('\n');
    if (gnomeForm && !lines.isEmpty())
        lines.removeFirst(); // "copy" or "cut"
    AddLocalFiles(lines, list);
    // With a, b, c the result is b, c, a; a single name stays where it is.
    if (list.size() >= 2)
        list.append(list.takeFirst());
    return list;
}

void TExtClipboard::GetFileList(QStringList& list) const
{
    list.clear();
    const QMimeData* data = Data();
    if (!data)
        return;
    // The URI list wins whenever it is present, even if it names no local file; the GNOME form is
    // read only in its absence.
    if (data->hasFormat(UriListFormat))
        list = ParseFileList(data->data(UriListFormat), false);
    else if (data->hasFormat(GnomeFilesFormat))
        list = ParseFileList(data->data(GnomeFilesFormat), true);
}

// Keeps the files of the list that pass the test, going from the last to the first.
static bool KeepFiles(QStringList& list, bool (*test)(const QString&))
{
    // Going backwards, a removal shifts only entries that are already tested, so none is skipped.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (!test(list[i]))
            list.removeAt(i);
    return !list.isEmpty();
}

bool TExtClipboard::GetPictureFiles(QStringList& list) const
{
    GetFileList(list);
    return KeepFiles(list, &IsPictureFile);
}

bool TExtClipboard::GetMetafileFiles(QStringList& list) const
{
    GetFileList(list);
    return KeepFiles(list, &IsMetafileFile);
}

int TExtClipboard::CountFiles(bool (*test)(const QString&), bool firstOnly) const
{
    QStringList files;
    GetFileList(files);
    int count = 0;
    for (const QString& file : files) {
        // The comma expression counts the hit and then yields firstOnly: of three matching files,
        // firstOnly stops at 1, otherwise the loop ends with 3.
        if (test(file) && (++count, firstOnly))
            break;
    }
    return count;
}

bool TExtClipboard::HasPicture() const
{
    const QMimeData* data = Data();
    return (data && data->hasImage()) || CountFiles(&IsPictureFile, true) > 0;
}

bool TExtClipboard::CountPictures(int& count) const
{
    // Stays 0 when a bitmap is found, so callers must go by the result, not the count, to know
    // whether there is a picture.
    count = 0;
    const QMimeData* data = Data();
    if (data && data->hasImage())
        return true;
    count = CountFiles(&IsPictureFile, false);
    return count > 0;
}

bool TExtClipboard::HasMetafile() const
{
    const QMimeData* data = Data();
    if (data) {
        for (const QString& format : MetafileFormats)
            if (data->hasFormat(format))
                return true;
    }
    return CountFiles(&IsMetafileFile, true) > 0;
}

QImage TExtClipboard::GetBitmap() const
{
    const QMimeData* data = Data();
    if (!data || !data->hasImage())
        return {};
    return qvariant_cast<QImage>(data->imageData());
}

bool TExtClipboard::GetFormatData(const QString& format, QByteArray& bytes) const
{
    bytes.clear();
    const QMimeData* data = Data();
    if (!data || !data->hasFormat(format))
        return false;
    bytes = data->data(format);
    return true;
}

void TExtClipboard::SetFormatData(const QString& format, const QByteArray& bytes)
{
    if (FOpenCount > 0) {
        if (!FPending)
            FPending = std::make_unique<QMimeData>();
        FPending->setData(format, bytes);
        return;
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    auto* data = new QMimeData; // the clipboard takes it over
    data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void TExtClipboard::Open()
{
    ++FOpenCount;
}

void TExtClipboard::Close()
{
    // A Close without Open returns before the decrement, so the count never goes below 0. After
    // two Opens the first Close takes 2 to 1 and returns; the second takes 1 to 0 and goes on.
    if (FOpenCount == 0 || --FOpenCount > 0)
        return;
    // release passes ownership to the clipboard, so the reset below frees data only when there is
    // no GUI application. If nothing was set since Open, FPending is null and the clipboard keeps
    // its contents.
    if (FPending && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setMimeData(FPending.release(), QClipboard::Clipboard);
    FPending.reset();
}

TExtClipboard& ExtClipboard()
{
    static TExtClipboard instance;
    return instance;
}
