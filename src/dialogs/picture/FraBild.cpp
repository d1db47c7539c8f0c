/*
 * Edits the vignette of a picture it does not own and renews the picture's rendering after
 * changes. The constructor builds the controls and registers with FBinder how settings are read
 * and written; LoadPicture then sets FPicture and lets the binder fill the controls. User input
 * returns by two routes: finished changes go through the binder to Changed, while typing goes
 * through Typed, which writes at once and leaves the rebuild to FTimer. Changed is where both
 * meet: it stops the timer, sets the enabling, rebuilds and reports. The readers use FPicture
 * unchecked, so it must be set before the binder loads.
 */
#include "dialogs/picture/FraBild.h"

#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "dialogs/common/DialogTools.h"
#include "dialogs/picture/DlgBilder.h"
#include "drawing/BlendInfo.h"
#include "drawing/GdiPStuff.h"
#include "drawing/TWK_Bilder.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace {

constexpr int SampleHeight = 70;

// Both ends count: with the vignette on, ApplyEnabling opens the width group for 6 and 19 and
// closes it for 5 and 20.
bool WithWidths(int shape)
{
    return shape >= 6 && shape <= 19;
}

} // namespace

// The position in this list is the item index in the shape combo box, the number stored there the
// blend kind: index 1 is kind 25, index 10 is kind 6. The item list and the drawing handler both
// read it, which keeps them in step when the order changes. Kinds 0 and 1 are not offered.
const std::vector<int>& TFraBild::ShapeOrder()
{
    static const std::vector<int> order = {2,  25, 3,  4,  26, 5,  27, 28, 29, 30, 6,  7,  8,  9, 10,
                                           11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    return order;
}

// Returns a reference into a static cache, so it stays valid for the program run. The cache is
// keyed by the kind alone: the size counts on the first call for a kind, and later calls get the
// image as first painted. A kind outside the table or an empty size gives a null image and leaves
// the cache alone.
const QImage& TFraBild::ShapeSample(int kind, const QSize& size)
{
    static std::array<QImage, BlendFillTypeCount> samples;
    static const QImage none;
    if (kind < 0 || kind >= BlendFillTypeCount || size.isEmpty())
        return none;
    QImage& sample = samples[std::size_t(kind)];
    if (sample.isNull()) {
        TGPBitmap bitmap(size.width(), size.height(), TPixelFormat::Format32bppARGB);
        {
            // The inner block ends the life of the graphics object before the pixels are read from
            // the bitmap.
            auto graphics = TMyGraphics::CreateBitmap(&bitmap);
            graphics->SetPageUnit(TUnit::Pixel);
            PaintBlend(*graphics, TGPRectF{0, 0, float(size.width()), float(size.height())}, 0xFFFFFFFF, 0xFF808080,
                       TBlendFillType(kind), true, 0.75f, 0.75f);
        }
        // The bitmap is gone when this block ends, so the cached image needs its own copy of the
        // pixels.
        sample = bitmap.Image().copy();
    }
    return sample;
}

TFraBild::TFraBild(QWidget* parent) : QWidget(parent), FTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("FraBild"));
    FTimer->setObjectName(QStringLiteral("Timer1"));
    FTimer->setInterval(500);
    FTimer->setSingleShot(true);
    // The timer and the binder end in the same call, so a delayed rebuild does the same work as an
    // immediate one.
    connect(FTimer, &QTimer::timeout, this, [this] { Changed(true); });
    FBinder.OnChange = [this] { Changed(true); };
    FBinder.OnEditing = [this] {
        if (OnModified)
            OnModified();
    };
    RunPictureDialog = [](TBild& picture) { return TDlgBilder::Execute(picture, true); };

    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Bild auswählen / ändern mit :"), this));
    auto* button = new QPushButton(QStringLiteral("Bild-Infos"), this);
    button->setObjectName(QStringLiteral("BtnBild"));
    top->addWidget(button);
    top->addStretch(1);
    v->addLayout(top);
    connect(button, &QPushButton::clicked, this, [this] {
        if (!FPicture)
            return;
        // The return value is not used: the picture is rebuilt and the change reported whatever
        // the dialog answers.
        RunPictureDialog(*FPicture);
        Changed(true);
    });

    TPageBuilder top2(FBinder, new QWidget(this), RangeLineEingegebene);
    FCBVignette = top2.Check(
        "CBVignette", QStringLiteral("Vignette:"), [this] { return FPicture->Vignette; },
        [this](bool on) {
            FPicture->Vignette = on;
            ApplyEnabling();
        });
    v->addWidget(top2.Container());
    // The vignette check box stays outside this panel, so it can still be clicked when
    // ApplyEnabling turns the panel off.
    FPnVignette = new QWidget(this);
    FPnVignette->setObjectName(QStringLiteral("PnVignette"));
    v->addWidget(FPnVignette, 1);
    auto* grid = new QGridLayout(FPnVignette);

    TPageBuilder inputs(FBinder, new QWidget(FPnVignette), RangeLineEingegebene);
    // The same writer serves the binder and Typed, so a value being typed and a value taken over
    // are stored in the same way.
    auto writeTransparency = [this](int v) { FPicture->SetTransparenz(v); };
    auto writeCoverage = [this](int v) { FPicture->SetDeckung(v); };
    TIntInput* transparency = inputs.Int(
        {"IITransparenz", QStringLiteral("Transparenz:"), QStringLiteral("%"), 0, 100, 1, 0},
        [this] { return FPicture->Transparenz(); }, writeTransparency);
    TIntInput* coverage = inputs.Int(
        {"IIDeckung", QStringLiteral("Deckung:"), QStringLiteral("%"), 0, 100, 1, 0},
        [this] { return FPicture->Deckung(); }, writeCoverage);
    Typed(writeTransparency, transparency);
    Typed(writeCoverage, coverage);
    grid->addWidget(inputs.Container(), 0, 0);

    TPageBuilder shapes(FBinder, new QWidget(FPnVignette));
    std::vector<std::pair<QString, int>> items;
    for (int kind : ShapeOrder())
        items.emplace_back(BlendFillTypeCaption(TBlendFillType(kind)), kind);
    FCBVerlauf = shapes.Choice(
        "CBVerlauf", QStringLiteral("Vignetten-Form:"), items, [this] { return int(FPicture->VignetteShape); },
        [this](int kind) {
            FPicture->VignetteShape = std::uint8_t(kind);
            ApplyEnabling();
        });
    FCBVerlauf->SetStyle(csOwnerDrawFixed);
    FCBVerlauf->SetItemHeight(SampleHeight);
    FCBVerlauf->setMaxVisibleItems(4);
    FCBVerlauf->setMinimumWidth(220);
    FCBVerlauf->setCurrentIndex(0);
    // An index outside ShapeOrder, such as -1, draws nothing, which keeps the lookup below in
    // range.
    FCBVerlauf->OnDrawItem = [this](QObject*, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) {
        if (index < 0 || index >= int(ShapeOrder().size()))
            return;
        const int kind = ShapeOrder()[std::size_t(index)];
        // The white ground shows wherever the sample does not cover the item.
        canvas.fillRect(rect, Qt::white);
        canvas.drawImage(rect.topLeft(), ShapeSample(kind, rect.size()));
        canvas.setPen((state & odFocused) ? Qt::red : Qt::black);
        canvas.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, BlendFillTypeCaption(TBlendFillType(kind)));
    };
    grid->addWidget(shapes.Container(), 1, 0);

    auto* fade = new QGroupBox(QStringLiteral("Ausblenden nach:"), FPnVignette);
    auto* fg = new QGridLayout(fade);
    const char* names[4] = {"RBWeiss", "RBSchwarz", "RBFarbe", "RBHintergrund"};
    const QString captions[4] = {QStringLiteral("Weiß"), QStringLiteral("Schwarz"), QStringLiteral("Farbe:"),
                                 QStringLiteral("Hintergrund")};
    // The button's index is the value stored in FadeTo, from 0 for RBWeiss to 3 for RBHintergrund,
    // and ApplyEnabling relies on index 2 being RBFarbe. Qt raises clicked for user clicks but not
    // for setChecked, so showing a picture's setting does not write it.
    for (int i = 0; i < 4; ++i) {
        FFade[i] = new QRadioButton(captions[i], fade);
        FFade[i]->setObjectName(QLatin1String(names[i]));
        fg->addWidget(FFade[i], i, 0);
        connect(FFade[i], &QRadioButton::clicked, this,
                [this, i] { FBinder.Write([this, i] { FPicture->FadeTo = std::uint8_t(i); }); });
    }
    FCBFarbe = new TZanColorBox(fade);
    FCBFarbe->setObjectName(QStringLiteral("CBFarbe"));
    // The chooser is fetched once and kept inside the handler. A colour is stored only if the
    // chooser reports a change, a picture is set and no load is running; alpha and colour are
    // joined into the one value that FadeColor holds.
    FCBFarbe->OnBtnClick = [this, choose = ColorChooser()](QObject* sender, TColor& colour, std::uint8_t& alpha,
                                                           bool& changed) {
        choose(sender, colour, alpha, changed);
        if (changed && FPicture && !FBinder.Loading()) {
            FPicture->FadeColor = MakeARGB(alpha, colour);
            Changed(false);
        }
    };
    fg->addWidget(FCBFarbe, 2, 1);
    grid->addWidget(fade, 0, 1, 2, 1);

    FGBVerlauf = new QGroupBox(QStringLiteral("Verlaufsbreite:"), FPnVignette);
    FGBVerlauf->setObjectName(QStringLiteral("GBVerlauf"));
    auto* wg = new QGridLayout(FGBVerlauf);
    FRBVerlGleich = new QRadioButton(QStringLiteral("Gleiche Breite:"), FGBVerlauf);
    FRBVerlGleich->setObjectName(QStringLiteral("RBVerlGleich"));
    FRBVerlAnders = new QRadioButton(QStringLiteral("Breiten\r\nanders:"), FGBVerlauf);
    FRBVerlAnders->setObjectName(QStringLiteral("RBVerlAnders"));
    FPnVerlGleich = new QWidget(FGBVerlauf);
    FPnVerlGleich->setObjectName(QStringLiteral("PnVerlGleich"));
    FPnVerlAnders = new QWidget(FGBVerlauf);
    FPnVerlAnders->setObjectName(QStringLiteral("PnVerlAnders"));
    TPageBuilder same(FBinder, FPnVerlGleich, RangeLineEingegebene);
    // The inputs work in whole per cent, the picture in fractions: 25 is stored as 0.25. Reading
    // rounds to the nearest per cent, so a stored 0.256 shows as 26.
    auto writeSame = [this](int v) { FPicture->FadeWidth = float(v) / 100.0f; };
    auto writeHorz = [this](int v) { FPicture->FadeWidthH = float(v) / 100.0f; };
    auto writeVert = [this](int v) { FPicture->FadeWidthV = float(v) / 100.0f; };
    Typed(writeSame,
          same.Int(
              {"IIVerlGleich", QString(), QStringLiteral("%"), 0, 100, 1, 0},
              [this] { return int(std::lround(FPicture->FadeWidth * 100)); }, writeSame));
    TPageBuilder other(FBinder, FPnVerlAnders, RangeLineEingegebene);
    Typed(writeHorz,
          other.Int(
              {"IIVerlHorz", QStringLiteral("Horizontal:"), QStringLiteral("%"), 0, 100, 1, 0},
              [this] { return int(std::lround(FPicture->FadeWidthH * 100)); }, writeHorz));
    Typed(writeVert,
          other.Int(
              {"IIVerlVert", QStringLiteral("Vertikal:"), QStringLiteral("%"), 0, 100, 1, 0},
              [this] { return int(std::lround(FPicture->FadeWidthV * 100)); }, writeVert));
    wg->addWidget(FRBVerlGleich, 0, 0);
    wg->addWidget(FPnVerlGleich, 0, 1);
    wg->addWidget(FRBVerlAnders, 1, 0);
    wg->addWidget(FPnVerlAnders, 1, 1);
    grid->addWidget(FGBVerlauf, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    // Qt raises clicked after the button states have switched, so ApplyEnabling already finds the
    // new choice in isChecked().
    connect(FRBVerlGleich, &QRadioButton::clicked, this, [this] {
        FBinder.Write([this] {
            FPicture->SeparateWidths = false;
            ApplyEnabling();
        });
    });
    connect(FRBVerlAnders, &QRadioButton::clicked, this, [this] {
        FBinder.Write([this] {
            FPicture->SeparateWidths = true;
            ApplyEnabling();
        });
    });
    // These controls are not made by a page builder, so their loading is registered by hand. FFade
    // has four entries; a FadeTo above 3, say 7, is shown as the last button and stays unchanged
    // in the picture.
    FBinder.AddLoad([this] {
        SetRadioChecked(FFade[std::min<int>(FPicture->FadeTo, 3)], true);
        FCBFarbe->SetARGB(FPicture->FadeColor);
        SetRadioChecked(FPicture->SeparateWidths ? FRBVerlAnders : FRBVerlGleich, true);
    });
}

// Covers the time while an input is still being edited; the binder handles the finished value.
// Typing 4 and then 5 writes 4, then 45, and each step restarts the timer, so a single rebuild
// follows 500 ms after the 5.
void TFraBild::Typed(const std::function<void(int)>& write, TIntInput* input)
{
    auto typed = [this, write, input] {
        if (FBinder.Loading() || !FPicture)
            return;
        FTimer->stop();
        const int value = input->Value();
        // Text on its way to a valid value can be out of range for a moment; 450 is not written.
        if (value < 0 || value > 100)
            return;
        write(value);
        FTimer->start();
    };
    connect(input, &TCustomInput::OnChangeText, this, typed);
    connect(input, &TCustomInput::OnChangeValue, this, typed);
    // A value taken over rebuilds at once: the binder writes and reports after this.
    connect(input, &TCustomInput::OnAfterChanging, this, [this] { FTimer->stop(); });
}

// Stopping the timer first keeps a rebuild that waits for the former picture from running on the
// new one. ApplyEnabling comes last because it reads the radio buttons that Load has just set.
// Only the pointer is kept, so the picture must live as long as the frame works on it.
void TFraBild::LoadPicture(TBild& picture)
{
    FTimer->stop();
    FPicture = &picture;
    FBinder.Load();
    ApplyEnabling();
}

// The switch and the shape are read from the picture, the colour and width choices from the radio
// buttons, so both must be up to date before the call. With the vignette on, shape 6 and separate
// widths, the group and PnVerlAnders are enabled and PnVerlGleich is not; shape 5 disables all
// three.
void TFraBild::ApplyEnabling()
{
    if (!FPicture)
        return;
    const bool on = FPicture->Vignette;
    FPnVignette->setEnabled(on);
    FCBFarbe->SetEnabled(on && FFade[2]->isChecked());
    const bool widths = on && WithWidths(FPicture->VignetteShape);
    FGBVerlauf->setEnabled(widths);
    FPnVerlGleich->setEnabled(widths && FRBVerlGleich->isChecked());
    FPnVerlAnders->setEnabled(widths && FRBVerlAnders->isChecked());
}

// The timer stops before the rebuild, so the same change is not rendered again when the wait would
// have ended. Without a picture there is no rebuild, but OnChange is still called.
void TFraBild::Changed(bool rebuild)
{
    FTimer->stop();
    ApplyEnabling();
    if (rebuild && FPicture) {
        FPicture->ApplyEffects();
        ++FRebuilds;
    }
    // Comes after ApplyEffects, so a listener that redraws finds the new rendering.
    if (OnChange)
        OnChange();
}

bool TFraBild::RebuildPending() const
{
    return FTimer->isActive();
}

// With no rebuild waiting, nothing runs and nothing is reported. Changed stops the timer itself,
// so a second call has no effect.
void TFraBild::FlushPendingRebuild()
{
    if (FTimer->isActive())
        Changed(true);
}
