// A turned table printed through the print command onto the built-in PDF printer keeps every cell:
// a new table as the window makes it (64 x 28 mm, three columns, a head row and four rows of
// fixed contents, raised cells, a text in every cell) turned from 0 to 90 degrees in steps of 5
// prints as many pixels of its grey cell fills and of its texts as upright, and the page shows
// what the layout window shows. (Turned by some angles, which the table's place and shape
// decided, it once printed a third or less of its fills and texts.)
#include "PrintTextToPdfFixture.h"
#include "RaisedCellsTable.h"

namespace {

using namespace PrintPdfProbes;

// The cells' default fills run from 128 to 192 in every channel.
bool CellGrey(QRgb p)
{
    return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) >= 120 && qRed(p) <= 200;
}

bool Text(QRgb p)
{
    return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80;
}

class TurnedTablePrint : public PrintTextToPdf {
protected:
    TTWK_FeldTabelle& AddTable()
    {
        return Place(RaisedCellsTable::Make(Document.Sheet().GetFirstBereich(), TGPPointF{80, 210}),
                     TGPRectF{80, 210, 640, 280});
    }

    static int Count(const QImage& image, bool (*test)(QRgb))
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += test(image.pixel(x, y));
        return n;
    }
};

TEST_F(TurnedTablePrint, EveryCellAtEveryAngle)
{
    // A label of 80 x 70 mm holds the table at every angle.
    UseFormat(1, 1, 800, 700);
    TTWK_FeldTabelle& table = AddTable();
    int uprightGrey = 0, uprightText = 0;
    for (int degrees = 0; degrees <= 90; degrees += 5) {
        SCOPED_TRACE(degrees);
        table.SetAngle(float(degrees));
        ASSERT_TRUE(PrintSame(1));
        const QImage page = PdfPart(Printing::LastPdfFile(), 1, QRectF(0, 0, 800, 700), Dir.path());
        ASSERT_FALSE(page.isNull());
        const int grey = Count(page, CellGrey), text = Count(page, Text);
        if (degrees == 0) {
            uprightGrey = grey;
            uprightText = text;
            ASSERT_GT(grey, 50000);
            ASSERT_GT(text, 2000);
        }
        EXPECT_GT(grey, uprightGrey * 95 / 100);
        EXPECT_GT(text, uprightText * 85 / 100);
        if (degrees % 45 == 0)
            ExpectLikeTheWindow(Printing::LastPdfFile(), 50000, 0.01, "turned_table", QSizeF(800, 700));
    }
}

} // namespace
