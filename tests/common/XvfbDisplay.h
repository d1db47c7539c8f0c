#pragma once
// A private X server (Xvfb) for the tests that start the real program with real windows: it
// picks a free display number itself and stops with the object.
#include <QProcess>
#include <QString>

namespace TestSupport {

class XvfbDisplay {
public:
    // Starts Xvfb with one screen of that size at 24 bits and 96 dots per inch; Display() is
    // empty when it could not start.
    explicit XvfbDisplay(int width = 1280, int height = 1024)
    {
        FServer.setProgram("Xvfb");
        FServer.setArguments({"-displayfd", "1", "-screen", "0", QString("%1x%2x24").arg(width).arg(height), "-dpi",
                              "96", "-nolisten", "tcp", "-noreset"});
        FServer.start();
        if (!FServer.waitForStarted(10000))
            return;
        // The server writes its display number to the descriptor once it accepts clients.
        QByteArray line;
        while (!line.contains('\n') && FServer.waitForReadyRead(10000))
            line += FServer.readAllStandardOutput();
        bool ok = false;
        const int number = line.trimmed().toInt(&ok);
        if (ok)
            FDisplay = QString(":%1").arg(number);
    }
    ~XvfbDisplay()
    {
        FServer.terminate();
        if (!FServer.waitForFinished(5000))
            FServer.kill();
        FServer.waitForFinished(2000);
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    const QString& Display() const { return FDisplay; }

private:
    QProcess FServer;
    QString FDisplay;
};

} // namespace TestSupport
