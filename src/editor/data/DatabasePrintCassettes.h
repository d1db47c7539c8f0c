#pragma once
// The chosen cassettes of the video label mode from the database source in use.
//
// Contract:
//   - An identifier is what the cassette chooser gives for a database medium: its caption and its
//     record (DatabaseCassetteIdentifier). The record decides which medium prints, never the
//     caption (two media may share one).
//   - Select loads the medium through the data-source commands, as navigating to it would
//     (its data, the pictures of database fields). An identifier whose record the database no
//     longer holds, or one without a record (a cassette file's caption), prints as an empty
//     cassette, never with the data of the one before.
//   - Restore brings back the medium shown at Remember by loading it again; when none was shown,
//     the cassette data remembered then.
#include "editor/print/PrintEngine.h"

#include <memory>

class TDataSourceCommands;
struct TMediumData;

class TDatabasePrintCassettes : public TPrintCassettes {
public:
    explicit TDatabasePrintCassettes(TDataSourceCommands& commands);
    ~TDatabasePrintCassettes() override;

    void Remember() override;
    void Select(const QString& identifier) override;
    void Restore() override;

private:
    TDataSourceCommands& FCommands;
    int FShown = -1;
    std::unique_ptr<TMediumData> FShownData;
};
