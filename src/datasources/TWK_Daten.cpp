/*
 * Keeps the one current medium and answers for it by numeric item code with a text, a caption or a
 * symbol. A recording request passes the index check first, then the ranges of user options and
 * groups, and last a switch over the single codes. The same data goes to and from cassette files
 * as a stream without field names, so writer and reader must keep one order. Reading fills a
 * separate record that replaces the current medium only when it is complete. File names come from
 * prefix and number and are checked before a path is built.
 */
#include "datasources/TWK_Daten.h"

#include "base/Basics.h"
#include "base/DataFolders.h"
#include "base/FileStuff.h"
#include "base/TypedStream.h"
#include "datasources/TWK_Zentral.h"
#include "document/EtikettenPool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TMediumData MediumData;

const QString MediumLineBreak = QStringLiteral("\n\r");

namespace {

// Written as the first value and compared before anything else is read, so a foreign file is
// refused at once.
const QString FileSignature = QStringLiteral("@@ZHW-HWD@@");
constexpr int FileVersion = 1;

// The code appears in decimal: 0xF1FF is shown as 61951.
QString UnknownText(const char* accessor, int code)
{
    return QLatin1String(accessor) + QStringLiteral(": ??? ID = %1 ???").arg(code);
}

// A text with line marks, converted by the multi-line flag.
QString Lines(const QString& text, bool multiLine)
{
    if (!multiLine)
        return LineBreaksToBlanks(text);
    QString result = text;
    // "A|B" becomes A, LF, CR, B.
    result.replace(QLatin1Char('|'), MediumLineBreak);
    return result;
}

QString FlagText(bool flag, const char* text)
{
    return flag ? QLatin1String(text) : QString();
}

// Appends a line when its value is not empty.
void AddLine(QString& list, const QString& caption, const QString& value)
{
    if (value.isEmpty())
        return;
    // The break goes in front of every line but the first, so the list neither starts nor ends
    // with one.
    if (!list.isEmpty())
        list += MediumLineBreak;
    list += caption + value;
}

// The order of the calls is the order of the lines, and persons without a value leave no gap. With
// only Regie "A" and Autor "B" the result is "Regie: A", a line break, "Autor: B".
QString PersonsList(const TAufnInfo& a)
{
    QString list;
    AddLine(list, QStringLiteral("Regie: "), a.Regie);
    AddLine(list, QStringLiteral("Musik: "), a.Musik);
    AddLine(list, QStringLiteral("Darsteller: "), a.Darsteller);
    AddLine(list, QStringLiteral("Stamm: "), a.StammDarsteller);
    AddLine(list, QStringLiteral("Gast: "), a.GastDarsteller);
    AddLine(list, QStringLiteral("Moderation: "), a.Moderation);
    AddLine(list, QStringLiteral("Komponist: "), a.Komponist);
    AddLine(list, QStringLiteral("Interpret: "), a.Interpret);
    AddLine(list, QStringLiteral("Autor: "), a.Autor);
    return list;
}

// N follows from the array passed, so one function serves the six person groups and the four
// keyword groups. A group with a name but no text is left out.
template <size_t N>
QString GroupsList(const std::array<TNamedGroup, N>& groups)
{
    QString list;
    for (const TNamedGroup& g : groups)
        AddLine(list, g.Name + QStringLiteral(": "), g.Text);
    return list;
}

// The user option of a code: its kind (0 picture, 1 sound, 2 extra) and number (0-based), and
// whether the code is the symbol of the pair. False for other codes.
struct TUserOption {
    int Kind = 0;
    int Index = 0;
    bool Symbol = false;
};

// Writes to option only when the code lies in one of the ranges. Example: 0xF243 falls into 0xF240
// to 0xF247, so the kind is 0, the index 3 + 3 / 2 = 4, and the odd distance makes it the symbol
// code. 0xF242 is the text code of the same option.
bool UserOptionOf(int code, TUserOption& option)
{
    struct Range {
        int First;
        int Last;
        int Kind;
        int FirstIndex;
    };
    // Each option takes two codes, text then symbol. The first range of pictures gives indices 0
    // to 2 and the second 3 to 6, which are the seven entries of BildOptionen. Sounds are split
    // the same way, and the extras have 0 to 3. A wider range here needs longer arrays, because
    // the index is used without a further check.
    static const Range ranges[] = {
        {0xF217, 0xF21C, 0, 0}, {0xF240, 0xF247, 0, 3}, {0xF227, 0xF22C, 1, 0},
        {0xF250, 0xF257, 1, 3}, {0xF260, 0xF267, 2, 0},
    };
    for (const Range& r : ranges) {
        if (code >= r.First && code <= r.Last) {
            option.Kind = r.Kind;
            option.Index = r.FirstIndex + (code - r.First) / 2;
            option.Symbol = ((code - r.First) & 1) != 0;
            return true;
        }
    }
    return false;
}

// Expects an option filled by UserOptionOf, whose ranges keep the index inside the arrays. Kind 2
// is handled by the default branch.
bool UserOptionFlag(const TAufnInfo& a, const TUserOption& o)
{
    switch (o.Kind) {
    case 0: return a.BildOptionen[size_t(o.Index)];
    case 1: return a.TonOptionen[size_t(o.Index)];
    default: return a.ExtraOptionen[size_t(o.Index)];
    }
}

// Hands out a reference into the table shared by all recordings, since names belong to the option
// and not to a recording.
const QString& UserOptionName(const TUserOption& o)
{
    switch (o.Kind) {
    case 0: return UserOptionNames.Picture[size_t(o.Index)];
    case 1: return UserOptionNames.Sound[size_t(o.Index)];
    default: return UserOptionNames.Extra[size_t(o.Index)];
    }
}

const QImage& UserOptionSymbol(const TUserOption& o)
{
    switch (o.Kind) {
    case 0: return OptionSymbols.Picture[size_t(o.Index)];
    case 1: return OptionSymbols.Sound[size_t(o.Index)];
    default: return OptionSymbols.Extra[size_t(o.Index)];
    }
}

// The second upper bound keeps the array access within its 16 elements even if Count was set
// higher elsewhere.
bool ValidIndex(int index)
{
    return index >= 0 && index < MediumData.Count && index < MaxRecordings;
}

// The value of a recording item; ok is false for an unknown code.
QString RecordingValue(int code, int index, bool multiLine, bool& ok)
{
    // The index is used unchecked here, so callers must have passed it through ValidIndex.
    const TAufnInfo& a = MediumData.Aufn[size_t(index)];
    ok = true;
    TUserOption option;
    // Text code and symbol code give the same name, and an option that is not set gives an empty
    // text.
    if (UserOptionOf(code, option))
        return UserOptionFlag(a, option) ? UserOptionName(option) : QString();
    // The distance from the first code is the group's index: 0xF323 gives group 2, the third one.
    // Six codes match six groups, and the four codes of the next range match the four keyword
    // groups.
    if (code >= 0xF321 && code <= 0xF326)
        return a.PersonenGruppen[size_t(code - 0xF321)].Text;
    if (code >= 0xF331 && code <= 0xF334)
        return a.StichwortGruppen[size_t(code - 0xF331)].Text;
    switch (code) {
    case DataIDNoSourceMedium:
    case DataIDNoSource: return QStringLiteral("<? Daten-Quelle ?>");
    case 0xF201: return Lines(a.Titel, multiLine);
    case 0xF202: return a.Kategorie;
    case 0xF203: return Lines(a.Klassifizierung, multiLine);
    // The index counts from 0, the shown position from 1.
    case 0xF204: return QString::number(index + 1);
    case 0xF205: return a.ZeitIndex;
    case 0xF206: return a.Laenge;
    case 0xF207: return FlagText(a.LongPlay, "LongPlay");
    case 0xF209: return a.Datum;
    case 0xF20A: return a.Sender;
    case 0xF20B: return a.Uhrzeit;
    case 0xF210: return a.BildInfos;
    case 0xF220: return a.TonInfos;
    // In this and the following pairs both the text code and the symbol code give the text.
    case 0xF211:
    case 0xF212: return FlagText(a.SW, "S/W");
    case 0xF213:
    case 0xF214: return FlagText(a.TeilwSW, "Teilw. S/W");
    case 0xF215:
    case 0xF216: return FlagText(a.Breitbild, "Breitbild");
    case 0xF221:
    case 0xF222: return FlagText(a.Stereo, "Stereo");
    case 0xF223:
    case 0xF224: return FlagText(a.Surround, "Surround");
    case 0xF225:
    case 0xF226: return FlagText(a.Zweikanal, "Zweikanal");
    case 0xF230:
    case 0xF231: return FlagText(a.Werbung, "Werbung");
    case 0xF232:
        switch (a.Wertung) {
        case 1: return QStringLiteral("L");
        case 2: return QStringLiteral("K");
        case 3: return QStringLiteral("J");
        // A rating outside 1 to 3 counts as none and gives an empty text, which lets the caller's
        // default text step in.
        default: return QString();
        }
    case 0xF233: return a.Inhalt;
    case 0xF234: return a.Kommentar;
    case 0xF301:
    case 0xF302: return Lines(a.ZusatzText, multiLine);
    case 0xF303:
    case 0xF304: return a.Thema;
    case 0xF305: return a.Land;
    case 0xF306: return a.Jahre;
    case 0xF307: return a.FilmLaenge;
    case 0xF308: return a.Fassung;
    case 0xF309: return a.FSK;
    case 0xF30A: return a.Staffel;
    case 0xF30B: return a.FolgeNr;
    case 0xF310: return PersonsList(a);
    case 0xF311: return a.Regie;
    case 0xF312: return a.Musik;
    case 0xF313: return a.Darsteller;
    case 0xF314: return a.StammDarsteller;
    case 0xF315: return a.GastDarsteller;
    case 0xF316: return a.Moderation;
    case 0xF317: return a.Komponist;
    case 0xF318: return a.Interpret;
    case 0xF319: return a.Autor;
    case 0xF335: return a.DarstellerRollen;
    case 0xF336: return a.StammRollen;
    case 0xF337: return a.GastRollen;
    case 0xF320: return GroupsList(a.PersonenGruppen);
    case 0xF330: return GroupsList(a.StichwortGruppen);
    // The flag separates an unknown code from a known item that is merely empty, as both return an
    // empty text.
    default: ok = false; return QString();
    }
}

// ---------------------------------------------------------------------------------------------
// Cassette file

void WriteRecording(TWriter& w, const TAufnInfo& a)
{
    // The order of these calls is the file format. ReadRecording must fetch the same values in the
    // same order and with the same types, and a change on one side alone makes existing files
    // unreadable.
    w.WriteString(a.Titel);
    w.WriteString(a.Kategorie);
    w.WriteString(a.Klassifizierung);
    w.WriteString(a.ZusatzText);
    w.WriteString(a.Laenge);
    w.WriteString(a.ZeitIndex);
    w.WriteBoolean(a.LongPlay);
    w.WriteBoolean(a.Werbung);
    w.WriteBoolean(a.SW);
    w.WriteBoolean(a.TeilwSW);
    w.WriteBoolean(a.Breitbild);
    w.WriteBoolean(a.Stereo);
    w.WriteBoolean(a.Surround);
    w.WriteBoolean(a.Zweikanal);
    w.WriteString(a.Thema);
    w.WriteString(a.Land);
    w.WriteString(a.Jahre);
    w.WriteString(a.Fassung);
    w.WriteString(a.FilmLaenge);
    w.WriteInteger(a.Wertung);
    w.WriteString(a.Regie);
    w.WriteString(a.Musik);
    w.WriteString(a.Darsteller);
    w.WriteString(a.Moderation);
    // Only the first two person groups are stored. After reading, the other groups are empty.
    for (int g = 0; g < 2; ++g) {
        w.WriteString(a.PersonenGruppen[size_t(g)].Name);
        w.WriteString(a.PersonenGruppen[size_t(g)].Text);
    }
    w.WriteString(a.Inhalt);
}

void ReadRecording(TReader& r, TAufnInfo& a)
{
    // Fields that the file does not hold, such as Datum or Kommentar, would otherwise keep what
    // was in the record before.
    ClearAufnInfo(a);
    a.Titel = r.ReadString();
    a.Kategorie = r.ReadString();
    a.Klassifizierung = r.ReadString();
    a.ZusatzText = r.ReadString();
    a.Laenge = r.ReadString();
    a.ZeitIndex = r.ReadString();
    a.LongPlay = r.ReadBoolean();
    a.Werbung = r.ReadBoolean();
    a.SW = r.ReadBoolean();
    a.TeilwSW = r.ReadBoolean();
    a.Breitbild = r.ReadBoolean();
    a.Stereo = r.ReadBoolean();
    a.Surround = r.ReadBoolean();
    a.Zweikanal = r.ReadBoolean();
    a.Thema = r.ReadString();
    a.Land = r.ReadString();
    a.Jahre = r.ReadString();
    a.Fassung = r.ReadString();
    a.FilmLaenge = r.ReadString();
    a.Wertung = r.ReadInteger();
    a.Regie = r.ReadString();
    a.Musik = r.ReadString();
    a.Darsteller = r.ReadString();
    a.Moderation = r.ReadString();
    for (int g = 0; g < 2; ++g) {
        a.PersonenGruppen[size_t(g)].Name = r.ReadString();
        a.PersonenGruppen[size_t(g)].Text = r.ReadString();
    }
    a.Inhalt = r.ReadString();
}

// Reads a whole cassette file into data; false when it is not one this program reads.
bool ReadMedium(TReader& r, TMediumData& data)
{
    if (r.ReadString() != FileSignature)
        return false;
    // A file of another version is refused before any medium text is read, because the order of
    // its values is not known.
    if (r.ReadInteger() != FileVersion)
        return false;
    data.SourceKind = msCassetteFile;
    TMediumInfo& m = data.Medium;
    m.Praefix = r.ReadString();
    m.Trenner = r.ReadString();
    m.Nummer = r.ReadString();
    m.Titel = r.ReadString();
    m.Laenge = r.ReadString();
    m.Videonorm = r.ReadString();
    m.Standort = r.ReadString();
    const qint32 count = r.ReadInteger();
    // The count comes from the file and bounds the loop below, so it is checked before it is
    // stored or used.
    if (count < 0 || count > MaxRecordings)
        return false;
    data.Count = count;
    // Runs over all 16 places, not just those in the file. With a count of 3, places 0 to 2 are
    // read and 3 to 15 cleared, which keeps the rule that places from Count on are empty.
    for (int i = 0; i < MaxRecordings; ++i) {
        if (i < count)
            ReadRecording(r, data.Aufn[size_t(i)]);
        else
            ClearAufnInfo(data.Aufn[size_t(i)]);
    }
    return true;
}

bool UnsafeNamePart(const QString& part)
{
    if (part.contains(QLatin1Char('/')) || part.contains(QLatin1Char('\\')) || part.contains(QLatin1String("..")))
        return true;
    // Characters below 32 are control characters. The blank, 32, is allowed.
    return std::any_of(part.begin(), part.end(), [](QChar c) { return c.unicode() < 32; });
}

} // namespace

QString JoinIfNotEmpty(const QString& prefix, const QString& separator, const QString& text)
{
    // Trimming only serves the test, and the prefix is joined as it stands. "VK", "-" and "12"
    // give "VK-12", while a prefix of blanks gives just "12", without the separator.
    if (prefix.trimmed().isEmpty())
        return text;
    return prefix + separator + text;
}

QString GetKassInfoStr(int code, bool multiLine, const QString& defaultText)
{
    const TMediumInfo& m = MediumData.Medium;
    QString result;
    switch (code) {
    case 0xF101: result = JoinIfNotEmpty(m.Praefix, m.Trenner, m.Nummer); break;
    case 0xF102: result = m.Nummer; break;
    case 0xF103: result = m.Praefix; break;
    case 0xF104: result = Lines(m.Titel, multiLine); break;
    case 0xF105: result = m.Laenge; break;
    case 0xF106: result = m.Videonorm; break;
    case 0xF107: result = m.Standort; break;
    case DataIDNoSourceMedium:
    case DataIDNoSource: result = QStringLiteral("<? Daten-Quelle ?>"); break;
    default: result = UnknownText("GetKassInfoStr", code); break;
    }
    // The message for an unknown code is not empty, so a default text never hides it.
    return result.isEmpty() && !defaultText.isEmpty() ? defaultText : result;
}

QString GetAufnInfoStr(int code, int index, bool multiLine, const QString& defaultText)
{
    QString result;
    // A wrong index leaves the result empty and so leads to the default text, not to an error
    // message.
    if (ValidIndex(index)) {
        bool known = false;
        result = RecordingValue(code, index, multiLine, known);
        if (!known)
            result = UnknownText("GetAufnInfoStr", code);
    }
    return result.isEmpty() && !defaultText.isEmpty() ? defaultText : result;
}

QString GetAufnInfoLabel(int code, int index)
{
    if (!ValidIndex(index))
        return QString();
    const TAufnInfo& a = MediumData.Aufn[size_t(index)];
    TUserOption option;
    // The text of a user option is its own name, so it gets no caption. Its symbol code has no
    // caption either and is reported as unknown.
    if (UserOptionOf(code, option))
        return option.Symbol ? UnknownText("GetAufnInfoLabel", code) : QString();
    if (code >= 0xF321 && code <= 0xF326)
        return a.PersonenGruppen[size_t(code - 0xF321)].Name;
    if (code >= 0xF331 && code <= 0xF334)
        return a.StichwortGruppen[size_t(code - 0xF331)].Name;
    // These tables are indexed by the distance from the first code of their range, so their order
    // and length must match the ranges tested below: 6, 11 and 9 entries. 0xF206 is entry 5,
    // "Länge".
    static const char16_t* const recordingCaptions[] = {u"Titel", u"Kategorie",  u"Klassifizierung",
                                                        u"Pos",   u"Zeit-Index", u"Länge"};
    static const char16_t* const extraCaptions[] = {u"Zusatz", u"Orig.-Titel", u"Thema",      u"Genre",
                                                    u"Land",   u"Jahr",        u"FilmLaenge", u"Fassung",
                                                    u"FSK",    u"Staffel",     u"Folge-Nr."};
    static const char16_t* const personCaptions[] = {u"Regie",      u"Musik",     u"Darsteller", u"Stamm", u"Gast",
                                                     u"Moderation", u"Komponist", u"Interpret",  u"Autor"};
    if (code >= 0xF201 && code <= 0xF206)
        return QString::fromUtf16(recordingCaptions[code - 0xF201]);
    if (code >= 0xF301 && code <= 0xF30B)
        return QString::fromUtf16(extraCaptions[code - 0xF301]);
    if (code >= 0xF311 && code <= 0xF319)
        return QString::fromUtf16(personCaptions[code - 0xF311]);
    switch (code) {
    case 0xF209: return QStringLiteral("Datum");
    case 0xF20A: return QStringLiteral("Sender");
    case 0xF20B: return QStringLiteral("Uhrzeit");
    case 0xF210: return QStringLiteral("Bild-Infos");
    case 0xF220: return QStringLiteral("Ton-Infos");
    case 0xF232: return QStringLiteral("Wertung");
    case 0xF233: return QStringLiteral("Inhalt");
    case 0xF234: return QStringLiteral("Kommentar");
    case 0xF335: return QStringLiteral("Darst. + Rolle");
    case 0xF336: return QStringLiteral("Stamm + Rolle");
    case 0xF337: return QStringLiteral("Gast + Rolle");
    // Options name themselves and the lists carry a caption on each line, so these known codes get
    // an empty caption instead of the unknown message.
    case 0xF207:
    case 0xF211:
    case 0xF213:
    case 0xF215:
    case 0xF221:
    case 0xF223:
    case 0xF225:
    case 0xF230:
    case 0xF310:
    case 0xF320:
    case 0xF330: return QString();
    default: return UnknownText("GetAufnInfoLabel", code);
    }
}

bool GetAufnInfoBitmap(int code, int index, QImage& bitmap)
{
    if (!ValidIndex(index))
        return false;
    const TAufnInfo& a = MediumData.Aufn[size_t(index)];
    TUserOption option;
    if (UserOptionOf(code, option)) {
        if (!option.Symbol)
            return false;
        // The symbol is handed out even when the recording lacks the option; only the return value
        // tells whether it is set.
        bitmap = UserOptionSymbol(option);
        return UserOptionFlag(a, option);
    }
    bool flag = false;
    TOptSymbol symbol = osLongPlay;
    switch (code) {
    case 0xF208:
        flag = a.LongPlay;
        symbol = osLongPlay;
        break;
    case 0xF212:
        flag = a.SW;
        symbol = osSW;
        break;
    case 0xF214:
        flag = a.TeilwSW;
        symbol = osTeilwSW;
        break;
    case 0xF216:
        flag = a.Breitbild;
        symbol = osBreitbild;
        break;
    case 0xF222:
        flag = a.Stereo;
        symbol = osStereo;
        break;
    case 0xF224:
        flag = a.Surround;
        symbol = osSurround;
        break;
    case 0xF226:
        flag = a.Zweikanal;
        symbol = osZweikanal;
        break;
    case 0xF231:
        flag = a.Werbung;
        symbol = osWerbung;
        break;
    default: return false;
    }
    // Assigned only after a code has matched, so the default branch leaves the caller's image as
    // it was.
    bitmap = OptionSymbols.BuiltIn[size_t(symbol)];
    return flag;
}

void ClearAufnInfo(TAufnInfo& info)
{
    // Assigning a fresh record resets every field, including ones added to the struct later.
    info = TAufnInfo();
}

void ClearMediumData()
{
    for (TAufnInfo& a : MediumData.Aufn)
        ClearAufnInfo(a);
    // SourceKind is left as it is, like the medium texts.
    MediumData.Count = 0;
}

QString CassetteFileNameOf(const QString& prefix, const QString& number)
{
    // Prefix "VK" and number "12" give "K_VK12.hwd". Two single dots that only meet when the parts
    // are joined pass here, but CassetteFilePath checks the whole name again and refuses it.
    if (UnsafeNamePart(prefix) || UnsafeNamePart(number))
        return QString();
    return QStringLiteral("K_") + prefix + number + QStringLiteral(".hwd");
}

QString CassetteFilePath(const QString& fileName)
{
    if (fileName.isEmpty() || UnsafeNamePart(fileName) || CassetteFolder.isEmpty())
        return QString();
    // Folder and path are both made absolute and cleaned, so that the comparison below is between
    // texts of the same form.
    const QString folder = QDir::cleanPath(QFileInfo(NativePath(CassetteFolder)).absoluteFilePath());
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + fileName);
    if (QFileInfo(path).absolutePath() != folder)
        return QString();
    return path;
}

namespace {

// Reads a whole medium and makes it current only when all of it was read.
bool TakeMedium(TReader& reader)
{
    // Reading goes into a local record, and errors that the reader throws end as false. Only the
    // assignment after the last value touches MediumData, so a file that breaks off halfway
    // changes nothing.
    TMediumData read;
    try {
        if (!ReadMedium(reader, read))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    MediumData = std::move(read);
    return true;
}

} // namespace

bool ReadCassetteData(const QByteArray& bytes)
{
    TReader reader(bytes);
    return TakeMedium(reader);
}

bool ReadCassetteFile(const QString& fileName)
{
    const QString path = CassetteFilePath(fileName);
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The reader works on the open file, which is declared before it and therefore outlives it.
    TReader reader(file, 1024);
    return TakeMedium(reader);
}

QByteArray CassetteFileData(const TMediumData& data)
{
    TWriter w;
    w.WriteString(FileSignature);
    w.WriteInteger(FileVersion);
    const TMediumInfo& m = data.Medium;
    // The order must match the one in which ReadMedium takes the seven texts.
    for (const QString* text : {&m.Praefix, &m.Trenner, &m.Nummer, &m.Titel, &m.Laenge, &m.Videonorm, &m.Standort})
        w.WriteString(*text);
    // Keeps the written count within what ReadMedium accepts: a Count of 20 is written as 16, a
    // negative one as 0.
    const int count = std::clamp(data.Count, 0, MaxRecordings);
    w.WriteInteger(count);
    for (int i = 0; i < count; ++i)
        WriteRecording(w, data.Aufn[size_t(i)]);
    return w.TakeData();
}

void WriteCassetteFile()
{
    const TMediumInfo& m = MediumData.Medium;
    const QString path = CassetteFilePath(CassetteFileNameOf(m.Praefix, m.Nummer));
    if (path.isEmpty())
        throw EWriteError(QStringLiteral("Die Kassetten-Nummer \"%1\" kann nicht als Dateiname verwendet werden, "
                                         "da sie \"/\", \"\\\" oder \"..\" enthält.")
                              .arg(m.Praefix + m.Nummer));
    // All bytes are ready before the file is touched, so an error while collecting them cannot
    // harm the existing file.
    const QByteArray bytes = CassetteFileData(MediumData);
    WriteFileSafely(path, [&bytes](TWriter& writer) { writer.Write(bytes); });
}

bool DeleteCassetteFile()
{
    const TMediumInfo& m = MediumData.Medium;
    const QString path = CassetteFilePath(CassetteFileNameOf(m.Praefix, m.Nummer));
    // A file that does not exist also gives false. The medium in memory stays as it is.
    return !path.isEmpty() && QFile::remove(path);
}
