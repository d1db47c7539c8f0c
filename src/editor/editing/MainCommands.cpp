// The editing commands of the main window, their enabling, menus and icons, the selection
// display, the printer drop-down and the data-root move.
#include "editor/editing/MainCommands.h"

#include "base/DataFolders.h"
#include "base/Optionen.h"
#include "base/Zentral.h"
#include "document/EtikettenInfos.h"
#include "document/FeldBasis.h"
#include "document/FeldGruppe.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "editor/editing/KlonenDlg.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/print/PrinterChoice.h"
#include "platform/vcl/InputGuard.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <memory>

namespace {

const char16_t* const ArrangeCaptions[4] = {u"Nach &vorne", u"Nach &hinten", u"&Eins nach vorn", u"E&ins nach hinten"};
const char* const ArrangeKeys[4] = {"Shift+PgUp", "Shift+PgDown", "Ctrl+PgUp", "Ctrl+PgDown"};
const char16_t* const PositionCaptions[8] = {
    u"&Linksbündig", u"&Horizontal zentriert", u"&Rechtsbündig", u"Automatische &Breite",
    u"Nach &oben",   u"&Vertikal zentriert",   u"Nach &unten",   u"Automatische &Höhe"};
const char16_t* const GroupCaptions[12] = {u"&Linksbündig",
                                           u"&Zentriert, horizontal",
                                           u"&Horizontal im Bereich zentriert",
                                           u"&Gleicher horizontaler Abstand",
                                           u"&Rechtsbündig",
                                           u"Nach &oben",
                                           u"&Zentriert, vertikal",
                                           u"&Vertikal im Bereich zentriert",
                                           u"&Gleicher vertikaler Abstand",
                                           u"Nach &unten",
                                           u"Gleiche &Breite",
                                           u"Gleiche H&öhe"};

// Our own glyphs: two boxes and a guide line showing what the command does to them.
QIcon CommandIcon(int kind)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(120, 160, 220));
    const bool vertical = kind >= 5 && kind <= 9;
    const int pos = kind % 5; // 0 near, 1 centre, 2 centred in area, 3 equal gaps, 4 far
    if (kind >= 10) {         // equal width / height
        p.drawRect(2, 2, kind == 10 ? 11 : 4, kind == 10 ? 4 : 11);
        p.drawRect(kind == 10 ? 2 : 9, kind == 10 ? 9 : 2, kind == 10 ? 11 : 4, kind == 10 ? 4 : 11);
        return QIcon(pixmap);
    }
    const int line = pos == 0 ? 1 : pos == 4 ? 14 : 8;
    if (vertical)
        p.drawLine(0, line, 15, line);
    else
        p.drawLine(line, 0, line, 15);
    const int a = pos == 0 ? 2 : pos == 4 ? 14 - 8 : 4, b = pos == 0 ? 2 : pos == 4 ? 14 - 5 : 5;
    if (vertical) {
        p.drawRect(2, a, 4, 8);
        p.drawRect(9, b, 4, 5);
    } else {
        p.drawRect(a, 2, 8, 4);
        p.drawRect(b, 9, 5, 4);
    }
    return QIcon(pixmap);
}

QIcon ArrangeIcon(int which)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(40, 40, 40));
    const bool front = which == 0 || which == 2;
    p.setBrush(front ? QColor(200, 200, 200) : QColor(120, 160, 220));
    p.drawRect(1, 1, 9, 9);
    p.setBrush(front ? QColor(120, 160, 220) : QColor(200, 200, 200));
    p.drawRect(5, 5, 9, 9);
    return QIcon(pixmap);
}

} // namespace

// --- selection display ----------------------------------------------------------------------------

TSelectionDisplay SelectionDisplayOf(const TLayoutDokument& document)
{
    TSelectionDisplay display;
    const TFieldSelection& selection = document.Selection();
    if (selection.Count() >= 2) {
        display.Page = 2;
        display.GroupCaption = QString::number(selection.Count()) + QStringLiteral(" Felder ausgewählt:");
        display.List = selection.SelectionStatistics();
        return display;
    }
    const TFeldBasis* current = selection.Current();
    if (!current || selection.Count() != 1)
        return display;
    display.Enabled = true;
    display.TypeName = current->GetTypeName();
    display.AreaName = current->GetArea() ? current->GetArea()->Name : QString();
    const TGPRectF& bounds = current->Bounds();
    // Millimetres with one decimal and the German decimal comma, as everywhere in the program.
    display.Position = MMText(bounds.X, 1) + QStringLiteral(" / ") + MMText(bounds.Y, 1);
    display.Size = MMText(bounds.Width, 1) + QStringLiteral(" × ") + MMText(bounds.Height, 1);
    return display;
}

// --- data root --------------------------------------------------------------------------------------

bool MoveDataRoot(const QString& oldRoot, const QString& newRoot, const std::function<void(const QString&)>& status)
{
    const QString from = QFileInfo(oldRoot).canonicalFilePath();
    QDir().mkpath(newRoot);
    const QString to = QFileInfo(newRoot).canonicalFilePath();
    if (from.isEmpty() || to.isEmpty() || from == to)
        return false;
    const struct {
        const char* folder;
        const char16_t* text;
    } stages[] = {{"Layouts", u"Layouts werden verschoben ..."},
                  {"Daten", u"Daten werden verschoben ..."},
                  {"Bilder", u"Bilder werden verschoben ..."},
                  {"Grafik", u"Grafiken werden verschoben ..."}};
    // Nothing the user does reaches the program while the files move.
    const TInputGuard input;
    for (const auto& stage : stages) {
        if (status)
            status(QString::fromUtf16(stage.text));
        const QString source = from + QLatin1Char('/') + QLatin1String(stage.folder);
        if (QFileInfo(source).isDir())
            MoveFolder(source, to + QLatin1Char('/') + QLatin1String(stage.folder));
    }
    QDir(from).rmdir(from); // only when empty
    return true;
}

// --- commands ---------------------------------------------------------------------------------------

TMainCommands::TMainCommands(TLayoutDokument& document, TMainState& state, TMainActions& actions, TLayoutWindow& window,
                             QObject* parent)
    : QObject(parent), FDocument(document), FState(state), FActions(actions), FWindow(window)
{
    Cut = Make(QStringLiteral("&Ausschneiden"), QKeySequence(QStringLiteral("Ctrl+X")), nullptr);
    connect(Cut, &QAction::triggered, this, [this] {
        if (FState.LockedForTextEditing())
            return;
        FDocument.CutSelection();
        FState.SetCursor(TMainCursor::Default);
        Changed();
    });
    Copy = Make(QStringLiteral("&Kopieren"), QKeySequence(QStringLiteral("Ctrl+C")), nullptr);
    connect(Copy, &QAction::triggered, this, [this] {
        FDocument.CopySelectionToBuffer();
        UpdateEditActions();
    });
    Paste = Make(QStringLiteral("&Einfügen"), QKeySequence(QStringLiteral("Ctrl+V")), nullptr);
    connect(Paste, &QAction::triggered, this, [this] {
        if (FState.LockedForTextEditing())
            return;
        FDocument.PasteFromBuffer(nullptr);
        Changed();
    });
    Delete = Make(QStringLiteral("&Löschen"), QKeySequence(QStringLiteral("Ctrl+L")), nullptr);
    connect(Delete, &QAction::triggered, this, [this] {
        if (FState.LockedForTextEditing())
            return;
        FDocument.DeleteSelection();
        FState.SetCursor(TMainCursor::Default);
        Changed();
    });
    Duplicate = Make(QStringLiteral("&Duplizieren"), QKeySequence(QStringLiteral("Ctrl+D")), nullptr);
    connect(Duplicate, &QAction::triggered, this, [this] {
        if (FState.LockedForTextEditing())
            return;
        FDocument.DuplicateSelection();
        Changed();
    });
    Clone = Make(QStringLiteral("&Klonen"), QKeySequence(QStringLiteral("Ctrl+K")), &TMainCommands::DoClone);
    ClipCopy = Make(QStringLiteral("In Zwischenablage kopieren"), QKeySequence(QStringLiteral("Ctrl+Alt+C")), nullptr);
    connect(ClipCopy, &QAction::triggered, this, [this] { FDocument.CopySelectionToClipboard(); });
    ClipPaste =
        Make(QStringLiteral("Aus Zwischenablage einfügen"), QKeySequence(QStringLiteral("Ctrl+Alt+V")), nullptr);
    connect(ClipPaste, &QAction::triggered, this, [this] {
        if (!FState.LockedForTextEditing() && FDocument.PasteFromClipboard(FState.CurrentArea()))
            Changed();
    });
    PastePicture =
        Make(QStringLiteral("Bild aus Zwischenablage einfügen"), QKeySequence(), &TMainCommands::DoPastePicture);
    PastePicture->setEnabled(false);
    for (int i = 0; i < 4; ++i) {
        Arrange[std::size_t(i)] =
            Make(QString::fromUtf16(ArrangeCaptions[i]), QKeySequence(QString::fromLatin1(ArrangeKeys[i])), nullptr);
        Arrange[std::size_t(i)]->setIcon(ArrangeIcon(i));
        connect(Arrange[std::size_t(i)], &QAction::triggered, this, [this, i] { DoArrange(i); });
    }
    for (int i = 0; i < 8; ++i) {
        Position[std::size_t(i)] = Make(QString::fromUtf16(PositionCaptions[i]), QKeySequence(), nullptr);
        Position[std::size_t(i)]->setIcon(CommandIcon(i < 4 ? (i == 2       ? 4
                                                                   : i == 3 ? 10
                                                                            : i)
                                                            : (i == 6       ? 9
                                                                   : i == 7 ? 11
                                                                            : i + 1)));
        connect(Position[std::size_t(i)], &QAction::triggered, this, [this, i] { DoPosition(i); });
    }
    for (int i = 0; i < 12; ++i) {
        Group[std::size_t(i)] = Make(QString::fromUtf16(GroupCaptions[i]), QKeySequence(), nullptr);
        Group[std::size_t(i)]->setIcon(CommandIcon(i));
        connect(Group[std::size_t(i)], &QAction::triggered, this, [this, i] { DoGroupCommand(i); });
    }
    Grouped = Make(QStringLiteral("&Gruppiert"), QKeySequence(), &TMainCommands::DoGroupToggle);
    Grouped->setCheckable(true);
    Sheet = Make(QStringLiteral("&Etikettenblatt"), QKeySequence(), &TMainCommands::DoSheet);
    connect(FActions.Undo, &QAction::triggered, this, &TMainCommands::DoUndo);
    FActions.Undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    connect(FActions.MoveToLabel1, &QAction::triggered, this, [this] { DoMoveToLabel(1); });
    connect(FActions.MoveToLabel2, &QAction::triggered, this, [this] { DoMoveToLabel(2); });
    for (QAction* action : FActions.NewField)
        connect(action, &QAction::triggered, this, [this, action] { DoArm(action->data().toInt()); });
    connect(FActions.SelectMode, &QAction::triggered, this, [this] { FState.DisarmFieldType(); });
    connect(FActions.LabelCommand, &QAction::triggered, this, &TMainCommands::DoLabel);
    connect(FActions.TextPath, &QAction::triggered, this, [this] { DoTextEditing(true); });
    connect(FActions.TextRect, &QAction::triggered, this, [this] { DoTextEditing(false); });
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &TMainCommands::ClipboardChanged);
    ClipboardChanged();
    UpdateEditActions();
}

QAction* TMainCommands::Make(const QString& caption, const QKeySequence& key, void (TMainCommands::*slot)())
{
    auto* action = new QAction(caption, this);
    if (!key.isEmpty())
        action->setShortcut(key);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    return action;
}

void TMainCommands::Changed()
{
    UpdateEditActions();
    if (OnRepaint)
        OnRepaint();
}

void TMainCommands::UpdateEditActions()
{
    const TFieldSelection& selection = FDocument.Selection();
    const TFeldBasis* current = selection.Current();
    const bool field = current && !FState.SheetView();
    const bool several = selection.Count() >= 2 && !FState.SheetView();
    const bool group = field && current->GetType() == ftGruppe;
    for (QAction* a : {Cut, Copy, Delete, Duplicate, Clone, ClipCopy})
        a->setEnabled(field);
    Paste->setEnabled(FDocument.BufferCount() > 0);
    for (QAction* a : Arrange)
        a->setEnabled(field);
    for (QAction* a : Position)
        a->setEnabled(field);
    for (QAction* a : Group)
        a->setEnabled(several);
    Grouped->setEnabled(several || group);
    Grouped->setChecked(group && !several);
    FActions.Properties->setEnabled(field && !group);
    FActions.TextPath->setEnabled(field && !several && !group && current->CanEditTextPath());
    FActions.TextRect->setEnabled(field && !several && !group && current->CanEditShape());
    FState.UpdateUndoAndLabelActions();
    FActions.Undo->setStatusTip(UndoHint());
    FActions.Undo->setToolTip(UndoHint());
    if (OnSelectionDisplay)
        OnSelectionDisplay();
}

QString TMainCommands::UndoHint() const
{
    const QString caption = QStringLiteral("Rückgängig");
    return FDocument.UndoCount() > 0 ? caption + QStringLiteral(": ") + FDocument.UndoActionName() : caption;
}

void TMainCommands::DoUndo()
{
    // While a text tool window edits a field, its own buttons end the edit.
    if (FDocument.UndoCount() == 0 || FState.LockedForTextEditing())
        return;
    if (TFeldBasis* current = FDocument.Selection().Current())
        current->SetSelected(false);
    FDocument.Selection().ClearSelection();
    FDocument.Selection().SetCurrent(nullptr);
    FDocument.PopUndo();
    Changed();
}

void TMainCommands::DoArrange(int which)
{
    TFeldBasis* current = FDocument.Selection().Current();
    if (!current)
        return;
    TFelder& fields = FDocument.Felder();
    const int before = fields.IndexOf(current);
    switch (which) {
    case 0: fields.BringToFront(current); break;
    case 1: fields.SendToBack(current); break;
    case 2: fields.BringForward(current); break;
    default: fields.SendBackward(current); break;
    }
    if (fields.IndexOf(current) != before)
        FDocument.SetModified();
    if (OnRepaint)
        OnRepaint();
}

void TMainCommands::DoPosition(int which)
{
    if (!FDocument.Selection().Current())
        return;
    static constexpr TAnchorCommand Anchors[8] = {
        TAnchorCommand::Left, TAnchorCommand::HCenter, TAnchorCommand::Right,  TAnchorCommand::Left,
        TAnchorCommand::Top,  TAnchorCommand::VCenter, TAnchorCommand::Bottom, TAnchorCommand::Top};
    if (which == 3 || which == 7)
        FDocument.AutoSizeSelection(which == 3);
    else
        FDocument.AnchorSelection(Anchors[which], ShiftHeld);
    Changed();
}

void TMainCommands::DoGroupCommand(int which)
{
    if (FDocument.Selection().Count() < 2)
        return;
    switch (which) {
    case 0: FDocument.AlignSelection(TAlignCommand::Left); break;
    case 1: FDocument.AlignSelection(TAlignCommand::HCenter); break;
    case 2: FDocument.CentreInArea(true); break;
    case 3: FDocument.EqualSpacing(true); break;
    case 4: FDocument.AlignSelection(TAlignCommand::Right); break;
    case 5: FDocument.AlignSelection(TAlignCommand::Top); break;
    case 6: FDocument.AlignSelection(TAlignCommand::VCenter); break;
    case 7: FDocument.CentreInArea(false); break;
    case 8: FDocument.EqualSpacing(false); break;
    case 9: FDocument.AlignSelection(TAlignCommand::Bottom); break;
    case 10: FDocument.AlignSelection(TAlignCommand::SameWidth); break;
    default: FDocument.AlignSelection(TAlignCommand::SameHeight); break;
    }
    Changed();
}

void TMainCommands::DoGroupToggle()
{
    TFieldSelection& selection = FDocument.Selection();
    TFelder& fields = FDocument.Felder();
    auto* group = dynamic_cast<TFeldGruppe*>(selection.Current());
    if (group && selection.Count() < 2) {
        FDocument.PushUndo(QStringLiteral("Gruppierung aufheben"));
        selection.ClearSelection();
        TFeldBasis* first = group->Dissolve(fields, selection);
        selection.SetCurrent(first);
        std::unique_ptr<TFeldBasis> freed = fields.Remove(group);
    } else if (selection.Count() >= 2) {
        FDocument.PushUndo(QStringLiteral("Neue Gruppierung"));
        const std::vector<TFeldBasis*> members = selection.Fields();
        selection.ClearSelection();
        selection.SetCurrent(nullptr);
        for (TFeldBasis* member : members)
            fields.RemoveFieldTreeNode(member);
        std::unique_ptr<TFeldGruppe> made = TFeldGruppe::CreateFromFields(members, fields);
        if (!made)
            return;
        TFeldBasis* added = fields.Add(std::move(made));
        fields.AddFieldTreeNode(added);
        selection.Select(added, true);
        selection.SetCurrent(added);
    } else {
        return;
    }
    FDocument.SetModified();
    Changed();
}

void TMainCommands::DoMoveToLabel(int label)
{
    TFeldBasis* current = FDocument.Selection().Current();
    TLayoutBereich* area = FDocument.Sheet().GetBereich(label - 1);
    if (!current || !area || current->GetArea() == area)
        return;
    FDocument.PushUndo(current->GetTypeName()
                       + (label == 1 ? QStringLiteral(" zum Etikett1") : QStringLiteral(" zum Etikett2")));
    current->SetArea(area);
    current->UpdateBounds();
    FDocument.SetModified();
    FState.SelectAreaTab(area);
    if (OnRepaint)
        OnRepaint();
    FState.UpdateUndoAndLabelActions();
}

void TMainCommands::DoClone()
{
    if (!FDocument.Selection().Current() || FState.LockedForTextEditing() || !TDlgKlonen::Execute())
        return;
    const TDlgKlonen& dialog = TDlgKlonen::Instance();
    int fitted = dialog.Count();
    const bool fewer = FDocument.CloneSelection(dialog.Count(), dialog.Across(), float(dialog.Gap()), fitted);
    Changed();
    if (!fewer || !OnNotice)
        return;
    const QString count = QString::number(fitted);
    if (FDocument.Selection().Count() == 1)
        OnNotice(QStringLiteral("Hinweis zum Klonen:"),
                 {QStringLiteral("Es wurden nur %1 Kopien erstellt,").arg(count),
                  QStringLiteral("da alle weiteren Kopien außerhalb"), QStringLiteral("des Etikettes liegen würden.")});
    else
        OnNotice(QStringLiteral("Hinweis zum Klonen:"),
                 {QStringLiteral("Es wurden von mind. einem Feld der"),
                  QStringLiteral("Gruppe nur %1 Kopien erstellt,").arg(count),
                  QStringLiteral("da alle weiteren Kopien dieses Feldes"),
                  QStringLiteral("außerhalb des Etikettes liegen würden.")});
}

void TMainCommands::DoArm(int type)
{
    if (type == ftGrafikText && GraphicFontsExist && !GraphicFontsExist()) {
        const int answer = Ask
            ? Ask(QStringLiteral("Keine Grafik-Schriften gefunden!"),
                  {QStringLiteral("Das Grafik-Textfeld zeigt Texte auf Basis einer ausgewählten Grafik-Schrift."),
                   QStringLiteral("Es wurden auf diesem Rechner aber keine Grafik-Schriften gefunden!"), QString(),
                   QStringLiteral("Das Grafik-Textfeld kann nur verwendet werden, wenn zuvor mindestens"),
                   QStringLiteral("eine Grafik-Schrift definiert wurde. Weitere Informationen dazu finden Sie"),
                   QStringLiteral("in der Programm-Hilfe.")},
                  {QStringLiteral("Schließen"), QStringLiteral("Neue Grafik-Schrift ...")})
            : 0;
        if (answer == 1 && ManageGraphicFonts)
            ManageGraphicFonts();
        // The tool stays as it was.
        if (QAction* action = FActions.NewFieldAction(type))
            action->setChecked(false);
        return;
    }
    FState.ArmFieldType(type);
}

void TMainCommands::DoSheet()
{
    FDocument.PushUndo(QStringLiteral("Änderungen Blatt"));
    if (!SheetDialog || !SheetDialog()) {
        FDocument.DropLastUndo();
        return;
    }
    FState.UpdateFileActions();
    FDocument.Felder().ResetAllTextCaches();
    Changed();
}

void TMainCommands::DoLabel()
{
    TLayoutBereich* area = FState.CurrentArea();
    if (!area)
        return;
    FDocument.PushUndo(QStringLiteral("Änderungen ") + area->Name);
    if (!LabelDialog || !LabelDialog()) {
        FDocument.DropLastUndo();
        return;
    }
    FDocument.Felder().ResetAllTextCaches();
    if (OnRepaint)
        OnRepaint();
    FState.UpdateUndoAndLabelActions();
}

void TMainCommands::DoTextEditing(bool textPath)
{
    QAction* action = textPath ? FActions.TextPath : FActions.TextRect;
    const bool on = action->isChecked() && action->isEnabled() && FDocument.Selection().Current();
    if (on) {
        FState.NewGreyPage(QSize());
        FState.StartTextEditing(textPath);
    } else {
        FState.EndTextEditing();
    }
    if (OnTextEditor)
        OnTextEditor(textPath, on);
    if (OnRepaint)
        OnRepaint();
}

void TMainCommands::DoMoveDataRoot(const QString& chosen)
{
    const QString oldRoot = DataRootFolder;
    const QString oldLayouts = LayoutsFolder;
    if (!MoveDataRoot(oldRoot, chosen, OnStatus)) {
        if (OnNotice)
            OnNotice(QStringLiteral("Hinweis!"),
                     {QStringLiteral("Das Ziel-Verzeichnis \"") + chosen + QStringLiteral("\""),
                      QStringLiteral("entspricht dem aktuellen Standard-Verzeichnis!"), QString(),
                      QStringLiteral("Es werden keinen Dateien verschoben!")});
        return;
    }
    SetDataRootFolder(QFileInfo(chosen).canonicalFilePath());
    OptRootPath = DataRootFolder;
    SaveRootPath();
    if (LayoutPath && SetLayoutPath) {
        const QString path = LayoutPath();
        if (!path.isEmpty() && QFileInfo(path).absolutePath() + QLatin1Char('/') == oldLayouts)
            SetLayoutPath(LayoutsFolder + QFileInfo(path).fileName());
    }
    if (OnNotice)
        OnNotice(QStringLiteral("Standard-Verzeichnis verschieben ..."),
                 {QStringLiteral("Das Verschieben der Dateien in das neue"),
                  QStringLiteral("Standard-Verzeichnis \"") + DataRootFolder + QStringLiteral("\" ist beendet.")});
}

void TMainCommands::ClipboardChanged()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    bool picture = false, fields = false;
    if (data) {
        picture = data->hasImage();
        QStringList files, pictures, metafiles;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
        if (!picture && SplitPictureFiles(files, pictures, metafiles))
            picture = !pictures.isEmpty();
        const QString product = RegisteredProductClipFormat();
        fields = (!CommonFieldClipFormat.isEmpty() && data->hasFormat(CommonFieldClipFormat))
            || (!product.isEmpty() && data->hasFormat(product));
    }
    PastePicture->setEnabled(picture);
    ClipPaste->setEnabled(fields);
}

void TMainCommands::DoPastePicture()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    TLayoutBereich* area = FState.CurrentArea();
    if (!data || !area || FState.SheetView() || !PlacePictures)
        return;
    QImage bitmap;
    QStringList pictures;
    if (data->hasImage()) {
        bitmap = qvariant_cast<QImage>(data->imageData());
    } else {
        QStringList files, metafiles;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
        SplitPictureFiles(files, pictures, metafiles);
    }
    if (bitmap.isNull() && pictures.isEmpty())
        return;
    QPoint start;
    if (PasteAtDownPoint && DownPoint) {
        start = DownPoint();
    } else {
        const TFeldBasis* current = FDocument.Selection().Current();
        const TLayoutBereich* home = current && current->GetArea() ? current->GetArea() : area;
        const TGPRectF work = home->WorkRect();
        start = QPoint(int(work.X + home->MarginLeft), int(work.Y + home->MarginTop));
    }
    if (PlacePictures(bitmap, pictures, start))
        Changed();
}

void TMainCommands::DoTextAlignment(int code)
{
    TFeldBasis* text = FDocument.Selection().Current();
    if (TextAlignmentOf(text) < 0 || code < 0 || code > 2)
        return;
    FDocument.PushUndo(text->GetTypeName() + QStringLiteral(" - Text-Ausrichtung"));
    SetTextAlignment(*text, code);
    FDocument.SetModified();
    FState.UpdateUndoAndLabelActions();
    FActions.Undo->setToolTip(UndoHint());
    if (OnRepaint)
        OnRepaint();
}

// --- printer drop-down ---------------------------------------------------------------------------

QStringList TMainCommands::PrinterEntries(QList<int>* indexes) const
{
    return OtherPrinterEntries(Printers ? Printers() : QStringList(), PrinterIndex ? PrinterIndex() : -1, indexes);
}

void TMainCommands::PrintOn(int index)
{
    PrintOnOtherPrinter(index, PrinterIndex, SetPrinterIndex, PrintLayout, [this] {
        if (ApplyOrientation)
            ApplyOrientation();
        if (OnRepaint)
            OnRepaint();
    });
}

// --- menus ------------------------------------------------------------------------------------------

QMenu* TMainCommands::EditMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("&Bearbeiten"), parent);
    menu->addAction(FActions.Undo);
    menu->addSeparator();
    menu->addActions({Cut, Copy, Paste});
    menu->addSeparator();
    menu->addActions({Duplicate, Clone});
    menu->addSeparator();
    menu->addAction(PastePicture);
    menu->addSeparator();
    menu->addActions({ClipCopy, ClipPaste});
    menu->addSeparator();
    menu->addAction(Delete);
    return menu;
}

QMenu* TMainCommands::FieldsMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("&Felder"), parent);
    // The new-field commands in the menu's order.
    for (int type : {4, 5, 6, 21, 8, 20, 7, 18, 9, 10, 3, 19, 15, 14, 2})
        if (QAction* action = FActions.NewFieldAction(type))
            menu->addAction(action);
    menu->addSeparator();
    menu->addAction(FActions.SelectMode);
    menu->addSeparator();
    menu->addAction(FActions.Properties);
    QMenu* arrange = menu->addMenu(QStringLiteral("&Anordnen"));
    for (QAction* a : Arrange)
        arrange->addAction(a);
    return menu;
}

QMenu* TMainCommands::PositionMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("&Position"), parent);
    for (int i = 0; i < 8; ++i) {
        if (i == 4)
            menu->addSeparator();
        menu->addAction(Position[std::size_t(i)]);
    }
    menu->addSeparator();
    menu->addActions({FActions.MoveToLabel1, FActions.MoveToLabel2});
    return menu;
}

QMenu* TMainCommands::GroupMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("&Gruppe"), parent);
    QMenu* horizontal = menu->addMenu(QStringLiteral("&Horizontale Ausrichtung"));
    QMenu* vertical = menu->addMenu(QStringLiteral("&Vertikale Ausrichtung"));
    for (int i = 0; i < 5; ++i) {
        horizontal->addAction(Group[std::size_t(i)]);
        vertical->addAction(Group[std::size_t(i + 5)]);
    }
    menu->addActions({Group[10], Group[11]});
    menu->addSeparator();
    menu->addAction(Grouped);
    return menu;
}

QMenu* TMainCommands::LabelsMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("&Etiketten"), parent);
    menu->addActions({Sheet, FActions.LabelCommand});
    return menu;
}
