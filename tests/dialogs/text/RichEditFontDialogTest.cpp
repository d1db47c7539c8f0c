// The rich-text font dialog on the selection of a rich edit: mixed typefaces, sizes and styles
// load empty or grey and survive "Übernehmen" untouched, the exclusive effect pairs, the typeface
// input that only scrolls on a prefix, the size list and input, "Verwerfen" byte for byte, the
// face style list, and the multi-line text dialog's button that runs it.
#include "DialogFixture.h"
#include "base/ModalForm.h"
#include "controls/CustomInput.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/PaintBox.h"
#include "dialogs/text/FeldMengenTextDlg.h"
#include "dialogs/text/RichEditFontDlg.h"
#include "fields/FeldMengenText.h"
#include "text/MyRichEdit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// "Arial" for "eins ", "Courier New" for "zwei": two typefaces, one size.
const QString TwoFaces = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier "
                                        "New;}}\\pard\\f0\\fs24 eins \\f1 zwei\\par}");
// "ab": a underlined and bold, b plain; "cd" dotted-underlined, italic; 10 and 12 points.
const QString MixedStyles =
    QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20\\ul\\b "
                   "a\\ulnone\\b0 b\\fs24\\i\\uld cd\\ulnone\\i0\\par}");

// The format of characters from..to of the editor (its selection is moved there).
TTextAttributes2& FormatOf(TMyRichEdit& editor, int from, int to)
{
    // The start is set before the length, so the length counts from the new start. The result is a
    // reference, not a copy: the next call moves the selection of the same editor, so read what is
    // needed first.
    editor.SetSelStart(from);
    editor.SetSelLength(to - from);
    // Refresh comes after both moves, so that the attributes are read for the new range and not
    // for the one selected before.
    editor.GetSelAttributes().Refresh();
    return editor.GetSelAttributes();
}

// Style sets are bit masks. RichStyleBit turns the enumerator into its bit, so an enumerator must
// not be tested against the set directly.
bool Has(TRichStyles styles, TRichStyle style)
{
    return (styles & RichStyleBit(style)) != 0;
}

void Click(QAbstractButton* box)
{
    // Without a position QTest clicks the widget's centre, which may lie beside the box and its
    // caption. Six pixels from the left at half height aims at the box itself.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Clicks the one item with exactly this text. A failed ASSERT returns from this helper alone, so
// the calling steps go on after it.
void ClickItem(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    // visualItemRect is in viewport coordinates, so the item has to be scrolled into view first.
    // Otherwise the click would land outside the viewport and select nothing.
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

class RichEditFontDialog : public ::testing::Test {
protected:
    RichEditFontDialog() { Editor.resize(400, 200); }
    // Some tests install their own hook and leave it set. Those hooks capture locals of the test
    // by reference, so the hook must be gone before the next test opens a window.
    ~RichEditFontDialog() override { SetModalHook(nullptr); }

    // Runs the dialog on characters from..to of the text with steps; the dialog's answer.
    bool Run(const QString& rtf, int from, int to, const std::function<void(TDlgRichEditFont&)>& steps)
    {
        Editor.SetRTFText(rtf);
        Editor.SetSelStart(from);
        Editor.SetSelLength(to - from);
        // Taken from the editor after loading, not from the rtf argument. The editor writes its
        // own RTF, so a later comparison has to be between two texts it wrote itself.
        Before = Editor.GetRTFText();
        int runs = 0;
        // The hook gets the dialog in place of a user. It must be installed before
        // ExecuteRichEdit, which returns once the steps have ended the dialog.
        SetModalHook([&](QDialog& window) {
            auto* dialog = qobject_cast<TDlgRichEditFont*>(&window);
            ASSERT_NE(dialog, nullptr) << window.windowTitle().toStdString();
            ++runs;
            // The result is cleared so that a nonzero value after the steps shows that one of them
            // ended the dialog.
            dialog->setResult(0);
            steps(*dialog);
            // Still 0 when the steps ended nothing, for instance because a failed ASSERT left them
            // early. "Verwerfen" then closes the dialog, so that a failing test does not leave it
            // open.
            if (dialog->result() == 0)
                dialog->DiscardButton()->click();
        });
        const bool taken = TDlgRichEditFont::ExecuteRichEdit(Editor);
        // The hook refers to runs and steps, which end with this call, so it is removed before
        // returning.
        SetModalHook(nullptr);
        // One run exactly: 0 would mean that no dialog opened and the steps tested nothing, 2 that
        // it opened twice.
        EXPECT_EQ(runs, 1);
        return taken;
    }

    TMyRichEdit Editor;
    // The RTF at the moment the dialog opens, for tests that expect the text unchanged.
    QString Before;
};

} // namespace

// "eins zwei" has nine characters: 0 to 4 are "eins " in Arial, 5 to 8 are "zwei" in Courier New.
// \fs24 counts half points, so both parts have 12 points.
TEST_F(RichEditFontDialog, TwoTypefacesOpenEmptyAndUebernehmenKeepsBoth)
{
    const bool taken = Run(TwoFaces, 0, 9, [](TDlgRichEditFont& d) {
        EXPECT_EQ(d.windowTitle(), "Schrift / Zeichen");
        EXPECT_TRUE(d.NameEdit()->text().isEmpty());
        EXPECT_TRUE(d.NameList()->selectedItems().isEmpty());
        // An empty name here means "mixed, leave as it is" and can be applied. A typed name that
        // matches no entry blocks the button instead, as the prefix test shows.
        EXPECT_TRUE(d.ApplyButton()->isEnabled());
        // With no common typeface the preview still needs one to draw with and uses Times New
        // Roman. That name must not reach the text, which the checks after the run confirm.
        EXPECT_EQ(d.PreviewName(), "Times New Roman");
        // The size is the same over both: shown and written back unchanged.
        EXPECT_EQ(d.SizeInput()->Text(), "12");
        EXPECT_EQ(d.SizeList()->currentItem()->text(), "12");
        d.ApplyButton()->click();
    });
    ASSERT_TRUE(taken);
    // The two parts are read separately, since one range over both would again have no single
    // typeface.
    EXPECT_EQ(FormatOf(Editor, 0, 4).GetName(), "Arial");
    EXPECT_EQ(FormatOf(Editor, 5, 9).GetName(), "Courier New");
    EXPECT_EQ(FormatOf(Editor, 0, 9).GetSize(), 12);
}

// The text is "abcd": a is bold, underlined and 10 points, b plain and 10 points, c and d italic,
// dotted-underlined and 12 points. Strikeout is the single member changed, so the other
// differences have to come through "Übernehmen" as they were.
TEST_F(RichEditFontDialog, MixedMembersStayMixedWhileTheChangedOnesAreWritten)
{
    const bool taken = Run(MixedStyles, 0, 4, [](TDlgRichEditFont& d) {
        // Underline differs (single, none, dotted): both underline boxes grey; bold and italic
        // differ: no face style; two sizes: no size.
        EXPECT_EQ(d.UnderlineBox()->State(), cbGrayed);
        EXPECT_EQ(d.DottedBox()->State(), cbGrayed);
        EXPECT_TRUE(d.FaceEdit()->text().isEmpty());
        EXPECT_TRUE(d.SizeInput()->Text().isEmpty());
        EXPECT_TRUE(d.SizeList()->selectedItems().isEmpty());
        // The size input is empty, yet the preview has a definite size to draw with.
        EXPECT_EQ(d.PreviewSize(), 10);
        // One typeface, "Arial" (installed or drawn through a stand-in): shown and complete.
        EXPECT_EQ(d.NameEdit()->text(), "Arial");
        EXPECT_TRUE(d.ApplyButton()->isEnabled());
        EXPECT_EQ(d.PreviewName(), "Arial");
        // Uniform and off: definite.
        EXPECT_EQ(d.StrikeOutBox()->State(), cbUnchecked);
        EXPECT_EQ(d.SuperscriptBox()->State(), cbUnchecked);
        // One click takes a definite unchecked box to checked. A grey box is left alone here,
        // because its state stands for "do not write".
        Click(d.StrikeOutBox());
        EXPECT_EQ(d.StrikeOutBox()->State(), cbChecked);
        d.ApplyButton()->click();
    });
    ASSERT_TRUE(taken);
    // From is the index of one character, the rest is what it must have after the run. These are
    // the values from the loaded RTF, with \fs20 as 10 and \fs24 as 12 points.
    struct TCase {
        int From;
        bool Bold, Italic, Underline, Dotted;
        int Size;
    };
    const TCase cases[] = {{0, true, false, true, false, 10},
                           {1, false, false, false, false, 10},
                           {2, false, true, false, true, 12},
                           {3, false, true, false, true, 12}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.From);
        // One character at a time, because a range with mixed formats has no definite answer for
        // the members that differ.
        TTextAttributes2& a = FormatOf(Editor, c.From, c.From + 1);
        const TRichStyles s = a.GetStyle();
        EXPECT_TRUE(Has(s, rsStrikeOut)) << "the one member the user set";
        EXPECT_EQ(Has(s, rsBold), c.Bold);
        EXPECT_EQ(Has(s, rsItalic), c.Italic);
        EXPECT_EQ(Has(s, rsUnderline), c.Underline);
        EXPECT_EQ(Has(s, rsDottedUnderline), c.Dotted);
        EXPECT_EQ(a.GetSize(), c.Size);
    }
}

TEST_F(RichEditFontDialog, EffectPairsExcludeEachOtherAndAreWritten)
{
    // Member function pointers pick the boxes, so the same steps run for both directions of both
    // pairs. Set is the style the click must write, Cleared the partner's style it must remove.
    struct TCase {
        const char* Name;
        TMyCheckBox* (TDlgRichEditFont::*Clicked)() const;
        TMyCheckBox* (TDlgRichEditFont::*Partner)() const;
        TRichStyle Set, Cleared;
    };
    const TCase cases[] = {
        {"Hochgestellt", &TDlgRichEditFont::SuperscriptBox, &TDlgRichEditFont::SubscriptBox, rsSuperscript,
         rsSubscript},
        {"Tiefgestellt", &TDlgRichEditFont::SubscriptBox, &TDlgRichEditFont::SuperscriptBox, rsSubscript,
         rsSuperscript},
        {"Normal Unterstrichen", &TDlgRichEditFont::UnderlineBox, &TDlgRichEditFont::DottedBox, rsUnderline,
         rsDottedUnderline},
        {"Punktiert unterstrichen", &TDlgRichEditFont::DottedBox, &TDlgRichEditFont::UnderlineBox, rsDottedUnderline,
         rsUnderline},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The partner's attribute is on over the whole text first.
        Editor.SetRTFText(QStringLiteral("Text"));
        Editor.selectAll();
        Editor.GetSelAttributes().SetStyle(RichStyleBit(c.Cleared));
        // Run loads RTF, so the prepared text is handed over in that form, with the partner's
        // style in it.
        const QString start = Editor.GetRTFText();
        const bool taken = Run(start, 0, 4, [&](TDlgRichEditFont& d) {
            EXPECT_EQ((d.*c.Partner)()->State(), cbChecked);
            EXPECT_EQ((d.*c.Clicked)()->text(), QString::fromUtf8(c.Name));
            // A single click has to change both boxes: the clicked one becomes checked and its
            // partner, checked until now, unchecked. The preview must follow before anything is
            // applied.
            Click((d.*c.Clicked)());
            EXPECT_EQ((d.*c.Clicked)()->State(), cbChecked);
            EXPECT_EQ((d.*c.Partner)()->State(), cbUnchecked);
            EXPECT_TRUE(Has(d.PreviewStyle(), c.Set));
            EXPECT_FALSE(Has(d.PreviewStyle(), c.Cleared));
            d.ApplyButton()->click();
        });
        ASSERT_TRUE(taken);
        const TRichStyles s = FormatOf(Editor, 0, 4).GetStyle();
        EXPECT_TRUE(Has(s, c.Set));
        EXPECT_FALSE(Has(s, c.Cleared));
    }
}

TEST_F(RichEditFontDialog, APrefixScrollsTheListSelectsNothingAndBlocksUebernehmen)
{
    // The names are passed to the dialog, so the test does not depend on the installed fonts. The
    // fillers "A Schrift" to "Z Schrift" put entries ahead of the Liberation faces, so the list
    // has to scroll to show one at its top.
    QStringList names;
    for (char c = 'A'; c <= 'Z'; ++c)
        names << QStringLiteral("%1 Schrift").arg(QChar(c));
    names << QStringLiteral("Liberation Sans") << QStringLiteral("Liberation Serif");
    Editor.SetRTFText(TwoFaces);
    Editor.selectAll();
    int runs = 0;
    // Run is not used here because it goes through ExecuteRichEdit, which takes no list of names.
    // This hook therefore has to close the dialog itself.
    SetModalHook([&](QDialog& window) {
        auto& d = static_cast<TDlgRichEditFont&>(window);
        ++runs;
        d.NameEdit()->setFocus();
        // Typed in lower case, so the prefix is matched without regard to case. It fits both
        // Liberation faces, and the first of them, Sans, is expected in the top row.
        QTest::keyClicks(d.NameEdit(), "liberation s");
        EXPECT_TRUE(d.NameList()->selectedItems().isEmpty()) << "a prefix selects nothing";
        EXPECT_FALSE(d.ApplyButton()->isEnabled());
        EXPECT_EQ(d.NameList()->indexAt(QPoint(4, 4)).data().toString(), "Liberation Sans") << "scrolled to it";
        QTest::keyClicks(d.NameEdit(), "xyz");
        EXPECT_TRUE(d.NameList()->selectedItems().isEmpty());
        EXPECT_FALSE(d.ApplyButton()->isEnabled());
        // Emptied first, since the keys would otherwise be appended to "liberation sxyz". The full
        // name is then an exact match, which selects the entry and enables the button again.
        d.NameEdit()->clear();
        QTest::keyClicks(d.NameEdit(), "Liberation Serif");
        ASSERT_EQ(d.NameList()->selectedItems().size(), 1);
        EXPECT_EQ(d.NameList()->selectedItems().first()->text(), "Liberation Serif");
        EXPECT_TRUE(d.ApplyButton()->isEnabled());
        EXPECT_EQ(d.PreviewName(), "Liberation Serif");
        d.ApplyButton()->click();
    });
    // selectAll moved the selection, so the attributes are refreshed before Execute reads them.
    // This entry point works on the attributes and never sees the editor.
    TTextAttributes2& selection = Editor.GetSelAttributes();
    selection.Refresh();
    ASSERT_TRUE(TDlgRichEditFont::Execute(selection, Editor.GetSelText(), names));
    EXPECT_EQ(runs, 1);
    // The range held two typefaces before. One common name shows that a definite choice is written
    // over all of it.
    EXPECT_EQ(FormatOf(Editor, 0, 9).GetName(), "Liberation Serif");
}

TEST_F(RichEditFontDialog, SizeListAndInputFollowEachOther)
{
    const bool taken = Run(MixedStyles, 0, 4, [](TDlgRichEditFont& d) {
        ClickItem(d.SizeList(), "12");
        EXPECT_EQ(d.SizeInput()->Text(), "12");
        EXPECT_EQ(d.PreviewSize(), 12);
        d.SizeInput()->NumEdit()->setFocus();
        // Selecting the old digits makes the keys replace them. Without it "13" would be added to
        // the "12" already there.
        d.SizeInput()->NumEdit()->selectAll();
        QTest::keyClicks(d.SizeInput()->NumEdit(), "13");
        // 13 is not in the list, so the list loses its selection, but the size stays valid and
        // reaches the preview. 36 is in the list and gets selected.
        EXPECT_TRUE(d.SizeList()->selectedItems().isEmpty());
        EXPECT_EQ(d.PreviewSize(), 13);
        d.SizeInput()->NumEdit()->selectAll();
        QTest::keyClicks(d.SizeInput()->NumEdit(), "36");
        ASSERT_EQ(d.SizeList()->selectedItems().size(), 1);
        EXPECT_EQ(d.SizeList()->selectedItems().first()->text(), "36");
        d.ApplyButton()->click();
    });
    ASSERT_TRUE(taken);
    // The text began with 10 and 12 points. The chosen size is written to all four characters.
    EXPECT_EQ(FormatOf(Editor, 0, 4).GetSize(), 36);
}

TEST_F(RichEditFontDialog, VerwerfenAfterChangingEverythingLeavesTheTextByteForByte)
{
    // Characters 1 to 3 are "bc", the end of one format run and the start of the next, so an
    // unwanted write would show on both sides of the boundary.
    const bool taken = Run(MixedStyles, 1, 3, [](TDlgRichEditFont& d) {
        ClickItem(d.NameList(), d.NameList()->item(0)->text());
        ClickItem(d.FaceList(), d.FaceList()->item(d.FaceList()->count() - 1)->text());
        ClickItem(d.SizeList(), "48");
        for (TMyCheckBox* box : {d.UnderlineBox(), d.StrikeOutBox(), d.SuperscriptBox()})
            Click(box);
        d.DiscardButton()->click();
    });
    EXPECT_FALSE(taken);
    Editor.SetSelStart(0);
    EXPECT_EQ(Editor.GetRTFText(), Before);
}

TEST_F(RichEditFontDialog, FaceStylesComeInValueOrderAndFollowTheSelection)
{
    const std::vector<TFaceStyle> faces = FaceStylesOf(QStringLiteral("DejaVu Sans"));
    ASSERT_GE(faces.size(), 4u);
    // Equal neighbours are allowed, since a family can have several faces with the same value,
    // such as a normal and a condensed one.
    for (std::size_t i = 1; i < faces.size(); ++i)
        EXPECT_LE(faces[i - 1].Value, faces[i].Value) << faces[i].Name.toStdString();
    EXPECT_EQ(faces.front().Value, 0);
    EXPECT_EQ(faces.back().Value, 3);
    EXPECT_TRUE(FaceStylesOf(QStringLiteral("Keine Solche Schrift")).empty());

    struct TChoice {
        int Value;
        TRichStyles Expected;
    };
    // Underline and subscript are not part of a face and must survive each choice. All choices
    // start from bold and italic both on, so value 1 has to clear bold and keep italic, and 0 has
    // to clear both.
    const TRichStyles kept = RichStyleBit(rsUnderline) | RichStyleBit(rsSubscript);
    const TChoice choices[] = {{0, kept},
                               {1, kept | RichStyleBit(rsItalic)},
                               {2, kept | RichStyleBit(rsBold)},
                               {3, kept | RichStyleBit(rsBold) | RichStyleBit(rsItalic)}};
    for (const TChoice& c : choices)
        EXPECT_EQ(ApplyStyleChoice(kept | RichStyleBit(rsBold) | RichStyleBit(rsItalic), c.Value), c.Expected)
            << c.Value;

    // Bold italic DejaVu Sans: the bold italic face is shown; choosing the plain face clears both.
    Editor.SetRTFText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\pard\\f0\\b\\i fett "
                                     "kursiv\\par}"));
    Editor.selectAll();
    int runs = 0;
    SetModalHook([&](QDialog& window) {
        auto& d = static_cast<TDlgRichEditFont&>(window);
        ++runs;
        EXPECT_EQ(d.NameEdit()->text(), "DejaVu Sans");
        ASSERT_NE(d.FaceList()->currentItem(), nullptr);
        EXPECT_EQ(d.FaceEdit()->text(), d.FaceList()->currentItem()->text());
        // faces is sorted by value, and find_if stops at the first 3. The dialog must show that
        // same face and not a later one that is also bold and italic.
        const auto boldItalic =
            std::find_if(faces.begin(), faces.end(), [](const TFaceStyle& f) { return f.Value == 3; });
        ASSERT_NE(boldItalic, faces.end());
        EXPECT_EQ(d.FaceEdit()->text(), boldItalic->Name) << "the first bold italic face";
        EXPECT_FALSE(d.FaceEdit()->text().contains("Condensed"));
        // Bold and italic are the two lowest style bits, so the mask 3 cuts out just the part that
        // a face decides.
        EXPECT_EQ(d.PreviewStyle() & 3u, RichStyleBit(rsBold) | RichStyleBit(rsItalic));
        ClickItem(d.FaceList(), faces.front().Name);
        EXPECT_EQ(d.PreviewStyle() & 3u, 0u);
        d.ApplyButton()->click();
    });
    ASSERT_TRUE(TDlgRichEditFont::ExecuteRichEdit(Editor));
    EXPECT_EQ(runs, 1);
    const TRichStyles s = FormatOf(Editor, 0, 11).GetStyle();
    EXPECT_FALSE(Has(s, rsBold));
    EXPECT_FALSE(Has(s, rsItalic));
}

TEST_F(RichEditFontDialog, ThePreviewDrawsTheSampleInTheChosenFace)
{
    Editor.SetRTFText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\pard\\f0\\fs20 x\\par}"));
    Editor.selectAll();
    QImage small, large;
    SetModalHook([&](QDialog& window) {
        auto& d = static_cast<TDlgRichEditFont&>(window);
        d.resize(d.size());
        QImage shot(d.PreviewBox()->size(), QImage::Format_RGB32);
        d.PreviewBox()->render(&shot);
        // QImage shares its pixels until one side writes. Filling shot below detaches it, so small
        // keeps the 10-point picture.
        small = shot;
        ClickItem(d.SizeList(), "36");
        shot.fill(Qt::red);
        d.PreviewBox()->render(&shot);
        large = shot;
        d.DiscardButton()->click();
    });
    // The selected text is the preview: one "x".
    EXPECT_FALSE(TDlgRichEditFont::Execute(Editor.GetSelAttributes(), QString(), {"DejaVu Sans"}));
    // Counts pixels darker than mid grey. The two outermost rows and columns are left out, so that
    // the black frame does not count as ink.
    auto inked = [](const QImage& image) {
        int dark = 0;
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(small.pixel(0, 0), qRgb(0, 0, 0)) << "the black frame";
    EXPECT_EQ(small.pixel(small.width() / 2, small.height() - 3), qRgb(255, 255, 255)) << "white inside";
    EXPECT_GT(inked(small), 100) << "the face name and the sample line";
    // Ink grows roughly with the square of the size, here (36 / 10)² or about 13 times. The bound
    // of 3 leaves room for parts that are not scaled or are cut off at the edge.
    EXPECT_GT(inked(large), inked(small) * 3) << "36 points draw far more ink than 10";
}

namespace {

class MengenTextFontButton : public DialogTest::DialogEditor {};

} // namespace

TEST_F(MengenTextFontButton, SchriftZeichenRunsTheFontDialogOnTheSelectionAndStoresIt)
{
    auto* field = static_cast<TFeldMengenText*>(AddExisting(ftMengenText, 150, 120, 500, 300));
    field->SetRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\pard\\f0\\fs20 Mengentext\\par}"));
    T.Doc.MarkSaved();
    const QString before = field->RTF();
    int fieldDialogs = 0, fontDialogs = 0;
    // One hook answers both dialogs and is entered again while still running: the button pressed
    // in the text dialog opens the font dialog, which comes back here and takes the first branch.
    SetModalHook([&](QDialog& window) {
        if (auto* font = qobject_cast<TDlgRichEditFont*>(&window)) {
            ++fontDialogs;
            EXPECT_EQ(font->NameEdit()->text(), "DejaVu Sans");
            Click(font->StrikeOutBox());
            font->ApplyButton()->click();
            return;
        }
        auto* d = qobject_cast<TDlgFeldMengenText*>(&window);
        ASSERT_NE(d, nullptr);
        ++fieldDialogs;
        QToolButton* button = d->ToolButton("TBSchrift");
        ASSERT_TRUE(button->isEnabled());
        d->Editor()->setFocus();
        d->Editor()->SetSelStart(0);
        // The first five characters, "Menge". The selection is set before the click because the
        // font dialog works on what is selected then.
        d->Editor()->SetSelLength(5);
        button->click();
        // Checked before the text dialog is applied: the font dialog's result is already in the
        // field when the click returns.
        EXPECT_NE(field->RTF(), before) << "stored at once";
        DialogTest::ClickBar(*d, TFraDlgButtons::acUebernehmen);
    });
    const TGPRectF& r = field->FieldRect();
    Mouse.MouseMove(0, int(r.X + r.Width / 2), int(r.Y + r.Height / 2));
    Mouse.DoubleClick();
    SetModalHook(nullptr);
    EXPECT_EQ(fieldDialogs, 1);
    EXPECT_EQ(fontDialogs, 1);
    // The field holds RTF, so a second editor loads it to read the formats. "Menge" must be struck
    // out, "ntext" not.
    TMyRichEdit check;
    check.SetRTFText(field->RTF());
    EXPECT_TRUE(Has(FormatOf(check, 0, 5).GetStyle(), rsStrikeOut));
    EXPECT_FALSE(Has(FormatOf(check, 5, 10).GetStyle(), rsStrikeOut));
}
