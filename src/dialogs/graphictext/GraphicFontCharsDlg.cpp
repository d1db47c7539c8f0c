/*
 * Runs the dialog that assigns picture files to the characters of a graphic font. One kept form
 * serves the calls of Execute: Prepare shows the font's glyphs in the character cells, ScanNow
 * fills the picture cells from the chosen folder, and Finish hands the changes to the font or
 * drops them. Drops and typed characters both end in DropOn, which changes cells only, so the font
 * stays as it is until Finish. Thumbnails in view are loaded at once, the others one by one after
 * a pause; FStopped, FLoadPos and two timers steer this, and StopLoading ends it.
 */
#include "dialogs/graphictext/GraphicFontCharsDlg.h"

#include "base/ExtDlg.h"
#include "base/FrmStatus.h"
#include "base/Optionen.h"
#include "base/QlxCtrl.h"
#include "controls/DirTreeView.h"
#include "controls/ZanScrollBox.h"
#include "dialogs/graphictext/GraphicsFontCharsInfo.h"
#include "dialogs/graphictext/GraphicsFontsFrame.h"
#include "fields/graphictext/GraphicFont.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int FilesPerRow = 6;
constexpr int CharsPerRow = 8;

// A QPointer turns null when the form is deleted by anyone, so Instance then makes a new one
// instead of using a stale address.
QPointer<TDlgGraphicsFontChars>& Kept()
{
    static QPointer<TDlgGraphicsFontChars> dialog;
    return dialog;
}

TZanScrollBox* WhiteBox(QWidget* parent, const char* name)
{
    auto* box = new TZanScrollBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setBackgroundRole(QPalette::Base);
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    box->setPalette(pal);
    box->verticalScrollBar()->setSingleStep(80);
    box->setWidgetResizable(false);
    return box;
}

QString FolderOf(const QString& path)
{
    if (path.isEmpty())
        return path;
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

TDlgGraphicsFontChars::TDlgGraphicsFontChars(QWidget* parent)
    : TModalForm(parent), FTimer1(new QTimer(this)), FBackground(new QTimer(this)), FScanRequest(new QTimer(this))
{
    setObjectName(QStringLiteral("DlgGraphicsFontChars"));
    setWindowTitle(QStringLiteral("Grafiken zuordnen:"));
    SetHelpContext(this, 99);
    FTimer1->setObjectName(QStringLiteral("Timer1"));
    FTimer1->setSingleShot(true);
    FTimer1->setInterval(TimerInterval);
    FBackground->setInterval(0);
    FScanRequest->setSingleShot(true);
    FScanRequest->setInterval(0);
    connect(FTimer1, &QTimer::timeout, this, [this] {
        if (!FStopped)
            FBackground->start();
    });
    // With an interval of 0 this fires whenever the event loop has nothing else to do. Each turn
    // loads one thumbnail, so the dialog keeps answering, and the timer ends when none is left.
    connect(FBackground, &QTimer::timeout, this, [this] {
        if (!LoadNextThumbnail())
            FBackground->stop();
    });
    connect(FScanRequest, &QTimer::timeout, this, [this] { ScanNow(); });

    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* treeColumn = new QVBoxLayout;
    treeColumn->addWidget(new QLabel(QStringLiteral("Suchen in :"), this));
    FShellTreeView1 = new TDirTreeView(this);
    FShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    FShellTreeView1->setFixedWidth(240);
    treeColumn->addWidget(FShellTreeView1, 1);
    top->addLayout(treeColumn);
    FSCGraphicFiles = WhiteBox(this, "SCGraphicFiles");
    FFileHost = new QWidget;
    FFileHost->setObjectName(QStringLiteral("SCGraphicFilesHost"));
    FFileHost->setFixedSize(FilesPerRow * TFraGraphicFontFile::CellWidth, TFraGraphicFontFile::CellHeight);
    FSCGraphicFiles->setWidget(FFileHost);
    const int bar = FSCGraphicFiles->verticalScrollBar()->sizeHint().width();
    FSCGraphicFiles->setFixedWidth(FilesPerRow * TFraGraphicFontFile::CellWidth + bar + 4);
    FSCGraphicFiles->setMinimumHeight(2 * TFraGraphicFontFile::CellHeight + 4);
    top->addWidget(FSCGraphicFiles);
    column->addLayout(top, 1);
    column->addWidget(new QLabel(QStringLiteral("Ziehen Sie die gewünschte Grafik aus dem oberen Feld auf den "
                                                "entsprechenden Bereich im unteren Feld:"),
                                 this));

    FSCGraphicChars = WhiteBox(this, "SCGraphicChars");
    auto* charHost = new QWidget;
    charHost->setObjectName(QStringLiteral("SCGraphicCharsHost"));
    // Rounds up, so a last row that is not full gets its height too: 100 characters at 8 per row
    // make (100 + 7) / 8 = 13 rows.
    const int charRows = (GraphicGlyphCount + CharsPerRow - 1) / CharsPerRow;
    charHost->setFixedSize(4 + CharsPerRow * TFraGraphicFontChar::CellWidth,
                           4 + charRows * TFraGraphicFontChar::CellHeight);
    for (int i = 0; i < GraphicGlyphCount; ++i) {
        auto* cell = new TFraGraphicFontChar(i, charHost);
        cell->move(4 + TFraGraphicFontChar::CellWidth * (i % CharsPerRow),
                   4 + TFraGraphicFontChar::CellHeight * (i / CharsPerRow));
        cell->CurrentFolder = [this] { return FCurrentFolder; };
        cell->OnChange = [this] { CellChanged(); };
        cell->OnDragDrop = [this](TFraGraphicFontChar* source, QPoint at) {
            if (TFraGraphicFontChar* target = CharCellAt(at))
                DropOn(*target, source);
        };
        FCharCells.push_back(cell);
    }
    FSCGraphicChars->setWidget(charHost);
    FSCGraphicChars->setMinimumSize(charHost->width() + bar + 4, 2 * TFraGraphicFontChar::CellHeight + 40);
    column->addWidget(FSCGraphicChars, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FBtnOK = new QPushButton(QStringLiteral("Übernehmen"), this);
    FBtnOK->setObjectName(QStringLiteral("BtnOK"));
    FBtnCancel = new QPushButton(QStringLiteral("Verwerfen"), this);
    FBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    FBtnHelp = new QPushButton(QStringLiteral("Hilfe"), this);
    FBtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    for (QPushButton* button : {FBtnOK, FBtnCancel, FBtnHelp}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    connect(FBtnOK, &QPushButton::clicked, this, [this] { done(ResultTaken); });
    connect(FBtnCancel, &QPushButton::clicked, this, [this] { done(ResultDiscarded); });
    connect(FBtnHelp, &QPushButton::clicked, this, [this] { ApplicationHelpContext(HelpContextOf(this)); });

    // Scrolling the pictures stops the loading; the newly visible ones come at once.
    connect(FSCGraphicFiles->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (FFileCells.empty())
            return;
        StopLoading();
        // The load runs from the event loop, by which time Finish may have cleared FFont and freed
        // the cells; hence the test.
        QTimer::singleShot(0, this, [this] {
            if (FFont)
                LoadVisibleThumbnails();
        });
    });
    // The start folder is set before OnChange is connected, so it starts no scan; Prepare posts
    // the first one.
    if (!OptGSPath.isEmpty() && QFileInfo(OptGSPath).isDir())
        FShellTreeView1->SetDirectory(FolderOf(OptGSPath));
    connect(FShellTreeView1, &TDirTreeView::OnChange, this, [this] { FolderChanged(); });
}

TDlgGraphicsFontChars::~TDlgGraphicsFontChars()
{
    FreeFileCells();
}

TDlgGraphicsFontChars& TDlgGraphicsFontChars::Instance()
{
    if (!Kept())
        Kept() = new TDlgGraphicsFontChars;
    return *Kept();
}

void TDlgGraphicsFontChars::FreeInstance()
{
    delete Kept().data();
    Kept() = nullptr;
}

// Runs the form on the font and returns whether the changes were taken. The font has to live until
// Finish has run, because the cells borrow its glyphs and FFont points to it.
bool TDlgGraphicsFontChars::Execute(TGraphicFont& font, QWidget* owner)
{
    (void)owner; // the kept form has no parent: an owner that goes would take it along
    TDlgGraphicsFontChars& dialog = Instance();
    dialog.Prepare(font);
    const bool taken = ShowModalForm(dialog) == ResultTaken;
    dialog.Finish(taken);
    return taken;
}

void TDlgGraphicsFontChars::Prepare(TGraphicFont& font)
{
    FFont = &font;
    SelectFile(nullptr);
    for (TFraGraphicFontChar* cell : FCharCells)
        cell->SetCharInfo(font.Glyph(cell->Index()));
    FChanged = false;
    FBtnOK->setEnabled(false);
    PostScan();
}

// Ends a run. The timers are stopped before the cells and infos they use are freed. The folder is
// remembered for the next start even if the changes are discarded.
void TDlgGraphicsFontChars::Finish(bool take)
{
    StopLoading();
    FScanRequest->stop();
    for (TFraGraphicFontChar* cell : FCharCells) {
        if (take && FFont)
            cell->TakeNew(*FFont);
        else
            cell->DiscardNew();
        // The font's glyphs are not looked at again until the next run shows them anew.
        cell->SetCharInfo(nullptr);
    }
    OptGSPath = FCurrentFolder;
    // The cells go before the infos, since a cell's destructor still looks at the info it shows.
    FreeFileCells();
    GraphicsFontCharsInfos().Clear();
    FFont = nullptr;
}

// Starting a running single-shot timer restarts it, so several requests within one turn lead to
// one scan.
void TDlgGraphicsFontChars::PostScan()
{
    FScanRequest->start();
}

void TDlgGraphicsFontChars::FolderChanged()
{
    if (!isVisible())
        return;
    StopLoading();
    PostScan();
}

void TDlgGraphicsFontChars::FreeFileCells()
{
    FSelected = -1;
    for (TFraGraphicFontFile* cell : FFileCells)
        delete cell;
    FFileCells.clear();
}

// Reads the chosen folder and rebuilds the upper box. The cells drop their infos before ScanFolder
// runs, because the scan may replace the infos they point to. Cell i shows item i of the infos,
// and the selection and the search for linked pictures below rely on that.
void TDlgGraphicsFontChars::ScanNow()
{
    if (!FFont)
        return;
    // The frames compare with the folder now chosen.
    FCurrentFolder = FolderOf(FShellTreeView1->Directory());
    for (TFraGraphicFontChar* cell : FCharCells)
        cell->UpdateFrameColor();
    SelectFile(nullptr);
    FSCGraphicFiles->verticalScrollBar()->setValue(0);
    StopLoading();
    for (TFraGraphicFontFile* cell : FFileCells)
        cell->ClearInfo();
    TGraphicsFontCharsInfos& infos = GraphicsFontCharsInfos();
    const int count =
        FCurrentFolder.isEmpty() ? (infos.Clear(), 0) : (infos.ScanFolder(FCurrentFolder) ? infos.GetCount() : 0);
    // Cells left from the last scan are reused with their places and callbacks. With 20 cells and
    // 14 pictures the last 6 are deleted; with 30 pictures 10 cells are added.
    while (int(FFileCells.size()) > count) {
        delete FFileCells.back();
        FFileCells.pop_back();
    }
    if (count > 0) {
        if (!FStatus)
            FStatus = std::make_unique<TFrmStatus>(this);
        QString shown = FShellTreeView1->Directory();
        if (shown.size() > 1 && shown.endsWith(QLatin1Char('/')))
            shown.chop(1);
        FStatus->ShowProgress(QStringLiteral("Durchsuchen von \"%1\" ...").arg(QDir::toNativeSeparators(shown)), count);
        const int rows = (count + FilesPerRow - 1) / FilesPerRow;
        FFileHost->setFixedSize(FilesPerRow * TFraGraphicFontFile::CellWidth, rows * TFraGraphicFontFile::CellHeight);
        FFileCells.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            FStatus->StepProgress();
            if (i < int(FFileCells.size())) {
                FFileCells[std::size_t(i)]->SetInfo(i, infos.GetItem(i));
                continue;
            }
            auto* cell = new TFraGraphicFontFile(FFileHost);
            cell->move(TFraGraphicFontFile::CellWidth * (i % FilesPerRow),
                       TFraGraphicFontFile::CellHeight * (i / FilesPerRow));
            cell->SetInfo(i, infos.GetItem(i));
            cell->OnSelect = [this](TFraGraphicFontFile* selected) { SelectFile(selected); };
            cell->OnKey = [this](const QString& text) { TypeChar(text); };
            cell->OnDragDrop = [this](TFraGraphicFontFile* source, QPoint at) {
                if (TFraGraphicFontChar* target = CharCellAt(at))
                    DropOn(*target, source);
            };
            cell->show();
            FFileCells.push_back(cell);
        }
        FStatus->HideStatus(true);
    } else {
        FFileHost->setFixedSize(FilesPerRow * TFraGraphicFontFile::CellWidth, TFraGraphicFontFile::CellHeight);
    }
    // The pictures the characters show already carry their characters.
    for (TFraGraphicFontChar* cell : FCharCells) {
        // If several characters use the same file, all of them link to its cell, and the cell
        // shows the last one in character order.
        const QString name = cell->GetFileName();
        const int found = name.isEmpty() ? -1 : infos.FindByFileName(name);
        if (found >= 0 && found < int(FFileCells.size())) {
            FFileCells[std::size_t(found)]->SetAssignedChar(cell->Char());
            cell->SetLinked(FFileCells[std::size_t(found)]);
        }
    }
    LoadVisibleThumbnails();
}

// Loads what can be seen at once and leaves the rest to the timers: FTimer1 waits, then starts
// FBackground. The background run begins at cell 0 again and passes over cells that have a
// thumbnail.
void TDlgGraphicsFontChars::LoadVisibleThumbnails()
{
    FStopped = false;
    for (TFraGraphicFontFile* cell : FFileCells)
        if (!cell->HasThumbnail() && cell->IsInView())
            cell->LoadThumbnail();
    if (FStopped)
        return;
    FLoadPos = 0;
    FTimer1->start();
}

// Tries one cell and returns true even if its picture cannot be read; ThumbnailFailed keeps such a
// cell from being tried again. FLoadPos moves on before the load, so each call goes further down
// the list. False means that the end is reached or loading was stopped.
bool TDlgGraphicsFontChars::LoadNextThumbnail()
{
    while (!FStopped && FLoadPos < int(FFileCells.size())) {
        TFraGraphicFontFile* cell = FFileCells[std::size_t(FLoadPos++)];
        if (cell->Info() && !cell->HasThumbnail() && !cell->Info()->ThumbnailFailed()) {
            cell->LoadThumbnail();
            return true;
        }
    }
    return false;
}

// Besides stopping the timers it sets the flag and moves the position to the end, so
// LoadNextThumbnail finds nothing even if called again. LoadVisibleThumbnails resets both.
void TDlgGraphicsFontChars::StopLoading()
{
    FStopped = true;
    FLoadPos = int(FFileCells.size());
    FTimer1->stop();
    FBackground->stop();
}

TFraGraphicFontFile* TDlgGraphicsFontChars::SelectedFile() const
{
    return FSelected >= 0 && FSelected < int(FFileCells.size()) ? FFileCells[std::size_t(FSelected)] : nullptr;
}

void TDlgGraphicsFontChars::SelectFile(TFraGraphicFontFile* cell)
{
    if (TFraGraphicFontFile* old = SelectedFile())
        old->SetSelected(false);
    FSelected = cell ? cell->Index() : -1;
    if (cell)
        cell->SetSelected(true);
}

// The viewport is tested first: a cell scrolled out of sight still has a position on screen, and a
// drop on the buttons below could otherwise hit it.
TFraGraphicFontChar* TDlgGraphicsFontChars::CharCellAt(const QPoint& globalPos) const
{
    const QWidget* viewport = FSCGraphicChars->viewport();
    if (!viewport->rect().contains(viewport->mapFromGlobal(globalPos)))
        return nullptr;
    for (TFraGraphicFontChar* cell : FCharCells)
        if (cell->rect().contains(cell->mapFromGlobal(globalPos)))
            return cell;
    return nullptr;
}

void TDlgGraphicsFontChars::CellChanged()
{
    FChanged = true;
    FBtnOK->setEnabled(true);
}

// Puts a picture cell or another character cell onto target; typed characters come here too. What
// can fail or be refused happens first, and the cells change only after the last return, so a
// stopped drop leaves no trace.
void TDlgGraphicsFontChars::DropOn(TFraGraphicFontChar& target, QWidget* source)
{
    auto* file = qobject_cast<TFraGraphicFontFile*>(source);
    auto* chr = qobject_cast<TFraGraphicFontChar*>(source);
    if (chr == &target || (!file && !chr))
        return;
    if ((chr && !chr->ShowsPicture()) || (file && !file->Info()))
        return;
    std::unique_ptr<TGFCharInfo> glyph;
    if (file) {
        // The file is read before the question is asked, so nobody is asked to replace a picture
        // by one that cannot be read.
        glyph = GlyphFromFile(file->Info()->FileName());
        if (!glyph) {
            ShowUnreadablePicture(this, file->Info()->FileName());
            return;
        }
    }
    if (target.ShowsPicture()) {
        TExtDialog ask(this);
        ask.SetTitle(QStringLiteral("Warnung!"));
        ask.SetInfo({QStringLiteral("Für das Zeichen \"%s\" gibt es bereits eine Grafik!"), QString(),
                     QStringLiteral("Soll die vorhandene Grafik ersetzt werden?")});
        ask.SetDialogType(mtWarning);
        ask.SetBtnSystem({mbYes, mbNo});
        ask.SetBtnDefault(2);
        if (ask.ExecuteFmt({QString(target.Char())}) != mrYes)
            return;
    }
    // The picture cell that stood for the old picture loses its character. This must come before
    // TakeFrom, which overwrites the link without telling that cell.
    if (TFraGraphicFontFile* linked = target.Linked()) {
        linked->SetAssignedChar(QChar());
        target.SetLinked(nullptr);
    }
    if (file) {
        target.AssignGlyph(std::move(glyph));
        file->SetAssignedChar(target.Char());
        target.SetLinked(file);
    } else {
        target.TakeFrom(*chr);
    }
    CellChanged();
}

// Takes exactly one UTF-16 unit that has a slot in the character set. The slot is also the index
// into FCharCells, as the constructor adds the cells in that order.
void TDlgGraphicsFontChars::TypeChar(const QString& text)
{
    TFraGraphicFontFile* selected = SelectedFile();
    if (!selected || text.size() != 1)
        return;
    const int slot = GraphicCharSlot(text.at(0));
    if (slot < 0)
        return;
    TFraGraphicFontChar* target = FCharCells[std::size_t(slot)];
    FSCGraphicChars->ensureWidgetVisible(target);
    DropOn(*target, selected);
}

void TDlgGraphicsFontChars::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty() && event->text().at(0).isPrint() && SelectedFile()) {
        TypeChar(event->text());
        return;
    }
    TModalForm::keyPressEvent(event);
}

// A discard with changes has to be confirmed. An answer other than Yes returns without calling the
// base class, so the form stays open, the changes are kept and the loading goes on.
void TDlgGraphicsFontChars::done(int result)
{
    if (result != ResultTaken && FChanged) {
        TExtDialog ask(this);
        ask.SetTitle(QStringLiteral("Verwerfen?"));
        ask.SetInfo({QStringLiteral("Wollen Sie alle Änderungen wirklich verwerfen?")});
        ask.SetDialogType(mtConfirmation);
        ask.SetBtnSystem({mbYes, mbNo});
        ask.SetBtnDefault(2);
        if (ask.Execute() != mrYes)
            return;
    }
    StopLoading();
    TModalForm::done(result);
}
