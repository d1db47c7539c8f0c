// Tafelwerk: entry point.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tafelwerk"));
    QApplication::setOrganizationName(QStringLiteral("K+M Zandt"));
    QApplication::setApplicationVersion(QStringLiteral(TAFELWERK_VERSION));
    // The start-up of the base units runs here as it grows; the main window follows later.
    return 0;
}
