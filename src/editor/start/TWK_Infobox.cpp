#include "editor/start/TWK_Infobox.h"

#include "base/Basics.h"
#include "datasources/TWK_Zentral.h"
#include "platform/vcl/Forms.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVBoxLayout>

QString ProductCopyright()
{
    return QStringLiteral("Copyright © K+M Zandt. Alle Rechte vorbehalten.");
}

// The program's own pictures are compiled into the core library; a static library's resources
// need registering by hand.
static void InitProgramResources()
{
    Q_INIT_RESOURCE(tafelwerk);
}

QImage ProgramPicture(int size)
{
    InitProgramResources();
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/res/LOGO.svg"));
    if (renderer.isValid()) {
        QPainter painter(&picture);
        renderer.render(&painter);
    }
    return picture;
}

QVBoxLayout* AddProgramHeading(QWidget& parent, QBoxLayout& layout)
{
    auto* image = new QLabel(&parent);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QPixmap::fromImage(ProgramPicture(128)));
    layout.addWidget(image, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    auto* title = new QLabel(ProductTitle, &parent);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    column->addWidget(title);
    auto* version = new QLabel(QStringLiteral("Version ") + ProgVersionText(), &parent);
    version->setObjectName(QStringLiteral("LblVersion"));
    column->addWidget(version);
    auto* copyright = new QLabel(ProductCopyright(), &parent);
    copyright->setObjectName(QStringLiteral("LblCopyright"));
    column->addWidget(copyright);
    layout.addLayout(column, 1);
    return column;
}

TFrmInfobox::TFrmInfobox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmInfobox"));
    setWindowTitle(ProductTitle);
    auto* layout = new QHBoxLayout(this);
    QVBoxLayout* column = AddProgramHeading(*this, *layout);
    column->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons);
}

void ShowInfobox()
{
    QWidget* owner = ActiveForm();
    TFrmInfobox box(owner);
    CenterFormOn(&box, owner ? ckActiveForm : ckScreen);
    box.exec();
}
