#pragma once
// A small table as the layout window makes it and a user fills it in: three columns of the default
// grey gradients, a head row ("Kopf 1" to "Kopf 3") and four rows of fixed contents with a text in
// every cell ("Zelle A1" to "Zelle C4"), the cells raised. The caller places and sizes it.
#include "fields/tables/TWK_FeldTabelle.h"

#include <memory>

namespace RaisedCellsTable {

inline std::unique_ptr<TTWK_FeldTabelle> Make(TLayoutBereich* area, const TGPPointF& at)
{
    auto t = std::make_unique<TTWK_FeldTabelle>(area, at, nullptr);
    t->FixedContents = true;
    t->CellEffect = ceRaisedCell;
    t->AddColumn();
    t->AddColumn();
    t->SetContentRowCount(4);
    for (int c = 0; c < 3; ++c) {
        t->Column(c).Title = QStringLiteral("Kopf %1").arg(c + 1);
        for (int r = 0; r < 4; ++r)
            t->SetContent(c, r, QStringLiteral("Zelle %1%2").arg(QChar(u'A' + c)).arg(r + 1));
    }
    return t;
}

} // namespace RaisedCellsTable
