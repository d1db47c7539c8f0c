#pragma once
// A layout filled as users fill theirs: many fields of the five kinds placed most (texts, areas,
// lines, shapes and barcodes), each with its own size, place, content and some turned, so that
// no cache sees the same field twice. For the file benchmarks and the save tests; the field
// kinds must be registered (RegisterFieldKinds).
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/Felder.h"
#include "document/LayoutBasis.h"
#include "document/LayoutDokument.h"
#include "fields/FeldTextBasis.h"
#include "fields/barcode/BarCodeEncode.h"
#include "fields/barcode/TWK_FeldStrichcode.h"

#include <QString>

#include <memory>
#include <vector>

namespace MixedLayout {

inline constexpr int Kinds[] = {ftText, ftFlaeche, ftLinie, ftForm, ftStrichcode};

// A valid EAN-13 number of thirteen digits (its check digit computed) that varies with n.
inline QString EanCode(int n)
{
    const QString twelve = QStringLiteral("4006381%1").arg(n % 100000, 5, 10, QLatin1Char('0'));
    std::vector<int> digits(13, 0);
    for (int i = 0; i < 12; ++i)
        digits[std::size_t(i)] = twelve[i].digitValue();
    return twelve + QString::number(CheckDigitMod10(digits));
}

// Adds count fields to the area of the document, varied by their number (from first on); the
// area must be at least 500 x 200 (tenths of a millimetre). Barcodes are valid EAN-13 numbers, 40 mm
// wide: wide enough for their smallest size.
inline void AddFields(TLayoutDokument& doc, TLayoutBereich* area, int count, int first = 0)
{
    const int width = int(area->GetWidth()), height = int(area->GetHeight());
    for (int n = first; n < first + count; ++n) {
        const int kind = Kinds[n % 5];
        std::unique_ptr<TFeldBasis> field = CreateFieldOfType(kind, doc.View());
        field->SetArea(area);
        field->SetLeft(float(20 + (n * 37) % (width - 440)));
        field->SetTop(float(20 + (n * 53) % (height - 180)));
        field->SetWidth(float(kind == ftStrichcode ? 400 : 40 + n % 150));
        field->SetHeight(float(kind == ftLinie ? 5 : 30 + n % 120));
        if (kind == ftText)
            static_cast<TFeldTextBasis*>(field.get())
                ->SetText(QStringLiteral("Artikel %1 – Größe %2").arg(n).arg(n % 7));
        else if (kind == ftStrichcode)
            static_cast<TFeldStrichcode*>(field.get())->CodeText = EanCode(n);
        if (n % 7 == 3 && field->IsRotatable())
            field->SetAngle(float(n % 360));
        TFeldBasis* added = doc.Felder().Add(std::move(field));
        doc.Felder().AddFieldTreeNode(added);
    }
}

} // namespace MixedLayout
