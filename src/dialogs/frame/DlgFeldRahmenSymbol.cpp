// The tab "Symbol-Rahmen" of the frame dialog: a character of a symbol face, or metafile
// graphics (one for all sides, or a second one for the left and right sides), with spacing and
// size variation.
//
// The dialog's own pictures (FMetaH, FMetaV) are what the paint boxes show; a side's graphic in
// the field is created from them. "vertikal anders:" unticked removes the vertical graphic, ticked
// again recreates it from the picture still shown with the size still in the inputs. The size
// inputs of a side edit only an existing graphic (their panel is disabled otherwise).
#include "base/Basics.h"
#include "base/ExtDlg.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/PaintBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/frame/DlgFeldRahmen.h"
#include "dialogs/frame/DlgRahmenZeichen.h"
#include "dialogs/frame/FramePanels.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpMetafile.h"
#include "platform/vcl/Forms.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString GraphicTitle = QStringLiteral("Grafik für Symbol-Rahmen auswählen ...");
const QString GraphicFilter =
    QStringLiteral("Alle (*.emf;*.wmf)|*.emf;*.wmf|Erweiterte Metadateien (*.emf)|*.emf|Metadateien (*.wmf)|*.wmf");

// "Text (*.a;*.b)|*.a;*.b|…" as Qt's filter list.
QString QtFilter(const QString& filter)
{
    // The filter alternates display text and patterns, so parts are taken in pairs and an unpaired
    // last one is dropped. Qt reads the patterns from the brackets, separated by spaces: "Alle
    // (*.emf;*.wmf)|*.emf;*.wmf" becomes "Alle (*.emf *.wmf)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        filters << parts[i].section(QLatin1Char('('), 0, 0).trimmed() + QStringLiteral(" (")
                + patterns.replace(QLatin1Char(';'), QLatin1Char(' ')) + QStringLiteral(")");
    }
    return filters.join(QStringLiteral(";;"));
}

// The open dialog shown as the program's modal windows are; a chosen regular file or "".
QString DefaultChooseGraphic(const QString& title, const QString& folder, const QString& filter)
{
    QFileDialog dialog(ActiveForm(), title, folder, QtFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (ShowModalForm(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString file = dialog.selectedFiles().constFirst();
    return QFileInfo(file).isFile() ? file : QString();
}

// The inputs work in mm, the frame stores whole tenths. The product is rounded, not cut off, so
// 12.3 mm gives 123 even if the multiplication ends slightly below it.
std::int32_t Tenths(double mm)
{
    return std::int32_t(std::nearbyint(mm * 10));
}

} // namespace

// ChooseGraphic calls this with title, start folder and a filter in the '|' form. It can be
// replaced by another function, which must also return an empty string when nothing is chosen.
std::function<QString(const QString&, const QString&, const QString&)> TDlgFeldRahmen::ChooseGraphicFile =
    DefaultChooseGraphic;

// Creates the controls and ties them to the frame through two binders. Most have a getter and a
// setter into Frame(); the mm inputs of the graphics have neither, since their graphic may not
// exist, so LoadSymbolControls fills them and handlers of their own store them. Each binder has
// its own loading flag: a handler must test the flag under which its control is loaded.
void TDlgFeldRahmen::BuildSymbolTab(QWidget* tab)
{
    auto* layout = new QVBoxLayout(tab);
    auto* symbol = new QGroupBox(QStringLiteral("Symbol:"), tab);
    layout->addWidget(symbol);
    auto* grid = new QGridLayout(symbol);
    // The radio buttons are made by a builder and then placed in the group's own grid.
    auto* scratch = new QWidget(symbol);
    // Adding the radio buttons to the grid moves them into the group box; the emptied container
    // stays hidden so that it does not show as a blank area.
    scratch->hide();
    TPageBuilder source(Binder(), scratch, RangeLineEingegebene);
    const std::vector<TMyRadioButton*> radios = source.Radios(
        QString(), {{"RBSRZeichen", QStringLiteral("Zeichen:"), 0}, {"RBSRGrafik", QStringLiteral("Grafik:"), 1}},
        [this] { return int(Frame().SymbolKind); },
        [this](int kind) {
            Frame().SymbolKind = std::uint8_t(kind);
            UpdateSymbolSource();
        });
    FRBSRZeichen = radios[0];
    FRBSRGrafik = radios[1];
    grid->addWidget(FRBSRZeichen, 0, 0);
    grid->addWidget(FRBSRGrafik, 1, 0, Qt::AlignTop);

    FPnSRZeichen = NewFramePanel(symbol, "PnSRZeichen");
    auto* charRow = new QHBoxLayout(FPnSRZeichen);
    FTxtSRZeichen = new QLabel(FPnSRZeichen);
    FTxtSRZeichen->setObjectName(QStringLiteral("TxtSRZeichen"));
    FTxtSRZeichen->setMinimumSize(48, 40);
    FTxtSRZeichen->setAlignment(Qt::AlignCenter);
    charRow->addWidget(FTxtSRZeichen);
    charRow->addWidget(
        NewButton("BtnRSZeichen", QStringLiteral("Auswählen .."), FPnSRZeichen, [this] { SymbolCharClicked(); }));
    charRow->addStretch(1);
    grid->addWidget(FPnSRZeichen, 0, 1);

    FPnSRGrafik = NewFramePanel(symbol, "PnSRGrafik");
    auto* graphics = new QGridLayout(FPnSRGrafik);
    // Builds the row of one side: picture, button, size inputs. It uses this method's locals by
    // reference and so may be called only in here; the handlers it installs copy what they need,
    // because they run after this method has returned.
    const auto side = [&](bool vertical, int row) {
        TPaintBox* box = new TPaintBox(FPnSRGrafik);
        box->setObjectName(vertical ? QStringLiteral("PBSRGrafikV") : QStringLiteral("PBSRGrafikH"));
        box->setFixedSize(48, 48);
        box->OnPaint = [this, vertical](QPainter& painter) { PaintGraphic(painter, vertical); };
        graphics->addWidget(box, row, 0);
        QPushButton* button = NewButton(vertical ? "BtnSRGrafikV" : "BtnSRGrafikH", QStringLiteral("Auswählen .."),
                                        FPnSRGrafik, [this, vertical] { ChooseGraphic(vertical); });
        graphics->addWidget(button, row, 1);
        TZanPanel* sizes = NewFramePanel(FPnSRGrafik, vertical ? "PnSRGrafikV" : "PnSRGrafikH");
        TPageBuilder b(FGraphicBinder, sizes, RangeLineEingegebene);
        // Looked up afresh at each call, because the graphic is removed and created again while
        // the dialog is open; a pointer kept from here would dangle.
        const auto graphic = [this, vertical]() -> TRSMetaInfo* {
            return (vertical ? Frame().SymbolGraphicV : Frame().SymbolGraphicH).get();
        };
        TFloatInput* width = b.Float(
            {vertical ? "FISRBreiteV" : "FISRBreiteH", QStringLiteral("B:"), QStringLiteral("mm"), 2, 30, 0.1, 1});
        TFloatInput* height = b.Float(
            {vertical ? "FISRHoeheV" : "FISRHoeheH", QStringLiteral("H:"), QStringLiteral("mm"), 2, 30, 0.1, 1});
        const auto bind = [this, graphic](TFloatInput* input, bool isWidth) {
            connect(input, &TCustomInput::OnChangeValue, this, [this, graphic, input, isWidth] {
                TRSMetaInfo* info = graphic();
                // A SetValue while loading must not count as an edit. Without a graphic there is
                // nowhere to store the size; VerticalClicked takes it from the input later.
                if (FGraphicBinder.Loading() || !info)
                    return;
                std::int32_t& value = isWidth ? info->Width : info->Height;
                // Compared in tenths: with 100 stored, an input of 10.04 mm is still 100 and
                // causes no ChangedLive.
                if (value == Tenths(input->Value()))
                    return;
                value = Tenths(input->Value());
                ChangedLive();
            });
        };
        bind(width, true);
        bind(height, false);
        graphics->addWidget(sizes, row, 2);
        if (vertical) {
            FPBSRGrafikV = box, FBtnSRGrafikV = button, FPnSRGrafikV = sizes;
            FFISRBreiteV = width, FFISRHoeheV = height;
        } else {
            FPBSRGrafikH = box, FPnSRGrafikH = sizes;
            FFISRBreiteH = width, FFISRHoeheH = height;
        }
    };
    side(false, 0);
    FCBSRVertikal = new TMyCheckBox(QStringLiteral("vertikal anders:"), FPnSRGrafik);
    FCBSRVertikal->setObjectName(QStringLiteral("CBSRVertikal"));
    graphics->addWidget(FCBSRVertikal, 1, 0, 1, 3);
    connect(FCBSRVertikal, &TMyCheckBox::OnClick, this, [this] {
        if (!Binder().Loading())
            VerticalClicked();
    });
    side(true, 2);
    grid->addWidget(FPnSRGrafik, 1, 1);
    connect(FPnSRGrafik, &TCustomZanPanel::OnChange, this, [this] {
        if (Field())
            UpdateGraphicPanels();
    });

    TPageBuilder b(Binder(), new QWidget(tab), RangeLineEingegebene);
    layout->addWidget(b.Container());
    FCBSRSpiegeln = b.Check(
        "CBSRSpiegeln", QStringLiteral("Symbole drehen"), [this] { return Frame().TurnSymbols; },
        [this](bool on) { Frame().TurnSymbols = on; });
    b.Float(
        {"FISRMinAbstand", QStringLiteral("Abstand der Symbole: "), QStringLiteral("mm"), 0, 10, 0.1, 1},
        [this] { return Frame().SymbolDistance / 10.0; }, [this](double mm) { Frame().SymbolDistance = Tenths(mm); });
    auto* whole = new QGroupBox(QStringLiteral("Damit nur ganze Symbole ausgegeben werden ..."), tab);
    layout->addWidget(whole);
    auto* wholeLayout = new QVBoxLayout(whole);
    auto* wholeScratch = new QWidget(whole);
    wholeScratch->hide();
    TPageBuilder w(Binder(), wholeScratch, RangeLineEingegebene);
    const std::vector<TMyRadioButton*> fixed = w.Radios(
        QString(),
        {{"RBVarAbstand", QStringLiteral("... die Abstände der Symbole ggf. vergrößern."), 0},
         {"RBFixAbstand", QStringLiteral("... die Breite bzw. die Höhe des Rahmens verkleinern."), 1}},
        [this] { return Frame().FixedDistance ? 1 : 0; }, [this](int on) { Frame().FixedDistance = on == 1; });
    for (TMyRadioButton* radio : fixed)
        wholeLayout->addWidget(radio);

    TPageBuilder v(Binder(), new QWidget(tab), RangeLineEingegebene);
    layout->addWidget(v.Container());
    std::vector<std::pair<QString, int>> variations;
    // The position in this list is both the stored SizeVariation and the index that
    // DrawVariationItem compares with the rsv constants, so the order must match their values. The
    // names do not appear in the list, as the items are painted as squares.
    static const char* const names[7] = {"rsvGleich",    "rsvIKleiner", "rsvIGroesser", "rsvWKleiner",
                                         "rsvWGroesser", "rsvKleiner",  "rsvGroesser"};
    for (int i = 0; i < 7; ++i)
        variations.emplace_back(QLatin1String(names[i]), i);
    FCBSRVarGroesse = v.Choice(
        "CBSRVarGroesse", QStringLiteral("Symbol-Größe:"), variations, [this] { return int(Frame().SizeVariation); },
        [this](int variation) {
            // FPnSRMinGroesse is created further down, so this setter must not run before the tab
            // is complete.
            Frame().SizeVariation = std::uint8_t(variation);
            FPnSRMinGroesse->SetEnabled(variation != rsvGleich);
        });
    FCBSRVarGroesse->SetStyle(csOwnerDrawFixed);
    FCBSRVarGroesse->SetItemHeight(24);
    FCBSRVarGroesse->setMinimumWidth(150);
    FCBSRVarGroesse->OnDrawItem = [this](QObject*, QPainter& p, int index, const QRect& r, TOwnerDrawState state) {
        if (index < 0)
            return;
        const QPalette& pal = FCBSRVarGroesse->palette();
        const bool selected = state & odSelected;
        p.fillRect(r, pal.color(selected ? QPalette::Highlight : QPalette::Base));
        DrawVariationItem(p, r, index, pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    };
    FPnSRMinGroesse = NewFramePanel(tab, "PnSRMinGroesse");
    // The input shows the reduction, the frame stores the size that remains: 30 % entered is
    // stored as 70. The range 20 to 80 is the same either way round.
    TPageBuilder(Binder(), FPnSRMinGroesse, RangeLineEingegebene)
        .Int(
            {"IISRMinGroesse", QStringLiteral("Verkleinerung:"), QStringLiteral("%"), 20, 80, 1, 0},
            [this] { return 100 - Frame().MinSizePercent; },
            [this](int percent) { Frame().MinSizePercent = 100 - percent; });
    layout->addWidget(FPnSRMinGroesse);
    layout->addStretch(1);
}

// Paints seven squares whose sizes mimic the variation. The first is as high as the area, less
// `shrink` on each edge where the row begins small; each later one changes by `step` on each edge,
// so by twice that in width. An item 24 pixels high has an area of 16: rsvIKleiner gives 16, 14,
// 12, 10, 12, 14, 16, rsvIGroesser 10, 12, 14, 16, 14, 12, 10, and rsvWGroesser grows from 4 to
// 16.
void TDlgFeldRahmen::DrawVariationItem(QPainter& painter, const QRect& rect, int variation, const QColor& colour)
{
    const QRect area = rect.adjusted(2, 4, -2, -4);
    const int first = area.height();
    int shrink = 0, step = 0;
    switch (variation) {
    case rsvIGroesser: shrink = 3; break;
    case rsvWGroesser:
    case rsvGroesser: shrink = 6; break;
    default: break;
    }
    QRect square(area.left(), area.top(), first, first);
    square.adjust(shrink, shrink, -shrink, -shrink);
    for (int i = 0; i < 7; ++i) {
        if (i > 0) {
            switch (variation) {
            case rsvIKleiner: step = i <= 3 ? -1 : 1; break;
            case rsvIGroesser: step = i <= 3 ? 1 : -1; break;
            case rsvWKleiner:
            case rsvKleiner: step = -1; break;
            case rsvWGroesser:
            case rsvGroesser: step = 1; break;
            default: step = 0; break;
            }
            // Moves by the full area height plus 2, not by the current width, so the centres stay
            // 18 pixels apart at a height of 16 whatever the sizes.
            square.translate(first + 2, 0);
            square.adjust(-step, -step, step, step);
        }
        // In a low item the squares can vanish: 20 pixels leave an area of 12, and six steps of -2
        // bring the last square to 0.
        if (square.width() > 0 && square.height() > 0)
            painter.fillRect(square, colour);
    }
}

void TDlgFeldRahmen::LoadSymbolControls()
{
    TLoadingScope loading(FGraphicBinder.LoadingFlag());
    TFeldRahmen& frame = Frame();
    const auto load = [](const std::unique_ptr<TRSMetaInfo>& graphic, QByteArray& picture, TFloatInput* width,
                         TFloatInput* height) {
        // Without a graphic the picture is emptied and the inputs get 10.0 mm, the size
        // TakeGraphicFile gives a new graphic. A stored 125 shows as 12.5.
        picture = graphic ? graphic->Metafile : QByteArray();
        width->SetValue(graphic ? graphic->Width / 10.0 : 10.0);
        height->SetValue(graphic ? graphic->Height / 10.0 : 10.0);
    };
    load(frame.SymbolGraphicH, FMetaH, FFISRBreiteH, FFISRHoeheH);
    load(frame.SymbolGraphicV, FMetaV, FFISRBreiteV, FFISRHoeheV);
    {
        // The click handler of the check box tests Binder(), not FGraphicBinder, so the flag above
        // does not cover it. Without this one, setting the tick could run VerticalClicked and
        // change the frame during loading.
        TLoadingScope binderLoading(Binder().LoadingFlag());
        FCBSRVertikal->SetChecked(frame.SymbolGraphicV != nullptr);
    }
    // Must follow the tick and the pictures, because UpdateGraphicPanels derives the state of the
    // vertical button from the check box.
    UpdateSymbolSource();
    ShowSymbolChar();
    FPnSRMinGroesse->SetEnabled(frame.SizeVariation != rsvGleich);
    FPBSRGrafikH->update();
    FPBSRGrafikV->update();
}

void TDlgFeldRahmen::UpdateSymbolSource()
{
    const bool graphic = Frame().SymbolKind == 1;
    FPnSRZeichen->SetEnabled(!graphic);
    FPnSRGrafik->SetEnabled(graphic);
    // Called after the two panels are set, since it starts from the enabled state of FPnSRGrafik.
    UpdateGraphicPanels();
    FCBSRSpiegeln->setText(graphic ? QStringLiteral("Symbole spiegeln") : QStringLiteral("Symbole drehen"));
}

void TDlgFeldRahmen::UpdateGraphicPanels()
{
    const bool on = FPnSRGrafik->Enabled();
    FPnSRGrafikH->SetEnabled(on && Frame().SymbolGraphicH);
    FPnSRGrafikV->SetEnabled(on && Frame().SymbolGraphicV);
    // Asks for the tick, not for a graphic: when the box is ticked and no picture exists yet, this
    // button is the way to get one.
    FBtnSRGrafikV->setEnabled(on && FCBSRVertikal->Checked());
}

void TDlgFeldRahmen::ChooseGraphic(bool vertical)
{
    const QString file = ChooseGraphicFile(GraphicTitle, RSymbolDir, GraphicFilter);
    if (!file.isEmpty())
        TakeGraphicFile(vertical, file);
}

// Checks the file before anything is changed, so a rejected one leaves picture, graphic and inputs
// as they were. On success the dialog's picture and the frame get the same bytes.
void TDlgFeldRahmen::TakeGraphicFile(bool vertical, const QString& fileName)
{
    QFile file(fileName);
    QByteArray bytes;
    // A file above 64 MiB is not read; like one that cannot be opened, it leaves `bytes` empty for
    // the check below.
    if (file.open(QIODevice::ReadOnly) && file.size() <= 64 * 1024 * 1024)
        bytes = file.readAll();
    const std::unique_ptr<TGPMetafile> check =
        TGPMetafile::IsMetafileData(bytes) ? TGPMetafile::FromData(bytes) : nullptr;
    if (!check || check->GetWidth() == 0) {
        ExtMessage(this, QStringLiteral("Grafik für Symbol-Rahmen"), mtError,
                   {QStringLiteral("Die Datei \"%s\" ist keine lesbare Metadatei.")}, {mbOK}, {fileName});
        return;
    }
    (vertical ? FMetaV : FMetaH) = bytes;
    std::unique_ptr<TRSMetaInfo>& graphic = vertical ? Frame().SymbolGraphicV : Frame().SymbolGraphicH;
    // An existing graphic keeps its width and height and only changes its picture; a new one
    // starts with 100 by 100 tenths, that is 10 by 10 mm.
    if (graphic) {
        graphic->Metafile = bytes;
    } else {
        if (vertical)
            Frame().SetSymbolGrafikV(bytes, 100, 100);
        else
            Frame().SetSymbolGrafikH(bytes, 100, 100);
        // The inputs may still show another size, so they are brought in line with the new
        // graphic; the flag keeps their handlers from taking this as an edit.
        TLoadingScope loading(FGraphicBinder.LoadingFlag());
        (vertical ? FFISRBreiteV : FFISRBreiteH)->SetValue(10.0);
        (vertical ? FFISRHoeheV : FFISRHoeheH)->SetValue(10.0);
    }
    (vertical ? FPnSRGrafikV : FPnSRGrafikH)->SetEnabled(true);
    (vertical ? FPBSRGrafikV : FPBSRGrafikH)->update();
    ChangedLive();
}

// If the frame has a vertical graphic, ticking refreshes its picture and unticking clears it. If
// it has none, ticking creates one, provided a picture is left. Clearing does not touch FMetaV or
// the inputs, and ticking again depends on that.
void TDlgFeldRahmen::VerticalClicked()
{
    const bool on = FCBSRVertikal->Checked();
    FBtnSRGrafikV->setEnabled(on && FPnSRGrafik->Enabled());
    TFeldRahmen& frame = Frame();
    if (frame.SymbolGraphicV) {
        FPnSRGrafikV->SetEnabled(on);
        if (on)
            frame.SymbolGraphicV->Metafile = FMetaV;
        else
            frame.ClearSymbolGrafikV();
    } else if (!on || FMetaV.isEmpty()) {
        FPnSRGrafikV->SetEnabled(false);
    } else {
        // With 12.5 and 8.0 mm in the inputs, the new graphic measures 125 by 80 tenths.
        frame.SetSymbolGrafikV(FMetaV, Tenths(FFISRBreiteV->Value()), Tenths(FFISRHoeheV->Value()));
        FPnSRGrafikV->SetEnabled(true);
    }
    ChangedLive();
}

void TDlgFeldRahmen::PaintGraphic(QPainter& painter, bool vertical) const
{
    const QRect area(QPoint(0, 0),
                     painter.device() ? QSize(painter.device()->width(), painter.device()->height()) : QSize());
    painter.fillRect(area, Qt::white);
    const QByteArray& bytes = vertical ? FMetaV : FMetaH;
    if (bytes.isEmpty())
        return;
    // The bytes are parsed at each repaint. Data that yield no metafile, or one without width,
    // leave just the white background.
    const std::unique_ptr<TGPMetafile> metafile = TGPMetafile::FromData(bytes);
    if (!metafile || metafile->GetWidth() == 0)
        return;
    TGPGraphics graphics(&painter);
    // Stretched over the whole box, whatever the proportions of the picture or the sizes entered
    // in mm.
    graphics.DrawImage(metafile.get(), TGPRectF{0, 0, float(area.width()), float(area.height())});
}

void TDlgFeldRahmen::SymbolCharClicked()
{
    TDlgRahmenZeichen::Execute(Frame().SymbolFont);
    ShowSymbolChar();
    ChangedLive();
}

void TDlgFeldRahmen::ShowSymbolChar()
{
    const TRahmenZeichen& symbol = Frame().SymbolFont;
    // The face name goes into both font and text, so the two must be set together when either the
    // face or the character changes.
    FTxtSRZeichen->setFont(SymbolCharFont(symbol.FaceName, 20));
    FTxtSRZeichen->setText(SymbolCharText(symbol.FaceName, symbol.Char));
    QPalette palette = FTxtSRZeichen->palette();
    palette.setColor(QPalette::WindowText, OpaqueQColor(symbol.Colour));
    FTxtSRZeichen->setPalette(palette);
}
