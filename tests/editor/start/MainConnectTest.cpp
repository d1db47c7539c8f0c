// Connecting the sibling products' databases at start: the status shown, the messages of a
// damaged index and of locked tables, and the connected flags.
#include "editor/start/MainConnect.h"

#include "datasources/TWK_Zentral.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class FakeDatabase : public TSiblingDatabase {
public:
    bool IsInstalled = true;
    QString DbFolder = "/daten/zfr";
    bool Session = true;
    QList<TTableOpenResult> Tables{TTableOpenResult::Opened};
    int Media = 3;
    bool ThrowOnRead = false;
    int TableTries = 0;

    bool Installed() const override { return IsInstalled; }
    QString Folder() const override { return DbFolder; }
    bool OpenSession() override { return Session; }
    TTableOpenResult OpenTables() override
    {
        const TTableOpenResult r = Tables.value(TableTries, Tables.last());
        ++TableTries;
        return r;
    }
    int ReadMediaList() override
    {
        if (ThrowOnRead)
            throw std::runtime_error("Lesefehler");
        return Media;
    }
};

class FakeUi : public TConnectUi {
public:
    QStringList Log;
    QList<int> Answers;
    void ShowStatus(const QString& text) override { Log << text; }
    void DamagedIndex(const QString& name) override { Log << "damaged " + name; }
    int AskLocked(const QString& name) override
    {
        Log << "locked " + name;
        return Answers.isEmpty() ? 2 : Answers.takeFirst();
    }
    void Terminate() override { Log << "terminate"; }
};

} // namespace

TEST(SiblingConnect, OutcomesByProductAndDatabase)
{
    using R = TTableOpenResult;
    struct Case {
        TSiblingProduct product;
        std::function<void(FakeDatabase&, FakeUi&)> setUp;
        bool result, connected;
        QStringList log;
    };
    const QString zfr5 = "Verbindung zur Datenbank von Zandt's Filmregal 5 wird aufgebaut ...";
    const QString zba1 = "Verbindung zur Datenbank von Zandt's Bandarchiv 1 wird aufgebaut ...";
    const Case cases[] = {
        {TSiblingProduct::ZFR5, [](FakeDatabase&, FakeUi&) {}, true, true, {zfr5}},
        {TSiblingProduct::ZFR5, [](FakeDatabase& d, FakeUi&) { d.Media = 0; }, false, true, {zfr5}},
        {TSiblingProduct::ZFR5, [](FakeDatabase& d, FakeUi&) { d.IsInstalled = false; }, false, false, {}},
        {TSiblingProduct::ZFR5, [](FakeDatabase& d, FakeUi&) { d.DbFolder.clear(); }, false, false, {}},
        // The tape organiser shows its status before it looks at the folder.
        {TSiblingProduct::ZBA1, [](FakeDatabase& d, FakeUi&) { d.DbFolder.clear(); }, false, false, {zba1}},
        {TSiblingProduct::ZFR5, [](FakeDatabase& d, FakeUi&) { d.Session = false; }, false, false, {zfr5}},
        {TSiblingProduct::ZFR5, [](FakeDatabase& d, FakeUi&) { d.Tables = {R::Failed}; }, false, false, {zfr5}},
        {TSiblingProduct::ZFR5,
         [](FakeDatabase& d, FakeUi&) { d.Tables = {R::DamagedIndex}; },
         false,
         false,
         {zfr5, "damaged Zandt's Filmregal 5"}},
        // Locked: try again, then it opens.
        {TSiblingProduct::ZFR5,
         [](FakeDatabase& d, FakeUi& u) {
             d.Tables = {R::Locked, R::Opened};
             u.Answers = {1};
         },
         true,
         true,
         {zfr5, "locked Zandt's Filmregal 5"}},
        {TSiblingProduct::ZFR5,
         [](FakeDatabase& d, FakeUi& u) {
             d.Tables = {R::Locked};
             u.Answers = {1, 1, 2};
         },
         false,
         false,
         {zfr5, "locked Zandt's Filmregal 5", "locked Zandt's Filmregal 5", "locked Zandt's Filmregal 5"}},
        {TSiblingProduct::ZFR5,
         [](FakeDatabase& d, FakeUi& u) {
             d.Tables = {R::Locked};
             u.Answers = {3};
         },
         false,
         false,
         {zfr5, "locked Zandt's Filmregal 5", "terminate"}},
        {TSiblingProduct::ZFR5, [](FakeDatabase& d, FakeUi&) { d.ThrowOnRead = true; }, false, false, {zfr5}},
    };
    for (const Case& c : cases) {
        DataSourceFlags = TDataSourceFlags();
        FakeDatabase db;
        FakeUi ui;
        c.setUp(db, ui);
        EXPECT_EQ(ConnectSibling(c.product, db, ui), c.result) << ui.Log.join(" | ").toStdString();
        EXPECT_EQ(DataSourceFlags.AnyConnected(), c.connected) << ui.Log.join(" | ").toStdString();
        EXPECT_EQ(ui.Log, c.log);
    }
    DataSourceFlags = TDataSourceFlags();
    FakeDatabase db;
    FakeUi ui;
    ASSERT_TRUE(ConnectSibling(TSiblingProduct::ZBA2, db, ui));
    EXPECT_TRUE(DataSourceFlags.ZBA2Connected);
    EXPECT_FALSE(DataSourceFlags.ZBA1Connected || DataSourceFlags.HomeVideoConnected());
    DataSourceFlags = TDataSourceFlags();
}

TEST(SiblingConnect, WithoutDatabaseAccessNothingIsInstalled)
{
    TNoSiblingDatabase none;
    FakeUi ui;
    for (TSiblingProduct p :
         {TSiblingProduct::ZFR4, TSiblingProduct::ZFR5, TSiblingProduct::ZBA1, TSiblingProduct::ZBA2})
        EXPECT_FALSE(ConnectSibling(p, none, ui));
    EXPECT_TRUE(ui.Log.isEmpty());
    EXPECT_EQ(DamagedIndexLines()[4], "durch das Programm \"%s\"  korrigiert werden.");
    EXPECT_EQ(LockedLines().size(), 7);
}
