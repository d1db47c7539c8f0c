// The page "Tanzende Zeichen" of the graphic text dialog: the rotation list and the offset list.
#include "base/GermanNumbers.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/ImgButton.h"
#include "controls/PromptEdit.h"
#include "controls/ZanPanel.h"
#include "dialogs/graphictext/DlgFeldGrafikText.h"
#include "dialogs/graphictext/JitterGrid.h"
#include "fields/graphictext/FeldGrafikText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// RotationOp and OffsetOp take these as plain int, the type being local to this source. opCount is
// the button that fits the number of values to the text; it is not the number of operations.
enum TListOp { opInsert, opAdd, opDelete, opRandom, opCount };

TImgButton* ImageButton(QWidget* parent, const char* name, int image, const QString& hint)
{
    auto* button = new TImgButton(parent);
    button->setObjectName(QLatin1String(name));
    button->SetDefaultImages(true);
    button->SetEnabledIndex(image);
    button->setToolTip(hint);
    button->setFixedSize(25, 25);
    return button;
}

TZanCheckPanel* CheckPanel(QWidget* parent, const char* name, const QString& caption)
{
    auto* panel = new TZanCheckPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetCaption(caption);
    panel->SetGroupBoxFrame(true);
    return panel;
}

QString Cell(float value)
{
    return GermanNumbers::Format(value, 1);
}

} // namespace

void TDlgFeldGrafikText::BuildJitterPage()
{
    TCheckTabSheet* page = AddPage("TSTanzendeZeichen", QStringLiteral("Tanzende Zeichen"), 49);
    auto* column = new QVBoxLayout(page);
    BuildRotationPanel(page);
    BuildOffsetPanel(page);
    column->addWidget(FCPRotate);
    column->addWidget(FCPOffset);
    column->addStretch(1);
    // The rows fill the grids' heights beside their scroll bars; set now, so that the page is
    // measured with them.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FDGRotates);
    // With a scroll bar 16 pixels high the single rotation row gets 40 - 16 = 24 pixels, and each
    // of the two offset rows gets (64 - 16) / 2 = 24. An odd remainder is rounded down, so a bar
    // of 17 gives 23 and leaves one pixel free.
    FDGRotates->SetRowHeight(40 - bar);
    FDGOffsets->SetRowHeight((64 - bar) / 2);
}

// Creates the controls and connects them. The grid gets its texts from the field through CellText,
// so a changed value needs a repaint only, while a changed number of values has to go through
// RotationListChanged.
void TDlgFeldGrafikText::BuildRotationPanel(QWidget* page)
{
    FCPRotate = CheckPanel(page, "CPRotate", QStringLiteral("Zeichen einzeln drehen:"));
    auto* layout = new QVBoxLayout(FCPRotate);
    layout->setContentsMargins(10, 26, 10, 8);
    auto* inputs = new QWidget(FCPRotate);
    TPageBuilder b(Binder(), inputs);
    b.Grid()->setContentsMargins(0, 0, 0, 0);
    b.Float(
        {"FIMaxRotate", QStringLiteral("Max. zufällige Drehung"), QStringLiteral("Grad"), 0, 25, 1, 0},
        [this] { return GraphicText().MaxRotation(); },
        [this](double degrees) { GraphicText().SetMaxRotation(float(degrees)); });
    // This input has no getter or setter for the binder, since its value belongs to whichever
    // column is selected. ShowCurrentRotation fills it and the OnChangeValue handler below writes
    // it back.
    FFIAktRotate = b.Float({"FIAktRotate", QStringLiteral("Aktuell;"), QString(), -25, 25, 1, 0});
    b.Grid()->setColumnStretch(4, 1);
    layout->addWidget(inputs);

    auto* row = new QHBoxLayout;
    FDGRotates = new TJitterGrid(1, FCPRotate);
    FDGRotates->setObjectName(QStringLiteral("DGRotates"));
    FDGRotates->CellText = [this](int, int col) {
        const auto& list = GraphicText().Rotations();
        return col < int(list.size()) ? Cell(list[size_t(col)]) : QString();
    };
    row->addWidget(FDGRotates, 1);
    TImgButton* insert = ImageButton(FCPRotate, "BtnRotInsert", 23, QStringLiteral("Wert einfügen"));
    TImgButton* add = ImageButton(FCPRotate, "BtnRotAdd", 14, QStringLiteral("Wert anhängen"));
    FBtnRotDelete = ImageButton(FCPRotate, "BtnRotDelete", 13, QStringLiteral("Wert löschen"));
    for (QPushButton* button :
         {static_cast<QPushButton*>(insert), static_cast<QPushButton*>(add), static_cast<QPushButton*>(FBtnRotDelete)})
        row->addWidget(button, 0, Qt::AlignTop);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* random = new QPushButton(QStringLiteral("Zufällige Drehung"), FCPRotate);
    random->setObjectName(QStringLiteral("BtnRotZufall"));
    auto* count = new QPushButton(QStringLiteral("Werteanzahl = Zeichenanzahl"), FCPRotate);
    count->setObjectName(QStringLiteral("BtnRotAnzahl"));
    buttons->addWidget(random);
    buttons->addWidget(count);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(insert, &QPushButton::clicked, this, [this] { RotationOp(opInsert); });
    connect(add, &QPushButton::clicked, this, [this] { RotationOp(opAdd); });
    connect(FBtnRotDelete, &QPushButton::clicked, this, [this] { RotationOp(opDelete); });
    connect(random, &QPushButton::clicked, this, [this] { RotationOp(opRandom); });
    connect(count, &QPushButton::clicked, this, [this] { RotationOp(opCount); });
    // The repaint stands before the loading test, so the grid is redrawn while the dialog loads
    // too; only the write to the field, the delete button and the change report are left out then.
    connect(FCPRotate, &TZanCheckPanel::OnChecked, this, [this] {
        FDGRotates->viewport()->update();
        if (Binder().Loading())
            return;
        GraphicText().SetRotateChars(FCPRotate->Checked());
        UpdateRotateDelete();
        ChangedLive();
    });
    // Writes the input to the selected value. The index is tested before the list is read, as an
    // empty list has nothing at column 0. The number is cast to float before the comparison, the
    // form in which it is stored: 0.1 as double is not equal to 0.1 as float, and an unchanged
    // value would count as a change.
    connect(FFIAktRotate, &TCustomInput::OnChangeValue, this, [this] {
        const int current = FDGRotates->Current();
        const auto& list = GraphicText().Rotations();
        if (Binder().Loading() || current >= int(list.size()) || float(FFIAktRotate->Value()) == list[size_t(current)])
            return;
        GraphicText().SetRotation(current, float(FFIAktRotate->Value()));
        FDGRotates->viewport()->update();
        ChangedLive();
    });
    FDGRotates->OnSelectCell = [this](int) { ShowCurrentRotation(); };
    FDGRotates->OnMove = [this](int from, int to) {
        GraphicText().MoveRotation(from, to);
        RotationListChanged(to);
    };
}

// Works like the rotation panel with pairs instead of single values: row 0 of the grid shows the X
// part, row 1 the Y part, and one column is one pair.
void TDlgFeldGrafikText::BuildOffsetPanel(QWidget* page)
{
    FCPOffset = CheckPanel(page, "CPOffset", QStringLiteral("Zeichen einzeln verschieben:"));
    auto* layout = new QVBoxLayout(FCPOffset);
    layout->setContentsMargins(10, 26, 10, 8);
    auto* inputs = new QWidget(FCPOffset);
    TPageBuilder b(Binder(), inputs);
    b.Grid()->setContentsMargins(0, 0, 0, 0);
    // Both maxima are stored by one setter, so each input passes the present value of the other
    // along with its own; otherwise a change of one would overwrite the other.
    b.Float(
        {"FIMaxOffsetX", QStringLiteral("Max. zufälliger Versatz (h/v):"), QString(), 0, 9.9, 0.1, 1},
        [this] { return GraphicText().MaxOffsetH(); },
        [this](double x) { GraphicText().SetMaxOffsets(float(x), GraphicText().MaxOffsetV()); });
    TFloatInput* maxY = b.Float(
        {"FIMaxOffsetY", QString(), QString(), 0.1, 9.9, 0.1, 1}, [this] { return GraphicText().MaxOffsetV(); },
        [this](double y) { GraphicText().SetMaxOffsets(GraphicText().MaxOffsetH(), float(y)); });
    MoveInGrid(b.Grid(), maxY, 0, 3);
    FFIAktOffsetX = b.Float({"FIAktOffsetX", QStringLiteral("Aktuell;"), QString(), -9.9, 9.9, 0.1, 1});
    FFIAktOffsetY = b.Float({"FIAktOffsetY", QString(), QString(), -9.9, 9.9, 0.1, 1});
    MoveInGrid(b.Grid(), FFIAktOffsetY, 2, 3);
    b.Grid()->setColumnStretch(4, 1);
    layout->addWidget(inputs);

    auto* row = new QHBoxLayout;
    FDGOffsets = new TJitterGrid(2, FCPOffset);
    FDGOffsets->setObjectName(QStringLiteral("DGOffsets"));
    FDGOffsets->CellText = [this](int r, int col) {
        const auto& list = GraphicText().Offsets();
        if (col >= int(list.size()))
            return QString();
        return Cell(r == 0 ? list[size_t(col)].X : list[size_t(col)].Y);
    };
    row->addWidget(FDGOffsets, 1);
    TImgButton* insert = ImageButton(FCPOffset, "BtnOffInsert", 23, QStringLiteral("Wert einfügen"));
    TImgButton* add = ImageButton(FCPOffset, "BtnOffAdd", 14, QStringLiteral("Wert anhängen"));
    FBtnOffDelete = ImageButton(FCPOffset, "BtnOffDelete", 13, QStringLiteral("Wert löschen"));
    for (QPushButton* button :
         {static_cast<QPushButton*>(insert), static_cast<QPushButton*>(add), static_cast<QPushButton*>(FBtnOffDelete)})
        row->addWidget(button, 0, Qt::AlignTop);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* random = new QPushButton(QStringLiteral("Zufälliger Versatz"), FCPOffset);
    random->setObjectName(QStringLiteral("BtnOffZufall"));
    auto* count = new QPushButton(QStringLiteral("Werteanzahl = Zeichenanzahl"), FCPOffset);
    count->setObjectName(QStringLiteral("BtnOffAnzahl"));
    buttons->addWidget(random);
    buttons->addWidget(count);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(insert, &QPushButton::clicked, this, [this] { OffsetOp(opInsert); });
    connect(add, &QPushButton::clicked, this, [this] { OffsetOp(opAdd); });
    connect(FBtnOffDelete, &QPushButton::clicked, this, [this] { OffsetOp(opDelete); });
    connect(random, &QPushButton::clicked, this, [this] { OffsetOp(opRandom); });
    connect(count, &QPushButton::clicked, this, [this] { OffsetOp(opCount); });
    connect(FCPOffset, &TZanCheckPanel::OnChecked, this, [this] {
        FDGOffsets->viewport()->update();
        if (Binder().Loading())
            return;
        GraphicText().SetOffsetChars(FCPOffset->Checked());
        UpdateOffsetDelete();
        ChangedLive();
    });
    // One handler serves both inputs; the captured pointer tells which half of the pair to change.
    // With (0.5, -1.0) selected and 0.3 entered in the vertical input, the pair stored is (0.5,
    // 0.3).
    for (TFloatInput* input : {FFIAktOffsetX, FFIAktOffsetY})
        connect(input, &TCustomInput::OnChangeValue, this, [this, input] {
            const int current = FDGOffsets->Current();
            const auto& list = GraphicText().Offsets();
            if (Binder().Loading() || current >= int(list.size()))
                return;
            TGPPointF offset = list[size_t(current)];
            float& part = input == FFIAktOffsetX ? offset.X : offset.Y;
            if (float(input->Value()) == part)
                return;
            part = float(input->Value());
            GraphicText().SetOffset(current, offset);
            GraphicText().Invalidate();
            FDGOffsets->viewport()->update();
            ChangedLive();
        });
    FDGOffsets->OnSelectCell = [this](int) { ShowCurrentOffset(); };
    FDGOffsets->OnMove = [this](int from, int to) {
        GraphicText().MoveOffset(from, to);
        OffsetListChanged(to);
    };
}

// Shows the field's values in the controls. The loading flag keeps the OnChecked and OnChangeValue
// handlers from writing back what is being read. Each grid gets its column count before the
// current column is set, and the delete buttons come last because they depend on the check boxes
// set here.
void TDlgFeldGrafikText::LoadJitterControls()
{
    // ShowCurrentRotation opens a scope on the same flag and ends it before FCPOffset is set, so
    // the inner scope has to restore the earlier state rather than simply clear the flag.
    const TLoadingScope loading(Binder().LoadingFlag());
    TFeldGrafikText& field = GraphicText();
    // The rows fill the grids' heights beside their scroll bars.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FDGRotates);
    FDGRotates->SetRowHeight(40 - bar);
    FDGOffsets->SetRowHeight((64 - bar) / 2);
    FCPRotate->SetChecked(field.RotateChars());
    FDGRotates->SetColumnCount(int(field.Rotations().size()));
    FDGRotates->SetCurrent(0);
    ShowCurrentRotation();
    FCPOffset->SetChecked(field.OffsetChars());
    FDGOffsets->SetColumnCount(int(field.Offsets().size()));
    FDGOffsets->SetCurrent(0);
    ShowCurrentOffset();
    UpdateRotateDelete();
    UpdateOffsetDelete();
}

void TDlgFeldGrafikText::UpdateRotateDelete()
{
    FBtnRotDelete->setEnabled(FCPRotate->Checked() && GraphicText().Rotations().size() > 1);
}

void TDlgFeldGrafikText::UpdateOffsetDelete()
{
    FBtnOffDelete->setEnabled(FCPOffset->Checked() && GraphicText().Offsets().size() > 1);
}

// Filling the input must not count as an edit: without the loading scope, merely selecting another
// cell could reach the OnChangeValue handler and report a change. With an empty list the input
// keeps its last number.
void TDlgFeldGrafikText::ShowCurrentRotation()
{
    const TLoadingScope loading(Binder().LoadingFlag());
    const auto& list = GraphicText().Rotations();
    const int current = FDGRotates->Current();
    if (current < int(list.size()))
        FFIAktRotate->SetValue(list[size_t(current)]);
}

void TDlgFeldGrafikText::ShowCurrentOffset()
{
    const TLoadingScope loading(Binder().LoadingFlag());
    const auto& list = GraphicText().Offsets();
    const int current = FDGOffsets->Current();
    if (current < int(list.size())) {
        FFIAktOffsetX->SetValue(list[size_t(current)].X);
        FFIAktOffsetY->SetValue(list[size_t(current)].Y);
    }
    FDGOffsets->viewport()->update();
}

// Common end of the list operations and of a move in the grid. The column count is set first
// because current may be a column that did not exist before: appending to three values makes
// column 3 current, which needs four columns. ChangedLive comes last, when the text cache has been
// reset.
void TDlgFeldGrafikText::RotationListChanged(int current)
{
    FDGRotates->SetColumnCount(int(GraphicText().Rotations().size()));
    FDGRotates->SetCurrent(current);
    ShowCurrentRotation();
    UpdateRotateDelete();
    GraphicText().ResetTextCache();
    ChangedLive();
}

void TDlgFeldGrafikText::OffsetListChanged(int current)
{
    FDGOffsets->SetColumnCount(int(GraphicText().Offsets().size()));
    FDGOffsets->SetCurrent(current);
    ShowCurrentOffset();
    UpdateOffsetDelete();
    GraphicText().ResetTextCache();
    ChangedLive();
}

// The two numbers are drawn in separate statements, horizontal first, so that a given state of
// FRandom leads to a fixed pair.
TGPPointF TDlgFeldGrafikText::RandomOffset()
{
    const float x = RandomJitter(GraphicText().MaxOffsetH(), FRandom);
    const float y = RandomJitter(GraphicText().MaxOffsetV(), FRandom);
    return {x, y};
}

// Carries out one list operation on the field. size and current are read before the change, and
// the cases below count with the old size. An operation that has nothing to do returns at once, so
// neither the cache is reset nor a change reported.
void TDlgFeldGrafikText::RotationOp(int op)
{
    TFeldGrafikText& field = GraphicText();
    const int size = int(field.Rotations().size());
    int current = FDGRotates->Current();
    switch (op) {
    case opInsert: field.InsertRotation(current, RandomJitter(field.MaxRotation(), FRandom)); break;
    case opAdd:
        field.AddRotation(RandomJitter(field.MaxRotation(), FRandom));
        current = size;
        break;
    case opDelete:
        // A list keeps one value at least.
        if (size < 2)
            return;
        field.DeleteRotation(current);
        // After the deletion the last index is size - 2. Deleting column 3 of four values selects
        // min(3, 2) = 2; deleting column 1 keeps 1, where the following value now stands.
        current = std::min(current, size - 2);
        break;
    case opRandom:
        for (int i = 0; i < size; ++i)
            field.SetRotation(i, RandomJitter(field.MaxRotation(), FRandom));
        break;
    case opCount: {
        const int n = CountTextChars(FMmText->toPlainText());
        if (n == size)
            return;
        // The values kept stay; only the new ones are drawn.
        field.SetRotationCount(n);
        // Going from 3 to 5 values draws numbers for the indices 3 and 4. Going from 5 to 3 skips
        // the loop, and a current column of 4 is moved back to 2.
        for (int i = size; i < n; ++i)
            field.SetRotation(i, RandomJitter(field.MaxRotation(), FRandom));
        current = std::min(current, n - 1);
        break;
    }
    }
    RotationListChanged(current);
}

// The same steps as in RotationOp, with a pair drawn by RandomOffset for each value. Mind the
// argument order: InsertOffset takes the value first and the index second, InsertRotation the
// other way round.
void TDlgFeldGrafikText::OffsetOp(int op)
{
    TFeldGrafikText& field = GraphicText();
    const int size = int(field.Offsets().size());
    int current = FDGOffsets->Current();
    switch (op) {
    case opInsert: field.InsertOffset(RandomOffset(), current); break;
    case opAdd:
        field.AddOffset(RandomOffset());
        current = size;
        break;
    case opDelete:
        if (size < 2)
            return;
        field.DeleteOffset(current);
        current = std::min(current, size - 2);
        break;
    case opRandom:
        for (int i = 0; i < size; ++i)
            field.SetOffset(i, RandomOffset());
        break;
    case opCount: {
        const int n = CountTextChars(FMmText->toPlainText());
        if (n == size)
            return;
        // The count is set before the loop so that SetOffset finds the new indices; the loop
        // leaves the pairs below the old size alone.
        field.SetOffsetCount(n);
        for (int i = size; i < n; ++i)
            field.SetOffset(i, RandomOffset());
        current = std::min(current, n - 1);
        break;
    }
    }
    OffsetListChanged(current);
}
