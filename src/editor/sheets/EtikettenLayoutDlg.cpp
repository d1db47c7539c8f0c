#include "editor/sheets/EtikettenLayoutDlg.h"

#include "base/ExtDlg.h"
#include "base/Zentral.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "editor/sheets/GapCaption.h"
#include "editor/sheets/SheetDlgTools.h"
#include "editor/sheets/SheetPreview.h"
#include "document/EtikettenPool.h"
#include "editor/print/ZanPrinters.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

double Mm(double tenths)
{
    return tenths / 10;
}

double Value(const TCustomInput* input)
{
    if (auto* f = qobject_cast<const TFloatInput*>(input))
        return f->Value();
    return qobject_cast<const TIntInput*>(input)->Value();
}

// The end of a job, also when the drawing failed.
class TJobEnd {
public:
    explicit TJobEnd(TPrinter& printer) : FPrinter(printer) {}
    ~TJobEnd()
    {
        if (!FPrinter.Printing())
            return;
        try {
            FPrinter.EndDoc();
        } catch (const std::exception&) {
            // The job is over either way; the first error is the one reported.
        }
    }

private:
    TPrinter& FPrinter;
};

} // namespace

TDlgEtikettenLayout::TDlgEtikettenLayout(TEtikettenBlatt& sheet, bool isNew, bool maintenance, QWidget* parent)
    : TModalForm(parent), FBlatt(sheet)
{
    setObjectName(QStringLiteral("DlgEtikettenLayout"));
    BuildControls(maintenance);
    SheetToControls();
    setWindowTitle(isNew ? QStringLiteral("Etikettenblatt-Layout definieren:")
                         : QStringLiteral("Etikettenblatt-Layout ändern:"));
    FChanged = false;
}

TDlgEtikettenLayout::~TDlgEtikettenLayout() = default;

// ---------------------------------------------------------------------------------------------
// Building the form

TFloatInput* TDlgEtikettenLayout::NewFloat(const char* name, double min, double max, int precision, int tag)
{
    TFloatInput* input = NewFloatInput(this, name, min, max, 0.1, precision);
    WatchInput(input, tag);
    return input;
}

TIntInput* TDlgEtikettenLayout::NewInt(const char* name, int min, int max)
{
    TIntInput* input = NewIntInput(this, name, min, max);
    WatchInput(input, 0);
    return input;
}

void TDlgEtikettenLayout::WatchInput(TCustomInput* input, int tag)
{
    FTags.insert(input, tag);
    connect(input, &TCustomInput::OnEnter, this, [this, input] {
        if (const int t = FTags.value(input)) {
            FActiveDimension = t;
            Redraw();
        }
    });
    connect(input, &TCustomInput::OnExit, this, [this] {
        FActiveDimension = 0;
        Redraw();
    });
    connect(input, &TCustomInput::OnChangeValue, this, [this, input] { InputChanged(input); });
}

void TDlgEtikettenLayout::BuildControls(bool maintenance)
{
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Etiketten-Typ:"), this));
    FCBEtikettenTyp = new TDataComboBox(this);
    FCBEtikettenTyp->setObjectName(QStringLiteral("CBEtikettenTyp"));
    FCBEtikettenTyp->SetStyle(csDropDownList);
    connect(FCBEtikettenTyp, &TMyComboBox::OnSelect, this, [this] { ShapeChosen(); });
    typeRow->addWidget(FCBEtikettenTyp, 1);
    left->addLayout(typeRow);
    left->addWidget(BuildPageGroup());
    left->addWidget(BuildLabelGroup(maintenance));
    left->addWidget(BuildSecondGroup());
    FCBStdEtikett = new TMyCheckBox(QStringLiteral("Standard-Etikett"), this);
    FCBStdEtikett->setObjectName(QStringLiteral("CBStdEtikett"));
    FCBStdEtikett->setVisible(maintenance);
    connect(FCBStdEtikett, &TMyCheckBox::OnClick, this, [this] { Edited(); });
    left->addWidget(FCBStdEtikett);
    left->addStretch(1);
    top->addLayout(left);

    FPreview = new TSheetPreview(this);
    FPreview->setObjectName(QStringLiteral("Preview"));
    FPreview->SetUnitsPerMM(10);
    FPreview->setMinimumSize(340, 420);
    FPreview->OnPaint = [this](QPainter& painter) {
        const TEditorGeometry g = Geometry();
        DrawEditorLabels(painter, g, false);
        if (FActiveDimension)
            DrawEditorDimension(painter, g, FActiveDimension);
    };
    top->addWidget(FPreview, 1);

    auto* buttons = new QHBoxLayout;
    FBtnTestdruck = NewSheetButton(this, "BtnTestdruck", QStringLiteral("&Testdruck"), bkPrinter);
    FBtnTestdruck->setToolTip(QStringLiteral("Gibt ein Testseite auf den gewählten Drucker aus."));
    connect(FBtnTestdruck, &QPushButton::clicked, this, [this] { TestPrint(); });
    buttons->addWidget(FBtnTestdruck);
    buttons->addStretch(1);
    FBtnUebernehmen = NewSheetButton(this, "BtnUebernehmen", QStringLiteral("&Übernehmen"), bkOK);
    // The button decides itself whether the dialog closes as accepted or as cancelled.
    FBtnUebernehmen->SetModalResult(mrNone);
    connect(FBtnUebernehmen, &QPushButton::clicked, this, [this] { Apply(); });
    FBtnVerwerfen = NewSheetButton(this, "BtnVerwerfen", QStringLiteral("&Verwerfen"), bkCancel);
    buttons->addWidget(FBtnUebernehmen);
    buttons->addWidget(FBtnVerwerfen);
    buttons->addWidget(NewSheetButton(this, "BtnHilfe", QStringLiteral("&Hilfe"), bkHelp));

    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(buttons);
}

QWidget* TDlgEtikettenLayout::BuildPageGroup()
{
    auto* group = new TZanGroupBox(QStringLiteral("Seitenformat: "), this);
    auto* grid = new QGridLayout(group);
    FRBFormFrei = new TMyRadioButton(QStringLiteral("Freies Format:"), group);
    FRBFormDinA4 = new TMyRadioButton(QStringLiteral("DIN A4"), group);
    FRBFormDinA5 = new TMyRadioButton(QStringLiteral("DIN A5"), group);
    FRBFormEndlos = new TMyRadioButton(QStringLiteral("Endlos"), group);
    const std::pair<TMyRadioButton*, int> papers[] = {
        {FRBFormFrei, paFrei}, {FRBFormDinA4, paA4}, {FRBFormDinA5, paA5}, {FRBFormEndlos, paEndlos}};
    const char* const names[] = {"RBFormFrei", "RBFormDinA4", "RBFormDinA5", "RBFormEndlos"};
    int i = 0;
    for (const auto& [button, kind] : papers) {
        button->setObjectName(QLatin1String(names[i++]));
        connect(button, &TMyRadioButton::OnClick, this, [this, kind = kind] {
            if (!FLoading)
                PaperChosen(kind);
        });
    }
    FISeitenHoehe = NewFloat("FISeitenHoehe", 0, 297, 1, 1);
    FISeitenBreite = NewFloat("FISeitenBreite", 0, 297, 1, 2);
    grid->addWidget(FRBFormFrei, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Höhe:"), group), 0, 1);
    grid->addWidget(FISeitenHoehe, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Breite:"), group), 0, 3);
    grid->addWidget(FISeitenBreite, 0, 4);
    grid->addWidget(FRBFormDinA4, 1, 0);
    grid->addWidget(FRBFormDinA5, 2, 0);
    grid->addWidget(FRBFormEndlos, 3, 0);
    FRGOrientierung = new TMyRadioGroup(group);
    FRGOrientierung->setObjectName(QStringLiteral("RGOrientierung"));
    FRGOrientierung->setTitle(QStringLiteral("Seiten-Orientierung: "));
    FRGOrientierung->SetItems({QStringLiteral("Normal"), QStringLiteral("-90° gedreht")});
    FRGOrientierung->setMinimumHeight(64);
    connect(FRGOrientierung, &TMyRadioGroup::OnClick, this, [this] {
        if (FLoading)
            return;
        UpdatePreviewSize();
        Edited();
    });
    grid->addWidget(FRGOrientierung, 1, 1, 3, 4);
    return group;
}

QWidget* TDlgEtikettenLayout::BuildLabelGroup(bool maintenance)
{
    FGBEtiketten = new TZanGroupBox(QStringLiteral("Etiketten: "), this);
    auto* grid = new QGridLayout(FGBEtiketten);
    FLHoehe1 = new QLabel(QStringLiteral("Höhe:"), FGBEtiketten);
    FLBreite1 = new QLabel(QStringLiteral("Breite:"), FGBEtiketten);
    FIHoehe1 = NewFloat("FIHoehe1", 5, 297, 2, 3);
    FIBreite1 = NewFloat("FIBreite1", 5, 297, 2, 4);
    FIRandLinks1 = NewFloat("FIRandLinks1", 0, 297, 2, 5);
    FIRandOben1 = NewFloat("FIRandOben1", 0, 297, 2, 6);
    FIISpalten1 = NewInt("IISpalten1", 1, 99);
    FISpAbst1 = NewFloat("FISpAbst1", 0, 200, 2, 7);
    FIIReihen1 = NewInt("IIReihen1", 1, 99);
    FIReiAbst1 = NewFloat("FIReiAbst1", 0, 200, 2, 8);
    grid->addWidget(FLHoehe1, 0, 0);
    grid->addWidget(FIHoehe1, 0, 1);
    grid->addWidget(FLBreite1, 0, 2);
    grid->addWidget(FIBreite1, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Rand links:"), FGBEtiketten), 1, 0);
    grid->addWidget(FIRandLinks1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Rand oben:"), FGBEtiketten), 1, 2);
    grid->addWidget(FIRandOben1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Spalten:"), FGBEtiketten), 2, 0);
    grid->addWidget(FIISpalten1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("horiz. Abstand:"), FGBEtiketten), 2, 2);
    grid->addWidget(FISpAbst1, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Reihen:"), FGBEtiketten), 3, 0);
    grid->addWidget(FIIReihen1, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("vert. Abstand:"), FGBEtiketten), 3, 2);
    grid->addWidget(FIReiAbst1, 3, 3);

    auto* helpers = new QHBoxLayout;
    FBtnAutoGroesse =
        NewSheetButton(FGBEtiketten, "BtnAutoGroesse", QStringLiteral("Etiketten-Größe automatisch ermitteln"));
    connect(FBtnAutoGroesse, &QPushButton::clicked, this, [this] { AutoSize(); });
    FBtnZentrieren = NewSheetButton(FGBEtiketten, "BtnZentrieren", QStringLiteral("Zentrieren"));
    FBtnZentrieren->setVisible(maintenance);
    connect(FBtnZentrieren, &QPushButton::clicked, this, [this] { CentreLabels(); });
    helpers->addWidget(FBtnAutoGroesse);
    helpers->addWidget(FBtnZentrieren);
    helpers->addStretch(1);
    grid->addLayout(helpers, 4, 0, 1, 4);
    grid->addWidget(BuildSpecialPanel(), 5, 0, 1, 4);
    return FGBEtiketten;
}

QWidget* TDlgEtikettenLayout::BuildSpecialPanel()
{
    FPCSpecial = new QStackedWidget(FGBEtiketten);
    FPCSpecial->setObjectName(QStringLiteral("PCSpecial"));

    FPageRundeEti = new QWidget(FPCSpecial);
    FPageRundeEti->setObjectName(QStringLiteral("RundeEti"));
    auto* round = new QVBoxLayout(FPageRundeEti);
    FIInnenKreis = NewFloat("FIInnenKreis", 0, 200, 2, 16);
    FIInnenKreis->SetAutoRange(true);
    FIInnenKreis->OnRangeError = nullptr; // corrects itself
    FInnenKreisCaption = new TGapCaption(QStringLiteral("Durchmesser des Innenkreises:                       mm"),
                                         FIInnenKreis, FPageRundeEti);
    round->addWidget(FInnenKreisCaption);
    auto* staggerRow = new QHBoxLayout;
    FLVersatz = new QLabel(QStringLiteral("Versatz:"), FPageRundeEti);
    FCBVersatz = new TMyComboBox(FPageRundeEti);
    FCBVersatz->setObjectName(QStringLiteral("CBVersatz"));
    FCBVersatz->SetStyle(csDropDownList);
    FCBVersatz->addItems({QStringLiteral("Kein Versatz"), QStringLiteral("Jede 2. Spalte ist versetzt"),
                          QStringLiteral("Jede 2. Reihe ist versetzt")});
    connect(FCBVersatz, &TMyComboBox::OnSelect, this, [this] {
        FPnVersatz->SetEnabled(FCBVersatz->currentIndex() > 0);
        Edited();
    });
    staggerRow->addWidget(FLVersatz);
    staggerRow->addWidget(FCBVersatz, 1);
    round->addLayout(staggerRow);

    FPnVersatz = new TZanPanel(FPageRundeEti);
    FPnVersatz->setObjectName(QStringLiteral("PnVersatz"));
    FPnVersatz->SetBevelOuter(bvNone);
    auto* stagger = new QGridLayout(FPnVersatz);
    stagger->setContentsMargins(0, 0, 0, 0);
    FIVersRandL = NewFloat("FIVersRandL", 0, 200, 2, 17);
    FIVersRandO = NewFloat("FIVersRandO", 0, 200, 2, 18);
    auto* horzMiddle = NewSheetButton(FPnVersatz, "BtnHorzMittig", QStringLiteral("mittig"));
    auto* vertMiddle = NewSheetButton(FPnVersatz, "BtnVertMittig", QStringLiteral("mittig"));
    connect(horzMiddle, &QPushButton::clicked, this, [this] { CentreStaggerX(); });
    connect(vertMiddle, &QPushButton::clicked, this, [this] { CentreStaggerY(); });
    stagger->addWidget(new TGapCaption(QStringLiteral("Abstand vom linken Blattrand:                       mm"),
                                       FIVersRandL, FPnVersatz),
                       0, 0);
    stagger->addWidget(horzMiddle, 0, 1);
    stagger->addWidget(new TGapCaption(QStringLiteral("Abstand vom oberen Blattrand:                      mm"),
                                       FIVersRandO, FPnVersatz),
                       1, 0);
    stagger->addWidget(vertMiddle, 1, 1);
    FCBVersWeniger =
        new TMyCheckBox(QStringLiteral("In der versetzten Spalte/Reihe ist ein Etikett weniger"), FPnVersatz);
    FCBVersWeniger->setObjectName(QStringLiteral("CBVersWeniger"));
    connect(FCBVersWeniger, &TMyCheckBox::OnClick, this, [this] { Edited(); });
    stagger->addWidget(FCBVersWeniger, 2, 0, 1, 2);
    round->addWidget(FPnVersatz);
    FPCSpecial->addWidget(FPageRundeEti);

    FPageOrdnerEti = new QWidget(FPCSpecial);
    FPageOrdnerEti->setObjectName(QStringLiteral("OrdnerEti"));
    auto* folder = new QVBoxLayout(FPageOrdnerEti);
    FIGriffLoch = NewFloat("FIGriffLoch", 0, 100, 2, 19);
    auto* holeRow = new QHBoxLayout;
    holeRow->addWidget(new QLabel(QStringLiteral("Lages des Griffloches (vom unteren Rand):"), FPageOrdnerEti));
    holeRow->addWidget(FIGriffLoch);
    holeRow->addStretch(1);
    folder->addLayout(holeRow);
    auto* holeMiddle = NewSheetButton(FPageOrdnerEti, "BtnLochMittig", QStringLiteral("Griffloch vertikal zentrieren"));
    connect(holeMiddle, &QPushButton::clicked, this, [this] { CentreFingerHole(); });
    folder->addWidget(holeMiddle, 0, Qt::AlignLeft);
    folder->addStretch(1);
    FPCSpecial->addWidget(FPageOrdnerEti);
    return FPCSpecial;
}

QWidget* TDlgEtikettenLayout::BuildSecondGroup()
{
    FGBEtikett2 = new TZanGroupBox(QStringLiteral("2. Etiketten-Art: "), this);
    FGBEtikett2->setObjectName(QStringLiteral("GBEtikett2"));
    auto* grid = new QGridLayout(FGBEtikett2);
    FIHoehe2 = NewFloat("FIHoehe2", 5, 297, 2, 9);
    FIBreite2 = NewFloat("FIBreite2", 5, 297, 2, 10);
    FIRandLinks2 = NewFloat("FIRandLinks2", 0, 297, 2, 11);
    FIRandOben2 = NewFloat("FIRandOben2", 0, 297, 2, 12);
    FIISpalten2 = NewInt("IISpalten2", 1, 99);
    FISpAbst2 = NewFloat("FISpAbst2", 0, 200, 2, 13);
    FIIReihen2 = NewInt("IIReihen2", 1, 99);
    FIReiAbst2 = NewFloat("FIReiAbst2", 0, 200, 2, 14);
    const std::pair<const char*, QWidget*> cells[] = {
        {"Höhe:", FIHoehe2},         {"Breite:", FIBreite2},         {"Rand links:", FIRandLinks2},
        {"Rand oben:", FIRandOben2}, {"Spalten:", FIISpalten2},      {"horiz. Abstand:", FISpAbst2},
        {"Reihen:", FIIReihen2},     {"vert. Abstand:", FIReiAbst2},
    };
    int i = 0;
    for (const auto& [caption, input] : cells) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), FGBEtikett2), i / 2, (i % 2) * 2);
        grid->addWidget(input, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    return FGBEtikett2;
}

// ---------------------------------------------------------------------------------------------
// Sheet and controls

TEditorGeometry TDlgEtikettenLayout::Geometry() const
{
    TEditorGeometry g;
    g.Shape = FShapeType;
    g.Continuous = FContinuous;
    g.Turned = !FContinuous && FRGOrientierung->ItemIndex() == 1;
    g.PageWidth = FISeitenBreite->Value();
    g.PageHeight = FISeitenHoehe->Value();
    TEtikettenInfo& k = g.Kind1;
    k.Breite = float(FIBreite1->Value() * 10);
    k.Hoehe = ShapeIsCircle(FShapeType) ? k.Breite : float(FIHoehe1->Value() * 10);
    k.RandLinks = float(FIRandLinks1->Value() * 10);
    k.RandOben = float(FIRandOben1->Value() * 10);
    k.Spalten = FIISpalten1->Value();
    k.SpAbst = float(FISpAbst1->Value() * 10);
    k.Reihen = FIIReihen1->Value();
    k.ReiAbst = float(FIReiAbst1->Value() * 10);
    k.InnenKreis = float(FIInnenKreis->Value() * 10);
    k.GriffLoch = float(FIGriffLoch->Value() * 10);
    k.Versatz = std::uint8_t(std::max(0, FCBVersatz->currentIndex()));
    k.VersRandL = float(FIVersRandL->Value() * 10);
    k.VersRandO = float(FIVersRandO->Value() * 10);
    k.VersWeniger = FCBVersWeniger->Checked();
    g.ShowKind2 = ShapeHasTwoKinds(FShapeType);
    TEtikettenInfo& k2 = g.Kind2;
    k2.Breite = float(FIBreite2->Value() * 10);
    k2.Hoehe = float(FIHoehe2->Value() * 10);
    k2.RandLinks = float(FIRandLinks2->Value() * 10);
    k2.RandOben = float(FIRandOben2->Value() * 10);
    k2.Spalten = FIISpalten2->Value();
    k2.SpAbst = float(FISpAbst2->Value() * 10);
    k2.Reihen = FIIReihen2->Value();
    k2.ReiAbst = float(FIReiAbst2->Value() * 10);
    return g;
}

void TDlgEtikettenLayout::SheetToControls()
{
    FLoading = true;
    const TEtikettenBlatt& s = FBlatt;
    FShapeType = s.Form <= efLast ? int(s.Form) : int(efRechteck);
    TMyRadioButton* paper = s.PapierArt == paA4 ? FRBFormDinA4
        : s.PapierArt == paA5                   ? FRBFormDinA5
        : s.PapierArt == paEndlos               ? FRBFormEndlos
                                                : FRBFormFrei;
    paper->SetChecked(true);
    SetContinuous(s.PapierArt == paEndlos);
    FISeitenHoehe->SetValue(Mm(s.BlattHoehe));
    FISeitenBreite->SetValue(Mm(s.BlattBreite));
    FRGOrientierung->SetItemIndex(s.Querformat ? 1 : 0);
    FillShapeList();

    const TEtikettenInfo& k = *s.Etikett1;
    FIHoehe1->SetValue(Mm(k.Hoehe));
    FIBreite1->SetValue(Mm(k.Breite));
    FIRandLinks1->SetValue(Mm(k.RandLinks));
    FIRandOben1->SetValue(Mm(k.RandOben));
    FIISpalten1->SetValue(k.Spalten);
    FISpAbst1->SetValue(Mm(k.SpAbst));
    FIIReihen1->SetValue(k.Reihen);
    FIReiAbst1->SetValue(Mm(k.ReiAbst));
    FIInnenKreis->SetValue(Mm(k.InnenKreis));
    FCBVersatz->setCurrentIndex(std::min<int>(k.Versatz, 2));
    FPnVersatz->SetEnabled(k.Versatz != vaKeinVersatz);
    FIVersRandL->SetValue(Mm(k.VersRandL));
    FIVersRandO->SetValue(Mm(k.VersRandO));
    FCBVersWeniger->SetChecked(k.VersWeniger);
    FIGriffLoch->SetMax(Mm(k.Hoehe));
    FIGriffLoch->SetValue(Mm(k.GriffLoch));
    FCBStdEtikett->SetChecked(s.Herkunft == OriginStandard);

    const bool twoKinds = ShapeHasTwoKinds(FShapeType) && s.Etikett2;
    TEtikettenInfo second;
    second.Hoehe = second.Breite = second.RandOben = second.RandLinks = 100;
    second.Spalten = second.Reihen = 1;
    second.SpAbst = second.ReiAbst = 0;
    const TEtikettenInfo& k2 = twoKinds ? *s.Etikett2 : second;
    FIHoehe2->SetValue(Mm(k2.Hoehe));
    FIBreite2->SetValue(Mm(k2.Breite));
    FIRandLinks2->SetValue(Mm(k2.RandLinks));
    FIRandOben2->SetValue(Mm(k2.RandOben));
    FIISpalten2->SetValue(k2.Spalten);
    FISpAbst2->SetValue(Mm(k2.SpAbst));
    FIIReihen2->SetValue(k2.Reihen);
    FIReiAbst2->SetValue(Mm(k2.ReiAbst));
    FGBEtikett2->setVisible(twoKinds);
    FRBFormEndlos->setEnabled(!ShapeHasTwoKinds(FShapeType));

    const bool free = s.PapierArt == paFrei;
    FISeitenHoehe->setEnabled(free);
    FISeitenBreite->setEnabled(free);
    UpdateShapeControls();
    UpdateAutoSizeButton();
    UpdatePreviewSize();
    FLoading = false;
    RememberValues();
}

void TDlgEtikettenLayout::ControlsToSheet()
{
    TEtikettenBlatt& s = FBlatt;
    auto tenths = [](const TFloatInput* input) { return float(std::nearbyint(input->Value() * 10)); };
    s.SetShapeType(std::uint8_t(FShapeType));
    s.PapierArt = FRBFormDinA4->Checked() ? paA4
        : FRBFormDinA5->Checked()         ? paA5
        : FRBFormFrei->Checked()          ? paFrei
                                          : paEndlos;
    s.BlattHoehe = std::int32_t(tenths(FISeitenHoehe));
    s.BlattBreite = std::int32_t(tenths(FISeitenBreite));
    // Continuous paper is never turned: the sheet choice looks for it upright.
    s.Querformat = FContinuous ? 0 : std::uint8_t(FRGOrientierung->ItemIndex() == 1);

    TEtikettenInfo& k = *s.Etikett1;
    k.Breite = tenths(FIBreite1);
    k.Hoehe = ShapeIsCircle(FShapeType) ? k.Breite : tenths(FIHoehe1);
    k.RandLinks = tenths(FIRandLinks1);
    k.RandOben = tenths(FIRandOben1);
    k.Spalten = FIISpalten1->Value();
    k.SpAbst = tenths(FISpAbst1);
    k.Reihen = FIIReihen1->Value();
    k.ReiAbst = tenths(FIReiAbst1);
    k.InnenKreis = tenths(FIInnenKreis);
    k.GriffLoch = tenths(FIGriffLoch);
    k.Versatz = std::uint8_t(std::max(0, FCBVersatz->currentIndex()));
    k.VersRandL = tenths(FIVersRandL);
    k.VersRandO = tenths(FIVersRandO);
    k.VersWeniger = FCBVersWeniger->Checked();
    s.Herkunft = FCBStdEtikett->Checked() ? OriginStandard : OriginUser;

    if (ShapeHasTwoKinds(FShapeType)) {
        if (!s.Etikett2)
            s.Etikett2 = std::make_unique<TEtikettenInfo>();
        TEtikettenInfo& k2 = *s.Etikett2;
        k2.Hoehe = tenths(FIHoehe2);
        k2.Breite = tenths(FIBreite2);
        k2.RandLinks = tenths(FIRandLinks2);
        k2.RandOben = tenths(FIRandOben2);
        k2.Spalten = FIISpalten2->Value();
        k2.SpAbst = tenths(FISpAbst2);
        k2.Reihen = FIIReihen2->Value();
        k2.ReiAbst = tenths(FIReiAbst2);
    }
}

void TDlgEtikettenLayout::RememberValues()
{
    for (auto it = FTags.cbegin(); it != FTags.cend(); ++it)
        FLastValues[it.key()] = Value(it.key());
}

// ---------------------------------------------------------------------------------------------
// Reactions

void TDlgEtikettenLayout::Edited()
{
    if (FLoading)
        return;
    FChanged = true;
    Redraw();
}

void TDlgEtikettenLayout::Redraw()
{
    if (FPreview)
        FPreview->update();
}

void TDlgEtikettenLayout::InputChanged(TCustomInput* input)
{
    if (FLoading)
        return;
    const double v = Value(input);
    if (FLastValues.value(input, std::nan("")) == v)
        return; // the end of an editing phase without a new value
    FLastValues[input] = v;
    FActiveDimension = FTags.value(input);
    if (input == FIHoehe1)
        HeightChanged();
    if (FContinuous) {
        if (input == FIBreite1 || input == FIRandLinks1 || input == FISpAbst1 || input == FIISpalten1)
            ComputeContinuousWidth();
        if (input == FIHoehe1 || input == FIReiAbst1 || (input == FIBreite1 && ShapeIsCircle(FShapeType)))
            ComputeContinuousHeight();
    }
    if (input == FISeitenHoehe || input == FISeitenBreite)
        UpdatePreviewSize();
    RememberValues();
    Edited();
}

void TDlgEtikettenLayout::HeightChanged()
{
    FIGriffLoch->SetMax(FIHoehe1->Value() / 2);
}

void TDlgEtikettenLayout::ShapeChosen()
{
    const int index = FCBEtikettenTyp->currentIndex();
    if (index < 0)
        return;
    FShapeType = int(FCBEtikettenTyp->ItemObject(index));
    const bool twoKinds = ShapeHasTwoKinds(FShapeType);
    FGBEtikett2->setVisible(twoKinds);
    FRBFormEndlos->setEnabled(!twoKinds);
    UpdateAutoSizeButton();
    UpdateShapeControls();
    Edited();
}

void TDlgEtikettenLayout::UpdateShapeControls()
{
    const bool special = FShapeType >= efRund && FShapeType <= efOrdnerruecken;
    FPCSpecial->setVisible(special);
    FPCSpecial->setCurrentWidget(FShapeType == efOrdnerruecken ? FPageOrdnerEti : FPageRundeEti);
    FInnenKreisCaption->setVisible(FShapeType == efCD);
    const bool circle = ShapeIsCircle(FShapeType);
    FLHoehe1->setVisible(!circle);
    FIHoehe1->setVisible(!circle);
    FLBreite1->setText(circle ? QStringLiteral("Durchmesser:") : QStringLiteral("Breite:"));
    FTags[FIBreite1] = circle ? 15 : 4;
}

void TDlgEtikettenLayout::UpdateAutoSizeButton()
{
    const bool hidden = FContinuous || FShapeType == efRechteck2 || FShapeType == efAbgerundet2 || FShapeType == efCD;
    FBtnAutoGroesse->setVisible(!hidden);
}

void TDlgEtikettenLayout::FillShapeList()
{
    FCBEtikettenTyp->ClearItems();
    int selected = -1;
    for (const TSheetShapeEntry& e : SheetShapeList(!FContinuous)) {
        const int index = FCBEtikettenTyp->AddItem(e.Name, e.Type);
        if (e.Type == FShapeType)
            selected = index;
    }
    if (selected < 0) {
        selected = 0;
        FShapeType = int(FCBEtikettenTyp->ItemObject(0));
        UpdateShapeControls();
    }
    FCBEtikettenTyp->SetItemIndex(selected);
}

void TDlgEtikettenLayout::SetContinuous(bool on)
{
    if (on == FContinuous)
        return;
    FRGOrientierung->setEnabled(!on);
    FIRandOben1->setEnabled(!on);
    FIIReihen1->setEnabled(!on);
    FLVersatz->setEnabled(!on);
    FCBVersatz->setEnabled(!on);
    FContinuous = on;
    if (on) {
        FIIReihen1->SetValue(1);
        FCBVersatz->setCurrentIndex(vaKeinVersatz);
        FPnVersatz->SetEnabled(false);
        ComputeContinuousWidth();
        ComputeContinuousHeight();
    }
    FillShapeList();
    RememberValues();
    Edited();
    UpdateAutoSizeButton();
}

double TDlgEtikettenLayout::LabelHeight() const
{
    return ShapeIsCircle(FShapeType) ? FIBreite1->Value() : FIHoehe1->Value();
}

void TDlgEtikettenLayout::ComputeContinuousWidth()
{
    const int columns = FIISpalten1->Value();
    FISeitenBreite->SetValue(columns * FIBreite1->Value() + 2 * FIRandLinks1->Value()
                             + (columns - 1) * FISpAbst1->Value());
    UpdatePreviewSize();
}

void TDlgEtikettenLayout::ComputeContinuousHeight()
{
    FISeitenHoehe->SetValue(LabelHeight() + FIReiAbst1->Value());
    FIRandOben1->SetValue(FIReiAbst1->Value() / 2);
    UpdatePreviewSize();
}

void TDlgEtikettenLayout::UpdatePreviewSize()
{
    const QSize page = EditorPreviewPage(Geometry());
    FPreview->SetUserPage(page.height(), page.width());
    Redraw();
}

double TDlgEtikettenLayout::LayoutPageWidth() const
{
    return Geometry().LayoutWidth() / 10;
}

double TDlgEtikettenLayout::LayoutPageHeight() const
{
    return Geometry().LayoutHeight() / 10;
}

// ---------------------------------------------------------------------------------------------
// Buttons

void TDlgEtikettenLayout::PaperChosen(int paperKind)
{
    const bool free = paperKind == paFrei;
    FISeitenHoehe->setEnabled(free);
    FISeitenBreite->setEnabled(free);
    if (paperKind == paA4) {
        FISeitenBreite->SetValue(210);
        FISeitenHoehe->SetValue(297);
    } else if (paperKind == paA5) {
        FISeitenBreite->SetValue(210);
        FISeitenHoehe->SetValue(148.5);
    }
    SetContinuous(paperKind == paEndlos);
    UpdatePreviewSize();
    RememberValues();
    Edited();
}

void TDlgEtikettenLayout::AutoSize()
{
    const int columns = FIISpalten1->Value();
    const int rows = FIIReihen1->Value();
    FIBreite1->SetValue((LayoutPageWidth() - 2 * FIRandLinks1->Value() - (columns - 1) * FISpAbst1->Value()) / columns);
    FIHoehe1->SetValue((LayoutPageHeight() - 2 * FIRandOben1->Value() - (rows - 1) * FIReiAbst1->Value()) / rows);
    HeightChanged();
    RememberValues();
    Edited();
}

void TDlgEtikettenLayout::CentreLabels()
{
    const int columns = FIISpalten1->Value();
    const int rows = FIIReihen1->Value();
    FIRandLinks1->SetValue((LayoutPageWidth() - (columns * FIBreite1->Value() + (columns - 1) * FISpAbst1->Value()))
                           / 2);
    FIRandOben1->SetValue((LayoutPageHeight() - (rows * LabelHeight() + (rows - 1) * FIReiAbst1->Value())) / 2);
    RememberValues();
    Edited();
}

void TDlgEtikettenLayout::CentreStaggerX()
{
    FIVersRandL->SetValue((FIBreite1->Value() + FISpAbst1->Value()) / 2 + FIRandLinks1->Value());
    FIVersRandL->Edit()->setFocus();
    RememberValues();
    Edited();
}

void TDlgEtikettenLayout::CentreStaggerY()
{
    FIVersRandO->SetValue((LabelHeight() + FIReiAbst1->Value()) / 2 + FIRandOben1->Value());
    FIVersRandO->Edit()->setFocus();
    RememberValues();
    Edited();
}

void TDlgEtikettenLayout::CentreFingerHole()
{
    FIGriffLoch->SetValue((FIHoehe1->Value() - 30) / 2);
    RememberValues();
    Edited();
}

void TDlgEtikettenLayout::TestPrint()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    const TEditorGeometry g = Geometry();
    try {
        TPrinter& printer = Printer();
        printer.Title = QStringLiteral("Testdruck - Etikettenlayout");
        printer.SetOrientation(g.Turned);
        printer.SetUnits(UnitTenthMM);
        printer.SetUserPaperSize(int(std::nearbyint(g.PageWidth * 10)), int(std::nearbyint(g.PageHeight * 10)));
        printer.BeginDoc();
        const TJobEnd jobEnd(printer);
        if (QPainter* painter = printer.GetCanvas().Painter())
            DrawEditorLabels(*painter, g, true);
        printer.EndDoc();
    } catch (const std::exception& error) {
        ShowApplicationError(error);
    }
    setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TDlgEtikettenLayout::Apply()
{
    if (!NumInputCommit(focusWidget()))
        return;
    if (!FChanged) {
        done(mrCancel);
        return;
    }
    ControlsToSheet();
    done(mrOk);
}

bool ExecuteSheetEditor(TEtikettenBlatt& sheet, bool isNew, bool maintenance, QWidget* parent)
{
    TDlgEtikettenLayout dialog(sheet, isNew, maintenance, parent);
    return ShowModalForm(dialog) == mrOk;
}
