// The buttons, help and write message shared by the data-source dialogs.
#include "editor/data/DataDialogTools.h"

#include "base/ExtDlg.h"
#include "base/QlxCtrl.h"
#include "datasources/TWK_Seriendruck.h"

#include <QDialog>
#include <QPushButton>

QPushButton* MakeDialogButton(QWidget* dialog, const QString& objectName, const QString& caption, int modalResult,
                              bool cancel)
{
    auto* button = new QPushButton(caption, dialog);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    if (cancel)
        button->setProperty("Cancel", true);
    if (modalResult != 0) {
        if (auto* form = qobject_cast<QDialog*>(dialog))
            QObject::connect(button, &QPushButton::clicked, form, [form, modalResult] { form->done(modalResult); });
    }
    return button;
}

QPushButton* MakeHelpButton(QWidget* dialog, const QString& objectName, int context)
{
    auto* button = MakeDialogButton(dialog, objectName, QStringLiteral("&Hilfe"), 0);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, context] {
        const int shown = context > 0 ? context : NearestHelpContext(dialog);
        if (shown > 0)
            ApplicationHelpContext(shown);
    });
    return button;
}

bool SaveOwnDataFile(QWidget* owner, TSeriendruckInfo& source)
{
    source.SaveErrorMessage.clear();
    if (source.SaveTextFile() || source.SaveErrorMessage.isEmpty())
        return true;
    ExtMessage(owner, QStringLiteral("Fehler!"), mtError, source.SaveErrorMessage.split(QLatin1Char('\r')), {mbOK});
    return false;
}
