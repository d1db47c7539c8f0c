#pragma once
// The serial-print placeholders of a rich edit: every "»name«" of its text is underlined and
// protected, so that the user can delete it only as a whole; the text typed next stays plain.
//
// Contract:
//   - Each placeholder that FindPlaceholderRuns finds is marked, the markers included.
//   - After marking, the selection is collapsed and the typing format is neither underlined nor
//     protected. A "»" without a closing "«" ends the marking with the caret at the start of the
//     text.
class TCustomRichEdit2;

void MarkPlaceholdersInRichEdit(TCustomRichEdit2& edit);
