// Makes the word index of the help pages that the help viewer searches:
//   make_help_index <help folder> <index file>
#include "platform/help/HelpSearch.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_help_index <help folder> <index file>\n");
        return 2;
    }
    const QList<THelpIndexPage> index = BuildHelpIndex(QString::fromLocal8Bit(argv[1]));
    if (index.isEmpty()) {
        std::fprintf(stderr, "make_help_index: no pages in %s\n", argv[1]);
        return 1;
    }
    if (!WriteHelpIndex(index, QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "make_help_index: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
