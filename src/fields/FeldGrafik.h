#pragma once
// TFeldGrafik, the graphic field (type 8, file tag 0xFF07, "Grafik"): a Windows metafile (WMF or
// EMF) shown inside an area field (fields/FeldFlaeche.h): fill and outline of the area, then the
// metafile scaled into the content rectangle, filling it ("Komplett ausfüllend") or at its
// aspect ratio, centred ("Seitenverhältnis beibehalten"). The metafile bytes are held in memory
// and stored in the document, with the name and folder of the file they came from.
//
// Files. Only metafile files are taken: a name ending in ".wmf" or ".emf" (in any letter case)
// whose bytes begin with a metafile header that fits the file; anything else leaves the data as
// it was, so that a document naming some other local file cannot copy it into the next save.
// Files above MaxMetafileBytes are not read. An empty folder means the graphics folder.
//
// Record (after the area record): Boolean stretch, String name, String folder, Float inner
// margin (stored, not drawn), Integer n and n raw bytes of metafile. Records of minor versions
// 16 and below store Boolean embedded before stretch (an Integer margin below 13) and carry the
// metafile after the document's typed data or, inside a group, in an inline byte block after
// the record: the field list reads it (document/FieldSideData.h) and hands it over through
// TakeOldMetafile; a field that is not embedded reloads its file instead.
#include "document/FieldSideData.h"
#include "fields/FeldFlaeche.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The largest metafile the field takes from a file or the clipboard.
constexpr qint64 MaxMetafileBytes = qint64(64) * 1024 * 1024;

// The graphics folder: "Grafik/" below the user's data root (ends with "/").
QString GetGraphicsDir();

class TFeldGrafik : public TFeldFlaeche, public TOldMetafileData {
public:
    TFeldGrafik(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldGrafik() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);
    // A field showing the metafile file (dropped or pasted as a file); not a new field.
    static std::unique_ptr<TFeldGrafik> CreateFromFile(const QString& fileName, const TGPPointF& sheetPoint,
                                                       TLayoutView* view, TLayoutBereich* area);

    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    void Paint(TGPGraphics& graphics) override;
    void Assign(const TFeldBasis& source) override;

    bool HasData() const { return !FData.isEmpty(); }
    const QByteArray& Data() const { return FData; }
    // Replaces the metafile bytes (nothing is checked; bytes that are no metafile draw nothing).
    void SetData(const QByteArray& data) { FData = data; }
    // The folder (the graphics folder when empty) and the name.
    QString GetFullFileName() const;
    // Name and folder of the file (the folder cleared when it is the graphics folder), then
    // LoadFile.
    void SetFileName(const QString& fileName);
    // The bytes of the file GetFullFileName when it is a metafile file; false, the data as it
    // was, otherwise.
    bool LoadFile();
    // A metafile on the clipboard, named "(Aus Zwischenablage)"; otherwise the first metafile
    // file of the clipboard's file list. False when the clipboard holds neither.
    bool PasteFromClipboard();
    // A record of minor version 16 or below said that its metafile follows: it is embedded.
    bool MetafileInRecord() const override { return Embedded; }
    // The metafile that followed a record of minor version 16 or below; a field that is not
    // embedded loads its file instead.
    void TakeOldMetafile(const QByteArray& bytes) override;

    bool Embedded = true;
    bool Stretch = false; // "Komplett ausfüllend"; off: "Seitenverhältnis beibehalten"
    QString Folder;
    QString Name;

private:
    QByteArray FData;
};
