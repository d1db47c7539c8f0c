/*
 * Checks how window placements are saved and restored, first through an ini held in memory, then
 * through a registry kept in a file, and how registry reads fall back to defaults. A form's object
 * name selects the section or key that holds its values, so two forms with the same name share one
 * placement. The registry tests change state shared by the whole process (the store's file name,
 * ProgRegKey and the root of ProgRegistry) and set it again as their last steps.
 */
#include "base/MyIniFile.h"
#include "base/MyRegistry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QRect Desktop()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// The size matters to the callers: when a stored placement is refused, the form is expected to
// keep this 300 by 200.
std::unique_ptr<QWidget> Form(const QString& name, QSize size = QSize(300, 200))
{
    auto form = std::make_unique<QWidget>();
    form->setObjectName(name);
    form->resize(size);
    return form;
}

// One pixel of tolerance is needed because QRect::center() rounds to whole pixels: a form 300 wide
// at x 250 spans 250 to 549 and reports 399, not 399.5.
void ExpectCentred(const QWidget& form, QSize size)
{
    EXPECT_EQ(form.size(), size);
    EXPECT_LE(std::abs(form.geometry().center().x() - Desktop().center().x()), 1);
    EXPECT_LE(std::abs(form.geometry().center().y() - Desktop().center().y()), 1);
}

TMyMemIniFile IniWith(const char* text)
{
    TMyMemIniFile ini;
    ini.FromBytes(text);
    return ini;
}

} // namespace

TEST(Placement, NegativePositionCentresAndKeepsTheSize)
{
    // One negative coordinate is enough to refuse the whole placement. The first text also holds a
    // valid 640 by 480, yet the form must stay 300 by 200, so the stored size is dropped along
    // with the position.
    const char* files[] = {
        "[FrmMain]\r\nWinState=0\r\nWinLeft=-1\r\nWinTop=50\r\nWinHeight=480\r\nWinWidth=640\r\n",
        "[FrmMain]\r\nWinLeft=50\r\nWinTop=-7\r\n",
        "[Anderes]\r\nWinLeft=50\r\nWinTop=60\r\n", // no section of the form
        "",
    };
    for (const char* text : files) {
        auto form = Form("FrmMain");
        // Starts the form away from the centre, so that the check shows LoadFormPlacement moved
        // it.
        form->move(3, 4);
        IniWith(text).LoadFormPlacement(form.get());
        ExpectCentred(*form, QSize(300, 200));
        EXPECT_EQ(form->windowState(), Qt::WindowNoState) << text;
    }
}

TEST(Placement, StatesAndBounds)
{
    struct Case {
        int state;
        Qt::WindowStates expected;
    };
    const Case cases[] = {
        {0, Qt::WindowNoState},
        {1, Qt::WindowNoState}, // minimised comes back normal
        {2, Qt::WindowMaximized},
        {7, Qt::WindowNoState},
    };
    for (const Case& c : cases) {
        auto form = Form("FrmMain");
        TMyMemIniFile ini;
        ini.WriteInteger("FrmMain", "WinState", c.state);
        ini.WriteInteger("FrmMain", "WinLeft", 40);
        ini.WriteInteger("FrmMain", "WinTop", 30);
        ini.WriteInteger("FrmMain", "WinHeight", 250);
        ini.WriteInteger("FrmMain", "WinWidth", 350);
        ini.LoadFormPlacement(form.get());
        EXPECT_EQ(form->windowState(), c.expected) << c.state;
        // A maximised form fills the screen, so the stored rectangle is compared with the one it
        // would return to. The plain geometry serves when Qt reports no normal rectangle.
        EXPECT_EQ(form->normalGeometry().isEmpty() ? form->geometry() : form->normalGeometry(), QRect(40, 30, 350, 250))
            << c.state;
    }
}

TEST(Placement, DamagedSizesKeepTheFormUsable)
{
    auto form = Form("FrmMain");
    IniWith("[FrmMain]\r\nWinLeft=10\r\nWinTop=20\r\nWinHeight=-5\r\nWinWidth=999999999\r\n")
        .LoadFormPlacement(form.get());
    // A bad size does not discard a good position. The negative height leaves the form's own 200,
    // while the huge width only has to end at 16384 or less.
    EXPECT_EQ(form->geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(form->height(), 200);
    EXPECT_LE(form->width(), 16384);
}

TEST(Placement, WindowsOffEveryScreenAreMovedOntoOne)
{
    // Two screens side by side, the second a little lower.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 100, 1280, 1024)};
    // A window stays put if a usable piece is visible: the one at 1870, 1050 still shows 750 by 74
    // pixels on the second screen. The sliver shows only 20 by 10, so it moves fully onto the
    // first screen, to x 1920 - 300 = 1620. Moves go no further than needed: from x 3400 to 3200 -
    // 800 = 2400, with y unchanged. Size shrinks only when the screen is smaller than the window.
    const struct {
        const char* name;
        QRect saved;
        QRect placed;
    } cases[] = {
        {"on the first screen", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"across both screens", {1500, 200, 800, 600}, {1500, 200, 800, 600}},
        {"mostly off, a title bar's piece on", {1870, 1050, 800, 600}, {1870, 1050, 800, 600}},
        {"where a third screen was", {3400, 200, 800, 600}, {2400, 200, 800, 600}},
        {"far below everything", {200, 5000, 800, 600}, {200, 480, 800, 600}},
        {"only a sliver on the first screen", {1900, -590, 300, 600}, {1620, 0, 300, 600}},
        {"larger than the screen it lands on", {4000, 200, 1600, 1200}, {1920, 100, 1280, 1024}},
        {"in the corner above the lower second screen", {2000, 0, 400, 80}, {2000, 100, 400, 80}},
        {"left of everything", {-2000, 300, 640, 480}, {0, 300, 640, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceOnScreens(c.saved, screens), c.placed);
    }
    // With no screens to choose from, the rectangle comes back unchanged.
    EXPECT_EQ(PlaceOnScreens(QRect(9000, 9000, 10, 10), {}), QRect(9000, 9000, 10, 10));

    // A stored placement far off the screen comes back on it.
    auto form = Form("FrmMain");
    IniWith("[FrmMain]\r\nWinLeft=12000\r\nWinTop=9000\r\nWinHeight=200\r\nWinWidth=300\r\n")
        .LoadFormPlacement(form.get());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(form->geometry())) << form->geometry().x() << "," << form->geometry().y();
    EXPECT_EQ(form->size(), QSize(300, 200));
}

TEST(Placement, SavedPlacementComesBack)
{
    auto form = Form("FrmEdit");
    form->setGeometry(25, 35, 410, 290);
    TMyMemIniFile ini;
    ini.SaveFormPlacement(form.get());
    // The comparison covers the order of the keys as well as their names.
    EXPECT_EQ(ini.ReadSection("FrmEdit"), QStringList({"WinState", "WinLeft", "WinTop", "WinHeight", "WinWidth"}));
    EXPECT_EQ(ini.ReadInteger("FrmEdit", "WinState", -1), 0);
    EXPECT_EQ(ini.ReadInteger("FrmEdit", "WinHeight", -1), 290);

    auto other = Form("FrmEdit");
    ini.LoadFormPlacement(other.get());
    EXPECT_EQ(other->geometry(), QRect(25, 35, 410, 290));

    // A maximised window stores its normal rectangle and its state.
    form->show();
    form->showMaximized();
    TMyMemIniFile ini2;
    ini2.SaveFormPlacement(form.get());
    EXPECT_EQ(ini2.ReadInteger("FrmEdit", "WinState", -1), 2);
    EXPECT_EQ(ini2.ReadInteger("FrmEdit", "WinWidth", -1), 410);
    EXPECT_EQ(ini2.ReadInteger("FrmEdit", "WinLeft", -1), 25);
}

TEST(Placement, FromTheRegistry)
{
    QTemporaryDir dir;
    RegistryStore::SetFileName(dir.filePath("Registry.ini"));
    const QString savedKey = ProgRegKey;
    ProgRegKey = "\\Software\\Zandt Software\\Zandt's Tafelwerk\\3.xx";
    // The values below are written under HKEY_CURRENT_USER, so the shared ProgRegistry must look
    // under the same root.
    ProgRegistry.SetRootKey(HKEY_CURRENT_USER);

    auto form = Form("FrmMain");
    RegLoadFormPlacement(form.get()); // nothing stored: centred
    ExpectCentred(*form, QSize(300, 200));

    TRegistry reg(HKEY_CURRENT_USER);
    // Placements lie below Status, in a key named after the form. The writes depend on this key
    // being open, hence ASSERT rather than EXPECT.
    ASSERT_TRUE(reg.OpenKey(ProgRegKey + "\\Status\\FrmMain", true));
    reg.WriteInteger("WinState", 1);
    reg.WriteInteger("WinLeft", 12);
    reg.WriteInteger("WinTop", 14);
    reg.WriteInteger("WinHeight", 222);
    reg.WriteInteger("WinWidth", 333);
    RegLoadFormPlacement(form.get());
    EXPECT_EQ(form->geometry(), QRect(12, 14, 333, 222));
    EXPECT_EQ(form->windowState(), Qt::WindowNoState);

    ProgRegKey = savedKey;
    ProgRegistry.SetRootKey(HKEY_LOCAL_MACHINE);
    RegistryStore::SetFileName(QString());
}

TEST(RegistryReads, DefaultsForMissingEmptyAndWrongValues)
{
    QTemporaryDir dir;
    RegistryStore::SetFileName(dir.filePath("Registry.ini"));
    const QString savedKey = ProgRegKey;
    ProgRegKey = "\\Software\\Test";
    ProgRegistry.SetRootKey(HKEY_CURRENT_USER);
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Test\\Status", true));
        reg.WriteString("Leer", "");
        reg.WriteString("Text", "Wert");
        reg.WriteInteger("Zahl", 5);
        reg.WriteFloat("Datum", 12.5);
    }
    // An empty string counts as missing and gives the default.
    EXPECT_EQ(RegReadString("Status", "Leer", "def"), "def");
    EXPECT_EQ(RegReadString("Status", "Text", "def"), "Wert");
    // Types are not converted: the integer 5 is no string here, and further down no float either,
    // so both reads return their defaults. Only the boolean read accepts an integer, with 5
    // counting as true.
    EXPECT_EQ(RegReadString("Status", "Zahl", "def"), "def");
    EXPECT_EQ(RegReadInteger("Status", "Zahl", 1), 5);
    EXPECT_EQ(RegReadInteger("Status", "Text", 1), 1);
    EXPECT_TRUE(RegReadBool("Status", "Zahl", false));
    EXPECT_EQ(RegReadFloat("Status", "Datum", 0), 12.5);
    EXPECT_EQ(RegReadFloat("Status", "Zahl", 3), 3);

    // A write-mode read creates the key; a read-only read neither creates nor leaves the
    // access at reading.
    TRegistry probe(HKEY_CURRENT_USER);
    // The read-only call has to come first, because the same read without the flag creates the key
    // and the check for its absence would then fail.
    EXPECT_EQ(RegReadInteger("Neu", "x", 4, true), 4);
    EXPECT_FALSE(probe.KeyExists("\\Software\\Test\\Neu"));
    EXPECT_EQ(ProgRegistry.Access(), KEY_ALL_ACCESS);
    EXPECT_EQ(RegReadInteger("Neu", "x", 4), 4);
    EXPECT_TRUE(probe.KeyExists("\\Software\\Test\\Neu"));

    ProgRegKey = savedKey;
    ProgRegistry.SetRootKey(HKEY_LOCAL_MACHINE);
    // Detaches the store from the temporary file before dir goes out of scope and deletes its
    // directory.
    RegistryStore::SetFileName(QString());
}
