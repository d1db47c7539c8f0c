/*
 * Runs one editing session on the text layout of a field and holds helpers that other text tool
 * windows use as well. StartEdit takes a backup and from then on the controls write straight into
 * the live layout, so accepting copies nothing and only discarding restores. Both ways out go
 * through Finish, which clears the session pointers before the host hears of the end. The event
 * filter is put on the application for the length of a session, and FLoading marks control changes
 * that must not be passed on.
 */
#include "dialogs/text/EditTextPathFrm.h"

#include "base/QlxCtrl.h"
#include "controls/ImgButton.h"
#include "fields/FeldTextBasis.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "platform/vcl/Classes.h"
#include "text/TextInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QToolButton>

// A top-level window is moved in global coordinates: with the client area's corner at (100, 150)
// on the screen, a placement of (412, 0) gives (512, 150). Without an owner the window is shown
// without being moved.
void ShowTextEditTool(QWidget& tool, QWidget* owner, const QPoint& placement)
{
    QWidget* client = owner;
    if (auto* main = qobject_cast<QMainWindow*>(owner); main && main->centralWidget())
        client = main->centralWidget();
    if (client)
        tool.move(client->mapToGlobal(placement));
    tool.show();
    tool.raise();
}

void AddTextToolButtons(QWidget& tool, int top, const std::function<void()>& accept,
                        const std::function<void()>& discard, const std::function<void()>& help)
{
    struct TRow {
        const char* Name;
        const char* Caption;
        TImgButtonKind Kind;
        int X, Width;
    };
    // The columns fill a width of 388 with margins of 8 and gaps of 4: 8 + 142 + 4 = 154, 154 +
    // 142 + 4 = 300, 300 + 80 = 380. The rows must keep the order of actions, which shares their
    // index.
    static const TRow rows[] = {{"BtnUebernehmen", "Übernehmen und\r\nFenster schließen", bkOK, 8, 142},
                                {"BtnVerwerfen", "Verwerfen und\r\nFenster schließen", bkCancel, 154, 142},
                                {"BtnHilfe", "Hilfe", bkHelp, 300, 80}};
    const std::function<void()>* actions[] = {&accept, &discard, &help};
    for (int i = 0; i < 3; ++i) {
        auto* b = new TImgButton(&tool);
        b->setObjectName(QString::fromLatin1(rows[i].Name));
        b->SetKind(rows[i].Kind);
        b->setText(TextToolLines(rows[i].Caption));
        b->SetModalResult(mrNone);
        b->setGeometry(rows[i].X, top, rows[i].Width, 42);
        // connect stores a copy of the function, so the arguments of this call need not outlive
        // it.
        QObject::connect(b, &QPushButton::clicked, &tool, *actions[i]);
    }
}

void EndTextEditTool(QWidget& tool, TFeldBasis& field, TTextEditToolHost& host, bool accepted)
{
    tool.hide();
    field.ResetTextCache();
    // The host is emptied before the callback runs, so a Finished that starts the next edit can
    // fill it again without the new values being wiped afterwards. The local copy keeps the
    // function alive while it executes.
    const TTextEditToolHost ending = std::move(host);
    host = {};
    if (ending.Finished)
        ending.Finished(accepted);
}

TFrmEditTextPath::TFrmEditTextPath(QWidget* parent)
    : TTextEditToolWindow(parent, "FrmEditTextPath", QStringLiteral("Verlauf des geschwungenen Textes bearbeiten:"),
                          QSize(388, 226))
{
    BuildControls();
}

TFrmEditTextPath::~TFrmEditTextPath()
{
    qApp->removeEventFilter(this);
}

TTextInfo* TFrmEditTextPath::TextLayoutOf(TFeldBasis& field)
{
    if (auto* text = dynamic_cast<TFeldTextBasis*>(&field))
        return &text->Layout();
    if (auto* graphic = dynamic_cast<TFeldGrafikText*>(&field))
        return &graphic->TextLayout();
    return nullptr;
}

void TFrmEditTextPath::BuildControls()
{
    auto* hint =
        new QLabel(QStringLiteral("Mit der Maus können die Anker- und Kontrollpunkte verschoben werden."), this);
    hint->setWordWrap(true);
    hint->setGeometry(8, 6, 372, 32);
    auto* typeLabel = new QLabel(QStringLiteral("Der Verlauf des Textes wird bestimmt durch:"), this);
    typeLabel->setGeometry(8, 42, 372, 16);
    FCBTextPfadTyp = new QComboBox(this);
    FCBTextPfadTyp->setObjectName(QStringLiteral("CBTextPfadTyp"));
    FCBTextPfadTyp->setGeometry(8, 60, 372, 24);
    // activated reports only choices by the user, so refilling the list or setting its index from
    // code does not lead back into PathTypeChosen.
    connect(FCBTextPfadTyp, &QComboBox::activated, this, [this] { PathTypeChosen(); });
    FCBRotateChars = new QCheckBox(QStringLiteral("Zeichen werden entsprechend dem Pfadverlauf gedreht"), this);
    FCBRotateChars->setObjectName(QStringLiteral("CBRotateChars"));
    FCBRotateChars->setGeometry(8, 90, 372, 20);
    connect(FCBRotateChars, &QCheckBox::clicked, this, [this] { RotateClicked(); });

    FPnAnkerpunkte = new QWidget(this);
    FPnAnkerpunkte->setObjectName(QStringLiteral("PnAnkerpunkte"));
    FPnAnkerpunkte->setGeometry(8, 116, 372, 34);
    auto pointButton = [this](const char* name, const char* caption, const char* tip, int x) {
        auto* b = new QToolButton(FPnAnkerpunkte);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(caption));
        b->setToolTip(TextToolLines(tip));
        b->setCheckable(true);
        b->setGeometry(x, 2, 182, 30);
        return b;
    };
    FBtnPointAdd = pointButton("BtnPointAdd", "Punkt einfügen",
                               "Fügt einen neuen Kontrollpunkt ein.\r\n(<Umschalttaste> + Mausklick)", 0);
    FBtnPointDel = pointButton("BtnPointDel", "Punkt löschen",
                               "Löscht den angeklickten Kontrollpunkt\r\n(<Strg-/Ctrl-Taste> + Mausklick)", 190);
    // toggled fires for clicks and for setChecked alike, so mouse and keyboard share this path.
    // Going straight from one mode to the other calls ModeChanged twice, once for each button.
    connect(FBtnPointAdd, &QToolButton::toggled, this, [this](bool down) {
        if (down)
            FBtnPointDel->setChecked(false);
        if (FHost.ModeChanged && !FLoading)
            FHost.ModeChanged();
    });
    connect(FBtnPointDel, &QToolButton::toggled, this, [this](bool down) {
        if (down)
            FBtnPointAdd->setChecked(false);
        if (FHost.ModeChanged && !FLoading)
            FHost.ModeChanged();
    });

    AddTextToolButtons(
        *this, 160, [this] { Accept(); }, [this] { Discard(); }, [] { ApplicationHelpContext(121); });
    FBtnUebernehmen = findChild<TImgButton*>(QStringLiteral("BtnUebernehmen"));
    FBtnVerwerfen = findChild<TImgButton*>(QStringLiteral("BtnVerwerfen"));
    FBtnHilfe = findChild<TImgButton*>(QStringLiteral("BtnHilfe"));
}

// Rebuilds the whole list because a caption may carry the point count in place of %d: with 5
// points it reads "5". Row 0 is tpFreeCurve, so the row is not the type, and the type travels as
// item data. clear loses the selection, hence the saved index.
void TFrmEditTextPath::FillPathTypes()
{
    const TStringList& names = TextPathTypeNames();
    const int points = FLayout ? int(FLayout->FreeCurvePoints.size()) : 0;
    const int current = FCBTextPfadTyp->currentIndex();
    FCBTextPfadTyp->clear();
    for (int type = tpFreeCurve; type <= tpDoubleBezier2; ++type) {
        QString caption = names.Get(type);
        caption.replace(QStringLiteral("%d"), QString::number(points));
        FCBTextPfadTyp->addItem(caption, type);
    }
    FCBTextPfadTyp->setCurrentIndex(current);
}

bool TFrmEditTextPath::StartEdit(TFeldBasis& field, const TTextEditToolHost& host)
{
    TTextInfo* layout = TextLayoutOf(field);
    if (!layout)
        return false;
    // FLayout must be set before FillPathTypes, which reads the point count from it, and the
    // backup must exist before a control can write.
    FField = &field;
    FLayout = layout;
    FHost = host;
    FBackup = TTextInfo::CreateCopy(*layout);
    FLoading = true;
    FBtnPointAdd->setChecked(false);
    FBtnPointDel->setChecked(false);
    FillPathTypes();
    FCBTextPfadTyp->setCurrentIndex(FCBTextPfadTyp->findData(int(layout->PathType)));
    FCBRotateChars->setChecked(layout->RotateChars);
    FPnAnkerpunkte->setEnabled(layout->PathType == tpFreeCurve);
    FLoading = false;
    qApp->installEventFilter(this);
    ShowTextEditTool(*this, host.Owner, Placement);
    return true;
}

bool TFrmEditTextPath::AddMode() const
{
    return FBtnPointAdd->isChecked();
}

bool TFrmEditTextPath::DeleteMode() const
{
    return FBtnPointDel->isChecked();
}

void TFrmEditTextPath::SetAddMode(bool on)
{
    if (on)
        FBtnPointDel->setChecked(false);
    FBtnPointAdd->setChecked(on);
}

void TFrmEditTextPath::SetDeleteMode(bool on)
{
    if (on)
        FBtnPointAdd->setChecked(false);
    FBtnPointDel->setChecked(on);
}

// FLoading stays off here, so a mode that was on is reported to the host as its button goes up.
void TFrmEditTextPath::PathPressed()
{
    if (!FLayout)
        return;
    FillPathTypes();
    FBtnPointAdd->setChecked(false);
    FBtnPointDel->setChecked(false);
    if (FHost.Repaint)
        FHost.Repaint();
}

void TFrmEditTextPath::PathTypeChosen()
{
    if (FLoading || !FLayout)
        return;
    const int type = FCBTextPfadTyp->currentData().toInt();
    if (type < tpFreeCurve || type > tpDoubleBezier2)
        return;
    FLayout->PathType = TTextPathType(type);
    FPnAnkerpunkte->setEnabled(type == tpFreeCurve);
    if (type != tpFreeCurve) {
        FBtnPointAdd->setChecked(false);
        FBtnPointDel->setChecked(false);
    }
    LayoutChanged();
}

void TFrmEditTextPath::RotateClicked()
{
    if (FLoading || !FLayout)
        return;
    FLayout->RotateChars = FCBRotateChars->isChecked();
    LayoutChanged();
}

void TFrmEditTextPath::LayoutChanged()
{
    if (FField)
        FField->ResetTextCache();
    if (FHost.Repaint)
        FHost.Repaint();
}

void TFrmEditTextPath::Accept()
{
    Finish(true);
}

void TFrmEditTextPath::Discard()
{
    // The backup is written into the field's own layout object rather than replacing it. This has
    // to precede Finish, which drops both pointers.
    if (FLayout && FBackup)
        FLayout->Assign(*FBackup);
    Finish(false);
}

// A second call finds FField null and returns, so a close after Accept does not end the edit
// again. The buttons are released under FLoading to keep ModeChanged quiet, and the field is held
// in a local because the member is already cleared.
void TFrmEditTextPath::Finish(bool accepted)
{
    if (!FField)
        return;
    qApp->removeEventFilter(this);
    TFeldBasis* field = FField;
    FField = nullptr;
    FLayout = nullptr;
    FBackup.reset();
    FLoading = true;
    FBtnPointAdd->setChecked(false);
    FBtnPointDel->setChecked(false);
    FLoading = false;
    EndTextEditTool(*this, *field, FHost, accepted);
}

// One key press can pass here several times on its way through the application's objects; the
// checks against the current mode make the repeats do nothing. Pressing Shift while Ctrl is held
// changes from delete to add, and the later release of Ctrl then finds delete mode off and leaves
// add mode alone. The keys are only watched and still reach their receivers.
bool TFrmEditTextPath::eventFilter(QObject* watched, QEvent* event)
{
    if (FField && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        const bool freeCurve = FLayout && FLayout->PathType == tpFreeCurve;
        if (key->key() == Qt::Key_Shift) {
            if (press && freeCurve && !AddMode())
                SetAddMode(true);
            else if (!press && AddMode())
                SetAddMode(false);
        } else if (key->key() == Qt::Key_Control) {
            if (press && freeCurve && !(key->modifiers() & Qt::ShiftModifier) && !DeleteMode())
                SetDeleteMode(true);
            else if (!press && DeleteMode())
                SetDeleteMode(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmEditTextPath::closeEvent(QCloseEvent* event)
{
    // Closed by the window manager: as "Verwerfen".
    Discard();
    event->accept();
}
