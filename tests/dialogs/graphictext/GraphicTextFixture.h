#pragma once
// The graphic text dialogs' tests: small fonts in a pool of their own, picture files in a
// temporary folder, and a modal hook that answers every window by its kind (the field dialog by
// steps, the font windows by callbacks, messages by their titles).
#include "../../fields/graphictext/GraphicTestFonts.h"
#include "DialogFixture.h"
#include "base/ModalForm.h"
#include "dialogs/graphictext/GraphicFontCharsDlg.h"
#include "dialogs/graphictext/GraphicsFontsDlg.h"
#include "dialogs/graphictext/GraphicsFontsVerwDlg.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <functional>

namespace GraphicTextTest {

using namespace GraphicTest;

// Answers the windows shown through the modal hook while it lives.
class TScript {
public:
    TScript()
    {
        SetModalHook([this](QDialog& window) { Answer(window); });
    }
    ~TScript() { SetModalHook(nullptr); }
    TScript(const TScript&) = delete;
    TScript& operator=(const TScript&) = delete;

    std::function<void(TFieldDialog&)> FieldSteps;
    std::function<void(TDlgGraphicFonts&)> EditorSteps;
    std::function<void(TDlgGraphicsFontChars&)> AssignSteps;
    std::function<void(TDlgGraphicsFontVerw&)> ListSteps;
    // The answer to a message by its title (mrOk when none is given).
    QMap<QString, int> Replies;
    // "title|text" of every message, in order.
    QStringList Messages;

    QStringList Titles() const
    {
        QStringList titles;
        for (const QString& m : Messages)
            titles << m.section('|', 0, 0);
        return titles;
    }

private:
    void Answer(QDialog& window)
    {
        if (auto* dialog = qobject_cast<TFieldDialog*>(&window)) {
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            if (FieldSteps)
                FieldSteps(*dialog);
            return;
        }
        if (auto* editor = qobject_cast<TDlgGraphicFonts*>(&window)) {
            if (EditorSteps)
                EditorSteps(*editor);
            if (editor->isVisible())
                editor->done(TDlgGraphicFonts::ResultDiscard);
            return;
        }
        if (auto* assign = qobject_cast<TDlgGraphicsFontChars*>(&window)) {
            if (AssignSteps)
                AssignSteps(*assign);
            return;
        }
        if (auto* list = qobject_cast<TDlgGraphicsFontVerw*>(&window)) {
            if (ListSteps)
                ListSteps(*list);
            if (list->isVisible())
                list->done(mrOk);
            return;
        }
        Messages << window.windowTitle() + "|" + window.accessibleDescription();
        window.done(Replies.value(window.windowTitle(), mrOk));
    }
};

// Writes a w x h PNG of one colour; answers its full name.
inline QString WritePng(const QString& folder, const QString& name, int w, int h, QRgb colour)
{
    QFile file(QDir(folder).filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(SolidPng(w, h, colour));
    return file.fileName();
}

inline QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(QDir(folder).filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

} // namespace GraphicTextTest
