#pragma once
// A main window's editing parts on a real layout window and a document with a sheet of one
// label kind: the state, the mouse editor, the dialog dispatch and the commands, offscreen.
#include "DocumentFakes.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/view/LayoutWindow.h"
#include "editor/editing/MainCommands.h"
#include "editor/view/MainState.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/Preview.h"
#include "fields/FieldKinds.h"

#include <gtest/gtest.h>

#include <functional>

namespace EditorTest {

// A property dialog that answers as told and counts its calls.
class FakeDialog : public TFieldPropertyDialog {
public:
    bool Execute(TFeldBasis& field, TLayoutView*, int page) override
    {
        ++Calls;
        LastField = &field;
        LastPage = page;
        return Answer;
    }
    bool Answer = false;
    int Calls = 0;
    int LastPage = 0;
    TFeldBasis* LastField = nullptr;
};

// Registers a dialog for a type while it lives.
class DialogRegistration {
public:
    DialogRegistration(int type, TFieldPropertyDialog* dialog) : FType(type), FOld(FieldPropertyDialog(type))
    {
        RegisterFieldPropertyDialog(type, dialog);
    }
    ~DialogRegistration() { RegisterFieldPropertyDialog(FType, FOld); }

private:
    int FType;
    TFieldPropertyDialog* FOld;
};

struct NoPrinterPage {
    NoPrinterPage() : FOld(PreviewPrinterPageProc) { PreviewPrinterPageProc = nullptr; }
    ~NoPrinterPage() { PreviewPrinterPageProc = FOld; }
    bool (*FOld)(TPrinterPageInfo&);
};

inline std::unique_ptr<TFeldBasis> MakeFakeForm(TLayoutView* view)
{
    return std::make_unique<DocFakes::FakeField>(ftForm, view);
}
inline std::unique_ptr<TFeldBasis> MakeFakeLine(TLayoutView* view)
{
    return std::make_unique<DocFakes::FakeField>(ftLinie, view);
}

class Editor : public ::testing::Test {
protected:
    Editor() : T(800, 600)
    {
        RegisterFieldKinds();
        Window.SetUnitsPerMM(10);
        Window.resize(700, 500);
        Window.show();
        T.Doc.SetView(&Window);
        State.PrintersExist = [] { return true; };
        State.UpdateFileActions();
        State.SelectAreaTab(T.Area());
        Mouse.Dialogs = &Dispatch;
        Mouse.Attach();
    }
    ~Editor() override { T.Doc.SetView(nullptr); }

    // Centre of a field in sheet units.
    static QPoint Centre(const TFeldBasis* f)
    {
        const TGPRectF& r = f->FieldRect();
        return {int(r.X + r.Width / 2), int(r.Y + r.Height / 2)};
    }
    // A click: a move there (the hit test), press and release without moving.
    void Click(const QPoint& p, TShiftState shift = 0)
    {
        Mouse.MouseMove(shift, p.x(), p.y());
        Mouse.MouseDown(Qt::LeftButton, shift | ssLeft, p.x(), p.y());
        Mouse.MouseUp(Qt::LeftButton, shift, p.x(), p.y());
    }
    // A drag with the left button from a to b in steps.
    void Drag(const QPoint& a, const QPoint& b, TShiftState shift = 0, int steps = 4)
    {
        Mouse.MouseMove(shift, a.x(), a.y());
        Mouse.MouseDown(Qt::LeftButton, shift | ssLeft, a.x(), a.y());
        for (int i = 1; i <= steps; ++i) {
            const QPoint p = a + (b - a) * i / steps;
            Mouse.MouseMove(shift | ssLeft, p.x(), p.y());
        }
        Mouse.MouseUp(Qt::LeftButton, shift, b.x(), b.y());
    }

    NoPrinterPage FNoPrinterPage;
    DocFakes::TestDocument T;
    DocFakes::KindRegistration FForm{ftForm, &MakeFakeForm};
    DocFakes::KindRegistration FLine{ftLinie, &MakeFakeLine};
    TLayoutWindow Window;
    TMainActions Actions;
    TMainState State{T.Doc, Window, Actions};
    TFieldDialogDispatch Dispatch{T.Doc, &Window};
    TMouseEditor Mouse{T.Doc, Window, State};
};

} // namespace EditorTest
