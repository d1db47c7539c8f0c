#pragma once
// The standard output of an external tool (a poppler tool on a PDF, for example).
#include <QProcess>
#include <QString>
#include <QStringList>

namespace TestSupport {

// Empty when the tool failed or took more than a minute.
inline QString ToolOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace TestSupport
