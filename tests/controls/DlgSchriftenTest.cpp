// The font dialog and the font frame on the fixture families: Fixture Sans has regular and bold,
// Fixture Slanted only italic, Fixture Heavy only bold, Fixture Plain only regular, the
// Liberation faces all four styles.
#include "base/ModalForm.h"
#include "controls/ControlsStart.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/DlgSchriften.h"
#include "controls/FraSchrift.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/PaintBox.h"
#include "controls/PromptEdit.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "base/Zentral.h"
#include "drawing/FontLists.h"
#include "drawing/GPFontInfo.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/vcl/Classes.h"

#include "TestSupport.h"

#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <functional>

namespace {

// Runs the font dialog and the font frame against a private set of font families, so that the
// expected style lists do not depend on the faces installed on the machine. The font configuration
// is loaded once for the suite, while the controls are started and ended around each test. Dialog
// tests first install a modal hook with AnswerFontDialog and then call Execute; the hook clicks
// through the open form, and the test checks the font that comes back. Frame tests hand pointers
// to their own TGPFontInfo objects to Init and watch those objects and the OnFontChange signal.
class FontDialogTest : public ::testing::Test {
protected:
    // The Liberation faces come from the system folder named here, so the tests that use them need
    // that package installed. The font cache goes into the temporary folder, which therefore has
    // to exist before the configuration is loaded.
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir();
        ASSERT_TRUE(folder->isValid());
        FcConfig* config = TestSupport::LoadPrivateFontConfiguration({TestSupport::DataPath("fonts"),
                                                                      TestSupport::DataPath("fontstyles"),
                                                                      "/usr/share/fonts/truetype/liberation2"},
                                                                     folder->filePath("cache"));
        ASSERT_NE(config, nullptr);
        ResetFontConfiguration(config);
        ResetFontLists(config);
        // Gives up this function's reference only; fontconfig counts references and frees a
        // configuration with the last one.
        FcConfigDestroy(config);
    }
    static void TearDownTestSuite()
    {
        // Both users of the configuration let go of it before the folder with its cache is
        // deleted.
        ResetFontLists(nullptr);
        ResetFontConfiguration(nullptr);
        delete folder;
        folder = nullptr;
    }
    void SetUp() override { StartControls(); }
    void TearDown() override
    {
        // The hook goes first, so that no closure of this test can answer a dialog of the next
        // one.
        SetModalHook(nullptr);
        EndControls();
    }
    // Static because the suite functions are static, and a pointer so that the folder is removed
    // in TearDownTestSuite and not at some point during program exit.
    static QTemporaryDir* folder;
};
QTemporaryDir* FontDialogTest::folder = nullptr;

// Only installs the hook; inspect runs later, while Execute has the dialog open. It is captured by
// copy, so the caller's lambda may be a temporary. Each inspect ends by clicking OK or Cancel,
// which decides what Execute returns.
void AnswerFontDialog(std::function<void(TDlgSchriften&)> inspect)
{
    SetModalHook([inspect](QDialog& dialog) {
        auto* form = dynamic_cast<TDlgSchriften*>(&dialog);
        // Leaves only the hook, not the test: with another kind of dialog the failure is recorded
        // and inspect is skipped.
        ASSERT_NE(form, nullptr);
        inspect(*form);
    });
}

// Keeps the order of the list, so comparing the result with GetFontList checks the sorting as well
// as the content.
QStringList ListNames(const TDataComboBox& list)
{
    QStringList names;
    for (int i = 0; i < list.ItemCount(); ++i)
        names << list.ItemString(i);
    return names;
}

// The user choosing an item of a list.
void Choose(TDataComboBox& list, const QString& text)
{
    const int index = list.findText(text);
    // A missing text ends Choose but not the calling test, whose later expectations then fail too.
    ASSERT_GE(index, 0) << text.toStdString();
    list.setCurrentIndex(index);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal has to be emitted by hand to reach handlers connected to it.
    emit list.activated(index);
}

// The limits leave room for smoothed glyph edges: (220, 60, 60) counts, a pale edge such as (255,
// 128, 128) does not.
int CountRedPixels(const QImage& image)
{
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    return red;
}

} // namespace

// A plain TEST, since these texts need neither started controls nor the private fonts.
TEST(FontDialogTexts, SampleLinesAndMessages)
{
    const QStringList lines = FontSampleText().split("\r\n");
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "ABCDEFGHIJKLMNOPQRSTUVWXZY");
    EXPECT_EQ(lines[3], QString::fromUtf8("@€°!\"§$%&/()=?`^{}[]\\´*+~'#<>|,.;:-_"));
    EXPECT_EQ(lines[4], QString::fromUtf8("¡¿¢£¤¥¦©®™»«±×÷¹²³¼½‰¾"));
    EXPECT_EQ(lines[6], QString::fromUtf8("àáâãåæçèéêëìíîïðñòóôõøùúûýÿœþš"));
    EXPECT_EQ(StyleMissingText(2),
              QString::fromUtf8("Der Schriftschnitt \"Kursiv\" ist bei dieser Schrift nicht "
                                "verfügbar!\r\nWählen Sie einen anderen Schriftschnitt aus."));
    // The argument is the pair of style bits, 1 for bold and 2 for italic. The small k matters:
    // the frame's style list spells its entry "Fett Kursiv", so the two texts do not compare
    // equal.
    EXPECT_EQ(StyleCaption(3), "Fett kursiv");
    EXPECT_EQ(StyleCaption(1), "Fett");
    EXPECT_EQ(StyleCaption(0), "Normal");
}

TEST_F(FontDialogTest, MissingItalicIsRefusedInRed)
{
    TGPFontInfo font("Fixture Sans", 12, 0xFF112233);
    font.Style = 2 | 4; // italic, which the family lacks, and underline
    AnswerFontDialog([](TDlgSchriften& form) {
        EXPECT_EQ(form.windowTitle(), "Feldschrift auswählen:");
        // The radio button stays checked although it is disabled: the dialog shows the style the
        // font really has and blocks OK, instead of quietly switching to another style.
        EXPECT_TRUE(form.StyleRadio(2)->isChecked());
        EXPECT_FALSE(form.StyleRadio(2)->isEnabled());
        EXPECT_TRUE(form.StyleRadio(0)->isEnabled());
        EXPECT_TRUE(form.StyleRadio(1)->isEnabled());
        EXPECT_FALSE(form.StyleRadio(3)->isEnabled());
        EXPECT_TRUE(form.StyleMissing());
        EXPECT_FALSE(form.OKButton()->isEnabled());
        EXPECT_EQ(form.PreviewText(), StyleMissingText(2));
        // The message has its own look, size 10 and regular, and ignores the font's size 12 and
        // style bits.
        EXPECT_EQ(form.PreviewSize(), 10);
        EXPECT_EQ(form.PreviewStyle(), 0);
        // Only the offered styles show a sample.
        EXPECT_FALSE(form.SampleScroller(0)->isHidden());
        // isHidden reads the widget's own flag; isVisible would also depend on whether the parents
        // are on screen.
        EXPECT_FALSE(form.SampleScroller(1)->isHidden());
        EXPECT_TRUE(form.SampleScroller(2)->isHidden());
        EXPECT_TRUE(form.SampleScroller(3)->isHidden());
        EXPECT_GT(CountRedPixels(form.PreviewBox()->grab().toImage()), 40);
        form.grab().save(TestSupport::OutputPath("fonts/style_missing.png"));

        // Normal takes the message away and enables the button; the preview turns black.
        QTest::mouseClick(form.StyleRadio(0), Qt::LeftButton, {}, QPoint(5, 10));
        EXPECT_FALSE(form.StyleMissing());
        EXPECT_TRUE(form.OKButton()->isEnabled());
        // Neither black nor the font's own colour 112233, with red at 17, comes near the limit of
        // 180, so zero means the red message is gone.
        EXPECT_EQ(CountRedPixels(form.PreviewBox()->grab().toImage()), 0);
        // The underline bit, carried unseen, reaches the preview style.
        EXPECT_EQ(form.PreviewStyle(), 4);
        EXPECT_EQ(form.PreviewSize(), 12);
        QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(TDlgSchriften::Execute("Feldschrift auswählen:", font, ""));
    EXPECT_EQ(font.Name, "Fixture Sans");
    // Clicking "Normal" changed the dialog's state only; after Cancel the caller's font still has
    // italic and underline.
    EXPECT_EQ(font.Style, 2 | 4);
    EXPECT_EQ(font.Size, 12);
    EXPECT_EQ(font.Color, 0xFF112233u);
}

TEST_F(FontDialogTest, TakingKeepsUnderlineAndAppliesTheChoice)
{
    TGPFontInfo font("Liberation Sans", 10, 0xFF000000);
    font.Style = 1 | 4 | 8; // bold, underline, strike-out
    AnswerFontDialog([](TDlgSchriften& form) {
        EXPECT_TRUE(form.StyleRadio(1)->isChecked());
        EXPECT_TRUE(form.UnderlineBox()->Checked());
        // The box is not shown to the user but still holds the bit, which is how underline gets
        // through the dialog.
        EXPECT_FALSE(form.UnderlineBox()->isVisible());
        // An empty preview text shows the sentence.
        EXPECT_EQ(form.PreviewText(),
                  QString::fromUtf8("Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich."));
        EXPECT_EQ(form.PreviewStyle(), 1 | 4 | 8);
        form.PreviewEdit()->setText("Probe");
        EXPECT_EQ(form.PreviewText(), "Probe");
        QTest::mouseClick(form.StyleRadio(3), Qt::LeftButton, {}, QPoint(5, 10));
        form.SizeInput()->SetValue(14.5);
        // Stands in for the user's edit: the preview size is checked only after the value has been
        // set and the change announced.
        emit form.SizeInput()->OnChangeValue();
        EXPECT_EQ(form.PreviewSize(), 14.5f);
        // Half-transparent red, so the test also notices if the alpha byte is lost on the way
        // back.
        form.ColorBox()->SetARGB(0x80FF0000);
        QTest::mouseClick(form.OKButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(TDlgSchriften::Execute("Generelle Schrift auswählen:", font, ""));
    // The radio button replaces just the two low bits: 1 | 4 | 8 = 13 becomes 3 | 4 | 8 = 15.
    EXPECT_EQ(font.Style, 3 | 4 | 8);
    EXPECT_EQ(font.Size, 14.5f);
    EXPECT_EQ(font.Color, 0x80FF0000u);
    EXPECT_EQ(font.Name, "Liberation Sans");
}

TEST_F(FontDialogTest, FamilyFilterStartsFromTheFontAndSurvives)
{
    TGPFontInfo font("Fixture Sans", 10, 0xFF000000); // a sans-serif family: class 2
    AnswerFontDialog([](TDlgSchriften& form) {
        // With no filter from an earlier choice in the way, the dialog ticks just the class of the
        // font it is opened with.
        EXPECT_EQ(form.FamilyFilter(), FamilyClassBit(2));
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(form.ClassBox(c)->Checked(), c == 2) << c;
        const QStringList names = ListNames(*form.NameList());
        EXPECT_TRUE(names.contains("Fixture Sans"));
        EXPECT_TRUE(names.contains("Liberation Sans"));
        EXPECT_FALSE(names.contains("Fixture Serif"));
        EXPECT_EQ(form.NameList()->Text(), "Fixture Sans");
        // Ticking serif fonts adds them.
        QTest::mouseClick(form.ClassBox(1), Qt::LeftButton, {}, QPoint(5, 10));
        EXPECT_EQ(form.FamilyFilter(), FamilyClassBit(1) | FamilyClassBit(2));
        EXPECT_TRUE(ListNames(*form.NameList()).contains("Fixture Serif"));
        QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    });
    // Cancel discards the font choice but not the filter; the next run below opens with classes 1
    // and 2 still ticked.
    EXPECT_FALSE(TDlgSchriften::Execute("Caption", font, ""));

    // The next run keeps the filter; a font of another class stays listed although filtered out.
    TGPFontInfo mono("Fixture Mono", 10, 0xFF000000);
    AnswerFontDialog([](TDlgSchriften& form) {
        EXPECT_EQ(form.FamilyFilter(), FamilyClassBit(1) | FamilyClassBit(2));
        const QStringList names = ListNames(*form.NameList());
        EXPECT_TRUE(names.contains("Fixture Mono"));
        EXPECT_FALSE(names.contains("Liberation Mono"));
        QTest::mouseClick(form.AllFamiliesButton(), Qt::LeftButton);
        // Seven bits set, one for each of the seven class boxes.
        EXPECT_EQ(form.FamilyFilter(), 0x7F);
        EXPECT_TRUE(ListNames(*form.NameList()).contains("Liberation Mono"));
        EXPECT_EQ(ListNames(*form.NameList()), GetFontList());
        // Choosing another family updates the styles and samples.
        Choose(*form.NameList(), "Fixture Slanted");
        EXPECT_EQ(form.FontName(), "Fixture Slanted");
        EXPECT_FALSE(form.StyleRadio(0)->isEnabled());
        EXPECT_TRUE(form.StyleRadio(2)->isEnabled());
        // Unlike the frame, the dialog does not pick a fallback style when the family changes.
        // Style 0 stays selected, OK has to wait, and the user must choose italic.
        EXPECT_TRUE(form.StyleMissing()); // "Normal" is still selected
        QTest::mouseClick(form.StyleRadio(2), Qt::LeftButton, {}, QPoint(5, 10));
        EXPECT_FALSE(form.StyleMissing());
        EXPECT_GT(form.SampleBox(2)->width(), 100);
        form.grab().save(TestSupport::OutputPath("fonts/dialog.png"));
        QTest::mouseClick(form.OKButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(TDlgSchriften::Execute("Caption", mono, "Text"));
    EXPECT_EQ(mono.Name, "Fixture Slanted");
    EXPECT_EQ(mono.Style, 2);
}

TEST_F(FontDialogTest, StyleEntriesForBits)
{
    // The expected entries follow one order: the exact bold and italic bits first, then the same
    // style without italic, then the first entry of the list. For "Fixture Sans" with 3 there is
    // no entry 3, so bold, 1, is taken. For "Fixture Plain" with 3 there is no 1 either, so the
    // first entry, 0, is taken.
    struct Case {
        const char* family;
        int bits;
        int entry; // the object of the entry selected
        // True only for the last resort, the first entry of the list; dropping italic alone does
        // not count as a replacement.
        bool replaced;
    };
    const Case cases[] = {
        {"Liberation Sans", 0, 0, false}, {"Liberation Sans", 1, 1, false},     {"Liberation Sans", 2, 2, false},
        {"Liberation Sans", 3, 3, false}, {"Liberation Sans", 2 | 4, 2, false}, // underline does not count
        {"Fixture Sans", 0, 0, false},    {"Fixture Sans", 1, 1, false},        {"Fixture Sans", 2, 0, false},
        {"Fixture Sans", 3, 1, false},                                     // regular or bold kept
        {"Fixture Slanted", 0, 2, true},  {"Fixture Slanted", 2, 2, true}, // only italic: the first
        {"Fixture Heavy", 1, 1, false},   {"Fixture Heavy", 0, 1, true},        {"Fixture Heavy", 3, 1, false},
        {"Fixture Plain", 3, 0, true}, // no bold entry: replaced by the first
    };
    TFraSchrift frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << " " << c.bits);
        TStringList styles;
        ListFontStyles(c.family, styles);
        TDataComboBox list;
        // The object pointer of a style entry holds the style number itself, not an address, so it
        // is cast to an integer and must not be dereferenced.
        for (int i = 0; i < styles.Count(); ++i)
            list.AddItem(styles.Get(i), qintptr(reinterpret_cast<std::intptr_t>(styles.GetObject(i))));
        EXPECT_EQ(SelectFontStyleEntry(list, c.bits), c.replaced);
        // Without a selection the index would be negative and the lookup below would have no entry
        // to read.
        ASSERT_GE(list.ItemIndex(), 0);
        EXPECT_EQ(list.ItemObject(list.ItemIndex()), c.entry);
    }
}

TEST_F(FontDialogTest, FrameSwitchesBetweenAreaAndOwnFont)
{
    // The two fonts differ in name, size, style and colour, so each control shows which of them it
    // was filled from. Both are declared before the frame, which keeps working on them, and so
    // they outlive it.
    TGPFontInfo own("Fixture Sans", 11, 0xFF0000FF);
    own.Style = 1 | 4;
    TGPFontInfo area("Liberation Serif", 16, 0xFF00FF00);
    area.Style = 2 | 8;
    TFraSchrift frame;
    QSignalSpy changes(&frame, &TFraSchrift::OnFontChange);
    frame.Init(&own, &area, "Feldschrift auswählen:", "Text", false);
    // Filling the controls is not a change by the user: the spy was connected before Init and must
    // still have seen nothing.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(frame.OwnRadio()->isChecked());
    EXPECT_TRUE(frame.FontPanel()->Enabled());
    EXPECT_EQ(frame.NameList()->Text(), "Fixture Sans");
    // The style list shows bold and italic only; the underline bit of style 5 appears in its own
    // box.
    EXPECT_EQ(frame.StyleList()->Text(), "Fett");
    EXPECT_TRUE(frame.UnderlineBox()->Checked());
    EXPECT_FALSE(frame.StrikeOutBox()->Checked());
    EXPECT_EQ(frame.SizeInput()->Value(), 11);
    // The preview is drawn at size 20, not at the font's own 11.
    EXPECT_EQ(frame.PreviewFont().Size, 20);
    EXPECT_EQ(frame.PreviewFont().Name, "Fixture Sans");

    frame.show();
    QTest::mouseClick(frame.AreaRadio(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(frame.UseAreaFont());
    // The area font is only displayed here, so the controls that would edit it are locked.
    EXPECT_FALSE(frame.FontPanel()->Enabled());
    EXPECT_FALSE(frame.TakeAreaButton()->isEnabled());
    EXPECT_EQ(frame.NameList()->Text(), "Liberation Serif");
    EXPECT_EQ(frame.StyleList()->Text(), "Kursiv");
    EXPECT_FALSE(frame.UnderlineBox()->Checked());
    EXPECT_TRUE(frame.StrikeOutBox()->Checked());
    EXPECT_EQ(frame.SizeInput()->Value(), 16);
    // The own font is untouched by showing the area font.
    EXPECT_EQ(own.Name, "Fixture Sans");
    EXPECT_EQ(own.Style, 1 | 4);
    EXPECT_EQ(own.Size, 11);
    EXPECT_EQ(own.Color, 0xFF0000FFu);
    EXPECT_EQ(changes.count(), 1);

    QTest::mouseClick(frame.OwnRadio(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(frame.UseAreaFont());
    EXPECT_TRUE(frame.FontPanel()->Enabled());
    EXPECT_EQ(frame.NameList()->Text(), "Fixture Sans");
    EXPECT_TRUE(frame.UnderlineBox()->Checked());
    EXPECT_EQ(changes.count(), 2);

    // Taking the area font copies it into the own font.
    QTest::mouseClick(frame.TakeAreaButton(), Qt::LeftButton);
    EXPECT_EQ(own.Name, "Liberation Serif");
    // The copy takes the whole style, 2 | 8 = 10, and the former bold and underline are gone.
    EXPECT_EQ(own.Style, 2 | 8);
    EXPECT_EQ(changes.count(), 3);
    frame.grab().save(TestSupport::OutputPath("fonts/frame.png"));
}

TEST_F(FontDialogTest, FrameShowsFacesKnownOnlyByAStandIn)
{
    TGPFontInfo area("Liberation Serif", 12, 0xFF000000);
    // For the third face the private configuration has no family of that name, yet the frame has
    // to list it under the name stored in the font.
    const struct {
        const char* what;
        TGPFontInfo own;
    } cases[] = {
        {"the default face", TGPFontInfo()},
        {"an installed face", TGPFontInfo("Liberation Sans", 11, 0xFF000000)},
        {"a face the desktop lacks", TGPFontInfo("Times New Roman", 11, 0xFF000000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because the table is const and the frame writes into the font it is given.
        TGPFontInfo own(c.own);
        const QString name = own.Name;
        ASSERT_FALSE(name.isEmpty());
        TFraSchrift frame;
        for (int round = 0; round < 2; ++round) { // the area font and back: still one entry
            // The second Init meets a list that may already hold the name and must not add it
            // again.
            frame.Init(&own, &area, "", "", false);
            EXPECT_EQ(frame.NameList()->Text(), name);
            int entries = 0;
            for (int i = 0; i < frame.NameList()->ItemCount(); ++i) {
                entries += frame.NameList()->ItemString(i) == name;
                if (i > 0) {
                    // Compares each entry with the one before, ignoring case, so a name added by
                    // the frame has to be sorted in and not appended.
                    EXPECT_LE(QString::compare(frame.NameList()->ItemString(i - 1), frame.NameList()->ItemString(i),
                                               Qt::CaseInsensitive),
                              0);
                }
            }
            EXPECT_EQ(entries, 1);
        }
        // Choosing another face and then this one again keeps its name.
        Choose(*frame.NameList(), "Liberation Serif");
        Choose(*frame.NameList(), name);
        // The name asked for must survive the round trip, not the name of the family that is drawn
        // in its place.
        EXPECT_EQ(own.Name, name);
    }
}

TEST_F(FontDialogTest, FrameEditsTheOwnFontInPlace)
{
    TGPFontInfo own("Liberation Sans", 11, 0xFF000000);
    own.Style = 2 | 4; // italic, underline
    TGPFontInfo area;
    TFraSchrift frame;
    frame.Init(&own, &area, "", "", false);
    QSignalSpy changes(&frame, &TFraSchrift::OnFontChange);

    // A family with only italic keeps italic; one with only bold falls back to bold.
    Choose(*frame.NameList(), "Fixture Slanted");
    EXPECT_EQ(own.Name, "Fixture Slanted");
    EXPECT_EQ(own.Style, 2 | 4);
    EXPECT_EQ(frame.StyleList()->Text(), "Kursiv");
    Choose(*frame.NameList(), "Fixture Heavy");
    // Italic, 2, has no match in a family with only bold, and neither has regular, so the first
    // entry, 1, is taken. Underline lies outside this search and stays: 2 | 4 = 6 becomes 1 | 4 =
    // 5.
    EXPECT_EQ(own.Style, 1 | 4);
    EXPECT_EQ(frame.StyleList()->Text(), "Fett");
    EXPECT_EQ(frame.PreviewFont().Name, "Fixture Heavy");
    EXPECT_EQ(frame.PreviewFont().Style, 1 | 4);
    Choose(*frame.NameList(), "Liberation Serif");
    // The fallback was written into the font, so a family with all four styles keeps bold and does
    // not return to the earlier italic.
    EXPECT_EQ(own.Style, 1 | 4);
    Choose(*frame.StyleList(), "Fett Kursiv");
    EXPECT_EQ(own.Style, 3 | 4);
    QTest::mouseClick(frame.UnderlineBox(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(own.Style, 3);
    QTest::mouseClick(frame.StrikeOutBox(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(own.Style, 3 | 8);
    EXPECT_EQ(frame.PreviewFont().Style, 3 | 8);
    frame.ColorBox()->SetARGB(0xFFFFFFFF);
    emit frame.ColorBox()->OnChanged();
    EXPECT_EQ(own.Color, 0xFFFFFFFFu);
    // Three families, one style, two boxes and one colour: 3 + 1 + 2 + 1 = 7. A family change that
    // also replaces the style still reports once.
    EXPECT_EQ(changes.count(), 7);

    // Size: the value changes the font and reports without a repaint; the text only reports.
    QSignalSpy sizeTexts(&frame, &TFraSchrift::OnSizeTextChange);
    frame.SizeInput()->SetValue(18);
    emit frame.SizeInput()->OnChangeValue();
    EXPECT_EQ(own.Size, 18);
    EXPECT_EQ(changes.count(), 8);
    emit frame.SizeInput()->OnChangeText();
    // Typing has its own signal, so a listener can tell unfinished text from a new size.
    EXPECT_EQ(sizeTexts.count(), 1);

    // The preview: light text on grey, framed in grey.
    const QImage preview = frame.Preview()->grab().toImage();
    EXPECT_EQ(preview.pixel(0, 0) & 0xFFFFFF, 0x808080u);
    // Row 2 lies inside the frame line and above the text, so this pixel is background. The font
    // was set to white above, and the background has to be the contrast colour for white. The mask
    // leaves out the alpha byte.
    EXPECT_EQ(preview.pixel(preview.width() / 2, 2) & 0xFFFFFF, ContrastARGB(0xFFFFFF) & 0xFFFFFF);
}

TEST_F(FontDialogTest, FrameKeepsUnderlineThroughTheFontDialog)
{
    TGPFontInfo own("Liberation Sans", 11, 0xFF000000);
    own.Style = 4;
    TGPFontInfo area;
    TFraSchrift frame;
    frame.Init(&own, &area, "Schrift für \"Signalwort\" auswählen:", "", false);
    // The hook must be in place before the click, because the click opens the modal dialog and
    // returns only once it is closed.
    AnswerFontDialog([](TDlgSchriften& form) {
        EXPECT_EQ(form.windowTitle(), "Schrift für \"Signalwort\" auswählen:");
        QTest::mouseClick(form.StyleRadio(1), Qt::LeftButton, {}, QPoint(5, 10));
        QTest::mouseClick(form.OKButton(), Qt::LeftButton);
    });
    QTest::mouseClick(frame.FontDialogButton(), Qt::LeftButton);
    // The dialog was asked for bold only; underline, 4, came back through its hidden box, giving 1
    // | 4 = 5.
    EXPECT_EQ(own.Style, 1 | 4);
    EXPECT_TRUE(frame.UnderlineBox()->Checked());
    EXPECT_EQ(frame.StyleList()->Text(), "Fett");
}
