// The central unit's services: error reports, printer warning, contrast colours, dropped files.
#include "base/ExtDlg.h"
#include "base/FrmStatus.h"
#include "base/ModalForm.h"
#include "base/Zentral.h"
#include "controls/ControlsStart.h"
#include "platform/gdi/FontEnum.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/vcl/Classes.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace {

// Errors of the higher units, as the hooks recognise them.
class TestTableError : public Exception {
public:
    using Exception::Exception;
};
// Derives from std::runtime_error and not from Exception, so its text is available through what()
// as bytes, and the umlauts must come back intact in the QString arguments.
class TestPrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Puts test lambdas into the global hooks through which the central unit asks about table errors,
// printer errors and printers. The tests steer the answers through the three static members, so no
// real printer or database is needed.
class ZentralServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cast works on a pointer, so an error of another class gives nullptr and the answer
        // false; a cast to a reference would throw instead.
        IsTableErrorProc = [](const std::exception& e) { return dynamic_cast<const TestTableError*>(&e) != nullptr; };
        IsPrinterErrorProc = [](const std::exception& e) {
            return dynamic_cast<const TestPrinterError*>(&e) != nullptr;
        };
        SelectedPrinterNameProc = [] { return printerName; };
        HasCurrentPrinterProc = [] { return currentUsable; };
        // A successful search also changes the selected name, so code that reports the old printer
        // has to read SelectedPrinterNameProc before it calls this hook, and again afterwards for
        // the new one.
        HasRealPrinterProc = [] {
            if (!realFound)
                return false;
            printerName = QStringLiteral("Laser 2");
            return true;
        };
        // The members are static and outlive a single test, so each test starts from the same
        // state: a usable network printer and no replacement.
        printerName = QStringLiteral("Netz-Drucker");
        currentUsable = true;
        realFound = false;
    }
    void TearDown() override
    {
        // The hooks are global and would otherwise stay in force for tests outside this fixture.
        // The modal hook matters most: the lambdas set by the tests refer to local variables that
        // are gone by now.
        IsTableErrorProc = nullptr;
        IsPrinterErrorProc = nullptr;
        SelectedPrinterNameProc = nullptr;
        HasCurrentPrinterProc = nullptr;
        HasRealPrinterProc = nullptr;
        SetModalHook(nullptr);
    }

    static inline QString printerName;
    static inline bool currentUsable = true;
    static inline bool realFound = false;
};

// Expected as the third printer argument. It begins with two carriage returns because the dialog
// text places it directly behind the error message with "%s%s", and the two together give one
// blank line between them.
const QString Hint = QStringLiteral("\r\rVermutlich ist der ausgewählte Drucker ein Netzwerk-Drucker\r"
                                    "und derzeit wegen Netzproblemen nicht verfügbar!\r"
                                    "\r"
                                    "Eventuell kann das Problem dadurch gelöst werden,\r"
                                    "dass über \"Systemsteuerung/Drucker\" ein anderer\r"
                                    "(verfügbarer) Drucker als Standard-Drucker ausgewählt\r"
                                    "und dieses Programm neu gestartet wird.");

// The values as one readable text, for messages of failed comparisons.
std::string Join(const QVariantList& values)
{
    // A bare carriage return would garble the console output of a failed comparison, so it is made
    // visible as <CR>. Since both sides are joined to text, the comparison covers the wording and
    // order of the values but not their QVariant types.
    QStringList texts;
    for (const QVariant& v : values)
        texts << v.toString();
    return texts.join(QStringLiteral(" | ")).replace(QLatin1Char('\r'), QStringLiteral("<CR>")).toStdString();
}

} // namespace

TEST_F(ZentralServices, ExceptionArgumentsByClass)
{
    const QString quit = QStringLiteral("Es wird empfohlen, das Programm zu beenden!");
    struct Row {
        const char* name;
        // Each row throws its error itself, so that the handler sees it as std::exception& with
        // its real class intact, which is what the choice of the arguments depends on.
        std::function<void()> raise;
        QVariantList expected;
    };
    // Printer errors give three arguments, the others two. The third is an empty string when the
    // hint does not apply, as for "Druckvorgang läuft", so the number of placeholders in the
    // dialog text stays the same. std::bad_alloc must give the same German text as EOutOfMemory.
    const Row table[] = {
        {"resources",
         [] { throw EOutOfResources(QStringLiteral("Systemressourcen erschöpft.")); },
         {QStringLiteral("Systemressourcen erschöpft.\rGrund: Die in Windows verfügbaren Ressourcen sind erschöpft."),
          QStringLiteral(
              "Beenden Sie ggf. andere Programme,\rdamit verwendete Ressourcen wieder freigegeben werden!")}},
        {"memory",
         [] { throw EOutOfMemory(QStringLiteral("Zu wenig Arbeitsspeicher")); },
         {QStringLiteral("Zu wenig Arbeitsspeicher\rGrund: Kein Arbeitsspeicher mehr verfügbar."), quit}},
        {"bad_alloc",
         [] { throw std::bad_alloc(); },
         {QStringLiteral("Zu wenig Arbeitsspeicher\rGrund: Kein Arbeitsspeicher mehr verfügbar."), quit}},
        {"table",
         [] { throw TestTableError(QStringLiteral("Tabelle ist gesperrt")); },
         {QStringLiteral("Der Zugriff auf die Datenbank erzeugte folgenden Fehler:\rTabelle ist gesperrt"),
          QStringLiteral(
              "Die gewünschten Daten werden vermutlich nicht\roder nicht vollständig zur Verfügung stehen!")}},
        {"printer invalid",
         [] { throw TestPrinterError("Ausgewählter Drucker ist ungültig"); },
         {QStringLiteral("Netz-Drucker"), QStringLiteral("Ausgewählter Drucker ist ungültig"), Hint}},
        {"printer unavailable",
         [] { throw TestPrinterError("Operation auf ausgewähltem Drucker nicht verfügbar"); },
         {QStringLiteral("Netz-Drucker"), QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar"), Hint}},
        {"printer other",
         [] { throw TestPrinterError("Druckvorgang läuft"); },
         {QStringLiteral("Netz-Drucker"), QStringLiteral("Druckvorgang läuft"), QString()}},
        {"other",
         [] { throw Exception(QStringLiteral("Division durch Null")); },
         {QStringLiteral("Division durch Null"), quit}},
        {"library", [] { throw std::runtime_error("kaputt"); }, {QStringLiteral("kaputt"), quit}},
    };
    for (const Row& row : table) {
        try {
            row.raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(Join(ExceptionMessageArgs(e)), Join(row.expected)) << row.name;
        }
    }
}

TEST_F(ZentralServices, ShowExceptionMessageFillsTheDialog)
{
    StartControls();
    TExtDialog dialog;
    dialog.SetDialogType(mtError);
    // The lines hold three placeholders for the three printer arguments: the printer name in the
    // first line, message and hint side by side in the last. For this error the hint is empty and
    // adds nothing.
    dialog.SetInfo({QStringLiteral("Beim Zugriff auf den Drucker \"%s\""), QStringLiteral("trat folgender Fehler auf:"),
                    QStringLiteral("%s%s")});
    QString shown;
    // The hook receives the dialog, notes its text and ends it with done(mrOk), so the call
    // returns without a user.
    SetModalHook([&](QDialog& window) {
        shown = window.accessibleDescription();
        window.done(mrOk);
    });
    ShowExceptionMessage(dialog, TestPrinterError("Druckvorgang läuft"));
    EXPECT_EQ(shown,
              QStringLiteral("Beim Zugriff auf den Drucker \"Netz-Drucker\"\ntrat folgender Fehler auf:\n"
                             "Druckvorgang läuft"));

    // A dialog whose placeholders do not fit still shows, unfilled, and nothing is raised.
    TExtDialog wrong;
    // The arguments are texts, so they cannot fill a %d. The hook from above is still set and
    // overwrites the earlier text in shown, which proves that the second dialog really came up.
    wrong.SetInfo({QStringLiteral("%d")});
    EXPECT_NO_THROW(ShowExceptionMessage(wrong, Exception(QStringLiteral("x"))));
    EXPECT_EQ(shown, QStringLiteral("%d"));
}

TEST_F(ZentralServices, ErrorMessageShowsAboveWindowsKeptOnTop)
{
    StartControls();
    // Three cases: a visible window kept on top, which has to step back for the message, a visible
    // ordinary one, and one with the flag that was not shown. The last two must come out
    // unchanged.
    QWidget onTop(nullptr, Qt::WindowStaysOnTopHint);
    QWidget plain;
    QWidget hiddenOnTop(nullptr, Qt::WindowStaysOnTopHint);
    onTop.show();
    plain.show();
    // Each start value is the opposite of what is expected below, so the test also fails if the
    // hook is not called.
    bool onTopDuringMessage = true;
    bool visibleDuringMessage = false;
    bool hiddenOneShown = true;
    SetModalHook([&](QDialog& window) {
        onTopDuringMessage = onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Qt hides a window when its flags are changed, so it must be shown again both after the
        // flag is taken away and after it is given back.
        visibleDuringMessage = onTop.isVisible();
        hiddenOneShown = hiddenOnTop.isVisible();
        window.done(mrOk);
    });
    TExtDialog dialog;
    ShowExceptionMessage(dialog, Exception(QStringLiteral("Fehler")));
    EXPECT_FALSE(onTopDuringMessage);
    EXPECT_TRUE(visibleDuringMessage);
    EXPECT_FALSE(hiddenOneShown);
    EXPECT_TRUE(onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(onTop.isVisible());
    EXPECT_FALSE(plain.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A window that was not shown is left alone.
    EXPECT_FALSE(hiddenOnTop.isVisible());
    EXPECT_TRUE(hiddenOnTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // A window closed while the message is up is not touched afterwards.
    auto* closing = new QWidget(nullptr, Qt::WindowStaysOnTopHint);
    closing->show();
    SetModalHook([&](QDialog& window) {
        // The window disappears between losing its flag and getting it back. The step that
        // restores the flags must notice this, or it would work on a deleted widget.
        delete closing;
        window.done(mrOk);
    });
    EXPECT_NO_THROW(ShowExceptionMessage(dialog, Exception(QStringLiteral("Fehler"))));
}

TEST_F(ZentralServices, PrinterWarning)
{
    currentUsable = true;
    // An empty list means that there is nothing to warn about.
    EXPECT_TRUE(PrinterWarningArgs(true).isEmpty());

    currentUsable = false;
    realFound = true;
    // The first argument is the printer that failed and the second names its replacement, although
    // the search has changed the selected name in between.
    EXPECT_EQ(Join(PrinterWarningArgs(true)),
              Join({QStringLiteral("Netz-Drucker"),
                    QStringLiteral("Es wurde automatisch der Drucker \"Laser 2\" ausgewählt.")}));

    // The search above left "Laser 2" as the selected name, so it is set back before the case
    // without a replacement.
    printerName = QStringLiteral("Netz-Drucker");
    realFound = false;
    EXPECT_EQ(
        PrinterWarningArgs(true),
        (QVariantList{QStringLiteral("Netz-Drucker"),
                      QStringLiteral(
                          "Aus diesem Grund kann das Dialog-Fenster \"Drucker einrichten\" nicht angezeigt werden!")}));

    // Without a replacement the parameter picks the second text: true says that the printer setup
    // dialog cannot be shown, false advises choosing another printer.
    EXPECT_EQ(PrinterWarningArgs(false),
              (QVariantList{QStringLiteral("Netz-Drucker"),
                            QStringLiteral("Es wird empfohlen einen anderen, verfügbaren Drucker auszuwählen!\r"
                                           "(Einige Funktionen des Programms könnten sonst fehlerhaft\r"
                                           "oder überhaupt nicht funktionieren!)")}));
}

TEST_F(ZentralServices, ContrastColours)
{
    // The input has red in the lowest byte, so 0x00FFFF is red plus green; the result is ARGB with
    // full alpha. Light colours get mid grey and dark ones white, with the limit between 191 and
    // 192. Pure green counts as 153, which is 0.6 of 255, and so is dark.
    EXPECT_EQ(ContrastARGB(0x00FFFF), 0xFF808080u); // yellow: light
    EXPECT_EQ(ContrastARGB(0xFF0000), 0xFFFFFFFFu); // blue: dark
    EXPECT_EQ(ContrastARGB(0x000000), 0xFFFFFFFFu);
    EXPECT_EQ(ContrastARGB(0xFFFFFF), 0xFF808080u);
    EXPECT_EQ(ContrastARGB(0xBFBFBF), 0xFFFFFFFFu); // 191: still dark
    EXPECT_EQ(ContrastARGB(0xC0C0C0), 0xFF808080u); // 192: light
    EXPECT_EQ(ContrastARGB(0x00FF00), 0xFFFFFFFFu); // green: 153

    QLabel panel;
    QPalette palette = panel.palette();
    palette.setColor(QPalette::WindowText, Qt::yellow);
    panel.setPalette(palette);
    SetContrastBackground(&panel);
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::WindowText, Qt::darkBlue);
    // The local palette was copied before the first call, so setting it also removes the grey
    // background. The white found below must therefore come from the second call.
    panel.setPalette(palette);
    SetContrastBackground(&panel);
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(ZentralServices, SplitPictureFilesByWholeExtensions)
{
    // Both lists start with an old entry to show that they are emptied first, even when no file
    // matches.
    QStringList pictures{QStringLiteral("alt")};
    QStringList metafiles{QStringLiteral("alt")};
    // The extension counts in any letter case, and one match is enough for true. Files of other
    // kinds are dropped without an error.
    EXPECT_TRUE(SplitPictureFiles({"a.JPG", "b.emf", "c.txt"}, pictures, metafiles));
    EXPECT_EQ(pictures, QStringList{"a.JPG"});
    EXPECT_EQ(metafiles, QStringList{"b.emf"});

    EXPECT_FALSE(SplitPictureFiles({"c.txt"}, pictures, metafiles));
    EXPECT_TRUE(pictures.isEmpty());
    EXPECT_TRUE(metafiles.isEmpty());

    // Parts of an extension, no extension, a bare dot and a folder dot are no pictures.
    EXPECT_FALSE(SplitPictureFiles({"x.t", "x.jp", "x.", "ohne", "x.jpg.txt", "/bilder.jpg/datei", "x.pn"}, pictures,
                                   metafiles));

    // Last to first.
    EXPECT_TRUE(SplitPictureFiles({"/a/1.png", "/a/2.TIFF", "/a/3.wmf", "/a/4.jpeg", "/a/5.EMF"}, pictures, metafiles));
    // Each list runs against the input order on its own: pictures 1, 2 and 4 come out as 4, 2, 1
    // and metafiles 3 and 5 as 5, 3.
    EXPECT_EQ(pictures, (QStringList{"/a/4.jpeg", "/a/2.TIFF", "/a/1.png"}));
    EXPECT_EQ(metafiles, (QStringList{"/a/5.EMF", "/a/3.wmf"}));
}

TEST(ZentralStart, SymbolFontNamesSortedOnceInAnyLetterCase)
{
    // Of two spellings that differ in letter case, the one that comes first here is kept:
    // "Wingdings" before "WINGDINGS" and "Symbol" before "symbol". The two families without the
    // symbol mark are left out.
    const QList<TSymbolFontCandidate> families{
        {QStringLiteral("Wingdings"), true}, {QStringLiteral("WINGDINGS"), true},
        {QStringLiteral("Arial"), false},    {QStringLiteral("Symbol"), true},
        {QStringLiteral("Marlett"), true},   {QStringLiteral("symbol"), true},
        {QStringLiteral("Webdings"), true},  {QStringLiteral("Liberation Sans"), false},
    };
    EXPECT_EQ(SymbolFontNames(families),
              (QStringList{QStringLiteral("Marlett"), QStringLiteral("Symbol"), QStringLiteral("Webdings"),
                           QStringLiteral("Wingdings")}));
    EXPECT_TRUE(SymbolFontNames({}).isEmpty());
}

TEST(ZentralStart, SymbolFontListOfTheInstalledFonts)
{
    // The result depends on the fonts of the machine, so the test checks rules that hold for any
    // list instead of fixed names.
    FillSymbolFontList();
    // Every listed family is one of the installed symbol families, each once.
    QStringList lower;
    for (const QString& name : SymbolFonts)
        lower << name.toLower();
    // Names that differ in letter case alone become equal in lower case and would make this list
    // shorter than SymbolFonts.
    lower.removeDuplicates();
    EXPECT_EQ(lower.size(), SymbolFonts.size());
    for (const FontEnum::TFontFamily& family : FontEnum::EnumerateFontFamilies())
        if (SymbolFonts.contains(family.Name))
            EXPECT_EQ(family.FamilyClass, FontEnum::fcSymbol) << family.Name.toStdString();
}

TEST(ZentralServicesColours, IndexOfStdColor)
{
    EXPECT_EQ(IndexOfStdColor(0x1FFFFFFF), 16);
    EXPECT_EQ(IndexOfStdColor(0x000000), 0);
    EXPECT_EQ(IndexOfStdColor(0x0000FF), 9);
    // The constant lies above the largest positive 32-bit signed number, so it is cast to the
    // negative value with the same bits.
    EXPECT_EQ(IndexOfStdColor(std::int32_t(0xFF000008)), 17);
    // A colour outside the list gives -1, which callers must not use as an index.
    EXPECT_EQ(IndexOfStdColor(0x123456), -1);
}

TEST(ZentralServicesFiles, MoveFolderMovesFilesAndRemovesTheSource)
{
    StartControls();
    // FrmStatus is read further down, so the status window unit is started before the move and
    // ended after the last check.
    StartStatusWindowUnit();
    QTemporaryDir root;
    const QString source = root.path() + QStringLiteral("/alt/");
    // Neither level of the target exists yet, so MoveFolder has to create the whole path.
    const QString target = root.path() + QStringLiteral("/neu/tief/");
    QDir().mkpath(source);
    for (const char* name : {"a.txt", "b.png", "c"}) {
        QFile file(source + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    EXPECT_TRUE(MoveFolder(source, target));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name), (QStringList{"a.txt", "b.png", "c"}));
    // The range of the status window equals the number of files moved, here three.
    EXPECT_EQ(FrmStatus->Maximum(), 3);

    // A file whose name the target holds stays behind, and so does the source folder.
    QDir().mkpath(source);
    QFile again(source + QStringLiteral("a.txt"));
    ASSERT_TRUE(again.open(QIODevice::WriteOnly));
    again.close();
    // The first move left an a.txt in the target. It is not overwritten: the result is false and
    // the source keeps its file, so neither copy is lost.
    EXPECT_FALSE(MoveFolder(source, target));
    EXPECT_TRUE(QFileInfo::exists(source + QStringLiteral("a.txt")));
    EndStatusWindowUnit();
}

// The style lists come from a private font configuration: the fixture fonts (Fixture Sans in
// regular and bold) and the Liberation faces (all four styles).
TEST(ZentralFontStyles, ListFontStylesOffersTheFamilysStyles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FcConfig* fontConfig = TestSupport::LoadPrivateFontConfiguration(
        {TestSupport::DataPath("fonts"), "/usr/share/fonts/truetype/liberation2"}, folder.filePath("cache"));
    ASSERT_NE(fontConfig, nullptr);
    ResetFontConfiguration(fontConfig);
    // This drops the test's own reference to the configuration. The lookups below still need it,
    // so ResetFontConfiguration has to hold one itself.
    FcConfigDestroy(fontConfig);

    struct TCase {
        const char* Family;
        QStringList Captions;
        // The style belonging to each caption, stored as a number: 1 for bold, 2 for italic, and 3
        // for both together.
        std::vector<std::intptr_t> Objects;
    };
    // Styles are listed only if the family has them, so Fixture Sans offers no italic. The family
    // name matches in any letter case, and an unknown family still gets the plain style.
    const TCase cases[] = {
        {"Fixture Sans", {"Standard", "Fett"}, {0, 1}},
        {"Liberation Sans", {"Standard", "Fett", "Kursiv", "Fett Kursiv"}, {0, 1, 2, 3}},
        {"liberation sans", {"Standard", "Fett", "Kursiv", "Fett Kursiv"}, {0, 1, 2, 3}},
        {"Keine Solche Schrift", {"Standard"}, {0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Family);
        TStringList list;
        // An old entry that must be gone afterwards. Its object is the plain number 7 in a
        // pointer's place and may not be dereferenced.
        list.AddObject(QStringLiteral("alt"), reinterpret_cast<void*>(std::intptr_t(7)));
        ListFontStyles(QString::fromUtf8(c.Family), list);
        // A different count stops the test here, before the loop could index past the expected
        // captions.
        ASSERT_EQ(list.Count(), c.Captions.size());
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.Get(i), c.Captions[i]);
            EXPECT_EQ(reinterpret_cast<std::intptr_t>(list.GetObject(i)), c.Objects[size_t(i)]);
        }
    }
    // The private configuration must not stay in force for later tests, as its cache folder is
    // deleted when this test ends.
    ResetFontConfiguration(nullptr);
}
