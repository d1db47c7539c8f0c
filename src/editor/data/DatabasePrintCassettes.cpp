/*
 * Swaps the shared cassette data for each chosen cassette and puts it back afterwards. Remember
 * has to run before the first Select, because Select overwrites MediumData and Restore relies on
 * the index or the copy saved by then.
 */
#include "editor/data/DatabasePrintCassettes.h"

#include "datasources/TWK_Daten.h"
#include "editor/data/DataSourceCommands.h"

TDatabasePrintCassettes::TDatabasePrintCassettes(TDataSourceCommands& commands) : FCommands(commands)
{
}

TDatabasePrintCassettes::~TDatabasePrintCassettes() = default;

void TDatabasePrintCassettes::Remember()
{
    FShown = FCommands.CurrentMedium();
    FShownData = std::make_unique<TMediumData>(MediumData);
}

void TDatabasePrintCassettes::Select(const QString& identifier)
{
    TCassetteDatabase* database = FCommands.Database(FCommands.SourceKind());
    const int record = CassetteIdentifierRecord(identifier);
    // Without a database or with a record below 0 the index is -1, and no lookup is made.
    const int index = database && record >= 0 ? database->IndexOfId(record) : -1;
    if (index >= 0)
        FCommands.LoadMediumData(index);
    else
        MediumData = TMediumData();
}

void TDatabasePrintCassettes::Restore()
{
    if (FShown >= 0)
        FCommands.LoadMediumData(FShown);
    else if (FShownData)
        MediumData = *FShownData;
}
