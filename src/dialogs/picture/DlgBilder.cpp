#include "dialogs/picture/DlgBilder.h"

#include "base/BilderGalerieDlg.h"
#include "base/FileStuff.h"
#include "base/QlxCtrl.h"
#include "controls/CustomInput.h"
#include "controls/DlgSelectDirectory.h"
#include "controls/ZanColorBox.h"
#include "datasources/TWK_Seriendruck.h"
#include "datasources/TWK_Zentral.h"
#include "dialogs/common/DialogTools.h"
#include "controls/PaintBox.h"
#include "drawing/ColorStuff.h"
#include "drawing/ExtClipbrd.h"
#include "drawing/TWK_Bilder.h"
#include "drawing/TwainStuff.h"
#include "drawing/ZvqStuff.h"
#include "platform/gdiplus/GpImage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QActionGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QPointer<TDlgBilder>& TheDialog()
{
    static QPointer<TDlgBilder> dialog;
    return dialog;
}

// The part of the picture through the colour matrix (row vectors r, g, b, a, 1 in units of 1), as
// the image attributes apply it, with fixed-point tables: a 4000 × 3000 photo in well under the
// time the attributes' general path takes.
// The contrast (as AdjustBitmapContrast) follows in the same pass.
std::unique_ptr<TGPBitmap> ApplyMatrix(const TGPBitmap& picture, const TGPRect& rect, const TColorMatrix& matrix,
                                       int contrast)
{
    const QImage& source = picture.Image();
    QImage image = rect.X == 0 && rect.Y == 0 && rect.Width == source.width() && rect.Height == source.height()
        ? source.convertToFormat(QImage::Format_ARGB32)
        : source.copy(rect.X, rect.Y, rect.Width, rect.Height).convertToFormat(QImage::Format_ARGB32);
    if (image.constBits() == source.constBits())
        image.detach();
    std::uint8_t spread[256];
    for (int i = 0; i < 256; ++i) {
        const int d = int(std::int64_t(std::abs(128 - i)) * contrast / 256);
        spread[i] = ClampByte(i < 127 ? i - d : i + d);
    }
    if (image.isNull())
        return nullptr;
    static thread_local std::vector<int> tables;
    tables.assign(16 * 256, 0);
    int offsets[4];
    for (int j = 0; j < 4; ++j) {
        offsets[j] = int(std::lround(double(matrix.m[4][j]) * 255 * 256)) + 128;
        for (int i = 0; i < 4; ++i)
            for (int v = 0; v < 256; ++v)
                tables[std::size_t((i * 4 + j) * 256 + v)] = int(std::lround(v * double(matrix.m[i][j]) * 256));
    }
    const int* t = tables.data();
    // The usual case: alpha neither changes nor tints the colours.
    const bool plainAlpha = matrix.m[3][0] == 0 && matrix.m[3][1] == 0 && matrix.m[3][2] == 0 && matrix.m[0][3] == 0
        && matrix.m[1][3] == 0 && matrix.m[2][3] == 0 && matrix.m[4][3] == 0 && matrix.m[3][3] == 1;
    if (plainAlpha) {
        const int *r0 = t, *r1 = t + 256, *r2 = t + 512, *g0 = t + 1024, *g1 = t + 1280, *g2 = t + 1536, *b0 = t + 2048,
                  *b1 = t + 2304, *b2 = t + 2560;
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = row[x];
                const int r = qRed(c), g = qGreen(c), b = qBlue(c);
                const int outR = spread[std::clamp((offsets[0] + r0[r] + g0[g] + b0[b]) >> 8, 0, 255)];
                const int outG = spread[std::clamp((offsets[1] + r1[r] + g1[g] + b1[b]) >> 8, 0, 255)];
                const int outB = spread[std::clamp((offsets[2] + r2[r] + g2[g] + b2[b]) >> 8, 0, 255)];
                row[x] = qRgba(outR, outG, outB, qAlpha(c));
            }
        }
        return std::make_unique<TGPBitmap>(std::move(image));
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x];
            const int in[4] = {qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
            int out[4];
            for (int j = 0; j < 4; ++j) {
                int sum = offsets[j];
                for (int i = 0; i < 4; ++i)
                    sum += t[(i * 4 + j) * 256 + in[i]];
                out[j] = std::clamp(sum >> 8, 0, 255);
            }
            row[x] = qRgba(spread[out[0]], spread[out[1]], spread[out[2]], out[3]);
        }
    }
    return std::make_unique<TGPBitmap>(std::move(image));
}

} // namespace

TPaintBox* NewPictureBox(const char* name, QWidget* parent)
{
    auto* box = new TPaintBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setMouseTracking(true);
    return box;
}

QSize DeviceSize(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? QSize(device->width(), device->height()) : QSize();
}

TDlgBilder::TDlgBilder(QWidget* parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("DlgBilder"));
    setWindowTitle(QStringLiteral("Informationen zum Bild:"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    SetHelpContext(this, 136);
    FBinder.OnChange = [this] { RebuildWorkBitmap(); };
    FLastFolder = GetPicturesDir();

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    FPCBildQuelle = new QTabWidget(this);
    FPCBildQuelle->setObjectName(QStringLiteral("PCBildQuelle"));
    left->addWidget(new QLabel(QStringLiteral("Bildquelle: "), this));
    left->addWidget(FPCBildQuelle);
    BuildSourcePages();
    auto* formatArea = new QWidget(this);
    left->addWidget(formatArea);
    BuildFormatArea(formatArea);
    left->addStretch(1);
    FPCBild = new QTabWidget(this);
    FPCBild->setObjectName(QStringLiteral("PCBild"));
    top->addWidget(FPCBild, 1);
    BuildPreviewPages();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&Übernehmen"), this);
    ok->setObjectName(QStringLiteral("BtnUebernehmen"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Verwerfen"), this);
    cancel->setObjectName(QStringLiteral("BtnVerwerfen"));
    cancel->setProperty("Cancel", true); // Escape
    auto* help = new QPushButton(QStringLiteral("&Hilfe"), this);
    help->setObjectName(QStringLiteral("BtnHilfe"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch(1);
    connect(ok, &QPushButton::clicked, this, [this] { done(6); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(7); });
    connect(help, &QPushButton::clicked, this, [] { ApplicationHelpContext(136); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addLayout(buttons);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateClipboardButton(); });
    connect(FPCBildQuelle, &QTabWidget::currentChanged, this, [this] {
        if (!FBinder.Loading())
            LoadFromSource();
    });
    connect(FPCBild, &QTabWidget::currentChanged, this, [this] {
        if (!FBinder.Loading())
            RebuildWorkBitmap();
    });
    resize(900, 600);
}

TDlgBilder::~TDlgBilder() = default;

TDlgBilder* TDlgBilder::Instance()
{
    if (!TheDialog())
        TheDialog() = new TDlgBilder;
    return TheDialog();
}

void TDlgBilder::FreeInstance()
{
    delete TheDialog().data();
}

bool TDlgBilder::Execute(TBild& picture, bool frameOptions)
{
    return Instance()->Run(picture, frameOptions);
}

// --- building --------------------------------------------------------------------------------

void TDlgBilder::BuildSourcePages()
{
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        FPCBildQuelle->addTab(w, caption);
        return w;
    };
    auto tool = [this](QWidget* parent, const char* name, const QString& hint) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setText(QStringLiteral("..."));
        return b;
    };
    FTSDatei = page("TSDatei", QStringLiteral("Datei"));
    {
        auto* g = new QGridLayout(FTSDatei);
        g->addWidget(new QLabel(QStringLiteral("Bild-Datei/-Name:")), 0, 0, 1, 4);
        FTxtBQDatei = new QLineEdit;
        FTxtBQDatei->setObjectName(QStringLiteral("TxtBQDatei"));
        FTxtBQDatei->setReadOnly(true);
        g->addWidget(FTxtBQDatei, 1, 0);
        QToolButton* file = tool(FTSDatei, "BtnBQDatei", QStringLiteral("Laden einer Bild-Datei"));
        FBtnBQZwAblage = tool(FTSDatei, "BtnBQZwAblage", QStringLiteral("Bild aus Zwischenablage einfügen"));
        FBtnBQZwAblage->setText(QStringLiteral("Z"));
        FBtnBQScanner = tool(FTSDatei, "BtnBQScanner", QString());
        FBtnBQScanner->setText(QStringLiteral("S"));
        FPMScanner = new QMenu(this);
        FPMScanner->setObjectName(QStringLiteral("PMScanner"));
        FBtnBQScanner->setMenu(FPMScanner);
        FBtnBQScanner->setPopupMode(QToolButton::MenuButtonPopup);
        g->addWidget(file, 1, 1);
        g->addWidget(FBtnBQZwAblage, 1, 2);
        g->addWidget(FBtnBQScanner, 1, 3);
        connect(file, &QToolButton::clicked, this, [this] { ChooseFileClick(); });
        connect(FBtnBQZwAblage, &QToolButton::clicked, this, [this] { ClipboardClick(); });
        connect(FBtnBQScanner, &QToolButton::clicked, this, [this] { ScannerClick(); });
    }
    FTSZFR = page("TSZFR", QStringLiteral("Zandt's Filmregal"));
    {
        TPageBuilder b(FBinder, FTSZFR);
        // A changed number shows that picture of the current medium at once.
        const auto load = [this](int) {
            if (!FBinder.Loading())
                LoadFromSource();
        };
        FNUDBQAufnNr = b.Int({"NUDBQAufnNr", QStringLiteral("Aufnahme-Nr.:"), QString(), 1, 999999, 1, 0}, {}, load);
        FNUDBQBildNr = b.Int({"NUDBQBildNr", QStringLiteral("Bild-Nr.:"), QString(), 1, 999999, 1, 0}, {}, load);
    }
    FTSSerD = page("TSSerD", QStringLiteral("Seriendruck-Datei"));
    {
        auto* g = new QGridLayout(FTSSerD);
        g->addWidget(new QLabel(QStringLiteral("Dateiverz.:")), 0, 0);
        FTxtBQSerDVerz = new QLineEdit;
        FTxtBQSerDVerz->setObjectName(QStringLiteral("TxtBQSerDVerz"));
        FTxtBQSerDVerz->setReadOnly(true);
        g->addWidget(FTxtBQSerDVerz, 0, 1);
        QToolButton* folder = tool(FTSSerD, "BtnDQSerDVerzeichnis", QString());
        QToolButton* standard =
            tool(FTSSerD, "BtnBQSerDStandard", QStringLiteral("Zurücksetzen auf\r\nStandard-Verzeichnis"));
        g->addWidget(folder, 0, 2);
        g->addWidget(standard, 0, 3);
        g->addWidget(new QLabel(QStringLiteral("Aus Feld:")), 1, 0);
        FCBBQSerDFeld = new QComboBox;
        FCBBQSerDFeld->setObjectName(QStringLiteral("CBBQSerDFeld"));
        FCBBQSerDFeld->setEditable(true);
        g->addWidget(FCBBQSerDFeld, 1, 1, 1, 3);
        connect(folder, &QToolButton::clicked, this, [this] { SerialFolderClick(); });
        connect(standard, &QToolButton::clicked, this, [this] { SerialStandardClick(); });
        connect(FCBBQSerDFeld, &QComboBox::currentTextChanged, this, [this](const QString& text) {
            if (FBinder.Loading())
                return;
            FDataField = text;
            LoadFromSource();
        });
    }
    FTSZMT = page("TSZMT", QStringLiteral("Zandt's Bilder-Galerie"));
    {
        auto* g = new QGridLayout(FTSZMT);
        g->addWidget(new QLabel(QStringLiteral("Bild-Datei/-Name:")), 0, 0, 1, 2);
        FTxtBQZMT = new QLineEdit;
        FTxtBQZMT->setObjectName(QStringLiteral("TxtBQZMT"));
        FTxtBQZMT->setReadOnly(true);
        g->addWidget(FTxtBQZMT, 1, 0);
        QToolButton* gallery = tool(FTSZMT, "BtnZMTDatei", QString());
        g->addWidget(gallery, 1, 1);
        connect(gallery, &QToolButton::clicked, this, [this] { GalleryClick(); });
    }
    FPCBildQuelle->setTabVisible(FPCBildQuelle->indexOf(FTSZFR), false);
    FPCBildQuelle->setTabVisible(FPCBildQuelle->indexOf(FTSSerD), false);
}

void TDlgBilder::BuildFormatArea(QWidget* parent)
{
    auto* v = new QVBoxLayout(parent);
    v->setContentsMargins(0, 0, 0, 0);
    auto* format = new QGroupBox(QStringLiteral("Bildformat: "), parent);
    format->setObjectName(QStringLiteral("RGBildFormat"));
    auto* fv = new QVBoxLayout(format);
    auto* group = new QButtonGroup(this);
    for (int mode = 0; mode < 5; ++mode) {
        FRBFormat[mode] = new QRadioButton(FitModeCaption(mode), format);
        FRBFormat[mode]->setObjectName(QStringLiteral("RGBildFormat%1").arg(mode));
        group->addButton(FRBFormat[mode], mode);
        fv->addWidget(FRBFormat[mode]);
    }
    v->addWidget(format);

    FGBKeinBild = new QGroupBox(QStringLiteral("Wenn kein Bild gefunden wird ... "), parent);
    FGBKeinBild->setObjectName(QStringLiteral("GBKeinBild"));
    auto* kv = new QGridLayout(FGBKeinBild);
    FRBFuellen = new QRadioButton(QStringLiteral("... Fläche füllen: "), FGBKeinBild);
    FRBFuellen->setObjectName(QStringLiteral("RBFuellen"));
    FRBNichts = new QRadioButton(QStringLiteral("... nichts ausgeben."), FGBKeinBild);
    FRBNichts->setObjectName(QStringLiteral("RBNichts"));
    FCBFuellung = new TZanColorBox(FGBKeinBild);
    FCBFuellung->setObjectName(QStringLiteral("CBFuellung"));
    FCBFuellung->OnBtnClick = ColorChooser();
    kv->addWidget(FRBFuellen, 0, 0);
    kv->addWidget(FCBFuellung, 0, 1);
    kv->addWidget(FRBNichts, 1, 0, 1, 2);
    v->addWidget(FGBKeinBild);
    connect(FRBFuellen, &QRadioButton::toggled, this, [this] { FCBFuellung->SetEnabled(FRBFuellen->isChecked()); });

    FGBRahmen = new QGroupBox(QStringLiteral("Rahmen: "), parent);
    FGBRahmen->setObjectName(QStringLiteral("GBRahmen"));
    auto* rv = new QVBoxLayout(FGBRahmen);
    FRBRahmenOhne = new QRadioButton(QStringLiteral("Ohne Rahmen"), FGBRahmen);
    FRBRahmenOhne->setObjectName(QStringLiteral("RBRahmenOhne"));
    FRBRahmenMit = new QRadioButton(QStringLiteral("Mit Rahmen:"), FGBRahmen);
    FRBRahmenMit->setObjectName(QStringLiteral("RBRahmenMit"));
    rv->addWidget(FRBRahmenOhne);
    rv->addWidget(FRBRahmenMit);
    FPnRahmen = new QWidget(FGBRahmen);
    FPnRahmen->setObjectName(QStringLiteral("PnRahmen"));
    TPageBuilder b(FBinder, FPnRahmen);
    FFIRahmenDicke = b.Float({"FIRahmenDicke", QStringLiteral("Dicke: "), QStringLiteral("mm"), 0, 30.0, 1, 1});
    FCBRahmenFarbe = b.Color("CBRahmenFarbe", QStringLiteral("Farbe:"));
    rv->addWidget(FPnRahmen);
    v->addWidget(FGBRahmen);
    connect(FRBRahmenMit, &QRadioButton::toggled, this, [this] { FPnRahmen->setEnabled(FRBRahmenMit->isChecked()); });
}

QSlider* TDlgBilder::Bar(QWidget* parent, const char* name, int min, int max, std::function<void(int)> endOfScroll)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(min, max);
    // The end of a scroll: the handle let go, or a step by key or click.
    auto end = [this, bar, endOfScroll] {
        if (!FBinder.Loading())
            endOfScroll(bar->value());
    };
    connect(bar, &QSlider::sliderReleased, this, end);
    connect(bar, &QSlider::valueChanged, this, [bar, end] {
        if (!bar->isSliderDown())
            end();
    });
    return bar;
}

void TDlgBilder::BuildPreviewPages()
{
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        FPCBild->addTab(w, caption);
        return w;
    };
    QWidget* preview = page("TSVorschau", QStringLiteral("Vorschau"));
    FPBVorschauBild = NewPictureBox("PBVorschauBild", preview);
    (new QVBoxLayout(preview))->addWidget(FPBVorschauBild);
    FPBVorschauBild->OnPaint = [this](QPainter& p) {
        const QImage shown = TransparentPreview();
        if (shown.isNull()) {
            ShowPictureInPaintBox(p, DeviceSize(p), nullptr, nullptr);
        } else {
            const TGPBitmap bitmap(shown);
            ShowPictureInPaintBox(p, DeviceSize(p), &bitmap, nullptr);
        }
    };
    BuildTransparentPage(page("TSTransparent", QStringLiteral("Transparent")));
    BuildEffectPage(page("TSEffekte", QStringLiteral("Effekte")));
    BuildColourPage(page("TSFarbe", QStringLiteral("Farbe/Helligk./Kontrast")));
    BuildOriginalPage(page("TSOriginal", QStringLiteral("Original-Bild")));
    FPCBild->setCurrentIndex(FPCBild->count() - 1);
}

void TDlgBilder::BuildColourPage(QWidget* page)
{
    auto* g = new QGridLayout(page);
    FGBFarbanteile = new QGroupBox(QStringLiteral("Farb-Anteile:"), page);
    FGBFarbanteile->setObjectName(QStringLiteral("GBFarbanteile"));
    auto* fg = new QGridLayout(FGBFarbanteile);
    auto colourBar = [this](QWidget* parent, QGridLayout* grid, int row, const char* name, const QString& caption,
                            int* value) {
        grid->addWidget(new QLabel(caption, parent), row, 0);
        QSlider* bar = Bar(parent, name, -100, 100, [this, value](int position) {
            *value = position * 256 / 100;
            RebuildWorkBitmap();
        });
        grid->addWidget(bar, row, 1);
        return bar;
    };
    FTBRot = colourBar(FGBFarbanteile, fg, 0, "TBRot", QStringLiteral("Rot:"), &FRed);
    FTBGruen = colourBar(FGBFarbanteile, fg, 1, "TBGruen", QStringLiteral("Grün:"), &FGreen);
    FTBBlau = colourBar(FGBFarbanteile, fg, 2, "TBBlau", QStringLiteral("Blau:"), &FBlue);
    g->addWidget(FGBFarbanteile, 0, 0, 1, 2);
    FTBHelligkeit = colourBar(page, g, 1, "TBHelligkeit", QStringLiteral("Helligkeit:"), &FBrightness);
    FTBKontrast = colourBar(page, g, 2, "TBKontrast", QStringLiteral("Kontrast:"), &FContrast);
    g->addWidget(new QLabel(QStringLiteral("Sättigung:"), page), 3, 0);
    FTBSaettigung = Bar(page, "TBSaettigung", -100, 100, [this](int position) {
        FSaturation = (position + 100) * 256 / 100;
        RebuildWorkBitmap();
    });
    g->addWidget(FTBSaettigung, 3, 1);
    FCBGraustufen = new QCheckBox(QStringLiteral("Bild in Graustufen"), page);
    FCBGraustufen->setObjectName(QStringLiteral("CBGraustufen"));
    g->addWidget(FCBGraustufen, 4, 0, 1, 2);
    connect(FCBGraustufen, &QCheckBox::toggled, this, [this](bool on) {
        if (FBinder.Loading())
            return;
        FGrey = on;
        FGBFarbanteile->setEnabled(!on);
        RebuildWorkBitmap();
    });
    auto* reset = new QPushButton(QStringLiteral("&Originalwerte"), page);
    reset->setObjectName(QStringLiteral("BtnReset"));
    reset->setToolTip(QStringLiteral("Setzt alle Einstellungen auf\r\ndie Standard-Werte zurück"));
    g->addWidget(reset, 5, 0);
    connect(reset, &QPushButton::clicked, this, [this] { ResetClick(); });
    FPBFarbeBild = NewPictureBox("PBFarbeBild", page);
    g->addWidget(FPBFarbeBild, 6, 0, 1, 2);
    g->setRowStretch(6, 1);
    FPBFarbeBild->OnPaint = [this](QPainter& p) { ShowPictureInPaintBox(p, DeviceSize(p), FWork.get(), nullptr); };
}

void TDlgBilder::BuildEffectPage(QWidget* page)
{
    auto* g = new QGridLayout(page);
    FCBBildEffekt = new QComboBox(page);
    FCBBildEffekt->setObjectName(QStringLiteral("CBBildEffekt"));
    for (int effect = 0; effect <= 14; ++effect)
        FCBBildEffekt->addItem(PictureEffectCaption(effect));
    g->addWidget(FCBBildEffekt, 0, 0, 1, 2);
    FPnEffektStaerke = new QWidget(page);
    FPnEffektStaerke->setObjectName(QStringLiteral("PnEffektStaerke"));
    TPageBuilder s(FBinder, FPnEffektStaerke);
    FIIEffektStaerke = s.Int({"IIEffektStaerke", QStringLiteral("Effekt-Stärke:"), QString(), 0, 100, 1, 0});
    connect(FIIEffektStaerke, &TCustomInput::OnChangeValue, this, [this] {
        if (FBinder.Loading())
            return;
        FStrength = FIIEffektStaerke->Value();
        RebuildWorkBitmap();
    });
    g->addWidget(FPnEffektStaerke, 1, 0, 1, 2);
    connect(FCBBildEffekt, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (FBinder.Loading())
            return;
        FEffect = std::max(0, index);
        FPnEffektStaerke->setEnabled(FEffect != 0 && FEffect != 3);
        RebuildWorkBitmap();
    });
    g->addWidget(new QLabel(QStringLiteral("Deckungsgrad\r\ndes gesamten Bildes:"), page), 2, 0);
    FTBDeckungsgrad = Bar(page, "TBDeckungsgrad", 0, 100, [this](int position) {
        {
            TLoadingScope loading(FBinder.LoadingFlag());
            FIIDeckungsgrad->SetValue(position);
        }
        FOpacity = position * 255 / 100;
        RebuildWorkBitmap();
    });
    g->addWidget(FTBDeckungsgrad, 2, 1);
    TPageBuilder d(FBinder, new QWidget(page));
    FIIDeckungsgrad = d.Int({"IIDeckungsgrad", QString(), QStringLiteral("%"), 0, 100, 1, 0});
    g->addWidget(d.Container(), 3, 1);
    connect(FIIDeckungsgrad, &TCustomInput::OnChangeValue, this, [this] {
        if (!FBinder.Loading())
            FTBDeckungsgrad->setValue(FIIDeckungsgrad->Value());
    });
    FPBEffektBild = NewPictureBox("PBEffektBild", page);
    g->addWidget(FPBEffektBild, 4, 0, 1, 2);
    g->setRowStretch(4, 1);
    FPBEffektBild->OnPaint = [this](QPainter& p) { ShowPictureInPaintBox(p, DeviceSize(p), FWork.get(), nullptr); };
}

// --- running ---------------------------------------------------------------------------------

void TDlgBilder::showEvent(QShowEvent* event)
{
    TModalForm::showEvent(event);
    UpdateViewSizes();
}

bool TDlgBilder::Run(TBild& picture, bool frameOptions)
{
    FTransZoom = 1;
    FOrgZoom = 1;
    FGBRahmen->setEnabled(frameOptions);
    FStartKind = picture.SourceKind;
    FLastWriteBack = wbNone;
    LoadValues(picture);
    UpdateClipboardButton();
    BuildScannerMenu();
    RebuildWorkBitmap();
    FReplaced = false;
    FShown = true;
    const int result = ShowModalForm(*this);
    FShown = false;
    if (FPipette)
        EndPipette(false);
    if (TwainScanner)
        TwainScanner->OnTransferDone = nullptr;
    if (result == 6)
        StoreValues(picture);
    FPicture.reset();
    FWork.reset();
    FGalleryData.clear();
    return result == 6;
}

void TDlgBilder::LoadValues(TBild& picture)
{
    TLoadingScope loading(FBinder.LoadingFlag());
    FSourceKind = picture.SourceKind;
    FHasGalleryData = false;
    if (picture.SourceKind == psGallery) {
        FFolder.clear();
        FName.clear();
        FTopic = picture.Folder;
        FGalleryName = picture.FileName;
        if (picture.MemBild) {
            FGalleryData = picture.MemBild->Data();
            FHasGalleryData = true;
        }
    } else {
        FFolder = picture.Folder;
        FName = picture.FileName;
        FTopic.clear();
        FGalleryName.clear();
    }
    FStoreData = picture.StoreData;
    FGrey = picture.Grey;
    FRed = picture.RedOffset;
    FGreen = picture.GreenOffset;
    FBlue = picture.BlueOffset;
    FBrightness = picture.Brightness;
    FContrast = picture.Contrast;
    FSaturation = picture.Saturation;
    FEffect = picture.Effect;
    FStrength = picture.EffectStrength;
    FNewPicture = false;
    std::unique_ptr<TGPBitmap> decoded = GetDecodedPicture(picture);
    FPicture = decoded && decoded->GetWidth() > 0 ? std::move(decoded) : nullptr;

    FCBGraustufen->setChecked(FGrey);
    FGBFarbanteile->setEnabled(!FGrey);
    FTBRot->setValue(FRed * 100 / 256);
    FTBGruen->setValue(FGreen * 100 / 256);
    FTBBlau->setValue(FBlue * 100 / 256);
    FTBHelligkeit->setValue(FBrightness * 100 / 256);
    FTBKontrast->setValue(FContrast * 100 / 256);
    FTBSaettigung->setValue(FSaturation * 100 / 256 - 100);
    FCBBildEffekt->setCurrentIndex(FEffect <= 14 ? FEffect : 0);
    FIIEffektStaerke->SetValue(FStrength);
    FPnEffektStaerke->setEnabled(FEffect != 0 && FEffect != 3);

    // The home video page while a home video database is connected, with the picture's numbers.
    const bool homeVideo = HomeVideoConnected();
    FPCBildQuelle->setTabVisible(FPCBildQuelle->indexOf(FTSZFR), homeVideo);
    if (homeVideo) {
        FNUDBQAufnNr->SetValue(std::max(1, picture.RecordingNo));
        FNUDBQBildNr->SetValue(std::max(1, picture.PictureNo));
    }
    FGBKeinBild->setVisible(true);
    FDataField = picture.DataField;
    FDataFolder = picture.DataFolder;
    FTxtBQSerDVerz->setText(ShownFolder());
    if (SeriendruckInfo && SeriendruckInfo->GetFieldCount() > 0) {
        FCBBQSerDFeld->clear();
        FCBBQSerDFeld->addItems(SeriendruckInfo->GetFieldNames());
        FPCBildQuelle->setTabVisible(FPCBildQuelle->indexOf(FTSSerD), true);
    }
    FCBBQSerDFeld->setEditText(FDataField);
    QWidget* sourcePage = FTSDatei;
    if (FSourceKind == psDataField) {
        // A picture taken from a data field keeps its page (and with it its link to the field)
        // also while no data source with fields is loaded.
        FPCBildQuelle->setTabVisible(FPCBildQuelle->indexOf(FTSSerD), true);
        sourcePage = FTSSerD;
    }
    if (FSourceKind == psDatabase && homeVideo)
        sourcePage = FTSZFR;
    else if (FSourceKind == psGallery)
        sourcePage = FTSZMT;
    FPCBildQuelle->setCurrentWidget(sourcePage);
    FGBKeinBild->setEnabled(FSourceKind == psDatabase || FSourceKind == psDataField);
    if (FSourceKind == psGallery) {
        FTxtBQDatei->clear();
        FTxtBQZMT->setText(FTopic + QStringLiteral(": ") + FGalleryName);
    } else {
        FTxtBQDatei->setText(FFolder + FName);
        FTxtBQZMT->clear();
    }

    (picture.FillMissing ? FRBFuellen : FRBNichts)->setChecked(true);
    FCBFuellung->SetARGB(ColorToARGB(picture.MissingColor));
    FCBFuellung->SetEnabled(picture.FillMissing);
    if (picture.FitMode < 5)
        FRBFormat[picture.FitMode]->setChecked(true);
    (picture.Framed ? FRBRahmenMit : FRBRahmenOhne)->setChecked(true);
    FFIRahmenDicke->SetValue(picture.FrameWidth / 10.0);
    FCBRahmenFarbe->SetARGB(ColorToARGB(picture.FrameColor));
    FPnRahmen->setEnabled(picture.Framed);
    (picture.WholePicture ? FRBBildKomplett : FRBBildAusschnitt)->setChecked(true);
    const TRect& crop = picture.CropRect;
    const bool emptyCrop = crop.Right <= crop.Left || crop.Bottom <= crop.Top;
    FCrop = !emptyCrop || !FPicture ? crop : Rect(0, 0, int(FPicture->GetWidth()), int(FPicture->GetHeight()));

    FTransparent = picture.Transparent;
    FAutoTrans = picture.AutoTransColor;
    FTransColor = picture.TransColor;
    FThreshold = picture.TransTolerance;
    FCBTransparent->setChecked(FTransparent);
    FPnTransparent->setEnabled(FTransparent);
    (FAutoTrans ? FRBTransAuto : FRBTransFarbe)->setChecked(true);
    FCBTransFarbe->SetARGB(FTransColor);
    FPnTransFarbe->setEnabled(FTransparent && !FAutoTrans);
    FTBSchwelle->setValue(FThreshold);
    FIISchwelle->SetValue(FThreshold);

    FOpacity = picture.MaxAlpha;
    const int percent = int(std::lround(FOpacity / 255.0 * 100));
    FTBDeckungsgrad->setValue(percent);
    FIIDeckungsgrad->SetValue(percent);
    FTxtTransZoom->setText(QStringLiteral("%1 x").arg(FTransZoom));
    FTxtOrgZoom->setText(QStringLiteral("%1 x").arg(FOrgZoom));
    UpdateViewSizes();
}

void TDlgBilder::StoreValues(TBild& picture)
{
    if (HomeVideoConnected()) {
        picture.RecordingNo = FNUDBQAufnNr->Value();
        picture.PictureNo = FNUDBQBildNr->Value();
    }
    picture.DataField = FDataField;
    picture.DataFolder = FDataFolder;
    picture.SourceKind = std::uint8_t(SourcePageKind());
    if (picture.SourceKind == psGallery) {
        picture.Folder = FTopic;
        picture.FileName = FGalleryName;
    } else {
        picture.Folder = FFolder;
        picture.FileName = FName;
    }
    picture.StoreData = FStoreData;
    picture.Grey = FGrey;
    picture.RedOffset = FRed;
    picture.GreenOffset = FGreen;
    picture.BlueOffset = FBlue;
    picture.Brightness = FBrightness;
    picture.Contrast = FContrast;
    picture.Saturation = FSaturation;
    picture.Effect = std::uint8_t(FEffect);
    picture.EffectStrength = FStrength;
    for (int mode = 0; mode < 5; ++mode)
        if (FRBFormat[mode]->isChecked())
            picture.FitMode = std::uint8_t(mode);
    picture.Framed = FRBRahmenMit->isChecked();
    picture.FrameWidth = float(std::nearbyint(FFIRahmenDicke->Value() * 10));
    picture.FrameColor = ARGBToColor(FCBRahmenFarbe->GetARGB());
    picture.FillMissing = FRBFuellen->isChecked();
    picture.MissingColor = ARGBToColor(FCBFuellung->GetARGB());
    picture.WholePicture = FRBBildKomplett->isChecked();
    picture.CropRect = FCrop;
    picture.Transparent = FTransparent;
    picture.AutoTransColor = FAutoTrans;
    picture.TransColor = FTransColor;
    picture.TransTolerance = FThreshold;
    picture.MaxAlpha = FOpacity;

    if (picture.SourceKind == psGallery && FHasGalleryData) {
        picture.SetStream(&FGalleryData);
        FLastWriteBack = wbGallery;
    } else if (FReplaced) {
        picture.SetImage(FPicture.get());
        FLastWriteBack = wbSetImage;
    } else if (FNewPicture || picture.SourceKind != FStartKind) {
        picture.Reload(false);
        FLastWriteBack = wbReload;
    } else {
        picture.UpdateRenderEntry();
        picture.ApplyEffects();
        FLastWriteBack = wbApplyEffects;
    }
}

bool TDlgBilder::HomeVideoConnected()
{
    return DataSourceFlags.ZFR4Connected || DataSourceFlags.ZFR5Connected;
}

int TDlgBilder::SourcePageKind() const
{
    QWidget* page = FPCBildQuelle->currentWidget();
    if (page == FTSZFR)
        return psDatabase;
    if (page == FTSSerD)
        return psDataField;
    if (page == FTSZMT)
        return psGallery;
    return psFile;
}

// --- the working bitmap ----------------------------------------------------------------------

void TDlgBilder::RebuildWorkBitmap()
{
    FWork.reset();
    if (FPicture) {
        ++FBuilds;
        FMatrix = TGPColorMatrix();
        FMatrix.SetGreyscale(FGrey);
        if (!FGrey)
            FMatrix.SetColorOffsets(FRed / 255.0f, FGreen / 255.0f, FBlue / 255.0f);
        FMatrix.SetBrightness(FBrightness / 255.0f);
        FMatrix.SetSaturation(FSaturation / 255.0f);
        const bool whole = FRBBildKomplett->isChecked();
        TGPRect source{0, 0, int(FPicture->GetWidth()), int(FPicture->GetHeight())};
        if (!whole) {
            // Clipped to the picture, as the renderer does.
            const int left = std::clamp(FCrop.Left, 0, source.Width);
            const int top = std::clamp(FCrop.Top, 0, source.Height);
            const int right = std::clamp(FCrop.Right, left, source.Width);
            const int bottom = std::clamp(FCrop.Bottom, top, source.Height);
            if (right > left && bottom > top)
                source = TGPRect{left, top, right - left, bottom - top};
        }
        FWork = ApplyMatrix(*FPicture, source, FMatrix.Result, FContrast);
        if (FWork) {
            const int page = FPCBild->currentIndex();
            if (FEffect != 0 && page <= 2)
                ApplyPictureEffect(FEffect, *FWork, FStrength);
            if (FOpacity < 255)
                LimitBitmapAlpha(FWork.get(), std::uint8_t(std::max(0, FOpacity)));
        }
    }
    UpdateViews();
}

QImage TDlgBilder::TransparentPreview() const
{
    if (!FWork)
        return QImage();
    QImage image = FWork->Image().convertToFormat(QImage::Format_ARGB32);
    if (!FTransparent || FPipette || image.isNull())
        return image;
    const ARGB key = FAutoTrans ? ARGB(image.pixel(0, image.height() - 1)) : FTransColor;
    ARGB dark = 0, light = 0;
    ShadeColors(key, FThreshold, dark, light);
    auto inside = [](ARGB c, ARGB lo, ARGB hi, int shift) {
        const int v = int((c >> shift) & 0xFF);
        return v >= int((lo >> shift) & 0xFF) && v <= int((hi >> shift) & 0xFF);
    };
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (inside(row[x], dark, light, 16) && inside(row[x], dark, light, 8) && inside(row[x], dark, light, 0))
                row[x] = 0;
    }
    return image;
}

void TDlgBilder::UpdateViews()
{
    for (TPaintBox* view : {FPBVorschauBild, FPBTransparentBild, FPBEffektBild, FPBFarbeBild, FPBOriginalBild})
        view->update();
}

void TDlgBilder::UpdateViewSizes()
{
    if (!FSBOriginalBild)
        return;
    const QSize viewport = FSBOriginalBild->viewport()->size() - QSize(6, 6);
    FPBOriginalBild->resize(std::max(1, viewport.width() * FOrgZoom), std::max(1, viewport.height() * FOrgZoom));
    const int w = FPicture ? int(FPicture->GetWidth()) : 0;
    const int h = FPicture ? int(FPicture->GetHeight()) : 0;
    FPBTransparentBild->resize(w * FTransZoom + 4, h * FTransZoom + 4);
}
