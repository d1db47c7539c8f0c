#include "controls/ControlsStart.h"

#include "base/ControlServices.h"
#include "controls/DlgColors.h"
#include "controls/DlgSchriften.h"
#include "controls/ExtProgressBar.h"
#include "controls/ImageButtons.h"
#include "controls/ImgButton.h"
#include "controls/MyHint.h"
#include "controls/MyImgList.h"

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

} // namespace

void StartControls()
{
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
    TDlgSchriften::FreeInstance();
    FreeColorSpacePicture();
    EndHintWindow();
    EndHintTexts();
    CreateResourceImageList = nullptr;
    CreateProgressBar = nullptr;
    CreateImgButton = nullptr;
    EndImageButtons();
}
