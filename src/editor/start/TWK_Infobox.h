#pragma once
// The about box (help menu) and what it shares with the welcome dialog: the program's picture,
// the version text and the copyright text.
#include <QDialog>
#include <QImage>
#include <QString>

class QBoxLayout;
class QVBoxLayout;
class QWidget;

// The copyright text of the product.
QString ProductCopyright();
// The program's picture (our logo) at the size the start dialogs show it.
QImage ProgramPicture(int size);

// The heading of the start dialogs: the picture into the layout, then a column with the program
// name, "Version " and the version text, and the copyright text, which is answered for more.
QVBoxLayout* AddProgramHeading(QWidget& parent, QBoxLayout& layout);

class TFrmInfobox : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInfobox(QWidget* parent = nullptr);
};

// Shows the about box modally: centred over the active window when there is one, else on the
// desktop; caption the program name, "Version " and the version text, the copyright text; it
// closes with OK.
void ShowInfobox();
