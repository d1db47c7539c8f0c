/*
 * Shows the pool's graphic fonts in one dialog that is built once and kept for later openings.
 * Each list item carries a raw pointer to its font; the selection becomes FSelected, which decides
 * what the preview paints and whether editing is enabled. FillList works with the list's signals
 * blocked, so SelectFont has to follow it: until then FSelected still holds the earlier choice.
 * Adding and editing both go through the replaceable EditFont, and a success brings list and
 * preview up to date.
 */
#include "dialogs/graphictext/GraphicsFontsVerwDlg.h"

#include "base/Basics.h"
#include "base/QlxCtrl.h"
#include "controls/PaintBox.h"
#include "drawing/GdiPStuff.h"
#include "dialogs/graphictext/GraphicFontTools.h"
#include "dialogs/graphictext/GraphicsFontsDlg.h"
#include "fields/graphictext/GraphicFont.h"
#include "fields/graphictext/GraphicFontDlg.h"
#include "fields/graphictext/GraphicFontsPool.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

TDlgGraphicsFontVerw::TEditFont TDlgGraphicsFontVerw::EditFont = [](TGraphicFont& font, QWidget* owner) {
    return TDlgGraphicFonts::Execute(font, owner);
};

namespace {

// A QPointer turns null by itself when the dialog is destroyed elsewhere, so Instance then builds
// a new one instead of returning a dangling reference.
QPointer<TDlgGraphicsFontVerw>& Kept()
{
    static QPointer<TDlgGraphicsFontVerw> dialog;
    return dialog;
}

// The pointer travels as a qintptr under Qt::UserRole; FillList, this function and the delegate's
// paint must agree on both. No item gives no font.
TGraphicFont* FontOf(const QListWidgetItem* item)
{
    return item ? reinterpret_cast<TGraphicFont*>(item->data(Qt::UserRole).value<qintptr>()) : nullptr;
}

// Each item drawn with the font's first glyph and its name.
class TFontItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto font = reinterpret_cast<TGraphicFont*>(index.data(Qt::UserRole).value<qintptr>());
        DrawGraphicFontItem(font, *painter, option.rect,
                            option.state & QStyle::State_Selected ? TOwnerDrawState(odSelected) : TOwnerDrawState());
    }
    // The same size for each row, as setUniformItemSizes(true) on the list requires.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {200, GraphicFontItemHeight};
    }
};

} // namespace

TDlgGraphicsFontVerw::TDlgGraphicsFontVerw(QWidget* parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("DlgGraphicsFontVerw"));
    setWindowTitle(QStringLiteral("Verwaltung der Grafik-Schriften:"));
    SetHelpContext(this, 103);
    auto* columns = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Verfügbare Grafik-Schriften:"), this));
    FLBSchriften = new QListWidget(this);
    FLBSchriften->setObjectName(QStringLiteral("LBSchriften"));
    // setItemDelegate does not take ownership; the list, as parent, deletes the delegate.
    FLBSchriften->setItemDelegate(new TFontItemDelegate(FLBSchriften));
    FLBSchriften->setUniformItemSizes(true);
    FLBSchriften->setFixedWidth(240);
    left->addWidget(FLBSchriften, 1);
    columns->addLayout(left);

    auto* group = new QGroupBox(QStringLiteral("Ausgewählte Schrift:"), this);
    auto* groupLayout = new QVBoxLayout(group);
    FPBSchrift = new TPaintBox(group);
    FPBSchrift->setObjectName(QStringLiteral("PBSchrift"));
    FPBSchrift->setMinimumSize(4 + 44 * 8, 4 + 44 * 6);
    groupLayout->addWidget(FPBSchrift);
    // FSelected is read at paint time, so ListClick only has to request a repaint. Grey stands for
    // no selection.
    FPBSchrift->OnPaint = [this](QPainter& canvas) {
        if (!FSelected) {
            canvas.fillRect(FPBSchrift->rect(), QColor(0xC0, 0xC0, 0xC0));
            return;
        }
        canvas.fillRect(FPBSchrift->rect(), Qt::white);
        const std::unique_ptr<TMyGraphics> graphics = TMyGraphics::CreateCanvas(&canvas, false, true);
        DrawGraphicFontPreview(FSelected, *graphics,
                               TGPRectF{0, 0, float(FPBSchrift->width()), float(FPBSchrift->height())});
    };
    auto* right = new QVBoxLayout;
    right->addWidget(group, 1);
    auto* buttons = new QHBoxLayout;
    FBtnNeu = new QPushButton(QStringLiteral("&Hinzufügen"), this);
    FBtnNeu->setObjectName(QStringLiteral("BtnNeu"));
    FBtnAendern = new QPushButton(QStringLiteral("&Bearbeiten"), this);
    FBtnAendern->setObjectName(QStringLiteral("BtnAendern"));
    FBtnSchliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    FBtnSchliessen->setObjectName(QStringLiteral("BtnSchliessen"));
    FBtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    FBtnHilfe->setObjectName(QStringLiteral("BtnHilfe"));
    // Push buttons in a dialog are auto-default, and Enter would press the focused one; with that
    // off, Enter goes to the default button, the one that closes.
    for (QPushButton* button : {FBtnNeu, FBtnAendern, FBtnSchliessen, FBtnHilfe})
        button->setAutoDefault(false);
    FBtnSchliessen->setDefault(true);
    for (QPushButton* button : {FBtnNeu, FBtnAendern})
        buttons->addWidget(button);
    buttons->addStretch(1);
    for (QPushButton* button : {FBtnSchliessen, FBtnHilfe})
        buttons->addWidget(button);
    right->addLayout(buttons);
    columns->addLayout(right, 1);

    connect(FLBSchriften, &QListWidget::itemSelectionChanged, this, [this] { ListClick(); });
    connect(FBtnNeu, &QPushButton::clicked, this, [this] { BtnNeuClick(); });
    connect(FBtnAendern, &QPushButton::clicked, this, [this] { BtnAendernClick(); });
    connect(FBtnSchliessen, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(FBtnHilfe, &QPushButton::clicked, this, [this] { ApplicationHelpContext(HelpContextOf(this)); });
}

TDlgGraphicsFontVerw::~TDlgGraphicsFontVerw() = default;

TDlgGraphicsFontVerw& TDlgGraphicsFontVerw::Instance()
{
    if (!Kept())
        Kept() = new TDlgGraphicsFontVerw;
    return *Kept();
}

// Deleting null does nothing, so this may run before the dialog was ever built; a later Instance
// makes a fresh one.
void TDlgGraphicsFontVerw::FreeInstance()
{
    delete Kept().data();
    Kept() = nullptr;
}

void TDlgGraphicsFontVerw::Execute(QWidget* owner)
{
    (void)owner; // the kept form has no parent: an owner that goes would take it along
    TDlgGraphicsFontVerw& dialog = Instance();
    // The pool can have changed since the last opening, so the rows are rebuilt before each
    // showing.
    dialog.FillList();
    dialog.SelectFont(nullptr);
    ShowModalForm(dialog);
}

void TDlgGraphicsFontVerw::FillList()
{
    // Without the blocker, clear() could drop a selection and run ListClick in the middle of the
    // rebuild.
    const QSignalBlocker quiet(FLBSchriften);
    FLBSchriften->clear();
    TGraphicsFontsPool& pool = GraphicFontsPool();
    for (int i = 0; i < pool.Count(); ++i) {
        auto* item = new QListWidgetItem(pool.Font(i)->Name, FLBSchriften);
        item->setData(Qt::UserRole, QVariant::fromValue(qintptr(pool.Font(i))));
    }
}

// Clearing and choosing could each raise a signal; with them blocked, ListClick runs once by hand
// at the end. A null font, or one not in the list, leaves nothing selected and turns editing off.
void TDlgGraphicsFontVerw::SelectFont(TGraphicFont* font)
{
    {
        const QSignalBlocker quiet(FLBSchriften);
        FLBSchriften->clearSelection();
        FLBSchriften->setCurrentItem(nullptr);
        for (int i = 0; font && i < FLBSchriften->count(); ++i)
            if (FontOf(FLBSchriften->item(i)) == font)
                FLBSchriften->setCurrentRow(i);
    }
    ListClick();
}

void TDlgGraphicsFontVerw::ListClick()
{
    const QList<QListWidgetItem*> selected = FLBSchriften->selectedItems();
    FSelected = selected.isEmpty() ? nullptr : FontOf(selected.first());
    FBtnAendern->setEnabled(FSelected != nullptr);
    FPBSchrift->update();
}

void TDlgGraphicsFontVerw::BtnNeuClick()
{
    // Null means no font was added, and the list stays as it is. Otherwise the rows are rebuilt
    // first, since SelectFont finds a font only among existing rows.
    TGraphicFont* added = NewGraphicFontInPool(EditFont, this);
    if (!added)
        return;
    FillList();
    SelectFont(added);
}

void TDlgGraphicsFontVerw::BtnAendernClick()
{
    if (FSelected && EditFont && EditFont(*FSelected, this)) {
        // The font object is edited in place, so the pointers in the items stay right. Rows and
        // preview read the font when they paint, and a repaint is enough.
        FLBSchriften->viewport()->update();
        FPBSchrift->update();
    }
}
