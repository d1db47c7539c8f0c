// The page "Spalten" of the table dialog: the column grid, the column buttons and the editor of
// the shown column.
#include "dialogs/tables/DlgFeldTabelle.h"

#include "base/Basics.h"
#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/DlgColors.h"
#include "controls/FraSchrift.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "controls/ZanScrollBox.h"
#include "base/Zentral.h"
#include "datasources/TWK_Zentral.h"
#include "dialogs/common/FraFuellung3.h"
#include "dialogs/tables/TableDialogTools.h"
#include "drawing/ColorStuff.h"
#include "drawing/FontLists.h"
#include "drawing/Fuellungen.h"
#include "fields/tables/TWK_FeldTabelle.h"
#include "platform/vcl/Classes.h"
#include "text/FontInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used twice, as the text of the list entry and as the text the owner-draw handler paints, so both
// stay in step.
const QString MoreColours = QStringLiteral("Weitere Farben ...");
// Item object of the entry that opens the colour dialog. The other entries hold a TColor there, so
// compare with this value before treating an item object as a colour.
constexpr qintptr MoreColoursObject = -1;
// Items 0 to 15 of a colour list are the standard colours. Item 16 is either the one extra colour
// or "Weitere Farben ..."; ShowFontColor relies on this layout.
constexpr int StandardColourCount = 16;

// The style list entry for the bits as the font frame selects it, but none where the family
// offers no such entry (the font frame falls back to the first).
void SelectStyleEntry(TDataComboBox& list, int bits)
{
    // A true result means the bits had no entry of their own, so the substitute selection is taken
    // back. SelectedStyleBits then reads 0 from this list.
    if (SelectFontStyleEntry(list, bits))
        list.SetItemIndex(-1);
}

// Reads the style from the entry's object, not from its text, and keeps the two lowest bits: an
// object of 3 gives 3, no selection gives 0.
int SelectedStyleBits(const TDataComboBox& list)
{
    return list.ItemIndex() >= 0 ? int(list.ItemObject(list.ItemIndex())) & 3 : 0;
}

void FillStyleList(TDataComboBox& list, const QString& family)
{
    // Each style name comes with its bits stored in the string list's object pointer. They are
    // turned back into a number and become the item object that SelectedStyleBits reads. Refilling
    // replaces all entries, so a caller has to select one again afterwards.
    TStringList styles;
    ListFontStyles(family, styles);
    list.ClearItems();
    for (int i = 0; i < styles.Count(); ++i)
        list.AddItem(styles.Get(i), qintptr(reinterpret_cast<std::intptr_t>(styles.GetObject(i))));
}

// The owner-drawn colour list: 16 standard colours, maybe an extra colour, "Weitere Farben ...".
void BuildColourList(TDataComboBox* list)
{
    list->SetStyle(csOwnerDrawFixed);
    list->SetItemHeight(18);
    list->setMinimumWidth(150);
    // The colour table is read from index 1, so list item 0 shows StdColors[1] and item 15 shows
    // StdColors[16].
    for (int i = 1; i <= StandardColourCount; ++i)
        list->AddItem(StdColors[size_t(i)].Name.toString(), qintptr(StdColors[size_t(i)].Color));
    list->AddItem(MoreColours, MoreColoursObject);
    // The handler captures the raw list pointer. It is stored in that same list, so it does not
    // outlive what it points to.
    list->OnDrawItem = [list](QObject*, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) {
        const bool enabled = list->isEnabled();
        const bool selected = state & odSelected;
        canvas.fillRect(rect, selected && enabled ? list->palette().highlight() : list->palette().base());
        // A negative index means there is no item to paint, and asking the list for its object or
        // text would make no sense. The background is already filled by then.
        if (index < 0)
            return;
        const QColor text = !enabled ? list->palette().color(QPalette::Disabled, QPalette::Text)
            : selected               ? list->palette().color(QPalette::HighlightedText)
                                     : list->palette().color(QPalette::Text);
        canvas.setPen(text);
        const qintptr object = list->ItemObject(index);
        // This entry has to be handled before the swatch is drawn, as its object is a marker and
        // not a colour.
        if (object == MoreColoursObject) {
            canvas.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                            MoreColours);
            return;
        }
        // With the item height of 18 the swatch is 18 wide and 14 high. It ends at 20 pixels from
        // the left, and the text starts at 24.
        const QRect swatch(rect.left() + 2, rect.top() + 2, 18, rect.height() - 4);
        // A disabled list shows a hatched box in the text colour instead of the real colour, so
        // the value does not look as if it were in effect.
        if (enabled)
            canvas.fillRect(swatch, QColor::fromRgba(ColorToARGB(TColor(object))));
        else
            canvas.fillRect(swatch, QBrush(text, Qt::BDiagPattern));
        // QPainter draws a rectangle's outline one pixel beyond its width and height, so the frame
        // is shrunk by one to stay on the swatch.
        canvas.drawRect(swatch.adjusted(0, 0, -1, -1));
        canvas.drawText(rect.adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        list->ItemString(index));
    };
}

} // namespace

// --- Building ---------------------------------------------------------------------------------------

void TDlgFeldTabelle::BuildColumnsPage()
{
    TCheckTabSheet* page = AddPage("TSSpalten", QStringLiteral("Spalten"), 181);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    // The grid has a single row that holds the column titles. Its horizontal header holds the
    // running numbers and is what the user drags to reorder.
    FSGSpalten = new QTableWidget(1, 1, page);
    FSGSpalten->setObjectName(QStringLiteral("SGSpalten"));
    FSGSpalten->verticalHeader()->hide();
    FSGSpalten->horizontalHeader()->setSectionsMovable(true);
    FSGSpalten->horizontalHeader()->setDefaultSectionSize(70);
    FSGSpalten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FSGSpalten->setSelectionMode(QAbstractItemView::SingleSelection);
    FSGSpalten->setSelectionBehavior(QAbstractItemView::SelectColumns);
    FSGSpalten->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FSGSpalten->setFixedHeight(64);
    top->addWidget(FSGSpalten, 1);
    // Rebuilding the grid and LoadColumn itself also change the current cell. The loading flag
    // keeps those changes from loading a column again, and the test for -1 covers a grid without a
    // current cell.
    connect(FSGSpalten, &QTableWidget::currentCellChanged, this, [this](int, int column) {
        if (!FColumnLoading.IsSet() && column >= 0 && column != FColumnIndex)
            LoadColumn(column);
    });
    // Dragging changes just the header's visual order, while the grid's columns stand for table
    // columns by logical index. The drag is therefore undone and repeated on the table: a drag
    // from 0 to 2 moves the section back from 2 to 0 and then calls ColumnMoved(0, 2).
    connect(FSGSpalten->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int oldVisual, int newVisual) {
                // The grid shows the table's order again; the table column moves.
                QHeaderView* header = FSGSpalten->horizontalHeader();
                {
                    // Without the blocker, moving the section back would emit sectionMoved again
                    // and run this handler a second time.
                    const QSignalBlocker blocker(header);
                    header->moveSection(newVisual, oldVisual);
                }
                ColumnMoved(oldVisual, newVisual);
            });
    auto* buttons = new QVBoxLayout;
    auto button = [this, page, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(QLatin1String(name));
        // In a QDialog push buttons are auto-default, so Enter could otherwise trigger a column
        // command while the user is typing.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    FBtnSpHinzufuegen = button("BtnSpHinzufuegen", QStringLiteral("Spalte hinzufügen"));
    FBtnSpEinfuegen = button("BtnSpEinfuegen", QStringLiteral("Spalte einfügen"));
    FBtnSpEntfernen = button("BtnSpEntfernen", QStringLiteral("Spalte entfernen"));
    top->addLayout(buttons);
    layout->addLayout(top);
    connect(FBtnSpHinzufuegen, &QPushButton::clicked, this, [this] { AddColumnClick(); });
    connect(FBtnSpEinfuegen, &QPushButton::clicked, this, [this] { InsertColumnClick(); });
    connect(FBtnSpEntfernen, &QPushButton::clicked, this, [this] { DeleteColumnClick(); });

    FGBSpalte = new TZanGroupBox(QStringLiteral("Spalte 1"), page);
    FGBSpalte->setObjectName(QStringLiteral("GBSpalte"));
    auto* boxLayout = new QVBoxLayout(FGBSpalte);
    FSBSpalte = new TZanScrollBox(FGBSpalte);
    FSBSpalte->setObjectName(QStringLiteral("SBSpalte"));
    FSBSpalte->setWidgetResizable(true);
    // The editor has no parent at first; the scroll box takes ownership in setWidget. It is filled
    // before that call because a scroll area does not show a widget properly whose layout is added
    // later.
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("PnSpalte"));
    BuildColumnEditor(editor);
    FSBSpalte->setWidget(editor);
    FSBSpalte->setMinimumHeight(320);
    boxLayout->addWidget(FSBSpalte);
    layout->addWidget(FGBSpalte, 1);
    // A finished change of a bound control goes the same way as a change in the font blocks.
    // OnEditing merely marks the dialog as modified and does not start a live update.
    FColumnBinder.OnChange = [this] { ColumnChanged(); };
    FColumnBinder.OnEditing = [this] { SetModified(true); };
}

void TDlgFeldTabelle::BuildColumnEditor(QWidget* box)
{
    // The editor is built once and reused for whichever column is shown. Title, source and most
    // font controls are wired by hand and check FColumnLoading; the others go through
    // FColumnBinder. The binder's getters use Column() without a null test, so the binder may be
    // loaded only while a column exists, which LoadColumn ensures.
    auto* layout = new QVBoxLayout(box);
    auto* titleRows = new QWidget(box);
    auto* grid = new QGridLayout(titleRows);
    grid->addWidget(new QLabel(QStringLiteral("Überschrift:"), titleRows), 0, 0);
    FEdtTitel = new QLineEdit(titleRows);
    FEdtTitel->setObjectName(QStringLiteral("EdtTitel"));
    grid->addWidget(FEdtTitel, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Quelle:"), titleRows), 1, 0);
    FCBQuelle = new TDataComboBox(titleRows);
    FCBQuelle->setObjectName(QStringLiteral("CBQuelle"));
    FCBQuelle->SetStyle(csDropDownList);
    FCBQuelle->setMinimumWidth(260);
    grid->addWidget(FCBQuelle, 1, 1);
    layout->addWidget(titleRows);
    // textEdited reports typing by the user but not setText, so showing another column does not
    // write its title back.
    connect(FEdtTitel, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (FColumnLoading.IsSet() || !Column())
            return;
        Column()->Title = text;
        // The grid shows a copy of the title, which has to follow each keystroke because the grid
        // is not rebuilt here.
        if (QTableWidgetItem* item = FSGSpalten->item(0, FColumnIndex))
            item->setText(text);
        // Title edits set this flag just as adding, inserting, deleting and moving a column do.
        FColumnsChanged = true;
        ChangedLive();
    });
    connect(FCBQuelle, &TMyComboBox::OnChange, this, [this] {
        if (FColumnLoading.IsSet() || !Column() || FCBQuelle->ItemIndex() < 0)
            return;
        // The item object is the TDataID pointer put there by FillSourceList. An entry without one
        // stores the code -1.
        const auto* entry = reinterpret_cast<const TDataID*>(FCBQuelle->ItemObject(FCBQuelle->ItemIndex()));
        Column()->DataCode = entry ? entry->Code : -1;
        ChangedLive();
    });

    auto* head = new TZanGroupBox(QStringLiteral("Spaltenkopf:"), box);
    head->setObjectName(QStringLiteral("GBSpaltenkopf"));
    SetHelpContext(head, 183);
    BuildFontBlock(FHead, head, true);
    layout->addWidget(head);
    auto* cells = new TZanGroupBox(QStringLiteral("Inhalte:"), box);
    cells->setObjectName(QStringLiteral("GBInhalte"));
    SetHelpContext(cells, 184);
    BuildFontBlock(FCells, cells, false);
    layout->addWidget(cells);

    auto* width = new TZanGroupBox(QStringLiteral("Breite:"), box);
    width->setObjectName(QStringLiteral("GBBreite"));
    SetHelpContext(width, 182);
    auto* widthLayout = new QGridLayout(width);
    const char* radioNames[3] = {"RBBreiteFest", "RBBreiteRelativ", "RBBreiteAuto"};
    const char* radioCaptions[3] = {"fest:", "relativ:", "automatisch:"};
    const char* panelNames[3] = {"PnBreiteFest", "PnBreiteRelativ", "PnBreiteAuto"};
    // The loop index is also the stored WidthMode: 0 fixed, 1 relative, 2 automatic. Radio button,
    // panel and grid row of a mode share that index.
    for (int mode = 0; mode < 3; ++mode) {
        auto* radio = new TMyRadioButton(QString::fromUtf8(radioCaptions[mode]), width);
        radio->setObjectName(QLatin1String(radioNames[mode]));
        widthLayout->addWidget(radio, mode, 0);
        FWidthRadios.push_back(radio);
        FPnBreite[mode] = PlainPanel(width, panelNames[mode]);
        widthLayout->addWidget(FPnBreite[mode], mode, 1);
        connect(radio, &TMyRadioButton::OnClick, this, [this, mode] {
            // The panels are updated in the same step as the mode, so that just the input
            // belonging to the new mode can be edited.
            FColumnBinder.Write([&] {
                Column()->WidthMode = std::uint8_t(mode);
                UpdateWidthPanels();
            });
        });
    }
    // The radio buttons are not made by a page builder, so they need their own load step to follow
    // the shown column.
    FColumnBinder.AddLoad([this] {
        for (int mode = 0; mode < 3; ++mode)
            SetRadioChecked(FWidthRadios[size_t(mode)], Column()->WidthMode == mode);
        UpdateWidthPanels();
    });
    // Fixed and maximum width are kept in tenths of a millimetre and edited in millimetres: a
    // stored 255 is shown as 25.5. The relative width is a plain percentage and is not scaled.
    TPageBuilder fixed(FColumnBinder, FPnBreite[0]);
    FFIBreiteFest = fixed.Float(
        {"FIBreiteFest", QString(), QStringLiteral("mm"), 1.0, 100.0, 1, 1},
        [this] { return Column()->FixedWidth / 10.0; }, [this](double mm) { Column()->FixedWidth = TenthsOf(mm); });
    TPageBuilder relative(FColumnBinder, FPnBreite[1]);
    FFIBreiteRelativ = relative.Float(
        {"FIBreiteRelativ", QString(), QStringLiteral("in % der Feldbreite; 0 = Rest"), 0.0, 100.0, 1, 1},
        [this] { return double(Column()->RelativeWidth); },
        [this](double percent) { Column()->RelativeWidth = float(percent); });
    TPageBuilder maximum(FColumnBinder, FPnBreite[2]);
    FFIBreiteMax = maximum.Float(
        {"FIBreiteMax", QString(), QStringLiteral("mm (maximale Breite)"), 1.0, 200.0, 1, 1},
        [this] { return Column()->MaxWidth / 10.0; }, [this](double mm) { Column()->MaxWidth = TenthsOf(mm); });
    layout->addWidget(width);

    auto* wrapRow = new QWidget(box);
    TPageBuilder wrap(FColumnBinder, wrapRow);
    FCBSpWordBreak = wrap.Check(
        "CBSpWordBreak", QStringLiteral("Zu langer Text auf mehrere Zeilen umbrechen"),
        [this] { return Column()->WordWrap; }, [this](bool on) { Column()->WordWrap = on; });
    layout->addWidget(wrapRow);

    auto* fill = new TZanGroupBox(QStringLiteral("Füllung:"), box);
    fill->setObjectName(QStringLiteral("GBFuellung"));
    SetHelpContext(fill, 185);
    auto* fillLayout = new QVBoxLayout(fill);
    auto* fillRows = new QWidget(fill);
    TPageBuilder fillMode(FColumnBinder, fillRows);
    // The radio values 1 and 0 stand for the bool FillWholeColumn, which is why both lambdas
    // convert.
    FFillRadios = fillMode.Radios(
        QString(),
        {{"RBFueKomplett", QStringLiteral("Komplette Spalte füllen"), 1},
         {"RBFueEinzeln", QStringLiteral("Jede Zelle einzeln füllen"), 0}},
        [this] { return Column()->FillWholeColumn ? 1 : 0; },
        [this](int value) { Column()->FillWholeColumn = value == 1; });
    FCBFueAuchSpK = fillMode.Check(
        "CBFueAuchSpK", QStringLiteral("Auch Spaltenkopf"), [this] { return Column()->FillIncludesHead; },
        [this](bool on) { Column()->FillIncludesHead = on; });
    fillLayout->addWidget(fillRows);
    FFraSpaFuellung = new TFraFuellung3(fill);
    FFraSpaFuellung->setObjectName(QStringLiteral("FraSpaFuellung"));
    FFraSpaFuellung->setFixedHeight(110);
    // Nothing is written back here: LoadColumn gives the frame the address of the column's own
    // fill, and the change just has to be announced.
    FFraSpaFuellung->OnFillChange = [this](TFraFuellung3*) { ChangedLive(); };
    fillLayout->addWidget(FFraSpaFuellung);
    layout->addWidget(fill);
    layout->addStretch(1);
}

void TDlgFeldTabelle::BuildFontBlock(TFontBlock& block, QWidget* parent, bool head)
{
    // One routine builds both blocks. Head decides which font and alignment fields of the column a
    // block works on. The handlers below keep a reference to the block, so it has to live as long
    // as the controls; FHead and FCells do as members of the dialog.
    block.Head = head;
    const QString prefix = head ? QStringLiteral("SpK") : QStringLiteral("Inh");
    // Puts the block's prefix between kind and rest, so "CB" and "Art" become "CBSpKArt" for the
    // head and "CBInhArt" for the cells.
    auto name = [&prefix](const char* kind, const char* what) {
        return QString::fromLatin1(kind) + prefix + QString::fromLatin1(what);
    };
    auto* grid = new QGridLayout(parent);
    auto check = [&](const char* what, const QString& caption, int row) {
        auto* box = new TMyCheckBox(caption, parent);
        box->setObjectName(name("CB", what));
        grid->addWidget(box, row, 0);
        return box;
    };
    block.NameSet = check("Art", QStringLiteral("Art:"), 0);
    block.Name = new TDataComboBox(parent);
    // The cell block's name list is spelt so in the form.
    block.Name->setObjectName(head ? QStringLiteral("CoBSpKArt") : QStringLiteral("CobInhArt"));
    block.Name->SetStyle(csDropDownList);
    block.Name->setMaxVisibleItems(12);
    for (const QString& family : GetFontList())
        block.Name->AddItem(family);
    grid->addWidget(block.Name, 0, 1, 1, 2);
    block.StyleSet = check("Style", QStringLiteral("Schnitt:"), 1);
    block.Style = new TDataComboBox(parent);
    block.Style->setObjectName(name("CoB", "Style"));
    block.Style->SetStyle(csDropDownList);
    grid->addWidget(block.Style, 1, 1, 1, 2);
    block.SizeSet = check("Groesse", QStringLiteral("Größe:"), 2);
    auto* sizeHolder = new QWidget(parent);
    TPageBuilder size(FColumnBinder, sizeHolder);
    // The lambdas outlive this call, so they keep a pointer to the block and ask BlockFont anew
    // each time. That way they reach the font of the column shown at that moment and never hold on
    // to an old one.
    TFontBlock* self = &block;
    block.Size = size.Float(
        {head ? "FISpKGroesse" : "FIInhGroesse", QString(), QStringLiteral("pt"), 4.0, 72.0, 1, 1},
        [this, self] { return double(BlockFont(*self).Size); },
        [this, self](double points) { BlockFont(*self).Size = float(points); });
    grid->addWidget(sizeHolder, 2, 1, 1, 2);
    block.ColorSet = check("Farbe", QStringLiteral("Farbe:"), 3);
    block.Color = new TDataComboBox(parent);
    block.Color->setObjectName(name("CoB", "Farbe"));
    BuildColourList(block.Color);
    grid->addWidget(block.Color, 3, 1, 1, 2);

    // Appends the buttons to out in display order. The wiring below and LoadFontBlock address them
    // by that position.
    auto radios = [&](const QString& caption, const std::vector<std::pair<const char*, QString>>& buttons, int row,
                      std::vector<TMyRadioButton*>& out) {
        grid->addWidget(new QLabel(caption, parent), row, 0);
        auto* holder = new QWidget(parent);
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        for (const auto& [what, text] : buttons) {
            auto* radio = new TMyRadioButton(text, holder);
            radio->setObjectName(name("RB", what));
            line->addWidget(radio);
            out.push_back(radio);
        }
        grid->addWidget(holder, row, 1, 1, 2);
    };
    radios(QStringLiteral("Horz. Ausrichtung:"),
           {{"Links", QStringLiteral("linksbündig")},
            {"Zentriert", QStringLiteral("zentriert")},
            {"Rechts", QStringLiteral("rechtsbündig")}},
           4, block.HAlign);
    radios(QStringLiteral("Vert. Ausrichtung:"),
           {{"Oben", QStringLiteral("oben")}, {"Mittig", QStringLiteral("mittig")}, {"Unten", QStringLiteral("unten")}},
           5, block.VAlign);

    // Wiring.
    for (int which = 0; which < 4; ++which) {
        // The order name, style, size, colour is shared with the arrays in SetBlockFlag and
        // LoadFontBlock. Changing it in one place would make a check box switch the wrong
        // attribute.
        TMyCheckBox* box = which == 0 ? block.NameSet
            : which == 1              ? block.StyleSet
            : which == 2              ? block.SizeSet
                                      : block.ColorSet;
        connect(box, &TMyCheckBox::OnClick, this,
                [this, &block, which, box] { SetBlockFlag(block, which, box->Checked()); });
    }
    connect(block.Name, &TMyComboBox::OnChange, this, [this, &block] { FontNameChosen(block); });
    connect(block.Style, &TMyComboBox::OnChange, this, [this, &block] { FontStyleChosen(block); });
    connect(block.Color, &TMyComboBox::OnChange, this, [this, &block] { FontColorChosen(block); });
    // Horizontal alignment is stored as 0 left, 1 right, 2 centred, but the buttons stand left,
    // centred, right. Clicking "zentriert" is button 1 and stores 2. The array is static so that
    // the handlers can still read it after this function has returned.
    static const int hValues[3] = {0, 2, 1};
    for (int i = 0; i < 3; ++i) {
        connect(block.HAlign[size_t(i)], &TMyRadioButton::OnClick, this, [this, &block, i] {
            if (FColumnLoading.IsSet() || !Column())
                return;
            (block.Head ? Column()->HeadHAlign : Column()->ContentHAlign) = std::uint8_t(hValues[i]);
            ColumnChanged();
        });
        // Vertical alignment needs no mapping: the button's position is the stored value, 0 top, 1
        // middle, 2 bottom.
        connect(block.VAlign[size_t(i)], &TMyRadioButton::OnClick, this, [this, &block, i] {
            if (FColumnLoading.IsSet() || !Column())
                return;
            (block.Head ? Column()->HeadVAlign : Column()->ContentVAlign) = std::uint8_t(i);
            ColumnChanged();
        });
    }
}

// --- The shown column ------------------------------------------------------------------------------------

TTWK_TabSpalte* TDlgFeldTabelle::Column() const
{
    // Looks the column up on each call, since adding, deleting or moving columns can change what
    // FColumnIndex refers to. The result is null without a field or with an index outside the
    // table, so handlers test it before they write.
    if (!Field() || FColumnIndex < 0 || FColumnIndex >= TableField().GetColumnCount())
        return nullptr;
    return &TableField().Column(FColumnIndex);
}

TFontInfo& TDlgFeldTabelle::BlockFont(const TFontBlock& block) const
{
    // Does not test for a missing column; callers must have made sure that Column() is not null.
    return block.Head ? Column()->HeadFont() : Column()->ContentFont();
}

void TDlgFeldTabelle::FillSourceList()
{
    TStringList list;
    FillDataFieldList(list, dlRecording, false, true, DataSourceFlags.UseZFR, DataSourceFlags.UseZBA);
    std::vector<std::pair<QString, const TDataID*>> items;
    for (int i = 0; i < list.Count(); ++i)
        items.emplace_back(list.Get(i), static_cast<const TDataID*>(list.GetObject(i)));
    // Sorts by the rules of the user's language, so umlauts fall where a reader expects them.
    // Being stable, the sort leaves entries with equal names in the order they were delivered.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    // Keeps the refill from being reported as a choice of the user, which would change the shown
    // column's data code. The matching entry is selected later by LoadColumn.
    const QSignalBlocker blocker(FCBQuelle);
    FCBQuelle->ClearItems();
    for (const auto& [text, entry] : items)
        FCBQuelle->AddItem(text, reinterpret_cast<qintptr>(entry));
}

void TDlgFeldTabelle::FillColumnGrid()
{
    // Changing the column count can move the grid's current cell. The flag stops that from loading
    // a column halfway through the rebuild; the commands call LoadColumn themselves afterwards.
    TLoadingScope loading(FColumnLoading);
    const TTWK_FeldTabelle& field = TableField();
    const int count = field.GetColumnCount();
    FSGSpalten->setColumnCount(count);
    for (int c = 0; c < count; ++c) {
        // Header and title items are created anew each time, which also renumbers the columns
        // after an insertion, deletion or move. The grid takes ownership and frees the items they
        // replace.
        auto* head = new QTableWidgetItem(QStringLiteral("Sp. ") + QString::number(c + 1));
        FSGSpalten->setHorizontalHeaderItem(c, head);
        auto* title = new QTableWidgetItem(field.GetColumn(c).Title);
        title->setTextAlignment(Qt::AlignCenter);
        FSGSpalten->setItem(0, c, title);
    }
}

void TDlgFeldTabelle::LoadColumn(int index)
{
    // Two flags are needed: the first silences the handlers wired by hand, the second the controls
    // of the binder. Without them, showing a column would count as editing it.
    TLoadingScope loading(FColumnLoading);
    TLoadingScope binderLoading(FColumnBinder.LoadingFlag());
    const int count = TableField().GetColumnCount();
    // Brings any index into range: with three columns, 5 becomes 2. For an empty table the upper
    // bound is held at 0, as clamp needs it not to be below the lower one; Column() then gives
    // null and the editor is disabled.
    FColumnIndex = std::clamp(index, 0, std::max(count - 1, 0));
    FGBSpalte->setTitle(QStringLiteral("Spalte ") + QString::number(FColumnIndex + 1));
    TTWK_TabSpalte* column = Column();
    FGBSpalte->SetEnabled(column != nullptr);
    if (!column)
        return;
    // Needed when the call comes from a command instead of a click in the grid. The resulting
    // currentCellChanged is ignored because loading is in progress.
    if (FSGSpalten->currentColumn() != FColumnIndex)
        FSGSpalten->setCurrentCell(0, FColumnIndex);
    FEdtTitel->setText(column->Title);
    const TDataID* entry = column->HasDataItem() ? FindDataIDByCode(column->DataCode) : nullptr;
    // Compares the pointers kept in the list. If none matches, -1 leaves the list without a
    // selection, so no wrong source is shown. A column without a data item looks for an entry with
    // a null object.
    int source = -1;
    for (int i = 0; i < FCBQuelle->ItemCount(); ++i)
        if (FCBQuelle->ItemObject(i) == reinterpret_cast<qintptr>(entry))
            source = i;
    FCBQuelle->SetItemIndex(source);
    // This loads the bound controls, among them the font sizes. LoadFontBlock therefore only
    // enables or disables the size input and does not set its value.
    FColumnBinder.Load();
    LoadFontBlock(FHead);
    LoadFontBlock(FCells);
    // The frame works on the fill of one particular column, so it must be given the new address
    // whenever another column is shown or the columns have changed.
    FFraSpaFuellung->SetFill(&column->Fill(), 1, Field()->GetArea());
}

void TDlgFeldTabelle::UpdateWidthPanels()
{
    const int mode = Column() ? Column()->WidthMode : 0;
    for (int m = 0; m < 3; ++m)
        FPnBreite[m]->SetEnabled(m == mode);
}

void TDlgFeldTabelle::LoadFontBlock(TFontBlock& block)
{
    TFontInfo& font = BlockFont(block);
    // The list offers only known families, so a font missing on this computer may leave another
    // text in place. Comparing afterwards finds this and clears the selection instead of showing a
    // wrong name.
    block.Name->SetText(font.Name);
    if (block.Name->Text() != font.Name)
        block.Name->SetItemIndex(-1);
    // The styles depend on the family, so the list must be refilled before the stored style can be
    // selected.
    FillStyleList(*block.Style, font.Name);
    SelectStyleEntry(*block.Style, font.Style);
    ShowFontColor(block, font.Color);
    const bool flags[4] = {font.NameSet, font.StyleSet, font.SizeSet, font.ColorSet};
    TMyCheckBox* boxes[4] = {block.NameSet, block.StyleSet, block.SizeSet, block.ColorSet};
    QWidget* inputs[4] = {block.Name, block.Style, block.Size, block.Color};
    // An attribute that is not set still shows its value, but its input is disabled until the box
    // is checked.
    for (int i = 0; i < 4; ++i) {
        boxes[i]->SetChecked(flags[i]);
        inputs[i]->setEnabled(flags[i]);
    }
    const int h = block.Head ? Column()->HeadHAlign : Column()->ContentHAlign;
    const int v = block.Head ? Column()->HeadVAlign : Column()->ContentVAlign;
    // The reverse of hValues in BuildFontBlock: button 1 is centred and belongs to value 2, button
    // 2 is right and belongs to value 1.
    SetRadioChecked(block.HAlign[0], h == 0);
    SetRadioChecked(block.HAlign[1], h == 2);
    SetRadioChecked(block.HAlign[2], h == 1);
    for (int i = 0; i < 3; ++i)
        SetRadioChecked(block.VAlign[size_t(i)], v == i);
}

void TDlgFeldTabelle::SetBlockFlag(TFontBlock& block, int which, bool on)
{
    // Setting the check boxes while a column is loaded can end up here as well; the flag keeps
    // that from being stored as a change.
    if (FColumnLoading.IsSet() || !Column())
        return;
    TFontInfo& font = BlockFont(block);
    // Pointers to the font's own flags, so that the index from the wiring selects both the flag to
    // write and the input to enable.
    bool* flags[4] = {&font.NameSet, &font.StyleSet, &font.SizeSet, &font.ColorSet};
    QWidget* inputs[4] = {block.Name, block.Style, block.Size, block.Color};
    *flags[which] = on;
    inputs[which]->setEnabled(on);
    ColumnChanged();
}

void TDlgFeldTabelle::FontNameChosen(TFontBlock& block)
{
    if (FColumnLoading.IsSet() || !Column() || block.Name->ItemIndex() < 0)
        return;
    TFontInfo& font = BlockFont(block);
    // Has to be read before the style list is refilled, as that discards the selection.
    const int bits = SelectedStyleBits(*block.Style);
    font.SetName(block.Name->Text());
    {
        // Selecting the style again must not run FontStyleChosen. If the new family has no
        // matching entry, that would store 0 in place of the bits kept here.
        TLoadingScope loading(FColumnLoading);
        FillStyleList(*block.Style, font.Name);
        SelectStyleEntry(*block.Style, bits);
    }
    // The bits are kept even if the new family does not list them: with 3 and no such entry, the
    // list shows no selection while the font still has style 3.
    font.Style = std::uint8_t(bits);
    ColumnChanged();
}

void TDlgFeldTabelle::FontStyleChosen(TFontBlock& block)
{
    if (FColumnLoading.IsSet() || !Column())
        return;
    BlockFont(block).Style = std::uint8_t(SelectedStyleBits(*block.Style));
    ColumnChanged();
}

void TDlgFeldTabelle::ShowFontColor(TFontBlock& block, ARGB color)
{
    // Selecting an entry here is display only. Without the flag it could run FontColorChosen and
    // be taken for a choice of the user.
    TLoadingScope loading(FColumnLoading);
    TDataComboBox& list = *block.Color;
    const TColor plain = ARGBToColor(color);
    // Searches just the standard colours. The entries behind them are the extra colour, which is
    // replaced below, and the marker entry.
    for (int i = 0; i < StandardColourCount; ++i)
        if (TColor(list.ItemObject(i)) == plain) {
            list.SetItemIndex(i);
            return;
        }
    const QString name = ColorName(plain, false);
    // More than 17 entries means that an extra colour from an earlier call is at index 16. It is
    // removed first, so the list never grows beyond 18 and "Weitere Farben ..." stays last.
    if (list.ItemCount() > StandardColourCount + 1) {
        list.DeleteItem(StandardColourCount);
    }
    list.InsertItem(StandardColourCount, name, qintptr(plain));
    list.SetItemIndex(StandardColourCount);
}

void TDlgFeldTabelle::FontColorChosen(TFontBlock& block)
{
    if (FColumnLoading.IsSet() || !Column() || block.Color->ItemIndex() < 0)
        return;
    TFontInfo& font = BlockFont(block);
    const qintptr object = block.Color->ItemObject(block.Color->ItemIndex());
    if (object == MoreColoursObject) {
        // The dialog starts from the font's present colour, and the font is not touched until the
        // dialog is confirmed.
        TColor chosen = ARGBToColor(font.Color);
        if (!TDlgColors::Execute(chosen, false)) {
            // After cancelling, the list would still stand on "Weitere Farben ...", so the entry
            // of the unchanged colour is selected again.
            ShowFontColor(block, font.Color);
            return;
        }
        // The chosen colour may not be in the list yet; this adds or selects its entry so that the
        // list shows the colour and not the command.
        ShowFontColor(block, ColorToARGB(chosen));
        font.Color = ColorToARGB(chosen);
    } else
        font.Color = ColorToARGB(TColor(object));
    ColumnChanged();
}

void TDlgFeldTabelle::ColumnChanged()
{
    // Common end of the changes made through the binder and the font blocks. Title, source, fill
    // and the column commands call ChangedLive directly.
    ChangedLive();
}

// --- Column commands ----------------------------------------------------------------------------------

void TDlgFeldTabelle::UpdateColumnButtons()
{
    // A table keeps at least one column. DeleteColumnClick tests this again, so the rule does not
    // rest on the button's state.
    FBtnSpEntfernen->setEnabled(TableField().GetColumnCount() > 1);
}

void TDlgFeldTabelle::AddColumnClick()
{
    // The order matters: the table changes first, the grid is rebuilt from it, and then LoadColumn
    // can select the new last column, which the grid did not have before.
    TableField().AddColumn();
    FillColumnGrid();
    LoadColumn(TableField().GetColumnCount() - 1);
    FEdtTitel->setFocus();
    FColumnsChanged = true;
    UpdateColumnButtons();
    ChangedLive();
}

void TDlgFeldTabelle::InsertColumnClick()
{
    // The new column is put at the index of the shown one, and loading the same index afterwards
    // shows it in the editor.
    const int index = FColumnIndex;
    TableField().InsertColumn(index);
    FillColumnGrid();
    LoadColumn(index);
    FEdtTitel->setFocus();
    FColumnsChanged = true;
    UpdateColumnButtons();
    ChangedLive();
}

void TDlgFeldTabelle::DeleteColumnClick()
{
    if (TableField().GetColumnCount() <= 1 || !Column())
        return;
    const QString title = Column()->Title;
    // The question gives the column number counted from 1, followed by the title in brackets if
    // there is one. Nothing has been changed yet if the user declines.
    if (!AskTableDelete(this, QStringLiteral("Spalte löschen?"), QStringLiteral("Spalte"), FColumnIndex + 1,
                        title.isEmpty() ? QString() : QStringLiteral("(") + title + QStringLiteral(")")))
        return;
    const int index = FColumnIndex;
    TableField().DeleteColumn(index);
    FillColumnGrid();
    // Shows the column that moved up into the gap. If the last one was deleted, its left neighbour
    // is taken: deleting index 2 of three columns loads index 1.
    LoadColumn(std::min(index, TableField().GetColumnCount() - 1));
    FColumnsChanged = true;
    UpdateColumnButtons();
    ChangedLive();
}

void TDlgFeldTabelle::ColumnMoved(int from, int to)
{
    const int count = TableField().GetColumnCount();
    // The positions come from the header, so they are checked against the table before anything is
    // moved.
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    TableField().MoveColumn(from, to);
    FillColumnGrid();
    // Follows the moved column to its new place. The editor must be reloaded even if the index
    // stays the same, since another column may now be there. The count does not change, so the
    // buttons need no update.
    LoadColumn(to);
    FColumnsChanged = true;
    ChangedLive();
}
