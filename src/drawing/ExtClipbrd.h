#pragma once
// The extended clipboard: the file list that a file manager puts on the clipboard when files
// are copied, which of them are picture or metafile files, whether the clipboard holds a
// picture or a metafile, and the raw data of any clipboard format.
//
// Formats are MIME types. File lists are read from "text/uri-list" and from the
// "x-special/gnome-copied-files" form of the GNOME file managers; only local files count.
// Clipboard data is outside input: the readers of a format's data check it themselves.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class QMimeData;

class TExtClipboard {
public:
    TExtClipboard();
    ~TExtClipboard();

    static const QString PictureExtensions;  // ".bmp.png.jpg.jpeg.tif.tiff"
    static const QString MetafileExtensions; // ".wmf.emf"
    // The MIME types that count as a metafile picture on the clipboard.
    static const QStringList MetafileFormats;

    // True when the file name's extension (with its dot), in lower case, occurs anywhere
    // within the extension list; a name without extension is none.
    static bool IsPictureFile(const QString& fileName);
    static bool IsMetafileFile(const QString& fileName);

    // The files of the clipboard's file list in its order; with two or more, the first name is
    // moved to the end. Empty without a file list.
    void GetFileList(QStringList& list) const;
    // The local files of file-list data as GetFileList gives them: URI lines ("#" lines are
    // comments, other schemes are passed over), in the GNOME form after a first line "copy" or
    // "cut".
    static QStringList ParseFileList(const QByteArray& data, bool gnomeForm);
    // The file list without the names that are no picture (metafile) files; true when any remain.
    bool GetPictureFiles(QStringList& list) const;
    bool GetMetafileFiles(QStringList& list) const;
    // A bitmap on the clipboard, else a picture file in the file list.
    bool HasPicture() const;
    // A bitmap: count 0 and true; else the number of picture files, true when above 0.
    bool CountPictures(int& count) const;
    // A metafile picture on the clipboard, else a metafile file in the file list.
    bool HasMetafile() const;
    // The bitmap on the clipboard; null when there is none.
    QImage GetBitmap() const;

    // The data of a format; false (and an empty array) when the clipboard lacks it.
    bool GetFormatData(const QString& format, QByteArray& data) const;
    // Puts the data on the clipboard under the format. Outside Open/Close the clipboard is
    // emptied first; between them, the formats set are collected and put on the clipboard
    // together at Close.
    void SetFormatData(const QString& format, const QByteArray& data);
    // Opens the clipboard for several formats at once (nestable); Close puts them there.
    void Open();
    void Close();

private:
    const QMimeData* Data() const;
    // The number of files of the file list that pass the test; with firstOnly at most 1.
    int CountFiles(bool (*test)(const QString&), bool firstOnly) const;
    std::unique_ptr<QMimeData> FPending;
    int FOpenCount = 0;
};

// The single instance, created on first use.
TExtClipboard& ExtClipboard();
