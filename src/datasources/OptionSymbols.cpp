// The pictures of the built-in recording options: small labelled plates that collection fields
// and tables show in place of the option's text.
#include "datasources/TWK_Zentral.h"

#include <QFont>
#include <QPainter>

namespace {

constexpr int SymbolWidth = 32;
constexpr int SymbolHeight = 16;

// QColor drops the alpha byte of an 0xAARRGGBB value, so each plate is painted opaque whatever its
// first byte says.
struct TSymbolLook {
    const char* Name;
    const char* Caption;
    QRgb Fill;
    QRgb Ink;
};

const TSymbolLook SymbolLooks[] = {
    {"OPT_BREITBILD", "16:9", 0xFFFFFFFF, 0xFF000000}, {"OPT_SW", "S/W", 0xFF000000, 0xFFFFFFFF},
    {"OPT_TEILWSW", "(S/W)", 0xFFC0C0C0, 0xFF000000},  {"OPT_ZWEIKANAL", "2-K", 0xFFFFFFFF, 0xFF000080},
    {"OPT_STEREO", "ST", 0xFFFFFFFF, 0xFF000080},      {"OPT_SURROUND", "SUR", 0xFFFFFFFF, 0xFF000080},
    {"OPT_LONGPLAY", "LP", 0xFFFFFFC0, 0xFF800000},    {"OPT_GEKUERZT", "gek.", 0xFFFFFFC0, 0xFF800000},
    {"OPT_WERBUNG", "W", 0xFFFFE0E0, 0xFFC00000},
};

} // namespace

// Finds the look by name without regard to case and paints it anew on each call. A name that is
// not in the table gives a null image.
QImage PaintOptionSymbol(const QString& name)
{
    for (const TSymbolLook& look : SymbolLooks) {
        if (name.compare(QLatin1String(look.Name), Qt::CaseInsensitive) != 0)
            continue;
        QImage image(SymbolWidth, SymbolHeight, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QColor(look.Ink));
        painter.setBrush(QColor(look.Fill));
        // A one-pixel outline lies one pixel beyond the given width and height, so 31 by 15 covers
        // exactly the 32 by 16 pixels. With the full size the right and bottom edges would be cut
        // off.
        painter.drawRect(0, 0, SymbolWidth - 1, SymbolHeight - 1);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(1, 1, SymbolWidth - 2, SymbolHeight - 2), Qt::AlignCenter, QLatin1String(look.Caption));
        // Painting ends before the image is handed out.
        painter.end();
        return image;
    }
    return {};
}
