#pragma once
// What the tests of the table and collection dialogs share: a cassette of five recordings with
// the data-field catalogue built, and one modal hook that answers the windows these dialogs open:
// the field dialog and the collection contents dialog with the steps given, questions with the
// answer given (title and text recorded), the colour dialog with another colour (the colour it
// opened on recorded).
#include "DialogFixture.h"
#include "controls/DlgColors.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "dialogs/tables/DlgFeldSInhalte.h"

#include <functional>

namespace TablesDialogTest {

class TWindows {
public:
    std::function<void(TFieldDialog&)> Field;
    std::function<void(TDlgFeldSInhalte&)> Contents;
    int Answer = mrYes;
    QStringList Messages; // "title|text"
    int ContentsRuns = 0;
    int FieldRuns = 0;
    TColor ColourOpenedOn = 0;
    int ColourRuns = 0;
    int ColourResult = mrOk;

    TWindows()
    {
        SetModalHook([this](QDialog& window) { Answer_(window); });
    }
    ~TWindows() { SetModalHook(nullptr); }
    TWindows(const TWindows&) = delete;
    TWindows& operator=(const TWindows&) = delete;

private:
    void Answer_(QDialog& window)
    {
        window.activateWindow();
        QCoreApplication::processEvents();
        if (auto* dialog = qobject_cast<TFieldDialog*>(&window)) {
            ++FieldRuns;
            if (Field)
                Field(*dialog);
            return;
        }
        if (auto* contents = qobject_cast<TDlgFeldSInhalte*>(&window)) {
            ++ContentsRuns;
            if (Contents)
                Contents(*contents);
            else
                contents->done(mrVerwerfen);
            return;
        }
        if (auto* colours = qobject_cast<TDlgColors*>(&window)) {
            ++ColourRuns;
            ColourOpenedOn = colours->CurrentColor();
            colours->SetColor(ColourOpenedOn == PaletteColor(2, 3) ? PaletteColor(5, 7) : PaletteColor(2, 3));
            colours->done(ColourResult);
            return;
        }
        Messages << window.windowTitle() + "|" + window.accessibleDescription();
        window.done(Answer);
    }
};

// The editor fixture with five recordings on the current cassette and the catalogue built.
class CassetteEditor : public DialogTest::DialogEditor {
protected:
    CassetteEditor()
    {
        ClearMediumData();
        MediumData.Count = 5;
        for (int i = 0; i < 5; ++i) {
            TAufnInfo& a = MediumData.Aufn[size_t(i)];
            a.Titel = QStringLiteral("Film %1").arg(i + 1);
            a.Land = QStringLiteral("D");
        }
        BuildDataIDCatalogue();
    }
    ~CassetteEditor() override
    {
        ClearDataIDCatalogue();
        ClearMediumData();
        DataSourceFlags = {};
    }
};

} // namespace TablesDialogTest
