/*
 * Runs a modal dialog that edits the items of a TFeldSammel directly while it is open. FRows is
 * the working list: the grid is filled from it, and StoreInfos rebuilds the field's items from it
 * after a change. Captions are typed into the grid cell, while the other columns use combo boxes
 * that are laid over the current cell by CellChanged and PlaceList. FLoading mutes the handlers
 * while code fills controls, and FGridEnabled is false while the grid shows just an empty
 * placeholder row. A backup taken at the start is put back unless the user accepts.
 */
#include "dialogs/tables/DlgFeldSInhalte.h"

#include "base/ExtDlg.h"
#include "base/Optionen.h"
#include "base/QlxCtrl.h"
#include "controls/DataComboBox.h"
#include "datasources/TWK_Zentral.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/tables/TableDialogTools.h"
#include "document/LayoutView.h"
#include "drawing/SymbolFonts.h"
#include "fields/tables/TWK_FeldSammel.h"
#include "platform/codepage/CodePage.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shown for a row without a data source. StoreInfos skips such rows, so this text does not reach
// the field.
const QString NoEntry = QStringLiteral("<Keine Angabe>");
// The whole preview window, in sheet units.
constexpr TGPRectF WholePreview{-100000, -100000, 200000, 200000};
const QString Automatic = QStringLiteral("Automatisch");
const QString ContentsHelpPage = QStringLiteral("Sammelfeld-Inhalte");
constexpr int ColumnWidths[6] = {180, 85, 140, 85, 60, 90};

// The remembered window position (left 0: none).
int RememberedLeft = 0;
int RememberedTop = 0;

QString Cp(unsigned char byte)
{
    return QString(QChar(CodePage::Cp1252ToUnicode(byte)));
}

// Looks at the first character alone. An empty separator and a character for which the conversion
// gives a negative result both yield 0.
int CodeOf(const QString& separator)
{
    return separator.isEmpty() ? 0 : std::max(CodePage::UnicodeToCp1252(separator.at(0).unicode()), 0);
}

// Draws a separator into the rectangle: 2 px from the left, vertically centred; symbol codes in
// the symbol face at 12 points, the others in the font at the size given.
void DrawSeparator(QPainter& painter, const QRect& rect, const QString& separator, const QFont& font, int points,
                   const QColor& colour)
{
    // The symbol test uses the original separator, and the text is then replaced by its glyph. The
    // size passed in applies to ordinary separators only.
    QFont face = font;
    QString text = separator;
    if (TDlgFeldSInhalte::IsSymbolSeparator(separator)) {
        face = QFont(StandInFace(QStringLiteral("Wingdings")));
        face.setPointSize(12);
        text = TDlgFeldSInhalte::SeparatorGlyph(separator);
    } else {
        face.setPointSize(points);
    }
    painter.save();
    painter.setFont(face);
    painter.setPen(colour);
    painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

// The separator column of the grid.
class TSeparatorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Lets the style draw the cell with its text removed, which keeps background, selection and
    // focus marks, and then draws the separator on top. The default painting could not switch to
    // the symbol face for single rows.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
        const bool selected = option.state & QStyle::State_Selected;
        // The disabled state is tested first, so that a placeholder grid looks grey even where its
        // cell is selected.
        const QColor colour = !(option.state & QStyle::State_Enabled)
            ? option.palette.color(QPalette::Disabled, QPalette::Text)
            : selected ? option.palette.color(QPalette::HighlightedText)
                       : option.palette.color(QPalette::Text);
        DrawSeparator(*painter, option.rect, index.data().toString(), option.font, 10, colour);
    }
};

// One line of a standard set before its code is looked up. The two styles are indexes into
// StyleNames, so 2 is "Fett" and 3 is "Kursiv".
struct TPresetRow {
    int Code;
    QString Separator;
    const char* Caption;
    int CaptionStyle;
    int ValueStyle;
};

} // namespace

// The position in this list is the style number kept in the rows and in the field, and the item
// index of FCBAttr as well. Reordering it would change the meaning of stored styles.
const QStringList TDlgFeldSInhalte::StyleNames = {QStringLiteral("Vorgabe"), QStringLiteral("Normal"),
                                                  QStringLiteral("Fett"), QStringLiteral("Kursiv"),
                                                  QStringLiteral("Fett/Kursiv")};

// The order of the codes is the order of the drop-down list. CellChanged looks a row's separator
// up here and uses the position as item index, so the combo box must be filled from this same
// list.
const QStringList TDlgFeldSInhalte::Separators()
{
    static const unsigned char codes[48] = {0x20, 0x2C, 0x3B, 0x3A, 0x2A, 0x2B, 0x2D, 0x2F, 0x7C, 0xA6, 0x7E, 0x23,
                                            'l',  'n',  'o',  's',  't',  'u',  'v',  'w',  'z',  0xA7, 0xA9, 0xAA,
                                            0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xDC,
                                            0xB6, 0xEA, 0xB4, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89};
    QStringList list;
    for (unsigned char code : codes)
        list << Cp(code);
    return list;
}

// Decides for drawing whether a separator needs the symbol face. Apart from the letters, which
// must stand alone, the decision rests on the code of the first character.
bool TDlgFeldSInhalte::IsSymbolSeparator(const QString& separator)
{
    const int code = CodeOf(separator);
    if (code == 0xB6)
        return true; // shown as 0xC3
    // The length check matters because contains looks for a substring: an empty separator or "no"
    // would otherwise be found in the letters.
    if (separator.size() == 1 && QStringLiteral("lnostuvwz").contains(separator))
        return true;
    return (code >= 0x81 && code <= 0x89) || code == 0xA7 || (code >= 0xA9 && code <= 0xB5) || code == 0xC3
        || code == 0xDC || code == 0xEA;
}

// Uses the same substitution of 0xB6 by 0xC3 that IsSymbolSeparator allows for. When the
// conversion has no glyph and returns 0, the separator itself is drawn.
QString TDlgFeldSInhalte::SeparatorGlyph(const QString& separator)
{
    int code = CodeOf(separator);
    if (code == 0xB6)
        code = 0xC3;
    const char32_t glyph = WingdingsToUnicode(unsigned(code));
    return glyph ? QString::fromUcs4(&glyph, 1) : separator;
}

// The field already holds the edits when the dialog closes. Any result other than mrUebernehmen,
// however the window was closed, therefore copies the backup over it and redraws the preview. The
// return value tells the caller whether the changes were kept.
bool TDlgFeldSInhalte::Execute(TFeldSammel& field, TLayoutView* preview)
{
    TDlgFeldSInhalte form(field, preview, ActiveForm());
    if (RememberedLeft > 0)
        form.move(RememberedLeft, RememberedTop);
    const int result = ShowModalForm(form);
    if (result != mrUebernehmen) {
        field.Assign(*form.FBackup);
        form.Redraw();
    }
    // The position is remembered after accepting as well as after discarding. It lives in
    // variables of this unit and so lasts until the program ends.
    RememberedLeft = form.x();
    RememberedTop = form.y();
    return result == mrUebernehmen;
}

// The order matters: the combo boxes are children of the grid's viewport, and the data list needs
// its combo box. The backup has to be taken before UpdateButtons at the end, because that call
// already clears and rebuilds the items of the field.
TDlgFeldSInhalte::TDlgFeldSInhalte(TFeldSammel& field, TLayoutView* preview, QWidget* parent)
    : TModalForm(parent), FField(field), FPreview(preview)
{
    setObjectName(QStringLiteral("DlgFeldSInhalte"));
    setWindowTitle(QStringLiteral("Inhalte des Sammelfeldes:"));
    // Its context number is that of the text field dialog's first page; its own page is named.
    SetHelpKeyword(this, ContentsHelpPage);
    BuildControls();
    BuildLists();
    BuildMenu();
    FillDataList();
    auto backup = TFeldSammel::CreateEmpty(nullptr);
    // CreateEmpty hands out its object under another pointer type, so ownership is released there
    // and taken over by FBackup after the cast.
    FBackup.reset(static_cast<TFeldSammel*>(backup.release()));
    FBackup->Assign(field);
    FLoading = true;
    for (int i = 0; i < field.ItemCount(); ++i) {
        const TSammelInfo& info = field.Item(i);
        FRows.push_back({&info.DataID(), info.Code, info.ValueStyle, info.Caption, info.CaptionStyle, info.Separator,
                         info.MaxWidth});
    }
    FLoading = false;
    // A field without items gets the placeholder row, which leaves the grid disabled until a row
    // or a standard set is added.
    if (FRows.empty())
        SetPlaceholder();
    else {
        FGridEnabled = true;
        ShowAll();
    }
    // With real rows this prepares the data source list for the first cell. The window is not
    // visible yet, so CellChanged does not move the focus into that list.
    FSGInfos->setCurrentCell(0, 0);
    UpdateButtons();
}

TDlgFeldSInhalte::~TDlgFeldSInhalte() = default;

// --- Building --------------------------------------------------------------------------------------

void TDlgFeldSInhalte::BuildControls()
{
    auto* layout = new QHBoxLayout(this);
    FSGInfos = new QTableWidget(this);
    FSGInfos->setObjectName(QStringLiteral("SGInfos"));
    FSGInfos->setColumnCount(6);
    FSGInfos->setHorizontalHeaderLabels({QStringLiteral("Daten-Quelle"), QStringLiteral("D.-Attr."),
                                         QStringLiteral("Beschriftung"), QStringLiteral("B.-Attr."),
                                         QStringLiteral("Tr."), QStringLiteral("Max. Breite")});
    FSGInfos->horizontalHeader()->setObjectName(QStringLiteral("HCInfos"));
    // One pixel is taken off each width here, and the minimum size below must make the same
    // deduction to fit the columns exactly.
    for (int c = 0; c < 6; ++c)
        FSGInfos->setColumnWidth(c, ColumnWidths[c] - 1);
    FSGInfos->verticalHeader()->hide();
    FSGInfos->verticalHeader()->setDefaultSectionSize(22);
    FSGInfos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FSGInfos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FSGInfos->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the grid for the next control instead of stepping through the cells.
    FSGInfos->setTabKeyNavigation(false);
    FSGInfos->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the caption editor open as soon as its cell becomes current. The other columns stay
    // closed to it because ShowRow removes their editable flag.
    FSGInfos->setEditTriggers(QAbstractItemView::AllEditTriggers);
    FSGInfos->setItemDelegateForColumn(2, LiveCellDelegate(FSGInfos));
    FSGInfos->setItemDelegateForColumn(4, new TSeparatorDelegate(FSGInfos));
    FSGInfos->setContextMenuPolicy(Qt::CustomContextMenu);
    // The six columns side by side, with the scroll bar and the frame.
    int columns = 0;
    // The widths add up to 640, and less one pixel for each of the six columns 634 remain. Without
    // the room for scroll bar and frame the last column would be cut off, as the horizontal bar is
    // switched off.
    for (int width : ColumnWidths)
        columns += width - 1;
    FSGInfos->setMinimumSize(columns + FSGInfos->verticalScrollBar()->sizeHint().width() + 2 * FSGInfos->frameWidth(),
                             300);
    // Both objects are watched because mouse presses arrive at the viewport, while focus changes
    // arrive at the table itself.
    FSGInfos->viewport()->installEventFilter(this);
    FSGInfos->installEventFilter(this);
    layout->addWidget(FSGInfos, 1);
    connect(FSGInfos, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { CellChanged(row, column); });
    // Takes over typed captions. Filling cells also raises this signal, so FLoading keeps ShowRow
    // from writing back, and the column test drops the width texts set by WidthEntered.
    connect(FSGInfos, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (FLoading || item->column() != 2 || item->row() >= int(FRows.size()))
            return;
        FRows[size_t(item->row())].Caption = item->text();
        StoreInfos();
    });
    // The open combo box does not move with the cells by itself, so it is placed anew whenever the
    // grid scrolls.
    connect(FSGInfos->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceList(); });
    connect(FSGInfos->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceList(); });

    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    auto make = [this, buttons](QPushButton*& button, const char* name, const QString& caption) {
        button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        // Otherwise a focused button would become the default one, and Enter would trigger it
        // instead of "Übernehmen".
        button->setAutoDefault(false);
        buttons->addWidget(button);
    };
    make(FBtnInfoNeu, "BtnInfoNeu", QStringLiteral("Einzel-Info hinzufügen"));
    make(FBtnInfosLoeschen, "BtnInfosLoeschen", QStringLiteral("Markiertes Info entfernen"));
    make(FBtnInfosLeeren, "BtnInfosLeeren", QStringLiteral("Alle Infos entfernen"));
    buttons->addSpacing(12);
    make(FBtnInfosFilm, "BtnInfosFilm", QStringLiteral("Standard: Film-Infos"));
    make(FBtnInfosSerien, "BtnInfosSerien", QStringLiteral("Standard: Serien-Infos"));
    buttons->addStretch(1);
    make(FBtnVorschau, "BtnVorschau", QStringLiteral("Vorschau"));
    make(FBtnUebernehmen, "BtnUebernehmen", QStringLiteral("Übernehmen"));
    make(FBtnVerwerfen, "BtnVerwerfen", QStringLiteral("Verwerfen"));
    make(FBtnHilfe, "BtnHilfe", QStringLiteral("Hilfe"));
    FBtnUebernehmen->setDefault(true);
    FBtnVerwerfen->setProperty("Cancel", true);
    connect(FBtnInfoNeu, &QPushButton::clicked, this, [this] { AddInfo(); });
    connect(FBtnInfosLoeschen, &QPushButton::clicked, this, [this] { DeleteInfo(); });
    connect(FBtnInfosLeeren, &QPushButton::clicked, this, [this] { ClearInfos(); });
    connect(FBtnInfosFilm, &QPushButton::clicked, this, [this] { AddPreset(false); });
    connect(FBtnInfosSerien, &QPushButton::clicked, this, [this] { AddPreset(true); });
    // Redraws on demand. UpdateButtons enables this button only while automatic updating is off,
    // as StoreInfos redraws by itself otherwise.
    connect(FBtnVorschau, &QPushButton::clicked, this, [this] {
        if (FPreview)
            FPreview->InvalidateSheetRect(WholePreview);
    });
    connect(FBtnUebernehmen, &QPushButton::clicked, this, [this] { done(mrUebernehmen); });
    connect(FBtnVerwerfen, &QPushButton::clicked, this, [this] { done(mrVerwerfen); });
    connect(FBtnHilfe, &QPushButton::clicked, this, [] { ApplicationHelpKeyword(ContentsHelpPage); });
}

// Creates one combo box per kind of value, not per row; the attribute list even serves two
// columns. As children of the viewport they can be placed with cell rectangles without converting
// coordinates.
void TDlgFeldSInhalte::BuildLists()
{
    QWidget* viewport = FSGInfos->viewport();
    auto makeList = [this, viewport](const char* name) {
        auto* list = new TDataComboBox(viewport);
        list->setObjectName(QLatin1String(name));
        list->SetStyle(csDropDownList);
        list->hide();
        list->installEventFilter(this);
        connect(list, &QComboBox::activated, this, [this, list] { ListChosen(list); });
        return list;
    };
    FCBDatenQuelle = makeList("CBDatenQuelle");
    FCBAttr = makeList("CBAttr");
    for (int i = 0; i < StyleNames.size(); ++i)
        FCBAttr->AddItem(StyleNames[i], i);
    FCBTrenner = makeList("CBTrenner");
    // The entries are drawn by the handler below, because symbol separators need a different face
    // from the rest of the list.
    FCBTrenner->SetStyle(csOwnerDrawFixed);
    FCBTrenner->SetItemHeight(18);
    for (const QString& separator : Separators())
        FCBTrenner->AddItem(separator);
    FCBTrenner->OnDrawItem = [this](QObject*, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) {
        const bool selected = state & odSelected;
        canvas.fillRect(rect, selected ? palette().highlight() : palette().base());
        if (index >= 0)
            DrawSeparator(canvas, rect, FCBTrenner->ItemString(index), font(), 12,
                          selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text));
    };
    FCBBreite = new TMyComboBox(viewport);
    FCBBreite->setObjectName(QStringLiteral("CBBreite"));
    FCBBreite->SetStyle(csDropDown);
    FCBBreite->AddItem(Automatic);
    FCBBreite->hide();
    FCBBreite->installEventFilter(this);
    connect(FCBBreite, &QComboBox::activated, this, [this] { WidthEntered(FCBBreite->currentText()); });
    // Typing takes effect with each change of the text, without Enter. The two conditions keep out
    // texts set by CellChanged and changes while the box is hidden.
    connect(FCBBreite, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!FLoading && FCBBreite->isVisible())
            WidthEntered(text);
    });
}

void TDlgFeldSInhalte::BuildMenu()
{
    FPMDaten = new QMenu(this);
    FPMDaten->setObjectName(QStringLiteral("PMDaten"));
    auto item = [this](const char* name, const QString& caption, std::function<void()> action) {
        QAction* a = FPMDaten->addAction(caption, this, std::move(action));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    item("MI_InfoInsert", QStringLiteral("Einzel-Info einfügen"), [this] { InsertInfo(); });
    item("MI_InfoAppend", QStringLiteral("Einzel-Info hinzufügen"), [this] { AddInfo(); });
    FPMDaten->addSeparator();
    // Each command reads the current row when it is triggered, not when the menu is built. Targets
    // outside the list are refused by MoveRow.
    QAction* up = item("MI_InfoMoveUp", QStringLiteral("Info nach oben verschieben"),
                       [this] { MoveRow(FSGInfos->currentRow(), FSGInfos->currentRow() - 1); });
    QAction* down = item("MI_InfoMoveDown", QStringLiteral("Info nach unten verschieben"),
                         [this] { MoveRow(FSGInfos->currentRow(), FSGInfos->currentRow() + 1); });
    QAction* begin = item("MI_InfoBegin", QStringLiteral("Info an den Anfang schieben"),
                          [this] { MoveRow(FSGInfos->currentRow(), 0); });
    QAction* end = item("MI_InfoEnd", QStringLiteral("Info an das Ende schieben"),
                        [this] { MoveRow(FSGInfos->currentRow(), int(FRows.size()) - 1); });
    FPMDaten->addSeparator();
    item("MI_InfoDelete", QStringLiteral("Info entfernen"), [this] { DeleteInfo(); });
    // The state is worked out each time the menu opens. With a single row it is both first and
    // last, so all four move commands are disabled.
    connect(FPMDaten, &QMenu::aboutToShow, this, [this, up, down, begin, end] {
        const int row = FSGInfos->currentRow();
        const bool notFirst = row > 0;
        const bool notLast = row < int(FRows.size()) - 1;
        up->setEnabled(notFirst);
        begin->setEnabled(notFirst);
        down->setEnabled(notLast);
        end->setEnabled(notLast);
    });
    // The position arrives in viewport coordinates and is mapped from there. The event filter has
    // already made the clicked row current, so the commands act on the row under the mouse.
    connect(FSGInfos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { FPMDaten->popup(FSGInfos->viewport()->mapToGlobal(at)); });
}

// Fills the data source list, with the connected sources deciding part of its content. Text and
// entry pointer are sorted as a pair, so each item still carries its own entry, which CellChanged
// compares with and ListChosen reads back.
void TDlgFeldSInhalte::FillDataList()
{
    TStringList list;
    FillDataFieldList(list, dlRecording, false, true, DataSourceFlags.HomeVideoConnected(),
                      DataSourceFlags.ZBA1Connected || DataSourceFlags.ZBA2Connected);
    std::vector<std::pair<QString, const TDataID*>> items;
    for (int i = 0; i < list.Count(); ++i)
        items.emplace_back(list.Get(i), static_cast<const TDataID*>(list.GetObject(i)));
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    FCBDatenQuelle->ClearItems();
    for (const auto& [text, entry] : items)
        FCBDatenQuelle->AddItem(text, reinterpret_cast<qintptr>(entry));
}

// --- The grid ---------------------------------------------------------------------------------------

void TDlgFeldSInhalte::ShowRow(int row)
{
    // Writes one row of FRows into the grid. Widths are kept in tenths of a millimetre: 250 is
    // shown as "25 mm" and 0 as "Automatisch". A style number outside StyleNames falls back to the
    // first name.
    const TRow& r = FRows[size_t(row)];
    const QString width = r.MaxWidth > 0 ? QString::number(r.MaxWidth / 10) + QStringLiteral(" mm") : Automatic;
    const QString texts[6] = {r.Entry ? r.Entry->LongName : NoEntry,
                              StyleNames.value(r.ValueStyle, StyleNames[0]),
                              r.Caption,
                              StyleNames.value(r.CaptionStyle, StyleNames[0]),
                              r.Separator,
                              width};
    // The old flag is put back instead of simply cleared, because ShowAll calls this with loading
    // already set and must stay muted for the following rows.
    const bool was = FLoading;
    FLoading = true;
    for (int c = 0; c < 6; ++c) {
        // The table takes ownership of the new item and deletes the one it replaces, so pointers
        // to cells must not be kept across this call.
        auto* item = new QTableWidgetItem(texts[c]);
        if (c != 2)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        FSGInfos->setItem(row, c, item);
    }
    FLoading = was;
}

// Rebuilds the whole grid from FRows. Every command that adds, moves or removes rows calls it
// after changing the list, so that row numbers in both agree again.
void TDlgFeldSInhalte::ShowAll()
{
    const bool was = FLoading;
    FLoading = true;
    FSGInfos->setRowCount(int(FRows.size()));
    for (int r = 0; r < int(FRows.size()); ++r)
        ShowRow(r);
    FSGInfos->setEnabled(FGridEnabled);
    FLoading = was;
}

// Leaves one empty row for show and disables the grid. The row has no entry, so the next
// StoreInfos empties the field; callers follow up with UpdateButtons, which does that.
void TDlgFeldSInhalte::SetPlaceholder()
{
    HideLists();
    FRows.assign(1, TRow{});
    FGridEnabled = false;
    ShowAll();
    const bool was = FLoading;
    FLoading = true;
    FSGInfos->setCurrentCell(0, 0);
    FLoading = was;
}

// Besides the button states this also writes the rows to the field, so commands that end with it
// need no StoreInfos of their own.
void TDlgFeldSInhalte::UpdateButtons()
{
    FBtnInfosLoeschen->setEnabled(FGridEnabled);
    FBtnInfosLeeren->setEnabled(FGridEnabled);
    FBtnInfosSerien->setEnabled(DataSourceFlags.HomeVideoConnected());
    FBtnVorschau->setEnabled(!OptDlgAutoUpdate);
    StoreInfos();
}

// Replaces all items of the field instead of tracking single changes. Rows without a data source
// are left out, so positions may differ: of three rows with an empty one in the middle, the third
// becomes the second item.
void TDlgFeldSInhalte::StoreInfos()
{
    FField.ClearItems();
    for (const TRow& row : FRows)
        if (row.Entry) {
            TSammelInfo* info =
                FField.AddItem(row.Entry, row.ValueStyle, row.Caption, row.CaptionStyle, row.Separator, row.MaxWidth);
            // AddItem may return nothing, hence the check. A code held by the row is set over
            // whatever AddItem gave the item.
            if (info && row.Code)
                info->Code = row.Code;
        }
    if (OptDlgAutoUpdate)
        Redraw();
}

void TDlgFeldSInhalte::Redraw()
{
    if (FPreview)
        FPreview->InvalidateSheetRect(WholePreview);
}

// Calls CellChanged itself because the grid sends no signal when the cell is already the current
// one, for example after inserting a row at the current position. If the signal does come, the
// second run merely repeats the setup.
void TDlgFeldSInhalte::SelectCell(int row, int column)
{
    FSGInfos->setCurrentCell(row, column);
    CellChanged(row, column);
}

// Chooses the combo box for the column and loads it with the row's value. The old box is hidden
// before the checks, so none stays open over a caption cell, a disabled grid or no cell at all.
void TDlgFeldSInhalte::CellChanged(int row, int column)
{
    HideLists();
    if (FLoading || !FGridEnabled || row < 0 || row >= int(FRows.size()) || column == 2 || column < 0)
        return;
    const TRow& r = FRows[size_t(row)];
    // Setting item indexes and edit text would otherwise be taken for user input and stored. The
    // check above guarantees the flag was clear, so it may simply be cleared afterwards.
    FLoading = true;
    switch (column) {
    case 0: {
        FOpenList = FCBDatenQuelle;
        int index = -1;
        for (int i = 0; i < FCBDatenQuelle->ItemCount(); ++i)
            if (FCBDatenQuelle->ItemObject(i) == reinterpret_cast<qintptr>(r.Entry))
                index = i;
        FCBDatenQuelle->SetItemIndex(index);
        break;
    }
    case 1:
    case 3:
        FOpenList = FCBAttr;
        FCBAttr->SetItemIndex(column == 1 ? r.ValueStyle : r.CaptionStyle);
        break;
    case 4:
        FOpenList = FCBTrenner;
        // A separator that is not in the list gives -1, which leaves the box without a selection
        // and the row's value untouched.
        FCBTrenner->SetItemIndex(Separators().indexOf(r.Separator));
        break;
    default:
        FOpenList = FCBBreite;
        // The edit field gets the bare number, such as "25" for 250, because WidthEntered adds the
        // unit to the cell and expects a whole number.
        if (r.MaxWidth > 0) {
            FCBBreite->SetItemIndex(-1);
            FCBBreite->setEditText(QString::number(r.MaxWidth / 10));
        } else
            FCBBreite->SetItemIndex(0);
        break;
    }
    FLoading = false;
    PlaceList();
    // PlaceList may have hidden the box, and before the window is shown it is not visible either;
    // in both cases the focus stays where it is.
    if (FOpenList->isVisible())
        FOpenList->setFocus();
}

// Lays the open box over the current cell, or hides it when the centre of the cell is outside the
// visible area. FOpenList stays set while hidden, so scrolling back brings the box up again.
void TDlgFeldSInhalte::PlaceList()
{
    if (!FOpenList)
        return;
    QTableWidgetItem* item = FSGInfos->item(FSGInfos->currentRow(), FSGInfos->currentColumn());
    const QRect cell = item ? FSGInfos->visualItemRect(item) : QRect();
    if (cell.isEmpty() || !FSGInfos->viewport()->rect().contains(cell.center())) {
        FOpenList->hide();
        return;
    }
    // Inside the grid lines.
    FOpenList->setGeometry(cell.adjusted(0, 0, -1, -1));
    FOpenList->show();
    FOpenList->raise();
}

void TDlgFeldSInhalte::HideLists()
{
    for (QWidget* list : {static_cast<QWidget*>(FCBDatenQuelle), static_cast<QWidget*>(FCBAttr),
                          static_cast<QWidget*>(FCBTrenner), static_cast<QWidget*>(FCBBreite)}) {
        // A focused widget that is hidden passes the focus on, and the grid would take it as a
        // step to its next cell: the grid gets it first.
        if (list->hasFocus() || list->isAncestorOf(QApplication::focusWidget()))
            FSGInfos->setFocus(Qt::OtherFocusReason);
        list->hide();
    }
    // Cleared last and, unlike a mere hide, this ends the editing of the cell: PlaceList does
    // nothing until CellChanged picks a box again.
    FOpenList = nullptr;
}

// Moves the chosen item into the current row, shows that row and stores the list. An index below 0
// means nothing was chosen and leaves the row alone.
void TDlgFeldSInhalte::ListChosen(TMyComboBox* list)
{
    const int row = FSGInfos->currentRow();
    const int column = FSGInfos->currentColumn();
    if (FLoading || row < 0 || row >= int(FRows.size()) || list->ItemIndex() < 0)
        return;
    TRow& r = FRows[size_t(row)];
    if (list == FCBDatenQuelle) {
        // The item holds the entry pointer as a number, put there by FillDataList. The code is
        // renewed together with the entry, since StoreInfos would otherwise set the old code on
        // the new item.
        r.Entry = reinterpret_cast<const TDataID*>(list->ItemObject(list->ItemIndex()));
        r.Code = r.Entry ? r.Entry->Code : 0;
    } else if (list == FCBAttr)
        (column == 1 ? r.ValueStyle : r.CaptionStyle) = list->ItemIndex();
    else if (list == FCBTrenner)
        r.Separator = list->ItemString(list->ItemIndex());
    ShowRow(row);
    StoreInfos();
}

// Reached from the drop-down choice as well as from each keystroke. "25" is stored as 250, and
// text that is not a whole number is stored as 0, which stands for the automatic width.
void TDlgFeldSInhalte::WidthEntered(const QString& text)
{
    const int row = FSGInfos->currentRow();
    if (row < 0 || row >= int(FRows.size()))
        return;
    TRow& r = FRows[size_t(row)];
    QTableWidgetItem* cell = FSGInfos->item(row, 5);
    if (text == Automatic) {
        r.MaxWidth = 0;
        cell->setText(Automatic);
    } else {
        bool whole = false;
        const int millimetres = text.trimmed().toInt(&whole);
        r.MaxWidth = whole ? millimetres * 10 : 0;
        // The cell is changed directly instead of through ShowRow, so the text follows what is
        // being typed and the combo box is left as it is.
        cell->setText(text + QStringLiteral(" mm"));
    }
    StoreInfos();
}

bool TDlgFeldSInhalte::eventFilter(QObject* watched, QEvent* event)
{
    // A right click makes its row current and keeps the column, so that the context menu acts on
    // the clicked row. The event is passed on afterwards.
    if (watched == FSGInfos->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const int row = FSGInfos->rowAt(mouse->position().toPoint().y());
            if (row >= 0)
                FSGInfos->setCurrentCell(row, std::max(FSGInfos->currentColumn(), 0));
        }
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* now = QApplication::focusWidget();
        // The editable width box gives the focus to its inner edit field, so children of the open
        // box count as the box itself.
        const bool toList = now && FOpenList && (now == FOpenList || FOpenList->isAncestorOf(now));
        // Hides the box when the focus leaves both grid and box. Popups are excepted, because
        // opening the drop-down list takes the focus too and would otherwise close the box at
        // once.
        if (reason != Qt::PopupFocusReason && !toList && FOpenList && now != FSGInfos
            && (watched == FSGInfos || watched == FOpenList))
            FOpenList->hide();
    }
    return TModalForm::eventFilter(watched, event);
}

// --- Commands ----------------------------------------------------------------------------------------

void TDlgFeldSInhalte::AddInfo()
{
    // With real rows a blank one is appended, while the placeholder is replaced by a blank row and
    // the grid enabled. The new row reaches the field once a data source is chosen for it.
    if (FGridEnabled)
        FRows.emplace_back();
    else {
        FRows.assign(1, TRow{});
        FGridEnabled = true;
    }
    // The cells must exist before scrolling to them, and the grid must be enabled before
    // SelectCell opens the data source list.
    ShowAll();
    const int last = int(FRows.size()) - 1;
    FSGInfos->scrollToItem(FSGInfos->item(last, 0));
    SelectCell(last, 0);
    UpdateButtons();
}

void TDlgFeldSInhalte::InsertInfo()
{
    if (!FGridEnabled) {
        AddInfo();
        return;
    }
    // The new row goes in front of the current one. Without a current row the index is -1 and is
    // raised to 0, so the row is put at the start.
    const int row = std::clamp(FSGInfos->currentRow(), 0, int(FRows.size()) - 1);
    FRows.insert(FRows.begin() + row, TRow{});
    ShowAll();
    SelectCell(row, 0);
    UpdateButtons();
}

// The target is the position after the move. With rows A, B, C, D a move from 0 to 2 first leaves
// B, C, D and then gives B, C, A, D. The row is copied beforehand because erasing destroys it.
void TDlgFeldSInhalte::MoveRow(int from, int to)
{
    const int count = int(FRows.size());
    if (!FGridEnabled || from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    const TRow moved = FRows[size_t(from)];
    FRows.erase(FRows.begin() + from);
    FRows.insert(FRows.begin() + to, moved);
    HideLists();
    ShowAll();
    // Makes the moved row current without opening a combo box over it, so that it can be moved
    // again right away. The number of rows is unchanged, so the button states need no update.
    FLoading = true;
    FSGInfos->setCurrentCell(to, FSGInfos->currentColumn() < 0 ? 0 : FSGInfos->currentColumn());
    FLoading = false;
    StoreInfos();
}

// Asks first, quoting the text of the current cell in whichever column it is. Removing the last
// remaining row brings back the placeholder, so FRows does not become empty.
void TDlgFeldSInhalte::DeleteInfo()
{
    const int row = FSGInfos->currentRow();
    if (!FGridEnabled || row < 0 || row >= int(FRows.size()))
        return;
    QTableWidgetItem* cell = FSGInfos->currentItem();
    const int answer = ExtMessage(this, QStringLiteral("Entfernen?"), mtConfirmation,
                                  {QStringLiteral("Soll das markierte Einzel-Info"), QStringLiteral("\"%s\""),
                                   QStringLiteral("wirklich entfernt werden?")},
                                  {mbYes, mbNo}, {cell ? cell->text() : QString()});
    if (answer != mrYes)
        return;
    if (FRows.size() == 1)
        SetPlaceholder();
    else {
        HideLists();
        FRows.erase(FRows.begin() + row);
        ShowAll();
        FLoading = true;
        // The row that moves up becomes current, or the new last one when the end was removed:
        // after deleting row 2 of 0 to 2, min(2, 1) gives 1.
        FSGInfos->setCurrentCell(std::min(row, int(FRows.size()) - 1), 0);
        FLoading = false;
    }
    UpdateButtons();
}

void TDlgFeldSInhalte::ClearInfos()
{
    const int answer = ExtMessage(this, QStringLiteral("Leeren?"), mtConfirmation,
                                  {QStringLiteral("Sollen wirklich alle in der Liste vorhandenen"),
                                   QStringLiteral("Einzel-Infos entfernt werden?")},
                                  {mbYes, mbNo});
    if (answer != mrYes)
        return;
    // The placeholder replaces all rows, and the UpdateButtons call after it empties the field and
    // disables the delete buttons.
    SetPlaceholder();
    UpdateButtons();
}

// Adds the standard rows behind the existing ones. Only the placeholder is removed first, since it
// would otherwise remain as an empty row at the top.
void TDlgFeldSInhalte::AddPreset(bool series)
{
    if (!FGridEnabled)
        FRows.clear();
    AppendPresetRows(series);
    FGridEnabled = true;
    HideLists();
    ShowAll();
    UpdateButtons();
}

// Collects the set in order: seven common rows, then five for series or four for films, then the
// symbols. Turning codes into entries is left to the final loop, so the tables above it hold plain
// values.
void TDlgFeldSInhalte::AppendPresetRows(bool series)
{
    const QString para = Cp(0xB6);
    const QString blank = QStringLiteral(" ");
    const QString semi = QStringLiteral(";");
    std::vector<TPresetRow> rows = {
        {0xF201, para, "", 0, 0},      {0xF302, para, "O: ", 2, 3}, {0xF305, blank, "", 0, 0}, {0xF306, semi, "", 0, 0},
        {0xF307, semi, "Min: ", 0, 0}, {0xF308, semi, "", 0, 0},    {0xF304, para, "", 0, 0},
    };
    if (series) {
        rows.insert(rows.end(),
                    {{0xF311, semi, "R: ", 2, 0},
                     {0xF314, para, "S: ", 2, 0},
                     {0xF315, para, "G: ", 2, 0},
                     {0xF30A, QStringLiteral(","), "Staffel: ", 0, 0},
                     {0xF30B, blank, "Folge: ", 0, 0}});
    } else {
        rows.insert(rows.end(),
                    {{0xF311, semi, "R: ", 2, 0},
                     {0xF312, para, "M: ", 2, 0},
                     {0xF313, para, "D: ", 2, 0},
                     {0xF309, semi, "FSK: ", 2, 0}});
    }
    // Symbol rows: the built-in ones always, the user's options when the catalogue holds them.
    auto symbols = [&](std::initializer_list<int> fixed, std::initializer_list<int> extra) {
        for (int code : fixed)
            rows.push_back({code, blank, "", 0, 0});
        // The lookup result is read without a null check, so it is expected to return an entry for
        // unknown codes too; comparing the code tells whether it is the one asked for.
        for (int code : extra)
            if (FindDataIDByCode(code)->Code == code)
                rows.push_back({code, blank, "", 0, 0});
    };
    symbols({0xF212, 0xF214, 0xF216}, {0xF218, 0xF21A, 0xF21C, 0xF241, 0xF243, 0xF245, 0xF247});
    symbols({0xF222, 0xF224, 0xF226},
            {0xF228, 0xF22A, 0xF22C, 0xF251, 0xF253, 0xF255, 0xF257, 0xF261, 0xF263, 0xF265, 0xF267});
    for (const TPresetRow& p : rows) {
        const TDataID* entry = FindDataIDByCode(p.Code);
        // The code is taken from the entry found, so that row and entry agree, and the width of 0
        // leaves each new row on "Automatisch".
        FRows.push_back(
            {entry, entry->Code, p.ValueStyle, QString::fromUtf8(p.Caption), p.CaptionStyle, p.Separator, 0});
    }
}
