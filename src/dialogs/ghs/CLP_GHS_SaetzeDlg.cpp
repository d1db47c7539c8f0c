/*
 * Lets the user pick one hazard or precautionary statement with up to two values and turns that
 * choice into a bracketed reference and back. Execute runs Prepare, shows the kept form and, when
 * the choice is accepted, takes the text from Reference. FCurrent, FValue1 and FValue2 hold the
 * choice; the lists, the value panels and the shown text are views of it. Refilling runs from the
 * H/EUH choice through the categories to the statements, since each step reads what the one before
 * it selected. FLoading is raised while code changes the controls, so that their handlers don't
 * take this for user input.
 */
#include "dialogs/ghs/CLP_GHS_SaetzeDlg.h"

#include "base/ControlServices.h"
#include "base/QlxCtrl.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "fields/ghs/TWK_CLP_GHS_Saetze.h"
#include "platform/vcl/Classes.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Sole owner of the kept form, which has no parent widget. It stays empty until Instance needs the
// form and is empty again after FreeInstance.
std::unique_ptr<TDlgCLP_GHS_Saetze> KeptDialog;

// Swallows "[" and "]" typed into a value edit.
class TBracketFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true ends the key press before the edit sees it; other events go on to the base
    // class. A typed "|" passes here and is taken out by ValueEdited instead.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text == QStringLiteral("[") || text == QStringLiteral("]"))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The outputs are cleared first, so an empty reference leaves no values from an earlier call
// behind. The first and last characters are dropped without a test for brackets, so the caller
// must pass a reference in the bracketed form.
bool ParseStatementRef(const QString& reference, QString& code, QString& value1, QString& value2)
{
    code.clear();
    value1.clear();
    value2.clear();
    if (reference.isEmpty())
        return false;
    // Without its brackets.
    const QString inner = reference.mid(1, reference.size() - 2);
    // For "[X1|ab|c]" the inner text is "X1|ab|c": first is 2 and second is 5, so the code is
    // "X1", value 1 is mid(3, 2) = "ab" and value 2 is "c". A further "|" would stay inside value
    // 2.
    const qsizetype first = inner.indexOf(u'|');
    if (first < 0) {
        code = inner;
        return true;
    }
    code = inner.left(first);
    const qsizetype second = inner.indexOf(u'|', first + 1);
    if (second < 0) {
        value1 = inner.mid(first + 1);
    } else {
        value1 = inner.mid(first + 1, second - first - 1);
        value2 = inner.mid(second + 1);
    }
    return true;
}

// ParamCount decides how many parts are written, not whether a value is filled in. A statement
// with one placeholder and an empty value gives "[code|]", and a value left over from a statement
// with more placeholders is dropped.
QString BuildStatementRef(const TGHSSatz* entry, const QString& value1, const QString& value2)
{
    if (!entry)
        return QString();
    QString reference = u'[' + entry->Code;
    if (entry->ParamCount >= 1)
        reference += u'|' + value1;
    if (entry->ParamCount >= 2)
        reference += u'|' + value2;
    return reference + u']';
}

QString ExpandStatementText(const TGHSSatz& entry, const QString& value1, const QString& value2)
{
    QString text = entry.Text;
    // The conditional hyphens go before the values are put in, so such a character inside a value
    // would be kept.
    text.remove(QChar(0x00A6));
    if (entry.ParamCount <= 0)
        return text;
    // Only as many values as the statement has placeholders.
    QStringList parts{entry.Code, value1};
    if (entry.ParamCount >= 2)
        parts << value2;
    // The parts start with the code, so value 1 stands at index 1 and value 2, when there is one,
    // at index 2.
    return FillStatementText(text, parts);
}

QString StripReferenceChars(const QString& text)
{
    QString stripped = text;
    stripped.remove(u'[');
    stripped.remove(u']');
    stripped.remove(u'|');
    return stripped;
}

TDlgCLP_GHS_Saetze::TDlgCLP_GHS_Saetze(QWidget* parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("DlgCLP_GHS_Saetze"));
    SetHelpContext(this, 159);
    BuildControls();
}

TDlgCLP_GHS_Saetze& TDlgCLP_GHS_Saetze::Instance()
{
    if (!KeptDialog)
        KeptDialog = std::make_unique<TDlgCLP_GHS_Saetze>();
    return *KeptDialog;
}

// Destroys the form and what it remembers, such as the H/EUH choice; the next Instance call builds
// a new one. As the form is a widget, this has to happen while the QApplication still exists.
void TDlgCLP_GHS_Saetze::FreeInstance()
{
    KeptDialog.reset();
}

// The signals are connected last, after the initial states are set, so building the form runs none
// of the handlers.
void TDlgCLP_GHS_Saetze::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* filter = new QHBoxLayout;
    FRBAlle = new TMyRadioButton(QStringLiteral("Alle Kategorien"), this);
    FRBAlle->setObjectName(QStringLiteral("RBAlleKategorien"));
    FRBNur = new TMyRadioButton(QStringLiteral("Nur"), this);
    FRBNur->setObjectName(QStringLiteral("RBNurKategorie"));
    // The filter pair has its own group. The H/EUH pair needs none, because Qt makes radio buttons
    // with the same parent exclusive and those two sit alone in FPnHSaetze.
    auto* filterGroup = new QButtonGroup(this);
    filterGroup->addButton(FRBAlle);
    filterGroup->addButton(FRBNur);
    FCBKategorien = new TDataComboBox(this);
    FCBKategorien->setObjectName(QStringLiteral("CBKategorien"));
    FCBKategorien->SetStyle(csDropDownList);
    filter->addWidget(FRBAlle);
    filter->addWidget(FRBNur);
    filter->addWidget(FCBKategorien);
    filter->addStretch();

    FPnHSaetze = new TZanPanel(this);
    FPnHSaetze->setObjectName(QStringLiteral("PnHSaetze"));
    FPnHSaetze->SetBevelOuter(bvNone);
    auto* kinds = new QHBoxLayout(FPnHSaetze);
    kinds->setContentsMargins(0, 0, 0, 0);
    FRBHSaetze = new TMyRadioButton(QStringLiteral("H-Sätze"), FPnHSaetze);
    FRBHSaetze->setObjectName(QStringLiteral("RBHSaetze"));
    FRBEUHSaetze = new TMyRadioButton(QStringLiteral("EUH-Sätze"), FPnHSaetze);
    FRBEUHSaetze->setObjectName(QStringLiteral("RBEUHSaetze"));
    FRBHSaetze->setChecked(true);
    kinds->addWidget(FRBHSaetze);
    kinds->addWidget(FRBEUHSaetze);
    kinds->addStretch();
    filter->addWidget(FPnHSaetze);
    layout->addLayout(filter);

    FCBSaetze = new TDataComboBox(this);
    FCBSaetze->setObjectName(QStringLiteral("CBSaetze"));
    // The member is declared as a plain QComboBox, but the object made here is a TDataComboBox.
    // The casts elsewhere in this file rely on that.
    static_cast<TDataComboBox*>(FCBSaetze)->SetStyle(csDropDownList);
    FCBSaetze->setMaxVisibleItems(20);
    layout->addWidget(FCBSaetze);
    FTxtSatz = new QLabel(this);
    FTxtSatz->setObjectName(QStringLiteral("TxtSatz"));
    FTxtSatz->setWordWrap(true);
    FTxtSatz->setMinimumSize(440, 80);
    FTxtSatz->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FTxtSatz->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(FTxtSatz);

    // Makes one row of label and edit and hands both back through the reference parameters, so
    // that the members are set by the two calls below. The bracket filter is a child of its edit
    // and is deleted with it.
    auto valuePanel = [this, layout](const char* panel, const char* label, const char* edit, QLabel*& lb,
                                     QLineEdit*& ed) {
        auto* pn = new QWidget(this);
        pn->setObjectName(QLatin1String(panel));
        auto* row = new QHBoxLayout(pn);
        row->setContentsMargins(0, 0, 0, 0);
        lb = new QLabel(pn);
        lb->setObjectName(QLatin1String(label));
        ed = new QLineEdit(pn);
        ed->setObjectName(QLatin1String(edit));
        ed->installEventFilter(new TBracketFilter(ed));
        row->addWidget(lb);
        row->addWidget(ed, 1);
        layout->addWidget(pn);
        return pn;
    };
    FPnZusatz1 = valuePanel("PnZusatz1", "LbZusatz1", "EdtZusatz1", FLbZusatz1, FEdtZusatz1);
    FPnZusatz2 = valuePanel("PnZusatz2", "LbZusatz2", "EdtZusatz2", FLbZusatz2, FEdtZusatz2);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    auto* accept = new QPushButton(QStringLiteral("Übernehmen"), this);
    accept->setObjectName(QStringLiteral("BtnUebernehmen"));
    accept->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Verwerfen"), this);
    cancel->setObjectName(QStringLiteral("BtnVerwerfen"));
    cancel->setProperty("Cancel", true);
    auto* help = new QPushButton(QStringLiteral("Hilfe"), this);
    help->setObjectName(QStringLiteral("BtnHilfe"));
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(accept, &QPushButton::clicked, this, [this] { done(mrUebernehmen); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrVerwerfen); });
    connect(help, &QPushButton::clicked, this, [this] { ApplicationHelpContext(HelpContextOf(this)); });
    // QRadioButton emits clicked for user actions and not for setChecked, so Prepare can set these
    // buttons without starting a refill.
    for (TMyRadioButton* radio : {FRBAlle, FRBNur})
        connect(radio, &QRadioButton::clicked, this, [this] {
            if (FLoading)
                return;
            FCBKategorien->setEnabled(FRBNur->isChecked());
            FillStatements();
        });
    connect(FCBKategorien, &TDataComboBox::OnChange, this, [this] {
        if (!FLoading)
            FillStatements();
    });
    for (TMyRadioButton* radio : {FRBHSaetze, FRBEUHSaetze})
        connect(radio, &QRadioButton::clicked, this, [this] {
            if (FLoading)
                return;
            // The categories must come first, because FillStatements reads the category that
            // FillCategories selects. The current statement stays, even if the new table doesn't
            // contain it.
            FillCategories();
            FillStatements();
        });
    connect(static_cast<TDataComboBox*>(FCBSaetze), &TDataComboBox::OnChange, this, [this] {
        if (!FLoading)
            SetStatement(ItemEntry(FCBSaetze->currentIndex()));
    });
    // The text follows the mouse through the open list, and comes back when it closes.
    connect(FCBSaetze, &QComboBox::highlighted, this, [this](int index) { ShowHighlighted(index); });
    connect(static_cast<TDataComboBox*>(FCBSaetze), &TDataComboBox::OnCloseUp, this,
            [this] { ShowStatementText(FCurrent); });
    connect(FEdtZusatz1, &QLineEdit::textChanged, this, [this] { ValueEdited(FEdtZusatz1, FValue1); });
    connect(FEdtZusatz2, &QLineEdit::textChanged, this, [this] { ValueEdited(FEdtZusatz2, FValue2); });
}

// For precautionary statements the H/EUH buttons are ignored, though they keep their state for the
// next hazard call.
const TGHSSaetze& TDlgCLP_GHS_Saetze::Table() const
{
    if (!FHazard)
        return PSaetze();
    if (FRBEUHSaetze->isChecked())
        return EUHSaetze();
    return HSaetze();
}

void TDlgCLP_GHS_Saetze::Prepare(const QString& reference, bool hazard)
{
    FHazard = hazard;
    const bool change = !reference.isEmpty();
    if (hazard)
        setWindowTitle(change ? QStringLiteral("H- bzw. EUH-Satz ändern ...")
                              : QStringLiteral("H- bzw. EUH-Satz einfügen ..."));
    else
        setWindowTitle(change ? QStringLiteral("P-Satz ändern ...") : QStringLiteral("P-Satz einfügen ..."));
    // Setting the edits below emits textChanged. Without the flag, ValueEdited would store the
    // trimmed text and show it with the statement of the previous call.
    FLoading = true;
    FRBAlle->setChecked(true);
    FCBKategorien->setEnabled(false);
    FPnHSaetze->setVisible(hazard);
    QString code;
    // The result isn't needed: an empty reference leaves code empty, which gives no statement
    // below.
    ParseStatementRef(reference, code, FValue1, FValue2);
    FEdtZusatz1->setText(FValue1);
    FEdtZusatz2->setText(FValue2);
    const TGHSSatz* entry = code.isEmpty() ? nullptr : FindStatement(code);
    // Comes after the parsing, because the text shown here is built from FValue1 and FValue2.
    SetStatement(entry);
    // The table must suit the statement before the lists are filled, as Table reads these buttons.
    // Without a statement the earlier H/EUH choice stands.
    if (hazard && entry) {
        if (entry->Code.startsWith(u'E'))
            FRBEUHSaetze->setChecked(true);
        else
            FRBHSaetze->setChecked(true);
    }
    // The two fill methods raise and clear the flag themselves, so it wouldn't survive the first
    // of them anyway.
    FLoading = false;
    FillCategories();
    FillStatements();
}

QString TDlgCLP_GHS_Saetze::Reference() const
{
    return BuildStatementRef(FCurrent, FValue1, FValue2);
}

bool TDlgCLP_GHS_Saetze::Execute(QString& reference, bool hazard)
{
    TDlgCLP_GHS_Saetze& dialog = Instance();
    dialog.Prepare(reference, hazard);
    if (ShowModalForm(dialog) != mrUebernehmen)
        return false;
    reference = dialog.Reference();
    return true;
}

void TDlgCLP_GHS_Saetze::FillCategories()
{
    FLoading = true;
    FCBKategorien->ClearItems();
    if (!FHazard) {
        for (int category = 1; category <= 5; ++category)
            AddCategory(category);
    } else if (FRBEUHSaetze->isChecked()) {
        for (int category : {0, 2, 4})
            AddCategory(category);
    } else {
        for (int category : {2, 3, 4})
            AddCategory(category);
    }
    // The list follows the current statement's category; without a statement it stands on its
    // first entry.
    if (FCurrent)
        FCBKategorien->SelectByValue(FCurrent->Group);
    else
        FCBKategorien->SetItemIndex(0);
    FLoading = false;
}

void TDlgCLP_GHS_Saetze::AddCategory(int category)
{
    // The number goes along as the item's value, which FillStatements reads back with GetValue.
    FCBKategorien->AddItem(QStringLiteral("Kategorie %1").arg(category), category);
}

void TDlgCLP_GHS_Saetze::FillStatements()
{
    // With "Alle Kategorien" the category list is left out of account and -1 is passed in place of
    // a category.
    const int category = FRBAlle->isChecked() ? -1 : FCBKategorien->GetValue();
    TStringList codes;
    Table().FillByGroup(codes, category);
    FLoading = true;
    auto* list = static_cast<TDataComboBox*>(FCBSaetze);
    list->ClearItems();
    // Each item carries the address of its table entry as an integer, which ItemEntry turns back
    // into a pointer. The entries must therefore outlive the list.
    for (int i = 0; i < codes.Count(); ++i)
        list->AddItem(codes.Get(i), qintptr(codes.GetObject(i)));
    SelectCurrentStatement();
    FLoading = false;
}

// Compares entry addresses, not codes. If the current statement isn't in the refilled list, the
// index becomes -1 and the list shows no choice, while FCurrent and the text stay as they were.
void TDlgCLP_GHS_Saetze::SelectCurrentStatement()
{
    int found = -1;
    for (int i = 0; i < FCBSaetze->count() && found < 0; ++i)
        if (ItemEntry(i) == FCurrent && FCurrent)
            found = i;
    FCBSaetze->setCurrentIndex(found);
}

const TGHSSatz* TDlgCLP_GHS_Saetze::ItemEntry(int index) const
{
    const auto* list = static_cast<const TDataComboBox*>(FCBSaetze);
    // Covers the index -1 that a combo box gives when nothing is selected; the caller then gets no
    // statement.
    if (index < 0 || index >= list->ItemCount())
        return nullptr;
    return reinterpret_cast<const TGHSSatz*>(list->ItemObject(index));
}

// The values are kept when the statement changes. A value whose panel is hidden comes back with
// the next statement that has a place for it, and until then BuildStatementRef leaves it out.
void TDlgCLP_GHS_Saetze::SetStatement(const TGHSSatz* entry)
{
    FCurrent = entry;
    ShowStatementText(entry);
    FPnZusatz1->setVisible(entry && entry->ParamCount >= 1);
    FPnZusatz2->setVisible(entry && entry->ParamCount >= 2);
    if (entry) {
        FLbZusatz1->setText(entry->Hint1 + u':');
        FLbZusatz2->setText(entry->Hint2 + u':');
    }
}

// Changes the label alone and leaves FCurrent as it is, so an entry can be previewed without being
// chosen.
void TDlgCLP_GHS_Saetze::ShowStatementText(const TGHSSatz* entry)
{
    FTxtSatz->setText(entry ? ExpandStatementText(*entry, FValue1, FValue2) : QString());
}

void TDlgCLP_GHS_Saetze::ShowHighlighted(int index)
{
    if (const TGHSSatz* entry = ItemEntry(index))
        ShowStatementText(entry);
}

void TDlgCLP_GHS_Saetze::ValueEdited(QLineEdit* edit, QString& value)
{
    if (FLoading)
        return;
    // Pasted text gets here without the key filter: the reserved characters go here too.
    const QString stripped = StripReferenceChars(edit->text());
    if (stripped != edit->text()) {
        // The caret moves back by the number of removed characters before it. With "a[b|c" and the
        // caret at 4, the part "a[b|" strips to "ab", so the caret lands at 2 in "abc".
        const int caret = int(StripReferenceChars(edit->text().left(edit->cursorPosition())).size());
        edit->setText(stripped); // comes back here with the clean text
        edit->setCursorPosition(caret);
        return;
    }
    // Only the stored value is trimmed. Writing the trimmed text back into the edit would swallow
    // a blank typed between two words.
    value = stripped.trimmed();
    ShowStatementText(FCurrent);
}
