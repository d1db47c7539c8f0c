#include "base/MyIniFile.h"

#include "base/MyRegistry.h"
#include "platform/codepage/CodePage.h"

#include <QFile>
#include <QWidget>

namespace {

// A UTF-16 little-endian text file; its first two bytes (the byte-order mark) are skipped.
QString ReadUtf16File(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > TMemIniFile::MaxFileSize)
        return QString();
    const QByteArray bytes = file.read(TMemIniFile::MaxFileSize);
    if (bytes.size() < 2)
        return QString();
    const qsizetype chars = (bytes.size() - 2) / 2;
    QString text(chars, Qt::Uninitialized);
    for (qsizetype i = 0; i < chars; ++i)
        text[i] = QChar(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                        static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
    return text;
}

} // namespace

std::unique_ptr<TMyMemIniFile> TMyMemIniFile::CreateUnicode(const QString& fileName)
{
    auto ini = std::make_unique<TMyMemIniFile>();
    const QString ansi = CodePage::FromCp1252(CodePage::ToCp1252(ReadUtf16File(fileName)));
    ini->SetText(ansi);
    ini->Rename(fileName, false);
    return ini;
}

void TMyMemIniFile::LoadFormPlacement(QWidget* form) const
{
    const QString section = FormPlacementName(form);
    ApplyFormPlacement(form, ReadFormPlacement(form, [&](const QString& name, int def) {
                           return ReadInteger(section, name, def);
                       }));
}

void TMyMemIniFile::SaveFormPlacement(const QWidget* form)
{
    const QString section = FormPlacementName(form);
    const TFormPlacement p = GetFormPlacement(form);
    WriteInteger(section, QStringLiteral("WinState"), p.WinState);
    WriteInteger(section, QStringLiteral("WinLeft"), p.WinLeft);
    WriteInteger(section, QStringLiteral("WinTop"), p.WinTop);
    WriteInteger(section, QStringLiteral("WinHeight"), p.WinHeight);
    WriteInteger(section, QStringLiteral("WinWidth"), p.WinWidth);
}
