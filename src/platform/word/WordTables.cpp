/*
 * Picks the reader for a document by its leading bytes and passes on that reader's result. The
 * file entry point loads the bytes and hands them to the in-memory one. Both empty rows first, and
 * the in-memory one does so again on failure, so no half-read table reaches the caller.
 */
#include "platform/word/WordTables.h"

#include <QFile>

namespace WordTables {

TContainer DetectContainer(QByteArrayView bytes)
{
    static const char ole2[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (bytes.size() >= 8 && bytes.first(8) == QByteArrayView(ole2, 8))
        return TContainer::Ole2;
    if (bytes.size() >= 4 && bytes.first(4) == QByteArrayView("PK\x03\x04", 4))
        return TContainer::Zip;
    return TContainer::Unknown;
}

TResult ReadTable(QByteArrayView bytes, std::vector<QStringList>& rows)
{
    rows.clear();
    TResult result = wtUnreadable;
    switch (DetectContainer(bytes)) {
    case TContainer::Ole2: result = ReadDocTable(bytes, rows); break;
    case TContainer::Zip: result = ReadDocxTable(bytes, rows); break;
    default: break;
    }
    if (result != wtOk)
        rows.clear();
    return result;
}

TResult ReadTableFile(const QString& fileName, std::vector<QStringList>& rows)
{
    rows.clear();
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > MaxDocumentBytes)
        return wtUnreadable;
    const QByteArray bytes = file.readAll();
    // The size is tested again because the file can grow between the first check and the read.
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxDocumentBytes)
        return wtUnreadable;
    return ReadTable(bytes, rows);
}

} // namespace WordTables
