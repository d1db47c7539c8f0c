// The program's settings read from outside files, from arbitrary bytes: the first input byte
// chooses the file. 0: the options file, loaded, saved and loaded again (the second save must
// give the bytes of the first); 1: the registry store, whose settings are taken over into the
// options as on a first start; 2: a registry export (UTF-16 or not), imported into the options.
// Every read must end without harm and leave the options usable.
#include "FuzzApp.h"
#include "base/Basics.h"
#include "base/MyRegistry.h"
#include "base/Optionen.h"
#include "base/ProductInfo.h"
#include "datasources/TWK_Zentral.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    if (!Folder().isValid())
        std::abort();
    BasicsStart();
    RegistryStore::SetFileName(Folder().filePath(QStringLiteral("Registry.ini")));
    MyRegistryStart();
    TWK_ZentralStart();
    ProductInfo.OptionsFileName = Folder().filePath(QStringLiteral("TWK.opt"));
    OptionenStart();
}

bool Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray Get(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    Start();
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString options = ProductInfo.OptionsFileName;
    OptionsIni.reset();
    QFile::remove(options);
    switch (data[0] % 3) {
    case 0: {
        if (!Put(options, bytes))
            std::abort();
        OpenOptions(options);
        SaveOptions();
        const QByteArray saved = Get(options);
        OptionsIni.reset();
        OpenOptions(options);
        SaveOptions();
        if (Get(options) != saved)
            std::abort();
        break;
    }
    case 1:
        if (!Put(RegistryStore::FileName(), bytes))
            std::abort();
        RegistryStore::SetFileName(RegistryStore::FileName()); // read anew
        OpenOptions(options);
        MigrateRegistryOptions();
        SaveOptions();
        break;
    default: {
        const QString export_ = Folder().filePath(QStringLiteral("Import.reg"));
        if (!Put(export_, bytes))
            std::abort();
        OpenOptions(options);
        ImportRegFile(export_);
        break;
    }
    }
    (void)OptRootPath.size();
    OptionsIni.reset();
    return 0;
}
