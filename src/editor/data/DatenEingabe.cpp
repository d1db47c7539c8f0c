// The manual entry of a cassette's medium and recording data.
#include "editor/data/DatenEingabe.h"

#include "base/ControlServices.h"
#include "base/DataFolders.h"
#include "base/ExtDlg.h"
#include "base/QlxCtrl.h"
#include "editor/data/DataDialogTools.h"
#include "platform/vcl/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// Memo texts are stored with CR LF line breaks.
QString MemoText(const QPlainTextEdit* memo)
{
    // toPlainText separates lines with a bare LF, so each LF can be widened without doubling a CR.
    return memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}
void SetMemoText(QPlainTextEdit* memo, const QString& text)
{
    QString shown = text;
    // CR LF has to be replaced first: replacing single CRs before it would turn each stored break
    // into two. "A", CR LF, "B", CR, "C" becomes three lines.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    memo->setPlainText(shown);
}

// Joins the texts whose flag is set, in the order given, with one space between them; without a
// set flag the result is empty. With S/W and Breitbild ticked but not Teilw. S/W it gives "S/W
// Breitbild".
QString JoinTicked(std::initializer_list<std::pair<bool, const char*>> parts)
{
    QStringList ticked;
    for (const auto& [on, text] : parts)
        if (on)
            ticked << QString::fromUtf8(text);
    return ticked.join(QLatin1Char(' '));
}

// Index 0 gives "Aufnahme 1". The caption depends on the position alone, so moving recordings in
// FWork needs no renaming of tabs.
QString TabCaption(int index)
{
    return QStringLiteral("Aufnahme %1").arg(index + 1);
}

} // namespace

// Builds the controls, connects them and only then fills them, so the filling methods have to
// change the tabs under FSwitching. The tab bar holds no pages: one set of recording controls
// serves every tab, and FWork keeps the data of the recordings that are not shown.
TDlgDatenEingabe::TDlgDatenEingabe(bool newMedium, QWidget* parent) : TModalForm(parent), FNewMedium(newMedium)
{
    setObjectName(QStringLiteral("DlgDatenEingabe"));
    setWindowTitle(QStringLiteral("Eingabe der Medium- und Aufnahme-Daten"));
    SetHelpContext(this, 123);
    auto* layout = new QVBoxLayout(this);
    // A maxLength of 0 leaves the limit of QLineEdit as it is.
    auto lineEdit = [this](const QString& name, int maxLength = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    auto memo = [this](const QString& name, int height) {
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(name);
        m->setFixedHeight(height);
        // Tab moves on to the next control instead of inserting a tab character into the text.
        m->setTabChangesFocus(true);
        return m;
    };
    auto combo = [this](const QString& name, const QStringList& items, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(editable);
        c->addItems(items);
        // QComboBox selects the first item when items are added to an empty list; -1 takes that
        // back, so the box starts without a choice.
        c->setCurrentIndex(-1);
        return c;
    };
    auto check = [this](const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        return c;
    };
    auto label = [this](const QString& text) { return new QLabel(text, this); };

    // The medium.
    auto* medium = new QGridLayout;
    EdtPraefix = lineEdit(QStringLiteral("EdtPraefix"), 3);
    EdtTrenner = lineEdit(QStringLiteral("EdtTrenner"), 1);
    EdtNummer = lineEdit(QStringLiteral("EdtNummer"), 4);
    for (QLineEdit* e : {EdtPraefix, EdtTrenner, EdtNummer})
        e->setMaximumWidth(60);
    medium->addWidget(label(QStringLiteral("Präfix")), 0, 0);
    medium->addWidget(label(QStringLiteral("Tr.")), 0, 1);
    medium->addWidget(label(QStringLiteral("Ziffern")), 0, 2);
    medium->addWidget(EdtPraefix, 1, 0);
    medium->addWidget(EdtTrenner, 1, 1);
    medium->addWidget(EdtNummer, 1, 2);
    MemTitel = memo(QStringLiteral("MemTitel"), 44);
    medium->addWidget(label(QStringLiteral("Medium-Titel:")), 0, 3);
    medium->addWidget(MemTitel, 1, 3, 2, 1);
    // The list only offers usual lengths. The box is editable, so a stored or typed length outside
    // the list is kept as text.
    CBLaenge =
        combo(QStringLiteral("CBLaenge"), {"5", "10", "15", "30", "45", "60", "95", "120", "180", "240", "300"}, true);
    EdtVideonorm = lineEdit(QStringLiteral("EdtVideonorm"));
    EdtStandort = lineEdit(QStringLiteral("EdtStandort"));
    medium->addWidget(label(QStringLiteral("Medium-Länge:")), 0, 4);
    medium->addWidget(CBLaenge, 1, 4);
    medium->addWidget(label(QStringLiteral("Videonorm:")), 0, 5);
    medium->addWidget(EdtVideonorm, 1, 5);
    medium->addWidget(label(QStringLiteral("Standort:")), 2, 4);
    medium->addWidget(EdtStandort, 2, 5);
    layout->addLayout(medium);

    // The recordings.
    TCAufnahmen = new QTabBar(this);
    TCAufnahmen->setObjectName(QStringLiteral("TCAufnahmen"));
    TCAufnahmen->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(TCAufnahmen);
    auto* rec = new QGridLayout;
    MemAufnTitel = memo(QStringLiteral("MemAufnTitel"), 44);
    EdtKategorie = lineEdit(QStringLiteral("EdtKategorie"));
    EdtKlassifizierung = lineEdit(QStringLiteral("EdtKlassifizierung"));
    EdtZusatz = lineEdit(QStringLiteral("EdtZusatz"));
    EdtLaenge = lineEdit(QStringLiteral("EdtLaenge"));
    EdtZeitIndex = lineEdit(QStringLiteral("EdtZeitIndex"));
    CBLongPlay = check(QStringLiteral("CBLongPlay"), QStringLiteral("LongPlay"));
    CBWerbung = check(QStringLiteral("CBWerbung"), QStringLiteral("mit Werbung"));
    CBSW = check(QStringLiteral("CBSW"), QStringLiteral("Schwarz/Weiß"));
    CBTeilwSW = check(QStringLiteral("CBTeilwSW"), QStringLiteral("teilweise S/W"));
    CBBreitbild = check(QStringLiteral("CBBreitbild"), QStringLiteral("Breitbild"));
    CBStereo = check(QStringLiteral("CBStereo"), QStringLiteral("Stereo"));
    CBSurround = check(QStringLiteral("CBSurround"), QStringLiteral("Surround"));
    CBZweikanal = check(QStringLiteral("CBZweikanal"), QStringLiteral("Zweikanal"));
    EdtThema = lineEdit(QStringLiteral("EdtThema"));
    EdtLand = lineEdit(QStringLiteral("EdtLand"));
    EdtJahr = lineEdit(QStringLiteral("EdtJahr"));
    CBFassung = combo(QStringLiteral("CBFassung"), {"Syncr.", "OmU", "Original", "Stumm"}, true);
    EdtFilmLaenge = lineEdit(QStringLiteral("EdtFilmLaenge"));
    // The item index is the stored Wertung: 0 blank, 1 "L", 2 "K", 3 "J". Reordering the items
    // would change the meaning of stored values.
    CBWertung = combo(QStringLiteral("CBWertung"), {"", "L", "K", "J"}, false);
    EdtRegie = lineEdit(QStringLiteral("EdtRegie"));
    EdtMusik = lineEdit(QStringLiteral("EdtMusik"));
    EdtDarsteller = lineEdit(QStringLiteral("EdtDarsteller"));
    EdtModeration = lineEdit(QStringLiteral("EdtModeration"));
    for (int g = 0; g < 2; ++g) {
        EdtGruppeName[size_t(g)] = lineEdit(QStringLiteral("EdtGruppe%1Name").arg(g + 1));
        EdtGruppe[size_t(g)] = lineEdit(QStringLiteral("EdtGruppe%1").arg(g + 1));
    }
    MemInhalt = memo(QStringLiteral("MemInhalt"), 60);
    int r = 0;
    // Puts the caption in column col and the control in the column after it. The row counter r is
    // captured by reference, so two calls without ++r between them share a row, the second one
    // with col 2 using columns 2 and 3.
    auto row = [&](const QString& caption, QWidget* w, int col = 0, int span = 1) {
        rec->addWidget(label(caption), r, col);
        rec->addWidget(w, r, col + 1, 1, span);
    };
    row(QStringLiteral("Aufnahme-Titel:"), MemAufnTitel, 0, 3);
    ++r;
    row(QStringLiteral("Kategorie:"), EdtKategorie);
    row(QStringLiteral("Länge:"), EdtLaenge, 2);
    ++r;
    row(QStringLiteral("Klassifizierung/Serientitel:"), EdtKlassifizierung);
    row(QStringLiteral("Zeitindex: "), EdtZeitIndex, 2);
    ++r;
    row(QStringLiteral("Orginal-Titel/Zusatztext: "), EdtZusatz);
    rec->addWidget(CBLongPlay, r, 2);
    rec->addWidget(CBWerbung, r, 3);
    ++r;
    auto* picture = new QGroupBox(QStringLiteral("Bild-Infos: "), this);
    auto* pictureRow = new QHBoxLayout(picture);
    for (QCheckBox* c : {CBSW, CBTeilwSW, CBBreitbild})
        pictureRow->addWidget(c);
    auto* sound = new QGroupBox(QStringLiteral("Ton-Infos: "), this);
    auto* soundRow = new QHBoxLayout(sound);
    for (QCheckBox* c : {CBStereo, CBSurround, CBZweikanal})
        soundRow->addWidget(c);
    rec->addWidget(picture, r, 0, 1, 2);
    rec->addWidget(sound, r, 2, 1, 2);
    ++r;
    row(QStringLiteral("Genre/Thema:"), EdtThema);
    row(QStringLiteral("Land:"), EdtLand, 2);
    ++r;
    row(QStringLiteral("Jahr:"), EdtJahr);
    row(QStringLiteral("Fassung:"), CBFassung, 2);
    ++r;
    row(QStringLiteral("Film-Länge:"), EdtFilmLaenge);
    row(QStringLiteral(" Wertung:"), CBWertung, 2);
    ++r;
    row(QStringLiteral("Regie:"), EdtRegie);
    row(QStringLiteral("Musik:"), EdtMusik, 2);
    ++r;
    row(QStringLiteral("Darsteller:"), EdtDarsteller);
    row(QStringLiteral("Moderation:"), EdtModeration, 2);
    ++r;
    // The name of a person group can be edited, so its edit stands where other rows have a label:
    // group 0 takes columns 0 and 1, group 1 columns 2 and 3.
    for (int g = 0; g < 2; ++g) {
        rec->addWidget(EdtGruppeName[size_t(g)], r, 2 * g);
        rec->addWidget(EdtGruppe[size_t(g)], r, 2 * g + 1);
    }
    ++r;
    row(QStringLiteral("Inhalt / Kommentar: "), MemInhalt, 0, 3);
    layout->addLayout(rec);

    auto* buttons = new QHBoxLayout;
    BtnNeu = MakeDialogButton(this, QStringLiteral("BtnNeu"), QStringLiteral("Neue Aufnahme hinzufügen"), 0);
    BtnEntfernen =
        MakeDialogButton(this, QStringLiteral("BtnEntfernen"), QStringLiteral("Angezeigte Aufnahme entfernen"), 0);
    BtnReihenfolge =
        MakeDialogButton(this, QStringLiteral("BtnReihenfolge"), QStringLiteral("Reihenfolge der Aufnahmen ändern"), 0);
    for (QPushButton* b : {BtnNeu, BtnEntfernen, BtnReihenfolge})
        buttons->addWidget(b);
    buttons->addStretch(1);
    BtnUebernehmen = MakeDialogButton(this, QStringLiteral("BtnUebernehmen"), QStringLiteral("&Übernehmen"), 0);
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(
        MakeDialogButton(this, QStringLiteral("BtnVerwerfen"), QStringLiteral("&Verwerfen"), mrNo, true));
    buttons->addWidget(MakeHelpButton(this, QStringLiteral("BtnHilfe"), 123));
    layout->addLayout(buttons);

    // The menu is built once with every possible target; OrderMenu hides the entries that do not
    // fit the current tabs before each popup. The heading and the separator carry no data, which
    // is how OrderMenu tells them from targets.
    FOrderMenu = new QMenu(this);
    FOrderMenu->setObjectName(QStringLiteral("PMReihenfolge"));
    FOrderMenu->addAction(QStringLiteral("Angezeigte Aufnahme wird zur ..."))->setEnabled(false);
    FOrderMenu->addSeparator();
    // With at most 15 recordings, 14 numbered entries are enough, because the last position is
    // reached through the entry added after the loop. Only 1 to 9 get a mnemonic, as it is a
    // single character.
    for (int k = 1; k <= 14; ++k) {
        const QString caption = k <= 9 ? QStringLiteral("&%1. Aufnahme").arg(k) : QStringLiteral("%1. Aufnahme").arg(k);
        QAction* item = FOrderMenu->addAction(caption);
        // The data is the 0-based target index, so "3. Aufnahme" carries 2.
        item->setData(k - 1);
        connect(item, &QAction::triggered, this, [this, k] { MoveShownTo(k - 1); });
    }
    QAction* last = FOrderMenu->addAction(QStringLiteral("&letzten Aufnahme"));
    // -1 stands for the last position, whatever the number of tabs is when the entry is chosen.
    last->setData(-1);
    connect(last, &QAction::triggered, this, [this] { MoveShownTo(-1); });

    // textEdited reports only changes by the user, so the setText below does not call this handler
    // again, and a prefix set by LoadCurrentMedium keeps its case. setText moves the cursor to the
    // end; restoring its position lets the user go on typing in the middle.
    connect(EdtPraefix, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int cursor = EdtPraefix->cursorPosition();
            EdtPraefix->setText(text.toUpper());
            EdtPraefix->setCursorPosition(cursor);
        }
    });
    // The accept button follows the number when the field is left or Enter is pressed, not at each
    // key. Accept therefore checks for an empty number itself.
    connect(EdtNummer, &QLineEdit::editingFinished, this, [this] { UpdateAcceptButton(); });
    // Runs when the user changes the tab. The inputs still belong to the previous recording, so
    // they have to be stored before FShown moves; the other way round they would overwrite the
    // recording just chosen. Changes made by the code are kept out with FSwitching.
    connect(TCAufnahmen, &QTabBar::currentChanged, this, [this](int index) {
        if (FSwitching)
            return;
        StoreRecording();
        FShown = index;
        ShowRecording();
    });
    // The same limit of two recordings as for BtnReihenfolge: a single one has nowhere to move.
    connect(TCAufnahmen, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (TCAufnahmen->count() >= 2)
            OrderMenu()->popup(TCAufnahmen->mapToGlobal(at));
    });
    connect(BtnNeu, &QPushButton::clicked, this, [this] { AddRecording(); });
    connect(BtnEntfernen, &QPushButton::clicked, this, [this] { RemoveRecording(); });
    connect(BtnReihenfolge, &QPushButton::clicked, this,
            [this] { OrderMenu()->popup(BtnReihenfolge->mapToGlobal(QPoint(0, BtnReihenfolge->height()))); });
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] { Accept(); });

    if (FNewMedium)
        ClearInputs();
    else
        LoadCurrentMedium();
    // Both ways of filling set only the medium's inputs, the tabs and FWork. The recording
    // controls get their content here.
    ShowRecording();
    UpdateButtons();
}

// Runs the dialog and returns true only when the input was accepted and the cassette file written.
// MediumData stays untouched while the dialog is open, so discarding needs no undo.
bool TDlgDatenEingabe::Execute(QWidget* parent, bool newMedium)
{
    TDlgDatenEingabe dialog(newMedium, parent);
    // Any result other than mrYes counts as discarding, which covers BtnVerwerfen with its mrNo.
    if (ShowModalForm(dialog) != mrYes)
        return false;
    dialog.TakeOver();
    try {
        WriteCassetteFile();
    } catch (const std::exception& error) {
        HandleApplicationException(error);
        return false;
    }
    return true;
}

int TDlgDatenEingabe::TabCount() const
{
    return TCAufnahmen->count();
}

// Changes the tab without storing or showing anything, as the handler of currentChanged is
// switched off meanwhile. A caller that wants to keep the shown input calls StoreRecording before
// it, and ShowRecording afterwards to fill the controls.
void TDlgDatenEingabe::SelectTab(int index)
{
    FSwitching = true;
    TCAufnahmen->setCurrentIndex(index);
    FSwitching = false;
    FShown = TCAufnahmen->currentIndex();
}

// Prepares the entry of a new medium: empty medium inputs, one tab and cleared recordings. The
// accept button stays disabled until a number is entered.
void TDlgDatenEingabe::ClearInputs()
{
    for (QLineEdit* e : {EdtPraefix, EdtTrenner, EdtNummer, EdtVideonorm, EdtStandort})
        e->clear();
    MemTitel->clear();
    CBLaenge->setEditText(QString());
    BtnUebernehmen->setEnabled(false);
    // Removing the current tab makes QTabBar select another one and emit currentChanged. Without
    // the flag, each removal could store the inputs into FWork.
    FSwitching = true;
    while (TCAufnahmen->count() > 0)
        TCAufnahmen->removeTab(0);
    TCAufnahmen->addTab(TabCaption(0));
    FSwitching = false;
    SelectTab(0);
    for (TAufnInfo& info : FWork)
        ClearAufnInfo(info);
}

// Fills the dialog from MediumData. The recordings are copied to FWork, and all later editing
// works on that copy until TakeOver.
void TDlgDatenEingabe::LoadCurrentMedium()
{
    const TMediumInfo& m = MediumData.Medium;
    EdtPraefix->setText(m.Praefix);
    EdtTrenner->setText(m.Trenner);
    EdtNummer->setText(m.Nummer);
    SetMemoText(MemTitel, m.Titel);
    CBLaenge->setEditText(m.Laenge);
    EdtVideonorm->setText(m.Videonorm);
    EdtStandort->setText(m.Standort);
    UpdateAcceptButton();
    FWork = MediumData.Aufn;
    // At least one tab is needed to have a recording to edit, and FWork has no place beyond
    // MaxRecordings. A count of 0 thus gives one tab, with the content of the first slot.
    const int n = std::clamp(int(MediumData.Count), 1, MaxRecordings);
    FSwitching = true;
    while (TCAufnahmen->count() > 0)
        TCAufnahmen->removeTab(0);
    for (int i = 0; i < n; ++i)
        TCAufnahmen->addTab(TabCaption(i));
    FSwitching = false;
    SelectTab(0);
}

void TDlgDatenEingabe::ShowRecording()
{
    // QTabBar reports -1 as the current index when it has no tabs; the check keeps that from
    // becoming an index into FWork.
    if (FShown < 0 || FShown >= MaxRecordings)
        return;
    const TAufnInfo& a = FWork[size_t(FShown)];
    SetMemoText(MemAufnTitel, a.Titel);
    EdtKategorie->setText(a.Kategorie);
    EdtKlassifizierung->setText(a.Klassifizierung);
    EdtZusatz->setText(a.ZusatzText);
    EdtLaenge->setText(a.Laenge);
    EdtZeitIndex->setText(a.ZeitIndex);
    CBLongPlay->setChecked(a.LongPlay);
    CBWerbung->setChecked(a.Werbung);
    CBSW->setChecked(a.SW);
    CBTeilwSW->setChecked(a.TeilwSW);
    CBBreitbild->setChecked(a.Breitbild);
    CBStereo->setChecked(a.Stereo);
    CBSurround->setChecked(a.Surround);
    CBZweikanal->setChecked(a.Zweikanal);
    EdtThema->setText(a.Thema);
    EdtLand->setText(a.Land);
    EdtJahr->setText(a.Jahre);
    CBFassung->setEditText(a.Fassung);
    EdtFilmLaenge->setText(a.FilmLaenge);
    // A value outside 1..3 shows the blank entry, and the next StoreRecording then writes 0 for
    // it.
    CBWertung->setCurrentIndex(a.Wertung >= 1 && a.Wertung <= 3 ? a.Wertung : 0);
    EdtRegie->setText(a.Regie);
    EdtMusik->setText(a.Musik);
    EdtDarsteller->setText(a.Darsteller);
    EdtModeration->setText(a.Moderation);
    for (size_t g = 0; g < 2; ++g) {
        EdtGruppeName[g]->setText(a.PersonenGruppen[g].Name);
        EdtGruppe[g]->setText(a.PersonenGruppen[g].Text);
    }
    SetMemoText(MemInhalt, a.Inhalt);
}

// Writes the recording controls to the slot FShown of FWork, the counterpart of ShowRecording. It
// has to run before FShown or the order of FWork changes, otherwise the input is lost or lands in
// another recording.
void TDlgDatenEingabe::StoreRecording()
{
    if (FShown < 0 || FShown >= MaxRecordings)
        return;
    TAufnInfo& a = FWork[size_t(FShown)];
    a.Titel = MemoText(MemAufnTitel).trimmed();
    a.Kategorie = EdtKategorie->text().trimmed();
    a.Klassifizierung = EdtKlassifizierung->text().trimmed();
    a.ZusatzText = EdtZusatz->text().trimmed();
    a.Laenge = EdtLaenge->text().trimmed();
    a.ZeitIndex = EdtZeitIndex->text().trimmed();
    a.LongPlay = CBLongPlay->isChecked();
    a.Werbung = CBWerbung->isChecked();
    a.SW = CBSW->isChecked();
    a.TeilwSW = CBTeilwSW->isChecked();
    a.Breitbild = CBBreitbild->isChecked();
    a.Stereo = CBStereo->isChecked();
    a.Surround = CBSurround->isChecked();
    a.Zweikanal = CBZweikanal->isChecked();
    // The info texts are derived from the check boxes at each store and replace what the slot
    // held, so the flags and the texts agree.
    a.BildInfos = JoinTicked({{a.SW, "S/W"}, {a.TeilwSW, "Teilw. S/W"}, {a.Breitbild, "Breitbild"}});
    a.TonInfos = JoinTicked({{a.Stereo, "Stereo"}, {a.Surround, "Surround"}, {a.Zweikanal, "Zweikanal"}});
    a.Thema = EdtThema->text().trimmed();
    a.Land = EdtLand->text().trimmed();
    a.Jahre = EdtJahr->text().trimmed();
    a.Fassung = CBFassung->currentText().trimmed();
    a.FilmLaenge = EdtFilmLaenge->text().trimmed();
    // A combo box without a choice has the index -1, which is stored as 0, the blank rating.
    a.Wertung = std::max(0, CBWertung->currentIndex());
    a.Regie = EdtRegie->text().trimmed();
    a.Musik = EdtMusik->text().trimmed();
    a.Darsteller = EdtDarsteller->text().trimmed();
    a.Moderation = EdtModeration->text().trimmed();
    for (size_t g = 0; g < 2; ++g) {
        a.PersonenGruppen[g].Name = EdtGruppeName[g]->text().trimmed();
        a.PersonenGruppen[g].Text = EdtGruppe[g]->text().trimmed();
    }
    // Unlike the other texts, the content keeps its leading and trailing blanks and empty lines.
    a.Inhalt = MemoText(MemInhalt);
}

// Depends on the number of tabs, so it has to follow each change of that number. Moving a
// recording leaves the number alone and does not need it.
void TDlgDatenEingabe::UpdateButtons()
{
    BtnNeu->setEnabled(TCAufnahmen->count() < 15);
    BtnReihenfolge->setEnabled(TCAufnahmen->count() >= 2);
}

void TDlgDatenEingabe::UpdateAcceptButton()
{
    BtnUebernehmen->setEnabled(!EdtNummer->text().trimmed().isEmpty());
}

// Appends an empty recording and shows it. At 15 tabs nothing happens.
void TDlgDatenEingabe::AddRecording()
{
    if (TCAufnahmen->count() >= 15)
        return;
    // The shown input is stored first, because SelectTab moves FShown to the new tab.
    StoreRecording();
    FSwitching = true;
    const int index = TCAufnahmen->addTab(TabCaption(TCAufnahmen->count()));
    FSwitching = false;
    SelectTab(index);
    // The slot may still hold data: LoadCurrentMedium copies all slots of MediumData, also those
    // beyond its count.
    ClearAufnInfo(FWork[size_t(index)]);
    ShowRecording();
    UpdateButtons();
}

// Removes the shown recording without storing its input. A single recording is only emptied; its
// tab stays, so the dialog keeps at least one.
void TDlgDatenEingabe::RemoveRecording()
{
    const int n = TCAufnahmen->count();
    if (n <= 1) {
        ClearAufnInfo(FWork[0]);
    } else {
        // The shown recording's input goes with it; the later ones move forward.
        std::rotate(FWork.begin() + FShown, FWork.begin() + FShown + 1, FWork.begin() + n);
        // The rotation has moved the removed recording to slot n - 1. With n = 4 and the second
        // one shown, the order 1 2 3 4 becomes 1 3 4 2, and the 2 is cleared here.
        ClearAufnInfo(FWork[size_t(n - 1)]);
        const int shown = FShown;
        FSwitching = true;
        // The last tab goes, whichever recording was removed, so the captions stay numbered
        // without a gap.
        TCAufnahmen->removeTab(n - 1);
        FSwitching = false;
        // The same position now shows the recording that followed. If the last one was removed,
        // the new last one is shown: with n = 4 and shown = 3 that is index 2.
        SelectTab(std::min(shown, n - 2));
    }
    ShowRecording();
    UpdateButtons();
}

// Returns the menu with only the targets that would move the shown recording. With three tabs and
// the first one shown, "2. Aufnahme" and the entry for the last position remain; "3. Aufnahme" is
// hidden because the latter covers it.
QMenu* TDlgDatenEingabe::OrderMenu()
{
    const int n = TCAufnahmen->count();
    for (QAction* item : FOrderMenu->actions()) {
        if (!item->data().isValid())
            continue;
        const int target = item->data().toInt();
        if (target < 0)
            item->setVisible(FShown != n - 1);
        else
            item->setVisible(target + 1 < n && target != FShown);
    }
    return FOrderMenu;
}

// Moves the shown recording to the 0-based target, -1 meaning the last position, and keeps it
// shown. The recordings in between shift by one place and keep their order.
void TDlgDatenEingabe::MoveShownTo(int target)
{
    const int n = TCAufnahmen->count();
    if (target < 0)
        target = n - 1;
    // Also covers a target equal to the shown position, for instance -1 when the last recording is
    // already shown.
    if (target >= n || FShown < 0 || target == FShown)
        return;
    // The typed input has to be in FWork before the rotation, so that it moves along with its
    // recording.
    StoreRecording();
    // Moving back, the shown recording goes to the end of the range; moving forward, to its start.
    // For A B C D E, moving B from 1 to 3 gives A C D B E, and moving D from 3 to 1 gives A D B C
    // E.
    if (target > FShown)
        std::rotate(FWork.begin() + FShown, FWork.begin() + FShown + 1, FWork.begin() + target + 1);
    else
        std::rotate(FWork.begin() + target, FWork.begin() + FShown, FWork.begin() + FShown + 1);
    SelectTab(target);
    ShowRecording();
}

void TDlgDatenEingabe::FocusPrefix()
{
    EdtPraefix->setFocus();
}

// Checks the cassette number and closes the dialog with mrYes when it can be used; false leaves
// the dialog open. The checks build on each other: a number is given, it makes a usable file name,
// a changed number is confirmed, and an existing file may be overwritten.
bool TDlgDatenEingabe::Accept()
{
    const QString prefix = EdtPraefix->text().trimmed();
    const QString separator = EdtTrenner->text().trimmed();
    const QString number = EdtNummer->text().trimmed();
    if (number.isEmpty())
        return false;
    // The file name comes from prefix and number only. The separator appears in the messages but
    // does not tell two cassettes apart.
    const QString fileName = CassetteFileNameOf(prefix, number);
    if (fileName.isEmpty() || CassetteFilePath(fileName).isEmpty()) {
        ExtMessage(this, QStringLiteral("Ungültige Kassetten-Nummer"), mtWarning,
                   {QStringLiteral("Die Kassetten-Nummer \"%s\" kann nicht als Dateiname verwendet werden."),
                    QStringLiteral("Präfix und Ziffern dürfen weder \"/\" noch \"\\\" noch \"..\" enthalten.")},
                   {mbOK}, {JoinIfNotEmpty(prefix, separator, number)});
        FocusPrefix();
        return false;
    }
    // MediumData still holds the number the medium was opened with, since TakeOver runs only after
    // the dialog has closed.
    const TMediumInfo& current = MediumData.Medium;
    if (!FNewMedium) {
        // With an unchanged number the data goes back under the same file name, so there is no
        // question about overwriting. A change of the separator alone, such as "A-7" to "A/7",
        // also ends here.
        if (prefix == current.Praefix.trimmed() && number == current.Nummer.trimmed()) {
            done(mrYes);
            return true;
        }
        const int answer = ExtMessage(this, QStringLiteral("Neue Kassetten-Nummer?"), mtConfirmation,
                                      {QStringLiteral("Die Kassetten-Nummer wurde in \"%s\" geändert!"), QString(),
                                       QStringLiteral("Dies hat zur Folge, dass die Daten in einer"),
                                       QStringLiteral("neuen Datei gespeichert werden. "), QString(),
                                       QStringLiteral("Die Daten unter der ursprünglichen"),
                                       QStringLiteral("Kassetten-Nummer \"%s\" bleiben dabei erhalten.")},
                                      {mbOK, mbCancel},
                                      {JoinIfNotEmpty(prefix, separator, number),
                                       JoinIfNotEmpty(current.Praefix, current.Trenner, current.Nummer)});
        if (answer != mrOk) {
            FocusPrefix();
            return false;
        }
    }
    // Reached for a new medium, or for an existing one whose new number was confirmed.
    if (QFileInfo::exists(CassetteFilePath(fileName))) {
        const int answer =
            ExtMessage(this, QStringLiteral("Doppelte Kassetten-Nummer"), mtConfirmation,
                       {QStringLiteral("Daten für eine Kassette mit der Nummer \"%s\" existieren bereits!"), QString(),
                        QStringLiteral("Sollen die vorhandenen Daten überschrieben werden"),
                        QStringLiteral("oder wollen Sie eine andere Kassetten-Nummer angeben?")},
                       {}, {JoinIfNotEmpty(prefix, separator, number)},
                       {QStringLiteral("&Überschreiben"), QStringLiteral("&Ändern")});
        // Answer 1 is the first of the two own buttons, "&Überschreiben". Any other answer returns
        // to the prefix, so nothing is overwritten without that choice.
        if (answer != 1) {
            FocusPrefix();
            return false;
        }
    }
    done(mrYes);
    return true;
}

// Moves the accepted input from the dialog to MediumData. Execute calls it once the dialog has
// closed with mrYes.
void TDlgDatenEingabe::TakeOver()
{
    TMediumInfo& m = MediumData.Medium;
    m.Praefix = EdtPraefix->text().trimmed();
    m.Trenner = EdtTrenner->text().trimmed();
    m.Nummer = EdtNummer->text().trimmed();
    m.Titel = MemoText(MemTitel).trimmed();
    m.Laenge = CBLaenge->currentText().trimmed();
    m.Videonorm = EdtVideonorm->text().trimmed();
    m.Standort = EdtStandort->text().trimmed();
    // The input of the shown recording exists only in the controls until now, so it has to reach
    // FWork before FWork is copied below.
    StoreRecording();
    MediumData.Count = TCAufnahmen->count();
    MediumData.Aufn = FWork;
    // The data now counts as that of a cassette file, whatever source it was loaded from.
    MediumData.SourceKind = msCassetteFile;
}
