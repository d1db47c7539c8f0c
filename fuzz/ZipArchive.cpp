// The backup archive reader: any bytes as an archive are listed and extracted without harm,
// and nothing is ever written outside the extraction folder. The first byte chooses how many
// folder levels are recreated.
#include "FuzzApp.h"
#include "base/ZipCompress.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    static QTemporaryDir root;
    if (size == 0 || !root.isValid())
        return 0;
    const QString archive = root.filePath("in/Backup.TWP");
    const QString box = root.filePath("box");
    const QString target = box + "/x/y";
    QDir(box).removeRecursively();
    QDir().mkpath(target);
    QDir().mkpath(root.filePath("in"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    TYsflCompress zip;
    zip.SetCompressedFile(archive);
    zip.FileSuffix = "TWP";
    zip.ExtractDirectory = target;
    zip.PathLevels = data[0] % 4;
    zip.Overwrite = TOverwriteType(data[0] / 4 % 3);
    try {
        const int count = zip.FileCount();
        for (int i = 0; i < count; ++i) {
            TlzhFileStats stats;
            zip.GetFileStats(i, stats);
        }
        zip.Extract(0, -1);
    } catch (const Exception&) {
    }
    QDirIterator it(box, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (!it.next().startsWith(target + "/"))
            std::abort();
    return 0;
}
