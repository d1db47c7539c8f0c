#pragma once
// Helpers of the label sheet dialog tests: the controls' start, driving inputs as a user does,
// sheet records as bytes, and windows answered by a test hook.
#include "base/Basics.h"
#include "base/ExtDlg.h"
#include "base/ModalForm.h"
#include "base/TypedStream.h"
#include "controls/ControlsStart.h"
#include "controls/CustomInput.h"
#include "document/EtikettenInfos.h"
#include "document/FavoritenPool.h"
#include "editor/print/ZanPrinters.h"
#include "fields/FieldKinds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace SheetDlgTest {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartControls();
        StartExtDlgUnit();
    }
    void TearDown() override { SetModalHook(nullptr); }
};

// The built-in PDF printer as the only printer, writing into a private folder.
class PdfPrinterDialogTest : public DialogTest {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        Printing::SetPdfOutputFolder(dir.path());
        SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
    }
    void TearDown() override
    {
        FreePrinter();
        Printing::SetPdfOutputFolder(QString());
        DialogTest::TearDown();
    }
};

// A catalogue and favourites of their own in the private folder, and the field kinds.
class CatalogueDialogTest : public PdfPrinterDialogTest {
protected:
    TEtikettenPool catalogue;
    TFavoritenPool favourites{catalogue};
    void SetUp() override
    {
        PdfPrinterDialogTest::SetUp();
        RegisterFieldKinds();
        catalogue.SetFolder(dir.path());
        favourites.SetFolder(dir.path());
    }
};

// The child of that object name and type; fails the test when there is none.
template <class T>
T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Types a value into the input's edit as a user does. Leaving the input (NumInputCommit) ends
// the editing phase: the value is validated and its change reported.
inline void Type(TCustomInput* input, double value)
{
    QString text = QString::number(value, 'f', 2);
    text.replace(QLatin1Char('.'), FormatSettings.DecimalSeparator);
    if (qobject_cast<TIntInput*>(input))
        text = QString::number(qint64(value));
    input->Edit()->setText(text);
}

// Types the value and leaves the input; the value must be accepted.
inline void Enter(TCustomInput* input, double value)
{
    Type(input, value);
    ASSERT_TRUE(NumInputCommit(input->Edit())) << "the value is accepted";
}

inline QByteArray Bytes(const TEtikettenBlatt& sheet)
{
    TWriter w;
    sheet.WriteToWriter(w);
    return w.TakeData();
}

// A sheet of one label kind; lengths in tenths of a millimetre.
inline std::unique_ptr<TEtikettenBlatt> Sheet(int shape, float width, float height, int columns, int rows,
                                              float left = 0, float top = 0, float colGap = 0, float rowGap = 0)
{
    auto s = std::make_unique<TEtikettenBlatt>();
    s->SetShapeType(std::uint8_t(shape));
    TEtikettenInfo& k = *s->Etikett1;
    k.Breite = width;
    k.Hoehe = height;
    k.Spalten = columns;
    k.Reihen = rows;
    k.RandLinks = left;
    k.RandOben = top;
    k.SpAbst = colGap;
    k.ReiAbst = rowGap;
    return s;
}

} // namespace SheetDlgTest

namespace SheetDlgTest {

// Answers the windows shown modally, one step per window in the order they appear; a window
// without a step fails the test and is cancelled. Titles keeps the title of every window seen.
class Script {
public:
    Script()
    {
        SetModalHook([this](QDialog& window) {
            Titles << window.windowTitle();
            if (FSteps.empty()) {
                ADD_FAILURE() << "unexpected window \"" << window.windowTitle().toStdString() << "\" "
                              << window.accessibleDescription().toStdString();
                window.done(mrCancel);
                return;
            }
            const std::function<void(QDialog&)> step = FSteps.front();
            FSteps.erase(FSteps.begin());
            step(window);
        });
    }
    ~Script()
    {
        SetModalHook(nullptr);
        EXPECT_TRUE(FSteps.empty()) << FSteps.size() << " window(s) expected but not shown";
    }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    Script& Then(std::function<void(QDialog&)> step)
    {
        FSteps.push_back(std::move(step));
        return *this;
    }
    // A message answered with the result; its text goes to Texts.
    Script& Answer(int result)
    {
        return Then([this, result](QDialog& window) {
            Texts << window.accessibleDescription();
            window.done(result);
        });
    }

    QStringList Titles;
    QStringList Texts;

private:
    std::vector<std::function<void(QDialog&)>> FSteps;
};

} // namespace SheetDlgTest
