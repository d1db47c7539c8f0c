/*
 * Takes the text once, finds the placeholder runs in it and formats each through the edit's
 * selection. The positions stay valid for the whole loop because only formats change, never
 * characters. Every run leaves the caret behind itself with a plain typing format.
 */
#include "datasources/RichEditPlaceholders.h"

#include "datasources/TWK_Seriendruck.h"
#include "text/MyRichEdit.h"

void MarkPlaceholdersInRichEdit(TCustomRichEdit2& edit)
{
    const QString text = edit.toPlainText();
    const std::vector<TPlaceholderRun> runs = FindPlaceholderRuns(text);
    for (const TPlaceholderRun& run : runs) {
        edit.SetSel(run.Start, run.Start + run.Length);
        TTextAttributes2& attributes = edit.GetSelAttributes();
        // Adds the underline to the styles read from the selection instead of replacing them.
        attributes.SetStyle(attributes.GetStyle() | RichStyleBit(rsUnderline));
        TRichCharRecord protect;
        protect.Mask = RichCharMask::Protected;
        protect.Effects = RichCharEffect::Protected;
        edit.SetCharFormat(true, protect);
        // The text typed next is plain.
        edit.SetSelStart(run.Start + run.Length);
        TRichCharRecord plain;
        plain.Mask = RichCharMask::Protected | RichCharMask::Underline | RichCharMask::UnderlineType;
        edit.SetCharFormat(true, plain);
    }
    // A "»" after the last placeholder has no closing "«".
    const qsizetype searched = runs.empty() ? 0 : runs.back().Start + runs.back().Length;
    if (text.indexOf(QChar(0x00BB), searched) >= 0)
        edit.SetSelStart(0);
}
