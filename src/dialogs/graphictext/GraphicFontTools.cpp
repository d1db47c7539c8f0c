/*
 * Copies graphic fonts slot by slot and puts finished fonts into the pool. New fonts are edited
 * outside the pool and handed over afterwards, so a cancelled edit leaves no trace there. An entry
 * of the same name keeps its object and only its contents change, so pointers to it stay valid.
 */
#include "dialogs/graphictext/GraphicFontTools.h"

#include "fields/graphictext/GraphicFont.h"
#include "fields/graphictext/GraphicFontsPool.h"

void CopyGraphicFontContents(TGraphicFont& target, const TGraphicFont& source)
{
    // Returns before MarkChanged, so copying a font onto itself does not count as a change.
    if (&target == &source)
        return;
    target.SpaceWidthPercent = source.SpaceWidthPercent;
    target.CharSpacingPercent = source.CharSpacingPercent;
    for (int slot = 0; slot < GraphicGlyphCount; ++slot) {
        const TGFCharInfo* glyph = source.Glyph(slot);
        target.SetGlyph(slot, glyph ? std::make_unique<TGFCharInfo>(*glyph) : nullptr);
    }
    target.AverageWidth = source.AverageWidth;
    target.MaxHeight = source.MaxHeight;
    target.MarkChanged();
}

TGraphicFont* AddGraphicFontToPool(std::unique_ptr<TGraphicFont> font)
{
    if (!font)
        return nullptr;
    TGraphicsFontsPool& pool = GraphicFontsPool();
    if (TGraphicFont* existing = pool.FindFont(font->Name)) {
        CopyGraphicFontContents(*existing, *font);
        return existing;
    }
    // Taken before the move, since font is empty afterwards.
    TGraphicFont* added = font.get();
    if (!pool.AddFont(std::move(font)))
        return nullptr;
    return added;
}

TGraphicFont* NewGraphicFontInPool(const std::function<bool(TGraphicFont& font, QWidget* owner)>& edit, QWidget* owner)
{
    if (!edit)
        return nullptr;
    auto font = std::make_unique<TGraphicFont>();
    if (!edit(*font, owner))
        return nullptr;
    return AddGraphicFontToPool(std::move(font));
}
