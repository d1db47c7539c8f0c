/*
 * Lets one window serve both directions: Present records whether a backup or a restore runs, and
 * from that follows which path label holds the archive and which one SetMember changes for each
 * file. The caller then reports its advance through SetPercent. The animation is driven by the
 * window's show and hide events together with the pause flag, so callers never start it
 * themselves.
 */
#include "base/FrmBackupCopy.h"

#include "base/Basics.h"
#include "base/ControlServices.h"
#include "base/Win7Animate.h"
#include "platform/vcl/InputGuard.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace {

// The plain bar where the controls library has not started (its bar is the program's look).
class TPlainBar : public QProgressBar, public IProgressBar {
public:
    explicit TPlainBar(QWidget* parent) : QProgressBar(parent) { setTextVisible(false); }
    QWidget* Widget() override { return this; }
    void SetPosition(int value) override { setValue(value); }
    void SetMax(int value) override { setMaximum(value); }
    void SetMarquee(bool) override {}
    void SetAnimateMarquee(bool) override {}
};

void SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

} // namespace

TFrmBackupCopy::TFrmBackupCopy(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowModality(Qt::ApplicationModal);
    auto* grid = new QGridLayout(this);
    FAnimate = new TWin7Animate(this);
    FAnimate->SetCommonAVI(aviCopyFiles);
    FAnimate->SetStopFrame(31);
    grid->addWidget(FAnimate, 0, 0, 1, 2, Qt::AlignHCenter);
    // CreateProgressBar may be null, hence the fallback. FBar and FBarWidget are two views of the
    // same bar: the interface sets its values, the widget goes into the layout.
    FBar = CreateProgressBar ? CreateProgressBar(this) : new TPlainBar(this);
    FBar->SetMax(100);
    FBarWidget = FBar->Widget();
    FBarWidget->setFixedHeight(17);
    grid->addWidget(FBarWidget, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Quelle:"), this), 2, 0);
    FSource = new QLabel(this);
    grid->addWidget(FSource, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ziel:"), this), 3, 0);
    FTarget = new QLabel(this);
    grid->addWidget(FTarget, 3, 1);
    grid->setColumnStretch(1, 1);
    setFixedWidth(400);
}

TFrmBackupCopy::~TFrmBackupCopy() = default;

void TFrmBackupCopy::ShowBackup(const QString& target)
{
    Present(true, target);
}

void TFrmBackupCopy::ShowRestore(const QString& source)
{
    Present(false, source);
}

// The window can be used again in the other direction, so both labels get their text and colour
// anew; otherwise a restore after a backup would keep the grey on the wrong line.
void TFrmBackupCopy::Present(bool backup, const QString& archive)
{
    FBackup = backup;
    setWindowTitle(backup ? QStringLiteral("Sichern der Daten ...") : QStringLiteral("Wiederherstellen der Daten ..."));
    QLabel* fixed = backup ? FTarget : FSource;
    QLabel* moving = backup ? FSource : FTarget;
    fixed->setText(archive);
    moving->clear();
    SetTextColour(fixed, Qt::gray);
    SetTextColour(moving, Qt::black);
    SetPercent(0);
    ShowAgain();
}

void TFrmBackupCopy::ShowAgain()
{
    // The size has to be settled first, since the position below is worked out from the centre of
    // rect().
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    ProcessMessages();
}

void TFrmBackupCopy::SetMember(const QString& path)
{
    (FBackup ? FSource : FTarget)->setText(path);
}

void TFrmBackupCopy::SetPercent(int percent)
{
    FPercent = percent;
    FBar->SetPosition(percent);
}

void TFrmBackupCopy::PauseAnimation(bool pause)
{
    // The flag is remembered for showEvent: a pause set while the window is hidden, or kept
    // through a hiding, still holds when it appears again, until PauseAnimation(false).
    FPaused = pause;
    FAnimate->SetActive(!pause && isVisible());
}

void TFrmBackupCopy::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FAnimate->SetActive(!FPaused);
}

void TFrmBackupCopy::hideEvent(QHideEvent* event)
{
    FAnimate->SetActive(false);
    QWidget::hideEvent(event);
}
