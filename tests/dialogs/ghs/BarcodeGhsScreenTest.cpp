// The barcode dialog, the GHS/CLP dialog and its statement dialog on a real X server: this test
// program runs itself as a child on a private Xvfb; the child opens the main window with a
// barcode field and a GHS/CLP block, photographs every page of both dialogs, the statement
// dialog opened by "P-Satz ändern ..." and the five layout sketches of the kind list.
#include "DialogShots.h"
#include "ScreenChild.h"
#include "TestSupport.h"
#include "controls/PromptEdit.h"
#include "dialogs/ghs/CLP_GHS_SaetzeDlg.h"
#include "dialogs/ghs/GHSLayoutSketches.h"
#include "document/FeldTypes.h"
#include "fields/barcode/TWK_FeldStrichcode.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"

#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <iostream>

using namespace DialogShots;

namespace {

const char* const ShotFolderVariable = "TAFELWERK_BARCODE_GHS_SHOTS";

struct TShotDialog {
    int Type;
    const char* Prefix;
    int Pages;
};

const TShotDialog Dialogs[] = {{ftStrichcode, "barcode-dialog", 4}, {ftCLP_GHS, "ghs-dialog", 7}};

void Prepare(TFeldBasis& field)
{
    if (auto* barcode = dynamic_cast<TFeldStrichcode*>(&field)) {
        barcode->CodeText = QStringLiteral("400638133393»Prüfziffer«");
        barcode->AddOnText = QStringLiteral("52495");
    }
    if (auto* block = dynamic_cast<TFeldCLP_GHS*>(&field)) {
        block->LayoutKind = 1;
        block->SignalWord = 2;
        block->AddSymbol(GHSCatalogue().GetItem(0));
        block->AddSymbol(GHSCatalogue().GetItem(2));
        block->ProductName = QStringLiteral("Reiniger X");
        block->HStatements = QStringLiteral("[H350]");
        block->PStatements = QStringLiteral("[P413|1000|25]");
    }
}

} // namespace

TEST(BarcodeGhsScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryPageAndTheSketches";
    TShotStart start;
    {
        TFrmMain window{{}};
        ASSERT_TRUE(ShowMainWindow(window));
        for (const TShotDialog& shot : Dialogs) {
            auto made = MakeField(window, shot.Type, QRectF(100, 100, 600, 400));
            Prepare(*made);
            PlaceField(window, std::move(made));
            TPageShots shots = TitledPageShots(folder, shot.Prefix, shot.Pages);
            // On the statement page: "P-Satz ändern ..." opens the statement dialog, which is
            // photographed.
            bool statements = false;
            shots.Other = [&](QDialog& shown) {
                if (statements) {
                    shown.move(160, 120);
                    std::cout << "statement title " << shown.windowTitle().toStdString() << std::endl;
                    EXPECT_TRUE(Save(shown, folder, "statement-dialog"));
                }
                shown.done(statements ? 7 : mrOk);
            };
            if (shot.Type == ftCLP_GHS)
                shots.AfterPage = [&](TFieldDialog& dialog, int page) {
                    if (page != 5)
                        return;
                    auto* memo = dialog.findChild<TPromptMemo*>(QStringLiteral("PMPSaetze"));
                    ASSERT_NE(memo, nullptr);
                    QTextCursor cursor = memo->textCursor();
                    cursor.setPosition(3);
                    memo->setTextCursor(cursor);
                    statements = true;
                    dialog.findChild<QPushButton*>(QStringLiteral("BtnPSatz"))->click();
                    statements = false;
                };
            ShootFieldDialog(window, shots);
            QTest::qWait(200);
        }
    }
}

TEST(BarcodeGhsScreen, EveryPageAndTheSketches)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "BarcodeGhsScreen.Child", out));
    EXPECT_TRUE(out.contains("barcode-dialog title Eigenschaften des Strichcodefeldes:")) << out.toStdString();
    EXPECT_TRUE(out.contains("ghs-dialog title Eigenschaften des GHS-CLP-Feldes:")) << out.toStdString();
    EXPECT_TRUE(out.contains("statement title P-Satz ändern ...")) << out.toStdString();
    QStringList names{"statement-dialog"};
    for (const TShotDialog& shot : Dialogs)
        for (int page = 1; page <= shot.Pages; ++page)
            names << QString("%1-page%2").arg(shot.Prefix).arg(page);
    TestSupport::ExpectScreensMatch(dir.path(), names);
}

// The five sketches side by side, as the kind list draws them.
TEST(BarcodeGhsScreen, TheFiveLayoutSketches)
{
    QImage strip(5 * GHSSketchWidth, GHSSketchHeight, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    {
        QPainter painter(&strip);
        for (int kind = 0; kind < 5; ++kind)
            painter.drawPixmap(kind * GHSSketchWidth, 0, GHSLayoutSketch(kind));
    }
    EXPECT_TRUE(TestSupport::MatchesReference(strip, "dialogs/ghs-layout-sketches", 8, 0.01));
    // Kinds 1 and 2 have a pictogram column at the left, 3 and 4 a row: red pixels low in the
    // left third only for the column.
    auto redIn = [&](int kind, const QRect& r) {
        int red = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = strip.pixelColor(kind * GHSSketchWidth + x, y);
                red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            }
        return red;
    };
    const QRect lowLeft(4, 75, 50, 30);
    EXPECT_GT(redIn(1, lowLeft), 10);
    EXPECT_GT(redIn(2, lowLeft), 10);
    EXPECT_EQ(redIn(3, lowLeft), 0);
    EXPECT_EQ(redIn(4, lowLeft), 0);
}
