/*
 * Reads program settings from the registry with defaults, and saves and restores window
 * placements. The read functions share the one ProgRegistry object: each closes the key that was
 * open, opens its own below ProgRegKey and closes it again, so no key stays open across a read.
 * MyRegistryStart sets the root key and access they rely on. Placement is kept apart from storage:
 * ReadFormPlacement gets its numbers through a callback and ApplyFormPlacement fits them to the
 * present screens, so the registry and INI files use the same rules.
 */
#include "base/MyRegistry.h"

#include "base/Basics.h"
#include "platform/shell/InstallPaths.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <ctime>

QString ProgRegKey;
TRegistry ProgRegistry(HKEY_LOCAL_MACHINE);
QString ProgramFilesDir;

namespace {

// Opens ProgRegKey + "\" + subKey for a read; false when it cannot be opened.
bool OpenForRead(const QString& subKey, bool readOnly)
{
    const QString key = ProgRegKey + QLatin1Char('\\') + subKey;
    ProgRegistry.CloseKey();
    return readOnly ? ProgRegistry.OpenKeyReadOnly(key) : ProgRegistry.OpenKey(key, true);
}

void EndRead(bool readOnly)
{
    // Callers come here after a failed open too. After a read-only read the shared object gets
    // full access back, so that later opens are not limited to reading.
    ProgRegistry.CloseKey();
    if (readOnly)
        ProgRegistry.SetAccess(KEY_ALL_ACCESS);
}

// Sizes beyond this are damaged values; a window of that size would not fit any desktop.
constexpr int MaxWindowSize = 16384;

} // namespace

QString FormPlacementName(const QWidget* form)
{
    // Unnamed forms of the same class share one name and so one stored placement.
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

void MyRegistryStart()
{
    // The installed program's data: the shared files that each user's shared folder starts from.
    ProgramFilesDir = ResourceFolder();
    ProgRegistry.SetRootKey(HKEY_LOCAL_MACHINE);
    ProgRegistry.SetAccess(KEY_ALL_ACCESS);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void MyRegistryEnd()
{
    ProgRegistry.CloseKey();
}

bool RegReadBool(const QString& subKey, const QString& name, bool def)
{
    bool result = def;
    if (OpenForRead(subKey, false)) {
        bool value = false;
        // Read into a separate variable so that def survives a failed read.
        if (ProgRegistry.ReadBool(name, value))
            result = value;
    }
    EndRead(false);
    return result;
}

int RegReadInteger(const QString& subKey, const QString& name, int def, bool readOnly)
{
    int result = def;
    if (OpenForRead(subKey, readOnly)) {
        int value = 0;
        if (ProgRegistry.ReadInteger(name, value))
            result = value;
    }
    EndRead(readOnly);
    return result;
}

QString RegReadString(const QString& subKey, const QString& name, const QString& def, bool readOnly)
{
    QString result = def;
    if (OpenForRead(subKey, readOnly)) {
        QString value;
        // A stored empty text counts as missing and gives def.
        if (ProgRegistry.ReadString(name, value) && !value.isEmpty())
            result = value;
    }
    EndRead(readOnly);
    return result;
}

double RegReadFloat(const QString& subKey, const QString& name, double def)
{
    double result = def;
    if (OpenForRead(subKey, false)) {
        double value = 0;
        if (ProgRegistry.ReadFloat(name, value))
            result = value;
    }
    EndRead(false);
    return result;
}

// Leaves rect alone when one screen shows enough of it, or when no screens are given. Otherwise it
// is moved completely onto the screen that shows the largest part of it, or onto the nearest one,
// and shrunk if it is larger than that screen.
QRect PlaceOnScreens(const QRect& rect, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return rect;
    // At least 50 by 30 pixels must be visible; a window smaller than that must be visible in
    // full.
    const int needW = qMin(50, rect.width()), needH = qMin(30, rect.height());
    const QRect* best = nullptr;
    qint64 bestArea = 0;
    for (const QRect& s : screens) {
        const QRect common = s.intersected(rect);
        if (common.width() >= needW && common.height() >= needH && !common.isEmpty())
            return rect;
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // Starting from 0, this leaves best null when no screen overlaps the window.
        if (area > bestArea) {
            bestArea = area;
            best = &s;
        }
    }
    if (!best) {
        // On no screen at all: the screen nearest to the window's centre.
        qint64 nearest = -1;
        for (const QRect& s : screens) {
            const QPoint d = s.center() - rect.center();
            const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
            if (nearest < 0 || distance < nearest) {
                nearest = distance;
                best = &s;
            }
        }
    }
    // The size is cut first so that the upper bounds below cannot fall under the lower ones. On a
    // 1920 by 1080 screen at 0,0, an 800 by 600 window at 1900,500 shows only 20 pixels of width
    // and is moved to 1120,480.
    const int w = qMin(rect.width(), best->width()), h = qMin(rect.height(), best->height());
    const int x = qBound(best->left(), rect.left(), best->left() + best->width() - w);
    const int y = qBound(best->top(), rect.top(), best->top() + best->height() - h);
    return QRect(x, y, w, h);
}

void ApplyFormPlacement(QWidget* form, const TFormPlacement& placement)
{
    // ReadFormPlacement gives -1 when no position is stored, so such a form is centred, and the
    // stored size and state are not used.
    if (placement.WinLeft < 0 || placement.WinTop < 0) {
        CenterFormOn(form, ckScreen);
        return;
    }
    const int width = placement.WinWidth > 0 ? qMin(placement.WinWidth, MaxWindowSize) : form->width();
    const int height = placement.WinHeight > 0 ? qMin(placement.WinHeight, MaxWindowSize) : form->height();
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    form->setGeometry(PlaceOnScreens(
        QRect(qMin(placement.WinLeft, MaxWindowSize), qMin(placement.WinTop, MaxWindowSize), width, height), screens));
    // Only the maximized state is restored; a window saved as minimized opens in its normal state.
    Qt::WindowStates state = form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (placement.WinState == 2)
        state |= Qt::WindowMaximized;
    form->setWindowState(state);
}

TFormPlacement GetFormPlacement(const QWidget* form)
{
    TFormPlacement p;
    const Qt::WindowStates state = form->windowState();
    // Minimized wins over maximized, and full screen is saved as maximized.
    p.WinState = state & Qt::WindowMinimized ? 1 : state & (Qt::WindowMaximized | Qt::WindowFullScreen) ? 2 : 0;
    QRect normal = form->normalGeometry();
    // The normal geometry is preferred so that a maximized window keeps the size it returns to;
    // when it is empty, the current geometry is used.
    if (normal.isEmpty())
        normal = form->geometry();
    p.WinLeft = normal.left();
    p.WinTop = normal.top();
    p.WinHeight = normal.height();
    p.WinWidth = normal.width();
    return p;
}

TFormPlacement ReadFormPlacement(const QWidget* form, const std::function<int(const QString&, int)>& read)
{
    TFormPlacement p;
    p.WinState = read(QStringLiteral("WinState"), 0);
    p.WinLeft = read(QStringLiteral("WinLeft"), -1);
    p.WinTop = read(QStringLiteral("WinTop"), -1);
    p.WinHeight = read(QStringLiteral("WinHeight"), form->height());
    p.WinWidth = read(QStringLiteral("WinWidth"), form->width());
    return p;
}

void RegLoadFormPlacement(QWidget* form)
{
    const QString subKey = QStringLiteral("Status\\") + FormPlacementName(form);
    ApplyFormPlacement(
        form, ReadFormPlacement(form, [&](const QString& name, int def) { return RegReadInteger(subKey, name, def); }));
}
