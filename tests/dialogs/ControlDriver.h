#pragma once
// Changes every control of a dialog as a user would, one after the other, and reports what each
// change did: whether the document changed and whether the dialog reported the change (its
// "Übernehmen" enabled again).
//
// Controls: numeric inputs (a value three steps away is typed and taken over), check boxes and
// radio buttons (clicked; a checked radio button has nothing to change), combo boxes (the next
// item by the arrow key, the first after the last), colour boxes (their button: the colour
// dialog answers with another colour), speed buttons (clicked, unless down in their group), push
// buttons (clicked) and the check boxes of check pages (ticked or unticked). The parts of a
// composite control are no controls of their own (the edit of a numeric input, the button of a
// colour box), and the button bar and the texture choosers' "Hinzufügen ..." (a file dialog) are
// left out. A control counts only while it is enabled and the user can reach it: every page it
// lies on has its tab showing, and nothing around it is hidden; its pages are made active before
// it is changed.
#include "DialogFixture.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/GPMusterBox.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "platform/help/HelpViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <map>

namespace DialogTest {

enum class TControlKind { None, Input, Check, Radio, Combo, ColorBox, SpeedButton, PushButton, CheckPage };

inline bool Within(QWidget* w, const QMetaObject& meta, QWidget* stop)
{
    for (QWidget* p = w->parentWidget(); p && p != stop; p = p->parentWidget())
        if (meta.cast(p))
            return true;
    return false;
}

inline TControlKind KindOf(QWidget* w, QWidget* dialog)
{
    if (Within(w, TFraDlgButtons::staticMetaObject, dialog) || qobject_cast<TFraDlgButtons*>(w))
        return TControlKind::None;
    if (Within(w, TCustomInput::staticMetaObject, dialog))
        return TControlKind::None;
    if (qobject_cast<TCustomInput*>(w))
        return TControlKind::Input;
    if (qobject_cast<TZanColorBox*>(w))
        return TControlKind::ColorBox;
    if (qobject_cast<TZanColorBox*>(w->parentWidget()))
        return TControlKind::None;
    if (qobject_cast<QCheckBox*>(w))
        return TControlKind::Check;
    if (qobject_cast<QRadioButton*>(w))
        return TControlKind::Radio;
    if (qobject_cast<QComboBox*>(w))
        return TControlKind::Combo;
    if (qobject_cast<TCustomSpeedBtn*>(w))
        return TControlKind::SpeedButton;
    if (qobject_cast<QPushButton*>(w))
        return qobject_cast<TGPMusterBox*>(w->parentWidget()) ? TControlKind::None : TControlKind::PushButton;
    if (auto* page = qobject_cast<TCheckTabSheet*>(w); page && page->ShowCheckbox())
        return TControlKind::CheckPage;
    return TControlKind::None;
}

// Whether the user can reach the widget: every page around it shows its tab, nothing else around
// it is hidden.
inline bool Reachable(QWidget* w, QWidget* dialog)
{
    for (QWidget* p = w; p && p != dialog; p = p->parentWidget()) {
        if (auto* page = qobject_cast<TCheckTabSheet*>(p)) {
            if (!page->TabVisible() || !page->PageControl())
                return false;
        } else if (p->isHidden()) {
            return false;
        }
    }
    return true;
}

// Makes every page around the widget the active one of its page control.
inline void Reveal(QWidget* w, QWidget* dialog)
{
    std::vector<TCheckTabSheet*> pages;
    for (QWidget* p = w; p && p != dialog; p = p->parentWidget())
        if (auto* page = qobject_cast<TCheckTabSheet*>(p))
            pages.push_back(page);
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        (*it)->PageControl()->SetActivePage(*it);
    QCoreApplication::processEvents();
}

// The widget's name for reports: object names from the dialog down, unnamed parts by class and
// position among their siblings of that class.
inline QString ControlPath(QWidget* w, QWidget* dialog)
{
    QStringList parts;
    for (QWidget* p = w; p && p != dialog; p = p->parentWidget()) {
        if (!p->objectName().isEmpty()) {
            parts.prepend(p->objectName());
            if (p != w)
                break;
            continue;
        }
        int index = 0;
        if (QWidget* parent = p->parentWidget()) {
            for (QObject* sibling : parent->children()) {
                if (sibling == p)
                    break;
                if (sibling->metaObject() == p->metaObject())
                    ++index;
            }
        }
        parts.prepend(QString::fromLatin1(p->metaObject()->className()) + "#" + QString::number(index));
    }
    return parts.join(u'>');
}

// One user change of the control; false when it has nothing to change.
inline bool ChangeControl(QWidget* w, TControlKind kind)
{
    switch (kind) {
    case TControlKind::Input: {
        auto* input = static_cast<TCustomInput*>(w);
        double value, step, min, max;
        if (auto* f = qobject_cast<TFloatInput*>(input)) {
            value = f->Value(), step = f->Increment(), min = f->Min(), max = f->Max();
        } else {
            auto* i = static_cast<TIntInput*>(input);
            value = i->Value(), step = i->Increment(), min = i->Min(), max = i->Max();
        }
        double target = value + 3 * step;
        if (target > max)
            target = value - 3 * step;
        if (target < min)
            target = value + step <= max ? value + step : min;
        if (target == value)
            return false;
        return TypeInto(input, target);
    }
    case TControlKind::Check: static_cast<QCheckBox*>(w)->click(); return true;
    case TControlKind::Radio:
        if (static_cast<QRadioButton*>(w)->isChecked())
            return false;
        static_cast<QRadioButton*>(w)->click();
        return true;
    case TControlKind::Combo: {
        auto* combo = static_cast<QComboBox*>(w);
        if (combo->count() < 2)
            return false;
        // The next item; after the last the first again.
        QTest::keyClick(combo, combo->currentIndex() < combo->count() - 1 ? Qt::Key_Down : Qt::Key_Home);
        return true;
    }
    case TControlKind::ColorBox: {
        QWidget* button = static_cast<TZanColorBox*>(w)->Button();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return true;
    }
    case TControlKind::SpeedButton: {
        auto* button = static_cast<TCustomSpeedBtn*>(w);
        if (button->GroupIndex() > 0 && button->Down())
            return false;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return true;
    }
    case TControlKind::PushButton: static_cast<QPushButton*>(w)->click(); return true;
    case TControlKind::CheckPage: static_cast<TCheckTabSheet*>(w)->ToggleByUser(); return true;
    case TControlKind::None: break;
    }
    return false;
}

struct TChangeReport {
    QStringList Changed;   // every control changed, in order
    QStringList Unchanged; // changed controls that left the document as it was
    QStringList Silent;    // changed controls after which the dialog did not report a change
};

// How often a control may be changed in all: check boxes and check pages switch other controls
// on or off (twice: back again), lists choose which others apply (three items), the rest once.
inline int Turns(TControlKind kind)
{
    switch (kind) {
    case TControlKind::Check:
    case TControlKind::CheckPage: return 2;
    case TControlKind::Combo: return 4;
    default: return 1;
    }
}
// The order within a pass: values first, then switches, then choices.
inline int Stage(TControlKind kind)
{
    switch (kind) {
    case TControlKind::Check:
    case TControlKind::CheckPage: return 1;
    case TControlKind::Combo:
    case TControlKind::Radio: return 2;
    default: return 0;
    }
}

// Whether the user can use the control: enabled, and for the program's panels (whose own enabled
// flag leaves the widget itself enabled) that flag too.
inline bool Usable(QWidget* w)
{
    if (!w->isEnabled())
        return false;
    if (auto* panel = qobject_cast<TCustomZanPanel*>(w))
        return panel->Enabled();
    if (auto* group = qobject_cast<TZanGroupBox*>(w))
        return group->Enabled();
    return true;
}

// Changes every control the user can reach, in passes until nothing is left: each pass changes the
// controls not changed yet, values first, then switches, then choices. When a pass finds none,
// one control that may be changed again (a switch turned back, a list's next item) is changed, so
// that the controls it enables come up in the next pass. data gives the document's bytes.
inline TChangeReport ChangeEveryControl(TFieldDialog& dialog, const std::function<QByteArray()>& data)
{
    TChangeReport report;
    std::map<QWidget*, int> turns;
    auto change = [&](QWidget* w, TControlKind kind) {
        Reveal(w, &dialog);
        const QString name = ControlPath(w, &dialog);
        const QByteArray before = data();
        // The flag is cleared to see whether this change reports itself, and set again afterwards
        // as the earlier changes left it: a control that reports nothing by design (a setting that
        // only steers later random values) leaves "Übernehmen" enabled after the others.
        QWidget* accept = dialog.Buttons()->Button(TFraDlgButtons::acUebernehmen);
        const bool modified = accept->isEnabled();
        dialog.SetModified(false);
        ++turns[w];
        const bool changed = ChangeControl(w, kind);
        if (changed) {
            QCoreApplication::processEvents();
            report.Changed << name;
            if (data() == before)
                report.Unchanged << name;
            if (!accept->isEnabled())
                report.Silent << name;
        }
        dialog.SetModified(modified || accept->isEnabled());
        return changed;
    };
    auto controls = [&](const std::function<bool(QWidget*, TControlKind)>& take) {
        std::vector<QPointer<QWidget>> found;
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            // The help window opened beside the dialog is the dialog's child, not part of it.
            if (qobject_cast<THelpViewer*>(w->window()))
                continue;
            const TControlKind kind = KindOf(w, &dialog);
            if (kind != TControlKind::None && take(w, kind))
                found.emplace_back(w);
        }
        return found;
    };
    for (int round = 0; round < 40; ++round) {
        bool any = false;
        for (int stage = 0; stage < 3; ++stage)
            for (const QPointer<QWidget>&w :
                 controls([&](QWidget*c, TControlKind kind) { return Stage(kind) == stage && turns[c] == 0; }))
                if (w && turns[w] == 0 && Usable(w) && Reachable(w, &dialog))
                    any = change(w, KindOf(w, &dialog)) || any;
        if (any)
            continue;
        for (const QPointer<QWidget>&w : controls([&](QWidget*c, TControlKind kind) {
                 return turns[c] > 0 && turns[c] < Turns(kind) && Usable(c) && Reachable(c, &dialog);
             }))
            if (w && change(w, KindOf(w, &dialog))) {
                any = true;
                break;
            }
        if (!any)
            break;
    }
    return report;
}

} // namespace DialogTest
