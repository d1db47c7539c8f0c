/*
 * Lets the user choose one character of a symbol face together with its size and colour. FRecord
 * holds the working state: the grid, the face list, the colour box and the size input each write
 * their part of it and then have UpdatePreview redraw the sample. FillCharGrid rebuilds FCodes and
 * the grid's Texts side by side whenever the face changes, so one cell number fits both. The grid
 * knows just texts and cell numbers and reports a click through OnClick; ClickCode finds the
 * code's cell again, stores the code and moves the highlight.
 */
#include "dialogs/frame/DlgRahmenZeichen.h"

#include "base/QlxCtrl.h"
#include "base/Zentral.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/ZanColorBox.h"
#include "dialogs/frame/FramePanels.h"
#include "drawing/SymbolFonts.h"
#include "platform/codepage/CodePage.h"
#include "platform/vcl/Forms.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int CharColumns = 10;
constexpr int CellSize = 26;

} // namespace

// The character grid: ten columns of cells, each its character centred; the current cell framed.
class TCharGrid : public QWidget {
public:
    explicit TCharGrid(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("SGZeichen"));
        setFocusPolicy(Qt::StrongFocus);
    }
    std::vector<QString> Texts;
    int Current = -1;
    std::function<void(int cell)> OnClick;

    // Rounds up to whole rows: 25 texts give (25 + 9) / 10 = 3. An empty grid still counts one
    // row, so the widget keeps a height.
    int Rows() const { return std::max(1, int((Texts.size() + CharColumns - 1) / CharColumns)); }
    QRect CellRect(int cell) const
    {
        // One pixel smaller than the cell pitch because drawRect paints its right and bottom lines
        // just outside the rectangle. Cell 13 lies in column 3, row 1, at (78, 26), and its
        // outline fills the 26 pixels up to the next cell.
        return {(cell % CharColumns) * CellSize, (cell / CharColumns) * CellSize, CellSize - 1, CellSize - 1};
    }
    QSize sizeHint() const override { return {CharColumns * CellSize, Rows() * CellSize}; }
    void Refill()
    {
        updateGeometry();
        // The scroll area does not resize its widget, so the grid must take its new height itself
        // when the number of rows changes.
        resize(sizeHint());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setFont(font());
        for (int cell = 0; cell < int(Texts.size()); ++cell) {
            const QRect r = CellRect(cell);
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(r);
            // The fill starts one pixel in from the left and top, which keeps it inside the
            // outline drawn just before.
            if (cell == Current)
                painter.fillRect(r.adjusted(1, 1, 0, 0), palette().color(QPalette::Highlight));
            painter.setPen(palette().color(cell == Current ? QPalette::HighlightedText : QPalette::Text));
            painter.drawText(r, Qt::AlignCenter, Texts[std::size_t(cell)]);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        const int col = at.x() / CellSize, row = at.y() / CellSize;
        const int cell = row * CharColumns + col;
        // Without the column test a click right of the tenth column would count as a cell of the
        // next row: column 10 in row 0 would give cell 10. The blank rest of the last row is
        // caught by the size test.
        if (col < CharColumns && cell >= 0 && cell < int(Texts.size()) && OnClick)
            OnClick(cell);
    }
};

QString SymbolCharText(const QString& face, std::uint8_t code)
{
    // A mapped face passes its raw code on to StandInText. For other faces the byte goes through
    // Windows-1252 first, since 128 to 159 differ from Unicode there; 128, for example, becomes
    // the euro sign U+20AC.
    const QChar ch = IsMappedSymbolFace(face) ? QChar(code) : QChar(CodePage::Cp1252ToUnicode(code));
    return StandInText(face, QString(ch));
}

QFont SymbolCharFont(const QString& face, int points)
{
    QFont font(StandInFace(face));
    // Qt accepts only point sizes above 0, while the size input allows 0; such a record is drawn
    // with 1 point and keeps its 0.
    font.setPointSize(std::max(1, points));
    // Stops Qt from borrowing missing glyphs from other fonts, which would show characters the
    // face does not have.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

bool SymbolCharDrawn(const QString& face, std::uint8_t code)
{
    if (IsMappedSymbolFace(face) && WingdingsToUnicode(code) == 0)
        return false;
    // The 20 points serve for measuring only; the result depends on whether the width is above 0,
    // not on how large it is.
    const QRawFont raw = QRawFont::fromFont(SymbolCharFont(face, 20));
    if (!raw.isValid())
        return false;
    const QString text = SymbolCharText(face, code);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    // Glyph index 0 is the font's own placeholder for a missing character, so it counts as not
    // drawn.
    if (glyphs.isEmpty() || glyphs.constFirst() == 0)
        return false;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    return !advances.isEmpty() && advances.constFirst().x() > 0;
}

// Each input gets its value from the record before its signal is connected, so filling the
// controls does not run the handlers. That matters because SelectFace and UpdatePreview use the
// preview label, which is created after the inputs; the grid and the preview are therefore filled
// last.
TDlgRahmenZeichen::TDlgRahmenZeichen(const TRahmenZeichen& record, QWidget* parent)
    : TModalForm(parent), FRecord(record)
{
    setObjectName(QStringLiteral("DlgRahmenZeichen"));
    setWindowTitle(QStringLiteral("Rahmen-Zeichen festlegen ..."));
    SetHelpContext(this, 176);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Symbol:"), this));
    FSGZeichen = new TCharGrid(this);
    FSGZeichen->OnClick = [this](int cell) { ClickCode(FCodes[std::size_t(cell)]); };
    // The scroller fixes its width from the grid's size hint now, before there are any cells. This
    // works because the hint is ten columns wide whatever the grid holds. Eight rows are visible
    // at a time.
    layout->addWidget(GridScroller(FSGZeichen, this, 8 * CellSize + 4));

    auto* group = new QGroupBox(QStringLiteral("Symbol-Schrift: "), this);
    layout->addWidget(group);
    TPageBuilder b(FBinder, group, RangeLineEingegebene);
    QStringList faces = SymbolFonts;
    if (!faces.contains(QStringLiteral("Wingdings"), Qt::CaseInsensitive))
        faces << QStringLiteral("Wingdings");
    faces.sort(Qt::CaseInsensitive);
    std::vector<std::pair<QString, int>> items;
    for (int i = 0; i < faces.size(); ++i)
        items.emplace_back(faces[i], i);
    FCBFontName = b.Choice("CBFontName", QStringLiteral("Art:"), items);
    FCBFontName->SetText(FRecord.FaceName);
    connect(FCBFontName, &TMyComboBox::OnChange, this, [this] {
        // Without a selected list entry the record keeps its face, so a face that is not listed
        // stays until another one is chosen.
        if (FCBFontName->ItemIndex() >= 0)
            SelectFace(FCBFontName->Text());
    });
    FCBFontColor = b.Color("CBFontColor", QStringLiteral("Farbe:"));
    FCBFontColor->OnBtnClick = OpaqueColorChooser();
    FCBFontColor->SetARGB(ColorToARGB(FRecord.Colour));
    connect(FCBFontColor, &TZanColorBox::OnChanged, this, [this] {
        FRecord.Colour = ARGBToColor(FCBFontColor->GetARGB());
        UpdatePreview();
    });
    FIIFontSize = b.Int({"IIFontSize", QStringLiteral("Größe:"), QString(), 0, 100, 1, 0});
    FIIFontSize->SetValue(FRecord.Size);
    connect(FIIFontSize, &TCustomInput::OnChangeValue, this, [this] {
        const int size = FIIFontSize->Value();
        // An entry out of range, such as 150, changes neither record nor preview; both stay at the
        // last size that was in range.
        if (size < FIIFontSize->Min() || size > FIIFontSize->Max())
            return;
        FRecord.Size = size;
        UpdatePreview();
    });

    FPnFontPreview = new QLabel(this);
    FPnFontPreview->setObjectName(QStringLiteral("PnFontPreview"));
    FPnFontPreview->setAlignment(Qt::AlignCenter);
    FPnFontPreview->setMinimumSize(300, 60);
    FPnFontPreview->setFrameShape(QFrame::Panel);
    FPnFontPreview->setFrameShadow(QFrame::Sunken);
    layout->addWidget(FPnFontPreview);
    layout->addLayout(NewEditorButtons(this, 176));
    FillCharGrid();
    UpdatePreview();
}

TDlgRahmenZeichen::~TDlgRahmenZeichen() = default;

bool TDlgRahmenZeichen::Execute(TRahmenZeichen& record)
{
    TDlgRahmenZeichen dialog(record, ActiveForm());
    if (ShowModalForm(dialog) != 6)
        return false;
    record = dialog.FRecord;
    return true;
}

int TDlgRahmenZeichen::GridRows() const
{
    return FSGZeichen->Rows();
}

int TDlgRahmenZeichen::CurrentCell() const
{
    return FSGZeichen->Current;
}

void TDlgRahmenZeichen::ClickCode(std::uint8_t code)
{
    const auto it = std::find(FCodes.begin(), FCodes.end(), code);
    if (it == FCodes.end())
        return;
    FRecord.Char = code;
    FSGZeichen->Current = int(it - FCodes.begin());
    FSGZeichen->update();
    UpdatePreview();
}

void TDlgRahmenZeichen::SelectFace(const QString& face)
{
    // The face must be stored first, as FillCharGrid and UpdatePreview read it from the record.
    // The character is left alone even if the new face lacks it.
    FRecord.FaceName = face;
    FillCharGrid();
    UpdatePreview();
}

void TDlgRahmenZeichen::FillCharGrid()
{
    FCodes.clear();
    FSGZeichen->Texts.clear();
    FSGZeichen->Current = -1;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 33; code <= 255; ++code) {
        if (!SymbolCharDrawn(FRecord.FaceName, std::uint8_t(code)))
            continue;
        // Taken before the push_back, the size is the index this code is about to get. If 33 and
        // 34 are drawn and 35 is left out, 36 becomes cell 2.
        if (code == FRecord.Char)
            FSGZeichen->Current = int(FCodes.size());
        FCodes.push_back(std::uint8_t(code));
        FSGZeichen->Texts.push_back(SymbolCharText(FRecord.FaceName, std::uint8_t(code)));
    }
    FSGZeichen->setFont(SymbolCharFont(FRecord.FaceName, 14));
    FSGZeichen->Refill();
}

void TDlgRahmenZeichen::UpdatePreview()
{
    FPnFontPreview->setFont(SymbolCharFont(FRecord.FaceName, FRecord.Size));
    QPalette palette = FPnFontPreview->palette();
    palette.setColor(QPalette::WindowText, OpaqueQColor(FRecord.Colour));
    FPnFontPreview->setPalette(palette);
    SetContrastBackground(FPnFontPreview);
    FPnFontPreview->setText(SymbolCharText(FRecord.FaceName, FRecord.Char).repeated(8));
}
