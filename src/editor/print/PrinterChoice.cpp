// Choosing a printer for one job, and the warning about an unusable printer.
#include "editor/print/PrinterChoice.h"

#include "base/ExtDlg.h"
#include "base/Zentral.h"

QStringList OtherPrinterEntries(const QStringList& printers, int current, QList<int>* indexes)
{
    QStringList entries;
    for (int i = 0; i < printers.size(); ++i) {
        if (i == current)
            continue;
        entries << QStringLiteral("Drucken auf ") + printers[i];
        if (indexes)
            indexes->append(i);
    }
    return entries;
}

void PrintOnOtherPrinter(int index, const std::function<int()>& currentIndex, const std::function<void(int)>& select,
                         const std::function<void()>& print, const std::function<void()>& after)
{
    const int previous = currentIndex ? currentIndex() : -1;
    const auto restore = [&] {
        if (select)
            select(previous);
        if (after)
            after();
    };
    try {
        if (select)
            select(index);
        if (print)
            print();
    } catch (...) {
        // The previous printer comes back; a failure on the way must not hide the job's error.
        try {
            restore();
        } catch (...) {
        }
        throw;
    }
    restore();
}

void WarnIfPrinterUnavailable(QWidget* owner)
{
    TExtDialog warning(owner);
    warning.SetTitle(QStringLiteral("Hinweis!"));
    warning.SetDialogType(mtWarning);
    warning.SetInfo({QStringLiteral("Der ausgewählte Drucker \"%s\""), QStringLiteral("ist derzeit nicht verfügbar."),
                     QString(), QStringLiteral("%s")});
    ShowPrinterWarning(warning, true);
}
