// Painting the data-bound fields as the layout window paints them: a layout holding a data-bound
// table of 8 columns with automatic widths and heights over a cassette of 16 recordings, or a
// collection field of all 16 recordings, is saved and read back as a document, then its field
// list is painted onto the window's back buffer at 100 % zoom (96 dpi, the sheet mapped in tenths
// of a millimetre), as every repaint of the label does.
#include "BenchMain.h"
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

void FillCassette()
{
    ClearMediumData();
    MediumData.Count = MaxRecordings;
    const char* const lands[] = {"D", "USA", "F", "GB", "I", "E", "NL", "A"};
    for (int i = 0; i < MaxRecordings; ++i) {
        TAufnInfo& a = MediumData.Aufn[size_t(i)];
        a.Titel = QStringLiteral("Aufnahme Nummer %1 mit Titel").arg(i + 1);
        a.Land = QString::fromLatin1(lands[i % 8]);
        a.Jahre = QString::number(1960 + 3 * i);
        a.FilmLaenge = QString::number(85 + i * 4);
        a.Regie = QStringLiteral("Regisseurin %1").arg(i + 1);
        a.Sender = QStringLiteral("Sender %1").arg(i % 5 + 1);
        a.Datum = QStringLiteral("%1.03.1999").arg(i + 1);
        a.Wertung = i % 4;
        a.LongPlay = i % 3 == 0;
        a.Inhalt = QStringLiteral("Eine Geschichte über Menschen und Orte, Nummer %1, die umbrochen wird.").arg(i + 1);
    }
    BuildDataIDCatalogue();
}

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
    auto t = std::make_unique<TTWK_FeldTabelle>(area, TGPPointF{50, 50}, nullptr);
    t->SetLeft(50);
    t->SetTop(50);
    t->SetWidth(1900);
    t->SetHeight(1400);
    const int codes[] = {0xF201, 0xF305, 0xF306, 0xF307, 0xF311, 0xF208, 0xF232, 0xF209};
    for (int c = 0; c < 8; ++c) {
        if (c > 0)
            t->AddColumn();
        t->Column(c).DataCode = codes[c];
        t->Column(c).WidthMode = cwAutomatic;
        t->Column(c).Title = QStringLiteral("Spalte %1").arg(c + 1);
    }
    t->RowHeightAuto = true;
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
    FillCassette();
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
    FillCassette();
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
