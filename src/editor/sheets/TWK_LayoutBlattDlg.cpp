// The layout sheet dialog: the form, the choice of the label sheet format and its preview.
// The print settings of the lower half are in LayoutBlattDruck.cpp, the closing checks, the
// apply step and the editor's buttons in LayoutBlattAnwenden.cpp.
#include "editor/sheets/TWK_LayoutBlattDlg.h"

#include "base/QlxCtrl.h"
#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "controls/InfoLabel.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "editor/sheets/SheetChoicePreview.h"
#include "editor/sheets/SheetDlgTools.h"
#include "editor/sheets/SheetPreview.h"
#include "document/FavoritenPool.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "text/FontInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The value lists of the selection, by the attribute they choose.
enum TAttribute : int {
    atBreite,
    atHoehe,
    atSpaRei,
    atAbstaende,
    atRaender,
    atVersRandL,
    atVersRandO,
    atInnenKreis,
    atGriffloch,
    atCount
};

struct TListInfo {
    const char* Name;
    const char* Hint;
};
const TListInfo ListInfos[atCount] = {
    {"CBBreite", "Etikettenbreite"},
    {"CBHoehe", "Etikettenhöhe"},
    {"CBSpaRei", "Spalten / Reihen"},
    {"CBAbstaende", "Horz. / Vert. Abstände"},
    {"CBRaender", "Rand links / Rand oben"},
    {"CBVersRandL", "Versatz vom linken Rand"},
    {"CBVersRandO", "Versatz vom oberen Rand"},
    {"CBInnenKreis", "Durchmesser des Innenkreises"},
    {"CBGriffloch", "Lage des Grifflochs"},
};

qint64 Key(double v)
{
    return qint64(std::nearbyint(v));
}

void FillValues(const TEtikettenPool& catalogue, const TEtikettenBlatt& f, int attribute, TSheetValueList& list)
{
    switch (attribute) {
    case atBreite: catalogue.FillWidths(f, list); break;
    case atHoehe: catalogue.FillHeights(f, list); break;
    case atSpaRei: catalogue.FillColsRows(f, list); break;
    case atAbstaende: catalogue.FillGaps(f, list); break;
    case atRaender: catalogue.FillMargins(f, list); break;
    case atVersRandL: catalogue.FillStaggerX(f, list); break;
    case atVersRandO: catalogue.FillStaggerY(f, list); break;
    case atInnenKreis: catalogue.FillInnerCircles(f, list); break;
    default: catalogue.FillHolePositions(f, list); break;
    }
}

// Whether the filter holds a value for the attribute, and the key of that value in its list.
// Gaps and margins hold a value when neither is "any" (below 0): a gap of 0 is a value.
bool FilterValue(const TEtikettenBlatt& f, int attribute, qint64& key)
{
    const TEtikettenInfo& k = *f.Etikett1;
    switch (attribute) {
    case atBreite: key = Key(k.Breite * 10.0); return k.Breite != 0;
    case atHoehe: key = Key(k.Hoehe * 10.0); return k.Hoehe != 0;
    case atSpaRei: key = qint64(k.Spalten) * 1000 + k.Reihen; return k.Spalten != 0 && k.Reihen != 0;
    case atAbstaende: key = Key(k.SpAbst * 1000000.0) + Key(k.ReiAbst * 10.0); return k.SpAbst >= 0 && k.ReiAbst >= 0;
    case atRaender:
        key = Key(k.RandLinks * 100000.0) + Key(k.RandOben * 10.0);
        return k.RandLinks >= 0 && k.RandOben >= 0;
    case atVersRandL: key = Key(k.VersRandL * 10.0); return k.VersRandL >= FilterAnyStagger;
    case atVersRandO: key = Key(k.VersRandO * 10.0); return k.VersRandO >= FilterAnyStagger;
    case atInnenKreis: key = Key(k.InnenKreis * 10.0); return k.InnenKreis != 0;
    default: key = Key(k.GriffLoch * 10.0); return k.GriffLoch != 0;
    }
}

// The filter values of a chosen key (integer division truncating toward zero).
void SetFromKey(TEtikettenBlatt& f, int attribute, qint64 k)
{
    TEtikettenInfo& i = *f.Etikett1;
    switch (attribute) {
    case atBreite: i.Breite = float(double(k) / 10); break;
    case atHoehe: i.Hoehe = float(double(k) / 10); break;
    case atSpaRei:
        i.Spalten = std::int32_t(k / 1000);
        i.Reihen = std::int32_t(k % 1000);
        break;
    case atAbstaende:
        i.SpAbst = float(double(k / 100000) / 10);
        i.ReiAbst = float(double(k % 100000) / 10);
        break;
    case atRaender:
        i.RandLinks = float(double(k / 10000) / 10);
        i.RandOben = float(double(k % 10000) / 10);
        break;
    case atVersRandL: i.VersRandL = float(double(k) / 10); break;
    case atVersRandO: i.VersRandO = float(double(k) / 10); break;
    case atInnenKreis: i.InnenKreis = float(double(k) / 10); break;
    default: i.GriffLoch = float(double(k) / 10); break;
    }
}

void SelectKey(TDataComboBox* box, qint64 key)
{
    for (int i = 0; i < box->ItemCount(); ++i) {
        if (qint64(box->ItemObject(i)) == key) {
            box->SetItemIndex(i);
            return;
        }
    }
    box->SetItemIndex(box->ItemCount() > 0 ? 0 : -1);
}

const char* const InfoCaptions[7] = {"Art:", "Breite:", "Höhe:", "Spalten:", "Reihen:", "Blattformat:", "Blattgröße:"};
const char* const InfoNames[7] = {"LInfoArt",    "LInfoBreite", "LInfoHoehe",  "LInfoSpalten",
                                  "LInfoReihen", "LInfoFormat", "LInfoGroesse"};

} // namespace

TDlgLayoutBlatt::TDlgLayoutBlatt(TLayoutDokument& document, bool isNew, TEtikettenPool& catalogue,
                                 TFavoritenPool& favourites, bool maintenance, QWidget* parent)
    : TModalForm(parent), FDocument(document), FSheet(document.Sheet()), FIsNew(isNew), FCatalogue(catalogue),
      FFavourites(favourites), FMaintenance(maintenance), FFilter(std::make_unique<TEtikettenBlatt>()),
      FSheetFont(std::make_unique<TFontInfo>())
{
    setObjectName(QStringLiteral("DlgLayoutBlatt"));
    setWindowTitle(QStringLiteral("Infos zum kompletten Etikettenblatt"));
    SetHelpContext(this, 107);
    FLoading = true; // the controls' handlers wait for the form
    BuildForm();
    Prepare();
}

TDlgLayoutBlatt::~TDlgLayoutBlatt() = default;

// ---------------------------------------------------------------------------------------------
// Building the form

TDataComboBox* TDlgLayoutBlatt::NewList(const char* name, const QString& hint)
{
    auto* box = new TDataComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->SetStyle(csOwnerDrawFixed);
    box->setToolTip(hint);
    box->setMinimumWidth(120);
    return box;
}

void TDlgLayoutBlatt::BuildForm()
{
    auto* all = new QVBoxLayout(this);
    all->addWidget(BuildChoiceGroup(), 1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(BuildPrintGroup());
    lower->addWidget(BuildOptionPages(), 1);
    lower->addWidget(BuildCounterPages());
    all->addLayout(lower);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FBtnUebernehmen = NewSheetButton(this, "BtnUebernehmen", QStringLiteral("&Übernehmen"), bkOK);
    // The button checks before the dialog closes with its result 6.
    FBtnUebernehmen->SetModalResult(mrNone);
    connect(FBtnUebernehmen, &QPushButton::clicked, this, [this] { Accept(); });
    auto* cancel = NewSheetButton(this, "BtnVerwerfen", QStringLiteral("&Verwerfen"), bkCancel);
    cancel->SetModalResult(mrNo);
    buttons->addWidget(FBtnUebernehmen);
    buttons->addWidget(cancel);
    buttons->addWidget(NewSheetButton(this, "BtnHilfe", QStringLiteral("&Hilfe"), bkHelp));
    all->addLayout(buttons);
}

QWidget* TDlgLayoutBlatt::BuildChoiceGroup()
{
    auto* group = new TZanGroupBox(QStringLiteral("Ettikettenblatt:"), this);
    auto* row = new QHBoxLayout(group);
    FPCAuswahl = new QTabWidget(group);
    FPCAuswahl->setObjectName(QStringLiteral("PCAuswahl"));
    FPCAuswahl->setDocumentMode(true);
    BuildInfoGroup();
    FPCAuswahl->addTab(BuildFavouritesPage(), QStringLiteral("Favoriten"));
    FPCAuswahl->addTab(BuildSelectionPage(), QStringLiteral("Auswahl"));
    FPageListe = new QWidget(FPCAuswahl);
    FPageListe->setObjectName(QStringLiteral("Liste"));
    auto* listLayout = new QVBoxLayout(FPageListe);
    FLBAlle = new QListWidget(FPageListe);
    FLBAlle->setObjectName(QStringLiteral("LBAlle"));
    FLBAlle->setSortingEnabled(true);
    connect(FLBAlle, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListSheetClicked(FLBAlle->row(item)); });
    listLayout->addWidget(FLBAlle, 1);
    FPCAuswahl->addTab(FPageListe, QStringLiteral("Liste"));
    connect(FPCAuswahl, &QTabWidget::currentChanged, this, [this] { MoveInfoGroup(); });
    row->addWidget(FPCAuswahl, 1);

    auto* side = new QVBoxLayout;
    FBtnNeu = NewSheetButton(group, "BtnNeu", QStringLiteral("&Neues Layout"), bkNew);
    FBtnNeu->SetModalResult(mrNone);
    connect(FBtnNeu, &QPushButton::clicked, this, [this] { NewLayout(); });
    FBtnAendern = NewSheetButton(group, "BtnAendern", QStringLiteral("Layout &ändern"), bkEdit);
    FBtnAendern->SetModalResult(mrNone);
    connect(FBtnAendern, &QPushButton::clicked, this, [this] { ChangeLayout(); });
    side->addWidget(FBtnNeu);
    side->addWidget(FBtnAendern);
    FPreview = new TSheetPreview(group);
    FPreview->setObjectName(QStringLiteral("Preview"));
    FPreview->SetUnitsPerMM(10);
    FPreview->setMinimumSize(220, 220);
    FPreview->OnPaint = [this](QPainter& painter) { DrawSheetPreview(painter, FChosenSheet); };
    side->addWidget(FPreview, 1);
    row->addLayout(side);
    return group;
}

QWidget* TDlgLayoutBlatt::BuildInfoGroup()
{
    FGBInfos = new TZanGroupBox(QStringLiteral("Infos zum Layout:"), this);
    FGBInfos->setObjectName(QStringLiteral("GBInfos"));
    auto* grid = new QGridLayout(FGBInfos);
    for (int i = 0; i < 7; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(InfoCaptions[i]), FGBInfos), i, 0);
        auto* label = new TInfoLabel(FGBInfos);
        label->setObjectName(QLatin1String(InfoNames[i]));
        label->SetAutoSize(false);
        label->setMinimumWidth(180);
        label->setFixedHeight(19);
        grid->addWidget(label, i, 1);
        FInfoLabels[size_t(i)] = label;
    }
    return FGBInfos;
}

QWidget* TDlgLayoutBlatt::BuildFavouritesPage()
{
    FPageFavoriten = new QWidget(this);
    FPageFavoriten->setObjectName(QStringLiteral("Favoriten"));
    auto* layout = new QVBoxLayout(FPageFavoriten);
    FLBFavoriten = new QListWidget(FPageFavoriten);
    FLBFavoriten->setObjectName(QStringLiteral("LBFavoriten"));
    FLBFavoriten->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FLBFavoriten, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { FavouriteClicked(FLBFavoriten->row(item)); });
    connect(FLBFavoriten, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        FavouriteClicked(FLBFavoriten->row(item));
        Accept();
    });
    connect(FLBFavoriten, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        FavouriteRightClicked(FLBFavoriten->row(FLBFavoriten->itemAt(at)));
        FPMFavoriten->popup(FLBFavoriten->viewport()->mapToGlobal(at));
    });
    FPMFavoriten = new QMenu(this);
    FPMFavoriten->setObjectName(QStringLiteral("PMFavoriten"));
    QAction* rename = FPMFavoriten->addAction(QStringLiteral("Namen ändern ..."));
    rename->setObjectName(QStringLiteral("MIUmbenennen"));
    connect(rename, &QAction::triggered, this, [this] { RenameFavourite(); });
    FPMFavoriten->addSeparator();
    QAction* remove = FPMFavoriten->addAction(QStringLiteral("Aus Favoriten entfernen"));
    remove->setObjectName(QStringLiteral("MIEntfernen"));
    connect(remove, &QAction::triggered, this, [this] { RemoveFavourite(); });
    layout->addWidget(FLBFavoriten, 1);
    layout->addWidget(FGBInfos);
    return FPageFavoriten;
}

QWidget* TDlgLayoutBlatt::BuildSelectionPage()
{
    FPageAuswahl = new QWidget(this);
    FPageAuswahl->setObjectName(QStringLiteral("Auswahl"));
    auto* grid = new QGridLayout(FPageAuswahl);

    auto* paper = new TZanPanel(FPageAuswahl);
    paper->SetCaption(QString());
    paper->SetBevelOuter(bvNone);
    auto* paperRow = new QHBoxLayout(paper);
    paperRow->setContentsMargins(0, 0, 0, 0);
    paperRow->addWidget(new QLabel(QStringLiteral("Blattformat: "), paper));
    FRBA4 = new TMyRadioButton(QStringLiteral("A4"), paper);
    FRBA5 = new TMyRadioButton(QStringLiteral("A5"), paper);
    FRBFrei = new TMyRadioButton(QStringLiteral("Frei:"), paper);
    FRBEndlos = new TMyRadioButton(QStringLiteral("Endlos"), paper);
    FCBFormatFrei = NewList("CBFormatFrei", QString());
    const std::pair<TMyRadioButton*, int> papers[] = {
        {FRBA4, paA4}, {FRBA5, paA5}, {FRBFrei, paFrei}, {FRBEndlos, paEndlos}};
    const char* const names[] = {"RBA4", "RBA5", "RBFrei", "RBEndlos"};
    int n = 0;
    for (const auto& [button, kind] : papers) {
        button->setObjectName(QLatin1String(names[n++]));
        connect(button, &TMyRadioButton::OnClick, this, [this, kind = kind] {
            if (!FLoading)
                PaperChosen(kind);
        });
        paperRow->addWidget(button);
        if (button == FRBFrei)
            paperRow->addWidget(FCBFormatFrei);
    }
    FRBA4->SetChecked(true);
    connect(FCBFormatFrei, &TMyComboBox::OnSelect, this, [this] {
        const qint64 k = qint64(FCBFormatFrei->ItemObject(FCBFormatFrei->ItemIndex()));
        FFilter->BlattBreite = std::int32_t(k / 10000);
        FFilter->BlattHoehe = std::int32_t(k % 10000);
        RefreshLists();
    });
    grid->addWidget(paper, 0, 0, 1, 4);

    FCBAusrichtung = new TMyComboBox(FPageAuswahl);
    FCBAusrichtung->setObjectName(QStringLiteral("CBAusrichtung"));
    FCBAusrichtung->SetStyle(csDropDownList);
    FCBAusrichtung->addItems({QStringLiteral("Hochformat"), QStringLiteral("Querformat")});
    connect(FCBAusrichtung, &TMyComboBox::OnSelect, this, [this] {
        FFilter->Querformat = std::uint8_t(std::max(0, FCBAusrichtung->currentIndex()));
        RefreshLists();
    });
    grid->addWidget(FCBAusrichtung, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Etikettentyp:"), FPageAuswahl), 2, 0);
    FCBEtikettenTyp = new TMyComboBox(FPageAuswahl);
    FCBEtikettenTyp->setObjectName(QStringLiteral("CBEtikettenTyp"));
    FCBEtikettenTyp->SetStyle(csDropDownList);
    for (const TSheetShapeEntry& e : SheetShapeList(true))
        FCBEtikettenTyp->addItem(e.Name);
    connect(FCBEtikettenTyp, &TMyComboBox::OnSelect, this, [this] { ShapeChosen(); });
    grid->addWidget(FCBEtikettenTyp, 2, 1, 1, 3);

    for (int a = 0; a < atCount; ++a) {
        TDataComboBox* box = NewList(ListInfos[a].Name, QString::fromUtf8(ListInfos[a].Hint));
        connect(box, &TMyComboBox::OnSelect, this, [this, a] { ListChosen(a); });
        FLists[size_t(a)] = box;
    }
    FLBreite = new QLabel(QStringLiteral("Breite:"), FPageAuswahl);
    FLHoehe = new QLabel(QStringLiteral("Höhe:"), FPageAuswahl);
    grid->addWidget(FLBreite, 3, 0);
    grid->addWidget(FLists[atBreite], 3, 1);
    grid->addWidget(FLHoehe, 3, 2);
    grid->addWidget(FLists[atHoehe], 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Sp / Re:"), FPageAuswahl), 4, 0);
    grid->addWidget(FLists[atSpaRei], 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Abstände:"), FPageAuswahl), 4, 2);
    grid->addWidget(FLists[atAbstaende], 4, 3);
    grid->addWidget(new QLabel(QStringLiteral("Ränder"), FPageAuswahl), 5, 0);
    grid->addWidget(FLists[atRaender], 5, 1);

    FPCShape = new QStackedWidget(FPageAuswahl);
    FPCShape->setObjectName(QStringLiteral("PCShape"));
    FPCShape->addWidget(new QWidget(FPCShape));
    auto* stagger = new QWidget(FPCShape);
    stagger->setObjectName(QStringLiteral("PageVersatz"));
    auto* sg = new QGridLayout(stagger);
    sg->setContentsMargins(0, 0, 0, 0);
    FCBVersatz = new TMyComboBox(stagger);
    FCBVersatz->setObjectName(QStringLiteral("CBVersatz"));
    FCBVersatz->SetStyle(csOwnerDrawFixed);
    FCBVersatz->setToolTip(QStringLiteral("Versatz der Etiketten"));
    FCBVersatz->addItems({QStringLiteral("Kein Versatz"), QStringLiteral("Jede 2. Spalte ist versetzt"),
                          QStringLiteral("Jede 2. Reihe ist versetzt")});
    connect(FCBVersatz, &TMyComboBox::OnSelect, this, [this] {
        FFilter->Etikett1->Versatz = std::uint8_t(std::max(0, FCBVersatz->currentIndex()));
        UpdateStaggerControls();
        RefreshLists();
    });
    FLVersRandL = new QLabel(QStringLiteral("Versatz links:"), stagger);
    FLVersRandO = new QLabel(QStringLiteral("Versatz oben:"), stagger);
    FLInnenKreis = new QLabel(QStringLiteral("Innenkreis:"), stagger);
    sg->addWidget(new QLabel(QStringLiteral("Versatz:"), stagger), 0, 0);
    sg->addWidget(FCBVersatz, 0, 1, 1, 3);
    sg->addWidget(FLVersRandL, 1, 0);
    sg->addWidget(FLists[atVersRandL], 1, 1);
    sg->addWidget(FLVersRandO, 1, 2);
    sg->addWidget(FLists[atVersRandO], 1, 3);
    sg->addWidget(FLInnenKreis, 2, 0);
    sg->addWidget(FLists[atInnenKreis], 2, 1);
    FPCShape->addWidget(stagger);
    auto* hole = new QWidget(FPCShape);
    hole->setObjectName(QStringLiteral("PageGriffloch"));
    auto* hg = new QHBoxLayout(hole);
    hg->setContentsMargins(0, 0, 0, 0);
    hg->addWidget(new QLabel(QStringLiteral("Lage Griffloch:"), hole));
    hg->addWidget(FLists[atGriffloch]);
    hg->addStretch(1);
    FPCShape->addWidget(hole);
    grid->addWidget(FPCShape, 6, 0, 1, 4);

    auto* clear = NewSheetButton(FPageAuswahl, "BtnAuswahlLoeschen", QStringLiteral("Auswahl löschen"));
    connect(clear, &QPushButton::clicked, this, [this] { ClearSelection(); });
    grid->addWidget(clear, 7, 0, 1, 2, Qt::AlignLeft);
    grid->setRowStretch(8, 1);
    return FPageAuswahl;
}

// ---------------------------------------------------------------------------------------------
// Opening

void TDlgLayoutBlatt::Prepare()
{
    FLoading = true;
    FPCAuswahl->setTabVisible(FPCAuswahl->indexOf(FPageListe), FMaintenance);
    if (FMaintenance)
        FillAllSheets();

    TSheetValueList sizes;
    FCatalogue.FillCustomSizes(sizes);
    for (const TSheetValue& v : sizes)
        FCBFormatFrei->AddItem(v.Text, qintptr(v.Key));
    FRBFrei->setEnabled(!sizes.isEmpty());
    FCBFormatFrei->SetItemIndex(sizes.isEmpty() ? -1 : 0);

    if (FIsNew) {
        SetNewLayoutSettings();
        FChosenSheet = nullptr;
        FFilter->PapierArt = paA4;
        FFilter->Querformat = 0;
        FFilter->SetShapeType(efRechteck);
        FLoading = false;
        ClearSelection(); // every attribute "any", then the lists
        FLoading = true;
        FCBFormatFrei->SetItemIndex(-1);
    } else {
        LoadSettings();
        FFilter->Assign(FSheet.Format());
        FLoading = false;
        RefreshLists();
        FLoading = true;
    }
    ShowFilterValues();
    FLoading = false;
    ShowFontControls();
    UpdateShapePage();
    UpdateStaggerControls();

    FillFavourites();
    // The layout's own sheet stays its choice also when the selection cannot tell it from
    // another sheet of the catalogue (the same first label kind, another second one), so
    // that its settings can be changed without choosing the sheet again.
    for (int i = 0; !FIsNew && !FChosenSheet && i < FCatalogue.Count(); ++i)
        if (FCatalogue.Items(i) == &FSheet.Format())
            FChosenSheet = FCatalogue.Items(i);
    if (FChosenSheet) {
        FChosenFavourite = FFavourites.FindBySheet(FChosenSheet);
        SelectFavouriteRow();
        FPCAuswahl->setCurrentWidget(FChosenFavourite ? FPageFavoriten : FPageAuswahl);
    } else {
        FPCAuswahl->setCurrentWidget(FFavourites.Count() == 0 ? FPageAuswahl : FPageFavoriten);
    }
    ShowSheetInfo();
    MoveInfoGroup();
}

// The paper buttons, orientation, shape and stagger lists as the filter has them.
void TDlgLayoutBlatt::ShowFilterValues()
{
    const bool loading = FLoading;
    FLoading = true;
    const TEtikettenBlatt& f = *FFilter;
    TMyRadioButton* paper = f.PapierArt == paA5 ? FRBA5
        : f.PapierArt == paFrei                 ? FRBFrei
        : f.PapierArt == paEndlos               ? FRBEndlos
                                                : FRBA4;
    paper->SetChecked(true);
    FCBFormatFrei->setEnabled(f.PapierArt == paFrei);
    if (f.PapierArt == paFrei)
        SelectKey(FCBFormatFrei, qint64(f.BlattBreite) * 10000 + f.BlattHoehe);
    FCBAusrichtung->setEnabled(f.PapierArt != paEndlos);
    FCBAusrichtung->SetItemIndex(f.Querformat ? 1 : 0);
    FCBEtikettenTyp->SetItemIndex(f.Form);
    FCBVersatz->SetItemIndex(std::min<int>(f.Etikett1->Versatz, 2));
    FLoading = loading;
}

// ---------------------------------------------------------------------------------------------
// The selection

void TDlgLayoutBlatt::FillValueList(TDataComboBox* box, int attribute)
{
    TSheetValueList values;
    FillValues(FCatalogue, *FFilter, attribute, values);
    box->ClearItems();
    for (const TSheetValue& v : values)
        box->AddItem(v.Text, qintptr(v.Key));
    qint64 key = 0;
    if (values.size() == 2)
        box->SetItemIndex(1); // the only value is shown; the filter keeps "any" until it is picked
    else if (FilterValue(*FFilter, attribute, key))
        SelectKey(box, key);
    else
        box->SetItemIndex(values.isEmpty() ? -1 : 0);
}

void TDlgLayoutBlatt::RefreshOthers(int attribute)
{
    const bool holeOnly = attribute == atGriffloch;
    for (int a = 0; a < atCount; ++a) {
        if (a == attribute || (holeOnly && a > atRaender))
            continue;
        FillValueList(FLists[size_t(a)], a);
    }
}

void TDlgLayoutBlatt::RefreshLists()
{
    RefreshOthers(-1);
    FindSelectedSheet();
}

void TDlgLayoutBlatt::ListChosen(int attribute)
{
    TDataComboBox* box = FLists[size_t(attribute)];
    if (box->ItemIndex() < 0)
        return;
    SetFromKey(*FFilter, attribute, qint64(box->ItemObject(box->ItemIndex())));
    RefreshOthers(attribute);
    FindSelectedSheet();
}

void TDlgLayoutBlatt::ClearSelection()
{
    TEtikettenInfo& k = *FFilter->Etikett1;
    k.Breite = k.Hoehe = 0;
    k.RandLinks = k.RandOben = k.SpAbst = k.ReiAbst = FilterAnyGapOrMargin;
    k.Spalten = k.Reihen = 0;
    k.VersRandL = k.VersRandO = FilterAnyStagger;
    k.InnenKreis = k.GriffLoch = 0;
    RefreshLists();
}

void TDlgLayoutBlatt::PaperChosen(int paperKind)
{
    FFilter->PapierArt = std::int8_t(paperKind);
    if (paperKind == paEndlos) {
        FCBFormatFrei->setEnabled(false);
        FCBAusrichtung->setEnabled(false);
        FFilter->Querformat = 0;
    } else {
        FCBFormatFrei->setEnabled(paperKind == paFrei);
        FCBAusrichtung->setEnabled(true);
        FFilter->Querformat = std::uint8_t(std::max(0, FCBAusrichtung->currentIndex()));
        // The free size shown is the one looked for.
        if (paperKind == paFrei && FCBFormatFrei->ItemIndex() >= 0) {
            const qint64 k = qint64(FCBFormatFrei->ItemObject(FCBFormatFrei->ItemIndex()));
            FFilter->BlattBreite = std::int32_t(k / 10000);
            FFilter->BlattHoehe = std::int32_t(k % 10000);
        }
    }
    RefreshLists();
}

void TDlgLayoutBlatt::ShapeChosen()
{
    FFilter->SetShapeType(std::uint8_t(std::clamp(FCBEtikettenTyp->currentIndex(), 0, int(efLast))));
    UpdateShapePage();
    ClearSelection();
}

void TDlgLayoutBlatt::FindSelectedSheet()
{
    FChosenSheet = FCatalogue.FindSingle(*FFilter);
    FChosenFavourite = nullptr;
    if (FChosenSheet) {
        FChosenFavourite = FFavourites.FindBySheet(FChosenSheet);
        SelectFavouriteRow();
    }
    ShowSheetInfo();
}

void TDlgLayoutBlatt::SelectFavouriteRow()
{
    FLBFavoriten->setCurrentRow(-1);
    for (int i = 0; i < FLBFavoriten->count(); ++i)
        if (FLBFavoriten->item(i)->data(Qt::UserRole).value<quintptr>() == quintptr(FChosenFavourite))
            FLBFavoriten->setCurrentRow(i);
}

void TDlgLayoutBlatt::ShowSheetInfo()
{
    const TEtikettenBlatt* s = FChosenSheet;
    if (!s) {
        for (TInfoLabel* label : FInfoLabels)
            label->SetCaption(QString());
    } else {
        const TEtikettenInfo& k = *s->Etikett1;
        const QString texts[7] = {s->GetShapeName(),
                                  MMText(k.Breite, 1) + QStringLiteral(" mm"),
                                  MMText(k.Hoehe, 1) + QStringLiteral(" mm"),
                                  QString::number(k.Spalten),
                                  QString::number(k.Reihen),
                                  s->GetFormatText(),
                                  s->GetSheetSizeText()};
        for (size_t i = 0; i < 7; ++i)
            FInfoLabels[i]->SetCaption(texts[i]);
    }
    FBtnAendern->setEnabled(s && (s->Herkunft != OriginStandard || FMaintenance));
    FBtnUebernehmen->setEnabled(s != nullptr);
    const QSize page = SheetPreviewPage(s);
    FPreview->SetUserPage(page.height(), page.width());
    FPreview->update();
}

void TDlgLayoutBlatt::UpdateShapePage()
{
    const int shape = FFilter->Form;
    const bool circle = ShapeIsCircle(shape);
    FPCShape->setCurrentIndex(shape == efOrdnerruecken ? 2 : ShapeMayBeStaggered(shape) ? 1 : 0);
    FLBreite->setText(circle ? QStringLiteral("Durchmesser:") : QStringLiteral("Breite:"));
    FLHoehe->setVisible(!circle);
    FLists[atHoehe]->setVisible(!circle);
    FLInnenKreis->setVisible(shape == efCD);
    FLists[atInnenKreis]->setVisible(shape == efCD);
}

void TDlgLayoutBlatt::UpdateStaggerControls()
{
    const bool on = FFilter->Etikett1->Versatz != vaKeinVersatz;
    FLVersRandL->setEnabled(on);
    FLists[atVersRandL]->setEnabled(on);
    FLVersRandO->setEnabled(on);
    FLists[atVersRandO]->setEnabled(on);
}

// ---------------------------------------------------------------------------------------------
// Favourites and the list of all sheets

void TDlgLayoutBlatt::FillFavourites()
{
    FLBFavoriten->clear();
    QList<TFavouriteEntry> entries;
    FFavourites.FillList(entries);
    for (const TFavouriteEntry& e : entries) {
        auto* item = new QListWidgetItem(e.Name, FLBFavoriten);
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(e.Favourite)));
        if (e.Favourite == FChosenFavourite)
            FLBFavoriten->setCurrentItem(item);
    }
}

void TDlgLayoutBlatt::FillAllSheets()
{
    FLBAlle->clear();
    QList<TSheetEntry> entries;
    FCatalogue.FillAllSheets(entries);
    for (const TSheetEntry& e : entries) {
        auto* item = new QListWidgetItem(e.Text, FLBAlle);
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(e.Sheet)));
    }
}

void TDlgLayoutBlatt::ChooseSheet(TEtikettenBlatt* sheet, TFavoritenBlatt* favourite)
{
    FFilter->Assign(*sheet);
    ShowFilterValues();
    UpdateShapePage();
    UpdateStaggerControls();
    RefreshLists();
    // The sheet is the choice, also when the filter cannot tell it from another one (a second
    // label kind of its own), and the favourite clicked also when another one names the sheet.
    FChosenSheet = sheet;
    FChosenFavourite = favourite ? favourite : FFavourites.FindBySheet(sheet);
    SelectFavouriteRow();
    ShowSheetInfo();
}

void TDlgLayoutBlatt::FavouriteClicked(int row)
{
    QListWidgetItem* item = FLBFavoriten->item(row);
    if (!item)
        return;
    auto* favourite = reinterpret_cast<TFavoritenBlatt*>(item->data(Qt::UserRole).value<quintptr>());
    ChooseSheet(favourite->Blatt, favourite);
}

void TDlgLayoutBlatt::FavouriteRightClicked(int row)
{
    if (row < 0 || !FLBFavoriten->item(row)) {
        FLBFavoriten->setCurrentRow(-1);
        ClearSelection();
        FChosenFavourite = nullptr;
        FChosenSheet = nullptr;
        ShowSheetInfo();
    } else {
        FavouriteClicked(row);
    }
    for (QAction* action : FPMFavoriten->actions())
        if (!action->isSeparator())
            action->setEnabled(FChosenFavourite != nullptr);
}

void TDlgLayoutBlatt::ListSheetClicked(int row)
{
    QListWidgetItem* item = FLBAlle->item(row);
    if (!item)
        return;
    FChosenSheet = reinterpret_cast<TEtikettenBlatt*>(item->data(Qt::UserRole).value<quintptr>());
    FChosenFavourite = FFavourites.FindBySheet(FChosenSheet);
    ShowSheetInfo();
}

void TDlgLayoutBlatt::MoveInfoGroup()
{
    QWidget* page = FPCAuswahl->currentWidget();
    if (page == FPageFavoriten || page == FPageListe) {
        if (FGBInfos->parentWidget() != page)
            page->layout()->addWidget(FGBInfos);
        FGBInfos->show();
    } else {
        FGBInfos->hide();
    }
}
