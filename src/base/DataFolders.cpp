/*
 * Derives the working folders from one root and makes sure they exist. SetDataRootFolder only
 * computes the paths; CheckDataFolders runs it on the root from the options, lets a callback
 * replace that root, and then creates the folders. The results stay in globals, which hold nothing
 * until one of the two has run.
 */
#include "base/DataFolders.h"

#include "base/FileStuff.h"
#include "base/Optionen.h"

#include <QDir>
#include <QFileInfo>

QString DataRootFolder;
QString DataFolder;
QString PicturesFolder;
QString GraphicsFolder;
QString LayoutsFolder;
QString GrusswerkDataFolder;
QString CassetteFolder;

void SetDataRootFolder(const QString& root)
{
    // Without this early return an empty root would become "/" and the data folder "/Daten/".
    if (root.isEmpty()) {
        DataRootFolder.clear();
        DataFolder.clear();
        PicturesFolder.clear();
        GraphicsFolder.clear();
        LayoutsFolder.clear();
        return;
    }
    DataRootFolder = NativePath(root);
    if (!DataRootFolder.endsWith(QLatin1Char('/')))
        DataRootFolder += QLatin1Char('/');
    DataFolder = DataRootFolder + QStringLiteral("Daten/");
    PicturesFolder = DataRootFolder + QStringLiteral("Bilder/");
    GraphicsFolder = DataRootFolder + QStringLiteral("Grafik/");
    LayoutsFolder = DataRootFolder + QStringLiteral("Layouts/");
}

bool CheckDataFolders(const std::function<bool(QString& root)>& chooseRoot)
{
    GrusswerkDataFolder = GetGreetingDesignerDataDir();
    if (!GrusswerkDataFolder.isEmpty() && !GrusswerkDataFolder.endsWith(QLatin1Char('/')))
        GrusswerkDataFolder += QLatin1Char('/');
    SetDataRootFolder(OptRootPath);
    const auto missing = [](const QString& folder) { return folder.isEmpty() || !QFileInfo(folder).isDir(); };
    // Missing picture or metafile folders raise no question, since the mkpath loop below creates
    // them. A root altered by the callback counts only if it answers true.
    if ((missing(DataRootFolder) || missing(DataFolder) || missing(LayoutsFolder)) && chooseRoot) {
        QString root = OptRootPath;
        if (chooseRoot(root)) {
            SetDataRootFolder(root);
            OptRootPath = DataRootFolder;
            SaveRootPath();
        }
    }
    // Without a root nothing is created, and the result is false.
    bool created = !DataRootFolder.isEmpty();
    for (const QString& folder : {DataFolder, PicturesFolder, GraphicsFolder, LayoutsFolder})
        if (!folder.isEmpty() && !QDir().mkpath(folder))
            created = false;
    QString cover = OptAltDataPath ? GetCoverDesignerDataDir() : QString();
    if (!cover.isEmpty() && !cover.endsWith(QLatin1Char('/')))
        cover += QLatin1Char('/');
    CassetteFolder = cover.isEmpty() ? DataFolder : cover;
    return created;
}
