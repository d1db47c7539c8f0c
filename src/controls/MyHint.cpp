/*
 * Builds hint texts and shows them along two separate paths. On the tooltip path an
 * application-wide event filter catches tooltip events, the text runs through the control's
 * handler and the application's filter, and Qt's tooltip displays it. On the other path a dialog
 * hands a control and text to the hint window, whose single timer first waits to show and then
 * waits to hide, while a second timer polls the mouse. Both take colour and times from the shared
 * application settings; the window copies them when it is constructed, so StartHintTexts affects
 * it only if called before StartHintWindow.
 */
#include "controls/MyHint.h"

#include "controls/ClassicPaint.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <memory>

// --- hint texts ----------------------------------------------------------------------------------

void TTextPool::AddText(const QString& key, const QString& text)
{
    FTexts.emplace(key, text);
}

QString TTextPool::GetText(const QString& key) const
{
    const auto it = FTexts.find(key);
    return it == FTexts.end() ? QStringLiteral("<\?\?\?>") : it->second;
}

void TTextPool::ExpandHint(QString& hint) const
{
    if (hint.isEmpty())
        return;
    // The "#" is part of the stored key, so the whole hint is looked up. The "~" replacement comes
    // afterwards and therefore covers stored and literal texts alike: "Eins~Zwei" is split in two
    // even without a key.
    if (hint.startsWith(QLatin1Char('#')))
        hint = GetText(hint);
    hint.replace(QLatin1Char('~'), QLatin1Char('\r'));
}

namespace {

std::unique_ptr<TTextPool>& PoolInstance()
{
    static std::unique_ptr<TTextPool> pool;
    return pool;
}

// The two hint settings as they were before the hint texts started.
THintSettings& SavedSettings()
{
    static THintSettings settings;
    return settings;
}

std::unique_ptr<TMyHintWindow>& WindowInstance()
{
    static std::unique_ptr<TMyHintWindow> window;
    return window;
}

} // namespace

TTextPool* TextPool()
{
    return PoolInstance().get();
}

void StartHintTexts()
{
    // A second start would save the already changed settings as the former ones and multiply the
    // pause again: 2500 becomes 12500, then 62500.
    if (PoolInstance())
        return;
    auto pool = std::make_unique<TTextPool>();
    static const char* const texts[][2] = {
        {"#Ende", "Programm beenden!"},
        {"#Zurück", "Aktuelles Fenster verlassen~Zurück zum vorherigen Fenster"},
        {"#Hilfe", "Zeigt Hilfe an"},
        {"#BtnOK", "Übernimmt die Änderungen/Eingaben"},
        {"#BtnNein", "Verwirft die Änderungen/Eingaben"},
        {"#KassNeu", "Es wird eine neue Datei mit Medium-Informationen angelegt"},
        {"#KassOeffnen", "Öffnen einer vorhandenen Datei mit Medium-Informationen"},
        {"#KassEdit", "Ändern der aktuellen Medium-Informationen"},
        {"#KassLoechen", "Löscht die Datei der aktuellen Medium-Informationen"},
        {"#NavKasNrFirst", "Zeigt das Medium mit der kleinsten Nummer an."},
        {"#NavKasNrPrior", "Zeigt das Medium mit der nächst niedrigen Nummer an."},
        {"#NavKasNrNext", "Zeigt das Medium mit der nächst höheren Nummer an."},
        {"#NavKasNrLast", "Zeigt das Medium mit der höchsten Nummer an."},
        {"#NavKasPraeFirst", "Zeigt das Medium mit der kleinsten Nummer~innerhalb des angezeigten Präfix an."},
        {"#NavKasPraeLast", "Zeigt das Medium mit der höchsten Nummer~innerhalb des angezeigten Präfix an."},
    };
    // The literals hold umlauts, so this source has to be compiled with UTF-8 strings for keys
    // such as "#Zurück" to match.
    for (const auto& pair : texts)
        pool->AddText(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]));
    PoolInstance() = std::move(pool);
    THintSettings& settings = ApplicationHintSettings();
    // Must precede the two changes below, because EndHintTexts restores from this copy.
    SavedSettings() = settings;
    settings.HintColor = RGBToColor(255, 255, 224);
    settings.HintHidePause *= 5;
}

void EndHintTexts()
{
    if (!PoolInstance())
        return;
    PoolInstance().reset();
    THintSettings& settings = ApplicationHintSettings();
    // Just the two changed fields go back; a filter or pause set in the meantime survives, which
    // assigning the whole saved struct would undo.
    settings.HintColor = SavedSettings().HintColor;
    settings.HintHidePause = SavedSettings().HintHidePause;
}

// --- application hint settings and routing ------------------------------------------------------

THintSettings& ApplicationHintSettings()
{
    static THintSettings settings;
    return settings;
}

QString ControlHintText(QWidget* control)
{
    QString hint = control ? control->toolTip() : QString();
    // THintSource is no base of QWidget, so this is a cross-cast that needs the run-time type; it
    // gives null for a null control and for plain widgets. The handler gets the tooltip as its
    // starting text and edits it in place.
    if (auto* source = dynamic_cast<THintSource*>(control); source && source->OnGetHintStr)
        source->OnGetHintStr(control, hint);
    // Runs last, so a "#" key supplied by the control's handler can still be looked up by the
    // filter.
    if (ApplicationHintSettings().OnShowHint)
        ApplicationHintSettings().OnShowHint(hint);
    return hint;
}

void ShowControlHint(QWidget* control, const QPoint& globalPos)
{
    const QString hint = ControlHintText(control);
    if (hint.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // Read anew for each tooltip, so changed settings take effect with the next one. The palette
    // belongs to all tooltips of the program, not to this control.
    const THintSettings& settings = ApplicationHintSettings();
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, QColorOf(settings.HintColor));
    QToolTip::setPalette(palette);
    QToolTip::showText(globalPos, ScreenLines(hint), control, QRect(), settings.HintHidePause);
}

namespace {

class THintRouter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* source = dynamic_cast<THintSource*>(widget);
        // Returning false leaves the event to Qt, which can then offer it to the parent widget; a
        // child without a hint so lets its parent's hint appear. A handler counts as a hint even
        // when the tooltip is empty, since it may supply the text.
        if (widget->toolTip().isEmpty() && !(source && source->OnGetHintStr))
            return false;
        ShowControlHint(widget, static_cast<QHelpEvent*>(event)->globalPos());
        // Stops Qt from showing its own tooltip with the unfiltered text.
        return true;
    }
};

} // namespace

void InstallHintRouting()
{
    // The application owns the router. The guarded pointer becomes null when the application
    // object is destroyed, so a later one gets a router of its own.
    static QPointer<THintRouter> router;
    if (router || !qApp)
        return;
    router = new THintRouter(qApp);
    qApp->installEventFilter(router);
}

// --- hint window ---------------------------------------------------------------------------------

TMyHintWindow::TMyHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), FTimer(new QTimer(this)), FWatch(new QTimer(this))
{
    const THintSettings& settings = ApplicationHintSettings();
    FDefaultColor = settings.HintColor;
    FHintPause = settings.HintPause;
    FShortPause = settings.HintShortPause;
    FHideTime = 5 * settings.HintHidePause;
    FColor = FDefaultColor;
    // Taking the activation would pull the keyboard focus away from the dialog the hint belongs
    // to.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, [this] {
        // Qt does not support exceptions leaving a slot, so they are reported here instead of
        // passing through the event loop.
        try {
            TimerStep();
        } catch (const std::exception& error) {
            HandleApplicationException(error);
        }
    });
    ProgramInForeground = [] {
        return QApplication::activeWindow() != nullptr || QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
    ProgramWindowAt = [](const QPoint& p) { return QApplication::widgetAt(p) != nullptr; };
    CursorPos = [] { return QCursor::pos(); };
    // The mouse watch runs for the window's whole life and acts only while a control is current.
    FWatch->setInterval(100);
    connect(FWatch, &QTimer::timeout, this, [this] { WatchStep(); });
    FWatch->start();
}

TMyHintWindow::~TMyHintWindow()
{
    FWatch->stop();
    HideHint();
}

int TMyHintWindow::WatchInterval() const
{
    return FWatch->interval();
}

void TMyHintWindow::SetWatchInterval(int ms)
{
    FWatch->setInterval(ms);
}

bool TMyHintWindow::TimerActive() const
{
    return FTimer->isActive();
}

void TMyHintWindow::ShowHintFor(QWidget* control, const QString& text, TColor color)
{
    // Callers may repeat the call on every mouse move: neither the pause nor the hide time starts
    // over. It also means that new text for the current control is not taken until HideHint has
    // been called.
    if (control == FControl)
        return;
    FText = text;
    FColor = color == clNone ? FDefaultColor : color;
    update();
    const int delay = FShown ? FShortPause : FHintPause;
    // With a short pause of 0 the visible window is moved straight to its new place, without being
    // hidden in between.
    if (FShown && delay == 0) {
        FControl = control;
        ShowAt(CursorPos());
    } else {
        // HideHint clears FControl and stops the timer, so it has to come before the new control
        // is set and the timer started.
        HideHint();
        FControl = control;
        StartTimer(delay, tmShow);
    }
    // One connection is held at a time; the previous control's destruction must not hide the hint
    // of the new one.
    disconnect(FControlGone);
    if (control)
        FControlGone = connect(control, &QObject::destroyed, this, [this, control] {
            // A widget tells before its guards are cleared, other objects after.
            if (!FControl || FControl.data() == control)
                HideHint();
        });
}

void TMyHintWindow::HideHint()
{
    FControl = nullptr;
    if (isVisible())
        hide();
    FTimer->stop();
}

void TMyHintWindow::StartTimer(int delay, TTimerMode mode)
{
    FTimer->stop();
    FTimerMode = mode;
    // One timer serves both modes, so starting one wait cancels the other. Negative delays count
    // as 0, which fires on the next pass of the event loop.
    FTimer->start(std::max(delay, 0));
}

void TMyHintWindow::TimerStep()
{
    FTimer->stop();
    // Hiding keeps FControl, so the same control does not bring its expired hint back.
    if (FTimerMode == tmShow)
        ShowAt(CursorPos());
    else
        hide();
}

QString TMyHintWindow::DisplayText() const
{
    return ScreenLines(FText);
}

void TMyHintWindow::ShowAt(const QPoint& pos)
{
    // Cleared first, so that an attempt given up below makes the next hint wait the full pause.
    FShown = false;
    if (!FControl || !ProgramInForeground())
        return;
    const QScreen* screen = QGuiApplication::screenAt(pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics metrics(font());
    const QRect text =
        metrics.boundingRect(QRect(0, 0, area.width(), 0), Qt::AlignLeft | Qt::TextWordWrap, DisplayText());
    const QCursor* shown = QGuiApplication::overrideCursor();
    // An override cursor, such as a wait cursor, is what the user sees, so it takes precedence
    // over the control's own.
    const int offset = CursorOffset(shown ? *shown : FControl->cursor());
    // The extra 6 and 4 pixels make room for the frame and the text inset of 3 and 2 used in
    // paintEvent; change them together.
    QRect r(pos.x(), pos.y() + offset, text.width() + 6, text.height() + 4);
    // Placed within the screen.
    if (r.right() > area.right())
        r.moveRight(area.right());
    // Right and bottom are corrected before left and top, so a hint larger than the screen keeps
    // its beginning visible. Example: 200 pixels wide at x = 900 on a screen ending at 1023, it
    // would end at 1099 and is moved to x = 824.
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    setGeometry(r);
    show();
    raise();
    update();
    FShown = true;
    StartTimer(FHideTime, tmHide);
}

void TMyHintWindow::WatchStep()
{
    if (!FControl)
        return;
    // Also drops a hint that is still pending, since HideHint stops the show timer too.
    if (!ProgramWindowAt(CursorPos()))
        HideHint();
}

int TMyHintWindow::CursorOffset(const QCursor& cursor)
{
    // The height the window system gives a cursor, for cursors whose picture is not known.
    constexpr int SystemCursorHeight = 32;
    QImage mask;
    const QPixmap pixmap = cursor.pixmap();
    if (!pixmap.isNull()) {
        mask = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        // Searches upwards for the lowest row with a visible pixel, so empty rows under the
        // picture leave no gap. Example: lowest visible row 20 and hot spot at row 4 give 16. A
        // fully transparent picture gives minus the hot spot's row.
        for (int y = mask.height() - 1; y >= 0; --y)
            for (int x = 0; x < mask.width(); ++x)
                if (qAlpha(mask.pixel(x, y)) > 0)
                    return y - cursor.hotSpot().y();
        return -cursor.hotSpot().y();
    }
    const QBitmap bits = cursor.mask();
    if (bits.isNull())
        return SystemCursorHeight;
    mask = bits.toImage().convertToFormat(QImage::Format_Mono);
    for (int y = mask.height() - 1; y >= 0; --y)
        for (int x = 0; x < mask.width(); ++x)
            if (qGray(mask.pixel(x, y)) < 128) // a set bit: opaque
                return y - cursor.hotSpot().y();
    return -cursor.hotSpot().y();
}

void TMyHintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColorOf(FColor));
    painter.setPen(QColorOf(clWindowFrame));
    // A one-pixel pen draws the right and bottom edges just outside the given rectangle, hence the
    // -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColorOf(clInfoText));
    painter.setFont(font());
    painter.drawText(rect().adjusted(3, 2, -1, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, DisplayText());
}

TMyHintWindow* HintWindow()
{
    return WindowInstance().get();
}

void StartHintWindow()
{
    if (!WindowInstance())
        WindowInstance() = std::make_unique<TMyHintWindow>();
}

void EndHintWindow()
{
    // Has to happen while the application object still exists: Qt widgets must not outlive it, and
    // the static pointer would otherwise hold the window until program exit.
    WindowInstance().reset();
}
