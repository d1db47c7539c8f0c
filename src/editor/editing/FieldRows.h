#pragma once
// Placing several new fields of 50 mm square in rows, as dropped picture files and pasted
// pictures are placed.
//
// Contract:
//   - Each field is made by create (a field of none is skipped), gets its own undo snapshot
//     undoName, is put into the area at the point in sheet units with the size 500 x 500, then
//     filled (a picture loaded), goes on top of the field list and into the field tree, and
//     becomes the current field; step follows each field and pending events are handled.
//   - The next field starts 10 units right of the previous one's right edge. When a field of
//     the width just placed would then cross the area's right margin, the row moves 30 units
//     down and starts at the left margin again; when one of the height just placed would cross
//     the bottom margin, it starts at the top margin again.
//   - Answers the last field placed; none when nothing was placed. Selecting it and marking the
//     document modified are the caller's.
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class TFeldBasis;
class TLayoutBereich;
class TLayoutDokument;

TFeldBasis* PlaceFieldsInRows(TLayoutDokument& document, TLayoutBereich& area, const QPoint& start, int count,
                              const QString& undoName,
                              const std::function<std::unique_ptr<TFeldBasis>(int index)>& create,
                              const std::function<void(TFeldBasis& field, int index)>& fill = {},
                              const std::function<void(int index)>& step = {});
