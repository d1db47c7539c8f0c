#pragma once
// The welcome dialog: at a start without a layout on the command line it asks how to start -
// with the layout saved last, with a layout file to choose, or with a new empty layout. A click
// on a choice starts at once. The window has a thin border of its own and stays on top.
//
// Start choices: 0 the last saved layout, 1 choose a layout file, 2 a new empty layout.
#include <QDialog>
#include <QString>

class QRadioButton;
class QPushButton;

// The file of a recent-files entry: a path gets the layout extension in place of its own, a
// bare name lies in the layouts folder.
QString RecentLayoutFile(const QString& entry, const QString& layoutsFolder);

// The width in pixels to which the proposed file's path is shortened (in its middle).
inline constexpr int WelcomePathWidth = 400;

class TFrmWillkommen : public QDialog {
    Q_OBJECT
public:
    // proposedFile: the full path of the layout saved last (empty for none).
    TFrmWillkommen(const QString& proposedFile, int startChoice, QWidget* parent = nullptr);

    // The choice checked now: 0, 1 or 2.
    int Choice() const;

    QRadioButton* RBLastLayout = nullptr;
    QRadioButton* RBOldLayout = nullptr;
    QRadioButton* RBNewLayout = nullptr;
    QPushButton* BtnStarten = nullptr;
    QPushButton* BtnBeenden = nullptr;
};

// Shows the welcome dialog with the proposed recent-files entry (empty for none) and the start
// choice. True on "&Starten", with the choice taken; false for "&Beenden".
bool ShowWillkommen(const QString& proposedFile, int& startChoice);
