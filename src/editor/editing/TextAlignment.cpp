// The text alignment entries of the field menu: the horizontal alignment of a text field's
// layout. Kept apart from the command unit, whose window headers name alignments of their own.
#include "editor/editing/MainCommands.h"

#include "fields/FeldText.h"
#include "text/TextInfo.h"

int TMainCommands::TextAlignmentOf(const TFeldBasis* field)
{
    const auto* text = dynamic_cast<const TFeldText*>(field);
    if (!text)
        return -1;
    const TTextInfo& layout = text->Layout();
    return layout.NewAlignment ? int(layout.NewHorzAlignment) : layout.OldHorzAlignment;
}

void TMainCommands::SetTextAlignment(TFeldBasis& field, int code)
{
    auto* text = dynamic_cast<TFeldText*>(&field);
    if (!text)
        return;
    text->Layout().SetHorzAlignment(code);
    text->ResetTextCache();
}
