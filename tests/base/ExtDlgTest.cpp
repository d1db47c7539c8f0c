// The message dialog and the input query, answered through the modal hook.
#include "base/ExtDlg.h"
#include "base/ModalForm.h"
#include "base/QlxCtrl.h"
#include "controls/ControlsStart.h"

#include "HelpFolder.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Fixture for the dialog tests. Run installs a modal hook that copies the buttons, title, text and
// size of the window into the seen fields and then lets the test answer it. Those fields hold what
// the latest Run saw, so a test reads them before the next one. Tests that install their own hook
// leave them untouched.
class ExtDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartControls();
        StartExtDlgUnit();
    }
    // A failed ASSERT leaves the test body before its own reset, and the hooks capture locals by
    // reference. Clearing here keeps such a hook from reaching the next test.
    void TearDown() override { SetModalHook(nullptr); }

    // Shows the dialog; the hook sees the window before anyone answers it.
    int Run(TExtDialog& dialog, const std::function<void(QDialog&)>& answer, const QVariantList* args = nullptr)
    {
        // Captures answer by reference, so the hook is valid only while Run is on the stack and is
        // removed before Run returns.
        SetModalHook([&](QDialog& window) {
            // A test may call Run several times; without clearing, the captions and places of
            // earlier windows would pile up.
            seenCaptions.clear();
            seenButtons.clear();
            for (QPushButton* button : window.findChildren<QPushButton*>()) {
                seenCaptions << button->text();
                seenButtons << button->geometry();
            }
            seenCaption = window.windowTitle();
            // The message text is read from the accessible description, where its lines arrive
            // joined by newlines.
            seenText = window.accessibleDescription();
            seenSize = window.size();
            // Called last, since an answer usually closes the window. A failed ASSERT inside an
            // answer leaves only that lambda; the test goes on after Run.
            answer(window);
        });
        // Null args means plain Execute, which leaves placeholders in the text unfilled.
        const int result = args ? dialog.ExecuteFmt(*args) : dialog.Execute();
        SetModalHook(nullptr);
        return result;
    }

    QStringList Captions() const { return seenCaptions; }

    // Captions and places of the buttons, in the order they were made.
    QStringList seenCaptions;
    QList<QRect> seenButtons;
    QString seenCaption;
    QString seenText;
    QSize seenSize;
};

// Sends the key to the window itself, not to a child, and then lets queued events run so that the
// caller can check at once whether the dialog closed.
void PressKey(QDialog& window, Qt::Key key)
{
    QTest::keyClick(&window, key);
    QCoreApplication::processEvents();
}

// Compares the whole text and returns the first match in creation order, or null. Cancel and Abort
// share the caption "Abbrechen", so a dialog with both would always yield the earlier one.
QPushButton* ButtonWithText(QDialog& window, const QString& text)
{
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// One row of the button table. The captions are listed in the order expected on screen, whatever
// order the set was written in.
struct ButtonSetCase {
    const char* name;
    TBtnSystemSet buttons;
    // Position counted from 1 among the shown buttons: 2 with Abort, Retry and Ignore means
    // "Wiederholen", so Enter gives mrRetry.
    int btnDefault;
    QStringList captions;
    int escape; // result of Escape; 0: the dialog stays open
    int enter;  // result of Enter
};

} // namespace

class ExtDlgButtonSets : public ExtDlg, public ::testing::WithParamInterface<ButtonSetCase> {};

// Shows the same dialog object twice, first answered with Escape and then with Enter, so a first
// answer must not affect the second.
TEST_P(ExtDlgButtonSets, OrderEscapeAndDefault)
{
    const ButtonSetCase& c = GetParam();
    TExtDialog dialog;
    dialog.SetInfo({QStringLiteral("Frage?")});
    dialog.SetBtnSystem(c.buttons);
    dialog.SetBtnDefault(c.btnDefault);

    bool stayedOpen = false;
    const int escape = Run(dialog, [&](QDialog& window) {
        PressKey(window, Qt::Key_Escape);
        // Read inside the hook, straight after the key, because the window's state once Execute
        // has returned would not tell whether Escape closed it.
        stayedOpen = window.isVisible();
    });
    EXPECT_EQ(Captions(), c.captions) << c.name;
    EXPECT_EQ(escape, c.escape) << c.name;
    // In the table Escape takes Cancel if present, else No, else a lone OK. Abort, Retry and
    // Ignore offer none of these, so the window stays visible and the result is 0.
    EXPECT_EQ(stayedOpen, c.escape == 0) << c.name;

    const int enter = Run(dialog, [](QDialog& window) { PressKey(window, Qt::Key_Return); });
    EXPECT_EQ(enter, c.enter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtDlgButtonSets,
    ::testing::Values(ButtonSetCase{"ok", {mbOK}, 1, {"OK"}, mrOk, mrOk},
                      ButtonSetCase{"ok cancel", {mbOK, mbCancel}, 1, {"OK", "Abbrechen"}, mrCancel, mrOk},
                      ButtonSetCase{"yes no, no default", {mbYes, mbNo}, 2, {"Ja", "Nein"}, mrNo, mrNo},
                      ButtonSetCase{
                          "yes no cancel", {mbYes, mbNo, mbCancel}, 1, {"Ja", "Nein", "Abbrechen"}, mrCancel, mrYes},
                      ButtonSetCase{"abort retry ignore",
                                    {mbAbort, mbRetry, mbIgnore},
                                    2,
                                    {"Abbrechen", "Wiederholen", "Ignorieren"},
                                    0,
                                    mrRetry},
                      ButtonSetCase{"all in order",
                                    {mbAll, mbIgnore, mbRetry, mbAbort, mbCancel, mbOK, mbNo, mbYes},
                                    8,
                                    {"Ja", "Nein", "OK", "Abbrechen", "Abbrechen", "Wiederholen", "Ignorieren", "Alle"},
                                    mrCancel,
                                    mrAll},
                      ButtonSetCase{"yes no all", {mbYes, mbNo, mbAll}, 3, {"Ja", "Nein", "Alle"}, mrNo, mrAll}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique: "yes no, no default" becomes "yes_no__no_default".
        std::string name = info.param.name;
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(ExtDlg, BtnDefaultAndBtnSystemAreKeptSound)
{
    TExtDialog dialog;
    dialog.SetBtnSystem({mbYes, mbNo});
    // Out-of-range defaults move to the nearest button: with two buttons 0 becomes 1 and 5 becomes
    // 2.
    dialog.SetBtnDefault(0);
    EXPECT_EQ(dialog.BtnDefault(), 1);
    dialog.SetBtnDefault(5);
    EXPECT_EQ(dialog.BtnDefault(), 2);
    // The empty set turns into OK alone, which also pulls the default down from 2 to 1.
    dialog.SetBtnSystem({});
    // The extra parentheses protect the braces, since the preprocessor would split the macro
    // arguments at a comma inside them.
    EXPECT_EQ(dialog.BtnSystem(), (TBtnSystemSet{mbOK}));
    EXPECT_EQ(dialog.BtnDefault(), 1);

    // While the message is set up as a whole nothing is checked.
    TExtDialog loading;
    loading.BeginLoad();
    // Outside a load this 3 would be cut down, as the three buttons that make it valid arrive only
    // two lines later.
    loading.SetBtnDefault(3);
    loading.SetBtnSystem({});
    loading.SetBtnSystem({mbYes, mbNo, mbCancel});
    loading.EndLoad();
    EXPECT_EQ(loading.BtnDefault(), 3);

    // With further buttons the standard ones may be empty.
    TExtDialog custom;
    // The further button has to come first; on a dialog without one, the empty set would be
    // replaced by OK.
    custom.AddDlgButton({QStringLiteral("Eins")});
    custom.SetBtnSystem({});
    EXPECT_TRUE(custom.BtnSystem().Empty());
}

TEST_F(ExtDlg, OkWhenNoButtonIsChosen)
{
    TExtDialog dialog;
    dialog.BeginLoad();
    // The load bracket lets the empty set past the setter's check, so this covers what the user
    // gets when no button at all was configured.
    dialog.SetBtnSystem({});
    dialog.EndLoad();
    const int result = Run(dialog, [](QDialog& window) { PressKey(window, Qt::Key_Return); });
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(result, mrOk);
}

TEST_F(ExtDlg, CustomButtonsAnswerTheirPosition)
{
    TExtDialog dialog;
    dialog.BeginLoad();
    dialog.SetBtnSystem({});
    dialog.AddDlgButton({QStringLiteral("Vorlage")});
    dialog.AddDlgButton({QStringLiteral("Leer")});
    dialog.AddDlgButton({QString(), bkPrinter}); // a kind brings its own result
    dialog.EndLoad();
    // The first two buttons answer their place, 1 and 2. The third has no caption and takes
    // "Drucken" and the result 27 from its kind, not 3.
    for (const auto& [caption, expected] :
         {std::pair{QStringLiteral("Vorlage"), 1}, {QStringLiteral("Leer"), 2}, {QStringLiteral("Drucken"), 27}}) {
        const int result = Run(dialog, [&](QDialog& window) {
            QPushButton* button = ButtonWithText(window, caption);
            ASSERT_NE(button, nullptr);
            button->click();
        });
        EXPECT_EQ(result, expected) << caption.toStdString();
    }
    EXPECT_EQ(Captions(), (QStringList{"Vorlage", "Leer", "Drucken"}));
}

TEST_F(ExtDlg, CustomButtonsWithTheirOwnResult)
{
    // An action in the second place must not answer 2, which closing the window answers.
    TExtDialog dialog;
    TExtDlgButton move{QStringLiteral("Verschieben")};
    move.ModalResult = mrYes;
    TExtDlgButton remove{QStringLiteral("Löschen")};
    remove.ModalResult = mrNo;
    TExtDlgButton cancel{QStringLiteral("Abbrechen")};
    cancel.ModalResult = mrCancel;
    // Set before the standard buttons are emptied, so the empty set is kept without a load
    // bracket.
    dialog.SetDlgButtons({move, remove, cancel});
    dialog.SetBtnSystem({});
    const struct {
        std::function<void(QDialog&)> answer;
        int expected;
    } cases[] = {
        {[](QDialog& w) { ButtonWithText(w, "Verschieben")->click(); }, mrYes},
        {[](QDialog& w) { ButtonWithText(w, "Löschen")->click(); }, mrNo},
        {[](QDialog& w) { ButtonWithText(w, "Abbrechen")->click(); }, mrCancel},
        {[](QDialog& w) { QTest::keyClick(&w, Qt::Key_Escape); }, mrCancel},
        {[](QDialog& w) { w.close(); }, mrCancel},
    };
    // One dialog serves all the cases; Escape and closing the window must both give the same
    // result as the Cancel button.
    for (const auto& c : cases)
        EXPECT_EQ(Run(dialog, c.answer), c.expected);
}

TEST_F(ExtDlg, CaptionByType)
{
    const std::pair<TMsgDlgType, const char*> table[] = {{mtWarning, "Warnung!"},
                                                         {mtError, "Fehler!"},
                                                         {mtInformation, "Hinweis:"},
                                                         {mtConfirmation, "Bestätigung:"},
                                                         {mtCustom, "Information:"}};
    // A fresh dialog for each type keeps an earlier type or title from carrying over. mtCustom
    // gets "Information:", while mtInformation gets "Hinweis:".
    for (const auto& [type, caption] : table) {
        TExtDialog dialog;
        dialog.SetDialogType(type);
        dialog.SetInfo({QStringLiteral("Text")});
        Run(dialog, [](QDialog& window) { PressKey(window, Qt::Key_Return); });
        EXPECT_EQ(seenCaption, QString::fromUtf8(caption));
    }
    TExtDialog titled;
    titled.SetDialogType(mtError);
    // An explicit title wins over the caption that mtError would give.
    titled.SetTitle(QStringLiteral("Druckfehler"));
    Run(titled, [](QDialog& window) { PressKey(window, Qt::Key_Return); });
    EXPECT_EQ(seenCaption, QStringLiteral("Druckfehler"));
}

TEST_F(ExtDlg, ExecuteFmtFillsEveryLine)
{
    TExtDialog dialog;
    dialog.SetInfo({QStringLiteral("Die Datei \"%s\""), QStringLiteral("hat %d Fehler.")});
    // One argument list runs through all lines: %s in the first line takes the name, and %d in the
    // second goes on with the 3.
    const QVariantList args{QStringLiteral("a.twk"), 3};
    Run(
        dialog, [](QDialog& window) { PressKey(window, Qt::Key_Return); }, &args);
    EXPECT_EQ(seenText, QStringLiteral("Die Datei \"a.twk\"\nhat 3 Fehler."));

    // ExecuteFmt must not write the filled text back, so a plain run of the same dialog shows the
    // placeholders again.
    Run(dialog, [](QDialog& window) { PressKey(window, Qt::Key_Return); });
    EXPECT_EQ(seenText, QStringLiteral("Die Datei \"%s\"\nhat %d Fehler."));
}

TEST_F(ExtDlg, CheckBoxStateIsReadBack)
{
    TExtDialog dialog;
    dialog.SetInfo({QStringLiteral("Hinweis")});
    dialog.SetCheckBoxCaption(QStringLiteral("Nicht mehr anzeigen"));
    EXPECT_FALSE(dialog.CheckBoxChecked());
    Run(dialog, [](QDialog& window) {
        QCheckBox* box = window.findChild<QCheckBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isChecked());
        // The click changes only the widget; the dialog object has the new state after Run.
        box->click();
        PressKey(window, Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.CheckBoxChecked());

    // It starts as set.
    Run(dialog, [](QDialog& window) {
        EXPECT_TRUE(window.findChild<QCheckBox*>()->isChecked());
        PressKey(window, Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.CheckBoxChecked());

    // Without a caption there is no box, and the state stays as set.
    TExtDialog plain;
    plain.SetCheckBoxChecked(true);
    Run(plain, [](QDialog& window) {
        EXPECT_EQ(window.findChild<QCheckBox*>(), nullptr);
        PressKey(window, Qt::Key_Return);
    });
    EXPECT_TRUE(plain.CheckBoxChecked());
}

TEST_F(ExtDlg, ButtonLayout)
{
    TExtDialog dialog;
    dialog.SetInfo({QStringLiteral("Kurz")});
    dialog.SetBtnSystem({mbYes, mbNo, mbCancel});
    Run(dialog, [](QDialog& window) { PressKey(window, Qt::Key_Escape); });
    // Stops the test here if the count is wrong, as the lines below index the list.
    ASSERT_EQ(seenButtons.size(), 3);
    // Same size, from x = 15 with gaps of 6, at least 29 high.
    const QRect first = seenButtons[0];
    EXPECT_EQ(first.left(), 15);
    EXPECT_GE(first.height(), 29);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(seenButtons[i].size(), first.size());
        // QRect::right() is the last pixel inside, hence the + 1. A button at 15 that is 90 wide
        // ends at 104, and the next starts at 104 + 1 + 6 = 111.
        EXPECT_EQ(seenButtons[i].x(), seenButtons[i - 1].right() + 1 + 6);
    }
    // The window reaches 15 beyond the last button.
    EXPECT_EQ(seenSize.width(), seenButtons[2].right() + 1 + 15);

    // A long text makes the window wider and centres the buttons under it.
    TExtDialog wide;
    wide.SetInfo({QString(60, QLatin1Char('W'))});
    wide.SetBtnSize(TBtnSize::bsDefaultSize);
    wide.SetBtnMinWidth(90);
    Run(wide, [](QDialog& window) { PressKey(window, Qt::Key_Return); });
    ASSERT_EQ(seenButtons.size(), 1);
    EXPECT_EQ(seenButtons[0].width(), 90);
    const int left = seenButtons[0].x();
    const int right = seenSize.width() - seenButtons[0].right() - 1;
    EXPECT_GT(left, 15);
    // An odd remainder cannot be halved evenly: a 90-wide button in a 401-wide window leaves 155
    // and 156.
    EXPECT_LE(std::abs(left - right), 1);
}

TEST_F(ExtDlg, HelpButtonOpensTheContextAndKeepsTheDialog)
{
    const THelpFolder help("# contexts\n245=html/Update.htm\n", QStringLiteral("html/Update.htm"));
    SetApplicationHelpFile(help.Path());

    TExtDialog dialog;
    dialog.SetBtnSystem({mbOK});
    // The context number adds the "Hilfe" button after OK; the help file above maps 245 to the
    // expected page.
    dialog.SetHelpContext(245);
    bool openAfterHelp = false;
    const int result = Run(dialog, [&](QDialog& window) {
        QPushButton* helpButton = ButtonWithText(window, QStringLiteral("Hilfe"));
        ASSERT_NE(helpButton, nullptr);
        helpButton->click();
        QCoreApplication::processEvents();
        openAfterHelp = window.isVisible();
        PressKey(window, Qt::Key_Return);
    });
    EXPECT_TRUE(openAfterHelp);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Captions(), (QStringList{"OK", "Hilfe"}));
    EXPECT_EQ(LastHelpPage(), help.PagePath(QStringLiteral("html/Update.htm")));
    EndHelpUnit();
    // The help file applies to the whole application, so it is reset before the local help folder
    // goes out of scope.
    SetApplicationHelpFile(QString());
}

TEST_F(ExtDlg, AutoCloseAnswersCancel)
{
    TExtDialog dialog;
    dialog.SetAutoCloseTime(1);
    const int result = Run(dialog, [](QDialog& window) {
        QElapsedTimer clock;
        clock.start();
        // The hook itself has to keep events running, or the closing timer could not fire. The
        // 3000 ms limit ends the wait if the dialog never closes.
        while (window.isVisible() && clock.elapsed() < 3000)
            QTest::qWait(20);
    });
    EXPECT_EQ(result, mrCancel);
}

TEST_F(ExtDlg, SymbolsOfTheMessages)
{
    ASSERT_NE(ExtDlgSymbols(), nullptr);
    EXPECT_EQ(ExtDlgSymbols()->Count(), 43);
    EXPECT_EQ(ExtDlgSymbols()->Width(), 32);

    // A list symbol makes a 32-pixel box left of the text.
    TExtDialog dialog;
    dialog.SetNewStyle(true);
    dialog.SetSymbolIndex(3);
    dialog.SetInfo({QStringLiteral("Mit Symbol")});
    QImage shot;
    Run(dialog, [&](QDialog& window) {
        shot = window.grab().toImage();
        PressKey(window, Qt::Key_Return);
    });
    ASSERT_FALSE(shot.isNull());
    int coloured = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 10; x < 42; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Adds 1 for each strongly coloured pixel. Black, white and grey have saturation 0, so
            // text and a plain background do not count; over 100 of the 32 x 50 = 1600 pixels must
            // be coloured.
            coloured += c.saturation() > 80;
        }
    EXPECT_GT(coloured, 100);
}

TEST_F(ExtDlg, InputQueryEnablesOkOnlyForText)
{
    for (const QString& start : {QString(), QStringLiteral("   ")}) {
        QString value = start;
        // Both flags start at the opposite of what is expected, so the test also fails if the hook
        // never runs.
        bool okAtStart = true;
        bool okAfterTyping = false;
        SetModalHook([&](QDialog& window) {
            // Looked up by object name, not by caption, because the name stays "OK" even when the
            // button reads "Ja".
            QPushButton* ok = window.findChild<QPushButton*>(QStringLiteral("OK"));
            QLineEdit* edit = window.findChild<QLineEdit*>();
            ASSERT_NE(ok, nullptr);
            ASSERT_NE(edit, nullptr);
            okAtStart = ok->isEnabled();
            edit->setText(QStringLiteral(" Neu "));
            okAfterTyping = ok->isEnabled();
            ok->click();
        });
        EXPECT_TRUE(ExtInputQuery(QStringLiteral("Name"), QStringLiteral("Neuer Name:"), value, 20));
        EXPECT_FALSE(okAtStart);
        EXPECT_TRUE(okAfterTyping);
        EXPECT_EQ(value, QStringLiteral(" Neu ")); // as typed, not trimmed
    }

    QString kept = QStringLiteral("Alt");
    SetModalHook([](QDialog& window) {
        window.findChild<QLineEdit*>()->setText(QStringLiteral("Anders"));
        PressKey(window, Qt::Key_Escape);
    });
    // After Escape the query returns false and the caller's string keeps its old value, although
    // the edit was changed.
    EXPECT_FALSE(ExtInputQuery(QStringLiteral("Name"), QStringLiteral("Name:"), kept));
    EXPECT_EQ(kept, QStringLiteral("Alt"));

    // Yes and No: the first button still answers OK.
    QString answer = QStringLiteral("x");
    QStringList captions;
    SetModalHook([&](QDialog& window) {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            captions << b->text();
        window.findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    EXPECT_TRUE(ExtInputQueryEx(QStringLiteral("Frage"), QStringLiteral("Weiter?"), answer, 0, 300, true));
    EXPECT_EQ(captions, (QStringList{"Ja", "Nein"}));
    SetModalHook(nullptr);
}

TEST_F(ExtDlg, InputQueryLayout)
{
    QSize size;
    QRect ok, edit;
    SetModalHook([&](QDialog& window) {
        // Sizes are copied while the window is open, before Escape ends the query.
        size = window.size();
        ok = window.findChild<QPushButton*>(QStringLiteral("OK"))->geometry();
        edit = window.findChild<QLineEdit*>()->geometry();
        PressKey(window, Qt::Key_Escape);
    });
    QString value;
    ExtInputQuery(QStringLiteral("T"), QStringLiteral("P"), value, 0, 0);
    SetModalHook(nullptr);
    EXPECT_EQ(size.width(), 232);
    EXPECT_EQ(ok.size(), QSize(110, 30));
    // The button row is 228 wide, two buttons of 110 and 8 between them, and centred in 232, so OK
    // starts at 2.
    EXPECT_EQ(ok.left(), (232 - 228) / 2);
    EXPECT_EQ(ok.top(), edit.bottom() + 1 + 8);
    EXPECT_EQ(size.height(), ok.bottom() + 1 + 8);
    EXPECT_EQ(edit.width(), 232 - 16);
}
