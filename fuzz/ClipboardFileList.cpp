// The file list of the clipboard (a URI list, or the GNOME file managers' form after a first
// line "copy" or "cut"), from arbitrary bytes: the first input byte chooses the form. Every name
// given back is a local file's, and the same data gives the same list.
#include "FuzzApp.h"
#include "drawing/ExtClipbrd.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size < 1)
        return 0;
    const bool gnome = (data[0] & 1) != 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QStringList files = TExtClipboard::ParseFileList(bytes, gnome);
    for (const QString& file : files) {
        if (file.isEmpty())
            std::abort();
        (void)TExtClipboard::IsPictureFile(file);
        (void)TExtClipboard::IsMetafileFile(file);
    }
    if (TExtClipboard::ParseFileList(bytes, gnome) != files)
        std::abort();
    return 0;
}
