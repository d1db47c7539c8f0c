/*
 * Shows and edits up to four adjustment values of a shape, either as one common value or
 * separately. BuildControls makes one input for the common value and four for the single ones,
 * plus a page of labels for each row of the KindRows table. The four inputs are shared:
 * UpdateControls looks up the shape's adjustment kind, turns to its page and moves the needed
 * inputs there. Edits are written straight into FShape, which the frame does not own, and reach
 * the outside through DoChange. SetValues has to supply the shape first.
 */
#include "dialogs/shape/Frame_Shape.h"

#include "controls/CustomInput.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "shapes/GdiPExtPolygons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Value selects the input FValues[Value - 1]; Row and Col are cells on the page, turned into
// pixels with RowHeight and ColumnWidth.
struct TValuePlace {
    int Value; // 1 to 4
    const char* Caption;
    int Row, Col;
};

// Page, adjustment kind and the inputs it shows with their labels and places.
struct TKindRow {
    // Has to equal the row's position in the table, because the pages are added in table order and
    // later fetched by this number.
    int Page;
    const char* Name;
    int Kind;
    std::vector<TValuePlace> Places;
};

// The value numbers run clockwise: 1 top, 2 right, 3 bottom, 4 left, or for corners from 1 top
// left to 4 bottom left. Kind 2 (left and right) therefore uses the values 4 and 2. The rows are
// not sorted by kind, so a kind is found by searching.
const std::vector<TKindRow>& KindRows()
{
    static const std::vector<TKindRow> rows = {
        {TFraShape::kpOhne, "TSOhne", 0, {}},
        {TFraShape::kpLeftRight, "TSLeftRight", 2, {{4, "Links:", 0, 0}, {2, "Rechts:", 0, 1}}},
        {TFraShape::kpTopBottom, "TSTopBottom", 3, {{1, "Oben:", 0, 0}, {3, "Unten:", 1, 0}}},
        {TFraShape::kpTLBR, "TS_TL_BR", 4, {{1, "Oben/links:", 0, 0}, {3, "Unten/rechts:", 1, 1}}},
        {TFraShape::kpTRBL, "TS_TR_BL", 5, {{2, "Oben/rechts:", 0, 1}, {4, "Unten/links:", 1, 0}}},
        {TFraShape::kpCorners,
         "TSCorners",
         7,
         {{1, "Oben/links:", 0, 0}, {2, "Oben/rechts:", 0, 1}, {3, "Unten/rechts:", 1, 1}, {4, "Unten/links:", 1, 0}}},
        {TFraShape::kpSides,
         "TSSides",
         6,
         {{1, "Oben:", 0, 0}, {2, "Rechts:", 1, 1}, {3, "Unten:", 2, 0}, {4, "Links:", 1, 0}}},
    };
    return rows;
}

// Gives null for kind 0 although the table has a row for it: that row serves to create the empty
// page where the inputs start. An unknown kind gives null as well.
const TKindRow* RowOfKind(int kind)
{
    for (const TKindRow& row : KindRows())
        if (row.Kind == kind && kind != 0)
            return &row;
    return nullptr;
}

// A column is split in halves: the label takes the first 95 of its 190 pixels, and the input
// starts at 95.
constexpr int ColumnWidth = 190;
constexpr int RowHeight = 30;
constexpr int LabelWidth = 95;

} // namespace

TFraShape::TFraShape(QWidget* parent) : QWidget(parent)
{
    FBinder.OnChange = [this] { DoChange(); };
    BuildControls();
}

void TFraShape::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* equalRow = new QHBoxLayout;
    FRBGleicheWerte = new TMyRadioButton(QStringLiteral("Gleiche Werte:"), this);
    FRBGleicheWerte->setObjectName(QStringLiteral("RBGleicheWerte"));
    equalRow->addWidget(FRBGleicheWerte);
    FPCGleich = new QStackedWidget(this);
    FPCGleich->setObjectName(QStringLiteral("PCGleich"));
    FTSGleich = new QWidget(FPCGleich);
    FTSGleich->setObjectName(QStringLiteral("TSGleich"));
    FPCGleich->addWidget(FTSGleich);
    equalRow->addWidget(FPCGleich);
    equalRow->addStretch(1);
    layout->addLayout(equalRow);

    FRBVerschieden = new TMyRadioButton(QStringLiteral("Unterschiedliche Werte:"), this);
    FRBVerschieden->setObjectName(QStringLiteral("RBVerschieden"));
    layout->addWidget(FRBVerschieden);
    FGBVerschieden = new TZanGroupBox(this);
    FGBVerschieden->setObjectName(QStringLiteral("GBVerschieden"));
    auto* groupLayout = new QVBoxLayout(FGBVerschieden);
    FPCVerschieden = new QStackedWidget(FGBVerschieden);
    FPCVerschieden->setObjectName(QStringLiteral("PCVerschieden"));
    groupLayout->addWidget(FPCVerschieden);
    layout->addWidget(FGBVerschieden, 1);

    // The inputs are made on a holder by the builder (binding and editing reports), then placed.
    QWidget holder;
    // What still belongs to the holder when this method returns is deleted with it, so the five
    // inputs must be given other parents further down.
    TPageBuilder builder(FBinder, &holder);
    FFIGleich = builder.Float(
        {"FIGleich", QString(), QString(), 0, 100, 5, 1}, [this] { return double(FShape->EqualValue()); },
        [this](double value) { FShape->SetEqualValue(float(value)); });
    for (int k = 1; k <= 4; ++k) {
        const QByteArray name = "FIValue" + QByteArray::number(k);
        FValues[std::size_t(k - 1)] = builder.Float(
            {name.constData(), QString(), QString(), 0, 100, 5, 1}, [this, k] { return double(FShape->Value(k)); },
            [this, k](double value) {
                // Each value has its own setter, so the number picks one; k runs from 1 to 4,
                // which leaves 4 for the default branch.
                switch (k) {
                case 1: FShape->SetValue1(float(value)); break;
                case 2: FShape->SetValue2(float(value)); break;
                case 3: FShape->SetValue3(float(value)); break;
                default: FShape->SetValue4(float(value)); break;
                }
            });
    }
    FFIGleich->OnRangeError = nullptr;
    FFIGleich->setParent(FTSGleich);
    FFIGleich->move(0, 0);
    FTSGleich->setFixedSize(FFIGleich->size());
    FPCGleich->setFixedSize(FFIGleich->size());

    int rowsMax = 1;
    for (const TKindRow& kind : KindRows()) {
        auto* page = new QWidget(FPCVerschieden);
        page->setObjectName(QLatin1String(kind.Name));
        FPCVerschieden->addWidget(page);
        for (const TValuePlace& place : kind.Places) {
            auto* label = new QLabel(QString::fromUtf8(place.Caption), page);
            label->setGeometry(place.Col * ColumnWidth, place.Row * RowHeight + 3, LabelWidth, 20);
            // Stored by page and value number, so that ValueLabel can find the label for the page
            // being shown.
            FLabels[std::size_t(kind.Page)][std::size_t(place.Value - 1)] = label;
            rowsMax = std::max(rowsMax, place.Row + 1);
        }
    }
    // Every input starts on the first page, unseen.
    for (TFloatInput* input : FValues) {
        input->OnRangeError = nullptr;
        input->setParent(FPCVerschieden->widget(kpOhne));
        input->hide();
    }
    // TSSides needs the most rows, 0 to 2, so the minimum is 380 by 90 pixels and the area fits
    // each page of the table.
    FPCVerschieden->setMinimumSize(2 * ColumnWidth, rowsMax * RowHeight);

    connect(FRBGleicheWerte, &TMyRadioButton::OnClick, this, [this] { EqualClicked(); });
    connect(FRBVerschieden, &TMyRadioButton::OnClick, this, [this] { DifferentClicked(); });
}

// Answers for the page now shown, so the same k can give another label after UpdateControls has
// turned the page. A k outside 1 to 4 gives null.
QLabel* TFraShape::ValueLabel(int k) const
{
    const int page = FPCVerschieden->currentIndex();
    if (page < 0 || k < 1 || k > 4)
        return nullptr;
    return FLabels[std::size_t(page)][std::size_t(k - 1)];
}

// The readers bound in BuildControls use FShape unchecked, so null must return before the load.
// With null the controls keep what they showed, and clicks on the two radio buttons have no
// effect.
void TFraShape::SetValues(TGPExtPolygons* shape)
{
    FShape = shape;
    if (!FShape)
        return;
    {
        TLoadingScope loading(FBinder.LoadingFlag());
        FBinder.Load();
    }
    UpdateControls();
}

// Adapts the layout to the shape's kind without reading the values again; loading those is left to
// SetValues. A kind without a row leaves the frame as it is.
void TFraShape::UpdateControls()
{
    if (!FShape)
        return;
    const TKindRow* row = RowOfKind(FShape->GetAdjustKind());
    if (!row)
        return;
    // Setting the radio buttons from here must not count as a choice: EqualClicked and
    // DifferentClicked return while this flag is set.
    TLoadingScope loading(FBinder.LoadingFlag());
    const bool equal = FShape->EqualValues();
    FRBGleicheWerte->setChecked(equal);
    FRBVerschieden->setChecked(!equal);
    FPCGleich->setCurrentWidget(FTSGleich);
    FRBVerschieden->setVisible(true);
    FGBVerschieden->setVisible(true);
    FPCVerschieden->setCurrentIndex(row->Page);
    PlaceValueInputs(row->Kind);
    PlaceEqualInput();
    FGBVerschieden->SetEnabled(!equal);
    // Inputs just moved into the group take its state.
    EnableChildControls(FGBVerschieden, !equal, true);
}

// Reads the radio button, so UpdateControls must have set it before.
void TFraShape::PlaceEqualInput()
{
    FFIGleich->setParent(FTSGleich);
    FFIGleich->move(0, 0);
    FFIGleich->show();
    FFIGleich->setEnabled(FRBGleicheWerte->isChecked());
}

// Moves the shared inputs to the page of this kind. For kind 2, value 4 goes to x = 95 and value 2
// to x = 190 + 95 = 285, both at y = 0. Inputs the kind does not use stay on their former page,
// unseen because the stack shows one page at a time.
void TFraShape::PlaceValueInputs(int kind)
{
    const TKindRow* row = RowOfKind(kind);
    if (!row)
        return;
    QWidget* page = FPCVerschieden->widget(row->Page);
    for (const TValuePlace& place : row->Places) {
        TFloatInput* input = FValues[std::size_t(place.Value - 1)];
        input->setParent(page);
        input->move(place.Col * ColumnWidth + LabelWidth, place.Row * RowHeight);
        // Qt hides a widget when its parent changes, so it has to be shown again.
        input->show();
    }
}

// Sets the controls directly, as the kind and therefore the page stay the same. The shape is
// switched before DoChange, so a listener already finds the new mode.
void TFraShape::EqualClicked()
{
    if (FBinder.Loading() || !FShape)
        return;
    FRBVerschieden->setChecked(false);
    FGBVerschieden->SetEnabled(false);
    FFIGleich->setEnabled(true);
    FShape->SetEqualValues(true);
    DoChange();
}

// The counterpart of EqualClicked: the common input is closed and the group of single values
// opened.
void TFraShape::DifferentClicked()
{
    if (FBinder.Loading() || !FShape)
        return;
    FRBGleicheWerte->setChecked(false);
    FFIGleich->setEnabled(false);
    FGBVerschieden->SetEnabled(true);
    FShape->SetEqualValues(false);
    DoChange();
}

// Edited values, through the binder, and both radio buttons report here, so the owner needs one
// handler.
void TFraShape::DoChange()
{
    if (OnChange)
        OnChange();
}
