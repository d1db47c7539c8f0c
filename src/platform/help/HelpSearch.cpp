/*
 * Turns HTML help pages into a word index, stores that as text, reads it back and ranks pages for
 * a query. Building runs each page through HelpPageText and then HelpSearchWords; searching runs
 * the query and the page titles through the same HelpSearchWords. Both sides therefore meet in one
 * folded form, and a change to the folding calls for index files to be built again. The functions
 * share no changing state; the page list is handed from one to the next.
 */
#include "platform/help/HelpSearch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace {

// Written as the first line and compared whole when reading, so changing it makes every index file
// written before read as empty.
const QString IndexMagic = QStringLiteral("Tafelwerk-Hilfe-Suche 1");
// Far beyond any help page; a longer line is a damaged file.
constexpr qsizetype MaxIndexLine = 1 << 20;

// Lower-casing comes first, so the cases need only the small umlauts: "Maß" becomes "mass",
// "Übung" becomes "uebung".
QString Fold(const QString& word)
{
    QString folded;
    folded.reserve(word.size() + 4);
    for (const QChar c : word.toLower()) {
        switch (c.unicode()) {
        case u'ä': folded += QLatin1String("ae"); break;
        case u'ö': folded += QLatin1String("oe"); break;
        case u'ü': folded += QLatin1String("ue"); break;
        case u'ß': folded += QLatin1String("ss"); break;
        default: folded += c;
        }
    }
    return folded;
}

// Works in a single pass over the source, so decoded text is not decoded again: "&amp;lt;" gives
// "&lt;", not "<". An entity with an unknown name or a code outside 1 to 0x10FFFF stays as it was
// written.
QString DecodeEntities(const QString& text)
{
    // The digit limits keep each number well inside a uint, so the conversion below cannot
    // overflow.
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9A-Fa-f]{1,6}|#[0-9]{1,7}|[A-Za-z]{2,8});"));
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("nbsp"), QStringLiteral(" ")},  {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("ndash"), QStringLiteral("–")}, {QStringLiteral("hellip"), QStringLiteral("…")},
    };
    QString out;
    qsizetype last = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        QString replacement = m.captured(0);
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // Both notations lead to the same character: "&#xE4;" and "&#228;" give code 228, "ä".
            const uint code =
                name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
            if (ok && code > 0 && code <= 0x10FFFF)
                replacement = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else if (named.contains(name)) {
            replacement = named.value(name);
        }
        out += replacement;
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

} // namespace

QStringList HelpSearchWords(const QString& text)
{
    QStringList words;
    QString word;
    // The added space ends the last word; without it a text ending in a letter would lose that
    // word. "A4-Blatt" gives "a4" and "blatt".
    for (const QChar c : text + QLatin1Char(' ')) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words += Fold(word);
            word.clear();
        }
    }
    return words;
}

void HelpPageText(const QString& html, QString& title, QString& text)
{
    static const QRegularExpression titleTag(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::DotMatchesEverythingOption);
    // The word boundary keeps "<header>" from being taken for "<head>", and the back reference
    // makes a block end at its own closing tag.
    static const QRegularExpression hidden(QStringLiteral("<(head|script|style)\\b.*?</\\1\\s*>|<!--.*?-->"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // The title is taken from the untouched source, because the head that normally holds it is cut
    // from the body below.
    const QRegularExpressionMatch m = titleTag.match(html);
    title = m.hasMatch() ? DecodeEntities(m.captured(1)).simplified() : QString();
    QString body = html;
    body.replace(hidden, QStringLiteral(" "));
    // A space replaces each tag so that words in neighbouring elements, as in
    // "<td>a</td><td>b</td>", do not run together.
    body.replace(tag, QStringLiteral(" "));
    // Entities are decoded only after the tags are gone; otherwise an escaped "&lt;b&gt;" in the
    // text would be removed as a tag.
    text = DecodeEntities(body).simplified();
}

QList<THelpIndexPage> BuildHelpIndex(const QString& helpFolder)
{
    QStringList files;
    for (QDirIterator it(helpFolder, {QStringLiteral("*.htm")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        files += it.next();
    // The directory iterator promises no order; sorting gives the same index for the same pages.
    files.sort();
    QList<THelpIndexPage> index;
    const QDir root(helpFolder);
    for (const QString& file : files) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        THelpIndexPage page;
        page.Page = root.relativeFilePath(file);
        QString text;
        HelpPageText(QString::fromUtf8(f.readAll()), page.Title, text);
        // A word not yet in the hash starts at 0, so its first occurrence counts 1.
        for (const QString& word : HelpSearchWords(text))
            ++page.Words[word];
        index += page;
    }
    return index;
}

bool WriteHelpIndex(const QList<THelpIndexPage>& index, const QString& file)
{
    // The target file is replaced only by a successful commit, which also reports an earlier write
    // error; a failed run leaves the previous index in place.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QString text = IndexMagic + QLatin1Char('\n');
    for (const THelpIndexPage& page : index) {
        QStringList words = page.Words.keys();
        // The order of hash keys can differ from run to run; sorting keeps the file the same for
        // the same pages.
        words.sort();
        QStringList pairs;
        for (const QString& word : words)
            pairs += word + QLatin1Char(' ') + QString::number(page.Words.value(word));
        QString title = page.Title;
        // A tab in the title would add a fourth column, and the reader would refuse the file.
        // Words need no such care, as they hold only letters and digits.
        title.replace(QLatin1Char('\t'), QLatin1Char(' '));
        text += page.Page + QLatin1Char('\t') + title + QLatin1Char('\t') + pairs.join(QLatin1Char(' '))
            + QLatin1Char('\n');
    }
    out.write(text.toUtf8());
    return out.commit();
}

QList<THelpIndexPage> ReadHelpIndex(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    if (QString::fromUtf8(in.readLine(MaxIndexLine)).trimmed() != IndexMagic)
        return {};
    QList<THelpIndexPage> index;
    while (!in.atEnd()) {
        const QByteArray raw = in.readLine(MaxIndexLine);
        // A piece without a line end is accepted only as the last line of the file; anywhere else
        // the line has reached the length limit.
        if (!raw.endsWith('\n') && !in.atEnd())
            return {};
        const QStringList columns = QString::fromUtf8(raw).chopped(raw.endsWith('\n') ? 1 : 0).split(QLatin1Char('\t'));
        // A page path with ".." could point outside the help folder, so it voids the whole index.
        if (columns.size() != 3 || columns[0].isEmpty() || columns[0].contains(QLatin1String("..")))
            return {};
        THelpIndexPage page{columns[0], columns[1], {}};
        const QStringList pairs = columns[2].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Words and counts alternate: "druck 3 seite 1" splits into four parts. A page without
        // words has none and is still valid.
        if (pairs.size() % 2 != 0)
            return {};
        for (qsizetype i = 0; i < pairs.size(); i += 2) {
            bool ok = false;
            const int count = pairs[i + 1].toInt(&ok);
            // Counts must be positive, since the search takes a sum of 0 as "not found".
            if (!ok || count <= 0)
                return {};
            page.Words.insert(pairs[i], count);
        }
        index += page;
    }
    return index;
}

QList<THelpHit> SearchHelpIndex(const QList<THelpIndexPage>& index, const QString& query)
{
    QStringList terms = HelpSearchWords(query);
    // A word typed twice would otherwise add to the score twice.
    terms.removeDuplicates();
    QList<THelpHit> hits;
    if (terms.isEmpty())
        return hits;
    for (const THelpIndexPage& page : index) {
        const QStringList titleWords = HelpSearchWords(page.Title);
        int score = 0;
        bool all = true;
        for (const QString& term : terms) {
            int found = 0;
            // A term may be just the beginning of a word, so a hash lookup would not do and every
            // word is tested. With "druck 3" and "druckauswahl 2" the term "druck" finds 5.
            for (auto it = page.Words.cbegin(); it != page.Words.cend(); ++it)
                if (it.key().startsWith(term))
                    found += it.value();
            const bool inTitle = std::any_of(titleWords.cbegin(), titleWords.cend(),
                                             [&](const QString& w) { return w.startsWith(term); });
            // A title match alone is enough, because the indexed text leaves out the head and may
            // lack the title's words.
            if (!found && !inTitle) {
                all = false;
                break;
            }
            // The title bonus counts per term and outweighs body counts below 1000: 5 finds plus a
            // title match give 1005.
            score += found + (inTitle ? 1000 : 0);
        }
        if (all)
            hits += THelpHit{page.Page, page.Title, score};
    }
    // Highest score first, then by title; pages equal in both keep their index order.
    std::stable_sort(hits.begin(), hits.end(), [](const THelpHit& a, const THelpHit& b) {
        return a.Score != b.Score ? a.Score > b.Score : a.Title.localeAwareCompare(b.Title) < 0;
    });
    return hits;
}
