/*
 * Finds pictures by upper-case name, first among the compiled-in files, then through a
 * process-wide list of painters. Nothing is cached, so a painter has to be registered before the
 * first lookup that needs it.
 */
#include "platform/resources/Resources.h"

#include <QFile>
#include <QImageReader>

#include <utility>
#include <vector>

namespace {
std::vector<std::pair<QString, TResourcePainter>>& Painters()
{
    static std::vector<std::pair<QString, TResourcePainter>> painters;
    return painters;
}
} // namespace

void RegisterResourcePainter(const QString& prefix, TResourcePainter painter)
{
    const QString key = prefix.toUpper();
    for (auto& entry : Painters()) {
        if (entry.first == key) {
            entry.second = painter;
            return;
        }
    }
    Painters().emplace_back(key, painter);
}

QImage ResourceImage(const QString& name)
{
    const QString key = name.toUpper();
    if (key.isEmpty())
        return {};
    for (const char* extension : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/res/") + key + QLatin1String(extension);
        if (QFile::exists(path)) {
            QImageReader reader(path);
            QImage image = reader.read();
            // A file that exists but cannot be decoded does not end the search: after ".svg" comes
            // ".png", then the painters.
            if (!image.isNull())
                return image.convertToFormat(QImage::Format_ARGB32);
        }
    }
    // The longest matching prefix wins.
    TResourcePainter best = nullptr;
    // Starting below zero lets a painter with an empty prefix match as the last resort.
    qsizetype bestLength = -1;
    for (const auto& [prefix, painter] : Painters()) {
        if (key.startsWith(prefix) && prefix.size() > bestLength) {
            best = painter;
            bestLength = prefix.size();
        }
    }
    // The painter receives the upper-case name, not the caller's spelling.
    return best ? best(key) : QImage();
}

QByteArray ResourceSvgData(const QString& name)
{
    if (name.isEmpty())
        return {};
    QFile file(QStringLiteral(":/res/") + name.toUpper() + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
