#pragma once
// Writes rich text records (RtfReader.h) as RTF text that the reader reads back to the same
// records, up to the way the reader cuts runs: runs of one format that follow each other may
// come back cut elsewhere (a blank always ends a run), and empty runs are not written.
//
// The text has a font table (entries numbered by their position), a colour table when there
// are colours, and for each paragraph "\pard" with its alignment, indents, tab stops and bullet
// text, then its runs, each format change written as the words that make it; every paragraph
// but the last ends with "\par" (the last is the one the reader keeps after the last "\par").
// Characters outside ASCII are written as Windows-1252 escapes or, without a Windows-1252 byte,
// as "\uN?"; backslash, braces, the no-break space, the no-break hyphen and the soft hyphen
// as their escapes. Sizes are written in half points. A document without paragraphs is written
// as an empty text.
#include "text/RtfReader.h"

#include <QString>

QString WriteRTF(const TRTFDocument& Document);
