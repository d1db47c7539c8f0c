// The graphic and object field dialogs' own edge cases: the file question before the dialog for a
// field without metafile, the clipboard button following the clipboard, a file of the graphics
// folder stored without folder, the pages of a field without area, and the object field's
// degraded buttons with "Objekt entfernen" undone by Verwerfen.
#include "DialogFixture.h"
#include "MetafileBytes.h"
#include "base/Optionen.h"
#include "controls/CheckPageControl.h"
#include "dialogs/graphic/DlgFeldGrafik.h"
#include "dialogs/object/DlgFeldObjekt.h"
#include "OleFixture.h"
#include "drawing/ExtClipbrd.h"
#include "fields/FeldGrafik.h"
#include "fields/FeldObjekt.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace DialogTest;
using namespace MetafileBytes;

namespace {

// The size goes into both the record and the header, so different sizes give different bytes. The
// tests use this to tell which metafile a field holds.
QByteArray SquareWmf(int size)
{
    return Wmf(WmfRecord(0x041B, {size, size, 0, 0}), TPlaceable{0, 0, size, size, 1000});
}

// Takes no parameters and gives equal bytes on repeated calls, so a test can put one result on the
// clipboard and compare the field with another.
QByteArray SmallEmf()
{
    return Emf(QByteArray(), {0, 0, 10, 10}, {0, 0, 264, 264});
}

// Redirects the root path to a temporary folder and puts the root path and the file chooser back
// afterwards. Both are shared by the whole program, as is the clipboard, which is emptied before
// and after each test.
class GraphicDialog : public DialogEditor {
protected:
    GraphicDialog()
    {
        OptRootPath = Root.path() + "/";
        // Files written below "Grafik" in this root count as files of the graphics folder.
        QDir(Root.path()).mkpath("Grafik");
        QApplication::clipboard()->clear();
    }
    ~GraphicDialog() override
    {
        TDlgFeldGrafik::ChooseFile = SavedChooser;
        QApplication::clipboard()->clear();
        OptRootPath = SavedRoot;
    }
    // Takes a path relative to the temporary root, creates the folders on the way and returns the
    // full path for use as a chooser answer or clipboard entry.
    QString WriteFile(const QString& relative, const QByteArray& bytes)
    {
        const QString path = Root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The field gets a name but no folder. Marking the document as saved afterwards keeps this
    // setup from counting as a change.
    TFeldGrafik* AddGraphic()
    {
        auto* graphic = static_cast<TFeldGrafik*>(AddExisting(ftGrafik));
        graphic->SetData(SquareWmf(100));
        graphic->Name = "alt.wmf";
        T.Doc.MarkSaved();
        return graphic;
    }

    // The initialisers below store the old values before the constructor body overwrites them. The
    // members are destroyed after the destructor body, so the folder is removed only once the root
    // path no longer points to it.
    QTemporaryDir Root;
    QString SavedRoot = OptRootPath;
    TDlgFeldGrafik::TChooseFile SavedChooser = TDlgFeldGrafik::ChooseFile;
};

} // namespace

TEST_F(GraphicDialog, ANewFieldAsksForTheFileBeforeTheDialogShowsUnlessTheClipboardHoldsAMetafile)
{
    for (const bool onClipboard : {false, true}) {
        SCOPED_TRACE(onClipboard ? "metafile on the clipboard" : "empty clipboard");
        ClearFields();
        QApplication::clipboard()->clear();
        if (onClipboard)
            ExtClipboard().SetFormatData("image/x-emf", SmallEmf());
        QStringList events;
        // Stands in for the file question and notes whether the field dialog was already visible
        // when asked. The empty answer means cancelled, and the dialog is still expected to appear
        // afterwards.
        TDlgFeldGrafik::ChooseFile = [&](const QString& title, const QString& folder, const QString& name,
                                         const QString& filter) {
            TFieldDialog* dialog = FieldDialogEntry(ftGrafik)->Dialog();
            events << QString("asked %1").arg(dialog->isVisible() ? "while shown" : "before showing");
            EXPECT_EQ(title, "Grafik aus Datei laden ...");
            EXPECT_EQ(filter,
                      "Alle (*.emf;*.wmf)|*.emf;*.wmf|Erweiterte Metadateien (*.emf)|*.emf|"
                      "Metadateien (*.wmf)|*.wmf");
            // Compared as QDir objects, so a different spelling such as a trailing slash does not
            // matter.
            EXPECT_EQ(QDir(folder), QDir(GetGraphicsDir()));
            EXPECT_TRUE(name.isEmpty());
            return QString();
        };
        // The answers have to be in place before PlaceNew, which shows the dialog and waits for
        // its end.
        TModalAnswers answers([&](TFieldDialog& dialog) {
            events << "shown";
            auto& d = static_cast<TDlgFeldGrafik&>(dialog);
            EXPECT_EQ(d.ClipboardButton()->isEnabled(), onClipboard);
            if (onClipboard) {
                d.ClipboardButton()->click();
                const auto& graphic = static_cast<const TFeldGrafik&>(*dialog.Field());
                // The bytes are taken over unchanged, and a fixed text replaces the file name
                // because there is no file behind them.
                EXPECT_EQ(graphic.Data(), SmallEmf());
                EXPECT_EQ(graphic.Name, "(Aus Zwischenablage)");
                EXPECT_TRUE(graphic.Folder.isEmpty());
            }
            ClickBar(dialog, TFraDlgButtons::acUebernehmen);
        });
        PlaceNew(ftGrafik);
        // The list compares the order too: the question has to come before the dialog, and must
        // not come at all with a metafile on the clipboard.
        EXPECT_EQ(events, onClipboard ? QStringList{"shown"} : QStringList({"asked before showing", "shown"}));
    }
}

TEST_F(GraphicDialog, TheClipboardButtonFollowsTheClipboardWhileTheDialogRuns)
{
    AddGraphic();
    bool asked = false;
    TDlgFeldGrafik::ChooseFile = [&](const QString&, const QString&, const QString&, const QString&) {
        asked = true;
        return QString();
    };
    TModalAnswers answers([&](TFieldDialog& dialog) {
        QPushButton* button = static_cast<TDlgFeldGrafik&>(dialog).ClipboardButton();
        // The fixture emptied the clipboard, so the button has to start out disabled.
        EXPECT_FALSE(button->isEnabled());
        ExtClipboard().SetFormatData("image/x-wmf", SquareWmf(50));
        // Lets pending clipboard notifications arrive before the button is checked; the same is
        // done after the later changes.
        QCoreApplication::processEvents();
        EXPECT_TRUE(button->isEnabled());
        // A copied metafile file counts as well; another file does not.
        const QString file = WriteFile("kopiert.emf", SmallEmf());
        ExtClipboard().SetFormatData("text/uri-list", QUrl::fromLocalFile(file).toEncoded() + "\r\n");
        QCoreApplication::processEvents();
        EXPECT_TRUE(button->isEnabled());
        // "x.txt" is never written, so this entry names a file that neither exists nor has a
        // metafile extension.
        ExtClipboard().SetFormatData("text/uri-list", QUrl::fromLocalFile(Root.filePath("x.txt")).toEncoded());
        QCoreApplication::processEvents();
        EXPECT_FALSE(button->isEnabled());
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
    // Leaving by Verwerfen is reported as Cancelled.
    EXPECT_EQ(Dispatch.EditCurrentField(0), TFieldDialogDispatch::Cancelled);
    EXPECT_FALSE(asked) << "a field with its metafile opens without the question";
}

TEST_F(GraphicDialog, AFileOfTheGraphicsFolderIsStoredWithoutFolderAnotherWithIt)
{
    TFeldGrafik* graphic = AddGraphic();
    const QByteArray inGraphics = SquareWmf(200), elsewhere = SmallEmf();
    const QString first = WriteFile("Grafik/neu.wmf", inGraphics);
    const QString second = WriteFile("anderswo/bild.emf", elsewhere);
    QStringList starts;
    // The chooser reads this variable at each call, so the steps below can change the answer
    // between two clicks.
    QString answer = first;
    TDlgFeldGrafik::ChooseFile = [&](const QString&, const QString& folder, const QString& name, const QString&) {
        // Records where each question starts, as folder and file name joined by a bar, for the
        // comparison at the end.
        starts << QDir(folder).absolutePath() + "|" + name;
        return answer;
    };
    TModalAnswers answers([&](TFieldDialog& dialog) {
        QPushButton* file = static_cast<TDlgFeldGrafik&>(dialog).FileButton();
        file->click();
        // The field itself is checked while the dialog is still open: a chosen file takes effect
        // at once and not only on accepting.
        EXPECT_EQ(graphic->Name, "neu.wmf");
        EXPECT_TRUE(graphic->Folder.isEmpty()) << graphic->Folder.toStdString();
        EXPECT_EQ(graphic->Data(), inGraphics);
        answer = second;
        file->click();
        EXPECT_EQ(graphic->Name, "bild.emf");
        EXPECT_EQ(QDir(graphic->Folder), QDir(Root.filePath("anderswo")));
        EXPECT_EQ(graphic->Data(), elsewhere);
        // Cancelling the question changes nothing.
        answer.clear();
        // Clears the modified state left by the two loaded files, so that an enabled Übernehmen
        // button afterwards could only come from the cancelled question.
        dialog.SetModified(false);
        file->click();
        EXPECT_EQ(graphic->Name, "bild.emf");
        EXPECT_FALSE(dialog.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled());
        // The button was just found disabled and would ignore a click, so the dialog is ended
        // directly with the accepting result.
        dialog.done(mrUebernehmen);
    });
    EXPECT_EQ(Dispatch.EditCurrentField(0), TFieldDialogDispatch::Accepted);
    const QString graphics = QDir(GetGraphicsDir()).absolutePath();
    // The entries are read by index below, so a wrong count has to stop the test. Each question is
    // expected to start at the file loaded last.
    ASSERT_EQ(starts.size(), 3);
    EXPECT_EQ(starts[0], graphics + "|alt.wmf") << "a field without folder starts in the graphics folder";
    EXPECT_EQ(starts[1], graphics + "|neu.wmf");
    EXPECT_EQ(starts[2], QDir(Root.filePath("anderswo")).absolutePath() + "|bild.emf");
}

TEST_F(GraphicDialog, AFieldWithoutAreaShowsTwoPagesAndARequestedLaterPageOpensTheFirst)
{
    TDlgFeldGrafik::ChooseFile = [](const QString&, const QString&, const QString&, const QString&) {
        return QString();
    };
    for (const int type : {int(ftGrafik), int(ftObjekt)}) {
        SCOPED_TRACE(type);
        // The field is created on its own and not placed in the document, which is why it has no
        // area.
        auto field = CreateFieldOfType(type, &Window);
        if (type == ftGrafik)
            static_cast<TFeldGrafik&>(*field).SetData(SquareWmf(10));
        ASSERT_EQ(field->GetArea(), nullptr);
        QStringList visible;
        int active = -1;
        TModalAnswers answers([&](TFieldDialog& dialog) {
            for (int i = 0; i < dialog.Pages()->PageCount(); ++i)
                if (dialog.Page(i)->TabVisible())
                    visible << dialog.Page(i)->Caption();
            active = dialog.ActivePageIndex();
            ClickBar(dialog, TFraDlgButtons::acVerwerfen);
        });
        // Page 3 is requested, but only two pages are visible for this field, so the dialog falls
        // back to page 0. Verwerfen makes Execute return false.
        EXPECT_FALSE(FieldDialogEntry(type)->Execute(*field, nullptr, 3));
        EXPECT_EQ(active, 0);
        EXPECT_EQ(visible,
                  QStringList({type == ftGrafik ? "Eigenschaften der Grafik" : "Eigenschaften des Objektes",
                               "Rahmen + Füllung"}));
        // On a field with area all four come back.
        AddExisting(type);
        // Replaces the steps of the same answers object. The page captions are not collected
        // again; only the active page matters now.
        answers.Steps = [&](TFieldDialog& dialog) {
            active = dialog.ActivePageIndex();
            ClickBar(dialog, TFraDlgButtons::acVerwerfen);
        };
        // The same request for page 3 is honoured here, because the field lies in an area.
        Dispatch.EditCurrentField(3);
        EXPECT_EQ(active, 3);
        ClearFields();
    }
}

TEST_F(GraphicDialog, ObjectCaptionNamesTheObjectsClass)
{
    using namespace OleFixture;
    struct Case {
        const char* name;
        QByteArray object;
        QString caption;
    };
    // The programmatic identifier is used when present, otherwise the user type, otherwise nothing
    // follows the colon. In the stream name the literal is split after \x01, because the C of
    // CompObj is a hexadecimal digit and would be read as part of the escape.
    const Case cases[] = {
        {"empty field", {}, "Informationen zum Objekt: "},
        {"an object with its programmatic identifier", MetafileObject(), "Informationen zum Objekt: Paint.Picture"},
        {"only a user type",
         SavedObject(StorageFile({{"\x01"
                                   "CompObj",
                                   CompObj("Formel-Editor 3.0", "")}})),
         QStringLiteral("Informationen zum Objekt: Formel-Editor 3.0")},
        {"no class stream", SavedObject(StorageFile({{"CONTENTS", "x"}})), "Informationen zum Objekt: "},
        {"damaged bytes", QByteArray::fromHex("D0CF11E0A1B11AE1") + "object", "Informationen zum Objekt: "},
    };
    auto* object = static_cast<TFeldObjekt*>(AddExisting(ftObjekt));
    for (const Case& c : cases) {
        object->LoadOleObject(c.object);
        QString caption;
        // Starts as true so that the check below fails if the dialog was never shown.
        bool pasteOrEdit = true;
        TModalAnswers answers([&](TFieldDialog& dialog) {
            auto& d = static_cast<TDlgFeldObjekt&>(dialog);
            caption = dialog.windowTitle();
            pasteOrEdit = d.PasteButton()->isEnabled() || d.InsertButton()->isEnabled() || d.EditButton()->isEnabled();
            ClickBar(dialog, TFraDlgButtons::acVerwerfen);
        });
        Dispatch.EditCurrentField(0);
        EXPECT_EQ(caption, c.caption) << c.name;
        EXPECT_FALSE(pasteOrEdit) << c.name << ": no OLE to paste, insert or edit with";
        // Opening and discarding must not rewrite the object, not even one whose contents cannot
        // be read.
        EXPECT_EQ(object->OleObjectBytes(), c.object) << c.name;
    }
}

TEST_F(GraphicDialog, ObjectFieldsKeepTheirBytesAndRemovingIsUndoneByVerwerfen)
{
    auto* object = static_cast<TFeldObjekt*>(AddExisting(ftObjekt));
    const QByteArray bytes = QByteArray::fromHex("D0CF11E0A1B11AE1") + "object";
    object->LoadOleObject(bytes);
    T.Doc.MarkSaved();
    // Snapshot of the whole document with the object in it, taken as the reference for both ways
    // back.
    const QByteArray before = T.Data();
    // The order matters: Verwerfen has to come first and restore the object, since the second
    // round needs it again to remove it.
    for (const int exit : {int(TFraDlgButtons::acVerwerfen), int(TFraDlgButtons::acUebernehmen)}) {
        TModalAnswers answers([&](TFieldDialog& dialog) {
            auto& d = static_cast<TDlgFeldObjekt&>(dialog);
            EXPECT_EQ(dialog.windowTitle(), "Informationen zum Objekt: ");
            EXPECT_FALSE(d.PasteButton()->isEnabled());
            EXPECT_FALSE(d.InsertButton()->isEnabled());
            EXPECT_FALSE(d.EditButton()->isEnabled());
            // The damaged bytes yield no class name for the caption but still count as an object,
            // so they can be removed.
            ASSERT_TRUE(d.RemoveButton()->isEnabled());
            d.RemoveButton()->click();
            // Removing acts on the field at once, while the dialog is still open. Verwerfen
            // therefore has to bring the object back and cannot just skip the change.
            EXPECT_FALSE(object->HasOleObject());
            EXPECT_FALSE(d.RemoveButton()->isEnabled());
            EXPECT_TRUE(dialog.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled());
            ClickBar(dialog, exit);
        });
        Dispatch.EditCurrentField(0);
        if (exit == TFraDlgButtons::acVerwerfen) {
            EXPECT_EQ(object->OleObjectBytes(), bytes);
            EXPECT_EQ(T.Data(), before);
        } else {
            EXPECT_FALSE(object->HasOleObject());
            // After accepting, the removal is final for the dialog and can be reverted only
            // through the undo of the document.
            T.Doc.PopUndo();
            EXPECT_EQ(T.Data(), before) << "one undo brings the object back";
        }
    }
}
