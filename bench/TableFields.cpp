// Painting the data-bound fields as the layout window paints them: a layout holding a data-bound
// table of 8 columns with automatic widths and heights over a cassette of 16 recordings, or a
// collection field of all 16 recordings, is saved and read back as a document, then its field
// list is painted onto the window's back buffer at 100 % zoom (96 dpi, the sheet mapped in tenths
// of a millimetre), as every repaint of the label does.
#include "BenchMain.h"
#include "RepaintTable.h"
#include "base/Zentral.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "document/EtikettenInfos.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldKinds.h"
#include "fields/tables/TWK_FeldSammel.h"
#include "fields/tables/TWK_FeldTabelle.h"
#include "platform/codepage/CodePage.h"

#include <QBuffer>
#include <functional>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A document of one label of 200 x 200 mm holding the field, saved and read back.
struct TBenchDocument {
    TEtikettenBlatt Format;
    TLayoutDokument Doc;

    explicit TBenchDocument(const std::function<std::unique_ptr<TFeldBasis>(TLayoutBereich*)>& make)
    {
        Format.Etikett1->Breite = 2000;
        Format.Etikett1->Hoehe = 2000;
        Doc.Sheet().SetFormat(&Format);
        Doc.Sheet().UpdateBereiche(true);
        QByteArray data;
        {
            TLayoutDokument source;
            source.Sheet().SetFormat(&Format);
            source.Sheet().UpdateBereiche(true);
            source.Felder().Add(make(source.Sheet().GetFirstBereich()));
            QBuffer out(&data);
            out.open(QIODevice::WriteOnly);
            source.WriteDocumentData(out);
        }
        QBuffer in(&data);
        in.open(QIODevice::ReadOnly);
        UseProgramReadVersions();
        Doc.ReadDocumentData(in);
    }
};

std::unique_ptr<TFeldBasis> Table(TLayoutBereich* area, bool effects)
{
    auto t = RepaintTable::Table(area, 50, 50);
    if (effects) {
        t->CellEffect = ceRaisedCell;
        t->CellShadow = true;
    }
    return t;
}

std::unique_ptr<TFeldBasis> Collection(TLayoutBereich* area)
{
    auto f = std::make_unique<TFeldSammel>(area, TGPPointF{50, 50}, nullptr);
    f->SetLeft(50);
    f->SetTop(50);
    f->SetWidth(1900);
    f->SetHeight(1900);
    f->Gap = 10;
    f->SetInnerMargin(5);
    f->FrameMode = smEachBlock;
    f->FillMode = smEachBlock;
    f->SeparatorLine = true;
    const auto sep = [](int code) { return QString(QChar(CodePage::Cp1252ToUnicode(std::uint8_t(code)))); };
    f->AddItem(FindDataIDByCode(0xF201), isBold, QString(), isFontStyle, sep(0xEA), 0);
    f->AddItem(FindDataIDByCode(0xF305), isFontStyle, QString(), isFontStyle, QStringLiteral("l"), 0);
    f->AddItem(FindDataIDByCode(0xF306), isFontStyle, QString(), isFontStyle, QStringLiteral(";"), 0);
    f->AddItem(FindDataIDByCode(0xF307), isFontStyle, QStringLiteral(":min"), isFontStyle, QStringLiteral(" "), 0);
    f->AddItem(FindDataIDByCode(0xF311), isFontStyle, QStringLiteral("auto: "), isBold, QStringLiteral(" "), 0);
    f->AddItem(FindDataIDByCode(0xF232), isFontStyle, QString(), isFontStyle, QStringLiteral(" "), 0);
    return f;
}

// Repaints of the label on the window's back buffer at 100 %.
void Paint(benchmark::State& state, TBenchDocument& d)
{
    const double pixelsPerUnit = ScreenPixelsPerInch() / 254.0;
    QImage buffer(int(2000 * pixelsPerUnit) + 1, int(2000 * pixelsPerUnit) + 1, QImage::Format_ARGB32_Premultiplied);
    const TLayoutBereich* area = d.Doc.Sheet().GetFirstBereich();
    for (auto _ : state) {
        buffer.fill(0xFFFFFFFF);
        QPainter painter(&buffer);
        painter.scale(pixelsPerUnit, pixelsPerUnit);
        const auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        d.Doc.Felder().Paint(*graphics, area);
    }
    benchmark::DoNotOptimize(buffer.constBits());
}

// The table's own settings otherwise (fills, grid lines, heads); with the raised-cell effect and
// cell shadows when asked.
void BM_DataTable16x8(benchmark::State& state)
{
    TexturesStart();
    RegisterFieldKinds();
    RepaintTable::FillSixteenRecordings();
    TBenchDocument d([&](TLayoutBereich* area) { return Table(area, state.range(0) != 0); });
    Paint(state, d);
    const auto* t = dynamic_cast<const TTWK_FeldTabelle*>(d.Doc.Felder().GetItem(0));
    state.counters["rows"] = t ? t->LastLayout().Rows : 0;
    state.counters["columns"] = t ? t->GetColumnCount() : 0;
}

void BM_Collection16Recordings(benchmark::State& state)
{
    TexturesStart();
    RegisterFieldKinds();
    RepaintTable::FillSixteenRecordings();
    TBenchDocument d(&Collection);
    Paint(state, d);
    const auto* f = dynamic_cast<const TFeldSammel*>(d.Doc.Felder().GetItem(0));
    state.counters["blocks"] = f ? double(f->LastBlocks().size()) : 0;
}

BENCHMARK(BM_DataTable16x8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collection16Recordings)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
