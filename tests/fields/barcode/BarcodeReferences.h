#pragma once
// The independent references of the barcode tests: zint encodes a symbol and gives its modules,
// zxing-cpp reads a picture of what the engine drew. Both libraries are linked into this test
// program only.
#include "fields/barcode/BarCodeEncode.h"

#include <QImage>
#include <QString>

#include <ZXing/ReadBarcode.h>
#include <zint.h>

#include <memory>
#include <string>
#include <vector>

namespace BarcodeRefs {

// The modules of a zint symbol's first row as "1" (bar) and "0" (space); empty with zint's
// error text in `error` when zint refuses the data.
inline std::string ZintModules(int symbology, const QByteArray& data, std::string* error = nullptr)
{
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = symbology;
    const int status =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    if (status >= ZINT_ERROR) {
        if (error)
            *error = symbol->errtxt;
        return {};
    }
    std::string modules;
    for (int x = 0; x < symbol->width; ++x)
        modules += ((symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1) ? '1' : '0';
    return modules;
}

// zint's human-readable text of a symbol (with the check digits it computed).
inline QString ZintText(int symbology, const QByteArray& data)
{
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = symbology;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()))
        >= ZINT_ERROR)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(symbol->text));
}

// Runs as a module string.
inline std::string Modules(const TBarRuns& runs)
{
    std::string modules;
    for (std::int8_t r : runs)
        modules.append(std::size_t(r > 0 ? r : -r), r > 0 ? '1' : '0');
    return modules;
}

// The widths of the runs of a module string ("1101" gives 2, 1, 1).
inline std::string RunWidths(const std::string& modules)
{
    std::string widths;
    for (std::size_t i = 0; i < modules.size();) {
        std::size_t j = i;
        while (j < modules.size() && modules[j] == modules[i])
            ++j;
        widths += char('0' + (j - i));
        i = j;
    }
    return widths;
}

struct TDecoded {
    bool Found = false;
    QString Text;
    QString SymbologyId; // "]E0", "]C1" ...
    QString Format;
};

// Reads the one symbol of a picture.
inline TDecoded Decode(const QImage& picture, ZXing::BarcodeFormats formats, bool addOn = false,
                       bool code39Extended = false, bool code39Check = false)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setEanAddOnSymbol(addOn ? ZXing::EanAddOnSymbol::Require : ZXing::EanAddOnSymbol::Ignore);
    hints.setTryCode39ExtendedMode(code39Extended);
    hints.setValidateCode39CheckSum(code39Check);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    TDecoded decoded;
    decoded.Found = result.isValid();
    decoded.Text = QString::fromStdString(result.text());
    decoded.SymbologyId = QString::fromStdString(result.symbologyIdentifier());
    decoded.Format = QString::fromLatin1(ZXing::ToString(result.format()));
    return decoded;
}

// The runs of a pixel row from its first dark pixel: widths in pixels, dark (qGray below half
// brightness, so red bars count too) and light alternating, the light run after the last dark
// one left out.
inline std::vector<int> RowRuns(const QImage& picture, int y)
{
    std::vector<int> runs;
    if (y < 0 || y >= picture.height())
        return runs;
    const int width = picture.width();
    auto dark = [&](int x) { return qGray(picture.pixel(x, y)) < 128; };
    int x = 0;
    while (x < width && !dark(x))
        ++x;
    bool inDark = true;
    while (x < width) {
        int n = 0;
        while (x < width && dark(x) == inDark) {
            ++n;
            ++x;
        }
        if (x >= width && !inDark)
            break;
        runs.push_back(n);
        inDark = !inDark;
    }
    return runs;
}

} // namespace BarcodeRefs
