/*
 * Builds the font frame for the table dialogs and wires it and the position frame to them, next to
 * a cell delegate and a few small helpers. A font change runs from the frame to the caller's flag
 * and then to ChangedLive; an area change runs from the position frame through the font frame to
 * the same call. The handlers hold references, so the dialog and the frames must live as long as
 * these events can fire.
 */
#include "dialogs/tables/TableDialogTools.h"

#include "base/ControlServices.h"
#include "controls/DataComboBox.h"
#include "controls/FraSchrift.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "document/FeldBasis.h"
#include "document/LayoutBasis.h"
#include "text/FontInfo.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

class TLiveDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Listens to textEdited, which fires for typing only, so the view filling the editor with the
    // cell's value writes nothing back.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        // A persistent index follows its cell when rows move and turns invalid when the row is
        // removed, which the lambda tests before writing.
        QPersistentModelIndex at(index);
        QObject::connect(edit, &QLineEdit::textEdited, edit, [at](const QString& text) {
            if (at.isValid())
                const_cast<QAbstractItemModel*>(at.model())->setData(at, text);
        });
        return edit;
    }
};

} // namespace

QAbstractItemDelegate* LiveCellDelegate(QObject* parent)
{
    return new TLiveDelegate(parent);
}

TZanPanel* PlainPanel(QWidget* parent, const char* name)
{
    auto* panel = new TZanPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetBevelOuter(bvNone);
    return panel;
}

TFraSchrift* AddFontFrame(QWidget* page, TFieldDialog& dialog, std::function<void(bool)> useAreaFont)
{
    auto* layout = new QVBoxLayout(page);
    auto* frame = new TFraSchrift(page);
    frame->setObjectName(QStringLiteral("FraSchrift"));
    // The frame places its controls itself, at its own size.
    frame->setFixedSize(frame->size());
    layout->addWidget(frame);
    layout->addStretch(1);
    QObject::connect(frame, &TFraSchrift::OnFontChange, &dialog, [&dialog, frame, useAreaFont] {
        // The flag is written first, so that it is current when ChangedLive runs.
        useAreaFont(frame->UseAreaFont());
        dialog.ChangedLive();
    });
    QObject::connect(frame, &TFraSchrift::OnSizeTextChange, &dialog, [&dialog] { dialog.SetModified(true); });
    return frame;
}

void FollowAreaFont(TFraLageGroesse& position, TFraSchrift& frame, TFieldDialog& dialog)
{
    position.OnAreaChange = [&frame, &dialog](TLayoutBereich* area) {
        frame.SetAreaFont(area ? const_cast<TFontInfo*>(&area->GetFont()) : nullptr);
        dialog.ChangedLive();
    };
}

TGPFontInfo* AreaFontOf(const TFeldBasis& field)
{
    TLayoutBereich* area = field.GetArea();
    return area ? const_cast<TFontInfo*>(&area->GetFont()) : nullptr;
}

void DoneWithoutCloseQuery(TFieldDialog& dialog, int result)
{
    // The qualified calls bypass virtual dispatch, so mrCancel skips TFieldDialog::done
    // altogether.
    if (result == mrCancel)
        dialog.QDialog::done(result);
    else
        dialog.TFieldDialog::done(result);
}
