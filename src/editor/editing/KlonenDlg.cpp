// The clone dialog: copies, direction and gap, with the range message.
#include "editor/editing/KlonenDlg.h"

#include "base/ExtDlg.h"
#include "controls/CustomInput.h"
#include "controls/ImgButton.h"

#include <QLabel>
#include <QRadioButton>

#include <cmath>

namespace {
std::unique_ptr<TDlgKlonen> KeptDialog;
} // namespace

TDlgKlonen::TDlgKlonen(QWidget* parent) : TModalForm(parent)
{
    setWindowTitle(QStringLiteral("Klonen ..."));
    setFixedSize(330, 150);
    auto label = [this](const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->move(x, y);
        l->adjustSize();
    };
    FBtnOK = new TImgButton(this);
    FBtnOK->SetKind(bkOK);
    FBtnOK->SetModalResult(mrNone); // OK is taken only with valid values
    FBtnOK->setGeometry(80, 110, 100, 28);
    FBtnCancel = new TImgButton(this);
    FBtnCancel->SetKind(bkCancel);
    FBtnCancel->setGeometry(190, 110, 100, 28);

    FMsgRangeError = std::make_unique<TExtDialog>(this);
    FMsgRangeError->SetDialogType(mtInformation);
    FMsgRangeError->SetAlignment(TDlgAlignment::taCenter);
    FMsgRangeError->SetTitle(QStringLiteral("Fehlerhafter Wert!"));
    FMsgRangeError->SetInfo(
        {QStringLiteral("Der eingegebene Wert muss"), QStringLiteral("zwischen %s und %s liegen!")});
    const auto rangeError = [this](QObject*, const QString& minValue, const QString& maxValue, const QString&) {
        FMsgRangeError->ExecuteFmt({minValue, maxValue});
    };

    FCopies = new TIntInput(this);
    FCopies->SetMin(1);
    FCopies->SetMax(9);
    FCopies->SetValue(1);
    FCopies->setGeometry(12, 14, 50, 22);
    FCopies->SetAutoRange(false);
    FCopies->SetAcceptReturn(false);
    FCopies->SetWrap(false);
    FCopies->SetSoundOnError(sndNone);
    FCopies->SetCancelButton(FBtnCancel);
    FCopies->OnRangeError = rangeError;
    label(QStringLiteral("Kopien in"), 70, 18);
    FHorizontal = new QRadioButton(QStringLiteral("horizontaler Richtung"), this);
    FHorizontal->setGeometry(130, 8, 190, 20);
    FHorizontal->setChecked(true);
    FVertical = new QRadioButton(QStringLiteral("vertikaler Richtung"), this);
    FVertical->setGeometry(130, 28, 190, 20);
    label(QStringLiteral("erstellen."), 130, 50);
    label(QStringLiteral("Dabei einen Abstand von jeweils "), 12, 78);
    FGapInput = new TFloatInput(this);
    FGapInput->SetMin(0);
    FGapInput->SetMax(50.0);
    FGapInput->SetIncrement(1.0);
    FGapInput->SetPrecision(1);
    FGapInput->SetValue(3);
    FGapInput->setGeometry(205, 74, 60, 22);
    FGapInput->SetAutoRange(false);
    FGapInput->SetAcceptReturn(false);
    FGapInput->SetWrap(false);
    FGapInput->SetSoundOnError(sndNone);
    FGapInput->SetCancelButton(FBtnCancel);
    FGapInput->OnRangeError = rangeError;
    label(QStringLiteral("mm einhalten."), 270, 78);

    connect(FBtnOK, &QPushButton::clicked, this, [this] {
        if (!FCopies->ValidateValue() || !FGapInput->ValidateValue())
            return;
        TakeValues();
        done(mrOk);
    });
}

TDlgKlonen::~TDlgKlonen() = default;

TDlgKlonen& TDlgKlonen::Instance()
{
    if (!KeptDialog)
        KeptDialog = std::make_unique<TDlgKlonen>();
    return *KeptDialog;
}

void TDlgKlonen::FreeInstance()
{
    KeptDialog.reset();
}

void TDlgKlonen::TakeValues()
{
    FCount = FCopies->Value();
    FAcross = FHorizontal->isChecked();
    FGap = int(std::nearbyint(FGapInput->Value() * 10));
}

bool TDlgKlonen::Execute()
{
    return ShowModalForm(Instance()) == mrOk;
}
