#pragma once
// The large data-bound table whose repaint is both kept pixel for pixel (the table tests) and
// timed (the table benchmark): a cassette of all 16 recordings, and a table of eight automatic
// columns (texts, the long-play symbol, the rating, the recording date) with automatic row
// heights over all of them. Filling the cassette builds the
// data-field catalogue; the caller clears both when done.
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "fields/tables/TWK_FeldTabelle.h"

#include <QString>

#include <memory>

namespace RepaintTable {

inline void FillSixteenRecordings()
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

// Title, country, year, length, director, long play, rating and date; 190 x 140 mm.
inline std::unique_ptr<TTWK_FeldTabelle> Table(TLayoutBereich* area, float left, float top)
{
    auto t = std::make_unique<TTWK_FeldTabelle>(area, TGPPointF{0, 0}, nullptr);
    t->SetLeft(left);
    t->SetTop(top);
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
    return t;
}

} // namespace RepaintTable
