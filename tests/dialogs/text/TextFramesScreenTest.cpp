// The text frames and the special character dialog on a real X server: this test program runs
// itself as a child on a private Xvfb; the child shows the frames on a form field's records and
// photographs the five effects pages, the formatting frame in the text dialog's and the shape
// dialog's layout, the text entry frame, and the character dialog in both modes.
#include "TestSupport.h"
#include "XvfbDisplay.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "controls/ControlsStart.h"
#include "controls/FraSchrift.h"
#include "dialogs/common/Frame_SchriftEffekte.h"
#include "dialogs/common/Frame_Text.h"
#include "dialogs/common/Frame_TextInfos.h"
#include "dialogs/text/CharListBoxes.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "fields/FeldTextBasis.h"
#include "fields/FieldKinds.h"
#include "document/FeldTypes.h"
#include "text/FontInfo.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"
#include "DocumentFakes.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include "controls/CheckPageControl.h"
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The program plays two roles, chosen by the environment variable named here. Without it, the
// parent test starts a private Xvfb, runs its own executable again with only the Child test, and
// compares the pictures it finds afterwards with the references. With it, the child builds the
// frames around one form field, photographs them and saves each picture in the folder the variable
// holds. The two processes share nothing but that folder and the names in ShotNames.
const char* const ShotFolderVariable = "TAFELWERK_TEXT_FRAME_SHOTS";
// The child picks its file names by position: 0 to 4 are the effects pages, 5 and 6 the formatting
// frame, 7 the text entry and 8 and 9 the character dialog. Reordering the names would save
// pictures under the wrong ones.
const char* const ShotNames[] = {"effects-1",   "effects-2",    "effects-3",  "effects-4",     "effects-5",
                                 "format-0x60", "format-0x1E0", "text-entry", "chars-special", "chars-symbol"};

// Window id 0 grabs the screen itself, so the rectangle is in screen coordinates and anything
// lying on top of the window gets into the picture.
QImage Grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

bool Shoot(QWidget& window, const QString& file)
{
    window.move(20, 20);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    // Exposure only says that the window has reached the screen. The extra wait runs the event
    // loop, so that a page switched just before is painted too.
    QTest::qWait(400);
    return Grab(window.frameGeometry()).save(file, "PNG");
}

} // namespace

TEST(TextFramesScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryPageAndBothCharacterModes";
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    StartControls();
    RegisterFieldKinds();
    {
        // The inner scope destroys the document and the windows before EndControls runs.
        DocFakes::TestDocument doc(1000, 600);
        auto* field = static_cast<TFeldTextBasis*>(doc.Add(ftForm, 100, 100, 400, 200));
        field->SetText("Etikett\r\nzweite Zeile");
        field->SetUseAreaFont(false);
        field->OwnFont().SetName("Liberation Sans");
        TSchriftInfo& effects = field->Effects();
        effects.Effect = teShadow;
        effects.Outline = toMultiColour;
        effects.FillKind = tfMultiColour;
        effects.TextBackground = tbArea;
        effects.AreaForm = 1;
        effects.RotateChars = true;
        effects.OffsetChars = true;

        QWidget effectsWindow;
        auto* frame = new TFraSchriftEffekte(&effectsWindow);
        (new QVBoxLayout(&effectsWindow))->addWidget(frame);
        frame->Load(effects);
        effectsWindow.resize(620, 470);
        // The window stays open between the pages, so from the second pass on Shoot mainly waits
        // for the newly activated page to paint.
        for (int page = 0; page < 5; ++page) {
            frame->Pages()->SetActivePage(frame->Pages()->Page(page));
            ASSERT_TRUE(Shoot(effectsWindow, folder + "/" + ShotNames[page] + ".png"));
        }
        effectsWindow.hide();

        for (const int options : {0x60, 0x1E0}) {
            QWidget window;
            auto* infos = new TFraTextInfos(&window);
            (new QVBoxLayout(&window))->addWidget(infos);
            // The mode has to be set before Load reads the layout. The second pass leaves the
            // field on tmFillShape, which the text entry below then loads as well.
            field->Layout().Mode = options == 0x60 ? tmCircular : tmFillShape;
            infos->Load(field->Layout(), options);
            infos->SetText(field->Text());
            window.resize(640, 330);
            ASSERT_TRUE(Shoot(window, folder + "/" + (options == 0x60 ? ShotNames[5] : ShotNames[6]) + ".png"));
        }

        QWidget entryWindow;
        auto* column = new QVBoxLayout(&entryWindow);
        auto* font = new TFraSchrift(&entryWindow);
        // This frame gets no parent and no place in the column: it only serves entry->Init and is
        // not in the picture. Nothing else owns it, hence the delete below.
        auto* infos = new TFraTextInfos;
        auto* entry = new TFraText(&entryWindow);
        column->addWidget(font);
        column->addWidget(entry);
        font->Init(&field->OwnFont(), nullptr, "Schrift", field->Text(), false);
        infos->Load(field->Layout(), 0xE0);
        entry->Init(field, font, infos);
        entryWindow.resize(480, 420);
        ASSERT_TRUE(Shoot(entryWindow, folder + "/" + ShotNames[7] + ".png"));
        entryWindow.hide();
        delete infos;

        for (const bool symbols : {false, true}) {
            // The hook must be in place before Execute, which shows the dialog modally. It
            // captures locals by reference, so it is removed before they go out of scope.
            SetModalHook([&](QDialog& shown) {
                auto* dialog = qobject_cast<TDlgSonderzeichen*>(&shown);
                if (!dialog) {
                    shown.done(mrNo);
                    return;
                }
                dialog->Grid()->SetSelectedChar(symbols ? 0x4A : 0xE4);
                dialog->Grid()->setFocus();
                // EXPECT rather than ASSERT: a failed ASSERT would return from the hook before
                // done() and leave the dialog open.
                EXPECT_TRUE(Shoot(*dialog, folder + "/" + (symbols ? ShotNames[9] : ShotNames[8]) + ".png"));
                dialog->done(mrCancel);
            });
            QString face = "Liberation Sans";
            unsigned code = 0;
            TDlgSonderzeichen::Execute(face, code, symbols, true);
            SetModalHook(nullptr);
        }
        TDlgSonderzeichen::FreeInstance();
    }
    EndControls();
}

TEST(TextFramesScreen, EveryPageAndBothCharacterModes)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    // Declared before the child process, so the display is destroyed after it.
    TestSupport::XvfbDisplay x(1280, 1024);
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start (package xvfb)";
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ShotFolderVariable, dir.path());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.Display());
    env.insert("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1");
    child.setProcessEnvironment(env);
    // The filter has to match the name of the test above. If it matched nothing, no pictures would
    // be written and the loop below would fail on the first name.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=TextFramesScreen.Child"});
    ASSERT_TRUE(child.waitForFinished(180000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    for (const char* name : ShotNames) {
        QImage image(dir.path() + "/" + name + ".png");
        // A picture the child did not save loads as a null image and ends the test, while a mere
        // mismatch lets the remaining pictures be compared.
        ASSERT_FALSE(image.isNull()) << name;
        image = image.convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(TestSupport::MatchesReference(image, QString("dialogs/text-") + name, 8, 0.02)) << name;
    }
}
