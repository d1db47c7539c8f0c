#pragma once
// The files of a folder packed into one byte string, the input form of the fuzz targets that
// read a set of table files: per file a 1-byte name length, the name, a 4-byte little-endian
// size and the bytes. Unpacking writes plain names only and stops at a damaged rest, so that a
// mutated input still gives the files before the damage.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>

inline QByteArray PackFolder(const QString& folder)
{
    QByteArray packed;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const QByteArray encoded = name.toUtf8().left(255);
        packed.append(char(encoded.size()));
        packed.append(encoded);
        char size[4];
        qToLittleEndian<quint32>(quint32(bytes.size()), size);
        packed.append(size, 4);
        packed.append(bytes);
    }
    return packed;
}

inline int UnpackFolder(const QByteArray& packed, const QString& folder)
{
    const QDir dir(folder);
    int files = 0;
    qsizetype at = 0;
    while (at < packed.size()) {
        const int nameLength = static_cast<unsigned char>(packed[at++]);
        if (nameLength == 0 || at + nameLength + 4 > packed.size())
            break;
        const QString name = QString::fromUtf8(packed.mid(at, nameLength));
        at += nameLength;
        const qsizetype size =
            std::min<qsizetype>(qFromLittleEndian<quint32>(packed.constData() + at), packed.size() - at - 4);
        at += 4;
        if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
            break;
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly) && file.write(packed.constData() + at, size) == size)
            ++files;
        at += size;
    }
    return files;
}
