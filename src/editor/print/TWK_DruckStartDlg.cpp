// The start dialog: the numbered labels of the sheet and the choice of the first one.
#include "editor/print/TWK_DruckStartDlg.h"

#include "base/QlxCtrl.h"
#include "document/SheetWalk.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

std::function<void(TDlgDruckStart&)> TDlgDruckStart::OnShow;

namespace {

// The frame the sheet is centred in.
constexpr int FramePadding = 3;

TStartLabelRegion RegionOf(const TSheetLabel& label, bool ellipse, int number)
{
    // Tenths of a millimetre to whole millimetres (pixels), one pixel smaller than the label.
    const double x = std::round(label.Rect.X / 10.0), y = std::round(label.Rect.Y / 10.0);
    const double w = std::max(1.0, std::round(label.Rect.Width / 10.0) - 1);
    const double h = std::max(1.0, std::round(label.Rect.Height / 10.0) - 1);
    TStartLabelRegion region;
    region.Bounds = QRectF(x, y, w, h);
    if (ellipse)
        region.Shape.addEllipse(region.Bounds);
    else
        region.Shape.addRect(region.Bounds);
    region.Number = number;
    return region;
}

bool EllipseShape(int form)
{
    return form == efRund || form == efOval || form == efCD;
}

} // namespace

void BuildStartLabelRegions(const TEtikettenBlatt& format, std::vector<TStartLabelRegion>& kind1,
                            std::vector<TStartLabelRegion>& kind2)
{
    kind1.clear();
    kind2.clear();
    const TSheetLabelWalk walk(format, false);
    for (const TSheetLabel& label : walk.Kind1())
        kind1.push_back(RegionOf(label, EllipseShape(format.Form), int(kind1.size()) + 1));
    for (const TSheetLabel& label : walk.Kind2())
        kind2.push_back(RegionOf(label, false, int(kind2.size()) + 1));
}

// --- the sheet view ---------------------------------------------------------------------------

TStartSheetView::TStartSheetView(const TEtikettenBlatt& format, int chosen, QWidget* parent) : QWidget(parent)
{
    BuildStartLabelRegions(format, FKind1, FKind2);
    const int width = int(std::lround(format.BlattBreite / 10.0));
    const int height = int(std::lround(format.BlattHoehe / 10.0));
    FSheetSize = format.Querformat ? QSize(height, width) : QSize(width, height);
    setMinimumSize(FSheetSize + QSize(2 * FramePadding, 2 * FramePadding));
    FChosen = std::max(0, chosen);
}

void TStartSheetView::SetChosen(int index)
{
    FChosen = index;
    update();
}

QPoint TStartSheetView::SheetOrigin() const
{
    return QPoint((width() - FSheetSize.width() - 2 * FramePadding) / 2 + FramePadding,
                  (height() - FSheetSize.height() - 2 * FramePadding) / 2 + FramePadding);
}

int TStartSheetView::IndexAt(QPoint at) const
{
    const QPointF p = QPointF(at - SheetOrigin()) + QPointF(0.5, 0.5);
    for (const auto* list : {&FKind1, &FKind2})
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].Shape.contains(p))
                return int(i);
    return -1;
}

void TStartSheetView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.translate(SheetOrigin());
    p.fillRect(QRect(QPoint(0, 0), FSheetSize), QColor(128, 128, 128));
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    for (const auto* list : {&FKind1, &FKind2})
        for (size_t i = 0; i < list->size(); ++i) {
            const TStartLabelRegion& region = (*list)[i];
            const int index = int(i);
            const QColor fill = index < FChosen ? QColor(192, 192, 192) : QColor(Qt::white);
            const QColor ink = index < FChosen ? QColor(128, 128, 128)
                : index == FChosen             ? QColor(Qt::red)
                                               : QColor(Qt::black);
            p.fillPath(region.Shape, fill);
            p.setPen(ink);
            p.drawText(region.Bounds, Qt::AlignCenter, QString::number(region.Number));
        }
}

void TStartSheetView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = IndexAt(event->position().toPoint());
    if (index >= 0)
        SetChosen(index);
}

void TStartSheetView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = IndexAt(event->position().toPoint());
    if (index < 0)
        return;
    SetChosen(index);
    emit DoubleClicked();
}

// --- the dialog -------------------------------------------------------------------------------

TDlgDruckStart::TDlgDruckStart(const TEtikettenBlatt& format, int start, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Drucken ..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Klicken Sie das Etikett an, bei dem der Druck starten soll:")));
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    FView = new TStartSheetView(format, start, frame);
    frameLayout->addWidget(FView);
    layout->addWidget(frame, 1);
    auto* warning =
        new QLabel(QStringLiteral("Achtung! Bei Laserdruckern sollten Sie nur VOLLSTÄNDIGE Etiketten-Blätter "
                                  "bedrucken."),
                   this);
    auto* damage =
        new QLabel(QStringLiteral("Die Verwendung von Etiketten-Blättern, bei denen bereits Etiketten entfernt "
                                  "wurden, könnte bei Laserdruckern zu Beschädigungen führen!"),
                   this);
    damage->setWordWrap(true);
    layout->addWidget(warning);
    layout->addWidget(damage);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    auto* help = new QPushButton(QStringLiteral("Hilfe"), this);
    SetHelpContext(this, 5011);
    connect(help, &QPushButton::clicked, this, [] { ApplicationHelpContext(5011); });
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FView, &TStartSheetView::DoubleClicked, this, &QDialog::accept);
}

int TDlgDruckStart::Chosen() const
{
    return FView->Chosen();
}

bool TDlgDruckStart::Execute(const TEtikettenBlatt& format, int& start, QWidget* parent)
{
    if (TSheetLabelWalk(format, false).Kind1().size() == 1) {
        start = 0;
        return true;
    }
    TDlgDruckStart dialog(format, 0, parent);
    if (OnShow)
        OnShow(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    start = dialog.Chosen();
    return true;
}
