// New fields placed in rows.
#include "editor/editing/FieldRows.h"

#include "document/FeldBasis.h"
#include "document/Felder.h"
#include "document/LayoutBasis.h"
#include "document/LayoutDokument.h"
#include "platform/vcl/InputGuard.h"

TFeldBasis* PlaceFieldsInRows(TLayoutDokument& document, TLayoutBereich& area, const QPoint& start, int count,
                              const QString& undoName,
                              const std::function<std::unique_ptr<TFeldBasis>(int index)>& create,
                              const std::function<void(TFeldBasis& field, int index)>& fill,
                              const std::function<void(int index)>& step)
{
    const TGPRectF work = area.WorkRect();
    float x = float(start.x());
    float y = float(start.y());
    TFeldBasis* last = nullptr;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<TFeldBasis> field = create ? create(i) : nullptr;
        if (!field)
            continue;
        document.PushUndo(undoName);
        field->SetArea(&area);
        field->SetX(x - work.X);
        field->SetY(y - work.Y);
        field->SetWidth(NewFieldSize);
        field->SetHeight(NewFieldSize);
        if (fill)
            fill(*field, i);
        last = document.Felder().Add(std::move(field));
        document.Felder().AddFieldTreeNode(last);
        document.Selection().SetCurrent(last);
        x = last->Bounds().X + last->GetWidth() + 10;
        if (x + last->GetWidth() > work.X + area.GetWidth() - area.MarginRight) {
            x = work.X + area.MarginLeft;
            y += 30;
        }
        if (y + last->GetHeight() > work.Y + area.GetHeight() - area.MarginBottom)
            y = work.Y + area.MarginTop;
        if (step)
            step(i);
        // The windows show each new field; a command of the user meanwhile could change the
        // document under the placing.
        ProcessMessages();
    }
    return last;
}
