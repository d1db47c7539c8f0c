// Tafelwerk: entry point.
#include "base/Basics.h"
#include "base/MyRegistry.h"
#include "base/Optionen.h"
#include "datasources/TWK_Zentral.h"
#include "platform/registry/WriteProblem.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tafelwerk"));
    QApplication::setOrganizationName(QStringLiteral("K+M Zandt"));
    QApplication::setApplicationVersion(QStringLiteral(TAFELWERK_VERSION));
    WriteProblem::SetHandler([](const QString& message) {
        QMessageBox::warning(nullptr, QStringLiteral("Fehler!"), message);
    });

    // The starts of the units, in their order; the ends run in reverse.
    BasicsStart();
    MyRegistryStart();
    CentralStartFolders();
    TWK_ZentralStart();
    OptionenStart();
    StartOptions(nullptr);
    // The main window follows later; it saves the options when it is destroyed.
    SaveOptions();

    OptionenEnd();
    TWK_ZentralEnd();
    MyRegistryEnd();
    BasicsEnd();
    return 0;
}
