// The line dialog and the page menu of the field popup on a real X server: this test program
// runs itself as a child on a private Xvfb; the child opens the main window with a line field,
// photographs both pages of the dialog and the popup with its page menu open.
#include "TestSupport.h"
#include "ScreenChild.h"
#include "XvfbDisplay.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "controls/ControlsStart.h"
#include "controls/CheckPageControl.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldLinie.h"
#include "fields/FieldKinds.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const char* const ShotFolderVariable = "TAFELWERK_LINE_DIALOG_SHOTS";

QImage Grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

} // namespace

TEST(LineDialogScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of BothPagesAndThePageMenu";
    // As the program starts: German numbers, the controls' pictures.
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    StartControls();
    RegisterFieldKinds();
    RegisterFieldDialogs();
    {
        TFrmMain window{{}};
        window.NewLayout();
        auto made = CreateFieldOfType(ftLinie, &window.LayoutWindow());
        auto* line = static_cast<TFeldLinie*>(made.get());
        line->SetArea(window.State().CurrentArea());
        line->SetLeft(100);
        line->SetTop(150);
        line->SetWidth(600);
        line->SetHeight(80);
        line->PatternOn = true;
        line->PatternType = mtRaute;
        line->ClearNewField();
        TFeldBasis* field = window.Document().Felder().Add(std::move(made));
        window.Document().Felder().AddFieldTreeNode(field);
        window.Document().Felder().RebuildTree();
        window.move(0, 0);
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.MouseEditor().SelectFromTree(field, true, true);
        QTest::qWait(300);

        SetModalHook([&](QDialog& shown) {
            auto* dialog = qobject_cast<TFieldDialog*>(&shown);
            if (!dialog) {
                shown.done(mrOk);
                return;
            }
            dialog->move(120, 60);
            for (int page = 0; page < 2; ++page) {
                dialog->Pages()->SetActivePage(dialog->Page(page));
                QTest::qWait(500);
                const QImage shot = Grab(dialog->frameGeometry());
                ASSERT_TRUE(shot.save(folder + QString("/page%1.png").arg(page + 1), "PNG"));
                const QRect g = dialog->geometry();
                std::cout << "dialog " << g.x() << ' ' << g.y() << ' ' << g.width() << ' ' << g.height() << std::endl;
            }
            QTest::mouseClick(dialog->Buttons()->Button(TFraDlgButtons::acVerwerfen), Qt::LeftButton);
        });
        window.Dialogs().EditCurrentField(0);
        SetModalHook(nullptr);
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
    UnregisterFieldDialogs();
    EndControls();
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

    for (const char* name : {"page1", "page2", "menu"}) {
        QImage image(dir.path() + "/" + name + ".png");
        ASSERT_FALSE(image.isNull()) << name;
        image = image.convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(TestSupport::MatchesReference(image, QString("dialogs/line-dialog-") + name, 8, 0.02)) << name;
    }
}
