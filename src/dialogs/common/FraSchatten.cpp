#include "dialogs/common/FraSchatten.h"

#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "text/FeldSchatten.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A square and its shadow towards the direction: 0 bottom-right, 1 bottom-left, 2 top-left,
// 3 top-right.
void DrawDirection(QPainter& painter, const QRectF& r, const QColor& colour, int direction)
{
    const double side = r.width() * 0.7, shift = r.width() - side;
    const double dx = direction == 0 || direction == 3 ? shift : 0;
    const double dy = direction <= 1 ? shift : 0;
    const QRectF body(r.left() + shift - dx, r.top() + shift - dy, side, side);
    painter.fillRect(body.translated(dx, dy), QColor(0x80, 0x80, 0x80));
    painter.fillRect(body, Qt::white);
    painter.setPen(QPen(colour, 1.0));
    painter.drawRect(body);
}

TZanColorBox* NewColor(QWidget* parent, const char* name)
{
    auto* box = new TZanColorBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedSize(75, 28);
    box->OnBtnClick = ColorChooser();
    return box;
}

TZanGroupBox* NewGroup(QWidget* parent, const char* name, const QString& caption)
{
    auto* group = new TZanGroupBox(caption, parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

} // namespace

TFraSchatten::TFraSchatten(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraSchatten"));
    BuildControls();
}

void TFraSchatten::BuildControls()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    auto* kindRow = new QHBoxLayout;
    FLabelArt = new QLabel(QStringLiteral("Art:"), this);
    FCBSchattenArt = new TDataComboBox(this);
    FCBSchattenArt->setObjectName(QStringLiteral("CBSchattenArt"));
    FCBSchattenArt->SetStyle(csDropDownList);
    for (int kind = 0; kind < int(SchattenArtCaptions.size()); ++kind)
        FCBSchattenArt->AddItem(SchattenArtCaptions[std::size_t(kind)], kind);
    FLabelArt->setBuddy(FCBSchattenArt);
    kindRow->addWidget(FLabelArt);
    kindRow->addWidget(FCBSchattenArt, 1);
    column->addLayout(kindRow);

    FGBSchattenArt = NewGroup(this, "GBSchattenArt", QString());
    auto* effect = new QVBoxLayout(FGBSchattenArt);
    auto* widthRow = new QHBoxLayout;
    FFIBreite = new TFloatInput(FGBSchattenArt);
    FFIBreite->setObjectName(QStringLiteral("FIBreite"));
    FFIBreite->SetPrecision(1);
    FFIBreite->SetMin(0.2);
    FFIBreite->SetMax(50.0);
    FFIBreite->SetIncrement(0.1);
    FFIBreite->SetShowScrollbar(false);
    FFIBreite->setFixedSize(76, 22);
    InstallRangeMessage(FFIBreite, RangeLineEingegeben);
    widthRow->addWidget(new QLabel(QStringLiteral("Breite:"), FGBSchattenArt));
    widthRow->addWidget(FFIBreite);
    widthRow->addWidget(new QLabel(QStringLiteral("mm"), FGBSchattenArt));
    widthRow->addStretch(1);
    effect->addLayout(widthRow);

    FGBSchatten = NewGroup(FGBSchattenArt, "GBSchatten", QStringLiteral("Schatten:"));
    auto* shadow = new QGridLayout(FGBSchatten);
    shadow->addWidget(new QLabel(QStringLiteral("Richtung:"), FGBSchatten), 0, 0);
    auto* directions = new QHBoxLayout;
    directions->setSpacing(0);
    const char* names[4] = {"BtnSchattenUR", "BtnSchattenUL", "BtnSchattenOL", "BtnSchattenOR"};
    for (int d = 0; d < 4; ++d) {
        auto* button = new TPictureSpeedBtn(
            names[d], SchattenRichtungCaptions[std::size_t(d)],
            [d](QPainter& p, const QRectF& r, const QColor& c) { DrawDirection(p, r, c, d); }, FGBSchatten);
        connect(button, &TCustomSpeedBtn::OnClick, this,
                [this, d] { Write([this, d] { FShadow->Direction = std::uint8_t(d); }); });
        FDirections[std::size_t(d)] = button;
        directions->addWidget(button);
    }
    directions->addStretch(1);
    shadow->addLayout(directions, 0, 1);
    shadow->addWidget(new QLabel(QStringLiteral("Farbe:"), FGBSchatten), 1, 0);
    FCBSchattenFarbe = NewColor(FGBSchatten, "CBSchattenFarbe");
    shadow->addWidget(FCBSchattenFarbe, 1, 1, Qt::AlignLeft);
    FCBHarterSchatten = new TMultilineCheckBox(HarterSchattenCaption, FGBSchatten);
    FCBHarterSchatten->setObjectName(QStringLiteral("CBHarterSchatten"));
    shadow->addWidget(FCBHarterSchatten, 0, 2, 2, 1);
    effect->addWidget(FGBSchatten);

    FGBGluehen = NewGroup(FGBSchattenArt, "GBGluehen", QStringLiteral("Glüh-Effekt"));
    auto* glow = new QHBoxLayout(FGBGluehen);
    FCBGluehFarbe = NewColor(FGBGluehen, "CBGluehFarbe");
    glow->addWidget(new QLabel(QStringLiteral("Farbe:"), FGBGluehen));
    glow->addWidget(FCBGluehFarbe);
    glow->addStretch(1);
    effect->addWidget(FGBGluehen);

    FGBVerlauf = NewGroup(FGBSchattenArt, "GBVerlauf", QStringLiteral("Farbverlauf zu Transparent:"));
    auto* fade = new QHBoxLayout(FGBVerlauf);
    FCBVerlaufFarbe = NewColor(FGBVerlauf, "CBVerlaufFarbe");
    fade->addWidget(new QLabel(QStringLiteral("Farbe:"), FGBVerlauf));
    fade->addWidget(FCBVerlaufFarbe);
    fade->addStretch(1);
    effect->addWidget(FGBVerlauf);
    column->addWidget(FGBSchattenArt);
    column->addStretch(1);

    connect(FCBSchattenArt, &TMyComboBox::OnChange, this, [this] {
        if (FLoading || !FShadow)
            return;
        FShadow->Kind = std::uint8_t(FCBSchattenArt->GetValue());
        EnableByKind();
        if (OnChange)
            OnChange();
    });
    connect(FGBSchattenArt, &TZanGroupBox::OnChange, this, [this] { InnerEnabling(); });
    connect(FFIBreite, &TCustomInput::OnChangeValue, this, [this] {
        if (FFIBreite->Value() == FShownWidth)
            return;
        FShownWidth = FFIBreite->Value();
        Write([this] { FShadow->Width = float(FShownWidth * 10); });
    });
    connect(FCBSchattenFarbe, &TZanColorBox::OnChanged, this,
            [this] { Write([this] { FShadow->ShadowColor = FCBSchattenFarbe->GetARGB(); }); });
    connect(FCBGluehFarbe, &TZanColorBox::OnChanged, this,
            [this] { Write([this] { FShadow->GlowColor = FCBGluehFarbe->GetARGB(); }); });
    connect(FCBVerlaufFarbe, &TZanColorBox::OnChanged, this,
            [this] { Write([this] { FShadow->FadeColor = FCBVerlaufFarbe->GetARGB(); }); });
    connect(FCBHarterSchatten, &TMyCheckBox::OnClick, this,
            [this] { Write([this] { FShadow->HardShadow = FCBHarterSchatten->Checked(); }); });
}

void TFraSchatten::Write(const std::function<void()>& write)
{
    if (FLoading || !FShadow)
        return;
    write();
    if (OnChange)
        OnChange();
}

void TFraSchatten::LoadShadow(TFeldSchatten& shadow)
{
    const TLoadingScope loading(FLoading);
    FShadow = &shadow;
    FCBSchattenArt->SelectByValue(shadow.Kind);
    EnableByKind();
    FFIBreite->SetValue(shadow.Width / 10.0);
    FShownWidth = FFIBreite->Value();
    FCBSchattenFarbe->SetARGB(shadow.ShadowColor);
    if (shadow.Direction < FDirections.size())
        FDirections[shadow.Direction]->SetDown(true);
    FCBHarterSchatten->SetChecked(shadow.HardShadow);
    FCBGluehFarbe->SetARGB(shadow.GlowColor);
    FCBVerlaufFarbe->SetARGB(shadow.FadeColor);
}

void TFraSchatten::EnableByKind()
{
    FGBSchattenArt->SetEnabled(FShadow && FShadow->Kind != saKeiner);
    InnerEnabling();
}

void TFraSchatten::InnerEnabling()
{
    // The inner groups follow the kind again whenever the outer group changes its state.
    const int kind = FShadow && FGBSchattenArt->Enabled() ? FShadow->Kind : saKeiner;
    FGBSchatten->SetEnabled(kind == saSchatten);
    FGBGluehen->SetEnabled(kind == saGlueh);
    FGBVerlauf->SetEnabled(kind == saVerlauf);
    FLabelArt->setEnabled(true);
}
