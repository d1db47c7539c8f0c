/*
 * Turns exceptions into German dialog texts and shows them, and offers small colour, font, folder
 * and file-list helpers beside the program's start and end. Work owned by other units is reached
 * through function pointers that are null until set; each is tested before its call, so a helper
 * still gives an answer without them. An error runs from ShowApplicationError through
 * ShowExceptionMessage and ExceptionMessageArgs to ExceptionText. ZentralStart fills the symbol
 * font list, the family pictures and the clipboard format once, ZentralEnd empties them, and a
 * flag shared by both keeps the pair in step.
 */
#include "base/Zentral.h"

#include "base/Basics.h"
#include "base/ExtDlg.h"
#include "base/FileStuff.h"
#include "base/Cursors.h"
#include "base/FrmStatus.h"
#include "base/MyRegistry.h"
#include "base/Optionen.h"
#include "base/ProductInfo.h"
#include "base/QlxCtrl.h"
#include "platform/gdi/FontEnum.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/vcl/Classes.h"
#include "platform/resources/Resources.h"
#include "platform/shell/InstallPaths.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QFileInfo>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

int ProgMajorVersion = 19;
int ProgMinorVersion = 27;

int ReadMajorVersion = 0;
int ReadMinorVersion = 0;

void UseProgramReadVersions()
{
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = ProgMinorVersion;
}

// ---------------------------------------------------------------------------------------------
// Shared services

bool (*IsTableErrorProc)(const std::exception& error) = nullptr;
bool (*IsPrinterErrorProc)(const std::exception& error) = nullptr;
QString (*SelectedPrinterNameProc)() = nullptr;
bool (*HasCurrentPrinterProc)() = nullptr;
bool (*HasRealPrinterProc)() = nullptr;

namespace {

const QChar CR = QLatin1Char('\r');
const QString AdviceToQuit = QStringLiteral("Es wird empfohlen, das Programm zu beenden!");

QString SelectedPrinterName()
{
    // Without the hook the name is an empty string, so callers can put it into a message without a
    // test of their own.
    return SelectedPrinterNameProc ? SelectedPrinterNameProc() : QString();
}

// The lines joined by CR.
QString Lines(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list.join(CR);
}

} // namespace

QString ExceptionText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->Message();
    // The what() text of bad_alloc differs between C++ libraries, so a fixed German text stands in
    // for it.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("Zu wenig Arbeitsspeicher");
    return QString::fromUtf8(error.what());
}

QVariantList ExceptionMessageArgs(const std::exception& error)
{
    const QString message = ExceptionText(error);
    // EOutOfResources derives from EOutOfMemory and has to be tested first; behind the next test
    // it would not be reached, and the user would read the memory reason instead.
    if (dynamic_cast<const EOutOfResources*>(&error)) {
        return {
            message + CR + QStringLiteral("Grund: Die in Windows verfügbaren Ressourcen sind erschöpft."),
            Lines({"Beenden Sie ggf. andere Programme,", "damit verwendete Ressourcen wieder freigegeben werden!"})};
    }
    if (dynamic_cast<const EOutOfMemory*>(&error) || dynamic_cast<const std::bad_alloc*>(&error))
        return {message + CR + QStringLiteral("Grund: Kein Arbeitsspeicher mehr verfügbar."), AdviceToQuit};
    // The hooks are asked after the memory classes, so running out of memory during a table access
    // is still reported as lack of memory.
    if (IsTableErrorProc && IsTableErrorProc(error)) {
        return {
            QStringLiteral("Der Zugriff auf die Datenbank erzeugte folgenden Fehler:") + CR + message,
            Lines({"Die gewünschten Daten werden vermutlich nicht", "oder nicht vollständig zur Verfügung stehen!"})};
    }
    if (IsPrinterErrorProc && IsPrinterErrorProc(error)) {
        // Stays empty for other printer errors but is returned all the same: this branch gives
        // three values, the others give two.
        QString hint;
        // The texts are compared literally, so a new wording at the place that raises the error
        // silently drops the hint.
        if (message == QStringLiteral("Ausgewählter Drucker ist ungültig")
            || message == QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar")) {
            // Begins with two breaks, so that placed straight after the message it stands below
            // one blank line.
            hint = QString(2, CR)
                + Lines({"Vermutlich ist der ausgewählte Drucker ein Netzwerk-Drucker",
                         "und derzeit wegen Netzproblemen nicht verfügbar!", "",
                         "Eventuell kann das Problem dadurch gelöst werden,",
                         "dass über \"Systemsteuerung/Drucker\" ein anderer",
                         "(verfügbarer) Drucker als Standard-Drucker ausgewählt",
                         "und dieses Programm neu gestartet wird."});
        }
        return {SelectedPrinterName(), message, hint};
    }
    return {message, AdviceToQuit};
}

namespace {

// Windows kept above all others would hide an error message: they give that up while it is
// shown and get it back afterwards (unless they were closed in between).
class TTopmostPause {
public:
    TTopmostPause()
    {
        // topLevelWidgets returns a list of its own, so showing windows inside the loop does not
        // disturb the iteration. Hidden windows are left out, because the show call would bring
        // them up.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
                FWindows.emplace_back(window);
                window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
                window->show(); // changing the flags hides a window
            }
        }
    }
    ~TTopmostPause()
    {
        // Runs also when an exception leaves the scope. A QPointer turns null when its widget is
        // destroyed, so a window deleted while the message was open is skipped.
        for (const QPointer<QWidget>& window : FWindows) {
            if (window) {
                window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
                window->show();
            }
        }
    }
    // Not copyable: two objects with the same list would both set the windows back, the first of
    // them too early.
    TTopmostPause(const TTopmostPause&) = delete;
    TTopmostPause& operator=(const TTopmostPause&) = delete;

private:
    std::vector<QPointer<QWidget>> FWindows;
};

} // namespace

void ShowExceptionMessage(TExtDialog& dialog, const std::exception& error)
{
    // Lives until the function returns, so it covers the first attempt as well as the fallback in
    // the catch block.
    const TTopmostPause pause;
    // Showing the error must not raise another one.
    try {
        dialog.ExecuteFmt(ExceptionMessageArgs(error));
    } catch (const std::exception&) {
        // Second attempt without values to fill in; an exception from this call does leave the
        // function.
        dialog.Execute();
    }
}

void (*ApplicationErrorProc)(const std::exception& error) = nullptr;

void ShowApplicationError(const std::exception& error)
{
    // The hook replaces the dialog below and does not merely precede it, hence the return.
    if (ApplicationErrorProc) {
        ApplicationErrorProc(error);
        return;
    }
    TExtDialog dialog(ActiveForm());
    dialog.SetDialogType(mtError);
    // The placeholders take the values of ExceptionMessageArgs in their order, the first above the
    // empty line and the second below it.
    dialog.SetInfo({QStringLiteral("%s"), QString(), QStringLiteral("%s")});
    ShowExceptionMessage(dialog, error);
}

void ShowPictureFileRefused(QWidget* owner, const std::exception& reason)
{
    ExtMessage(owner, QStringLiteral("Datei nicht hinzugefügt"), mtError,
               {ExceptionText(reason), QString(), QStringLiteral("Die Datei wurde nicht hinzugefügt.")});
}

QVariantList PrinterWarningArgs(bool chooseOther)
{
    // A missing hook counts as a usable printer, so no warning appears before the hook is set. The
    // empty list is what ShowPrinterWarning tests for.
    if (!HasCurrentPrinterProc || HasCurrentPrinterProc())
        return {};
    // Taken before HasRealPrinterProc is called, while the text below asks for the name again
    // afterwards; the warning can so name the unusable printer first and the newly chosen one
    // second.
    const QString selected = SelectedPrinterName();
    QString what;
    if (chooseOther) {
        if (HasRealPrinterProc && HasRealPrinterProc()) {
            what = QStringLiteral("Es wurde automatisch der Drucker \"") + SelectedPrinterName()
                + QStringLiteral("\" ausgewählt.");
        } else {
            what = QStringLiteral(
                "Aus diesem Grund kann das Dialog-Fenster \"Drucker einrichten\" nicht angezeigt werden!");
        }
    } else {
        what = Lines({"Es wird empfohlen einen anderen, verfügbaren Drucker auszuwählen!",
                      "(Einige Funktionen des Programms könnten sonst fehlerhaft",
                      "oder überhaupt nicht funktionieren!)"});
    }
    return {selected, what};
}

void ShowPrinterWarning(TExtDialog& dialog, bool chooseOther)
{
    const QVariantList args = PrinterWarningArgs(chooseOther);
    if (!args.isEmpty())
        dialog.ExecuteFmt(args);
}

ARGB ContrastARGB(std::uint32_t color)
{
    const int red = int(color & 0xFF);
    const int green = int((color >> 8) & 0xFF);
    const int blue = int((color >> 16) & 0xFF);
    // Brightness as a weighted sum: pure red gives 0.3 * 255 = 76.5 and gets white, yellow gives
    // 0.9 * 255 = 229.5 and gets grey. A neutral 192 in all three channels sums to 192; rounding
    // makes it count as light even if floating-point error leaves the sum slightly below.
    const bool dark = std::nearbyint(0.3 * red + 0.6 * green + 0.1 * blue) < 192;
    return dark ? ARGB(0xFFFFFFFF) : ARGB(0xFF808080);
}

void SetContrastBackground(QWidget* panel)
{
    if (!panel)
        return;
    const QColor font = panel->palette().color(QPalette::WindowText);
    // ContrastARGB wants red in the lowest byte, whereas a QRgb holds blue there, so the value is
    // put together by hand.
    const std::uint32_t windowsColor =
        std::uint32_t(font.red()) | (std::uint32_t(font.green()) << 8) | (std::uint32_t(font.blue()) << 16);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(ContrastARGB(windowsColor)));
    // Without automatic filling a child widget shows its parent's background, and the new Window
    // colour would not appear.
    panel->setAutoFillBackground(true);
    panel->setPalette(palette);
}

QString FontStyleText(int Style)
{
    // The value is matched as a whole, not bit by bit: 3 has its own caption, but 5 (bold and
    // underlined) falls to the default.
    switch (Style) {
    case 1: return QStringLiteral("Fett");
    case 2: return QStringLiteral("Kursiv");
    case 3: return QStringLiteral("Fett Kursiv");
    case 4: return QStringLiteral("Unterstrichen");
    case 8: return QStringLiteral("Durchgestrichen");
    default: return QStringLiteral("Standard");
    }
}

void ListFontStyles(const QString& fontName, TStrings& strings)
{
    strings.BeginUpdate();
    strings.Clear();
    const TGPFontFamily family(fontName);
    // The style number itself is stored as the object pointer and must be cast back, not
    // dereferenced; style 0 becomes a null pointer.
    for (int style = 0; style <= 3; ++style)
        if (family.IsStyleAvailable(style))
            strings.AddObject(FontStyleText(style), reinterpret_cast<void*>(std::intptr_t(style)));
    // Keeps the list from being empty, so that a selection is possible for an unknown font too.
    if (strings.Count() == 0)
        strings.Add(FontStyleText(0));
    strings.EndUpdate();
}

int IndexOfStdColor(std::int32_t color)
{
    // Entry 0 is skipped and positions count from the entry after it: a match at index 1 returns
    // 0, at index 18 it returns 17. If a colour occurs twice, the first entry wins.
    for (size_t i = 1; i < StdColors.size(); ++i) {
        if (StdColors[i].Color == color)
            return int(i) - 1;
    }
    return -1;
}

bool MoveFolder(const QString& sourceFolder, const QString& targetFolder)
{
    // The target has to exist before files can be moved into it; mkpath also succeeds when the
    // folder is already there.
    QDir().mkpath(targetFolder);
    int count = 0;
    CountFiles(sourceFolder, QStringLiteral("*.*"), count);
    if (count > 0) {
        // Without a status window the files are moved all the same, only without progress.
        if (FrmStatus)
            FrmStatus->ResetProgress(count);
        MoveFolderFiles(sourceFolder, targetFolder, QStringLiteral("*.*"));
    }
    // rmdir removes an empty folder only, so a file left behind makes the result false and is not
    // deleted along with the folder.
    return QDir().rmdir(sourceFolder);
}

bool SplitPictureFiles(const QStringList& fileNames, QStringList& pictures, QStringList& metafiles)
{
    static const QStringList pictureExtensions{QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                               QStringLiteral(".tif"), QStringLiteral(".tiff"), QStringLiteral(".bmp")};
    static const QStringList metafileExtensions{QStringLiteral(".wmf"), QStringLiteral(".emf")};
    pictures.clear();
    metafiles.clear();
    // Walking backwards reverses the order: a.png, b.wmf, c.jpg gives the pictures c.jpg, a.png
    // and the metafile b.wmf.
    for (qsizetype i = fileNames.size() - 1; i >= 0; --i) {
        // The extension from the last dot of the name part, compared as a whole.
        const QString name = QFileInfo(fileNames[i]).fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        // The dot belongs to the extension, as in the lists above: "Foto.alt.JPG" yields ".jpg".
        const QString extension = name.mid(dot).toLower();
        if (pictureExtensions.contains(extension))
            pictures << fileNames[i];
        else if (metafileExtensions.contains(extension))
            metafiles << fileNames[i];
    }
    return !pictures.isEmpty() || !metafiles.isEmpty();
}

// ---------------------------------------------------------------------------------------------
// Central start

QStringList SymbolFonts;
const QString CommonFieldClipFormatName = QStringLiteral("KMZ: ZRW-Field");
QString CommonFieldClipFormat;

void (*LoadTexturePoolProc)(const QString& folder, const QStringList& extensions) = nullptr;
void (*LoadStructurePoolProc)(const QString& folder, const QStringList& extensions) = nullptr;
void (*CreateScannerProc)(const QString& productName) = nullptr;
void (*FreeScannerProc)() = nullptr;

namespace {

std::array<QImage, FontFamilyPictureCount>& FamilyBitmaps()
{
    // Built on first use, so the array does not depend on the order in which static objects of
    // different files are constructed.
    static std::array<QImage, FontFamilyPictureCount> bitmaps;
    return bitmaps;
}

// The order must match TFontFamilyPicture, because ZentralStart stores the picture of entry i
// under that enum value.
const char* const FamilyPictureNames[FontFamilyPictureCount] = {
    "BM_FONT_DECORATIVE", "BM_FONT_MODERN", "BM_FONT_ROMAN",    "BM_FONT_SCRIPT",
    "BM_FONT_SWISS",      "BM_FONT_SYMBOL", "BM_FONT_DONTCARE",
};

// The family pictures: a sample letter in a face of that class, 20 x 14 pixels.
QImage PaintFontFamilyPicture(const QString& name)
{
    struct Sample {
        const char* name;
        const char* family;
        const char* text; // UTF-8
        bool bold;
        bool italic;
        QRgb colour;
    };
    static const Sample samples[] = {
        {"BM_FONT_DECORATIVE", "DejaVu Serif", "Aa", true, false, 0xFF8040C0},
        {"BM_FONT_MODERN", "DejaVu Sans Mono", "Aa", false, false, 0xFF404040},
        {"BM_FONT_ROMAN", "DejaVu Serif", "Aa", false, false, 0xFF2A62C8},
        {"BM_FONT_SCRIPT", "DejaVu Serif", "Aa", false, true, 0xFFC04040},
        {"BM_FONT_SWISS", "DejaVu Sans", "Aa", false, false, 0xFF2E9A2E},
        {"BM_FONT_SYMBOL", "DejaVu Sans", "\u03A9\u2663", false, false, 0xFFE88010},
        {"BM_FONT_DONTCARE", "DejaVu Sans", "?", true, false, 0xFF808080},
    };
    for (const Sample& s : samples) {
        if (name != QLatin1String(s.name))
            continue;
        QImage image(20, 14, QImage::Format_ARGB32);
        // A new QImage has undefined pixels; the transparent filling lets the background show
        // around the letters.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font(QString::fromLatin1(s.family));
        // Given in pixels rather than points, so the letters suit the 14-pixel height at every
        // screen resolution.
        font.setPixelSize(12);
        font.setBold(s.bold);
        font.setItalic(s.italic);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(s.colour));
        painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8(s.text));
        return image;
    }
    return {};
}

} // namespace

QStringList SymbolFontNames(const QList<TSymbolFontCandidate>& families)
{
    // The loop drops repeats that are neighbours already; the sort and unique steps catch the
    // rest. Stable sorting keeps the spelling listed first in front, and that is the one that
    // survives.
    QStringList names;
    QString last;
    for (const TSymbolFontCandidate& family : families) {
        if (!family.Symbol || family.Name.compare(last, Qt::CaseInsensitive) == 0)
            continue;
        names << family.Name;
        last = family.Name;
    }
    // Sorted without letter case; equal names (in any case) once.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                names.end());
    return names;
}

void FillSymbolFontList()
{
    // The cast gives null both without an application object and with a plain QCoreApplication,
    // which has no fonts to enumerate.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw EOutOfResources(QStringLiteral("Systemressourcen erschöpft."));
    QList<TSymbolFontCandidate> candidates;
    for (const FontEnum::TFontFamily& family : FontEnum::EnumerateFontFamilies())
        candidates.push_back({family.Name, family.FamilyClass == FontEnum::fcSymbol});
    // Assigned last, so an exception during the enumeration leaves the old list in place.
    SymbolFonts = SymbolFontNames(candidates);
}

const QImage& FontFamilyBitmap(TFontFamilyPicture which)
{
    // Lets a value outside the enum return a valid reference instead of indexing past the array.
    static const QImage none;
    if (which < 0 || which >= FontFamilyPictureCount)
        return none;
    return FamilyBitmaps()[size_t(which)];
}

namespace {

bool gZentralStarted = false;

} // namespace

void ZentralStart()
{
    if (gZentralStarted)
        return;
    // Set before the work: a call that comes in during the start returns at once, and ZentralEnd
    // still cleans up when a step below raised an exception. Until then another start does
    // nothing.
    gZentralStarted = true;
    SetApplicationHelpFile(IncludeTrailingChar(ProgramFilesDir, QLatin1Char('/')) + QStringLiteral("help"));
    SetApplicationHelpSearchIndex(DataFilesFolder() + QStringLiteral("/Hilfe-Suche.txt"));
    // Sets the folder globals, so the pool loaders below must come after it.
    CentralStartFolders();
    const QStringList extensions{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("png"),
                                 QStringLiteral("gif")};
    if (LoadTexturePoolProc)
        LoadTexturePoolProc(FillPatternDir, extensions);
    if (LoadStructurePoolProc)
        LoadStructurePoolProc(StructureDir, extensions);
    RegisterCentralCursors();
    if (CreateScannerProc)
        CreateScannerProc(ProductInfo.TitleVersion);
    FillSymbolFontList();
    // Has to be registered before the loop asks ResourceImage for names with this prefix.
    RegisterResourcePainter(QStringLiteral("BM_FONT_"), PaintFontFamilyPicture);
    for (int i = 0; i < FontFamilyPictureCount; ++i)
        FamilyBitmaps()[size_t(i)] = ResourceImage(QLatin1String(FamilyPictureNames[i]));
    CommonFieldClipFormat = QStringLiteral("application/x-kmz-zrw-field");
}

void ZentralEnd()
{
    if (!gZentralStarted)
        return;
    gZentralStarted = false;
    // The array lives until the process ends, so the pixel data is released by assigning null
    // images.
    for (QImage& bitmap : FamilyBitmaps())
        bitmap = QImage();
    if (FreeScannerProc)
        FreeScannerProc();
    SymbolFonts.clear();
    CommonFieldClipFormat.clear();
}

bool IsMaintenanceMode()
{
    // While no options file is open the pointer is null, and the mode is off.
    return OptionsIni && OptionsIni->ReadBool(QStringLiteral("Main"), QStringLiteral("Wartungsmodus"), false);
}
