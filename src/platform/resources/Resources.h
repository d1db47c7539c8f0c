#pragma once
// The program's named picture resources. A name is looked up, in this order, as a picture
// file below resources/ compiled into the program (":/res/<NAME>.svg" or ".png", the name in
// upper case) and through the routines registered for a name prefix, which draw the picture.
#include <QByteArray>
#include <QImage>
#include <QString>

// Draws the picture of a name that begins with the prefix it was registered for; a null image
// when it has none of that name.
using TResourcePainter = QImage (*)(const QString& name);

// Registers a painter for every name beginning with prefix (compared in upper case). A later
// registration of the same prefix replaces the earlier one.
void RegisterResourcePainter(const QString& prefix, TResourcePainter painter);

// The picture of that name, or a null image when there is none.
QImage ResourceImage(const QString& name);

// The bytes of a picture resource compiled in as SVG (":/res/<NAME>.svg", the name in upper
// case); empty when there is none. For drawing it as vectors.
QByteArray ResourceSvgData(const QString& name);
