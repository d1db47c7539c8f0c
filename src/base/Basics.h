#pragma once
// Basics: the helpers every part of the program uses.
//
//   - number and date formats of the locale
//   - the table of standard colours
//   - text helpers (positions in texts are 1-based where a position is asked for)
//   - number helpers
//   - rectangle helpers (integer pixel rectangles)
//   - window placement, menu painting and the keyboard state
//   - command-line switches
//
// The program's folders, version globals and debug log are set up here at start as well; file,
// folder and system helpers are in FileStuff, partial dates in MyDate.
#include "platform/vcl/Classes.h"
#include "platform/vcl/Types.h"

#include <QByteArray>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtCore/qnamespace.h>

#include <array>
#include <cstdint>

class QAction;
class QPainter;
class QWidget;

// ---------------------------------------------------------------------------------------------
// Number and date formats of the locale

struct TFormatSettings {
    QLocale Locale;
    QChar ThousandSeparator; // null when the locale does not group digits
    QChar DecimalSeparator;
    QChar DateSeparator;
    QString ShortDateFormat; // in QLocale's pattern syntax, always with the full year ("dd.MM.yyyy")
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QStringList ShortMonthNames; // January first
    QStringList LongMonthNames;
    // Two-digit years read from text lie within this many years before and after today; 0 reads
    // them in the current century.
    int TwoDigitYearCenturyWindow = 0;

    static TFormatSettings FromLocale(const QLocale& locale);
    // The locale's dates, times and names with the program's German numbers (decimal comma,
    // grouping point; base/GermanNumbers.h), whatever the locale says about numbers.
    static TFormatSettings ForProgram(const QLocale& locale);
};

// The program's formats: the user's locale (Qt's default locale when the program starts) for
// dates, times and names, the German number format for numbers.
extern TFormatSettings FormatSettings;

// ---------------------------------------------------------------------------------------------
// Standard colours

struct TStdColor {
    TColor Color;
    QStringView Name;
};

// Entry 0 (colour 0, no name) is never shown; colour lists show entries 1 to 17.
inline constexpr std::array<TStdColor, 19> StdColors = {{
    {0x000000, u""},
    {0x000000, u"Schwarz"},
    {0x000080, u"Dunkelrot"},
    {0x008000, u"Dunkelgrün"},
    {0x008080, u"Ocker"},
    {0x800000, u"Dunkelblau"},
    {0x800080, u"Purpurrot"},
    {0x808000, u"Blaugrün"},
    {0x808080, u"Grau"},
    {0xC0C0C0, u"Hellgrau"},
    {0x0000FF, u"Rot"},
    {0x00FF00, u"Grün"},
    {0x00FFFF, u"Gelb"},
    {0xFF0000, u"Blau"},
    {0xFF00FF, u"Lila"},
    {0xFFFF00, u"Aquamarin"},
    {0xFFFFFF, u"Weiß"},
    {0x1FFFFFFF, u"Vorgabe"},
    {TColor(0xFF000008u), u"Windows"}, // the system colour of window text
}};

// ---------------------------------------------------------------------------------------------
// Text helpers

// Code of the character at a 1-based position; 0 below 1 or beyond the end.
int CharAt(QStringView text, int position);
// True for "0" to "9" only.
bool IsDigit(QChar c);
// True when every character is a digit (also for an empty text).
bool IsAllDigits(QStringView text);
// Value of the digits at the end of a text; 0 when there are none or they do not fit an integer.
int TrailingNumber(QStringView text);
// Appends c unless the text already ends with it (an empty text gets it).
QString IncludeTrailingChar(const QString& text, QChar c);
// Removes the last character when it is c.
QString ExcludeTrailingChar(const QString& text, QChar c);
// Copy without every character that occurs in chars.
QString RemoveChars(const QString& text, QStringView chars);
// Removes blanks and control characters (codes up to 32) from both ends.
QString TrimText(QStringView text);
// Field index (0-based) of a text split at a separator, trimmed; empty when there are fewer
// fields. A text without the separator is its own field 0.
QString ExtractSepField(const QString& text, int index, QChar separator);
// Part n (1-based) of a text split at a separator text, not trimmed; empty when there are fewer.
QString ExtractStrField(const QString& text, int part, const QString& separator);
// Every "|" becomes CR LF.
QString BarsToLineBreaks(const QString& text);
// One-line copy: with CR LF in the text, CR becomes a blank and LF is dropped; otherwise every
// "|" becomes a blank.
QString LineBreaksToBlanks(const QString& text);
// One of two texts by a flag.
QString IfThenStr(bool flag, const QString& ifTrue, const QString& ifFalse);
// Sorts the lines in locale order ignoring case; each line keeps its object.
void SortStrings(TStrings& strings);
// Text converted to the OEM code page (850), one byte per character. Typographic quotes and
// dashes and the letters with a caron that the code page lacks become their plain look-alike;
// other characters it lacks become "?".
QByteArray StrToOem(QStringView text);
// Text kept as an array of floats, one character per value: the value truncated to an integer
// is the character's Windows-1252 byte (its low 8 bits); a value that is no number or does not
// fit an integer gives "?".
QString SinglesToStr(const float* values, int count);

// ---------------------------------------------------------------------------------------------
// Number helpers

// Value with at least the given number of digits, zero-filled after the sign; 0 or fewer digits
// give the plain text. At most 255 digits are filled.
QString IntToStrZero(int value, int digits);
// Value with a grouping point between every group of three digits (the German number format).
QString IntToStrThousands(int value);
// Value of the leading digits, "-" and grouping points of a text (the points dropped); the
// default when that is no integer.
int StrToIntThousandsDef(QStringView text, int defaultValue);
int IfThenInt(bool flag, int ifTrue, int ifFalse);
int IntMax(int a, int b);
int IntMin(int a, int b);
void IncSingle(float& value, float delta);
void DecSingle(float& value, float delta);
// Decrements the counter; True when it is now 0 or less.
bool DecAndCheckZero(int& counter);
// Quotient and remainder of a 32-bit value by a 16-bit divisor. A divisor of 0 or a quotient
// of 65536 or more raises EDivByZero.
void DivModWord(std::uint32_t dividend, std::uint16_t divisor, std::uint16_t& quotient, std::uint16_t& remainder);

// ---------------------------------------------------------------------------------------------
// Rectangle helpers

int RectWidth(const TRect& r);
int RectHeight(const TRect& r);
// The rect with Left <= Right and Top <= Bottom.
TRect NormalizeRect(const TRect& r);
// True when inner lies wholly inside outer (edges may touch).
bool RectInRect(const TRect& inner, const TRect& outer);
// A rect of the source's size centred in the target.
TRect CenterRect(const TRect& source, const TRect& target);
// A rect of the source's size placed in the target: horizontal 0 left, 1 right, 2 centre;
// vertical 0 top, 1 middle, 2 bottom. Other codes place it at the left or top.
TRect AlignRectInRect(const TRect& source, const TRect& target, int horizontal, int vertical);
// The largest square inside the rect, placed with AlignRectInRect.
TRect AlignSquareInRect(const TRect& rect, int horizontal, int vertical);
// The largest rect with the source's aspect ratio inside the target, centred. A source without
// area gives an empty rect at the target's centre.
TRect FitRectAspect(const TRect& source, const TRect& target);
// Rotates a point about a centre by an angle in radians.
TPoint RotatePointInt(TPoint point, TPoint centre, double angle);
TPoint RotatePointCosSin(TPoint point, TPoint centre, double cosAngle, double sinAngle);
// Which of nine zones of a rect (enlarged by the tolerance) a point hits: 1 top left, 2 top
// middle, 3 top right, 4 to 6 the middle row, 7 to 9 the bottom row; 0 outside.
int RectHitZone(const TRect& rect, int x, int y, int tolerance, int borderWidth);

// ---------------------------------------------------------------------------------------------
// Window placement, menu painting, keyboard state

// Where CenterFormOn centres a window.
enum TCenterKind { ckScreen = 1, ckMainForm = 2, ckOwner = 3, ckActiveForm = 4 };

// Centres a window on the screen, the main window, its owner or the active window. A missing
// owner or active window falls back to the main window, a missing main window to the screen;
// other kinds leave the window where it is.
void CenterFormOn(QWidget* form, int kind);
// Centres a window over the main window; on a screen under 700 pixels wide or without a main
// window a resizable window takes the whole screen and is centred on it.
void CenterOnMainForm(QWidget* form);
void CenterOnMainForm(QWidget* form, const TRect& screen);

// State of a menu item being drawn.
enum TOwnerDrawStateFlag : unsigned {
    odSelected = 1u << 0,
    odGrayed = 1u << 1,
    odDisabled = 1u << 2,
    odChecked = 1u << 3,
    odFocused = 1u << 4,
    odDefault = 1u << 5,
    odHotLight = 1u << 6,
    odInactive = 1u << 7,
    odNoAccel = 1u << 8,
    odNoFocusRect = 1u << 9,
};
using TOwnerDrawState = unsigned;

// Paints a menu item with its image: the item's text, check state, enabled state, short-cut and
// icon come from the action; imageSize is the size of the menu's images (empty for a menu
// without images). The caller sets the painter's brush (item background) and pen (text colour).
void DrawImageMenuItem(const QAction* item, QPainter& canvas, const TRect& rect, TOwnerDrawState state,
                       QSize imageSize);

// The keyboard and mouse-button state as the program's events last left it.
TShiftState GetShiftState();
// The keyboard and mouse-button state of an event.
TShiftState ShiftStateOf(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons = {});

// ---------------------------------------------------------------------------------------------
// Command-line switches

// The program's command-line parameters without the program name.
QStringList CommandLineParams();
// Puts another command line in place of the program's (for tests).
void SetCommandLineParams(const QStringList& params);
// True when some parameter begins with the prefix, compared ignoring case.
bool HasParamPrefix(const QString& prefix);
bool HasParamPrefix(const QString& prefix, const QStringList& params);
// The rest (at most 256 characters, as typed) of the first parameter beginning with the prefix;
// empty when there is none.
QString GetParamValue(const QString& prefix);
QString GetParamValue(const QString& prefix, const QStringList& params);
// The same with at most 255 characters, trimmed.
QString GetParamValueTrim(const QString& prefix);
QString GetParamValueTrim(const QString& prefix, const QStringList& params);

// ---------------------------------------------------------------------------------------------
// Start-up: folders, debug log, fixed number format (the start of the unit is in BasicsStart.cpp)
//
// Every folder path ends with "/". The folders map to the desktop's XDG folders
// (platform/shell/KnownFolders.h):
//   LocalAppDataDir  ~/.local/share/                      GetLocalDataDir  …/K+M Zandt/
//   UserDataDir      ~/.config/K+M Zandt/                 PersonalDir      ~/Documents/ (XDG)
//   GetCommonDataDir ~/.local/share/K+M Zandt/ with "Gemeinsame Dateien/" (each user keeps his
//                    own writable copy, seeded on the first start from the installed data)

extern QString TempDir;         // the system's temporary folder
extern QString LocalAppDataDir; // the per-user local application data folder
extern QString PersonalDir;     // the user's documents folder
extern QString UserDataDir;     // the maker's folder in the per-user roaming data

// Set by the central start.
extern QString SharedFilesSourceDir; // the shared files of the installed program
extern QString SharedFilesDir;       // GetCommonDataDir + "Gemeinsame Dateien/"
extern QString FillPatternDir;       // SharedFilesDir + "Füllmuster/"
extern QString StructureDir;         // SharedFilesDir + "Strukturen/"
extern QString RSymbolDir;           // SharedFilesDir + "R-Symbole/"
extern bool LowMemory;               // 512 MB of physical memory or less

// True when a command-line parameter begins with "-Debug" (any letter case).
extern bool DebugMode;

// The format for numbers written as text in a fixed form, whatever the user's locale: the
// locale's formats with "." as decimal and "," as thousands separator.
extern TFormatSettings FixedFormatSettings;

// Numbers written and read with a format's decimal separator: FloatToStr gives the shortest text
// that reads back the same, up to 15 significant digits.
QString FloatToStr(double value, const TFormatSettings& format);
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& format);

// A known folder (TKnownFolder) with a trailing "/"; empty when the system cannot give it.
QString GetShellFolder(int knownFolder);

// The maker folders, computed on first request, created, and kept for the run.
QString GetCommonDataDir();
QString GetLocalDataDir();

// Sets UserDataDir to the roaming maker folder (created), with the sub-folder appended when one
// is given.
void SetUserDataDir(const QString& subFolder);
void EnsureUserDataDir();

// Writes a line to the debug log in debug mode (opens the log when it is not open yet);
// does nothing otherwise. Never disturbs the caller.
void DebugLog(const QString& text);
// The debug log: "@DebugProt-" + login name + ".txt" in GetLocalDataDir.
QString DebugLogFileName();

// Whether a machine with that much physical memory counts as low on memory.
bool IsLowMemory(int totalMegabytes);

// The start of the unit (runs once; a second call does nothing) and its end (closes the debug
// log and forgets the folders, so that a new start computes them again).
void BasicsStart();
void BasicsEnd();

// The first steps of the central start: LowMemory, the layout minor version, the shared folders,
// their copy on the first start, and UserDataDir.
void CentralStartFolders();

// When FillPatternDir does not exist: creates "Füllmuster/", "Strukturen/" and "R-Symbole/" below
// SharedFilesDir and copies the files of the same folders of SharedFilesSourceDir into them,
// stepping the progress once per file. Answers whether it copied (whether it was a first start).
bool CopySharedFoldersOnFirstStart();
