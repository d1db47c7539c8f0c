// What the layout file commands show: the open dialog with the preview of the layout under the
// cursor, the save dialog, messages, the status window and the printer check.
#include "editor/file/LayoutFile.h"

#include "base/FileStuff.h"
#include "base/FrmStatus.h"
#include "base/Zentral.h"
#include "editor/print/PrinterChoice.h"
#include "editor/print/ZanPrinters.h"
#include "platform/vcl/Forms.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace {

const QString OpenFilter = QStringLiteral("Layout-Dateien (*.twl)|*.twl|Backup-Dateien (*.twbak)|*.twbak");
const QString SaveFilter = QStringLiteral("Layout-Dateien (*.twl)|*.twl");

// The file dialog of the program (not the desktop's, so that it can show the preview).
class TLayoutFileDialog : public QFileDialog {
public:
    TLayoutFileDialog(QWidget* parent, const QString& title, const QString& filter, bool withPreview)
        : QFileDialog(parent, title)
    {
        setOption(QFileDialog::DontUseNativeDialog, true);
        SetFileDialogFilter(*this, filter);
        setDefaultSuffix(QStringLiteral("twl"));
        if (!withPreview)
            return;
        FPreview = new QLabel(this);
        FPreview->setMinimumSize(180, 180);
        FPreview->setAlignment(Qt::AlignCenter);
        FPreview->setFrameShape(QFrame::StyledPanel);
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(FPreview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
        connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { ShowPreview(path); });
    }

private:
    void ShowPreview(const QString& path)
    {
        const QImage picture = LayoutPreviewOfFile(path);
        if (picture.isNull()) {
            FPreview->clear();
            return;
        }
        FPreview->setPixmap(QPixmap::fromImage(
            picture.scaled(FPreview->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }

    QLabel* FPreview = nullptr;
};

} // namespace

QString TLayoutFileUi::AskOpenFileName(const QString& folder)
{
    TLayoutFileDialog dialog(MainForm(), QStringLiteral("Datei / Layout öffnen ..."), OpenFilter, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString TLayoutFileUi::AskSaveFileName(const QString& folder, const QString& proposed)
{
    TLayoutFileDialog dialog(MainForm(), QStringLiteral("Speichern unter ..."), SaveFilter, false);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question before replacing a file is asked for the file the name stands for, once the
    // layout extension is added (the dialog itself would ask for the name as typed).
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDirectory(folder);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

int TLayoutFileUi::Message(const QString& title, TMsgDlgType type, const QStringList& lines, TBtnSystemSet buttons,
                           const QVariantList& args)
{
    return ExtMessage(MainForm(), title, type, lines, buttons, args);
}

void TLayoutFileUi::SelectSheetPrinter(const TLayoutBlatt& sheet)
{
    try {
        TPrinter& printer = Printer();
        printer.SetPrinterByName(sheet.PrinterName);
        WarnIfPrinterUnavailable(MainForm());
        if (HasCurrentPrinter())
            printer.SetOrientation(sheet.PrintLandscape());
    } catch (const EPrinter&) {
        // No usable printer: the document opens all the same.
    }
}

void TLayoutFileUi::ShowStatus(const QString& text, int maximum)
{
    if (!FrmStatus)
        return;
    if (maximum > 0)
        FrmStatus->ShowProgress(text, maximum);
    else
        FrmStatus->ShowStatus(text, false);
}

void TLayoutFileUi::StepStatus()
{
    if (FrmStatus)
        FrmStatus->StepProgress();
}

void TLayoutFileUi::HideStatus()
{
    if (FrmStatus)
        FrmStatus->HideStatus(true);
}
