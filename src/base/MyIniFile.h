#pragma once
// The program's in-memory INI file: the options file and imported registry exports.
#include "platform/registry/MemIniFile.h"

#include <memory>

class QWidget;

class TMyMemIniFile : public TMemIniFile {
public:
    using TMemIniFile::TMemIniFile;

    // Reads a UTF-16 text file with byte-order mark (a registry export), takes its text as
    // ANSI text (characters Windows-1252 cannot hold become "?") and its lines as the content;
    // the file name is taken without reading the file again. A missing, unreadable or oversized
    // file gives an empty content.
    static std::unique_ptr<TMyMemIniFile> CreateUnicode(const QString& fileName);

    // The placement of a form in the section named after the form ("WinState", "WinLeft",
    // "WinTop", "WinHeight", "WinWidth").
    void LoadFormPlacement(QWidget* form) const;
    void SaveFormPlacement(const QWidget* form);
};
