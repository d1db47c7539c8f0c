// The layout document file: reading, writing, atomic saving, preview, recent files and the
// open and save commands.
#include "editor/file/LayoutFile.h"

#include "base/DataFolders.h"
#include "base/FileStuff.h"
#include "base/Optionen.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "datasources/TWK_Seriendruck.h"
#include "datasources/TWK_Zentral.h"
#include "document/DocumentState.h"
#include "document/FeldBasis.h"
#include "document/LayoutDokument.h"
#include "drawing/GPImages.h"
#include "drawing/GPTextures.h"
#include "drawing/MemBilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace {

// The progress of the field writers during a save.
TLayoutFileUi* SavingUi = nullptr;

} // namespace

// --- reading and writing ---------------------------------------------------------------------

QStringList SaveFailedLines()
{
    return {QStringLiteral("Das Layout \"%s\" konnte nicht gespeichert werden:"), QStringLiteral("%s"), QString(),
            QStringLiteral("Das Layout bleibt geöffnet und die bisherige Datei unverändert.")};
}

TLayoutReadResult ReadLayoutDocument(QIODevice& device, TLayoutDokument& document,
                                     const std::function<void(qint64)>& progress)
{
    // The old fields go first: the memory pictures they use are replaced by the document's.
    document.Selection().ClearSelection();
    document.Selection().SetCurrent(nullptr);
    document.Felder().Clear();
    document.Sheet().LastReadError.clear();
    auto report = [&](qint64 position) {
        if (progress)
            progress(position);
    };
    try {
        {
            TReader reader(device, 4096);
            if (reader.ReadString() != LayoutFileMagic)
                return TLayoutReadResult::Refused;
            ReadMajorVersion = reader.ReadInteger();
            ReadMinorVersion = ReadMajorVersion >= 17 ? reader.ReadInteger() : ReadMajorVersion;
            if (ReadMajorVersion > LayoutFileMajor || ReadMinorVersion > LayoutFileMinor)
                return TLayoutReadResult::Refused;
            if (ReadMajorVersion >= 13) {
                if (reader.ReadBoolean())
                    reader.SkipValue(); // the preview
                GPTextures().ReadTextures(reader);
                report(reader.Position());
                if (ReadMinorVersion >= 25)
                    Strukturen().ReadStructures(reader);
                report(reader.Position());
                if (ReadMinorVersion >= 21)
                    MemBilder().ReadFromReader(reader);
                report(reader.Position());
            }
        } // the reader gives the device back right after the header
        document.ReadDocumentData(device);
        return TLayoutReadResult::Read;
    } catch (const std::exception&) {
        // A sheet record that does not read is refused like a foreign file; any other error
        // is damage. Fields read before the error go.
        const bool sheetRefused = !document.Sheet().LastReadError.isEmpty();
        document.Selection().ForgetAll();
        document.Felder().Clear();
        return sheetRefused ? TLayoutReadResult::Refused : TLayoutReadResult::Damaged;
    }
}

void WriteLayoutDocument(QIODevice& device, TLayoutDokument& document, const TLayoutBlatt::TLabelPainter& preview,
                         const std::function<void()>& step)
{
    auto stepped = [&] {
        if (step)
            step();
    };
    // Only what the document uses is stored: the fills and fields mark it.
    Strukturen().ClearUsedFlags();
    document.Sheet().PrepareFillsForSave();
    document.Felder().PrepareSave();
    {
        TWriter writer(device, 1024);
        writer.WriteString(LayoutFileMagic);
        writer.WriteInteger(LayoutFileMajor);
        writer.WriteInteger(LayoutFileMinor);
        document.Sheet().WriteLayoutPreview(writer, preview);
        stepped();
        GPTextures().WriteTextures(writer);
        stepped();
        Strukturen().WriteStructures(writer);
        stepped();
        MemBilder().WriteToWriter(writer);
        writer.FlushBuffer();
    }
    document.WriteDocumentData(device);
}

void WriteLayoutFile(const QString& documentPath, TLayoutDokument& document, const TLayoutBlatt::TLabelPainter& preview,
                     bool backup, const std::function<void()>& step, TSaveFiles& files)
{
    TSaveNames names;
    names.File = documentPath + LayoutExtension;
    names.Temp = documentPath + LayoutTempExtension;
    if (backup) {
        names.Backup = documentPath + LayoutBackupExtension;
        names.BackupTemp = documentPath + LayoutBackupTempExtension;
    }
    SaveThroughTemporaryFile(
        names, [&](QIODevice& device) { WriteLayoutDocument(device, document, preview, step); }, files);
}

// --- preview ------------------------------------------------------------------------------------

QImage ReadLayoutPreview(QIODevice& device)
{
    TReader reader(device, 4096);
    QString magic;
    try {
        magic = reader.ReadString();
    } catch (const EReadError&) {
    }
    if (magic != LayoutFileMagic)
        throw EInvalidLayoutPreview(QStringLiteral("Unbekannter Inhalt"));
    try {
        const int major = reader.ReadInteger();
        if (major < 13)
            throw EInvalidLayoutPreview(QStringLiteral("Frühere Datei-Version"));
        if (major > 16)
            reader.ReadInteger();
        if (!reader.ReadBoolean())
            throw EInvalidLayoutPreview(QStringLiteral("Kein Image vorhanden"));
        const auto decoded = ReadImageRecordDecoded(reader);
        if (decoded && !decoded->Image.isNull())
            return decoded->Image;
    } catch (const EReadError&) {
    }
    throw EInvalidLayoutPreview(QStringLiteral("Fehler beim Lesen des Images"));
}

QImage LayoutPreviewOfFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    try {
        return ReadLayoutPreview(file);
    } catch (const std::exception&) {
        return QImage();
    }
}

// --- recent files -----------------------------------------------------------------------------

QString HistoryEntryOf(const QString& documentPath, const QString& layoutsFolder)
{
    const QFileInfo info(documentPath);
    if (!layoutsFolder.isEmpty() && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(layoutsFolder))
        return info.fileName();
    return documentPath;
}

void AddHistoryEntry(QStringList& list, const QString& entry)
{
    if (list.contains(entry))
        list.removeAll(entry);
    else
        while (list.size() >= HistoryLength)
            list.removeLast();
    list.prepend(entry);
}

// --- the commands ------------------------------------------------------------------------------

TLayoutFile::TLayoutFile(TLayoutDokument& document, TLayoutFileUi& ui) : FDocument(document), FUi(ui)
{
}

QString TLayoutFile::DocumentName() const
{
    return FPath.isEmpty() ? QString() : QFileInfo(FPath).fileName();
}

void TLayoutFile::SetDocumentPath(const QString& pathWithoutExtension)
{
    FPath = pathWithoutExtension;
    if (OnNameChanged)
        OnNameChanged();
}

void TLayoutFile::Forget()
{
    FDocument.Selection().ClearSelection();
    FDocument.Selection().SetCurrent(nullptr);
    FDocument.Felder().Clear();
    SetDocumentPath(QString());
}

bool TLayoutFile::OpenLayout(const QString& fileName)
{
    QString path;
    if (fileName.isEmpty()) {
        // The dialog's choice is opened as it is (also a backup copy).
        path = FUi.AskOpenFileName(LayoutsFolder);
        if (path.isEmpty())
            return false;
    } else {
        path = GetLayoutFileName(fileName);
    }
    FOpening = true;
    struct TOpeningGuard {
        bool& Flag;
        ~TOpeningGuard() { Flag = false; }
    } guard{FOpening};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Nothing was read: the document in memory stays as it is.
        FUi.Message(QStringLiteral("Fehler in Layout-Datei!"), mtError,
                    {QStringLiteral("Beim Lesen der Layout-Datei trat ein Fehler auf."), QString(),
                     QStringLiteral("Vermutlich ist die Datei beschädigt.")},
                    {mbOK});
        return false;
    }
    SetDocumentPath(QDir::cleanPath(QFileInfo(path).absolutePath() + u'/' + QFileInfo(path).completeBaseName()));
    FUi.ShowStatus(QStringLiteral("\"%1\" wird geladen ...").arg(path), 0);
    const TLayoutReadResult result = ReadLayoutDocument(file, FDocument);
    FUi.HideStatus();
    file.close();
    const bool read = result == TLayoutReadResult::Read;
    if (result == TLayoutReadResult::Refused) {
        FUi.Message(QStringLiteral("Falsche Layout-Version"), mtError,
                    {QStringLiteral("Die angegebene Datei kann nicht verarbeitet werden!"), QString(),
                     QStringLiteral("Entweder handelt es sich nicht um eine Layout-Datei,"),
                     QStringLiteral("die Datei ist beschädigt oder"),
                     QStringLiteral("die Datei wurde von einer höheren Programm-Version erzeugt!")},
                    {mbOK});
    } else if (result == TLayoutReadResult::Damaged) {
        FUi.Message(QStringLiteral("Fehler in Layout-Datei!"), mtError,
                    {QStringLiteral("Beim Lesen der Layout-Datei trat ein Fehler auf."), QString(),
                     QStringLiteral("Vermutlich ist die Datei beschädigt.")},
                    {mbOK});
    }
    FUi.SelectSheetPrinter(FDocument.Sheet());
    FDocument.Sheet().InitCounters();
    if (OnDocumentRead)
        OnDocumentRead(read);
    FDocument.ClearUndo();
    FDocument.MarkSaved();
    if (read)
        LoadSerialData();
    else
        Forget();
    if (OnOpenFinished)
        OnOpenFinished(read);
    return read;
}

void TLayoutFile::LoadSerialData()
{
    TSeriendruckInfo* source = SeriendruckInfo;
    if (!source || source->SourceKind == skNone)
        return;
    if (!QFileInfo::exists(source->SourceFile)) {
        const QString found = source->FoundInDataFolder();
        if (!found.isEmpty()
            && FUi.Message(QStringLiteral("Seriendruck-Datei nicht gefunden!"), mtConfirmation,
                           {QStringLiteral("Die Seriendruck-Datei \"%s\""),
                            QStringLiteral("konnte nicht gefunden werden!"), QString(),
                            QStringLiteral("Es wurde aber im Standard-Verzeichnis eine"),
                            QStringLiteral("Seriendruck-Datei mit gleichem Namen (%s) gefunden."), QString(),
                            QStringLiteral("Soll diese nun mit dem aktuellen Layout verwendet werden?")},
                           {mbYes, mbNo}, {source->SourceFile, ExtractFileName(found)})
                == mrYes) {
            source->SourceFile = found;
            FDocument.SetModified();
        }
    }
    FUi.ShowStatus(QStringLiteral("Laden der Seriendruck-Daten ..."), 0);
    const QString file = source->SourceFile;
    const bool loaded = source->LoadData();
    FUi.HideStatus();
    if (loaded)
        return;
    if (source->LoadErrorCode == leNotOneTable)
        FUi.Message(QStringLiteral("Keine Word-Datenquelle!"), mtError,
                    {QStringLiteral("Das angegebene Word-Dokument"), QStringLiteral("\"%s\""),
                     QStringLiteral("ist vermutlich keine Seriendruck-Datenquelle."), QString(),
                     QStringLiteral("Das Word-Dokument besitzt keine"),
                     QStringLiteral("oder mehr als eine Tabelle und kann"),
                     QStringLiteral("daher nicht verwendet werden.")},
                    {mbOK}, {file});
    else
        FUi.Message(QStringLiteral("Datenquelle nicht gefunden!"), mtError,
                    {QStringLiteral("Die Seriendruck-Datenquelle"), QStringLiteral("\"%s\""),
                     QStringLiteral("konnte nicht gefunden werden, ist beschädigt"),
                     QStringLiteral("oder hat nicht das erwartete Format."), QString()},
                    {mbOK}, {file});
}

QString LayoutSaveFileName(const QString& chosen)
{
    const qsizetype slash = chosen.lastIndexOf(u'/');
    const QStringView name = QStringView(chosen).mid(slash + 1);
    if (name.size() > LayoutExtension.size() && name.endsWith(LayoutExtension, Qt::CaseInsensitive))
        return chosen.left(chosen.size() - LayoutExtension.size()) + LayoutExtension;
    return chosen + LayoutExtension;
}

bool TLayoutFile::ChooseSaveFile()
{
    QString proposed = FPath.isEmpty() ? QString() : LayoutsFolder + DocumentName() + LayoutExtension;
    for (;;) {
        QString chosen = FUi.AskSaveFileName(LayoutsFolder, proposed);
        if (chosen.isEmpty())
            return false;
        const QFileInfo info(LayoutSaveFileName(chosen));
        if (info.exists()
            && FUi.Message(QStringLiteral("Speichern unter bestätigen"), mtWarning,
                           {QStringLiteral("%s ist bereits vorhanden."), QStringLiteral("Möchten Sie sie ersetzen?")},
                           {mbYes, mbNo}, {info.fileName()})
                != mrYes) {
            proposed = info.filePath();
            continue;
        }
        const QString folder = info.absolutePath();
        if (QDir::cleanPath(folder) != QDir::cleanPath(LayoutsFolder)
            && FUi.Message(
                   QStringLiteral("Bestätigung?"), mtConfirmation,
                   {QStringLiteral("Zum Speichern des Layouts wurde das Zielverzeichnis"), QStringLiteral("\"%s\""),
                    QStringLiteral("ausgewählt und nicht das Layout-Standard-Verzeichnis"), QStringLiteral("\"%s\"."),
                    QString(), QStringLiteral("Die Layout-Datei kann in diesem Falle nicht bei der"),
                    QStringLiteral("Datensicherung-Funktion des Programms berücksichtigt werden."), QString(),
                    QStringLiteral("Trotzdem im angegebenen Verzeichnis speichern? "), QString()},
                   {mbYes, mbNo}, {folder, LayoutsFolder})
                != mrYes) {
            proposed = LayoutsFolder + info.fileName();
            continue;
        }
        const QString name = info.fileName();
        SetDocumentPath(QDir::cleanPath(folder + u'/' + name.left(name.size() - LayoutExtension.size())));
        return true;
    }
}

bool TLayoutFile::SaveLayout(bool saveAs)
{
    if ((saveAs || FPath.isEmpty()) && !ChooseSaveFile())
        return false;
    QString failure;
    {
        FUi.ShowStatus(QStringLiteral("\"%1\" wird gespeichert ...").arg(DocumentName()),
                       MemBilder().GetCount() + FDocument.Felder().GetCount() + 3);
        struct TSaveScope {
            TLayoutFileUi& Ui;
            void (*OldProc)();
            ~TSaveScope()
            {
                FieldWrittenProc = OldProc;
                SavingUi = nullptr;
                Ui.HideStatus();
            }
        } scope{FUi, FieldWrittenProc};
        SavingUi = &FUi;
        FieldWrittenProc = [] {
            if (SavingUi)
                SavingUi->StepStatus();
        };
        try {
            WriteLayoutFile(FPath, FDocument, PreviewPainter, OptBackupFile, [this] { FUi.StepStatus(); });
        } catch (const std::exception& error) {
            failure = ExceptionText(error);
        }
    }
    if (!failure.isEmpty()) {
        // The document stays open and modified; the previous file is untouched.
        FUi.Message(QStringLiteral("Fehler beim Speichern!"), mtError, SaveFailedLines(), {mbOK},
                    {DocumentName(), failure});
        return false;
    }
    // Only now does the document equal its file.
    FDocument.MarkSaved();
    AddToHistory(FPath);
    return true;
}

bool TLayoutFile::ConfirmSaveChanges()
{
    if (!DocumentModified)
        return true;
    const QString name = FPath.isEmpty() ? QStringLiteral("<ohne Namen>") : DocumentName();
    const int answer = FUi.Message(QStringLiteral("Änderungen speichern?"), mtConfirmation,
                                   {QStringLiteral("Möchten Sie die Änderungen in \"%s\" speichern?")},
                                   {mbYes, mbNo, mbCancel}, {name});
    bool goOn = false;
    if (answer == mrYes)
        goOn = SaveLayout(false);
    else if (answer == mrNo)
        goOn = true;
    if (goOn)
        DocumentModified = false;
    return goOn;
}

void TLayoutFile::AddToHistory(const QString& documentPath)
{
    AddHistoryEntry(HistoryList, HistoryEntryOf(documentPath, LayoutsFolder));
    if (OnHistoryChanged)
        OnHistoryChanged();
}

void TLayoutFile::UpdateHistoryMenu(QMenu& menu)
{
    for (int tag = 1; tag <= HistoryLength; ++tag) {
        QAction* item = nullptr;
        for (QAction* a : menu.actions())
            if (a->objectName() == QStringLiteral("Item%1").arg(tag))
                item = a;
        if (!item) {
            item = menu.addAction(QString());
            item->setObjectName(QStringLiteral("Item%1").arg(tag));
            item->setData(tag);
        }
        const bool shown = HistoryList.size() >= tag;
        item->setVisible(shown);
        item->setText(shown ? QStringLiteral("&%1 %2").arg(tag).arg(HistoryList[tag - 1])
                            : QStringLiteral("Item&%1").arg(tag));
    }
}
