/*
 * Creates an INI object from a Unicode text file and stores window placements in INI sections. The
 * placement methods supply only the reading and writing of integers; naming the section, measuring
 * the form and fitting it to the screens are left to the functions shared with the registry.
 */
#include "base/MyIniFile.h"

#include "base/FileStuff.h"
#include "base/MyRegistry.h"
#include "platform/codepage/CodePage.h"

#include <QFile>
#include <QWidget>

namespace {

// The bytes of a file that is not larger than an INI file may be; empty otherwise.
QByteArray ReadLimited(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > TMemIniFile::MaxFileSize)
        return QByteArray();
    // The limit is given again because the file may have grown since its size was checked.
    return file.read(TMemIniFile::MaxFileSize);
}

} // namespace

std::unique_ptr<TMyMemIniFile> TMyMemIniFile::CreateUnicode(const QString& fileName)
{
    auto ini = std::make_unique<TMyMemIniFile>();
    const QString ansi = CodePage::FromCp1252(CodePage::ToCp1252(ReadUnicodeText(ReadLimited(fileName))));
    ini->SetText(ansi);
    ini->Rename(fileName, false);
    return ini;
}

void TMyMemIniFile::LoadFormPlacement(QWidget* form) const
{
    const QString section = FormPlacementName(form);
    ApplyFormPlacement(
        form, ReadFormPlacement(form, [&](const QString& name, int def) { return ReadInteger(section, name, def); }));
}

void TMyMemIniFile::SaveFormPlacement(const QWidget* form)
{
    const QString section = FormPlacementName(form);
    const TFormPlacement p = GetFormPlacement(form);
    // These names must match the ones ReadFormPlacement asks for; otherwise the saved values are
    // not found and the defaults apply.
    WriteInteger(section, QStringLiteral("WinState"), p.WinState);
    WriteInteger(section, QStringLiteral("WinLeft"), p.WinLeft);
    WriteInteger(section, QStringLiteral("WinTop"), p.WinTop);
    WriteInteger(section, QStringLiteral("WinHeight"), p.WinHeight);
    WriteInteger(section, QStringLiteral("WinWidth"), p.WinWidth);
}
