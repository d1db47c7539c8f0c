// The text import wizard: format, column breaks or separators, field names.
#include "editor/data/TWK_TextImportDlg.h"

#include "base/ControlServices.h"
#include "base/ExtDlg.h"
#include "base/FileStuff.h"
#include "base/QlxCtrl.h"
#include "datasources/TWK_Seriendruck.h"
#include "editor/data/DataDialogTools.h"
#include "editor/data/FixedWidthView.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// --- the rules --------------------------------------------------------------------------------------------

int CountDelimitedColumns(const QStringList& lines, QChar separator, QChar quoteChar)
{
    // Only the first record is counted, and that sets the width of the whole preview; an empty
    // list gives 0, whereas a first record without any separator gives 1. Separators between quote
    // characters don't count: a;"b;c";d with semicolon and double quote gives 3, but 4 with quote
    // character 0.
    if (lines.isEmpty())
        return 0;
    int count = 1;
    bool quoted = false;
    for (const QChar c : lines.front()) {
        // Quote character 0 means no quoting. A doubled quote inside a quoted cell flips the state
        // twice and so leaves it as it was.
        if (quoteChar != QChar(0) && c == quoteChar)
            quoted = !quoted;
        else if (!quoted && c == separator)
            ++count;
    }
    return count;
}

// Gives one cell more than there are breaks, however short the line is, so rows stay aligned with
// the header. With breaks 6 and 12, the line "Bo" becomes "Bo" and two empty cells. Breaks must be
// ascending, since each one ends the cell that the previous one began. Padding blanks stay in the
// cells; BuildFixedPreview trims just the names.
QStringList SplitFixedLineToStrings(const QString& line, const std::vector<int>& breaks)
{
    QStringList cells;
    int start = 0;
    for (const int b : breaks) {
        cells << (start < line.size() ? line.mid(start, std::max(0, b - start)) : QString());
        start = b;
    }
    cells << (start < line.size() ? line.mid(start) : QString());
    return cells;
}

// Looks for character positions that are blank in all data lines and puts a break where text
// resumes after such a gap. "Anna  Berlin" and "Bo    Ulm" are both blank at 4 and 5, so the
// result is the single break 6. The name line is left out, because a long name could bridge a gap
// in the data. The breaks come out ascending, as SplitFixedLineToStrings needs them.
std::vector<int> DetectColumnBreaks(const QStringList& lines, bool namesInFirstLine)
{
    std::vector<int> breaks;
    const int first = namesInFirstLine ? 1 : 0;
    if (lines.size() <= first || (namesInFirstLine && lines.size() < 2))
        return breaks;
    int longest = 0;
    for (int i = first; i < lines.size(); ++i)
        longest = std::max(longest, int(lines[i].size()));
    // One flag for each character position up to the longest data line. Positions past the end of
    // a shorter line are simply not marked, so short lines count as blank there.
    std::vector<bool> occupied(size_t(longest), false);
    for (int i = first; i < lines.size(); ++i) {
        const QString& line = lines[i];
        for (int k = 0; k < line.size(); ++k)
            if (line[k] != QLatin1Char(' '))
                occupied[size_t(k)] = true;
    }
    bool gap = false;
    // The scan starts at 1, so a break at 0, which would make an empty first column, can't arise.
    // A gap that runs to the end of the longest line yields no break, because no text follows it.
    for (int k = 1; k < longest; ++k) {
        if (!occupied[size_t(k)])
            gap = true;
        else if (gap) {
            breaks.push_back(k);
            gap = false;
        }
    }
    return breaks;
}

// A guess used to preselect the wizard's buttons; the user can still choose otherwise. The fixed
// width test comes first and wins: it needs at least three lines, with all lines after the first
// equally long. The first line is exempt, as it may hold names of another length. The separator is
// written only when the result is tfDelimited, so callers must not read it otherwise.
TTextFormatGuess DetectTextFormat(const QStringList& lines, QChar& separator)
{
    if (lines.size() > 2) {
        const qsizetype width = lines[1].size();
        if (std::all_of(lines.begin() + 1, lines.end(), [width](const QString& l) { return l.size() == width; }))
            return tfFixed;
    }
    if (lines.size() > 1) {
        // The order is the priority: the first candidate found equally often, at least once, in
        // the first two lines is taken. "Name, Ort" and "Anna, Ulm" have one comma and one blank
        // each, and the comma wins because the blank is tried last. Quotes are ignored here.
        for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u','), QChar(u' ')}) {
            const qsizetype n = lines[0].count(candidate);
            if (n >= 1 && lines[1].count(candidate) == n) {
                separator = candidate;
                return tfDelimited;
            }
        }
    }
    return tfNone;
}

// --- the preview ------------------------------------------------------------------------------------------

// The preview table: the names as header row, the records below.
class TImportPreviewModel : public QAbstractTableModel {
public:
    // Names and rows are replaced together inside a model reset, since both the column and the row
    // count may change and an attached view must not keep old indexes.
    void Set(QStringList names, std::vector<QStringList> rows)
    {
        beginResetModel();
        FNames = std::move(names);
        FRows = std::move(rows);
        endResetModel();
    }
    const QStringList& Names() const { return FNames; }
    const std::vector<QStringList>& Rows() const { return FRows; }
    // A column outside the header is ignored without notice. The wizard relies on this: its name
    // edit may report a finished edit while FSelectedColumn is -1.
    void SetName(int column, const QString& name)
    {
        if (column < 0 || column >= FNames.size())
            return;
        FNames[column] = name;
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(FRows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(FNames.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // The row number is used unchecked, so an index must come from this model's current
        // contents. The cell is checked: a row with fewer cells than there are names shows empty
        // text.
        const QStringList& row = FRows[size_t(index.row())];
        return index.column() < row.size() ? row[index.column()] : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < FNames.size())
            return FNames[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QStringList FNames;
    std::vector<QStringList> FRows;
};

// --- the wizard -------------------------------------------------------------------------------------------

TFrmTextImport::TFrmTextImport(TSeriendruckInfo& source, const QString& fileName, QString text, QWidget* parent)
    : TModalForm(parent), FSource(source), FFileName(fileName), FText(std::move(text)),
      FModel(std::make_unique<TImportPreviewModel>())
{
    // The lines serve the format guess, the text view and the fixed width path. The undivided
    // FText is kept as well, because delimited records are split from it with the chosen quote
    // character and the final import takes it whole.
    for (const QStringView line : SplitTextLines(FText))
        FLines << line.toString();
    setObjectName(QStringLiteral("FrmTextImport"));
    setWindowTitle(QStringLiteral("Import von Textdateien ..."));
    auto* layout = new QVBoxLayout(this);
    NBSchritte = new QStackedWidget(this);
    NBSchritte->setObjectName(QStringLiteral("NBSchritte"));
    // The grid has to exist before BuildNamesPage, which connects to its signals. It has no parent
    // yet; ShowPage places it on a page.
    SGTrenner = new QTableView;
    SGTrenner->setObjectName(QStringLiteral("SGTrenner"));
    SGTrenner->setModel(FModel.get());
    SGTrenner->verticalHeader()->hide();
    SGTrenner->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    SGTrenner->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGTrenner->setSelectionMode(QAbstractItemView::NoSelection);
    // The order of these calls fixes the page numbers that ShowPage, Next and Back use: 0 format,
    // 1 column breaks, 2 separators, 3 names.
    NBSchritte->addWidget(BuildFormatPage());
    NBSchritte->addWidget(BuildBreaksPage());
    NBSchritte->addWidget(BuildSeparatorPage());
    NBSchritte->addWidget(BuildNamesPage());
    layout->addWidget(NBSchritte, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(
        MakeDialogButton(this, QStringLiteral("BtnCancel"), QStringLiteral("&Abbrechen"), mrCancel, true));
    auto* help = MakeDialogButton(this, QStringLiteral("BtnHilfe"), QStringLiteral("&Hilfe"), 0);
    // The help topic is looked up at the click, from the page then visible; each page gets its own
    // number when it is built.
    connect(help, &QPushButton::clicked, this,
            [this] { ApplicationHelpContext(HelpContextOf(NBSchritte->currentWidget())); });
    buttons->addWidget(help);
    BtnZurueck = MakeDialogButton(this, QStringLiteral("BtnZurueck"), QStringLiteral("&Zurück"), 0);
    BtnZurueck->setEnabled(false);
    BtnWeiter = MakeDialogButton(this, QStringLiteral("BtnWeiter"), QStringLiteral("&Weiter"), 0);
    BtnWeiter->setEnabled(false);
    BtnWeiter->setDefault(true);
    buttons->addWidget(BtnZurueck);
    buttons->addWidget(BtnWeiter);
    layout->addLayout(buttons);
    connect(BtnWeiter, &QPushButton::clicked, this, [this] { Next(); });
    connect(BtnZurueck, &QPushButton::clicked, this, [this] { Back(); });
    resize(640, 480);

    MMInhalt->setPlainText(FLines.join(QLatin1Char('\n')));
    QChar separator;
    // The guess is applied only now because checking a format button runs the toggled handler,
    // which uses BtnWeiter. With no guess neither button is checked, and "Weiter" stays disabled
    // until the user picks a format.
    switch (DetectTextFormat(FLines, separator)) {
    case tfFixed: RBFesteBreite->setChecked(true); break;
    case tfDelimited:
        RBTrennzeichen->setChecked(true);
        for (QAbstractButton* b : FSeparators->buttons())
            if (b->property("Char").toChar() == separator)
                b->setChecked(true);
        // Checking a button in code doesn't emit buttonClicked, so SeparatorChosen doesn't run and
        // the character has to be stored by hand. The preview isn't built here either; Next does
        // that on leaving the format page.
        FSeparator = separator;
        break;
    case tfNone: break;
    }
    BtnWeiter->setEnabled(RBTrennzeichen->isChecked() || RBFesteBreite->isChecked());
    FView->SetLines(&FLines);
    ShowPage(0);
}

// Members are destroyed before the QWidget base deletes its children, so without this delete the
// model would go while the grid still used it.
TFrmTextImport::~TFrmTextImport()
{
    // The grid lives on one of the pages; it goes with its page before the model.
    delete SGTrenner;
}

// Returns true only when the wizard ended with mrOk. The source is written in Complete alone, so
// cancelling on any page leaves its settings and records as they were. Without a program data
// source nothing is read or shown.
bool TFrmTextImport::Execute(QWidget* parent, const QString& fileName)
{
    if (!SeriendruckInfo)
        return false;
    QFile file(NativePath(fileName));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly) && file.size() <= MaxDataSourceFileBytes)
        bytes = file.readAll();
    // Failing to open, a read error and a file above the size limit all end in the same
    // "unreadable" message. The size is tested before reading too, so that an oversized file is
    // not loaded into memory first. An empty file passes and opens the wizard with no text.
    if (!file.isOpen() || file.error() != QFileDevice::NoError || file.size() > MaxDataSourceFileBytes) {
        const TDataSourceMessage message = LoadErrorMessage(leUnreadable, fileName);
        ExtMessage(parent, message.Title, mtError, message.Lines, {mbOK});
        return false;
    }
    TFrmTextImport wizard(*SeriendruckInfo, fileName, DecodeDataSourceText(bytes), parent);
    return ShowModalForm(wizard) == mrOk;
}

QWidget* TFrmTextImport::BuildFormatPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DateiArt"));
    SetHelpContext(page, 306);
    auto* layout = new QVBoxLayout(page);
    auto* group =
        new QGroupBox(QStringLiteral("Wählen Sie das Format aus, das Ihre Daten am besten beschreibt: "), page);
    auto* inner = new QVBoxLayout(group);
    RBTrennzeichen = new QRadioButton(QStringLiteral("Mit Trennzeichen - Die einzelnen Felder sind durch Trennzeichen, "
                                                     "wie z.B. Komma oder Tabulator getrennt."),
                                      group);
    RBTrennzeichen->setObjectName(QStringLiteral("RBTrennzeichen"));
    RBFesteBreite = new QRadioButton(
        QStringLiteral("Feste Breite - Die Felder sind in Spalten angeordnet, die durch Leerzeichen unterteilt sind."),
        group);
    RBFesteBreite->setObjectName(QStringLiteral("RBFesteBreite"));
    CBFeldNamen = new QCheckBox(QStringLiteral("Die 1. Zeile enthält die Feldnamen"), group);
    CBFeldNamen->setObjectName(QStringLiteral("CBFeldNamen"));
    CBFeldNamen->setChecked(true);
    inner->addWidget(RBTrennzeichen);
    inner->addWidget(RBFesteBreite);
    inner->addWidget(CBFeldNamen);
    layout->addWidget(group);
    MMInhalt = new QPlainTextEdit(page);
    MMInhalt->setObjectName(QStringLiteral("MMInhalt"));
    MMInhalt->setReadOnly(true);
    MMInhalt->setLineWrapMode(QPlainTextEdit::NoWrap);
    MMInhalt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MMInhalt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(MMInhalt, 1);
    // Changing the choice toggles two buttons, one off and one on; only the one switched on
    // matters. Nothing disables "Weiter" again, since one of the two stays checked from then on.
    for (QRadioButton* b : {RBTrennzeichen, RBFesteBreite})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                BtnWeiter->setEnabled(true);
        });
    return page;
}

QWidget* TFrmTextImport::BuildBreaksPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("FesteLaenge"));
    SetHelpContext(page, 304);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(
        QStringLiteral("Ein Feldwechsel wird durch eine rote Linien angegeben.\n"
                       "Um einen neuen Feldwechsel zu ERSTELLEN, klicken Sie einfach auf die gewünschte Position.\n"
                       "Um einen bestehenden Feldwechsel zu LÖSCHEN, doppelklicken Sie auf die entsprechende Linie.\n"
                       "Um einen bestehenden Feldwechsel zu  VERSCHIEBEN, klicken Sie auf die Linie und verschieben "
                       "diese."),
        page));
    auto* grid = new QGridLayout;
    FView = new TFixedWidthView(page);
    SBHFesteBreite = new QScrollBar(Qt::Horizontal, page);
    SBHFesteBreite->setObjectName(QStringLiteral("SBHFesteBreite"));
    SBHFesteBreite->setPageStep(10);
    SBVFesteBreite = new QScrollBar(Qt::Vertical, page);
    SBVFesteBreite->setObjectName(QStringLiteral("SBVFesteBreite"));
    grid->addWidget(FView, 0, 0);
    grid->addWidget(SBVFesteBreite, 0, 1);
    grid->addWidget(SBHFesteBreite, 1, 0);
    layout->addLayout(grid, 1);
    // The view follows the scroll bars: their values are the first visible column and line. The
    // ranges depend on the text and are set in Next when this page is entered.
    connect(SBHFesteBreite, &QScrollBar::valueChanged, FView, &TFixedWidthView::SetFirstColumn);
    connect(SBVFesteBreite, &QScrollBar::valueChanged, FView, &TFixedWidthView::SetFirstLine);
    return page;
}

QWidget* TFrmTextImport::BuildSeparatorPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Trennzeichen"));
    SetHelpContext(page, 305);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(
        QStringLiteral("Welches Trennzeichen unterteilt die Felder und welches Zeichen begrenzt die Text-Felder?"),
        page));
    // The character travels with the button as the property "Char", where 0 stands for none.
    // Buttons that also get the property "Other" take their character from the edit beside them,
    // so SeparatorChosen and QuoteChosen must test "Other" before reading "Char".
    auto radio = [page](QButtonGroup* group, const QString& name, const QString& caption, QChar c, QHBoxLayout* row) {
        auto* b = new QRadioButton(caption, page);
        b->setObjectName(name);
        b->setProperty("Char", c);
        group->addButton(b);
        row->addWidget(b);
        return b;
    };
    auto* sepRow = new QHBoxLayout;
    sepRow->addWidget(new QLabel(QStringLiteral("Trennzeichen: "), page));
    FSeparators = new QButtonGroup(page);
    radio(FSeparators, QStringLiteral("RBTab"), QStringLiteral("Tab(ulator)"), QChar(u'\t'), sepRow)->setChecked(true);
    radio(FSeparators, QStringLiteral("RBSemikolon"), QStringLiteral("Semikolon"), QChar(u';'), sepRow);
    radio(FSeparators, QStringLiteral("RBKomma"), QStringLiteral("Komma"), QChar(u','), sepRow);
    radio(FSeparators, QStringLiteral("RBLeerzeichen"), QStringLiteral("Leerzeichen"), QChar(u' '), sepRow);
    radio(FSeparators, QStringLiteral("RBAnderesTZ"), QStringLiteral("Anderes:"), QChar(0), sepRow)
        ->setProperty("Other", true);
    EdtTrennzeichen = new QLineEdit(page);
    EdtTrennzeichen->setObjectName(QStringLiteral("EdtTrennzeichen"));
    EdtTrennzeichen->setMaxLength(1);
    EdtTrennzeichen->setMaximumWidth(30);
    sepRow->addWidget(EdtTrennzeichen);
    sepRow->addStretch(1);
    layout->addLayout(sepRow);
    auto* quoteRow = new QHBoxLayout;
    quoteRow->addWidget(new QLabel(QStringLiteral("Text wird begenzt durch:"), page));
    FQuotes = new QButtonGroup(page);
    radio(FQuotes, QStringLiteral("RBNichts"), QStringLiteral("Nichts"), QChar(0), quoteRow)->setChecked(true);
    radio(FQuotes, QStringLiteral("RBDoppelte"), QStringLiteral("Anführungszeichen (\")"), QChar(34), quoteRow);
    radio(FQuotes, QStringLiteral("RBEinfach"), QStringLiteral("Anführungszeichen (')"), QChar(39), quoteRow);
    radio(FQuotes, QStringLiteral("RBAndereTB"), QStringLiteral("Anderes:"), QChar(0), quoteRow)
        ->setProperty("Other", true);
    EdtBegrenzer = new QLineEdit(page);
    EdtBegrenzer->setObjectName(QStringLiteral("EdtBegrenzer"));
    EdtBegrenzer->setMaxLength(1);
    EdtBegrenzer->setMaximumWidth(30);
    quoteRow->addWidget(EdtBegrenzer);
    quoteRow->addStretch(1);
    layout->addLayout(quoteRow);
    FGridHome2 = new QWidget(page);
    auto* home = new QVBoxLayout(FGridHome2);
    home->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGridHome2, 1);

    // buttonClicked reports clicks, not setChecked calls. Code that checks a button itself must
    // therefore update the character on its own, as the constructor and the edit handlers do.
    connect(FSeparators, &QButtonGroup::buttonClicked, this, [this] { SeparatorChosen(); });
    connect(FQuotes, &QButtonGroup::buttonClicked, this, [this] { QuoteChosen(); });
    // Typing into an "Anderes:" edit selects its button (deselects it when emptied) and takes
    // the character at once.
    const auto otherEdit = [this](QLineEdit* edit, QButtonGroup* group, bool separator) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit, group, separator] {
            QAbstractButton* other = nullptr;
            for (QAbstractButton* b : group->buttons())
                if (b->property("Other").toBool())
                    other = b;
            // An exclusive group refuses to uncheck its checked button, so exclusiveness is lifted
            // while all are cleared. Typing | leaves "Anderes:" checked and takes that character;
            // emptying the edit leaves no button checked, and the chosen character becomes 0.
            group->setExclusive(false);
            for (QAbstractButton* b : group->buttons())
                b->setChecked(false);
            other->setChecked(!edit->text().isEmpty());
            group->setExclusive(true);
            if (separator)
                SeparatorChosen();
            else
                QuoteChosen();
        });
    };
    otherEdit(EdtTrennzeichen, FSeparators, true);
    otherEdit(EdtBegrenzer, FQuotes, false);
    return page;
}

QWidget* TFrmTextImport::BuildNamesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("FeldNamen"));
    SetHelpContext(page, 303);
    auto* layout = new QVBoxLayout(page);
    auto* text = new QLabel(QStringLiteral("Sie haben nun die Möglichkeit die übernommenen Feldnamen zu ändern, bzw. "
                                           "falls noch keine Feldnamen angegeben sind, nun für jede Spalte einen "
                                           "Feldnamen festzulegen.\n"
                                           "Klicken Sie einfach in die betreffende Spalte, der Feldnamen können Sie "
                                           "dann in dem folgenden Eingabefeld ändern:"),
                            page);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Feldname: "), page));
    EdtFeldname = new QLineEdit(page);
    EdtFeldname->setObjectName(QStringLiteral("EdtFeldname"));
    row->addWidget(EdtFeldname, 1);
    layout->addLayout(row);
    FGridHome3 = new QWidget(page);
    auto* home = new QVBoxLayout(FGridHome3);
    home->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGridHome3, 1);
    connect(EdtFeldname, &QLineEdit::editingFinished, this,
            [this] { FModel->SetName(FSelectedColumn, EdtFeldname->text()); });
    // Clicks on cells and on headers both select the column to rename. The grid is shared with the
    // separator page, where a click must not select anything, hence the page test.
    connect(SGTrenner, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (NBSchritte->currentIndex() == 3)
            SelectColumn(index.column());
    });
    connect(SGTrenner->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (NBSchritte->currentIndex() == 3)
            SelectColumn(column);
    });
    return page;
}

int TFrmTextImport::Page() const
{
    return NBSchritte->currentIndex();
}

bool TFrmTextImport::FixedWidth() const
{
    return RBFesteBreite->isChecked();
}

std::vector<int> TFrmTextImport::Breaks() const
{
    return FView->Breaks();
}

QStringList TFrmTextImport::PreviewNames() const
{
    return FModel->Names();
}

int TFrmTextImport::PreviewRowCount() const
{
    return FModel->rowCount();
}

QString TFrmTextImport::PreviewCell(int row, int column) const
{
    return FModel->data(FModel->index(row, column), Qt::DisplayRole).toString();
}

void TFrmTextImport::ShowPage(int page)
{
    // The preview grid sits on the separator page or on the names page.
    QWidget* home = page == 3 ? FGridHome3 : FGridHome2;
    // setParent hides the widget, so it has to be shown again after it joins the new layout. Pages
    // 0 and 1 count as the separator page's side, which means that the grid moves only when the
    // names page is entered or left.
    if (SGTrenner->parentWidget() != home) {
        SGTrenner->setParent(home);
        home->layout()->addWidget(SGTrenner);
        SGTrenner->show();
    }
    SGTrenner->setSelectionMode(page == 3 ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    SGTrenner->setSelectionBehavior(QAbstractItemView::SelectColumns);
    NBSchritte->setCurrentIndex(page);
    BtnZurueck->setEnabled(page != 0);
}

// There are two routes: 0, 1, 3 for fixed width and 0, 2, 3 for separators. The preview must be
// built before page 3 is shown, because SelectColumn reads its names.
void TFrmTextImport::Next()
{
    switch (NBSchritte->currentIndex()) {
    case 0:
        if (FixedWidth()) {
            // Breaks are detected anew each time the format page is left, which discards breaks
            // set by hand. Going back from the names page to the breaks page keeps them.
            FView->SetBreaks(DetectColumnBreaks(FLines, CBFeldNamen->isChecked()));
            int longest = 0;
            for (const QString& line : FLines)
                longest = std::max(longest, int(line.size()));
            SBHFesteBreite->setRange(0, longest);
            SBVFesteBreite->setRange(0, std::max(0, int(FLines.size()) - 1));
            SBHFesteBreite->setValue(0);
            SBVFesteBreite->setValue(0);
            ShowPage(1);
        } else {
            BuildDelimitedPreview();
            ShowPage(2);
        }
        break;
    case 1:
        BuildFixedPreview();
        ShowPage(3);
        SelectColumn(0);
        break;
    case 2:
        // No rebuild is needed here: the preview was built on entering page 2 and again after each
        // change of separator or quote character.
        ShowPage(3);
        SelectColumn(0);
        break;
    case 3: Complete(); break;
    default: break;
    }
}

void TFrmTextImport::Back()
{
    switch (NBSchritte->currentIndex()) {
    case 1:
    case 2: ShowPage(0); break;
    case 3:
        FModel->SetName(FSelectedColumn, EdtFeldname->text());
        // Without this reset, the next SelectColumn could write the old text of the name edit into
        // a column of a rebuilt preview. With -1 a late editingFinished has no effect either.
        FSelectedColumn = -1;
        SGTrenner->clearSelection();
        if (FixedWidth()) {
            ShowPage(1);
        } else {
            BuildDelimitedPreview();
            ShowPage(2);
        }
        break;
    default: break;
    }
}

// The split is repeated on each call, as it depends on the quote character, which can change while
// the separator page is open.
QStringList TFrmTextImport::DelimitedRecords() const
{
    QStringList records;
    for (const QStringView record : SplitSourceRecords(FText, true, FQuoteChar))
        records << record.toString();
    return records;
}

// The first record decides the number of columns, and the header is made to match it. With
// "Name;Ort" as the first record and semicolon as separator there are two columns: named Name and
// Ort if the first line holds the names, otherwise Feld-1 and Feld-2 with that record kept as
// data.
void TFrmTextImport::BuildDelimitedPreview()
{
    const QStringList records = DelimitedRecords();
    const int columns = CountDelimitedColumns(records, FSeparator, FQuoteChar);
    const bool names = CBFeldNamen->isChecked();
    QStringList header;
    std::vector<QStringList> rows;
    rows.reserve(size_t(records.size()));
    for (int i = 0; i < records.size(); ++i) {
        QStringList cells = SplitDelimitedLine(records[i], FSeparator, FQuoteChar, std::max(1, columns));
        if (i == 0 && names)
            header = std::move(cells);
        else
            rows.push_back(std::move(cells));
    }
    if (!names)
        for (int c = 0; c < columns; ++c)
            header << QStringLiteral("Feld-%1").arg(c + 1);
    // A name record may split into fewer or more cells than were counted; padding and cutting keep
    // the model's column count, which is the header's size, equal to the counted one.
    while (header.size() < columns)
        header << QString();
    header = header.mid(0, columns);
    FModel->Set(std::move(header), std::move(rows));
    FitPreview();
}

// The cells are cut at the view's current breaks, including those the user moved. Names lose their
// padding, data cells keep theirs: with break 6, "Name  Ort" gives the names Name and Ort, while
// "Anna  Ulm" keeps "Anna  " as its first cell.
void TFrmTextImport::BuildFixedPreview()
{
    const std::vector<int>& breaks = FView->Breaks();
    const int columns = int(breaks.size()) + 1;
    const bool names = CBFeldNamen->isChecked();
    QStringList header;
    std::vector<QStringList> rows;
    rows.reserve(size_t(FLines.size()));
    for (int i = 0; i < FLines.size(); ++i) {
        QStringList cells = SplitFixedLineToStrings(FLines[i], breaks);
        if (i == 0 && names) {
            for (QString& cell : cells)
                cell = cell.trimmed();
            header = std::move(cells);
        } else {
            rows.push_back(std::move(cells));
        }
    }
    if (!names)
        for (int c = 0; c < columns; ++c)
            header << QStringLiteral("Feld-%1").arg(c + 1);
    FModel->Set(std::move(header), std::move(rows));
    FitPreview();
}

void TFrmTextImport::FitPreview()
{
    // Each column as wide as its widest text plus 8; rows of the text height plus the grid line.
    const QFontMetrics metrics(SGTrenner->font());
    // The vertical header is hidden, but its section size still sets the row height.
    SGTrenner->verticalHeader()->setDefaultSectionSize(metrics.boundingRect(QLatin1Char('X')).height() + 1 + 2);
    const QStringList& names = FModel->Names();
    for (int c = 0; c < names.size(); ++c) {
        int widest = metrics.horizontalAdvance(names[c]);
        // All rows are measured, not just the visible ones, so each rebuild of the preview costs
        // time in proportion to the text.
        for (const QStringList& row : FModel->Rows())
            if (c < row.size())
                widest = std::max(widest, metrics.horizontalAdvance(row[c]));
        SGTrenner->setColumnWidth(c, widest + 8);
    }
}

// With no button checked or an empty "Anderes:" edit the separator becomes 0, and ordinary text
// then falls into a single column.
void TFrmTextImport::SeparatorChosen()
{
    QAbstractButton* chosen = FSeparators->checkedButton();
    if (chosen && chosen->property("Other").toBool())
        FSeparator = EdtTrennzeichen->text().isEmpty() ? QChar(0) : EdtTrennzeichen->text().front();
    else if (chosen)
        FSeparator = chosen->property("Char").toChar();
    else
        FSeparator = QChar(0);
    BuildDelimitedPreview();
}

void TFrmTextImport::QuoteChosen()
{
    QAbstractButton* chosen = FQuotes->checkedButton();
    if (chosen && chosen->property("Other").toBool())
        FQuoteChar = EdtBegrenzer->text().isEmpty() ? QChar(0) : EdtBegrenzer->text().front();
    else if (chosen)
        FQuoteChar = chosen->property("Char").toChar();
    else
        FQuoteChar = QChar(0);
    // The whole text is split again, because the quote character affects the record split as well
    // as the cells and the column count.
    BuildDelimitedPreview();
}

void TFrmTextImport::SelectColumn(int column)
{
    // The edited name is stored before the edit is loaded with the new column's name; in the other
    // order it would be lost. This happens even if the new column is out of range, in which case
    // the old selection stays.
    if (FSelectedColumn >= 0 && FSelectedColumn != column)
        FModel->SetName(FSelectedColumn, EdtFeldname->text());
    if (column < 0 || column >= FModel->columnCount())
        return;
    FSelectedColumn = column;
    SGTrenner->selectColumn(column);
    EdtFeldname->setText(FModel->Names()[column]);
}

void TFrmTextImport::Complete()
{
    // The name edit may hold text that has not been stored yet, so it is taken over before the
    // names are read.
    if (FSelectedColumn >= 0)
        FModel->SetName(FSelectedColumn, EdtFeldname->text());
    FSource.SourceFile = FFileName;
    FSource.NamesInFirstLine = CBFeldNamen->isChecked();
    FSource.Separator = FSeparator;
    FSource.QuoteChar = FQuoteChar;
    FSource.SetFieldNames(FModel->Names());
    if (!FixedWidth()) {
        FSource.Delimited = true;
    } else {
        FSource.Delimited = false;
        const std::vector<int>& breaks = FView->Breaks();
        const int columns = int(breaks.size()) + 1;
        // Starts and widths are written by index below, so the column count has to be set first.
        FSource.SetColumnCount(columns);
        for (int c = 0; c < columns; ++c) {
            const int start = c == 0 ? 0 : breaks[size_t(c - 1)];
            FSource.ColumnStarts[size_t(c)] = start;
            // A column reaches up to the next break; the last has none and gets 255. Breaks 6 and
            // 12 give the starts 0, 6, 12 and the widths 6, 6, 255.
            FSource.ColumnWidths[size_t(c)] = c + 1 < columns ? breaks[size_t(c)] - start : 255;
        }
    }
    // ImportText receives only the text, so names, separators and column positions must be in the
    // source before this call.
    FSource.ImportText(FText);
    done(mrOk);
}
