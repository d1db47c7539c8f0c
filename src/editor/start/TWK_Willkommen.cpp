#include "editor/start/TWK_Willkommen.h"

#include "datasources/TWK_Zentral.h"
#include "editor/start/TWK_Infobox.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QString RecentLayoutFile(const QString& entry, const QString& layoutsFolder)
{
    if (entry.isEmpty())
        return QString();
    QString path = entry;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.contains(QLatin1Char('/')))
        return layoutsFolder + path + LayoutFileExt;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (!suffix.isEmpty() && !info.fileName().startsWith(QLatin1Char('.')))
        path.chop(suffix.size() + 1);
    return path + LayoutFileExt;
}

TFrmWillkommen::TFrmWillkommen(const QString& proposedFile, int startChoice, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmWillkommen"));
    setWindowTitle(ProductTitle);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The thin border of the window without a frame of its own.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    outer->addWidget(frame);
    auto* layout = new QHBoxLayout(frame);

    QVBoxLayout* column = AddProgramHeading(*frame, *layout);

    auto* group = new QGroupBox(QStringLiteral("Möchten Sie ..."), frame);
    auto* choices = new QVBoxLayout(group);
    RBLastLayout = new QRadioButton(group);
    RBLastLayout->setObjectName(QStringLiteral("RBLastLayout"));
    RBOldLayout = new QRadioButton(
        QStringLiteral("... eine vorhandene Layout-Datei auswählen und das Programm damit starten?"), group);
    RBOldLayout->setObjectName(QStringLiteral("RBOldLayout"));
    RBNewLayout = new QRadioButton(QStringLiteral("... das Programm mit einem neuen (leeren) Layout starten?"), group);
    RBNewLayout->setObjectName(QStringLiteral("RBNewLayout"));
    for (QRadioButton* b : {RBLastLayout, RBOldLayout, RBNewLayout})
        choices->addWidget(b);
    column->addWidget(group);

    if (!proposedFile.isEmpty() && QFileInfo::exists(proposedFile)) {
        const QString shown = QFontMetrics(font()).elidedText(proposedFile, Qt::ElideMiddle, WelcomePathWidth);
        RBLastLayout->setText(QStringLiteral("... mit der zuletzt gespeicherten Layout-Datei\n\"") + shown
                              + QStringLiteral("\" starten?"));
    } else {
        RBLastLayout->setText(QStringLiteral("... das Programm mit der zuletzt gespeicherten Layout-Datei starten?"));
        RBLastLayout->setEnabled(false);
    }
    // The given choice is checked, also when it is disabled.
    (startChoice == 0 ? RBLastLayout : startChoice == 1 ? RBOldLayout : RBNewLayout)->setChecked(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnStarten = new QPushButton(QStringLiteral("&Starten"), frame);
    BtnStarten->setDefault(true);
    BtnBeenden = new QPushButton(QStringLiteral("&Beenden"), frame);
    buttons->addWidget(BtnStarten);
    buttons->addWidget(BtnBeenden);
    column->addLayout(buttons);

    connect(BtnStarten, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnBeenden, &QPushButton::clicked, this, &QDialog::reject);
    // A single click on a choice starts.
    for (QRadioButton* b : {RBLastLayout, RBOldLayout, RBNewLayout})
        connect(b, &QRadioButton::clicked, BtnStarten, &QPushButton::click);
}

int TFrmWillkommen::Choice() const
{
    if (RBLastLayout->isChecked())
        return 0;
    return RBOldLayout->isChecked() ? 1 : 2;
}

bool ShowWillkommen(const QString& proposedFile, int& startChoice)
{
    TFrmWillkommen form(proposedFile, startChoice);
    if (form.exec() != QDialog::Accepted)
        return false;
    startChoice = form.Choice();
    return true;
}
