#pragma once
// The word index of the help pages and the search over it. The build makes the index from the
// pages (tools/MakeHelpIndex) into one text file; the help viewer reads it and searches it.
//
// A word is a run of letters and digits, compared in lower case with the umlauts and ß folded
// ("Größe" and "groesse" are the same word). A search finds the pages that hold every word of the
// query, each as the beginning of one of their words ("druck" finds "Druckauswahl"); pages whose
// title holds the words come first, then by how often the words occur.
//
// Index file: the line "Tafelwerk-Hilfe-Suche 1", then one line per page: the page relative to
// the help folder, a tab, its title, a tab, its words as "word count" pairs separated by spaces.
// Reading checks every line; a damaged or foreign file gives an empty index.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct THelpIndexPage {
    QString Page; // relative to the help folder, with "/"
    QString Title;
    QHash<QString, int> Words;
};

struct THelpHit {
    QString Page;
    QString Title;
    int Score = 0;
};

// The folded words of a text, in order, repeats kept.
QStringList HelpSearchWords(const QString& text);
// The title and the visible text of an HTML page (tags, head and scripts removed, entities decoded).
void HelpPageText(const QString& html, QString& title, QString& text);

// Every ".htm" page below the folder, sorted by path.
QList<THelpIndexPage> BuildHelpIndex(const QString& helpFolder);
bool WriteHelpIndex(const QList<THelpIndexPage>& index, const QString& file);
QList<THelpIndexPage> ReadHelpIndex(const QString& file);

QList<THelpHit> SearchHelpIndex(const QList<THelpIndexPage>& index, const QString& query);
