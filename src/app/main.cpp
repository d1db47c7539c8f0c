// Tafelwerk: entry point.
#include "base/BaseUnits.h"
#include "base/Basics.h"
#include "BuildPaths.h"
#include "base/Optionen.h"
#include "base/Zentral.h"
#include "controls/ControlsStart.h"
#include "datasources/TWK_Seriendruck.h"
#include "datasources/TWK_Zentral.h"
#include "dialogs/FieldDialogs.h"
#include "drawing/GPTextures.h"
#include "drawing/TwainStuff.h"
#include "editor/data/SiblingDatabases.h"
#include "editor/sheets/TWK_LayoutBlattDlg.h"
#include "editor/window/FrmMain.h"
#include "editor/start/MainStart.h"
#include "fields/FieldKinds.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/graphictext/GraphicFontDlg.h"
#include "fields/graphictext/GraphicFontsPool.h"
#include "platform/registry/WriteProblem.h"
#include "shapes/ShapeEngine.h"
#include "text/TextStart.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    TTafelwerkApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tafelwerk"));
    QApplication::setOrganizationName(QStringLiteral("K+M Zandt"));
    QApplication::setApplicationVersion(QStringLiteral(TAFELWERK_VERSION));
    // Errors that reach the event loop are shown and the program goes on.
    InstallApplicationErrorHandler();
    // An unattended run has nobody to answer a message box: the message goes to the error output.
    WriteProblem::SetHandler([](const QString& message) {
        if (UnattendedRun())
            ReportUnattended(message);
        else
            QMessageBox::warning(nullptr, QStringLiteral("Fehler!"), message);
    });

    // Numbers and dates are German in every input and display, whatever the desktop's locale.
    FormatSettings = TFormatSettings::ForProgram(QLocale(QLocale::German, QLocale::Germany));
    // The starts of the units, in their order; the ends run in reverse. The controls come first:
    // the message dialog and the status window are built from them.
    StartControls();
    StartBaseUnits();
    InstallScannerHooks();
    // The texture and structure pools, which the central start loads.
    TexturesStart();
    // The thumbnails of the shape grid.
    StartShapeEngine();
    // The kinds of fields a layout can hold, for reading and creating them.
    RegisterFieldKinds();
    // The product's values, which the central start needs for the scanner object.
    TWK_ZentralStart();
    ZentralStart();
    // The serial-print data source, which the sheet records and the pictures use.
    TWK_SeriendruckStart();
    // The graphic fonts (the shipped ones copied on the first start), and the question for a
    // font a layout names but this computer lacks.
    GraphicFontsStart();
    ChooseMissingGraphicFontProc = [](const QString& name, const QString& text) {
        return ChooseMissingGraphicFont(ActiveForm(), name, text);
    };
    OptionenStart();
    StartOptions(nullptr);
    // The label sheet dialog lies above the editor: the main window reaches it through its hook.
    SheetDialogHook = [](TLayoutDokument& document, bool isNew, bool& formatChanged, QWidget* owner) {
        return isNew ? ExecuteLayoutSheetDialog(document, true, formatChanged, owner)
                     : ExecuteSheetCommand(document, formatChanged, owner);
    };
    // The field property dialogs lie above the editor too: it reaches them through its dispatch.
    RegisterFieldDialogs();
    ApplyShapeAuthoringSwitch(QApplication::arguments().mid(1));
    // The sibling video databases connect when the window sets up its data sources.
    InstallSiblingDatabases();
    int result = 0;
    {
        // The main window stays hidden until the second start step shows it (or ends the program).
        // Dialogs of the start (the welcome) come before the main window is shown: the program ends
        // when the main window closes, not when the last visible window does.
        QApplication::setQuitOnLastWindowClosed(false);
        TFrmMain mainWindow(QApplication::arguments().mid(1));
        mainWindow.Start();
        result = app.exec();
    }
    SheetDialogHook = nullptr;
    UnregisterFieldDialogs();
    UninstallSiblingDatabases();
    // The window stored its view options and placement on its end; now they are written.
    SaveOptions();

    OptionenEnd();
    ChooseMissingGraphicFontProc = nullptr;
    GraphicFontsEnd();
    TWK_SeriendruckEnd();
    ZentralEnd();
    TWK_ZentralEnd();
    EndShapeEngine();
    TexturesEnd();
    EndBaseUnits();
    EndTextUnits();
    EndControls();
    return result;
}
