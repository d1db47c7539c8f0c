#pragma once
// The child side of the dialog screenshot tests (the parent side is tests/common/ScreenChild.h):
// the program's start as far as the dialogs need it, the main window shown, a field placed and
// selected, and every page of its property dialog photographed.
//
// TShotStart sets German numbers and starts the controls' pictures, the field kinds and their
// dialogs (the shape engine when asked), and ends them again, in reverse, when it goes; the main
// window must be gone by then. ShowMainWindow gives the window a new layout and shows it at the
// top left, 1000 x 700. MakeField makes a field of a kind on the current label area with the
// box in 1/10 mm; PlaceField adds it to the document and its tree and selects it.
// ShootFieldDialog opens the current field's dialog and photographs its first pages into
// "<folder>/<name>.png" with name = PageName(page) (page from 1), each after waiting, then leaves
// it with "Verwerfen"; Opened runs first, AfterPage after each picture, and other windows shown
// meanwhile go to Other (closed with OK when none is given). TitledPageShots names the pictures
// "<prefix>-page<n>" and writes the dialog's title to the output. Grab and Save take a window's
// picture off the screen.
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "document/FeldBasis.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FieldKinds.h"
#include "shapes/ShapeEngine.h"

#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QRectF>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

namespace DialogShots {

inline QImage Grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

inline ::testing::AssertionResult Save(const QWidget& window, const QString& folder, const QString& name,
                                       int wait = 500)
{
    QTest::qWait(wait);
    if (!Grab(window.frameGeometry()).save(folder + "/" + name + ".png", "PNG"))
        return ::testing::AssertionFailure() << "cannot save " << name.toStdString();
    return ::testing::AssertionSuccess();
}

class TShotStart {
public:
    explicit TShotStart(bool shapes = false) : FShapes(shapes)
    {
        FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
        StartControls();
        if (FShapes)
            StartShapeEngine();
        RegisterFieldKinds();
        RegisterFieldDialogs();
    }
    ~TShotStart()
    {
        SetModalHook(nullptr);
        UnregisterFieldDialogs();
        if (FShapes)
            EndShapeEngine();
        EndControls();
    }
    TShotStart(const TShotStart&) = delete;
    TShotStart& operator=(const TShotStart&) = delete;

private:
    bool FShapes;
};

inline ::testing::AssertionResult ShowMainWindow(TFrmMain& window)
{
    window.NewLayout();
    window.move(0, 0);
    window.resize(1000, 700);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return ::testing::AssertionFailure() << "the main window was not shown";
    return ::testing::AssertionSuccess();
}

inline std::unique_ptr<TFeldBasis> MakeField(TFrmMain& window, int type, const QRectF& box)
{
    auto made = CreateFieldOfType(type, &window.LayoutWindow());
    made->SetArea(window.State().CurrentArea());
    made->SetLeft(float(box.left()));
    made->SetTop(float(box.top()));
    made->SetWidth(float(box.width()));
    made->SetHeight(float(box.height()));
    made->ClearNewField();
    return made;
}

inline TFeldBasis* PlaceField(TFrmMain& window, std::unique_ptr<TFeldBasis> made, int wait = 300)
{
    TFeldBasis* field = window.Document().Felder().Add(std::move(made));
    window.Document().Felder().AddFieldTreeNode(field);
    window.Document().Felder().RebuildTree();
    window.MouseEditor().SelectFromTree(field, true, true);
    QTest::qWait(wait);
    return field;
}

struct TPageShots {
    QString Folder;
    std::function<QString(int page)> PageName;
    int Pages = 0;
    QPoint At{120, 60};
    int Wait = 500;
    std::function<void(TFieldDialog&)> Opened = {};
    std::function<void(TFieldDialog&, int page)> AfterPage = {};
    std::function<void(QDialog&)> Other = {};
};

// Pictures "<prefix>-page<n>", and the line "<prefix> title <the dialog's title>" on the output.
inline TPageShots TitledPageShots(const QString& folder, const QString& prefix, int pages)
{
    TPageShots shots{folder, [prefix](int page) { return QString("%1-page%2").arg(prefix).arg(page); }, pages};
    shots.Opened = [prefix](TFieldDialog& dialog) {
        std::cout << prefix.toStdString() << " title " << dialog.windowTitle().toStdString() << std::endl;
    };
    return shots;
}

// Opens the current field's dialog through the window's command and photographs its pages.
inline void ShootFieldDialog(TFrmMain& window, const TPageShots& shots)
{
    SetModalHook([&shots](QDialog& shown) {
        auto* dialog = qobject_cast<TFieldDialog*>(&shown);
        if (!dialog) {
            if (shots.Other)
                shots.Other(shown);
            else
                shown.done(mrOk);
            return;
        }
        dialog->move(shots.At);
        if (shots.Opened)
            shots.Opened(*dialog);
        for (int page = 0; page < shots.Pages; ++page) {
            dialog->Pages()->SetActivePage(dialog->Page(page));
            EXPECT_TRUE(Save(*dialog, shots.Folder, shots.PageName(page + 1), shots.Wait));
            if (shots.AfterPage)
                shots.AfterPage(*dialog, page + 1);
        }
        QTest::mouseClick(dialog->Buttons()->Button(TFraDlgButtons::acVerwerfen), Qt::LeftButton);
    });
    window.Dialogs().EditCurrentField(0);
    SetModalHook(nullptr);
}

} // namespace DialogShots
