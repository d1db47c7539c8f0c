#pragma once
// An INI file held in memory: sections in brackets, one "name=value" line per value. Section
// and value names are compared without regard to letter case; sections and values keep the
// order in which they were read or first written. Everything stays in memory until UpdateFile
// writes the whole file back.
//
// On disk the file is Windows-1252 text with CR LF line ends. Text that Windows-1252 cannot
// hold is not dropped: such a file is written as UTF-8 with a byte-order mark instead, and a
// file with that mark is read as UTF-8. Files are written through a temporary file and an
// atomic rename; a failed write leaves the old file as it was and is reported once
// (WriteProblem.h).
//
// Reading is forgiving: empty lines, comment lines (";"), lines before the first section, lines
// without "=" and lines with an empty name are skipped; a section or name that comes again
// continues or keeps the first one.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

class TMemIniFile {
public:
    using TValue = QPair<QString, QString>; // name, value

    TMemIniFile() = default;
    // Reads the file when it exists and can be read; otherwise starts empty.
    explicit TMemIniFile(const QString& fileName);
    virtual ~TMemIniFile() = default;

    const QString& FileName() const { return FFileName; }
    // Takes a new file name; with reload the content is read again from that file.
    void Rename(const QString& fileName, bool reload);
    // Whether the last attempt to read the file found it and could read it.
    bool FileWasRead() const { return FFileWasRead; }

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& name) const;

    // The stored text; the default when the value is missing (a stored empty text is returned).
    QString ReadString(const QString& section, const QString& name, const QString& def) const;
    // Decimal, "$" hexadecimal or "0x" hexadecimal 32-bit integers; the default otherwise.
    int ReadInteger(const QString& section, const QString& name, int def) const;
    // Any non-zero integer is True.
    bool ReadBool(const QString& section, const QString& name, bool def) const;
    // A number with "." or "," as decimal separator; the default otherwise.
    double ReadFloat(const QString& section, const QString& name, double def) const;
    // A date-time value (days since 30 December 1899) stored as "dd.mm.yyyy hh:mm:ss" (the time
    // left out at midnight); a plain number is taken as the value itself.
    double ReadDateTime(const QString& section, const QString& name, double def) const;

    void WriteString(const QString& section, const QString& name, const QString& value);
    void WriteInteger(const QString& section, const QString& name, int value);
    // Written as "1" or "0".
    void WriteBool(const QString& section, const QString& name, bool value);
    void WriteFloat(const QString& section, const QString& name, double value);
    void WriteDateTime(const QString& section, const QString& name, double value);

    QStringList ReadSections() const;
    // The value names of a section.
    QStringList ReadSection(const QString& section) const;
    // Names and values of a section in order.
    QList<TValue> ReadSectionValues(const QString& section) const;

    // Adds the section (without values) when it is missing.
    void EnsureSection(const QString& section);
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& name);
    void Clear();

    // The content as lines: each section as "[name]", its "name=value" lines and an empty line.
    QStringList GetStrings() const;
    // Replaces the content by these lines (read by the rules above).
    void SetStrings(const QStringList& lines);
    // The same for a text whose lines end with CR LF, LF or CR.
    void SetText(const QString& text);

    // Writes the whole content to the file. False (and reported once) when that fails.
    bool UpdateFile();

    // The bytes the file would have.
    QByteArray ToBytes() const;
    // Replaces the content by these bytes of a file.
    void FromBytes(const QByteArray& bytes);

    // Text values as they are written to the file.
    static QString FormatFloat(double value);
    static QString FormatDateTime(double value);
    // Conversions used by the readers above; ok tells whether the text held a valid value.
    static int ParseInteger(const QString& text, bool& ok);
    static double ParseFloat(const QString& text, bool& ok);
    static double ParseDateTime(const QString& text, bool& ok);

    // Files larger than this are not read (treated as unreadable).
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

private:
    struct TSection {
        QString name;
        std::vector<TValue> values;
    };

    const TSection* FindSection(const QString& section) const;
    TSection* FindSection(const QString& section);
    TSection& AddSection(const QString& section);
    void LoadFile();

    QString FFileName;
    bool FFileWasRead = false;
    std::vector<TSection> FSections;
};
