// The symbol table of the sibling databases and the info texts built from recording options.
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "datasources/siblings/SiblingImport.h"
#include "platform/gdiplus/ImageCodecs.h"
#include "platform/paradox/MyTables.h"

namespace {

// A slot of the symbol table: a built-in option (its TOptSymbol), a numbered picture, sound or
// extra info, or a record nothing shows.
struct TSlot {
    // Chooses the arrays of TOptionTexts that LoadSymbols writes to; '-' still uses up one table
    // record but stores nothing.
    char Kind; // 'B', 'P', 'S', 'E', '-'
    // Position within the arrays of that kind, from 0; ignored for '-'.
    int Index;
};

// Gives the meaning of the symbol table's records by position: the first slot describes the first
// record, and so on. Adding or removing a slot shifts the meaning of every later record. The lists
// are static, so the returned reference stays valid.
const std::vector<TSlot>& SlotsOf(TSymbolOrder order)
{
    static const std::vector<TSlot> common{
        {'B', osLongPlay}, {'-', 0}, {'B', osWerbung}, {'B', osSW},      {'B', osTeilwSW},   {'B', osBreitbild},
        {'P', 0},          {'P', 1}, {'P', 2},         {'B', osStereo},  {'B', osZweikanal}, {'B', osSurround},
        {'S', 0},          {'S', 1}, {'S', 2},         {'B', osGekuerzt}};
    static const std::vector<TSlot> v5 = [] {
        // Starts from a copy of the 16 common slots, so common must be declared first. Records 17
        // to 20 are then pictures 3 to 6, records 21 to 24 sounds 3 to 6, and records 25 to 28
        // extras 0 to 3.
        std::vector<TSlot> s = common;
        for (char kind : {'P', 'S'})
            for (int i = 3; i < 7; ++i)
                s.push_back({kind, i});
        for (int i = 0; i < 4; ++i)
            s.push_back({'E', i});
        return s;
    }();
    static const std::vector<TSlot> tape = [] {
        // A separate order of 26 records, not an extension of common: it has no slot for
        // osWerbung, osSurround or osGekuerzt, so LoadSymbols leaves those entries untouched.
        std::vector<TSlot> s{{'B', osLongPlay}, {'-', 0}, {'B', osSW}, {'B', osTeilwSW}, {'B', osBreitbild}};
        for (int i = 0; i < 5; ++i)
            s.push_back({'P', i});
        s.push_back({'B', osStereo});
        s.push_back({'B', osZweikanal});
        for (int i = 0; i < 6; ++i)
            s.push_back({'S', i});
        for (int i = 0; i < 8; ++i)
            s.push_back({'E', i});
        return s;
    }();
    switch (order) {
    case TSymbolOrder::HomeVideo4: return common;
    case TSymbolOrder::HomeVideo5: return v5;
    default: return tape;
    }
}

QImage WithFuchsiaTransparent(const QImage& picture)
{
    if (picture.isNull())
        return picture;
    // The loop reads each pixel as a 32-bit QRgb, which holds only after this conversion; a
    // palette image has other line data.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The mask ignores alpha, so 0xFFFF00FF matches and becomes 0, fully transparent. Only the
        // exact colour matches; 0xFFFE00FF stays as it is.
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFF00FF)
                line[x] = 0;
    }
    return image;
}

// Adds the separating space only between words, so S/W and Breitbild give "S/W Breitbild". An
// option that is set but has an empty name adds neither word nor space.
void AppendWord(QString& text, bool flag, const QString& word)
{
    if (!flag || word.isEmpty())
        return;
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    text += word;
}

} // namespace

QImage DecodeBlobPicture(const QByteArray& bytes)
{
    QImage image = ImageCodecs::DecodeAny(bytes);
    // Second attempt without the first 8 bytes, for pictures that do not begin at the start of the
    // blob. The size test leaves at least one byte to decode; if this fails too, the result is a
    // null image.
    if (image.isNull() && bytes.size() > 8)
        image = ImageCodecs::DecodeAny(QByteArrayView(bytes).sliced(8));
    return image;
}

void LoadSymbols(const QString& tableName, TSymbolOrder order, TOptionTexts& texts)
{
    TMyTable* table = OpenDBTable(tableName, QString(), false, false);
    try {
        const int text = table->FieldIndex(QStringLiteral("Text"), true);
        const int system = table->FieldIndex(QStringLiteral("System"), true);
        const int symbol = table->FieldIndex(QStringLiteral("Symbol"), true);
        table->First();
        // Slots and records advance together. A table that ends early leaves the remaining entries
        // as they were, and records beyond the last slot are not read.
        for (const TSlot& slot : SlotsOf(order)) {
            if (table->Eof())
                break;
            // Tests a single bit of the field: 2 and 3 count as used, 1 and 4 do not.
            const bool used = (table->AsInteger(system) & 2) != 0;
            QString* name = nullptr;
            QImage* picture = nullptr;
            const size_t i = size_t(slot.Index);
            switch (slot.Kind) {
            case 'B': name = &texts.BuiltIn[i], picture = &texts.BuiltInSymbols[i]; break;
            case 'P': name = &texts.Picture[i], picture = &texts.PictureSymbols[i]; break;
            case 'S': name = &texts.Sound[i], picture = &texts.SoundSymbols[i]; break;
            case 'E': name = &texts.Extra[i], picture = &texts.ExtraSymbols[i]; break;
            default: break;
            }
            // An unused record empties the name, which makes AppendWord skip the option, but does
            // not touch the picture.
            if (name) {
                *name = used ? table->AsString(text) : QString();
                if (used)
                    *picture = WithFuchsiaTransparent(DecodeBlobPicture(table->BlobBytes(symbol)));
            }
            // Also needed after a '-' slot, or the following records would be read under the wrong
            // slot.
            table->Next();
        }
    } catch (...) {
        FreeTable(table);
        throw;
    }
    FreeTable(table);
}

// Copies the names and symbols into the program-wide tables. The limits 7, 7 and 4 are the
// picture, sound and extra counts of the HomeVideo5 order.
void PublishHomeVideoOptions(const TOptionTexts& texts)
{
    for (size_t i = 0; i < 7; ++i) {
        UserOptionNames.Picture[i] = texts.Picture[i];
        UserOptionNames.Sound[i] = texts.Sound[i];
        OptionSymbols.Picture[i] = texts.PictureSymbols[i];
        OptionSymbols.Sound[i] = texts.SoundSymbols[i];
    }
    for (size_t i = 0; i < 4; ++i) {
        UserOptionNames.Extra[i] = texts.Extra[i];
        OptionSymbols.Extra[i] = texts.ExtraSymbols[i];
    }
    // A built-in symbol is replaced only if the database supplied a picture; otherwise the present
    // one remains.
    for (size_t i = 0; i < texts.BuiltInSymbols.size(); ++i)
        if (!texts.BuiltInSymbols[i].isNull())
            OptionSymbols.BuiltIn[i] = texts.BuiltInSymbols[i];
}

// Needs the names from LoadSymbols: option i of the recording is paired with text i. The built-in
// options use the fixed words here, not texts.BuiltIn. Both texts are cleared first, so calling it
// again does not repeat words.
void BuildOptionTexts(TAufnInfo& info, const TOptionTexts& texts)
{
    info.BildInfos.clear();
    AppendWord(info.BildInfos, info.SW, QStringLiteral("S/W"));
    AppendWord(info.BildInfos, info.TeilwSW, QStringLiteral("Teilw. S/W"));
    AppendWord(info.BildInfos, info.Breitbild, QStringLiteral("Breitbild"));
    for (size_t i = 0; i < info.BildOptionen.size(); ++i)
        AppendWord(info.BildInfos, info.BildOptionen[i], texts.Picture[i]);
    info.TonInfos.clear();
    AppendWord(info.TonInfos, info.Stereo, QStringLiteral("Stereo"));
    AppendWord(info.TonInfos, info.Surround, QStringLiteral("Surround"));
    AppendWord(info.TonInfos, info.Zweikanal, QStringLiteral("Zweikanal"));
    for (size_t i = 0; i < info.TonOptionen.size(); ++i)
        AppendWord(info.TonInfos, info.TonOptionen[i], texts.Sound[i]);
}
