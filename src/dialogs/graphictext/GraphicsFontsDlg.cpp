/*
 * Edits one graphic font: two spacing values and a grid of character cells. LoadFont must run
 * before the dialog is shown, as it fills the inputs and sets the values that IsModified compares
 * with. From then on the cells and inputs hold the edits, while the caller's font stays as it was
 * until Save has written a copy to disk. Pictures reach the cells from a list of files or by way
 * of the assignment dialog, which works on a temporary font. Every end that passes through done
 * asks first when unsaved changes would be lost.
 */
#include "dialogs/graphictext/GraphicsFontsDlg.h"

#include "base/ExtDlg.h"
#include "base/FileStuff.h"
#include "base/QlxCtrl.h"
#include "base/Zentral.h"
#include "controls/CustomInput.h"
#include "controls/ZanScrollBox.h"
#include "dialogs/common/PageBuilder.h"
#include "dialogs/graphictext/GraphicFontCharsDlg.h"
#include "dialogs/graphictext/GraphicFontTools.h"
#include "dialogs/graphictext/GraphicsFontsFrame.h"
#include "fields/graphictext/GraphicFont.h"
#include "fields/graphictext/GraphicFontsPool.h"
#include "platform/vcl/SysUtils.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The save question, kept in the graphic-font folder: no places, and every folder change leads back.
QString AskForFontFile(QWidget* owner, const QString& folder)
{
    QFileDialog dialog(owner, QStringLiteral("Grafik-Schrift speichern"), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Completes a name typed without an extension: "Abc" becomes "Abc.zfn".
    dialog.setDefaultSuffix(QStringLiteral("zfn"));
    dialog.setSidebarUrls({});
    SetFileDialogFilter(dialog, QStringLiteral("Grafik-Schriften|*.zfn"));
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog, folder](const QString& entered) {
        if (QDir(entered) != QDir(folder))
            dialog.setDirectory(folder);
    });
    // AskFileName takes the empty string as a cancelled question.
    if (ShowModalForm(dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString Resolved(const QString& folder)
{
    const QFileInfo info(folder);
    // The canonical path resolves links and "..", so two spellings of one folder compare equal. It
    // is empty for a folder that does not exist; the cleaned absolute path then stands in.
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical) + QLatin1Char('/');
}

void ShowWrongFolder(QWidget* owner)
{
    TExtDialog message(owner);
    message.SetTitle(QStringLiteral("Falscher Ordner!"));
    message.SetInfo({QStringLiteral("Die Grafik-Schriften können nur in dem "),
                     QStringLiteral("Ordner \"%s\" verwaltet werden."), QString(),
                     QStringLiteral("Bitte wählen Sie daher keinen anderen"),
                     QStringLiteral("Ordern zum Speichern der Grafik-Schrift aus.")});
    message.SetDialogType(mtInformation);
    message.SetBtnSystem({mbOK});
    message.ExecuteFmt({QDir::toNativeSeparators(GraphicFontsFolder)});
}

} // namespace

// Both hooks can be replaced by the caller. An empty AskSaveName acts like a cancelled question,
// an empty AssignPictures makes the button do nothing.
TDlgGraphicFonts::TAskSaveName TDlgGraphicFonts::AskSaveName = AskForFontFile;
TDlgGraphicFonts::TAssignPictures TDlgGraphicFonts::AssignPictures = [](TGraphicFont& font, QWidget* owner) {
    return TDlgGraphicsFontChars::Execute(font, owner);
};

bool IsInGraphicFontsFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // Compares the folder that holds the file, so the file itself need not exist yet. A file in a
    // sub-folder is refused, because its own folder is a different one.
    return Resolved(QFileInfo(path).absolutePath()) == Resolved(folder);
}

// The dialog keeps a reference to the font, so the font must outlive it.
TDlgGraphicFonts::TDlgGraphicFonts(TGraphicFont& font, QWidget* parent) : TModalForm(parent), FFont(font)
{
    setObjectName(QStringLiteral("DlgGraphicFonts"));
    const bool named = !font.Name.isEmpty();
    setWindowTitle(named ? QStringLiteral("Grafik-Schrift \"%1\" verwalten ...").arg(font.Name)
                         : QStringLiteral("Neue Grafik-Schrift festlegen ..."));
    if (named)
        SetHelpContext(this, 83);
    else
        SetHelpContext(this, 89);
    auto* column = new QVBoxLayout(this);

    auto* inputs = new QWidget(this);
    TPageBuilder b(FBinder, inputs);
    FFISpaceSize = b.Float({"FISpaceSize", QStringLiteral("Breite des Leerzeichens in %*:"), QString(), 20, 150, 1, 1});
    FFICharSpace = b.Float({"FICharSpace", QStringLiteral("Größe des Abstandes\r\nzwischen zwei Zeichen in %*:"),
                            QString(), 0, 100, 1, 1});
    auto* footnote = new QLabel(QStringLiteral("* der durchnittlichen Breite aller definierten Zeichen"), inputs);
    b.Widget(footnote);
    column->addWidget(inputs);

    FSCZeichen = new TZanScrollBox(this);
    FSCZeichen->setObjectName(QStringLiteral("SCZeichen"));
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("SCZeichenHost"));
    // Rounds up so that a partly filled last row gets its space: 90 glyphs at, say, 8 a row would
    // give (90 + 7) / 8 = 12 rows.
    const int rows = (GraphicGlyphCount + CellsPerRow - 1) / CellsPerRow;
    host->setFixedSize(4 + CellStep * CellsPerRow, 4 + CellStep * rows);
    for (int i = 0; i < GraphicGlyphCount; ++i) {
        auto* cell = new TFraGraphicsFonts(i, host);
        cell->move(4 + CellStep * (i % CellsPerRow), 4 + CellStep * (i / CellsPerRow));
        cell->OnAssignFiles = [this](const QStringList& files, int start) { AssignFiles(files, start); };
        // Cells are added in slot order, so FCells[i] is the cell of slot i; AssignFiles relies on
        // this.
        FCells.push_back(cell);
    }
    FSCZeichen->setWidget(host);
    // Leaves room for the vertical scroll bar beside a full row of cells.
    FSCZeichen->setMinimumSize(host->width() + FSCZeichen->verticalScrollBar()->sizeHint().width() + 4, 460);
    column->addWidget(FSCZeichen, 1);

    auto* buttons = new QHBoxLayout;
    FBtnZuordnen = new QPushButton(QStringLiteral("Grafiken zuordnen ..."), this);
    FBtnZuordnen->setObjectName(QStringLiteral("BtnZuordnen"));
    FBtnUebernehmen = new QPushButton(QStringLiteral("&Übernehmen"), this);
    FBtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    FBtnVerwerfen = new QPushButton(QStringLiteral("&Verwerfen"), this);
    FBtnVerwerfen->setObjectName(QStringLiteral("BtnVerwerfen"));
    FBtnHelp = new QPushButton(QStringLiteral("Hilfe"), this);
    FBtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    // Enter in an input takes the value over; it presses no button.
    for (QPushButton* button : {FBtnZuordnen, FBtnUebernehmen, FBtnVerwerfen, FBtnHelp})
        button->setAutoDefault(false);
    buttons->addWidget(FBtnZuordnen);
    buttons->addStretch(1);
    buttons->addWidget(FBtnUebernehmen);
    buttons->addWidget(FBtnVerwerfen);
    buttons->addWidget(FBtnHelp);
    column->addLayout(buttons);
    connect(FBtnZuordnen, &QPushButton::clicked, this, [this] { AssignPicturesClick(); });
    connect(FBtnUebernehmen, &QPushButton::clicked, this, [this] {
        // When the name question is cancelled or writing fails, Save returns false and the dialog
        // stays open with its edits.
        if (Save())
            done(ResultSaved);
    });
    connect(FBtnVerwerfen, &QPushButton::clicked, this, [this] { done(ResultDiscard); });
    connect(FBtnHelp, &QPushButton::clicked, this, [this] { ApplicationHelpContext(HelpContextOf(this)); });
}

TDlgGraphicFonts::~TDlgGraphicFonts() = default;

bool TDlgGraphicFonts::Execute(TGraphicFont& font, QWidget* owner)
{
    TDlgGraphicFonts dialog(font, owner);
    dialog.LoadFont();
    return ShowModalForm(dialog) == ResultSaved && dialog.Saved();
}

void TDlgGraphicFonts::LoadFont()
{
    FFISpaceSize->SetValue(FFont.SpaceWidthPercent);
    FFICharSpace->SetValue(FFont.CharSpacingPercent);
    // The starting values are read back from the inputs instead of taken from the font. Should an
    // input round or limit a number, that alone does not count as a change by the user.
    FLoadedSpace = FFISpaceSize->Value();
    FLoadedSpacing = FFICharSpace->Value();
    for (TFraGraphicsFonts* cell : FCells)
        cell->LoadCharInfo(FFont.Glyph(cell->Index()));
    FSaved = false;
}

void TDlgGraphicFonts::StoreFont(TGraphicFont& target) const
{
    target.SpaceWidthPercent = float(FFISpaceSize->Value());
    target.CharSpacingPercent = float(FFICharSpace->Value());
    for (TFraGraphicsFonts* cell : FCells) {
        std::unique_ptr<TGFCharInfo> glyph;
        // The cell works on a copy of the slot's glyph, or on an empty pointer when the slot is
        // empty. Whatever StoreCharInfo leaves there becomes the slot's new content.
        if (const TGFCharInfo* old = target.Glyph(cell->Index()))
            glyph = std::make_unique<TGFCharInfo>(*old);
        cell->StoreCharInfo(glyph);
        target.SetGlyph(cell->Index(), std::move(glyph));
    }
    target.MarkChanged();
}

bool TDlgGraphicFonts::IsModified() const
{
    // Exact comparison is enough here, since both sides come from the same Value() call of the
    // same input.
    if (FFISpaceSize->Value() != FLoadedSpace || FFICharSpace->Value() != FLoadedSpacing)
        return true;
    return std::any_of(FCells.begin(), FCells.end(), [](const TFraGraphicsFonts* cell) { return cell->Changed(); });
}

void TDlgGraphicFonts::AssignFiles(const QStringList& files, int start)
{
    // Files are spread over consecutive cells in name order, not in the order they arrive. With 90
    // cells, start 88 and five files, the first two go to cells 88 and 89 and the other three are
    // left out.
    QStringList sorted = files;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    // Failures are collected and reported after the loop, so no message interrupts the loading. An
    // unreadable file still uses up its position: the next file goes to the next cell, not to the
    // one that failed.
    QStringList unreadable;
    for (int k = 0; k < sorted.size() && start + k < int(FCells.size()); ++k)
        if (!FCells[std::size_t(start + k)]->LoadFromFile(sorted[k]))
            unreadable << sorted[k];
    // Files beyond the last cell have no cell to go to.
    for (const QString& name : unreadable)
        ShowUnreadablePicture(this, name);
}

bool TDlgGraphicFonts::AskFileName(QString& name)
{
    // The folder is created first so that the question can open in it and the folder check can
    // resolve its real path.
    QDir().mkpath(GraphicFontsFolder);
    // Repeats until a name is accepted or the question is cancelled. The caller's name is written
    // only on acceptance.
    for (;;) {
        const QString path = AskSaveName ? AskSaveName(this, GraphicFontsFolder) : QString();
        if (path.isEmpty())
            return false;
        if (IsInGraphicFontsFolder(path, GraphicFontsFolder)) {
            QString chosen = QFileInfo(path).fileName();
            // The extension is cut off whatever its letter case, because the font's name is kept
            // without it.
            if (chosen.endsWith(QLatin1String(GraphicFontExtension), Qt::CaseInsensitive))
                chosen.chop(int(qstrlen(GraphicFontExtension)));
            if (IsValidGraphicFontName(chosen)) {
                name = chosen;
                return true;
            }
        }
        ShowWrongFolder(this);
    }
}

bool TDlgGraphicFonts::Save()
{
    // A font that has a name is saved under it without a question; only a new one asks.
    QString name = FFont.Name;
    if (name.isEmpty() && !AskFileName(name))
        return false;
    // The font takes the new contents only once they are on disk.
    TGraphicFont copy;
    // The copy starts from the whole font because StoreFont hands each cell the glyph already in
    // its slot.
    CopyGraphicFontContents(copy, FFont);
    copy.Name = name;
    StoreFont(copy);
    try {
        copy.SaveToFile();
    } catch (const std::exception& error) {
        ShowApplicationError(error);
        return false;
    }
    CopyGraphicFontContents(FFont, copy);
    // CopyGraphicFontContents does not carry the name over, so a new font gets it here.
    FFont.Name = name;
    FSaved = true;
    return true;
}

void TDlgGraphicFonts::AssignPicturesClick()
{
    if (!AssignPictures)
        return;
    // Filled from the cells, not from FFont, so the assignment dialog also sees pictures that are
    // not saved yet. Cells without a picture leave their slot empty.
    TGraphicFont temporary;
    for (TFraGraphicsFonts* cell : FCells) {
        if (!cell->HasPicture())
            continue;
        std::unique_ptr<TGFCharInfo> glyph;
        cell->StoreCharInfo(glyph);
        temporary.SetGlyph(cell->Index(), std::move(glyph));
    }
    if (!AssignPictures(temporary, this))
        return;
    // All cells are reloaded, so a slot emptied in the assignment dialog empties its cell too.
    // FFont still has its old glyphs until Save.
    for (TFraGraphicsFonts* cell : FCells)
        cell->LoadCharInfo(temporary.Glyph(cell->Index()));
}

void TDlgGraphicFonts::done(int result)
{
    // A successful save passes without a question. Any answer but Yes returns before the base
    // class is called, which keeps the dialog open.
    if (result != ResultSaved && !FSaved && IsModified()) {
        TExtDialog ask(this);
        ask.SetTitle(QStringLiteral("Verwerfen?"));
        ask.SetInfo({QStringLiteral("Sollen alle Änderungen wirklich verworfen werden?")});
        ask.SetDialogType(mtConfirmation);
        ask.SetBtnSystem({mbYes, mbNo});
        ask.SetBtnDefault(2);
        if (ask.Execute() != mrYes)
            return;
    }
    TModalForm::done(result);
}
