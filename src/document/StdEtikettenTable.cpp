// Reader of the standard label sheet table.
#include "document/StdEtikettenTable.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <vector>

namespace {

// The header line must equal this list exactly, in names and order. The cells are then read by
// position, so a column that is added or moved needs the same change in the reads of
// ReadStandardSheetTable. The last column, Quelle, has to be there but its text is not read.
const QStringList Columns = {
    "Papier", "Quer",       "Form",       "Breite",    "Hoehe",   "RandLinks", "RandOben",  "Spalten",     "SpAbst",
    "Reihen", "ReiAbst",    "InnenKreis", "GriffLoch", "Versatz", "VersRandL", "VersRandO", "VersWeniger", "Breite2",
    "Hoehe2", "RandLinks2", "RandOben2",  "Spalten2",  "SpAbst2", "Reihen2",   "ReiAbst2",  "Quelle",
};

// A cursor over the cells of one line. Each read moves on by one cell even when the cell is bad
// and only clears ok, so the caller can read the whole row and test once at the end. The cells are
// held by reference and must outlive the row.
struct TRow {
    const QStringList& cells;
    int column = 0;
    bool ok = true;

    double Number(double low, double high)
    {
        bool good = false;
        const double v = cells.value(column++).toDouble(&good);
        if (!good || !std::isfinite(v) || v < low || v > high)
            ok = false;
        return v;
    }
    int Integer(int low, int high)
    {
        bool good = false;
        const int v = cells.value(column++).toInt(&good);
        if (!good || v < low || v > high)
            ok = false;
        return v;
    }
};

// Takes eight cells in the order of the column list, starting at the row's current cell: Breite
// for kind 1, Breite2 for kind 2. Margins may be negative, gaps between labels may not.
void ReadGrid(TRow& row, TEtikettenInfo& info)
{
    info.Breite = float(row.Number(1, MaxLength));
    info.Hoehe = float(row.Number(1, MaxLength));
    info.RandLinks = float(row.Number(-MaxLength, MaxLength));
    info.RandOben = float(row.Number(-MaxLength, MaxLength));
    info.Spalten = row.Integer(1, MaxLabelColumns);
    info.SpAbst = float(row.Number(0, MaxLength));
    info.Reihen = row.Integer(1, MaxLabelRows);
    info.ReiAbst = float(row.Number(0, MaxLength));
}

// Labels closer than this (tenths of a millimetre) touch without overlapping.
constexpr float EdgeTolerance = 0.01f;

// Edges may stick out by the tolerance: on a page 2100 wide a right edge at 2100.005 still passes,
// one at 2100.02 does not.
bool Inside(const TGPRectF& inner, const TGPRectF& outer)
{
    return inner.X >= outer.X - EdgeTolerance && inner.Y >= outer.Y - EdgeTolerance
        && inner.X + inner.Width <= outer.X + outer.Width + EdgeTolerance
        && inner.Y + inner.Height <= outer.Y + outer.Height + EdgeTolerance;
}

// Round labels are compared by the distance of their centres. Two circles 600 wide whose centres
// lie 500 across and 500 down are about 707 apart and do not overlap, although their rectangles
// do.
bool Overlap(const TGPRectF& a, const TGPRectF& b, bool round)
{
    if (round) {
        const double dx = (a.X + a.Width / 2.0) - (b.X + b.Width / 2.0);
        const double dy = (a.Y + a.Height / 2.0) - (b.Y + b.Height / 2.0);
        return std::hypot(dx, dy) < (a.Width + b.Width) / 2.0 - EdgeTolerance;
    }
    return a.X < b.X + b.Width - EdgeTolerance && b.X < a.X + a.Width - EdgeTolerance
        && a.Y < b.Y + b.Height - EdgeTolerance && b.Y < a.Y + a.Height - EdgeTolerance;
}

} // namespace

// Answers the first fault found. The numbers in the messages count from 1 through kind 1 and carry
// on into kind 2: with ten labels of kind 1, label 11 is the first of kind 2.
QString StandardSheetFault(const TEtikettenBlatt& sheet)
{
    const TGPRectF page = sheet.Querformat ? TGPRectF{0, 0, float(sheet.BlattHoehe), float(sheet.BlattBreite)}
                                           : TGPRectF{0, 0, float(sheet.BlattBreite), float(sheet.BlattHoehe)};
    TGPRectF part1, part2;
    sheet.GetKindRects(false, part1, part2);
    // Comes before the label lists are built, because they dereference Etikett2. The negated
    // comparisons also refuse a width or height that is NaN.
    if (sheet.HasTwoLabelKinds() && (!sheet.Etikett2 || !(part2.Width > 0) || !(part2.Height > 0)))
        return QStringLiteral("the two label kinds do not lie apart");
    struct TLabel {
        TGPRectF Rect;
        int Kind;
    };
    std::vector<TLabel> labels;
    for (const TLabelPos& p : sheet.Etikett1->LabelPositions(sheet.Form))
        labels.push_back({sheet.Etikett1->LabelRectAt(p.X, p.Y), 1});
    if (sheet.HasTwoLabelKinds())
        for (const TLabelPos& p : sheet.Etikett2->LabelPositions(efRechteck))
            labels.push_back({sheet.Etikett2->LabelRectAt(p.X, p.Y), 2});
    const bool round = ShapeIsCircle(sheet.Form);
    for (size_t i = 0; i < labels.size(); ++i) {
        const TLabel& a = labels[i];
        if (!Inside(a.Rect, page))
            return QStringLiteral("label %1 lies off the sheet").arg(i + 1);
        if (sheet.HasTwoLabelKinds() && !Inside(a.Rect, a.Kind == 1 ? part1 : part2))
            return QStringLiteral("label %1 lies in the other kind's part of the sheet").arg(i + 1);
        // Starting behind i compares each pair once and never a label with itself.
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (Overlap(a.Rect, labels[j].Rect, round))
                return QStringLiteral("labels %1 and %2 overlap").arg(i + 1).arg(j + 1);
    }
    return QString();
}

// Sheets are appended row by row, so after a failure the list still holds those of the rows before
// the bad one.
bool ReadStandardSheetTable(const QString& path, std::vector<std::unique_ptr<TEtikettenBlatt>>& sheets, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    bool header = true;
    for (int lineNo = 1; !in.atEnd(); ++lineNo) {
        const QString line = in.readLine();
        // Skipped lines still raise lineNo, so the messages give the true line of the file. The
        // '#' must be the very first character.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char(';'));
        if (header) {
            if (cells != Columns) {
                error = QStringLiteral("%1:%2: unexpected columns").arg(path).arg(lineNo);
                return false;
            }
            header = false;
            continue;
        }
        if (cells.size() != Columns.size()) {
            error = QStringLiteral("%1:%2: %3 columns instead of %4")
                        .arg(path)
                        .arg(lineNo)
                        .arg(cells.size())
                        .arg(Columns.size());
            return false;
        }
        auto sheet = std::make_unique<TEtikettenBlatt>();
        sheet->Herkunft = 1;
        TRow row{cells};
        sheet->PapierArt = std::int8_t(row.Integer(paEndlos, paA5));
        sheet->Querformat = std::uint8_t(row.Integer(0, 1));
        sheet->SetShapeType(std::uint8_t(row.Integer(0, efLast)));
        if (sheet->PapierArt == paA5) {
            sheet->BlattBreite = 1480;
            sheet->BlattHoehe = 2100;
        }
        TEtikettenInfo& kind1 = *sheet->Etikett1;
        ReadGrid(row, kind1);
        kind1.InnenKreis = float(row.Number(0, MaxLength));
        kind1.GriffLoch = float(row.Number(0, MaxLength));
        kind1.Versatz = std::uint8_t(row.Integer(vaKeinVersatz, vaReihen));
        kind1.VersRandL = float(row.Number(-MaxLength, MaxLength));
        kind1.VersRandO = float(row.Number(-MaxLength, MaxLength));
        kind1.VersWeniger = row.Integer(0, 1) != 0;
        // A sheet with one label kind must leave all eight cells of the second grid empty; a
        // single space already counts as a bad value.
        if (sheet->HasTwoLabelKinds())
            ReadGrid(row, *sheet->Etikett2);
        else if (!cells.mid(row.column, 8).join(QString()).isEmpty())
            row.ok = false;
        // Must stay ahead of StandardSheetFault, which would otherwise lay out labels from values
        // out of range. Columns and rows can each be within their limits while their product is
        // too large.
        if (!row.ok || kind1.Spalten * kind1.Reihen > MaxLabelsPerKind) {
            error = QStringLiteral("%1:%2: bad value").arg(path).arg(lineNo);
            return false;
        }
        if (const QString fault = StandardSheetFault(*sheet); !fault.isEmpty()) {
            error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(fault);
            return false;
        }
        sheets.push_back(std::move(sheet));
    }
    if (header) {
        error = QStringLiteral("%1: no column line").arg(path);
        return false;
    }
    return true;
}
