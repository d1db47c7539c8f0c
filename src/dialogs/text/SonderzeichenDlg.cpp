/*
 * Lets the user pick a character code from a grid and hands it back to the caller or puts it
 * straight into a rich edit. Both static entry points use the one kept form: Run sets font, class
 * set and help topic, refreshes the boxes and the font list and shows the form modally, and the
 * result is then read from the form's own state. FFontName and FClassSet drive the display, so
 * both must be set before FillFontList builds the list from them. FLoading is raised while code
 * changes the boxes or the list, so that their handlers do not take this for the user's choice.
 */
#include "dialogs/text/SonderzeichenDlg.h"

#include "base/ControlServices.h"
#include "base/ExtDlg.h"
#include "base/QlxCtrl.h"
#include "controls/DataComboBox.h"
#include "controls/DlgSchriften.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "dialogs/text/CharListBoxes.h"
#include "drawing/ColorStuff.h"
#include "drawing/SymbolFonts.h"
#include "platform/codepage/CodePage.h"
#include "platform/resources/Resources.h"
#include "text/MyRichEdit.h"
#include "text/RtfReader.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTextCursor>

#include <algorithm>

namespace {

// Owns the form, which is made without a parent, so no other widget deletes it. As with all
// widgets, it has to go through FreeInstance while the QApplication still exists.
std::unique_ptr<TDlgSonderzeichen> KeptDialog;

const QString SymbolFace = QStringLiteral("Wingdings");

struct TClassBoxRow {
    const char* Name;
    const char* Caption;
};
// By class 0 to 6.
const TClassBoxRow ClassBoxRows[7] = {
    {"CBDontCare", "Ohne Angabe"},
    {"CBRoman", "mit Serifen (Serif / Roman)"},
    {"CBSwiss", "ohne Serifen (Sans-serif / Swiss)"},
    {"CBModern", "dicktengleich (Monospace / Modern)"},
    {"CBScript", "schreibschriftartig (Cursive / Script)"},
    {"CBDecorative", "ungewöhnlich (Fantasy / Decorative)"},
    {"CBSymbol", "Symbolschriftarten"},
};

} // namespace

int CharFontFamilyClass(const QString& name)
{
    // The mapping is asked first, so a mapped symbol face gets class 6 even where it is not
    // installed and the family lookup would not know it.
    return IsMappedSymbolFace(name) ? 6 : GetFontFamilyClass(name);
}

QString SpecialCharText(unsigned code)
{
    // The range is tested before the cast to unsigned char, which would otherwise wrap: 321 would
    // turn into 65 and insert an "A".
    if (code < 32 || code > 255)
        return {};
    return QString(QChar(CodePage::Cp1252ToUnicode(static_cast<unsigned char>(code))));
}

QString SpecialCharRtf(unsigned code)
{
    // The mask keeps the code at the two hex digits that \' takes: 228 gives
    // "{\rtf1{\fonttbl}\'E4}". The font table is empty, so the fragment carries no typeface and
    // the caller has to set it.
    return QStringLiteral("{\\rtf1{\\fonttbl}\\'") + QString::asprintf("%02X", code & 0xFFu) + QLatin1Char('}');
}

TDlgSonderzeichen::TDlgSonderzeichen(QWidget* parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("DlgSonderzeichen"));
    BuildControls();
}

TDlgSonderzeichen::~TDlgSonderzeichen() = default;

TDlgSonderzeichen& TDlgSonderzeichen::Instance()
{
    if (!KeptDialog)
        KeptDialog = std::make_unique<TDlgSonderzeichen>();
    return *KeptDialog;
}

void TDlgSonderzeichen::FreeInstance()
{
    KeptDialog.reset();
}

bool TDlgSonderzeichen::HasInstance()
{
    return KeptDialog != nullptr;
}

void TDlgSonderzeichen::BuildControls()
{
    constexpr int width = TCharListBox::GridWidth + 16;
    FGBFontFamilies = new QGroupBox(QStringLiteral("Schriftklassen in Aufklappliste \"Schriftart\":"), this);
    FGBFontFamilies->setObjectName(QStringLiteral("GBFontFamilies"));
    FGBFontFamilies->setGeometry(8, 6, 330, 196);
    // Sans-serif first, as the font dialog lists them; "Ohne Angabe" last.
    int y = 20;
    // The boxes are placed in this order but stored by class, because ShowClassBoxes matches them
    // with the class bits. Seven rows of 21 starting at 20 leave y at 167, so the button below
    // spans 171 to 195 in the group's height of 196.
    for (const int familyClass : {2, 1, 3, 4, 5, 6, 0}) {
        const TClassBoxRow& row = ClassBoxRows[familyClass];
        auto* box = new TMyCheckBox(QString::fromUtf8(row.Caption), FGBFontFamilies);
        box->setObjectName(QLatin1String(row.Name));
        box->setGeometry(10, y, 310, 20);
        const QImage picture = ResourceImage(FamilyClassPictureName(familyClass));
        if (!picture.isNull())
            box->setIcon(QIcon(QPixmap::fromImage(picture)));
        // The class is captured by value, so the handler of a box keeps its own number after the
        // loop has moved on.
        connect(box, &TMyCheckBox::OnClick, this, [this, familyClass] { ClassBoxClicked(familyClass); });
        FClassBoxes[std::size_t(familyClass)] = box;
        y += 21;
    }
    FBtnAllFamilies = new TImgButton(FGBFontFamilies);
    FBtnAllFamilies->setObjectName(QStringLiteral("BtnAllFamilies"));
    FBtnAllFamilies->setText(QStringLiteral("Alle Schriftklassen anzeigen"));
    FBtnAllFamilies->setGeometry(10, y + 4, 310, 24);
    connect(FBtnAllFamilies, &QPushButton::clicked, this, [this] { AllFamiliesClicked(); });

    auto* nameLabel = new QLabel(QStringLiteral("Schriftart:"), this);
    nameLabel->setGeometry(352, 10, 300, 16);
    FCBFontname = new TDataComboBox(this);
    FCBFontname->setObjectName(QStringLiteral("CBFontname"));
    FCBFontname->SetStyle(csOwnerDrawVariable);
    FCBFontname->SetItemHeight(24);
    FCBFontname->setGeometry(352, 28, width - 360, 30);
    FCBFontname->setMaxVisibleItems(16);
    nameLabel->setBuddy(FCBFontname);
    FCBFontname->OnDrawItem = [this](QObject*, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) {
        if (state & odSelected)
            canvas.fillRect(rect, QColorOf(clHighlight));
        canvas.setPen(QColorOf(state & odSelected ? clHighlightText : clWindowText));
        // The index may lie outside the list, and a row whose top is above the visible edge is not
        // drawn. The item object is the family class that FillFontList stored with the name.
        if (rect.top() >= 0 && index >= 0 && index < FCBFontname->ItemCount())
            DrawFontNameItem(canvas, FCBFontname->ItemString(index), int(FCBFontname->ItemObject(index)), rect);
    };
    connect(FCBFontname, &TMyComboBox::OnSelect, this, [this] {
        if (!FLoading)
            SetFontName(FCBFontname->Text());
    });

    FGrid = new TCharListBox(this);
    FGrid->move(8, 210);
    FGrid->OnDblClick = [this] { done(mrOk); };

    const int buttonsTop = 210 + TCharListBox::GridHeight + 10;
    FBtnInsert = new TImgButton(this);
    FBtnInsert->setObjectName(QStringLiteral("BtnInsert"));
    FBtnInsert->SetKind(bkOK);
    FBtnInsert->setText(QStringLiteral("Einfügen"));
    FBtnInsert->SetModalResult(mrOk);
    FBtnInsert->setDefault(true);
    FBtnInsert->setToolTip(QStringLiteral("Fügt das ausgewählte Zeichen\r\nin den Text ein und schließ das Fenster"));
    FBtnInsert->setGeometry(width - 3 * 128 - 8, buttonsTop, 120, 30);
    FBtnClose = new TImgButton(this);
    FBtnClose->setObjectName(QStringLiteral("BtnClose"));
    FBtnClose->SetKind(bkCancel);
    FBtnClose->setText(QStringLiteral("Abbrechen"));
    FBtnClose->SetModalResult(mrCancel);
    FBtnClose->SetCancel(true);
    FBtnClose->setToolTip(QStringLiteral("Schließt das Dialog-Fenster"));
    FBtnClose->setGeometry(width - 2 * 128 - 8, buttonsTop, 120, 30);
    FBtnHelp = new TImgButton(this);
    FBtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    FBtnHelp->SetKind(bkHelp);
    FBtnHelp->setText(QStringLiteral("Hilfe"));
    FBtnHelp->SetModalResult(mrNone);
    FBtnHelp->setGeometry(width - 128 - 8, buttonsTop, 120, 30);
    // The topic is read at the click, not here, so the button opens the one the latest Run has
    // chosen.
    connect(FBtnHelp, &QPushButton::clicked, this, [this] { ApplicationHelpContext(FHelpContext); });
    setFixedSize(width, buttonsTop + 40);
}

unsigned TDlgSonderzeichen::SelectedChar() const
{
    return FGrid->SelectedChar();
}

void TDlgSonderzeichen::SetFontName(const QString& name)
{
    FFontName = name;
    FGrid->SetFontName(name);
}

void TDlgSonderzeichen::ShowClassBoxes()
{
    // Keeps ClassBoxClicked from acting on a box set by code; otherwise the list could be refilled
    // in the middle of this loop.
    FLoading = true;
    for (int familyClass = 0; familyClass < 7; ++familyClass)
        FClassBoxes[std::size_t(familyClass)]->SetChecked(FClassSet & FamilyClassBit(familyClass));
    FLoading = false;
}

void TDlgSonderzeichen::FillFontList()
{
    TNamedValueList items;
    FillFontListByFamily(items, FClassSet, FFontName);
    // Faces the program maps count as symbol faces; the current font is always listed.
    auto listed = [&items](const QString& name) {
        return std::any_of(items.cbegin(), items.cend(), [&name](const TNamedValue& item) {
            return item.Name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    // Puts the name before the first entry that sorts after it, ignoring case, or at the end. This
    // relies on a list already in that order: "Wingdings" lands between "Webdings" and "Wingdings
    // 2".
    auto insertSorted = [&items](const QString& name, int familyClass) {
        auto at = std::find_if(items.begin(), items.end(), [&name](const TNamedValue& item) {
            return item.Name.compare(name, Qt::CaseInsensitive) > 0;
        });
        items.insert(at, TNamedValue{name, familyClass});
    };
    if ((FClassSet & FamilyClassBit(6)) && IsMappedSymbolFace(SymbolFace) && !listed(SymbolFace))
        insertSorted(SymbolFace, 6);
    // Runs whatever the class set says, so the text set below has an entry in the list even when
    // the box of its class is off.
    if (!FFontName.isEmpty() && !listed(FFontName))
        insertSorted(FFontName, CharFontFamilyClass(FFontName));
    FLoading = true;
    FCBFontname->ClearItems();
    for (const TNamedValue& item : items)
        FCBFontname->AddItem(item.Name, item.Value);
    FCBFontname->SetText(FFontName);
    FLoading = false;
}

void TDlgSonderzeichen::ClassBoxClicked(int familyClass)
{
    if (FLoading)
        return;
    // The box already shows its new state here, so the class set follows it instead of toggling a
    // bit.
    if (FClassBoxes[std::size_t(familyClass)]->Checked())
        FClassSet |= FamilyClassBit(familyClass);
    else
        FClassSet &= TFamilyClassSet(~FamilyClassBit(familyClass));
    FillFontList();
}

void TDlgSonderzeichen::AllFamiliesClicked()
{
    // The bits 0 to 6, one for each class box.
    FClassSet = 0x7F;
    ShowClassBoxes();
    FillFontList();
}

int TDlgSonderzeichen::Run(const QString& fontName, bool symbolMode, bool enableFontChoice)
{
    if (symbolMode) {
        setWindowTitle(QStringLiteral("Symbol einfügen:"));
        // A font that is no symbol face is replaced here, so the form's font can differ from the
        // caller's before the user has touched anything.
        SetFontName(CharFontFamilyClass(fontName) == 6 ? fontName : SymbolFace);
        FClassSet = FamilyClassBit(6);
        FGBFontFamilies->setEnabled(false);
        FBtnAllFamilies->setEnabled(false);
        FHelpContext = 248;
    } else {
        setWindowTitle(QStringLiteral("Sonderzeichen einfügen:"));
        SetFontName(fontName);
        FClassSet = FamilyClassBit(CharFontFamilyClass(fontName));
        FGBFontFamilies->setEnabled(enableFontChoice);
        FBtnAllFamilies->setEnabled(enableFontChoice);
        FHelpContext = 247;
    }
    SetHelpContext(this, FHelpContext);
    FCBFontname->setEnabled(enableFontChoice);
    // Boxes and list come after the font and the class set, which they show, and before the modal
    // loop starts.
    ShowClassBoxes();
    FillFontList();
    FGrid->setFocus();
    return ShowModalForm(*this);
}

int TDlgSonderzeichen::Execute(QString& fontName, unsigned& charCode, bool symbolMode, bool enableFontChoice)
{
    TDlgSonderzeichen& dialog = Instance();
    const int result = dialog.Run(fontName, symbolMode, enableFontChoice);
    // Any other way of closing the form counts as cancel and leaves both reference parameters as
    // they were.
    if (result != mrOk)
        return mrCancel;
    // Set before the question, so the code reaches the caller whichever answer is given.
    charCode = dialog.SelectedChar();
    const QString chosen = dialog.FontName();
    // The comparison is exact, including case. In symbol mode, "Arial" passed in has become
    // "Wingdings" by now, so the question follows even without a change by the user.
    if (chosen == fontName)
        return mrOk;
    const QStringList lines = {
        QStringLiteral("Die ursprüngliche Schriftart \"%1\"").arg(fontName),
        QStringLiteral("wurde zu \"%1\" geändert.").arg(chosen),
        QString(),
        QStringLiteral("Soll ebenfalls die geänderte Schriftart"),
        QStringLiteral("übernommen werden?"),
    };
    if (ExtMessage(&dialog, QStringLiteral("Schriftart geändert ..."), mtConfirmation, lines, {mbYes, mbNo}) != mrYes)
        return mrOk;
    fontName = chosen;
    return mrYes;
}

int TDlgSonderzeichen::ExecuteRichEdit(TCustomRichEdit2& richEdit, bool symbolMode)
{
    TDlgSonderzeichen& dialog = Instance();
    const int result = dialog.Run(richEdit.GetSelAttributes().GetName(), symbolMode, true);
    const unsigned code = dialog.SelectedChar();
    // Accepting with nothing selected also ends here: the caller gets mrOk, but text and typeface
    // stay untouched.
    if (result != mrOk || code < 32)
        return result;
    const QString face = dialog.FontName();
    richEdit.GetSelAttributes().SetName(face);
    QString text;
    // The reader turns the code into Unicode text; its runs are joined without separators, since
    // the fragment holds a single character.
    for (const TRTFParagraph& paragraph : ReadRTF(SpecialCharRtf(code)).Paragraphs)
        for (const TRTFRun& run : paragraph.Runs)
            text += run.Text;
    QTextCursor cursor = richEdit.textCursor();
    QTextCharFormat format = cursor.charFormat();
    // The face goes into the insert format too, because insertText uses the format it is given.
    // The call also replaces the selected text.
    format.setFontFamilies(QStringList{face});
    cursor.insertText(text, format);
    // textCursor() returned a copy, so the editor takes over the position behind the inserted
    // character only with this call.
    richEdit.setTextCursor(cursor);
    return result;
}
