#include "dialogs/common/PageBuilder.h"

#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <memory>

void TControlBinder::Load()
{
    const TLoadingScope loading(FLoading);
    for (const auto& load : FLoads)
        load();
}

void TControlBinder::Editing()
{
    if (!Loading() && OnEditing)
        OnEditing();
}

void TControlBinder::Write(const std::function<void()>& write)
{
    if (Loading())
        return;
    write();
    if (OnChange)
        OnChange();
}

namespace {

constexpr int InputWidth = 76;
constexpr int InputHeight = 22;

} // namespace

TPageBuilder::TPageBuilder(TControlBinder& binder, QWidget* container, const QString& rangeLine)
    : FBinder(binder), FContainer(container), FRangeLine(rangeLine)
{
    FGrid = qobject_cast<QGridLayout*>(container->layout());
    if (!FGrid) {
        FGrid = new QGridLayout(container);
        FGrid->setContentsMargins(8, 8, 8, 8);
        FGrid->setHorizontalSpacing(6);
        FGrid->setVerticalSpacing(6);
        FGrid->setColumnStretch(3, 1);
    }
    FRow =
        FGrid->rowCount() == 1 && !FGrid->itemAtPosition(0, 0) && !FGrid->itemAtPosition(0, 1) ? 0 : FGrid->rowCount();
}

QLabel* TPageBuilder::Caption(const QString& caption, QWidget* buddy)
{
    if (caption.isEmpty())
        return nullptr;
    auto* label = new QLabel(caption, FContainer);
    label->setBuddy(buddy);
    FGrid->addWidget(label, FRow, 0);
    FLastCaption = label;
    return label;
}

void TPageBuilder::Unit(const QString& unit)
{
    if (!unit.isEmpty())
        FGrid->addWidget(new QLabel(unit, FContainer), FRow, 2);
}

namespace {

// Binds a numeric input: the value the model holds as the input shows it is kept, so that a write
// happens only after a change.
template <class TInput, class TValue>
void BindInput(TControlBinder& binder, TInput* input, std::function<TValue()> load, std::function<void(TValue)> write)
{
    auto shown = std::make_shared<TValue>();
    binder.AddLoad([input, load, shown] {
        input->SetValue(load());
        *shown = input->Value();
    });
    QObject::connect(input, &TCustomInput::OnChangeValue, input, [binder = &binder, input, write, shown] {
        if (binder->Loading() || input->Value() == *shown)
            return;
        *shown = input->Value();
        binder->Write([&] { write(*shown); });
    });
}

} // namespace

void TPageBuilder::PlaceInput(TCustomInput* input, const TInputRow& row)
{
    input->setObjectName(QLatin1String(row.Name));
    input->setFixedSize(InputWidth, InputHeight);
    InstallRangeMessage(input, FRangeLine);
    QObject::connect(input, &TCustomInput::OnChangeText, input, [binder = &FBinder] { binder->Editing(); });
    Caption(row.Caption, input->Edit());
    FGrid->addWidget(input, FRow, 1);
    Unit(row.Unit);
    ++FRow;
}

TFloatInput* TPageBuilder::Float(const TInputRow& row, std::function<double()> load, std::function<void(double)> write)
{
    auto* input = new TFloatInput(FContainer);
    input->SetPrecision(row.Precision);
    input->SetMin(row.Min);
    input->SetMax(row.Max);
    input->SetIncrement(row.Step);
    PlaceInput(input, row);
    if (load)
        BindInput(FBinder, input, std::move(load), std::move(write));
    return input;
}

TIntInput* TPageBuilder::Int(const TInputRow& row, std::function<int()> load, std::function<void(int)> write)
{
    auto* input = new TIntInput(FContainer);
    input->SetMin(int(row.Min));
    input->SetMax(int(row.Max));
    input->SetIncrement(int(row.Step));
    PlaceInput(input, row);
    if (load)
        BindInput(FBinder, input, std::move(load), std::move(write));
    return input;
}

TMyCheckBox* TPageBuilder::Check(const char* name, const QString& caption, std::function<bool()> load,
                                 std::function<void(bool)> write)
{
    auto* box = new TMyCheckBox(caption, FContainer);
    box->setObjectName(QLatin1String(name));
    FGrid->addWidget(box, FRow, 0, 1, 3);
    ++FRow;
    if (load) {
        FBinder.AddLoad([box, load] { box->SetChecked(load()); });
        QObject::connect(box, &TMyCheckBox::OnClick, box,
                         [binder = &FBinder, box, write] { binder->Write([&] { write(box->Checked()); }); });
    }
    return box;
}

std::vector<TMyRadioButton*> TPageBuilder::Radios(const QString& caption,
                                                  const std::vector<std::tuple<const char*, QString, int>>& buttons,
                                                  std::function<int()> load, std::function<void(int)> write)
{
    auto* line = new QWidget(FContainer);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    std::vector<TMyRadioButton*> made;
    for (const auto& [name, text, value] : buttons) {
        auto* radio = new TMyRadioButton(text, line);
        radio->setObjectName(QLatin1String(name));
        radio->setProperty("BoundValue", value);
        layout->addWidget(radio);
        made.push_back(radio);
    }
    layout->addStretch(1);
    Caption(caption, made.empty() ? nullptr : made.front());
    FGrid->addWidget(line, FRow, caption.isEmpty() ? 0 : 1, 1, caption.isEmpty() ? 4 : 3);
    ++FRow;
    if (load) {
        FBinder.AddLoad([made, load] {
            const int value = load();
            // A load of a value no button stands for leaves them all unchecked.
            for (TMyRadioButton* radio : made)
                SetRadioChecked(radio, radio->property("BoundValue").toInt() == value);
        });
        for (TMyRadioButton* radio : made)
            QObject::connect(radio, &TMyRadioButton::OnClick, radio, [binder = &FBinder, radio, write] {
                binder->Write([&] { write(radio->property("BoundValue").toInt()); });
            });
    }
    return made;
}

TDataComboBox* TPageBuilder::Choice(const char* name, const QString& caption,
                                    const std::vector<std::pair<QString, int>>& items, std::function<int()> load,
                                    std::function<void(int)> write)
{
    auto* box = new TDataComboBox(FContainer);
    box->setObjectName(QLatin1String(name));
    box->SetStyle(csDropDownList);
    for (const auto& [text, value] : items)
        box->AddItem(text, value);
    Caption(caption, box);
    if (caption.isEmpty())
        FGrid->addWidget(box, FRow, 0, 1, 3);
    else
        FGrid->addWidget(box, FRow, 1, 1, 2);
    ++FRow;
    if (load) {
        FBinder.AddLoad([box, load] { box->SelectByValue(load()); });
        QObject::connect(box, &TMyComboBox::OnChange, box,
                         [binder = &FBinder, box, write] { binder->Write([&] { write(box->GetValue()); }); });
    }
    return box;
}

TZanColorBox* TPageBuilder::Color(const char* name, const QString& caption, std::function<ARGB()> load,
                                  std::function<void(ARGB)> write)
{
    auto* box = new TZanColorBox(FContainer);
    box->setObjectName(QLatin1String(name));
    box->setFixedSize(75, 30);
    box->OnBtnClick = ColorChooser();
    Caption(caption, box);
    FGrid->addWidget(box, FRow, 1);
    ++FRow;
    if (load) {
        FBinder.AddLoad([box, load] { box->SetARGB(load()); });
        QObject::connect(box, &TZanColorBox::OnChanged, box,
                         [binder = &FBinder, box, write] { binder->Write([&] { write(box->GetARGB()); }); });
    }
    return box;
}

TColorBlend* TPageBuilder::Blend(const char* name, const QString& caption, std::function<TBlendRec()> load,
                                 std::function<void(const TBlendRec&)> write)
{
    auto* picker = new TColorBlend(FContainer);
    picker->setObjectName(QLatin1String(name));
    picker->setFixedHeight(34);
    picker->setMinimumWidth(241);
    ChooseBlendColors(picker);
    Caption(caption, picker);
    FGrid->addWidget(picker, FRow, caption.isEmpty() ? 0 : 1, 1, caption.isEmpty() ? 4 : 3);
    ++FRow;
    if (load) {
        FBinder.AddLoad([picker, load] { LoadBlendRec(*picker, load()); });
        QObject::connect(picker, &TColorBlend::OnChange, picker, [binder = &FBinder, picker, load, write] {
            binder->Write([&] { write(ReadBlendRec(*picker, load())); });
        });
    }
    return picker;
}

void TPageBuilder::Widget(QWidget* widget, const QString& caption)
{
    if (caption.isEmpty()) {
        FGrid->addWidget(widget, FRow, 0, 1, 4);
    } else {
        Caption(caption, widget);
        FGrid->addWidget(widget, FRow, 1, 1, 3);
    }
    ++FRow;
}

void TPageBuilder::Stretch()
{
    FGrid->setRowStretch(FRow, 1);
    ++FRow;
}

void LoadBlendRec(TColorBlend& picker, const TBlendRec& rec)
{
    TBlendRec shown = rec;
    shown.Enabled = picker.Enabled();
    picker.SetBlendRec(shown);
}

TBlendRec ReadBlendRec(const TColorBlend& picker, const TBlendRec& current)
{
    TBlendRec rec;
    picker.GetBlendRec(rec);
    rec.Enabled = current.Enabled;
    return rec;
}
