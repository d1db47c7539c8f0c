// Reads arbitrary bytes as the word index of the help pages and searches it. A read index either
// is empty or writes again to a file that reads back alike; every hit names a page of the index.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "platform/help/HelpSearch.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("index.txt"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QList<THelpIndexPage> index = ReadHelpIndex(file);
    QSet<QString> pages;
    for (const THelpIndexPage& page : index) {
        Check(!page.Page.isEmpty() && !page.Page.contains(QLatin1String("..")), "page outside the help folder");
        pages.insert(page.Page);
    }
    // The query: the first line of the input, as a user might type anything.
    const QString query = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).section(u'\n', 0, 0);
    for (const THelpHit& hit : SearchHelpIndex(index, query.left(200)))
        Check(pages.contains(hit.Page), "a hit names no page of the index");
    if (!index.isEmpty()) {
        const QString again = dir.filePath(QStringLiteral("again.txt"));
        Check(WriteHelpIndex(index, again), "the index does not write");
        const QList<THelpIndexPage> read = ReadHelpIndex(again);
        Check(read.size() == index.size(), "the written index reads back with another page count");
        for (qsizetype i = 0; i < read.size(); ++i)
            Check(read[i].Page == index[i].Page && read[i].Words == index[i].Words, "a page reads back otherwise");
    }
    return 0;
}
