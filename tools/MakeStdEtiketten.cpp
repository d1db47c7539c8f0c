// Build step: makes the standard label sheet catalogue "StdEtiketten.zbk" from the table of
// standard sheets, then reads the file back to check it.
//   make_std_etiketten <table.csv> <output folder>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

#include "document/EtikettenPool.h"
#include "document/StdEtikettenTable.h"
#include "platform/vcl/SysUtils.h"

// Sheets go from the table into a vector, then into one pool that saves them, and a second pool
// loads from the same folder. The exit code is 2 for a wrong argument count, 1 when reading,
// saving or checking fails, and 0 otherwise.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_std_etiketten <table.csv> <output folder>\n");
        return 2;
    }
    std::vector<std::unique_ptr<TEtikettenBlatt>> sheets;
    QString error;
    if (!ReadStandardSheetTable(args[1], sheets, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const int rows = int(sheets.size());
    try {
        TEtikettenPool pool;
        pool.SetFolder(args[2]);
        // Ownership of each sheet moves out of the vector, whose pointers are null after the loop.
        for (auto& sheet : sheets)
            pool.AddSheet(std::move(sheet), OriginStandard, false);
        pool.Save(OriginStandard);

        // A separate pool makes the check depend on what loading yields, not on the sheets added
        // above. Only the counts are compared, not the contents of the sheets.
        TEtikettenPool check;
        check.SetFolder(args[2]);
        if (!check.LoadStandardSheets() || check.Count() != pool.Count()) {
            std::fprintf(stderr, "the catalogue written cannot be read back: %s\n", qPrintable(check.LastError));
            return 1;
        }
        std::printf("%d standard sheets from %d table rows\n", check.Count(), rows);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
