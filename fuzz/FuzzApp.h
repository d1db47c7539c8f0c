#pragma once
// The application object of a fuzz target, made by the target itself on its first input: under
// libFuzzer no driver of ours runs before the target, so every target calls this before it reads
// anything (fonts, pictures, settings and the font database need a QGuiApplication). The
// application is made once, offscreen, and lives until the process ends: it is never destroyed,
// since Qt's font caches, made after it, go at exit before it would and leave its font engines
// behind as leaks.
#include <QGuiApplication>

#include <cerrno>

inline void StartFuzzApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    static const QGuiApplication* const app = new QGuiApplication(argc, argv);
    (void)app;
}
