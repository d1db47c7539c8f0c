// The rich text editor: RTF in and out through the program's reader and writer, character and
// paragraph formats, numbering, protection, the soft hyphen, the context menu and the previews.
#include "text/MyRichEdit.h"
#include "text/RtfWriter.h"

#include "platform/vcl/SysUtils.h"

#include "TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>

namespace {

// Latin-1 turns each byte of the file into the code unit of the same value, so bytes above 0x7F
// reach the RTF reader unchanged instead of being decoded as UTF-8.
QString Fixture()
{
    return QString::fromLatin1(TestSupport::ReadFixture("rtf/richedit_sample.rtf"));
}

// The words of the paragraph's text (all runs), for readable failures.
QString ParagraphText(const TRTFParagraph& p)
{
    QString text;
    for (const TRTFRun& r : p.Runs)
        text += r.Text;
    return text;
}

// Compares field by field before the comparison of the whole documents, so that a failure names
// the paragraph, the run and the field. An ASSERT that fails here only leaves this function; the
// calling test goes on.
void ExpectSameDocument(const TRTFDocument& actual, const TRTFDocument& expected)
{
    EXPECT_EQ(actual.Fonts, expected.Fonts);
    EXPECT_EQ(actual.Colors, expected.Colors);
    // The loop indexes both lists with one counter, so a different number of paragraphs has to
    // stop the comparison here. The run counts below are guarded in the same way.
    ASSERT_EQ(actual.Paragraphs.size(), expected.Paragraphs.size());
    for (size_t i = 0; i < actual.Paragraphs.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "paragraph " << i << ": "
                                        << ParagraphText(expected.Paragraphs[i]).toStdString());
        const TRTFParagraph& a = actual.Paragraphs[i];
        const TRTFParagraph& e = expected.Paragraphs[i];
        EXPECT_EQ(int(a.Alignment), int(e.Alignment));
        EXPECT_EQ(a.FirstIndent, e.FirstIndent);
        EXPECT_EQ(a.LeftIndent, e.LeftIndent);
        EXPECT_EQ(a.RightIndent, e.RightIndent);
        // Compared through the operator inside EXPECT_TRUE: a failure says that the tab stops
        // differ but doesn't print them.
        EXPECT_TRUE(a.TabStops == e.TabStops);
        EXPECT_EQ(a.BulletText, e.BulletText);
        EXPECT_EQ(a.BulletFont, e.BulletFont);
        ASSERT_EQ(a.Runs.size(), e.Runs.size());
        for (size_t r = 0; r < a.Runs.size(); ++r) {
            SCOPED_TRACE(testing::Message() << "run " << r << " " << e.Runs[r].Text.toStdString());
            EXPECT_EQ(a.Runs[r].Text, e.Runs[r].Text);
            EXPECT_EQ(a.Runs[r].FontIndex, e.Runs[r].FontIndex);
            EXPECT_EQ(a.Runs[r].Size, e.Runs[r].Size);
            EXPECT_EQ(a.Runs[r].ColorIndex, e.Runs[r].ColorIndex);
            EXPECT_EQ(a.Runs[r].HighlightIndex, e.Runs[r].HighlightIndex);
            EXPECT_EQ(int(a.Runs[r].Flags), int(e.Runs[r].Flags));
        }
    }
    // The type's own equality comes last, when the checks above have already said where a
    // difference lies. It is not reached if the paragraph or run counts differ.
    EXPECT_TRUE(actual == expected);
}

// TearDown runs after each test of this fixture, also after one that an ASSERT ended early, so no
// test starts with the shared editor that an earlier one left behind.
class RichEditTest : public ::testing::Test {
protected:
    void TearDown() override { FreeSharedRichEdit(); }
};

} // namespace

// Sends the fixture through load and write, compares the result with a direct reading of the same
// RTF, then looks at the document the editor built from it.
TEST_F(RichEditTest, FixtureThroughTheEditorReadsBackToEqualRuns)
{
    TMyRichEdit edit;
    edit.SetRTFText(Fixture());
    // Runs are joined on both sides, so a different split of equally formatted text into runs does
    // not count as a difference.
    const TRTFDocument expected = JoinRTFRuns(ReadRTF(Fixture()));
    const QString written = edit.GetRTFText();
    ExpectSameDocument(JoinRTFRuns(ReadRTF(written)), expected);
    // Every shown paragraph ends with "\par": the writer adds the paragraph after the last one.
    EXPECT_EQ(written.count(QStringLiteral("\\par ")) + written.count(QStringLiteral("\\par\r")), 8);
    EXPECT_EQ(edit.document()->blockCount(), 8);

    // What the editor shows: the text, bullets and numbers as lists, indents in pixels.
    const QTextDocument& doc = *edit.document();
    EXPECT_EQ(doc.findBlockByNumber(0).text(), "Titel");
    // A line break inside a paragraph is held as U+2028, so the text after it still belongs to
    // block 2 and the block count stays at 8.
    EXPECT_EQ(doc.findBlockByNumber(2).text(),
              QString("Links\tRechts\tMitte\t1.234,56") + QChar(0x2028) + "zweite Zeile");
    EXPECT_EQ(doc.findBlockByNumber(7).text().toStdString(), "Durchgestrichen, Silben\u00ADtrennung, € und Grüße");
    ASSERT_NE(doc.findBlockByNumber(3).textList(), nullptr);
    // The same list object for both blocks shows that neighbouring items form one list, not two
    // lists of one item each. For numbers this matters, as each list counts from its own start.
    EXPECT_EQ(doc.findBlockByNumber(3).textList(), doc.findBlockByNumber(4).textList());
    EXPECT_EQ(doc.findBlockByNumber(3).textList()->format().style(), QTextListFormat::ListDisc);
    ASSERT_NE(doc.findBlockByNumber(5).textList(), nullptr);
    EXPECT_EQ(doc.findBlockByNumber(5).textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(doc.findBlockByNumber(6).textList(), doc.findBlockByNumber(5).textList());
    // Equal ends place the caret without selecting anything; GetParagraph then speaks for the
    // paragraph the caret is in.
    edit.SetSel(doc.findBlockByNumber(1).position(), doc.findBlockByNumber(1).position());
    TParaAttributes2& para = edit.GetParagraph();
    EXPECT_EQ(para.GetAlignment(), raJustify);
    // At 96 pixels per inch a pixel is 1440 / 96 = 15 twips, so 360 twips give 24 pixels.
    EXPECT_EQ(para.GetFirstIndent(), 24); // 360 twips
    EXPECT_EQ(para.GetLeftIndent(), 24);  // the offset of the other lines
    EXPECT_EQ(para.GetRightIndent(), 24);

    // A second round through the editor changes nothing more.
    TMyRichEdit again;
    again.SetRTFText(written);
    // Here the strings themselves must match, not just the documents read from them: the writer's
    // own output is a fixed point of loading and writing.
    EXPECT_EQ(again.GetRTFText(), written);
}

TEST_F(RichEditTest, WrittenTextFromTypedContent)
{
    TMyRichEdit edit;
    edit.show();
    QTest::keyClicks(&edit, "Hallo");
    // The setters below act on the selection, so the typed word has to be selected first.
    edit.SetSel(0, 5);
    edit.GetSelAttributes().SetStyle(RichStyleBit(rsBold) | RichStyleBit(rsDottedUnderline));
    edit.GetSelAttributes().SetColor(0x0000FF);     // red
    edit.GetSelAttributes().SetBackColor(0x00FFFF); // yellow
    edit.GetSelAttributes().SetName("Liberation Serif");
    edit.GetSelAttributes().SetSize(14);
    const TRTFDocument doc = JoinRTFRuns(ReadRTF(edit.GetRTFText()));
    // One typed paragraph and the empty one that the reader finds after its closing "\par".
    ASSERT_EQ(doc.Paragraphs.size(), 2u);
    const TRTFRun& run = doc.Paragraphs[0].Runs[0];
    EXPECT_EQ(run.Text, "Hallo");
    EXPECT_EQ(run.Flags, RTFFlags::Bold | RTFFlags::DottedUnderline);
    EXPECT_EQ(run.Size, 14);
    // The cast turns a negative index into a huge number, so this one check covers both ends of
    // the range before the table is indexed.
    ASSERT_LT(size_t(run.FontIndex), size_t(doc.Fonts.size()));
    EXPECT_EQ(doc.Fonts[run.FontIndex], "Liberation Serif");
    ASSERT_LT(size_t(run.ColorIndex), doc.Colors.size());
    // The editor's colours hold red in the lowest byte, the document's are ARGB: 0x0000FF becomes
    // 0xFFFF0000, and the yellow 0x00FFFF becomes 0xFFFFFF00.
    EXPECT_EQ(doc.Colors[size_t(run.ColorIndex)], 0xFFFF0000u);
    ASSERT_GT(run.HighlightIndex, 0);
    EXPECT_EQ(doc.Colors[size_t(run.HighlightIndex)], 0xFFFFFF00u);
    // The empty text writes one empty paragraph and the one after it.
    TMyRichEdit empty;
    const TRTFDocument nothing = ReadRTF(empty.GetRTFText());
    EXPECT_EQ(nothing.Paragraphs.size(), 2u);
    // The two empty paragraphs just written must load as an empty text. If the one after the last
    // "\par" were kept, the text would read "\n".
    empty.SetRTFText(empty.GetRTFText());
    EXPECT_EQ(empty.toPlainText(), QString());
}

TEST_F(RichEditTest, NonRtfLoadsAsPlainTextAndLimitsFail)
{
    TMyRichEdit edit;
    struct Case {
        const char* in;
        const char* shown;
    };
    // A text counts as RTF when it begins with "{\rtf" after optional blanks, even if nothing
    // follows; anything else is shown literally, braces included. In plain text "\r\n", "\r" and
    // "\n" each end one line.
    const Case cases[] = {
        {"Hallo\r\nWelt {nicht rtf}", "Hallo\nWelt {nicht rtf}"},
        {"  {\\rtf1 echt\\par}", "echt"},
        {"{\\rtf", ""},
        {"{\\RTF1 gro\\par}", "{\\RTF1 gro\\par}"}, // control words are lower case
        {"Zeile1\rZeile2\nZeile3", "Zeile1\nZeile2\nZeile3"},
        {"", ""},
    };
    for (const Case& c : cases) {
        edit.SetRTFText(QString::fromUtf8(c.in));
        EXPECT_EQ(edit.toPlainText(), QString::fromUtf8(c.shown)) << c.in;
        // Loading is not an editing step: undo must not bring back the text of the case before.
        EXPECT_FALSE(edit.document()->isUndoAvailable());
    }
    // Beyond the length limit: the German message, and the old text stays.
    edit.SetRTFText("kurz");
    edit.SetMaxLength(5);
    // Both forms hold 14 characters of text against a limit of 5, so the limit applies to plain
    // text and to RTF alike.
    for (const char* tooLong : {"zu langer Text", "{\\rtf1 zu langer Text\\par}"}) {
        try {
            edit.SetRTFText(tooLong);
            // Reached only if the load returns normally. The catch takes EReadError alone; another
            // exception would leave the loop and fail the test.
            ADD_FAILURE() << "no error for " << tooLong;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Das Laden des Streams ist misslungen");
        }
        EXPECT_EQ(edit.toPlainText(), "kurz");
    }
    // The lines as a list: a last empty paragraph does not count.
    edit.SetMaxLength(0);
    // These nine characters would exceed the limit of 5 set above; a limit of 0 lifts it.
    edit.SetRTFText("eins\ntwo\n");
    EXPECT_EQ(edit.Lines().Count(), 2);
    edit.Lines().Put(1, "zwei");
    edit.Lines().InsertObject(0, "null", nullptr);
    edit.Lines().Add("drei");
    // Add continues after "zwei" without an empty line between, although the loaded text ended
    // with a line break.
    EXPECT_EQ(edit.toPlainText(), "null\neins\nzwei\ndrei");
    edit.Lines().Delete(1);
    // Indexes move up after each deletion: with "eins" gone, index 2 is "drei".
    edit.Lines().Delete(2);
    EXPECT_EQ(edit.toPlainText(), "null\nzwei");
    EXPECT_EQ(edit.Lines().Get(1), "zwei");
    EXPECT_THROW(edit.Lines().Get(2), EListError);
}

TEST_F(RichEditTest, StreamsAndFiles)
{
    TMyRichEdit edit;
    edit.SetRTFText(Fixture());
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    edit.Lines().SaveToStream(buffer);
    // Saving leaves the position at the end of the buffer; without going back, the load would find
    // nothing to read.
    buffer.seek(0);
    TMyRichEdit copy;
    copy.Lines().LoadFromStream(buffer);
    EXPECT_EQ(copy.GetRTFText(), edit.GetRTFText());

    QTemporaryDir dir;
    const QString file = dir.filePath("text.txt");
    // From here the lines are saved as bare text with "\r\n" between them instead of RTF. The
    // switch belongs to one editor, so the copy is given it separately below.
    edit.Lines().SetPlainText(true);
    edit.Lines().SaveToFile(file);
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_TRUE(read.readAll().startsWith("Titel\r\nEin kursives"));
    copy.Lines().SetPlainText(true);
    copy.Lines().LoadFromFile(file);
    EXPECT_EQ(copy.toPlainText(), edit.toPlainText());
    EXPECT_EQ(copy.MaxLength(), 0x7FFFFFF0);
    EXPECT_THROW(copy.Lines().LoadFromFile(dir.filePath("fehlt.rtf")), EReadError);
    // The folder "kein" does not exist, and saving does not create it.
    EXPECT_THROW(copy.Lines().SaveToFile(dir.filePath("kein/ordner.rtf")), EWriteError);
}

TEST_F(RichEditTest, CharacterFormatRules)
{
    TMyRichEdit edit;
    // The blank after "\b0" only ends the control word, so the text is "fettnormal": ten
    // characters, of which the first four are selected next.
    edit.SetRTFText("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 fett\\b0 normal\\par}");
    edit.SetSel(0, 4);
    TTextAttributes2& sel = edit.GetSelAttributes();

    // The style set: underline wins over dotted underline; a double underline reads as neither.
    struct Case {
        TRichStyles set;
        TRichStyles read;
    };
    const Case cases[] = {
        {RichStyleBit(rsUnderline) | RichStyleBit(rsDottedUnderline), RichStyleBit(rsUnderline)},
        {RichStyleBit(rsDottedUnderline), RichStyleBit(rsDottedUnderline)},
        {RichStyleBit(rsBold) | RichStyleBit(rsItalic) | RichStyleBit(rsStrikeOut),
         RichStyleBit(rsBold) | RichStyleBit(rsItalic) | RichStyleBit(rsStrikeOut)},
        {RichStyleBit(rsSubscript), RichStyleBit(rsSubscript)},
        {RichStyleBit(rsSuperscript), RichStyleBit(rsSuperscript)},
        {0, 0},
    };
    // Each SetStyle replaces the whole set instead of adding to it: the bold case must lose the
    // dotted underline of the case before, and the last case must clear the superscript.
    for (const Case& c : cases) {
        sel.SetStyle(c.set);
        EXPECT_EQ(edit.GetSelAttributes().GetStyle(), c.read) << c.set;
    }
    TRichCharRecord doubleUnderline;
    doubleUnderline.Mask = RichCharMask::Underline | RichCharMask::UnderlineType;
    doubleUnderline.Effects = RichCharEffect::Underline;
    doubleUnderline.UnderlineType = RichUnderline::Double;
    // The style set has no double underline, so the format record is applied directly. The style
    // then reads empty while the underline effect itself is still present in the format.
    edit.SetCharFormat(true, doubleUnderline);
    EXPECT_EQ(edit.GetSelAttributes().GetStyle(), 0u);
    EXPECT_TRUE(edit.GetSelAttributes().Format().Effects & RichCharEffect::Underline);

    // A face of 40 characters keeps 31; the character set then reads 2.
    sel.SetName(QString(40, QChar(u'X')));
    // 31 characters and the closing null fill the 32 places of a Windows face name.
    EXPECT_EQ(edit.GetSelAttributes().GetName(), QString(31, QChar(u'X')));
    EXPECT_EQ(edit.GetSelAttributes().GetCharset(), 2);
    // Colours: clWindowText and clTransparent stand for the automatic ones.
    sel.SetColor(clWindowText);
    EXPECT_EQ(edit.GetSelAttributes().GetColor(), clWindowText);
    sel.SetColor(0x123456);
    EXPECT_EQ(edit.GetSelAttributes().GetColor(), TColor(0x123456));
    sel.SetBackColor(clTransparent);
    EXPECT_EQ(edit.GetSelAttributes().GetBackColor(), clTransparent);
    sel.SetBackColor(clBlack);
    EXPECT_EQ(edit.GetSelAttributes().GetBackColor(), clBlack);
    sel.SetSize(17);
    EXPECT_EQ(edit.GetSelAttributes().GetSize(), 17);
    // The pitch is sent without a mask bit: nothing changes.
    sel.SetPitch(fpFixed);
    EXPECT_EQ(edit.GetSelAttributes().GetPitch(), fpDefault);

    // Consistent attributes: over "fett normal" the size and face agree, bold does not.
    edit.SetSel(0, 4);
    // "fett" still carries size 17 and the long face name from above. It goes back to 10 points
    // and Arial, which "normal" has kept from "\fs20" (half points), so that only bold differs
    // over the ten characters.
    edit.GetSelAttributes().SetSize(10);
    edit.GetSelAttributes().SetName("Arial");
    edit.GetSelAttributes().SetStyle(RichStyleBit(rsBold));
    edit.SetSel(0, 10);
    // A bit is set when the whole selection agrees on that attribute, whatever its value: italic
    // counts as consistent because neither part has it.
    const TConsistentAttributes consistent = edit.GetSelAttributes().GetConsistentAttributes();
    EXPECT_FALSE(consistent & (1u << caBold));
    EXPECT_TRUE(consistent & (1u << caSize));
    EXPECT_TRUE(consistent & (1u << caItalic));
    EXPECT_TRUE(consistent & (1u << caFace));
    EXPECT_EQ(edit.GetDefAttributes().GetConsistentAttributes(), 0u);
    // The default format: setters change the text's defaults.
    edit.GetDefAttributes().SetSize(13);
    EXPECT_EQ(edit.GetDefAttributes().GetSize(), 13);
}

TEST_F(RichEditTest, SelectionAndNumbering)
{
    TMyRichEdit edit;
    edit.SetRTFText("eins\nzwei\ndrei");
    edit.SetSel(2, 7);
    edit.SetSelStart(3);
    EXPECT_EQ(edit.GetSelStart(), 3);
    // Setting the start drops the old selection from 2 to 7 instead of keeping its end.
    EXPECT_EQ(edit.GetSelLength(), 0);
    edit.SetSelLength(4);
    EXPECT_EQ(edit.GetSelStart(), 3);
    EXPECT_EQ(edit.GetSelLength(), 4);
    // Positions 3 to 7 hold the last letter of "eins", the paragraph break and "zw". The break
    // counts as one character and is given as "\r".
    EXPECT_EQ(edit.GetSelText(), "s\rzw");
    QChar buffer[3];
    // The size includes the closing null, so a buffer of three takes two characters of the four
    // selected.
    EXPECT_EQ(edit.GetSelTextBuf(buffer, 3), 2);
    EXPECT_EQ(QString(buffer, 2), "s\r");
    EXPECT_EQ(buffer[2], QChar(0));

    // Numbering raises a small left indent to 360 twips, keeps a larger one and 0 clears it.
    TParaAttributes2& para = edit.GetParagraph();
    int selectionChanges = 0;
    edit.OnSelectionChange = [&selectionChanges](QObject*) { ++selectionChanges; };
    // The selection from 3 to 7 touches the first two paragraphs, and both are numbered.
    para.SetNumbering(1);
    EXPECT_EQ(edit.GetParagraph().GetNumbering(), 1);
    EXPECT_EQ(edit.GetParagraph().GetLeftIndent(), 24);
    EXPECT_GE(selectionChanges, 1);
    // "drei" occupies positions 10 to 13, so the caret stands in the third paragraph, which the
    // call above left without numbering.
    edit.SetSelStart(11); // "drei"
    edit.GetParagraph().SetLeftIndent(40);
    edit.GetParagraph().SetNumbering(2);
    EXPECT_EQ(edit.GetParagraph().GetLeftIndent(), 40);
    EXPECT_EQ(edit.GetParagraph().GetNumbering(), 2);
    const TRTFDocument doc = ReadRTF(edit.GetRTFText());
    ASSERT_EQ(doc.Paragraphs.size(), 4u);
    EXPECT_EQ(doc.Paragraphs[0].BulletText, QString(QChar(0xB7)));
    EXPECT_EQ(doc.Fonts[doc.Paragraphs[0].BulletFont], "Symbol");
    EXPECT_EQ(doc.Paragraphs[0].LeftIndent, 360);
    // The negative first indent takes back the left one, so the bullet stands at the margin and
    // the text 360 twips further in.
    EXPECT_EQ(doc.Paragraphs[0].FirstIndent, -360);
    EXPECT_EQ(doc.Paragraphs[2].BulletText, "1.");
    // The 40 pixels set above, at 15 twips each.
    EXPECT_EQ(doc.Paragraphs[2].LeftIndent, 600);
    edit.GetParagraph().SetNumbering(0);
    EXPECT_EQ(edit.GetParagraph().GetNumbering(), 0);
    EXPECT_EQ(edit.GetParagraph().GetLeftIndent(), 0);

    // Paragraph formats over two paragraphs that differ lose their consistency bits.
    edit.SetSel(0, 7);
    edit.GetParagraph().SetAlignment(raCenter);
    // Now the third paragraph is included. It is neither centred nor numbered, unlike the first
    // two, but no right indent was changed in any of them.
    edit.SetSel(0, 12);
    const TConsistentAttributes consistent = edit.GetParagraph().GetConsistentAttributes();
    EXPECT_FALSE(consistent & (1u << pcaAlignment));
    EXPECT_FALSE(consistent & (1u << pcaNumbering));
    EXPECT_TRUE(consistent & (1u << pcaRightIndent));
}

TEST_F(RichEditTest, SoftHyphenForCtrlMinus)
{
    TMyRichEdit edit;
    edit.show();
    edit.SetRTFText("Silbentrennung");
    std::vector<int> keysSeen;
    edit.OnKeyDown = [&keysSeen](QObject*, int& key, Qt::KeyboardModifiers) { keysSeen.push_back(key); };
    // Selects "tr", which the soft hyphen must replace, as a typed character would.
    edit.SetSel(6, 8);
    QTest::keyClick(&edit, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), QString("Silben") + QChar(0x00AD) + "ennung");
    // The editor takes Ctrl+Minus before OnKeyDown is called, so the handler has no entry for the
    // minus key.
    EXPECT_EQ(std::count(keysSeen.begin(), keysSeen.end(), int(Qt::Key_Minus)), 0); // only Ctrl itself was seen
    QTest::keyClick(&edit, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(edit.toPlainText().count(QChar(0x00AD)), 2);
    // Without Ctrl the minus is typed and seen.
    QTest::keyClick(&edit, Qt::Key_Minus, Qt::NoModifier, 0);
    EXPECT_TRUE(edit.toPlainText().contains('-'));
    // One entry after three strokes: neither of the two with Ctrl was reported, the one on the
    // keypad included.
    EXPECT_EQ(std::count(keysSeen.begin(), keysSeen.end(), int(Qt::Key_Minus)), 1);
    // The soft hyphen is written as "\-".
    EXPECT_TRUE(edit.GetRTFText().contains("\\-"));
}

TEST_F(RichEditTest, ProtectedTextAsksBeforeChanges)
{
    TMyRichEdit edit;
    edit.show();
    edit.SetRTFText("ab XYZ cd");
    edit.SetSel(3, 6);
    TRichCharRecord protect;
    // The mask names the attributes that the record sets, the effects give their values; face,
    // size and colours stay as they are.
    protect.Mask = RichCharMask::Protected;
    protect.Effects = RichCharEffect::Protected;
    edit.SetCharFormat(true, protect);
    EXPECT_TRUE(edit.GetSelAttributes().Format().Effects & RichCharEffect::Protected);

    // Without a handler nothing protected changes.
    edit.SetSel(4, 4);
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Covers the blank before the word and its first letter. One protected character is enough to
    // refuse the change as a whole.
    edit.SetSel(2, 4);
    QTest::keyClick(&edit, Qt::Key_Q);
    EXPECT_FALSE(edit.ReplaceSel("z"));
    EXPECT_EQ(edit.toPlainText(), "ab XYZ cd");
    // Unprotected text stays editable.
    edit.SetSel(0, 1);
    QTest::keyClick(&edit, Qt::Key_Q);
    EXPECT_EQ(edit.toPlainText(), "qb XYZ cd");

    // The handler sees the range and decides.
    std::vector<std::pair<int, int>> asked;
    bool allow = false;
    edit.OnProtectChange = [&](QObject*, int start, int end, bool& allowChange) {
        asked.push_back({start, end});
        allowChange = allow;
    };
    edit.SetSel(6, 6);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    ASSERT_EQ(asked.size(), 1u);
    // The range is what the key would delete, not the caret: Backspace at 6 asks about the
    // character from 5 to 6.
    EXPECT_EQ(asked[0], std::make_pair(5, 6));
    EXPECT_EQ(edit.toPlainText(), "qb XYZ cd");
    allow = true;
    edit.SetSel(3, 6);
    QTest::keyClick(&edit, Qt::Key_Delete);
    // The three protected letters are gone and the blanks on both sides of them remain.
    EXPECT_EQ(edit.toPlainText(), "qb  cd");
    EXPECT_EQ(asked.back(), std::make_pair(3, 6));

    // The menu's delete and the clipboard's paste are refused too.
    edit.SetRTFText("12345");
    edit.SetSel(1, 3);
    edit.SetCharFormat(true, protect);
    // Withdrawn only after the new text is loaded and its "23" protected, so that what follows
    // meets a handler that refuses.
    allow = false;
    edit.SetSel(0, 2);
    // Entry 5 is "&Löschen", counting the separator at 1; the menu test below fixes this order.
    // The selection "12" is protected only in its second character.
    edit.DefaultPopupMenu()->actions()[5]->trigger();
    QApplication::clipboard()->setText("X");
    // "34" is protected in its first character only, so pasting over it must be refused too.
    edit.SetSel(2, 4);
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), "12345");
}

TEST_F(RichEditTest, ContextMenuAndTextWidth)
{
    TMyRichEdit edit;
    QMenu* menu = edit.GetPopupMenu();
    ASSERT_EQ(menu, edit.DefaultPopupMenu());
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << (a->isSeparator() ? QString("-") : a->text());
    EXPECT_EQ(captions,
              (QStringList{"&Rückgängig", "-", "&Auschneiden", "&Kopieren", "&Einfügen", "&Löschen", "-",
                           "Alles &markieren"}));
    QApplication::clipboard()->clear();
    edit.UpdateDefaultPopup();
    // Gives the states of the six real entries in menu order; separators are left out, so these
    // positions differ from the indexes into actions().
    const auto enabled = [menu] {
        std::vector<bool> states;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                states.push_back(a->isEnabled());
        return states;
    };
    // With an empty text and an empty clipboard even "Alles &markieren" has nothing to act on.
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false, false}));
    edit.show();
    QTest::keyClicks(&edit, "Text");
    edit.SetSel(0, 2);
    QApplication::clipboard()->setText("Ablage");
    edit.UpdateDefaultPopup();
    // Typing gave something to undo, the two selected characters enable cut, copy and delete, and
    // the clipboard's text enables paste.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, true, true}));
    menu->actions()[7]->trigger();
    EXPECT_EQ(edit.GetSelLength(), 4);
    QMenu own;
    edit.SetPopupMenu(&own);
    EXPECT_EQ(edit.GetPopupMenu(), &own);

    // The client area becomes the text width and a pixel either side.
    for (const double mm : {50.0, 25.4, 100.1}) {
        edit.SetTextWidth(mm);
        // At 96 pixels per inch 50 mm are 188.98 pixels, rounded up to 189, plus 2 gives 191. The
        // small subtraction keeps an exact width such as 25.4 mm = 96 from being rounded up to 97
        // by floating-point noise.
        EXPECT_EQ(edit.ClientWidth(), int(std::ceil(mm * edit.Resolution() / 25.4 - 1e-9)) + 2) << mm;
    }
}

TEST_F(RichEditTest, DrawRichTextAlignsAndMeasures)
{
    const QString rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Zeile\\par}";
    struct Case {
        int alignment;
        bool inkNearTop;
        bool inkNearBottom;
    };
    int height = 0;
    // The alignment puts the text at the top for 0, at the bottom for 2 and in the middle for 1,
    // where no ink may come within 30 pixels of either edge.
    for (const Case c : {Case{0, true, false}, Case{2, false, true}, Case{1, false, false}}) {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        height = DrawRichText(painter, rtf, QRect(0, 0, 200, 200), 0, c.alignment);
        // The painter has to finish before the image's pixels are read.
        painter.end();
        // Starting values outside the image: if nothing dark was drawn, bottom stays at -1 and the
        // assertion after the scan fails.
        int top = 200, bottom = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(bottom, 0) << c.alignment;
        EXPECT_EQ(top < 30, c.inkNearTop) << c.alignment << " top " << top;
        EXPECT_EQ(bottom > 170, c.inkNearBottom) << c.alignment << " bottom " << bottom;
        if (c.alignment == 1) {
            // The middle of the ink is compared, not that of the line with its leading, hence the
            // wide tolerance.
            EXPECT_NEAR((top + bottom) / 2, 100, 20);
        }
    }
    // 20 points of text on one line: a little more than 20 x 96 / 72 pixels.
    EXPECT_GE(height, 27);
    EXPECT_LE(height, 40);
    // The shared editor keeps no text between calls; plain text draws as well.
    EXPECT_EQ(SharedRichEdit().toPlainText(), QString());
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_GT(DrawRichText(painter, "nur Text", QRect(0, 0, 100, 40), 0, 0), 0);
    // At a resolution of 1440 the rectangle and the height are in twips.
    const int twips = DrawRichText(painter, rtf, QRect(0, 0, 3000, 3000), 1440, 0);
    // One pixel at 96 per inch is 15 twips, so a line of 30 pixels would give about 450. The
    // tolerance of 30 twips is two pixels of rounding.
    EXPECT_NEAR(twips, height * 15, 30);
}
