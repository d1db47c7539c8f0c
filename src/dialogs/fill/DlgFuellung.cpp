/*
 * Edits a fill by way of private copies: Run makes them from the fill, shows the dialog modally
 * and copies the chosen ones back when it ends with ResultApply. Loading happens with FLoading
 * set, which mutes the page, panel and grid handlers, so Run afterwards calls the two page
 * handlers itself to settle kinds, tabs and help. During the run a change alters a working object
 * or a kind and asks for a repaint; costly textures are merely marked dirty and built by
 * SettleTextures, at the next paint or before the write-back. Structures are the exception to the
 * copying: the dialog holds plain pointers to objects of the shared pool.
 */
#include "dialogs/fill/DlgFuellung.h"

#include "base/Basics.h"
#include "base/FileStuff.h"
#include "base/QlxCtrl.h"
#include "base/Zentral.h"
#include "controls/CheckPageControl.h"
#include "controls/ImgButton.h"
#include "controls/PaintBox.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FraFuellung.h"
#include "dialogs/fill/FillPages.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "drawing/PatternTiles.h"
#include "drawing/Patterns.h"
#include "platform/vcl/Forms.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The QPointer turns null by itself when the designer is deleted, also when its parent window
// takes it along, so Instance makes a new one instead of handing out a dead pointer.
QPointer<TDlgFuellung>& TheDesigner()
{
    static QPointer<TDlgFuellung> designer;
    return designer;
}

// A row's place in its table is also its kind: the builders use the same index for the table, the
// page array and the Tag.
struct TPageRow {
    const char* Name;
    const char16_t* Caption;
    int HelpContext;
};

// The pattern pages in kind order (their Tag); the tiles page takes the help of its tile page.
constexpr TPageRow PatternRows[10] = {
    {"TSOhneMuster", u"Ohne Muster", 1000}, {"TSBlumen", u"Blumen", 1003},     {"TSSterne", u"Polygone/Sterne", 1013},
    {"TSKreise", u"Kreise", 1012},          {"TSStrahlen", u"Strahlen", 1014}, {"TSStreifen", u"Streifen", 1015},
    {"TSFaeden", u"Fäden", 1004},           {"TSKacheln", u"Kacheln", 1007},   {"TSVichy", u"Vichy-Muster", 1017},
    {"TSTartan", u"Tartan-Muster", 1016},
};
// The order has to match the tile kinds that WorkingTile switches on, since the index becomes the
// page's Tag and from there FTileKind.
constexpr TPageRow TileRows[6] = {
    {"TSTileRechteck", u"Rechtecke", 1010},           {"TSTileRaute", u"Rauten", 1009},
    {"TSTileSechseck", u"Sechsecke", 1011},           {"TSTileAchteck", u"Achtecke", 1006},
    {"TSTileEllenbogen", u"Ellenbogenverband", 1007}, {"TSTileParkett", u"Parkettverband", 1008},
};

// The element fill serves the element patterns and the tiles only.
bool UsesElementFill(int patternKind)
{
    // The range test relies on the kinds from pkFlower to pkRays following one another: kinds 1 to
    // 4 pass it, stripes (5) fail both tests, tiles (7) pass by the second.
    return (patternKind >= pkFlower && patternKind <= pkRays) || patternKind == pkTiles;
}

// The tag is kept as a dynamic property, which PCMusterChange and PCKachelnChange read back under
// the same name "Tag". Both texts are turned into QStrings here, so a row may be a local variable,
// as in BuildControls.
TCheckTabSheet* NewPage(TCheckPageControl* control, const TPageRow& row, int tag)
{
    auto* page = new TCheckTabSheet(control);
    page->setObjectName(QLatin1String(row.Name));
    page->SetShowCheckbox(false);
    page->SetAutoEnable(false);
    page->SetCaption(QString::fromUtf16(row.Caption));
    page->setProperty("Tag", tag);
    SetHelpContext(page, row.HelpContext);
    page->SetPageControl(control);
    return page;
}

// A page control as large as its largest page (with room for the tabs).
template <std::size_t N>
void FitPages(TCheckPageControl* control, const std::array<TCheckTabSheet*, N>& pages)
{
    // Starting from the present minimum, the control can only grow, in width and height
    // separately. With a minimum of 520 x 300 and a page hint of 540 x 250 the page needs 548 x
    // 284, so the result is 548 x 300. Pages without a layout do not count.
    QSize needed = control->minimumSize();
    for (TCheckTabSheet* page : pages)
        if (page->layout())
            needed = needed.expandedTo(page->layout()->sizeHint() + QSize(8, 34));
    control->setMinimumSize(needed);
}

// The source may be of another tile kind than the one asked for. The default branch serves the
// rectangles and also catches a kind outside the known ones.
std::unique_ptr<TPatternTileBasic> WorkingTile(int tileKind, const TPatternTileBasic& source)
{
    switch (tileKind) {
    case tkRaute: return TPatternTileRaute::CreateCopy(source);
    case tkSechseck: return TPatternTileSechseck::CreateCopy(source);
    case tkAchteck: return TPatternTileAchteck::CreateCopy(source);
    case tkEllenbogen: return TPatternTileEllenbogen::CreateCopy(source);
    case tkParkett: return TPatternTileParkett::CreateCopy(source);
    default: return TPatternTileRechteck::CreateCopy(source);
    }
}

// A cell of the structure grid: white, the structure stretched 2 pixels inside, and a 3-pixel
// frame in the highlight colour around the current cell.
class TStructureCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->fillRect(option.rect, Qt::white);
        const QRect inner = option.rect.adjusted(2, 2, -2, -2);
        // The item carries the structure's address as an integer. A cell without data yields 0,
        // thus a null pointer, and stays white.
        if (auto* s = reinterpret_cast<TStruktur*>(index.data(Qt::UserRole).value<quintptr>())) {
            TGPGraphics graphics(painter);
            graphics.SetPageUnit(TUnit::Pixel);
            s->DrawPicture(
                graphics,
                TGPRectF{float(inner.left()), float(inner.top()), float(inner.width()), float(inner.height())});
        }
        // Selected counts as well as focused, so the frame stays visible when the focus moves to
        // another control.
        if (option.state & QStyle::State_HasFocus || option.state & QStyle::State_Selected) {
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 3));
            painter->setBrush(Qt::NoBrush);
            // The pen is centred on the rectangle, so the line has to run 1.5 pixels inside the
            // cell edge. In a 56 x 40 cell at the origin it runs from 1.5 to 54.5 across, and the
            // 3-pixel stroke covers 0 to 3 and 53 to 56, nothing outside the cell.
            painter->drawRect(QRectF(inner.adjusted(-1, -1, 1, 1)).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        painter->restore();
    }
};

} // namespace

// --- candidates ----------------------------------------------------------------------------------

TFillCandidates::TFillCandidates() = default;
// Defined here and not in the header because the unique_ptr members need the complete fill classes
// to delete their objects, and the header only declares those by name.
TFillCandidates::~TFillCandidates() = default;

// All four candidates are made whatever the kind of the layer, so a change of kind finds its
// object ready. A kind above fkHatch is treated as no fill.
void TFillCandidates::MakeFrom(const TFillBasic& layer)
{
    Kind = layer.Kind <= fkHatch ? layer.Kind : std::uint8_t(fkNone);
    Picture = TFillImage::CreateFrom(layer);
    Gradient = TFillBlending::CreateFrom(layer);
    Texture = TFillTexture::CreateFrom(layer);
    Hatch = TFillHatch::CreateFrom(layer);
}

// Kind falls back together with the objects, because StoreBack dereferences the candidate that
// Kind names without a test.
void TFillCandidates::Clear()
{
    Kind = fkNone;
    Picture.reset();
    Gradient.reset();
    Texture.reset();
    Hatch.reset();
}

// The pointer stays owned by the candidates and is good until the next MakeFrom or Clear. No fill
// and unknown kinds give nullptr, which the preview takes as nothing to paint.
TFillBasic* TFillCandidates::Of(int kind) const
{
    switch (kind) {
    case fkImage: return Picture.get();
    case fkBlending: return Gradient.get();
    case fkTexture: return Texture.get();
    case fkHatch: return Hatch.get();
    default: return nullptr;
    }
}

// --- the designer --------------------------------------------------------------------------------

const QString TDlgFuellung::StructureFilter = QStringLiteral(
    "Alle (*.gif;*.png;*.tif;*.zvq;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.gif;*.png;*.tif;*.jpg;*.jpeg;*.bmp;|"
    "Graphics Interchange Format (*.gif)|*.gif|Portable Network Graphics (*.png)|*.png|Tag Image File Format "
    "(*.tif)|*.tif|JPEG-Grafikdatei (*.jpg)|*.jpg|JPEG-Grafikdatei (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");

std::function<QString(QWidget*)> TDlgFuellung::ChooseStructureFile = [](QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Datei mit Strukturmuster hinzufügen:"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // ReadOnly concerns the chooser itself: the user cannot rename, delete or create entries in
    // it.
    dialog.setOption(QFileDialog::ReadOnly, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setSizeGripEnabled(true);
    SetFileDialogFilter(dialog, StructureFilter);
    // A cancelled dialog gives an empty name, which BtnStrukturAddClick takes as nothing to do.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
};

TDlgFuellung::TDlgFuellung(QWidget* parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("DlgFuellung"));
    setWindowTitle(QStringLiteral("Füllung bearbeiten:"));
    SetHelpContext(this, 1000);
    // Tile() dereferences its entry without a test, so the array holds plain rectangles whenever
    // no run has filled it.
    for (auto& tile : FTiles)
        tile = std::make_unique<TPatternTileRechteck>();
    // The page builders that follow put their controls on pages that this call creates, so it has
    // to come first.
    BuildControls();
    FPageBinder.OnChange = [this] { PreviewChanged(); };
    BuildRepeatPages(*this);
    BuildStripesPages(*this);
    BuildTilePages(*this);
    BuildWebPages(*this);
    // The page controls do not pass their pages' sizes on: they take the largest page's.
    FitPages(FPCKacheln, FTilePages);
    // The tile control lies in the layout of the tiles page. Its own minimum had to be set before,
    // or the size hint of that page would not count it.
    FitPages(FPCMuster, FPatternPages);
}

// Here for the same reason as the destructor of TFillCandidates: the pattern and tile classes are
// complete in this file only by its includes.
TDlgFuellung::~TDlgFuellung() = default;

// The control pointers have no initial value in the header and get one here or in the two builders
// called from here. The widgets belong to their Qt parents, so the destructor need not delete
// them.
void TDlgFuellung::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top, 1);

    // Left: the preview above the structure overlay.
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    FPreview = new TPaintBox(this);
    FPreview->setObjectName(QStringLiteral("Preview"));
    FPreview->setFixedSize(300, 300);
    FPreview->OnPaint = [this](QPainter& canvas) { PaintPreview(canvas, FPreview->size()); };
    left->addWidget(FPreview);
    BuildStructurePanel();
    left->addWidget(FCPStruktur);
    left->addStretch(1);

    // Right: the pattern kinds above the two fills.
    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    BuildPatternPages();
    right->addWidget(FPCMuster, 1);
    FPCFuellung = new TCheckPageControl(this);
    FPCFuellung->setObjectName(QStringLiteral("PCFuellung"));
    const TPageRow background{"TSBGFuellung", u"Hintergrundfüllung", 1001};
    const TPageRow element{"TSMusterFuellung", u"Musterfüllung", 1019};
    FTSBGFuellung = NewPage(FPCFuellung, background, 0);
    FTSMusterFuellung = NewPage(FPCFuellung, element, 1);
    // Each tuple carries the address of the frame member, so the loop body sets FFraBGFuellung and
    // FFraPFFuellung themselves, which the lines after the loop already use.
    for (auto [page, frame, name] : {std::tuple{FTSBGFuellung, &FFraBGFuellung, "FraBGFuellung"},
                                     std::tuple{FTSMusterFuellung, &FFraPFFuellung, "FraPFFuellung"}}) {
        auto* box = new QVBoxLayout(page);
        *frame = new TFraFuellung(page);
        (*frame)->setObjectName(QLatin1String(name));
        (*frame)->GroupBox()->setTitle(QString());
        box->addWidget(*frame);
    }
    FPCFuellung->SetActivePage(FTSBGFuellung);
    // The page control does not pass its pages' sizes on: room for the frame and the tabs.
    FPCFuellung->setMinimumHeight(FFraBGFuellung->sizeHint().height() + 48);
    right->addWidget(FPCFuellung);
    // Only the kind is taken over from the frame: SetFill gave it pointers to the candidates, and
    // preview and write-back read those candidates, not the frame.
    FFraBGFuellung->OnFillChange = [this](TFraFuellung* frame) {
        FBackground.Kind = frame->Kind();
        PreviewChanged();
    };
    FFraPFFuellung->OnFillChange = [this](TFraFuellung* frame) {
        FElement.Kind = frame->Kind();
        PreviewChanged();
    };

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addStretch(1);
    FBtnOK = new TImgButton(this);
    FBtnOK->setObjectName(QStringLiteral("BtnOK"));
    FBtnOK->SetKind(bkOK);
    FBtnOK->setText(QStringLiteral("Übernehmen"));
    // Run compares the result with this value alone; any other result leaves the fill as it was.
    FBtnOK->SetModalResult(ResultApply);
    FBtnCancel = new TImgButton(this);
    FBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    FBtnCancel->SetKind(bkCancel);
    FBtnCancel->setText(QStringLiteral("Verwerfen"));
    FBtnCancel->SetModalResult(ResultDiscard);
    FBtnHelp = new TImgButton(this);
    FBtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    FBtnHelp->SetKind(bkHelp);
    FBtnHelp->setText(QStringLiteral("Hilfe"));
    for (TImgButton* b : {FBtnOK, FBtnCancel, FBtnHelp}) {
        b->setMinimumWidth(110);
        buttons->addWidget(b);
    }
    // FHelpContext is read at the click, so the button follows the page last chosen.
    connect(FBtnHelp, &QPushButton::clicked, this, [this] { ApplicationHelpContext(FHelpContext); });
}

void TDlgFuellung::BuildPatternPages()
{
    FPCMuster = new TCheckPageControl(this);
    FPCMuster->setObjectName(QStringLiteral("PCMuster"));
    FPCMuster->setMinimumSize(520, 300);
    for (int kind = 0; kind < 10; ++kind)
        FPatternPages[std::size_t(kind)] = NewPage(FPCMuster, PatternRows[kind], kind);
    auto* tiles = new QVBoxLayout(FPatternPages[pkTiles]);
    FPCKacheln = new TCheckPageControl(FPatternPages[pkTiles]);
    FPCKacheln->setObjectName(QStringLiteral("PCKacheln"));
    SetHelpContext(FPCKacheln, 1007);
    tiles->addWidget(FPCKacheln);
    for (int kind = 0; kind < 6; ++kind)
        FTilePages[std::size_t(kind)] = NewPage(FPCKacheln, TileRows[kind], kind);
    FPCMuster->SetActivePage(FPatternPages[0]);
    FPCKacheln->SetActivePage(FTilePages[0]);
    // Connected after the pages are added and activated, because PCMusterChange uses FPCFuellung
    // and FTSMusterFuellung, which BuildControls creates only after this method returns.
    connect(FPCMuster, &TZanCustomTabControl::OnChange, this, [this] {
        if (!FLoading)
            PCMusterChange();
    });
    connect(FPCKacheln, &TZanCustomTabControl::OnChange, this, [this] {
        if (!FLoading)
            PCKachelnChange();
    });
}

void TDlgFuellung::BuildStructurePanel()
{
    FCPStruktur = new TZanCheckPanel(this);
    FCPStruktur->setObjectName(QStringLiteral("CPStruktur"));
    FCPStruktur->SetCaption(QStringLiteral("Mit Struktur überlagern:"));
    SetHelpContext(FCPStruktur, 1018);
    FCPStruktur->setFixedSize(300, 100);
    auto* grid = new QGridLayout(FCPStruktur);
    grid->setContentsMargins(6, 22, 6, 6);
    FBtnStrukturAdd = new TImgSpeedBtn(FCPStruktur);
    FBtnStrukturAdd->setObjectName(QStringLiteral("BtnStrukturAdd"));
    FBtnStrukturAdd->SetKind(bkNew);
    FBtnStrukturAdd->setToolTip(QStringLiteral("Eine neue Struktur(-datei) hinzufügen."));
    FBtnStrukturAdd->setFixedSize(25, 25);
    FTxtKeineStrukturen = new QLabel(QStringLiteral("Es wurden keine Strukturen gefunden bzw. geladen!"), FCPStruktur);
    FTxtKeineStrukturen->setObjectName(QStringLiteral("TxtKeineStrukturen"));
    FTxtKeineStrukturen->setAlignment(Qt::AlignCenter);
    FTxtKeineStrukturen->setWordWrap(true);
    FSGStruktur = new QTableWidget(1, 0, FCPStruktur);
    FSGStruktur->setObjectName(QStringLiteral("SGStruktur"));
    FSGStruktur->horizontalHeader()->hide();
    FSGStruktur->verticalHeader()->hide();
    FSGStruktur->verticalHeader()->setDefaultSectionSize(40);
    FSGStruktur->horizontalHeader()->setDefaultSectionSize(56);
    FSGStruktur->setRowHeight(0, 40);
    FSGStruktur->setShowGrid(false);
    FSGStruktur->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FSGStruktur->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Scrolling by item makes the scroll bar's value a column number, which SelectStructure relies
    // on when it passes a column to setValue.
    FSGStruktur->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    FSGStruktur->setSelectionMode(QAbstractItemView::SingleSelection);
    FSGStruktur->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FSGStruktur->horizontalScrollBar()->setTracking(true);
    // A view does not own its delegate, so the grid is given as its parent and frees it.
    FSGStruktur->setItemDelegate(new TStructureCellDelegate(FSGStruktur));
    grid->addWidget(FBtnStrukturAdd, 0, 0, Qt::AlignTop);
    // Text and grid share one layout cell; FillStructureGrid lets the text show only while the
    // grid is hidden.
    grid->addWidget(FTxtKeineStrukturen, 0, 1);
    grid->addWidget(FSGStruktur, 0, 1);
    grid->setColumnStretch(1, 1);

    connect(FCPStruktur, &TZanCheckPanel::OnChecked, this, [this] {
        if (!FLoading)
            CPStrukturChecked();
    });
    // Emptying the grid reports the current cell as -1, which the range test drops.
    connect(FSGStruktur, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (!FLoading && row >= 0 && column >= 0)
            SGStrukturSelectCell(column);
    });
    connect(FBtnStrukturAdd, &TCustomSpeedBtn::OnClick, this, [this] { BtnStrukturAddClick(); });
}

// The first designer has no parent. Execute may later put it under the calling window, which then
// owns it.
TDlgFuellung* TDlgFuellung::Instance()
{
    if (!TheDesigner())
        TheDesigner() = new TDlgFuellung;
    return TheDesigner();
}

bool TDlgFuellung::Exists()
{
    return bool(TheDesigner());
}

// Deleting a null pointer does nothing, so this may be called without a designer. The QPointer
// clears itself, and a later Instance starts afresh.
void TDlgFuellung::FreeInstance()
{
    delete TheDesigner().data();
}

bool TDlgFuellung::Execute(TFillInfo* fill, TLayoutBereich* area)
{
    (void)area;
    if (!fill)
        return false;
    TDlgFuellung* designer = Instance();
    // Over the window that opened it; the designer stays for the program run. Never over a
    // window of its own (its element fill pop-up belongs to it): the parents would run in a circle.
    QWidget* owner = ActiveForm();
    for (const QWidget* w = owner; w && owner; w = w->parentWidget())
        if (w == designer)
            owner = nullptr;
    // setParent hides a window and sets its flags anew, hence the wait until the designer is not
    // visible and the flags passed along with Qt::Dialog. With no owner left it keeps the parent
    // it had.
    if (owner && owner != designer->parentWidget() && !designer->isVisible())
        designer->setParent(owner, designer->windowFlags() | Qt::Dialog);
    return designer->Run(*fill);
}

// --- a run ---------------------------------------------------------------------------------------

bool TDlgFuellung::Run(TFillInfo& fill)
{
    // From here Running() is true and PaintPreview draws the working objects; both ways out of the
    // run set it back.
    FFill = &fill;
    {
        const QScopedValueRollback<bool> loading(FLoading, true);
        // The grid comes first because SelectStructure looks for the fill's structure among its
        // columns.
        FillStructureGrid();
        LoadFillCandidates(FBackground, fill.BaseFill(), *FFraBGFuellung);
        LoadFillCandidates(FElement, fill.SecondFill(), *FFraPFFuellung);
        // Sets FPatternKind and FTileKind, which choose the pages below, and makes the objects
        // that the page binder's load functions read.
        LoadWorkingObjects(fill);
        FStructureFlag = fill.UseStructure;
        FStructureChosen = false;
        FCPStruktur->SetChecked(FStructureFlag);
        SelectStructure(fill.Structure());
        FPCMuster->SetActivePage(FPatternPages[FPatternKind]);
        FPCKacheln->SetActivePage(FTilePages[FTileKind]);
        FPageBinder.Load();
    }
    // The page signals were muted while loading, so the handlers are called by hand to set the
    // visible tabs, the help context and the preview. PCKachelnChange touches the help context
    // only if the tiles page is active.
    PCMusterChange();
    PCKachelnChange();
    int result = ResultDiscard;
    // The write-back is inside the try block too: if it or the dialog throws, the working objects
    // are released and the designer is ready for another run before the error travels on.
    try {
        result = ShowModalForm(*this);
        if (result == ResultApply)
            StoreBack(fill);
    } catch (...) {
        FreeWorkingObjects();
        FFill = nullptr;
        throw;
    }
    FreeWorkingObjects();
    FFill = nullptr;
    return result == ResultApply;
}

void TDlgFuellung::LoadFillCandidates(TFillCandidates& candidates, const TFillBasic& layer, TFraFuellung& frame)
{
    candidates.MakeFrom(layer);
    frame.SetFill(candidates.Kind, candidates.Picture.get(), candidates.Gradient.get(), candidates.Texture.get(),
                  candidates.Hatch.get(), true);
    // Read back so that preview and write-back follow the kind the frame holds after loading.
    candidates.Kind = frame.Kind();
}

void TDlgFuellung::LoadWorkingObjects(const TFillInfo& fill)
{
    const TPatternBasic& pattern = fill.Pattern();
    // The kind becomes an index into the ten pattern pages, so one beyond pkTartan falls back to
    // pkNone.
    FPatternKind = pattern.Kind() <= pkTartan ? pattern.Kind() : std::uint8_t(pkNone);
    FFlower = TPatternFlower::CreateCopy(pattern);
    FStar = TPatternStar::CreateCopy(pattern);
    FCircles = TPatternCircles::CreateCopy(pattern);
    FRays = TPatternRays::CreateCopy(pattern);
    FStripes = TPatternStripes::CreateCopy(pattern);
    FThreads = TPatternThreads::CreateCopy(pattern);
    FVichy = TPatternVichy::CreateCopy(pattern);
    FTartan = TPatternTartan::CreateCopy(pattern);
    const auto* tiles = dynamic_cast<const TPatternTiles*>(&pattern);
    // Stands in as the source when the fill has no tile pattern; it only has to outlive the loop
    // below, which copies it.
    const TPatternTileRechteck defaults;
    // The cast gives both branches one reference type, so source refers to the tile itself.
    const TPatternTileBasic& source =
        FPatternKind == pkTiles && tiles ? *tiles->Tile : static_cast<const TPatternTileBasic&>(defaults);
    // A tile fill of kind 3 opens on page 3 with six tiles made from its own; a flower fill opens
    // on page 0 with six made from the defaults.
    FTileKind = FPatternKind == pkTiles && tiles && tiles->Tile->Kind() <= tkParkett ? tiles->Tile->Kind() : 0;
    for (int kind = 0; kind < 6; ++kind)
        FTiles[std::size_t(kind)] = WorkingTile(kind, source);
}

void TDlgFuellung::FreeWorkingObjects()
{
    // A discarded run can leave changes unbuilt; their marks must not carry over to the next run's
    // fresh objects.
    FVichyDirty = FTartanDirty = false;
    FTileDirty.fill(false);
    // The frames let go of the candidates before Clear deletes them, so that no frame is left with
    // a pointer to a freed object.
    FFraBGFuellung->SetFill(fkNone, nullptr, nullptr, nullptr, nullptr, true);
    FFraPFFuellung->SetFill(fkNone, nullptr, nullptr, nullptr, nullptr, true);
    FBackground.Clear();
    FElement.Clear();
    FFlower.reset();
    FStar.reset();
    FCircles.reset();
    FRays.reset();
    FStripes.reset();
    FThreads.reset();
    FVichy.reset();
    FTartan.reset();
    // Replaced rather than emptied, because Tile() expects an object in every entry.
    for (auto& tile : FTiles)
        tile = std::make_unique<TPatternTileRechteck>();
}

// pkNone and pkTiles give nullptr. Callers handle tiles first, through Tile(FTileKind), so null
// means no pattern to them.
TPatternBasic* TDlgFuellung::WorkingPattern(int kind) const
{
    switch (kind) {
    case pkFlower: return FFlower.get();
    case pkStar: return FStar.get();
    case pkCircles: return FCircles.get();
    case pkRays: return FRays.get();
    case pkStripes: return FStripes.get();
    case pkThreads: return FThreads.get();
    case pkVichy: return FVichy.get();
    case pkTartan: return FTartan.get();
    default: return nullptr;
    }
}

void TDlgFuellung::StoreBack(TFillInfo& fill)
{
    // A change not yet painted has left its texture old; without this step the old texture would
    // be copied into the fill.
    SettleTextures();
    // The flag second picks the setter for the element layer over that for the background. A
    // candidate kind of fkNone ends in the default branch, which passes nullptr.
    auto store = [](TFillInfo& f, const TFillCandidates& c, bool second) {
        switch (c.Kind) {
        case fkImage: second ? f.SetSecondImage(*c.Picture) : f.SetImage(*c.Picture); break;
        case fkBlending: second ? f.SetSecondBlending(*c.Gradient) : f.SetBlending(*c.Gradient); break;
        case fkTexture: second ? f.SetSecondTexture(*c.Texture) : f.SetTexture(*c.Texture); break;
        case fkHatch: second ? f.SetSecondHatch(*c.Hatch) : f.SetHatch(*c.Hatch); break;
        default: second ? f.SetSecondFill(nullptr) : f.SetBaseFill(nullptr); break;
        }
    };
    store(fill, FBackground, false);
    store(fill, FElement, true);
    if (FPatternKind == pkTiles) {
        // This tile pattern lives only to the end of the block; the fill stores a copy of it.
        const auto tiles = TPatternTiles::CreateWithTile(Tile(FTileKind));
        fill.SetPattern(tiles.get());
    } else {
        fill.SetPattern(WorkingPattern(FPatternKind));
    }
    fill.UseStructure = FStructureFlag;
    // The structure the grid offers by itself is taken only with the overlay on, so that an
    // unchanged run leaves a fill without overlay as it was.
    if (FStructureFlag || FStructureChosen)
        fill.SetStructure(FStructure);
}

// --- pages ---------------------------------------------------------------------------------------

void TDlgFuellung::PCMusterChange()
{
    TCheckTabSheet* active = FPCMuster->ActivePage();
    FPatternKind = active ? std::uint8_t(active->property("Tag").toInt()) : std::uint8_t(pkNone);
    const bool element = UsesElementFill(FPatternKind);
    // The active page is switched before its tab is hidden. Going from stars (2) to stripes (5)
    // with the element fill open lands on the background fill.
    if (!element && FPCFuellung->ActivePage() == FTSMusterFuellung)
        FPCFuellung->SetActivePage(FTSBGFuellung);
    FTSMusterFuellung->SetTabVisible(element);
    // On the tiles page the inner page decides: with the rhombus tiles open the help is 1009, not
    // the 1007 of the outer page.
    if (FPatternKind == pkTiles && FPCKacheln->ActivePage())
        FHelpContext = HelpContextOf(FPCKacheln->ActivePage());
    else
        FHelpContext = active ? HelpContextOf(active) : 1000;
    SetHelpContext(this, FHelpContext);
    PreviewChanged();
}

void TDlgFuellung::PCKachelnChange()
{
    TCheckTabSheet* active = FPCKacheln->ActivePage();
    FTileKind = active ? std::uint8_t(active->property("Tag").toInt()) : std::uint8_t(tkRechteck);
    // Run calls this for every pattern kind, so without the test a tile page that is not on view
    // would replace the help of the pattern page.
    if (FPCMuster->ActivePage() == FPatternPages[pkTiles] && active) {
        FHelpContext = HelpContextOf(active);
        SetHelpContext(this, FHelpContext);
    }
    PreviewChanged();
}

// --- preview -------------------------------------------------------------------------------------

void TDlgFuellung::PreviewChanged()
{
    // update() only schedules a paint, and Qt merges several requests into one, so calling this
    // after each small change is cheap.
    FPreview->update();
}

// Unlike the textures below, the threads are generated at once and not marked dirty. Outside a run
// there are none, and only the repaint remains.
void TDlgFuellung::ThreadsChanged()
{
    if (FThreads)
        FThreads->Generate();
    PreviewChanged();
}

void TDlgFuellung::VichyChanged()
{
    FVichyDirty = true;
    PreviewChanged();
}

void TDlgFuellung::TartanChanged()
{
    FTartanDirty = true;
    PreviewChanged();
}

void TDlgFuellung::TileChanged(int tileKind)
{
    // at() throws std::out_of_range for a tile kind outside 0 to 5 instead of writing past the
    // array.
    FTileDirty.at(std::size_t(tileKind)) = true;
    PreviewChanged();
}

void TDlgFuellung::SettleTextures()
{
    if (FVichyDirty && FVichy)
        FVichy->BuildTexture();
    if (FTartanDirty && FTartan)
        FTartan->BuildTexture();
    // The marks fall after the builds, so a build that throws is tried again at the next call.
    FVichyDirty = FTartanDirty = false;
    for (int kind = 0; kind < 6; ++kind)
        if (FTileDirty[std::size_t(kind)]) {
            FTiles[std::size_t(kind)]->UpdateCache();
            FTileDirty[std::size_t(kind)] = false;
        }
}

void TDlgFuellung::PaintPreview(QPainter& painter, const QSize& client)
{
    // A paint that arrives while another is in progress returns at once; it neither draws nor
    // counts in FPreviewPaints.
    if (FPainting)
        return;
    const QScopedValueRollback<bool> painting(FPainting, true);
    ++FPreviewPaints;
    painter.save();
    // The whole preview at 40 % of its size over the full box.
    painter.scale(0.4, 0.4);
    // Dividing by the scale makes the scaled drawing fill the box: 300 pixels become 750 units,
    // and 750 times 0.4 is 300 again.
    const TGPRectF rect{0, 0, float(client.width() / 0.4), float(client.height() / 0.4)};
    {
        // The inner block ends the canvas before the painter it draws on is restored.
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        graphics->FillRectangle(SharedCheckerBrush, rect);
        // Outside a run there are no working patterns, so just the chequer board appears.
        if (Running()) {
            SettleTextures();
            if (const TFillBasic* background = FBackground.Of(FBackground.Kind))
                background->Paint(*graphics, rect);
            const TFillBasic* element = FElement.Of(FElement.Kind);
            if (FPatternKind == pkTiles) {
                TPatternTileBasic& tile = Tile(FTileKind);
                element ? tile.DrawWithFill(*graphics, rect, *element) : tile.Draw(*graphics, rect);
            } else if (TPatternBasic* pattern = WorkingPattern(FPatternKind)) {
                // The element candidate keeps its kind while its page is hidden, so the pattern
                // kind is asked as well: stripes draw with their own colours even if an element
                // gradient is still set.
                if (element && UsesElementFill(FPatternKind))
                    pattern->DrawWithFill(*graphics, rect, *element);
                else
                    pattern->Draw(*graphics, rect);
            }
            // Painted last, since the structure lies over both fill and pattern.
            if (FStructureFlag && FStructure)
                FStructure->FillRect(*graphics, rect, false);
        }
    }
    painter.restore();
}

// --- structures ----------------------------------------------------------------------------------

void TDlgFuellung::FillStructureGrid()
{
    // The rollback restores the earlier value, so this works inside Run, where the flag is already
    // set, and from AddStructureFile, where it is not.
    const QScopedValueRollback<bool> loading(FLoading, true);
    FSGStruktur->setColumnCount(0);
    Strukturen().FillGrid(*FSGStruktur);
    if (Strukturen().Count() == 0)
        FSGStruktur->hide();
    FSGStruktur->setRowHeight(0, 40);
    // isHidden asks for the grid's own state. isVisible would be false for it during Run in any
    // case, because the dialog is not yet shown.
    FTxtKeineStrukturen->setVisible(FSGStruktur->isHidden());
}

// A column without an item, such as one out of range, gives nullptr. The address is unpacked the
// same way as in the cell delegate.
TStruktur* TDlgFuellung::StructureOfColumn(int column) const
{
    const QTableWidgetItem* item = FSGStruktur->item(0, column);
    return item ? reinterpret_cast<TStruktur*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

void TDlgFuellung::CPStrukturChecked()
{
    FStructureFlag = FCPStruktur->Checked();
    PreviewChanged();
}

void TDlgFuellung::SGStrukturSelectCell(int column)
{
    if (TStruktur* s = StructureOfColumn(column)) {
        FStructure = s;
        // Marks a choice by the user, so StoreBack writes the structure even with the overlay off.
        FStructureChosen = true;
    }
    PreviewChanged();
}

void TDlgFuellung::SelectStructure(TStruktur* structure)
{
    int column = -1;
    // NoStructure() is recognised by its address. The search stops at the first match, as column
    // is then no longer negative.
    if (structure && structure != &NoStructure() && !FSGStruktur->isHidden())
        for (int c = 0; c < FSGStruktur->columnCount() && column < 0; ++c)
            if (StructureOfColumn(c) == structure)
                column = c;
    if (column >= 0) {
        // Muted so that moving the cursor from here does not pass for a choice by the user in
        // SGStrukturSelectCell.
        const QScopedValueRollback<bool> loading(FLoading, true);
        FSGStruktur->setCurrentCell(0, column);
        FSGStruktur->horizontalScrollBar()->setValue(column);
        FStructure = structure;
    } else if (!FSGStruktur->isHidden() && FSGStruktur->columnCount() > 0) {
        FStructure = StructureOfColumn(0);
    } else {
        FStructure = &NoStructure();
    }
    PreviewChanged();
}

TStruktur* TDlgFuellung::AddStructureFile(const QString& fileName)
{
    // If the pool refuses the file, the exception leaves here before the grid or the selection has
    // changed.
    TStruktur* structure = Strukturen().AddChosenFile(fileName, StructureDir);
    FillStructureGrid();
    SelectStructure(structure);
    // Set by hand, since SelectStructure mutes the grid signal that would otherwise record the
    // choice.
    FStructureChosen = true;
    FTxtKeineStrukturen->hide();
    return structure;
}

void TDlgFuellung::BtnStrukturAddClick()
{
    // The chooser can be replaced from outside; calling an empty std::function would throw, so an
    // unset one counts as cancelled.
    const QString fileName = ChooseStructureFile ? ChooseStructureFile(this) : QString();
    if (fileName.isEmpty())
        return;
    // The errors are caught here because this runs from a button's signal, and Qt does not support
    // exceptions passing through its event handling.
    try {
        AddStructureFile(fileName);
    } catch (const EInOutError& refused) {
        // A file turned away is no fault of the program: its reason, and the dialog goes on.
        ShowPictureFileRefused(this, refused);
    } catch (const std::exception& error) {
        ShowApplicationError(error);
    }
}
