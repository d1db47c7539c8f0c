/*
 * Turns a failed write into a German message and hands it to the installed handler, or to the log
 * when there is none. The reported folders and the handler are kept for the whole process.
 */
#include "platform/registry/WriteProblem.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QtGlobal>

namespace WriteProblem {

namespace {

QSet<QString>& Reported()
{
    static QSet<QString> folders;
    return folders;
}

std::function<void(const QString&)>& Handler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

} // namespace

QString MessageFor(const QString& fileName)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
    return QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.\n"
                          "Bitte prüfen Sie, ob der Ordner \"%2\" vorhanden und beschreibbar ist.")
        .arg(QFileInfo(fileName).fileName(), folder);
}

void Report(const QString& fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (Reported().contains(folder))
        return;
    // Recorded before the handler runs, so a further failure in the same folder while the message
    // is being shown is not reported again.
    Reported().insert(folder);
    const QString message = MessageFor(fileName);
    if (Handler())
        Handler()(message);
    else
        qWarning("%s", qUtf8Printable(message));
}

void SetHandler(std::function<void(const QString& message)> handler)
{
    Handler() = std::move(handler);
}

void ResetReported()
{
    Reported().clear();
}

} // namespace WriteProblem
