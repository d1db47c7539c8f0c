#pragma once
// What the tests of the fill frames and the pattern fill designer share: a document with an area
// field whose fill they edit, the designer answered through the modal hook, small picture files
// for the texture and structure pools (emptied again afterwards), and the fill's record bytes;
// the other windows that ran (messages) are counted and their titles and texts kept.
#include "DialogFixture.h"
#include "DocTestSupport.h"
#include "base/ModalForm.h"
#include "dialogs/fill/DlgFuellung.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "fields/FeldFlaeche.h"

#include <QImage>
#include <QTemporaryDir>

#include <functional>

namespace FillTest {

inline QString WritePng(const QString& folder, const QString& name, QRgb colour, int side = 8)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    for (int i = 0; i < side; ++i)
        image.setPixel(i, i, 0xFF000000);
    const QString path = folder + "/" + name;
    image.save(path, "PNG");
    return path;
}

class FillFixture : public ::testing::Test {
protected:
    FillFixture()
    {
        RegisterFieldKinds();
        Area = static_cast<TFeldFlaeche*>(T.Add(ftFlaeche, 100, 100, 300, 200));
    }
    ~FillFixture() override
    {
        SetModalHook(nullptr);
        TDlgFuellung::FreeInstance();
        GPTextures().Clear();
        Strukturen().Clear();
    }
    TFillInfo& Fill() const { return Area->Fill(); }
    QByteArray FillBytes() const { return DocTest::Record(Fill()); }
    // Two textures "Blau" and "Rot" in the pool.
    void AddTextures()
    {
        GPTextures().AddFile(WritePng(Files.path(), "Rot.png", 0xFFFF0000));
        GPTextures().AddFile(WritePng(Files.path(), "Blau.png", 0xFF0000FF));
    }
    // Answers the next designer run with the steps; other windows are closed with result 2.
    void OnDesigner(std::function<void(TDlgFuellung&)> steps)
    {
        SetModalHook([this, steps](QDialog& window) {
            if (auto* designer = qobject_cast<TDlgFuellung*>(&window)) {
                ++DesignerRuns;
                designer->activateWindow();
                QApplication::setActiveWindow(designer);
                QCoreApplication::processEvents();
                steps(*designer);
                return;
            }
            ++OtherWindows;
            OtherTitles << window.windowTitle();
            OtherTexts << window.accessibleDescription();
            window.done(2);
        });
    }

    DocFakes::TestDocument T;
    TFeldFlaeche* Area = nullptr;
    QTemporaryDir Files;
    int DesignerRuns = 0;
    int OtherWindows = 0;
    // The title and the text (of a message) of each other window, in turn.
    QStringList OtherTitles, OtherTexts;
};

} // namespace FillTest
