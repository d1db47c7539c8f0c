#include "base/DataFolders.h"

#include "base/FileStuff.h"

QString DataRootFolder;
QString DataFolder;
QString PicturesFolder;
QString GraphicsFolder;
QString LayoutsFolder;
QString GrusswerkDataFolder;
QString CassetteFolder;

void SetDataRootFolder(const QString& root)
{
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
