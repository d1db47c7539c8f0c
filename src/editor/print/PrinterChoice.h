#pragma once
// Choosing a printer for one job from the main window, and the warning about a printer that
// cannot be used.
//
// Contract:
//   - OtherPrinterEntries lists "Drucken auf <name>" for every printer but the current one, in
//     the order of the printer list, with each printer's index.
//   - PrintOnOtherPrinter selects the printer of the index, prints, and then selects the previous
//     printer again and runs the after step in every case: also when selecting or printing
//     raised, in which case the exception goes on to the caller afterwards.
//   - WarnIfPrinterUnavailable shows the program's warning "Hinweis!" when the current printer
//     cannot be used; another usable printer is chosen and named in it. Nothing is shown while
//     the current printer is usable.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

QStringList OtherPrinterEntries(const QStringList& printers, int current, QList<int>* indexes = nullptr);

void PrintOnOtherPrinter(int index, const std::function<int()>& currentIndex, const std::function<void(int)>& select,
                         const std::function<void()>& print, const std::function<void()>& after);

void WarnIfPrinterUnavailable(QWidget* owner);
