#include "datasources/TWK_Zentral.h"

#include "base/Basics.h"
#include "base/Datensicherung.h"
#include "base/MyRegistry.h"
#include "base/ProductInfo.h"
#include "base/Zentral.h"
#include "datasources/BackupFiles.h"

const QString ProductTitle = QStringLiteral("Zandt`s Tafelwerk Pro");
const QString ProductIdent = QStringLiteral("ZanTafelwerkPro");
const QString ProductShortName = QStringLiteral("TWP");
const QString ProductInitials = QStringLiteral("TWK");
const QString LayoutFileExt = QStringLiteral(".twl");

QString ProgVersionText()
{
    return QStringLiteral("%1.%2").arg(ProgVersionMajor).arg(ProgVersionMinor, 2, 10, QLatin1Char('0'));
}

QString ProductTitleVersion()
{
    return ProductTitle + QLatin1Char(' ') + ProgVersionText();
}

QString ProductOptionsFileName()
{
    return GetLocalDataDir() + ProductInitials + QStringLiteral(".opt");
}

QString BackupFileExt()
{
    return ProductShortName;
}

QString BackupFileFilter()
{
    return ProductShortName + QStringLiteral("-Backup-Datei|*.") + ProductShortName;
}

QString ProductRegKey(int code)
{
    const char* part = nullptr;
    switch (code) {
    case 3: part = "Filmregal\\4.xx"; break;
    case 4: part = "Filmregal\\5.xx"; break;
    case 5: part = "Bandarchiv\\1.xx"; break;
    case 6: part = "Bandarchiv\\2.xx"; break;
    case 8: part = "Huellenwerk\\2.xx"; break;
    case 9: part = "Huellenwerk\\3.xx"; break;
    case 11: part = "Grusswerk\\2.xx"; break;
    case 18: part = "Tafelwerk\\2.xx"; break;
    case 27: part = "Tafelwerk\\3.xx"; break;
    default: return QString();
    }
    return QStringLiteral("\\Software\\Zandt Software\\Zandt's ") + QLatin1String(part);
}

void SetProductRegKey(int code)
{
    const QString key = ProductRegKey(code);
    if (!key.isEmpty())
        ProgRegKey = key;
}

void TWK_ZentralStart()
{
    ProgMajorVersion = LayoutMajorVersion;
    ProductInfo.Title = ProductTitle;
    ProductInfo.TitleVersion = ProductTitleVersion();
    ProductInfo.Ident = ProductIdent;
    ProductInfo.ShortName = ProductShortName;
    ProductInfo.VersionText = ProgVersionText();
    ProductInfo.VersionMajor = ProgVersionMajor;
    ProductInfo.VersionMinor = ProgVersionMinor;
    ProductInfo.ProductNumber = ProductNumber;
    ProductInfo.OptionsFileName = ProductOptionsFileName();
    ProductInfo.BackupFileExt = BackupFileExt();
    ProductInfo.BackupFileFilter = BackupFileFilter();
    ProductInfo.SetProductRegKey = SetProductRegKey;
    BackupFileListProc = AppendProductBackupFiles;
}

void TWK_ZentralEnd()
{
    ProductInfo = TProductInfo();
    BackupFileListProc = nullptr;
}
