#pragma once
// The parent side of a screenshot test: this test program runs itself again as a child on a
// private Xvfb, with the folder for its pictures in an environment variable, and the parent then
// compares the pictures with their references. Also the child started on a display of the test's
// own (an X server with a window manager).
#include "TestSupport.h"
#include "XvfbDisplay.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace TestSupport {

// Runs the test of the filter as a child with DISPLAY on a new Xvfb and the variable set to the
// folder; the child's standard output in output. Fails when Xvfb does not start, the child does
// not end within the time or ends with another code than 0.
inline ::testing::AssertionResult RunScreenChild(const char* variable, const QString& folder, const QString& filter,
                                                 QString& output, int milliseconds = 240000)
{
    XvfbDisplay x(1280, 1024);
    if (x.Display().isEmpty())
        return ::testing::AssertionFailure() << "Xvfb did not start (package xvfb)";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(variable, folder);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.Display());
    env.insert("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    if (!child.waitForFinished(milliseconds))
        return ::testing::AssertionFailure() << "the child did not end";
    output = QString::fromLocal8Bit(child.readAllStandardOutput());
    if (child.exitCode() != 0)
        return ::testing::AssertionFailure() << output.toStdString() << child.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

// Runs this test program again as a child on the display, on the X platform, with the arguments
// (the filter of its one test); true when it ends within the time, with code 0 and its test
// passed. A failure carries the child's output (both channels).
inline ::testing::AssertionResult RunChildOnDisplay(const QString& display, const QStringList& arguments,
                                                    int milliseconds = 120000)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    // The X keyboard library reads its strings with strndup beyond their end as that function
    // allows; the sanitizer's strict string checks would take that for an overflow.
    env.insert("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(milliseconds))
        return ::testing::AssertionFailure() << "the child did not end";
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !output.contains("[  PASSED  ] 1 test"))
        return ::testing::AssertionFailure() << output.toStdString();
    return ::testing::AssertionSuccess();
}

// Each picture "<name>.png" of the folder against its reference "<reference><name>".
inline void ExpectScreensMatch(const QString& folder, const QStringList& names,
                               const QString& reference = QStringLiteral("dialogs/"))
{
    for (const QString& name : names) {
        QImage image(folder + "/" + name + ".png");
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        image = image.convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(MatchesReference(image, reference + name, 8, 0.02)) << name.toStdString();
    }
}

} // namespace TestSupport
