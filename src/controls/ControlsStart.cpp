#include "controls/ControlsStart.h"

#include "base/ControlServices.h"
#include "controls/AutoTextDlg.h"
#include "controls/DlgColors.h"
#include "controls/DlgSchriften.h"
#include "controls/ExtProgressBar.h"
#include "controls/ImageButtons.h"
#include "controls/ImgButton.h"
#include "controls/MyHint.h"
#include "controls/MyImgList.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

IImgButton* NewImgButton(QWidget* parent)
{
    return new TImgButton(parent);
}

IProgressBar* NewProgressBar(QWidget* parent)
{
    return new TExtProgressBar(parent);
}

IImageList* NewResourceImageList(QObject* owner, int width, int height, const QString& prefix, int last)
{
    auto list = std::make_unique<TMyImageList>(width, height);
    LoadResourceImages(*list, prefix, last);
    list->setParent(owner);
    return list.release();
}

// Qt's own dialogs and menus (the file dialog behind the save dialog, standard buttons) speak
// German like the rest of the program; without the translation they stay English.
std::unique_ptr<QTranslator> QtTranslator;

void StartQtTranslation()
{
    if (QtTranslator || !QCoreApplication::instance())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator.get()))
        QtTranslator = std::move(translator);
}

void EndQtTranslation()
{
    if (QtTranslator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(QtTranslator.get());
    QtTranslator.reset();
}

} // namespace

void StartControls()
{
    StartQtTranslation();
    StartImageButtons();
    CreateImgButton = NewImgButton;
    CreateProgressBar = NewProgressBar;
    CreateResourceImageList = NewResourceImageList;
    // The hint texts before the hint window, which takes the hint settings they make.
    StartHintTexts();
    StartHintWindow();
    CreateColorSpacePicture();
}

void EndControls()
{
    TDlgAutoText::FreeInstance();
    TDlgSchriften::FreeInstance();
    FreeColorSpacePicture();
    EndHintWindow();
    EndHintTexts();
    CreateResourceImageList = nullptr;
    CreateProgressBar = nullptr;
    CreateImgButton = nullptr;
    EndImageButtons();
    EndQtTranslation();
}
