/*
 * Builds an owner-drawn choice row for dash styles: the page builder gets the items with the load
 * and write callbacks, then a paint handler shows sample lines in place of the item texts.
 */
#include "dialogs/common/DashStyleChoice.h"

#include "controls/DataComboBox.h"
#include "drawing/GPExtPen.h"

#include <QPainter>

TDataComboBox* DashStyleChoice(TPageBuilder& builder, const char* name, const QString& caption,
                               std::function<int()> load, std::function<void(int)> write)
{
    // Each value must equal its item's position, because the paint handler casts the index, not
    // the value, to TDashStyle: row 3 draws TDashStyle(3) and stores 3.
    TDataComboBox* style = builder.Choice(name, caption,
                                          {{QStringLiteral("DashStyleSolid"), 0},
                                           {QStringLiteral("DashStyleDash"), 1},
                                           {QStringLiteral("DashStyleDot"), 2},
                                           {QStringLiteral("DashStyleDashDot"), 3},
                                           {QStringLiteral("DashStyleDashDotDot"), 4}},
                                          std::move(load), std::move(write));
    style->SetStyle(csOwnerDrawFixed);
    style->SetItemHeight(18);
    style->setMinimumWidth(140);
    style->OnDrawItem = [style](QObject*, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) {
        canvas.fillRect(rect, (state & odSelected) ? style->palette().highlight() : style->palette().base());
        // A negative index stands for no item, so just the background is painted.
        if (index >= 0)
            DrawLineStyleSample(&canvas, TDashStyle(index),
                                TRect{rect.left() + 4, rect.top() + 2, rect.right() - 3, rect.bottom() - 1},
                                style->isEnabled());
    };
    return style;
}
