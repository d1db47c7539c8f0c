#pragma once
// The items of a home video recording that depend on its category: the genre from the
// category's lookup, the items of the category's side table (searched by key with the
// recording's record number; absent: the items stay empty) and the persons of the fixed person
// groups and functions (SetFixedPersonsZFR). Shared by versions 4 and 5.
#include <QString>

struct TAufnInfo;
class TMyTable;

// The side tables of the rows: films (row 1), series (row 2), music (row 9), stage (row 11).
struct THomeVideoSides {
    TMyTable* Films = nullptr;
    TMyTable* Series = nullptr;
    TMyTable* Music = nullptr;
    TMyTable* Stage = nullptr;
};

// kind: the category number (version 4) or base kind (version 5); genre and zusInfo: the
// recording's "Genre" and "ZusInfo"; seriesMusic: row 2 also fills "Musik" (version 5).
void FillHomeVideoCategoryItems(TAufnInfo& r, int kind, int recordNumber, int genre, int zusInfo,
                                const THomeVideoSides& sides, bool seriesMusic);

struct TKassInfo;
struct TKategorie;

// The medium items of a cassette or medium: prefix, separator, number text (with "." and the
// part when above 0), title, video norm and location names; the source becomes the home video.
void FillHomeVideoMedium(const TKassInfo& info);
// The flags of the option word: bit 0 LongPlay, 2 Werbung, 3 S/W, 4 Teilw. S/W, 5 Breitbild,
// 6-8 picture infos 1-3, 9 Stereo, 10 Surround, 11 Zweikanal, 12-14 sound infos 1-3, 16-19
// picture infos 4-7, 20-23 sound infos 4-7, 24-27 extra infos 1-4 (bits 1 and 15 unread).
void SetHomeVideoOptionBits(TAufnInfo& r, unsigned options);
// Persons 1 to 6 and keywords 1 to 4 of the category.
void FillCategoryGroups(TAufnInfo& r, const TKategorie& category, int recordNumber);
