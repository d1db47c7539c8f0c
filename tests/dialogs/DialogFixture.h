#pragma once
// The editor's parts around the property dialogs, offscreen: a document of one label area with
// four different margins on a real layout window, the mouse editor and the dialog dispatch, the
// real field kinds and the real dialogs registered. Dialogs run through the modal hook: a test
// gives the steps to take on the field dialog; nested windows are answered here (range messages
// are recorded and confirmed, the colour dialog takes another colour).
#include "DocumentFakes.h"
#include "base/Basics.h"
#include "base/ControlServices.h"
#include "base/ModalForm.h"
#include "controls/CustomInput.h"
#include "controls/DlgColors.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/view/Preview.h"
#include "fields/FieldKinds.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace DialogTest {

// Answers every window shown through the modal hook while it lives: field dialogs with the steps
// given, range and other messages by confirming them (title and text recorded), the colour
// dialog with a colour other than the one it shows.
class TModalAnswers {
public:
    using TSteps = std::function<void(TFieldDialog&)>;
    explicit TModalAnswers(TSteps steps = {}) : Steps(std::move(steps))
    {
        SetModalHook([this](QDialog& window) { Answer(window); });
    }
    ~TModalAnswers() { SetModalHook(nullptr); }
    TModalAnswers(const TModalAnswers&) = delete;
    TModalAnswers& operator=(const TModalAnswers&) = delete;

    TSteps Steps;
    QStringList Messages; // "title|text"
    int ColourDialogs = 0;
    int FieldDialogs = 0;

private:
    void Answer(QDialog& window)
    {
        if (auto* dialog = qobject_cast<TFieldDialog*>(&window)) {
            ++FieldDialogs;
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            QCoreApplication::processEvents();
            if (Steps)
                Steps(*dialog);
            return;
        }
        if (auto* colours = qobject_cast<TDlgColors*>(&window)) {
            ++ColourDialogs;
            // Another colour of the palette, at another opacity.
            const TColor now = colours->CurrentColor();
            colours->SetColor(now == PaletteColor(2, 3) ? PaletteColor(5, 7) : PaletteColor(2, 3));
            colours->done(mrOk);
            return;
        }
        Messages << window.windowTitle() + "|" + window.accessibleDescription();
        window.done(mrOk);
    }
};

// The number as a user types it into a numeric input (the locale's decimal separator).
inline QString TypedNumber(double value, int precision)
{
    QString text = QString::number(value, 'f', precision);
    return text.replace(QLatin1Char('.'), FormatSettings.DecimalSeparator);
}

// Types the value into the input's edit (focus there, all selected, key by key) and makes the
// input take it over (NumInputCommit): true when it was accepted.
inline bool TypeInto(TCustomInput* input, double value)
{
    const auto* floating = qobject_cast<TFloatInput*>(input);
    QLineEdit* edit = input->Edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, TypedNumber(value, floating ? floating->Precision() : 0));
    return NumInputCommit(edit);
}

// Clicks a button of the field dialog's button bar (TFraDlgButtons action codes).
inline void ClickBar(TFieldDialog& dialog, int code)
{
    QWidget* button = dialog.Buttons()->Button(code);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

class DialogEditor : public ::testing::Test {
protected:
    DialogEditor() : T(1000, 600)
    {
        RegisterFieldKinds();
        RegisterFieldDialogs();
        // Four different margins, so that the anchors differ.
        TLayoutBereich* area = T.Area();
        area->MarginLeft = 30;
        area->MarginRight = 75;
        area->MarginTop = 20;
        area->MarginBottom = 55;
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
    ~DialogEditor() override
    {
        SetModalHook(nullptr);
        T.Doc.SetView(nullptr);
    }

    // A field of the kind that is not new (as after loading), current and alone selected; the
    // document counts as saved.
    TFeldBasis* AddExisting(int type, float left = 150, float top = 120, float width = 300, float height = 120)
    {
        TFeldBasis* field = T.Add(type, left, top, width, height);
        field->ClearNewField();
        T.Doc.Selection().Select(field, true);
        T.Doc.Selection().SetCurrent(field);
        T.Doc.MarkSaved();
        return field;
    }
    // No fields, no selection.
    void ClearFields()
    {
        T.Doc.Selection().ForgetAll();
        T.Doc.Felder().Clear();
    }
    // Places a new field of the kind with the mouse, as the user does; the editor then opens its
    // dialog at once (answered by whatever modal answers are installed).
    TFeldBasis* PlaceNew(int type)
    {
        State.ArmFieldType(type);
        Drag({200, 200}, {460, 330});
        return T.Doc.Selection().Current();
    }
    void Drag(const QPoint& a, const QPoint& b)
    {
        Mouse.MouseMove(0, a.x(), a.y());
        Mouse.MouseDown(Qt::LeftButton, ssLeft, a.x(), a.y());
        for (int i = 1; i <= 4; ++i) {
            const QPoint p = a + (b - a) * i / 4;
            Mouse.MouseMove(ssLeft, p.x(), p.y());
        }
        Mouse.MouseUp(Qt::LeftButton, 0, b.x(), b.y());
    }

    DocFakes::TestDocument T;
    TLayoutWindow Window;
    TMainActions Actions;
    TMainState State{T.Doc, Window, Actions};
    TFieldDialogDispatch Dispatch{T.Doc, &Window};
    TMouseEditor Mouse{T.Doc, Window, State};
};

} // namespace DialogTest
