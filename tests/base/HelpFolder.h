#pragma once
// A help folder for tests: a context table and one page.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct THelpFolder {
    // aliasLines: the context table's text; page: the page's path below the folder.
    THelpFolder(const QByteArray& aliasLines, const QString& page)
    {
        QDir(dir.path()).mkpath(QStringLiteral("html"));
        QFile alias(dir.path() + QStringLiteral("/alias.txt"));
        EXPECT_TRUE(alias.open(QIODevice::WriteOnly));
        alias.write(aliasLines);
        QFile file(dir.path() + QLatin1Char('/') + page);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>" + page.toUtf8() + "</body></html>");
    }
    QString Path() const { return dir.path(); }
    QString PagePath(const QString& page) const { return QDir::cleanPath(dir.path() + QLatin1Char('/') + page); }

    QTemporaryDir dir;
};
