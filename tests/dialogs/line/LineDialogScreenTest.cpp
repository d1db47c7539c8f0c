// The line dialog and the page menu of the field popup on a real X server: this test program
// runs itself as a child on a private Xvfb; the child opens the main window with a line field,
// photographs both pages of the dialog and the popup with its page menu open.
#include "DialogShots.h"
#include "ScreenChild.h"
#include "TestSupport.h"
#include "document/FeldTypes.h"
#include "fields/FeldLinie.h"

#include <QMenu>
#include <QTemporaryDir>

#include <iostream>

using namespace DialogShots;

namespace {

const char* const ShotFolderVariable = "TAFELWERK_LINE_DIALOG_SHOTS";

} // namespace

TEST(LineDialogScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of BothPagesAndThePageMenu";
    TShotStart start;
    {
        TFrmMain window{{}};
        ASSERT_TRUE(ShowMainWindow(window));
        auto made = MakeField(window, ftLinie, QRectF(100, 150, 600, 80));
        auto* line = static_cast<TFeldLinie*>(made.get());
        line->PatternOn = true;
        line->PatternType = mtRaute;
        PlaceField(window, std::move(made));

        TPageShots shots{folder, [](int page) { return QString("page%1").arg(page); }, 2};
        shots.AfterPage = [](TFieldDialog& dialog, int) {
            const QRect g = dialog.geometry();
            std::cout << "dialog " << g.x() << ' ' << g.y() << ' ' << g.width() << ' ' << g.height() << std::endl;
        };
        ShootFieldDialog(window, shots);
        QTest::qWait(300);

        // The field popup with the page menu open.
        QMenu* popup = window.FieldMenu();
        popup->popup(QPoint(300, 260));
        QTest::qWait(400);
        QAction* properties = nullptr;
        for (QAction* action : popup->actions())
            if (action->menu() && action->menu()->title() == "&Eigenschaften")
                properties = action;
        ASSERT_NE(properties, nullptr);
        popup->setActiveAction(properties);
        QTest::keyClick(popup, Qt::Key_Right);
        QTest::qWait(600);
        QStringList entries;
        for (QAction* action : properties->menu()->actions())
            entries << action->text();
        std::cout << "menu " << entries.join('|').toStdString() << std::endl;
        const QRect both = popup->geometry().united(properties->menu()->geometry()).adjusted(-10, -10, 10, 10);
        ASSERT_TRUE(Grab(both).save(folder + "/menu.png", "PNG"));
        properties->menu()->hide();
        popup->hide();
    }
}

TEST(LineDialogScreen, BothPagesAndThePageMenu)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "LineDialogScreen.Child", out, 180000));
    // The page menu: the page used last, then both pages with their accelerators.
    EXPECT_TRUE(out.contains("menu Zuletzt ausgewählte &Eigenschaft|E&igenschaften der Linie|&Lage + Größe des Feldes"))
        << out.toStdString();

    TestSupport::ExpectScreensMatch(dir.path(), {"page1", "page2", "menu"}, "dialogs/line-dialog-");
}
