// The data panel's widgets and the cassette number edit.
#include "editor/data/DataSourceCommands.h"

#include "controls/NumEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

// --- the cassette number edit -----------------------------------------------------------------------

void TKassNrEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        Q_EMIT Search();
        return;
    }
    // Editing and moving keys pass; of the typed characters only digits, "." and Backspace.
    if (key == Qt::Key_Backspace || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home
        || key == Qt::Key_End || key == Qt::Key_Delete || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    if (text.size() == 1 && ((text[0] >= u'0' && text[0] <= u'9') || text[0] == u'.')
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept(); // every other key is discarded
}

void TKassNrEdit::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
    const bool down = key == Qt::Key_Down || key == Qt::Key_PageDown;
    if (!up && !down) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    TStep step;
    if (mods & Qt::ShiftModifier)
        step = up ? stLast : stFirst;
    else if (mods & Qt::ControlModifier)
        step = up ? stPrefixLast : stPrefixFirst;
    else
        step = up ? stNext : stPrev;
    event->accept();
    Q_EMIT Step(step);
}

void TKassNrEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        Q_EMIT Search();
}

// --- the panel ---------------------------------------------------------------------------------------

namespace {

QPushButton* HintButton(const QString& text, const QString& hintKey, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setProperty("hintKey", hintKey);
    button->setToolTip(hintKey);
    return button;
}

} // namespace

TDataPanel::TDataPanel(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PCDaten"));

    // "Seriendruck"
    auto* serial = new QWidget(this);
    // The navigation and the source commands side by side, so that the panel stays low.
    auto* serialLayout = new QHBoxLayout(serial);
    serialLayout->setContentsMargins(2, 2, 2, 2);
    TBSDNavigation = new QToolBar(serial);
    TBSDQuelle = new QToolBar(serial);
    NESDRecNo = new TNumEdit(serial);
    NESDRecNo->setObjectName(QStringLiteral("NESDRecNo"));
    NESDRecNo->SetMinValue(0);
    NESDRecNo->SetMaxValue(9999999);
    NESDRecNo->setFixedWidth(64);
    serialLayout->addWidget(TBSDNavigation);
    serialLayout->addWidget(TBSDQuelle);
    serialLayout->addStretch();
    addTab(serial, QStringLiteral("Seriendruck"));

    // "Datenquelle"
    auto* source = new QWidget(this);
    auto* sourceLayout = new QGridLayout(source);
    sourceLayout->setContentsMargins(4, 2, 4, 2);
    sourceLayout->setVerticalSpacing(0);
    RBDQDatei = new QRadioButton(QStringLiteral("aus Datei:"), source);
    RBDQ_ZFR = new QRadioButton(QStringLiteral("Filmregal:"), source);
    RBDQ_ZBA = new QRadioButton(QStringLiteral("Bandarchiv:"), source);
    RBDQDatei->setChecked(true);
    // The databases are chosen only once a database of their product has connected.
    RBDQ_ZFR->setEnabled(false);
    RBDQ_ZBA->setEnabled(false);

    PnlDatei = new QWidget(source);
    auto* fileLayout = new QHBoxLayout(PnlDatei);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    TxtKassette = new QLabel(PnlDatei);
    BtnDQOeffnen = HintButton(QStringLiteral("Öffnen"), QStringLiteral("#KassOeffnen"), PnlDatei);
    BtnDQNeu = HintButton(QStringLiteral("Neu"), QStringLiteral("#KassNeu"), PnlDatei);
    BtnDQBearbeiten = HintButton(QStringLiteral("Bearbeiten"), QStringLiteral("#KassEdit"), PnlDatei);
    BtnDQLoeschen = HintButton(QStringLiteral("Löschen"), QStringLiteral("#KassLoechen"), PnlDatei);
    BtnDQBearbeiten->setEnabled(false);
    BtnDQLoeschen->setEnabled(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{TxtKassette, BtnDQOeffnen, BtnDQNeu, BtnDQBearbeiten, BtnDQLoeschen})
        fileLayout->addWidget(w);

    PnlDatenbank = new QWidget(source);
    auto* dbLayout = new QHBoxLayout(PnlDatenbank);
    dbLayout->setContentsMargins(0, 0, 0, 0);
    BtnKassNrFirst = HintButton(QStringLiteral("|<"), QStringLiteral("#NavKasNrFirst"), PnlDatenbank);
    BtnKassPraeFirst = HintButton(QStringLiteral("<<"), QStringLiteral("#NavKasPraeFirst"), PnlDatenbank);
    BtnKassNrPrior = HintButton(QStringLiteral("<"), QStringLiteral("#NavKasNrPrior"), PnlDatenbank);
    BtnKassNrNext = HintButton(QStringLiteral(">"), QStringLiteral("#NavKasNrNext"), PnlDatenbank);
    BtnKassPraeLast = HintButton(QStringLiteral(">>"), QStringLiteral("#NavKasPraeLast"), PnlDatenbank);
    BtnKassNrLast = HintButton(QStringLiteral(">|"), QStringLiteral("#NavKasNrLast"), PnlDatenbank);
    CBKassPraefix = new QComboBox(PnlDatenbank);
    LbKassTrenner = new QLabel(PnlDatenbank);
    EdtKassNr = new TKassNrEdit(PnlDatenbank);
    for (QPushButton* b : NavButtons())
        dbLayout->addWidget(b);
    dbLayout->addWidget(new QLabel(QStringLiteral("Kassette:"), PnlDatenbank));
    dbLayout->addWidget(CBKassPraefix);
    dbLayout->addWidget(LbKassTrenner);
    dbLayout->addWidget(EdtKassNr);
    PnlDatenbank->setEnabled(false);

    sourceLayout->addWidget(RBDQDatei, 0, 0);
    sourceLayout->addWidget(PnlDatei, 0, 1);
    sourceLayout->addWidget(RBDQ_ZFR, 1, 0);
    sourceLayout->addWidget(RBDQ_ZBA, 2, 0);
    sourceLayout->addWidget(PnlDatenbank, 1, 1, 2, 1);
    addTab(source, QStringLiteral("Datenquelle"));
}

std::array<QPushButton*, 6> TDataPanel::NavButtons() const
{
    return {BtnKassNrFirst, BtnKassPraeFirst, BtnKassNrPrior, BtnKassNrNext, BtnKassPraeLast, BtnKassNrLast};
}
