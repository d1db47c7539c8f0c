// Placeholders of a rich edit: underlined and protected, so that they go only as a whole.
#include "datasources/RichEditPlaceholders.h"
#include "text/MyRichEdit.h"

#include "TestSupport.h"

#include <QTest>

namespace {

// Whether each character is underlined and protected, as "u", "p", "up" or "-" per character.
QStringList Marks(TMyRichEdit& edit)
{
    QStringList marks;
    for (int i = 0; i < edit.TextLength(); ++i) {
        edit.SetSel(i, i + 1);
        const TRichCharRecord f = edit.GetSelAttributes().Format();
        QString m;
        if (f.Effects & RichCharEffect::Underline)
            m += 'u';
        if (f.Effects & RichCharEffect::Protected)
            m += 'p';
        marks << (m.isEmpty() ? QString("-") : m);
    }
    return marks;
}

} // namespace

TEST(RichEditPlaceholders, PlaceholdersAreUnderlinedAndProtected)
{
    struct Case {
        const char* text;
        const char* marks; // one letter per character: m marked, - plain
        int caret;         // the caret afterwards, -1: after the last placeholder
    };
    const Case cases[] = {
        {"Name: \u00BBVorname\u00AB!", "------mmmmmmmmm-", -1},
        {"\u00BBa\u00AB\u00BBb\u00AB", "mmmmmm", -1},
        {"a\u00BBb\u00BBc\u00AB d", "-mmmmm--", -1},            // no nesting: the name is b»c
        {"\u00BBx\u00AB und \u00BBoffen", "mmm-----------", 0}, // unclosed: not marked, caret at the start
        {"ohne", "----", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TMyRichEdit edit;
        edit.SetRTFText(QString::fromUtf8(c.text));
        MarkPlaceholdersInRichEdit(edit);
        const int caret = edit.GetSelStart();
        EXPECT_EQ(edit.GetSelLength(), 0);
        if (c.caret == 0) {
            EXPECT_EQ(caret, 0);
        }
        // The typing format after marking is plain.
        const TRichCharRecord typing = edit.GetSelAttributes().Format();
        if (c.caret != 0) {
            EXPECT_FALSE(typing.Effects & RichCharEffect::Protected);
            EXPECT_FALSE(typing.Effects & RichCharEffect::Underline);
        }
        const QStringList marks = Marks(edit);
        const QString expected = QString::fromUtf8(c.marks);
        ASSERT_EQ(marks.size(), expected.size());
        for (int i = 0; i < marks.size(); ++i)
            EXPECT_EQ(marks[i], expected[i] == 'm' ? QString("up") : QString("-")) << "character " << i;
    }
}

TEST(RichEditPlaceholders, MarkedPlaceholderResistsEditsInside)
{
    TMyRichEdit edit;
    edit.show();
    edit.SetRTFText(QString::fromUtf8("Hallo \u00BBName\u00AB"));
    MarkPlaceholdersInRichEdit(edit);
    // Typing after the placeholder stays plain and allowed.
    edit.SetSelStart(edit.TextLength());
    QTest::keyClicks(&edit, "!");
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("Hallo \u00BBName\u00AB!"));
    // Deleting inside is refused; a handler that allows whole placeholders lets them go.
    edit.SetSel(8, 9);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("Hallo \u00BBName\u00AB!"));
    edit.OnProtectChange = [&edit](QObject*, int start, int end, bool& allow) {
        const QString text = edit.toPlainText();
        allow = text.at(start) == QChar(0xBB) && text.at(end - 1) == QChar(0xAB);
    };
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("Hallo \u00BBName\u00AB!"));
    edit.SetSel(6, 12);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.toPlainText(), "Hallo !");
}
