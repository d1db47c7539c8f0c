#pragma once
// Starting the real program from a test: with its own home (fresh folders and options), no
// scanner configuration, and unattended (it shows its main window and ends), offscreen unless
// extraEnv ("NAME=value" entries) says otherwise.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace TestSupport {

inline QString ProgramPath()
{
    return QCoreApplication::applicationDirPath() + "/../tafelwerk";
}

// The program's exit code; -1 when it did not end within 90 seconds, -2 when it crashed. On a
// failure its error output is passed on; errorOutput, when given, receives all of it.
inline int RunProgram(const QString& home, const QStringList& args, const QString& programPath = ProgramPath(),
                      const QStringList& extraEnv = {}, QString* errorOutput = nullptr)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.remove("XDG_DOCUMENTS_DIR");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Nobody answers the questions of a first start here: the program takes their defaults,
    // shows its main window and ends.
    env.insert("TAFELWERK_QUIT_WHEN_SHOWN", "1");
    // Should anything ask the scanner object for devices, none are configured here, so that the
    // test neither waits for the network nor loads the system's scanner drivers.
    QDir(home).mkpath("sane");
    env.insert("SANE_CONFIG_DIR", home + "/sane");
    for (const QString& entry : extraEnv)
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process.setProcessEnvironment(env);
    process.start(programPath, args);
    if (!process.waitForFinished(90000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    const QByteArray errors = process.readAllStandardError();
    if (errorOutput)
        *errorOutput = QString::fromLocal8Bit(errors);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        std::fputs(errors.right(4000).constData(), stderr);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

} // namespace TestSupport
