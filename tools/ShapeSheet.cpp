// Writes a contact sheet of catalogue shapes for review (tests/common/ShapeSheet.h):
// shape_sheet <first> <last> <png> [--cell N] [--columns N] [--borders] [--no-start]
// shape_sheet <n,n,...> - <png> ... draws the listed numbers.
#include "ShapeSheet.h"

#include "shapes/ShapeEngine.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: shape_sheet <first> <last> <png> [--cell N] [--columns N] [--borders] "
                     "[--no-start]\n");
        return 2;
    }
    std::vector<int> numbers;
    const QString list = QString::fromLocal8Bit(argv[1]);
    if (list.contains(QLatin1Char(','))) {
        for (const QString& n : list.split(QLatin1Char(',')))
            numbers.push_back(n.toInt());
    } else {
        for (int n = std::atoi(argv[1]); n <= std::atoi(argv[2]); ++n)
            numbers.push_back(n);
    }
    TShapeSheetOptions options;
    for (int i = 4; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--cell") && i + 1 < argc)
            options.Cell = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--columns") && i + 1 < argc)
            options.Columns = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--borders"))
            options.Borders = true;
        else if (!std::strcmp(argv[i], "--no-start"))
            options.StartPoints = false;
    }
    if (numbers.empty() || options.Cell < 24 || options.Columns < 1) {
        std::fprintf(stderr, "shape_sheet: nothing to draw\n");
        return 2;
    }
    if (!DrawShapeSheet(numbers, options).save(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "shape_sheet: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
