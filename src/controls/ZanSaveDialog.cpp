/*
 * Builds a save dialog with a quality box for JPEG files beside Qt's own controls. The constructor
 * lays out the box, connects the slider and the filter choice, and sets the default filter last,
 * when everything it touches exists. A change of filter, from code or by the user, ends in
 * TypeChanged, which looks up the selected pattern with FilterPattern and switches the box on or
 * off.
 */
#include "controls/ZanSaveDialog.h"

#include "base/FileStuff.h"
#include "controls/InfoLabel.h"
#include "controls/MyHint.h"
#include "controls/ZanPanel.h"
#include "controls/ZoomTrackBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TZanSaveDialog::TZanSaveDialog(QWidget* parent) : QFileDialog(parent)
{
    // Only Qt's own dialog has a widget layout that the panel can be added to below.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);

    FPanel = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(FPanel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    FQualityBox = new TZanGroupBox(QStringLiteral("JPEG-Datei:"), FPanel);
    panelLayout->addWidget(FQualityBox);
    panelLayout->addStretch(1);

    auto* grid = new QGridLayout(FQualityBox);
    auto* text =
        new QLabel(QStringLiteral("Beim Speichern des Bildes als\nJPEG-Grafik kann die Größe\nder Datei und damit die "
                                  "Qualität\ndes gespeicherten Bildes\nbeinflusst werden:"),
                   FQualityBox);
    grid->addWidget(text, 0, 0, 1, 3);
    FQualityBar = new TTrackBar(FQualityBox);
    FQualityBar->setOrientation(Qt::Horizontal);
    FQualityBar->setRange(1, 100);
    FQualityBar->setPageStep(10);
    FQualityBar->SetFrequency(10);
    FQualityBar->setValue(1);
    grid->addWidget(FQualityBar, 1, 0, 1, 3);
    auto* high = new QLabel(QStringLiteral("Hohe\nQualität\n(Große\nDatei)"), FQualityBox);
    high->setAlignment(Qt::AlignCenter);
    grid->addWidget(high, 2, 0);
    FFactorLabel = new TInfoLabel(FQualityBox);
    FFactorLabel->SetAlignment(taCenter);
    FFactorLabel->SetCaption(QStringLiteral("100 x"));
    FFactorLabel->setFixedSize(50, 20);
    grid->addWidget(FFactorLabel, 2, 1, Qt::AlignCenter);
    auto* low = new QLabel(QStringLiteral("Niedrige\nQualität\n(Kleine\nDatei)"), FQualityBox);
    low->setAlignment(Qt::AlignCenter);
    grid->addWidget(low, 2, 2);
    // Comes after the labels and the slider are made, because it walks the children that exist
    // now.
    FQualityBox->SetEnabled(false);

    // The factor runs against the slider: position 1 shows 100 x, position 100 shows 1 x.
    connect(FQualityBar, &QSlider::valueChanged, this,
            [this](int position) { FFactorLabel->SetCaption(QStringLiteral("%1 x").arg(101 - position)); });
    connect(this, &QFileDialog::filterSelected, this, [this] { TypeChanged(); });

    // To the right of the standard controls, over the dialog's whole height.
    if (auto* layout = qobject_cast<QGridLayout*>(this->layout()))
        layout->addWidget(FPanel, 0, layout->columnCount(), std::max(1, layout->rowCount()), 1);
    SetFilter(DefaultFilter());
}

QString TZanSaveDialog::DefaultFilter()
{
    return QStringLiteral("Bitmaps (*.bmp)|*.bmp|JPEG-Grafikdatei (*.jpg)|*.jpg");
}

void TZanSaveDialog::SetFilter(const QString& value)
{
    FFilter = value;
    SetFileDialogFilter(*this, value);
    TypeChanged();
}

int TZanSaveDialog::FilterIndex() const
{
    return SelectedFileDialogFilter(*this);
}

void TZanSaveDialog::SetFilterIndex(int value)
{
    SelectFileDialogFilter(*this, value);
    // Qt sends filterSelected for a choice by the user, so a change from code updates the box
    // itself.
    TypeChanged();
}

// Counts n from 1. Names and patterns alternate, so pattern n follows bar 2n - 1: in the default
// filter n = 2 skips three bars and yields *.jpg. The last pattern runs to the end; too few bars
// or n below 1 give an empty string.
QString TZanSaveDialog::FilterPattern(const QString& filter, int n)
{
    if (n < 1)
        return QString();
    qsizetype pos = 0;
    for (int bars = 0; bars < 2 * n - 1; ++bars) {
        pos = filter.indexOf(QLatin1Char('|'), pos);
        if (pos < 0)
            return QString();
        ++pos;
    }
    const qsizetype end = filter.indexOf(QLatin1Char('|'), pos);
    return end < 0 ? filter.mid(pos) : filter.mid(pos, end - pos);
}

void TZanSaveDialog::TypeChanged()
{
    // The match is exact, so a combined pattern such as *.jpg;*.jpeg leaves the box off.
    FQualityBox->SetEnabled(FilterPattern(FFilter, FilterIndex()) == QLatin1String("*.jpg"));
}

void TZanSaveDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    FQualityBox->setTitle(QStringLiteral("JPEG-Datei:"));
    TypeChanged();
}

void TZanSaveDialog::done(int result)
{
    if (TMyHintWindow* hint = HintWindow())
        hint->HideHint();
    QFileDialog::done(result);
}
