#include "controls/ButtonGlyphs.h"

#include "controls/ButtonGlyphPen.h"
#include "controls/MyImgList.h"
#include "platform/resources/Resources.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <iterator>

// Every picture is designed on a 24 x 24 grid and scaled to the size asked for.
using namespace ButtonGlyphDraw;

namespace {

QImage NewCanvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The shapes and signs of the message symbols.
enum SymbolShape { Circle, Triangle, Square, Octagon, Bubble, Diamond };
struct SymbolDef {
    SymbolShape shape;
    QRgb colour;
    const char* sign; // UTF-8
};
constexpr SymbolDef SymbolTable[DialogSymbolCount] = {
    {Triangle, 0xfff0c020, "!"},     {Octagon, 0xffd02828, "x"},      {Circle, 0xff2a62c8, "i"},
    {Circle, 0xff2a62c8, "?"},       {Circle, 0xffd02828, "!"},       {Circle, 0xff2e9a2e, "\u2713"},
    {Triangle, 0xffe88010, "!"},     {Square, 0xff2a62c8, "i"},       {Square, 0xff2e9a2e, "?"},
    {Bubble, 0xfff6f0c0, "?"},       {Bubble, 0xfff6f0c0, "!"},       {Bubble, 0xfff6f0c0, "i"},
    {Diamond, 0xfff0c020, "!"},      {Diamond, 0xffd02828, "!"},      {Circle, 0xff606060, "i"},
    {Circle, 0xff2e9a2e, "i"},       {Circle, 0xffe88010, "?"},       {Octagon, 0xffd02828, "!"},
    {Square, 0xffd02828, "x"},       {Square, 0xff2e9a2e, "\u2713"},  {Circle, 0xff8040c0, "?"},
    {Circle, 0xff8040c0, "i"},       {Triangle, 0xffd02828, "!"},     {Diamond, 0xff2a62c8, "i"},
    {Diamond, 0xff2e9a2e, "\u2713"}, {Square, 0xffe88010, "!"},       {Octagon, 0xff606060, "x"},
    {Bubble, 0xffdff0ff, "?"},       {Bubble, 0xffdff0ff, "i"},       {Circle, 0xff20a0a0, "i"},
    {Circle, 0xff20a0a0, "?"},       {Square, 0xff606060, "?"},       {Triangle, 0xff2a62c8, "!"},
    {Circle, 0xffd02828, "x"},       {Circle, 0xff2a62c8, "\u2713"},  {Square, 0xff8040c0, "!"},
    {Diamond, 0xffe88010, "?"},      {Octagon, 0xff2e9a2e, "\u2713"}, {Circle, 0xff606060, "?"},
    {Triangle, 0xff606060, "!"},     {Square, 0xff20a0a0, "i"},       {Bubble, 0xffffe0e0, "!"},
    {Circle, 0xfff0c020, "\u2605"},
};

} // namespace

QImage ButtonGlyph(int index, int size)
{
    if (index < 0 || index >= ButtonGlyphCount || size <= 0)
        return {};
    QImage image = NewCanvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(size / 24.0, size / 24.0);
    Glyph glyph(painter);
    PaintKind(index, glyph);
    painter.end();
    return image;
}

QImage DialogSymbol(int index)
{
    if (index < 0 || index >= DialogSymbolCount)
        return {};
    const SymbolDef& def = SymbolTable[index];
    QImage image = NewCanvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor fill = QColor::fromRgba(def.colour);
    const bool light = fill.lightness() > 200;
    p.setPen(QPen(fill.darker(light ? 200 : 140), 1.2));
    p.setBrush(fill);
    QRectF signBox(2, 2, 28, 28);
    switch (def.shape) {
    case Circle: p.drawEllipse(QRectF(1.5, 1.5, 29, 29)); break;
    case Triangle:
        p.drawPolygon(QPolygonF({QPointF(16, 1.5), QPointF(30.5, 29), QPointF(1.5, 29)}));
        signBox = QRectF(2, 9, 28, 20);
        break;
    case Square: p.drawRoundedRect(QRectF(2, 2, 28, 28), 4, 4); break;
    case Octagon: {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            const double a = M_PI / 8 + i * M_PI / 4;
            octagon << QPointF(16 + 14.5 * std::cos(a), 16 + 14.5 * std::sin(a));
        }
        p.drawPolygon(octagon);
        break;
    }
    case Bubble: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(1.5, 1.5, 29, 22), 6, 6);
        bubble.moveTo(7, 22);
        bubble.lineTo(6, 30.5);
        bubble.lineTo(15, 22);
        p.drawPath(bubble.simplified());
        signBox = QRectF(1.5, 1.5, 29, 22);
        break;
    }
    case Diamond: p.drawPolygon(QPolygonF({QPointF(16, 1), QPointF(31, 16), QPointF(16, 31), QPointF(1, 16)})); break;
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(signBox.height() * 0.7));
    p.setFont(font);
    p.setPen(light ? QColor(0x2a, 0x62, 0xc8)
                   : (fill.lightness() > 150 ? QColor(0x30, 0x30, 0x30) : QColor(Qt::white)));
    p.drawText(signBox, Qt::AlignCenter, QString::fromUtf8(def.sign));
    p.end();
    return image;
}

namespace {

int TrailingIndex(const QString& name, int prefixLength)
{
    bool ok = false;
    const QString digits = name.mid(prefixLength);
    const int index = digits.size() >= 2 ? digits.toInt(&ok) : -1;
    return ok ? index : -1;
}

QImage Strip18(bool disabled)
{
    constexpr int count = 44;
    QImage strip(18 * count, 18, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < count; ++i) {
        const QImage glyph = ButtonGlyph(i, 18);
        painter.drawImage(i * 18, 0, disabled ? GreyedImage(glyph) : glyph);
    }
    painter.end();
    if (disabled) {
        // The ready-made disabled look: grey and faded.
        for (int y = 0; y < strip.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
            for (int x = 0; x < strip.width(); ++x)
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) * 5 / 8);
        }
    }
    return strip;
}

QImage PaintStdImage(const QString& name)
{
    // "STDIMAGE22Enn" or "STDIMAGE32Enn"
    const int size = name.mid(8, 2).toInt();
    if (size != 22 && size != 32)
        return {};
    return ButtonGlyph(TrailingIndex(name, 11), size);
}

QImage PaintDialogSymbol(const QString& name)
{
    return DialogSymbol(TrailingIndex(name, 10));
}

QImage PaintButtonStrip(const QString& name)
{
    if (name == QLatin1String("BM_DEFBUTTONS_E"))
        return Strip18(false);
    if (name == QLatin1String("BM_DEFBUTTONS_D"))
        return Strip18(true);
    return {};
}

} // namespace

void RegisterButtonGlyphResources()
{
    RegisterResourcePainter(QStringLiteral("STDIMAGE22E"), PaintStdImage);
    RegisterResourcePainter(QStringLiteral("STDIMAGE32E"), PaintStdImage);
    RegisterResourcePainter(QStringLiteral("EXTDLGICON"), PaintDialogSymbol);
    RegisterResourcePainter(QStringLiteral("BM_DEFBUTTONS_"), PaintButtonStrip);
}
