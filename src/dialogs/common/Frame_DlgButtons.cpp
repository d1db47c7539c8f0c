#include "dialogs/common/Frame_DlgButtons.h"

#include "base/Optionen.h"
#include "controls/SpeedBtn.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct TButtonRow {
    const char* Name;
    const char16_t* Caption;
    const char16_t* Hint;
    TImgButtonKind Kind;
};

constexpr TButtonRow ButtonRows[6] = {
    {"BtnVorschau", u"Vorschau", u"Vorschau", bkZoomIn},
    {"BtnZuweisen", u"Zuweisen", u"Zuweisen", bkChkMarkGreen},
    {"BtnReset", u"Zurücksetzen", u"Zurücksetzen", bkUndo},
    {"BtnUebernehmen", u"Übernehmen", u"Übernehmen und\r\nFenster schließen", bkOK},
    {"BtnVerwerfen", u"Verwerfen", u"Verwerfen und\r\nFenster schließen", bkCancel},
    {"BtnHilfe", u"Hilfe", u"Hilfe", bkHelp},
};

const char* const CornerNames[4] = {"BtnTopLeft", "BtnTopRight", "BtnButtomLeft", "BtnButtonRight"};
const char16_t* const CornerHint = u"Verschiebt das Fenster\r\nin die entsprechende Ecke";

void SetHint(QWidget* widget, const QString& hint)
{
    widget->setProperty("Hint", hint);
    QString shown = hint;
    widget->setToolTip(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// A small speed button showing an arrow that points into its corner (the forms use arrows of a
// symbol font: "ë", "ì", "í", "î").
class TCornerButton : public TCustomSpeedBtn {
public:
    TCornerButton(int corner, QWidget* parent) : TCustomSpeedBtn(parent), FCorner(corner) { setFixedSize(22, 22); }

protected:
    void PaintContent(QPainter& painter, const QRect& face, QPoint offset) override
    {
        const QRectF r = QRectF(face.adjusted(5, 5, -5, -5)).translated(offset);
        const bool right = FCorner == 1 || FCorner == 3;
        const bool bottom = FCorner >= 2;
        const QPointF tip(right ? r.right() : r.left(), bottom ? r.bottom() : r.top());
        const QPointF tail(right ? r.left() : r.right(), bottom ? r.top() : r.bottom());
        const QColor colour = isEnabled() ? palette().color(QPalette::ButtonText)
                                          : palette().color(QPalette::Disabled, QPalette::ButtonText);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, 1.6));
        painter.drawLine(tail, tip);
        const double dx = right ? -1 : 1, dy = bottom ? -1 : 1;
        const double head = r.width() * 0.55;
        QPainterPath arrow;
        arrow.moveTo(tip);
        arrow.lineTo(tip.x() + dx * head, tip.y());
        arrow.lineTo(tip.x(), tip.y() + dy * head);
        arrow.closeSubpath();
        painter.fillPath(arrow, colour);
        painter.restore();
    }

private:
    int FCorner;
};

} // namespace

TFraDlgButtons::TFraDlgButtons(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraDlgButtons"));
    LivePreview = [] { return OptDlgAutoUpdate; };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    for (int code = 0; code < 6; ++code) {
        const TButtonRow& row = ButtonRows[code];
        auto* button = new TImgSpeedBtn(this);
        button->setObjectName(QLatin1String(row.Name));
        button->SetKind(row.Kind);
        button->SetDefaultImages(true);
        button->SetDefaultSize(dsImages22);
        button->SetLayout(blGlyphTop);
        button->SetCaption(QString::fromUtf16(row.Caption));
        SetHint(button, QString::fromUtf16(row.Hint));
        // As wide as the widest caption needs, and all of the same width.
        int width = 84;
        for (const TButtonRow& other : ButtonRows)
            width = std::max(width, button->fontMetrics().horizontalAdvance(QString::fromUtf16(other.Caption)) + 14);
        button->setFixedSize(width, 48);
        connect(button, &TCustomSpeedBtn::OnClick, this, [this, code] { Click(code); });
        FButtons[code] = button;
        // Gaps between the groups: preview and assignment, closing, help.
        if (code == acUebernehmen || code == acHilfe)
            column->addSpacing(12);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    auto* corners = new QGridLayout;
    corners->setSpacing(2);
    for (int corner = 0; corner < 4; ++corner) {
        auto* button = new TCornerButton(corner, this);
        button->setObjectName(QLatin1String(CornerNames[corner]));
        SetHint(button, QString::fromUtf16(CornerHint));
        connect(button, &TCustomSpeedBtn::OnClick, this, [this, corner] { MoveToCorner(window(), corner); });
        FCorners[corner] = button;
        corners->addWidget(button, corner / 2, corner % 2);
    }
    column->addLayout(corners);
    column->setAlignment(corners, Qt::AlignHCenter);
}

void TFraDlgButtons::DoAction(int code)
{
    if (OnAction)
        OnAction(this, code);
}

void TFraDlgButtons::SetModified(bool flag)
{
    FButtons[acZuweisen]->setEnabled(flag);
    FButtons[acReset]->setEnabled(flag);
    FButtons[acUebernehmen]->setEnabled(flag);
    FButtons[acVorschau]->setEnabled(flag && !(LivePreview && LivePreview()));
}

void TFraDlgButtons::Click(int code)
{
    // Übernehmen and Verwerfen set the result first and close after their report, as a modal
    // result does; the dialog's closing checks the focused input (and may refuse).
    auto* dialog = qobject_cast<QDialog*>(window());
    const int result = code == acUebernehmen ? mrUebernehmen : code == acVerwerfen ? mrVerwerfen : 0;
    if (dialog && result)
        dialog->setResult(result);
    DoAction(code);
    if (dialog && result && dialog->isVisible())
        dialog->done(result);
}

void TFraDlgButtons::MoveToCorner(QWidget* window, int corner)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    const int x = corner == 1 || corner == 3 ? work.x() + work.width() - size.width() : work.x();
    const int y = corner >= 2 ? work.y() + work.height() - size.height() : work.y();
    window->move(x, y);
}
