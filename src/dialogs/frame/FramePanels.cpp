/*
 * Creates the building blocks of the frame dialogs: panels, buttons, scroll areas for the drawn
 * grids, and the closing button row. Widgets made here belong to the parent passed in, so callers
 * need not delete them. The editor buttons end the dialog with 6 or 7, and an Execute tells by the
 * 6 that the edited copy is to be taken over.
 */
#include "dialogs/frame/FramePanels.h"

#include "controls/DlgColors.h"
#include "base/QlxCtrl.h"
#include "controls/ZanPanel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>

TZanPanel* NewFramePanel(QWidget* parent, const char* name)
{
    auto* panel = new TZanPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetBevelOuter(bvNone);
    return panel;
}

QPushButton* NewButton(const char* name, const QString& caption, QWidget* parent, std::function<void()> click)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Otherwise Enter would press whichever button has the focus instead of the dialog's default
    // button.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [click = std::move(click)] { click(); });
    return button;
}

QScrollArea* GridScroller(QWidget* grid, QWidget* parent, int visibleHeight)
{
    auto* area = new QScrollArea(parent);
    area->setWidget(grid);
    area->setWidgetResizable(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is fixed once from the current size hint, so the grid needs its columns
    // beforehand; with the horizontal bar off, columns added later would be cut off.
    area->setFixedSize(grid->sizeHint().width() + 22, visibleHeight);
    return area;
}

TZCBBtnClick OpaqueColorChooser()
{
    return [](QObject*, TColor& color, std::uint8_t& alpha, bool& changed) {
        changed = TDlgColors::Execute(color, false);
        // A cancelled choice leaves the old opacity as it was.
        if (changed)
            alpha = 255;
    };
}

QHBoxLayout* NewEditorButtons(QDialog* dialog, int helpContext)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = NewButton("BtnUebernehmen", QStringLiteral("&Übernehmen"), dialog, [dialog] { dialog->done(6); });
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(NewButton("BtnVerwerfen", QStringLiteral("&Verwerfen"), dialog, [dialog] { dialog->done(7); }));
    row->addWidget(NewButton("BtnHilfe", QStringLiteral("&Hilfe"), dialog,
                             [helpContext] { ApplicationHelpContext(helpContext); }));
    return row;
}
