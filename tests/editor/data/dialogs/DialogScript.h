#pragma once
// The modal windows of a dialog test, answered by the test: the dialog under test goes to a
// script, messages are recorded ("title: text") and answered by their title in turn, file
// dialogs are answered with a file name (empty: cancelled).
#include "base/ControlServices.h"
#include "base/ModalForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>

class DialogScript {
public:
    DialogScript()
    {
        SetModalHook([this](QDialog& dialog) { Handle(dialog); });
    }
    ~DialogScript() { SetModalHook(nullptr); }

    // The first window that is neither a message nor a file dialog.
    std::function<void(QDialog&)> Script;
    // Answers of messages by title, in turn; a message without one answers mrCancel.
    std::map<QString, std::deque<int>> Answers;
    // The answers of file dialogs, in turn.
    std::deque<QString> Files;
    QStringList Messages;
    int FileDialogs = 0;

private:
    void Handle(QDialog& dialog)
    {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            ++FileDialogs;
            const QString file = Files.empty() ? QString() : Files.front();
            if (!Files.empty())
                Files.pop_front();
            if (file.isEmpty()) {
                files->reject();
            } else {
                files->selectFile(file);
                QCoreApplication::processEvents();
                // The name as typed, whatever the folder model has loaded by now.
                if (auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    edit->setText(file);
                QMetaObject::invokeMethod(files, "accept");
                // The dialog's own checks may wait for its folder model: the choice stands.
                if (files->isVisible())
                    static_cast<QDialog*>(files)->done(QDialog::Accepted);
            }
            return;
        }
        if (!dialog.accessibleDescription().isEmpty()) {
            Messages << dialog.windowTitle() + QStringLiteral(": ") + dialog.accessibleDescription();
            auto answers = Answers.find(dialog.windowTitle());
            int answer = mrCancel;
            if (answers != Answers.end() && !answers->second.empty()) {
                answer = answers->second.front();
                if (answers->second.size() > 1)
                    answers->second.pop_front();
            }
            dialog.done(answer);
            return;
        }
        if (Script) {
            auto script = std::move(Script);
            Script = nullptr;
            script(dialog);
        }
    }
};
