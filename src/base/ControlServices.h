#pragma once
// What the base services' windows (message dialog, input query, status window) use of the
// controls library: the button kinds as a shared vocabulary, and the image list, image button
// and progress bar as small interfaces. The controls library implements them and fills the
// factories below in its start routine, which runs before the first window is built.
#include <QString>

class QObject;
class QPainter;
class QPushButton;
class QWidget;

// The ready-made kinds of the image push button: each brings a picture, a caption, a modal
// result and the default or cancel role. The picture of kind k is image k - 1 of the
// built-in image sets.
enum TImgButtonKind : int {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll,
    bkBack,
    bkExit,
    bkDelete,
    bkErase,
    bkNew,
    bkEdit,
    bkInfo,
    bkHelpNew,
    bkColor,
    bkQuestion,
    bkChkMarkGreen,
    bkChkMarkYellow,
    bkArrowUp,
    bkArrowDown,
    bkArrowLeft,
    bkArrowRight,
    bkPrinter,
    bkPrntChoise,
    bkPrntProp,
    bkStartPrint,
    bkOptions,
    bkFont,
    bkArrowTop,
    bkArrowBottom,
    bkFileNew,
    bkFileOpen,
    bkFileSave,
    bkFileAs,
    bkUndo,
    bkCut,
    bkCopy,
    bkPaste,
    bkArrowStart,
    bkArrowEnd,
    bkEditDelete,
    bkRedo,
    bkRefresh,
    bkAlphaSort,
    bkFolderNew,
    bkFolderFind,
    bkHelpContext,
    bkOptions2,
    bkOptions3,
    bkGoBack,
    bkImage,
    bkImageAdd,
    bkImageDel,
    bkImageEdit,
    bkScanner,
    bkDblArrowLeft,
    bkDblArrowRight,
    bkDblArrowUp,
    bkDblArrowDown,
    bkZoomIn,
    bkZoomOut,
    bkYellowStar,
    bkBlueChkMark,
    bkRefresh2,
    bkRefresh3,
    bkReplace,
    bkYellowRefresh,
    bkDownload1,
    bkDownload2,
    bkThumbUp,
    bkThumbDown,
    bkTools,
    bkAction
};
constexpr int ImgButtonKindCount = bkAction + 1;

// Which built-in image sets a button draws from.
enum TBtnDefaultSize : int { dsImages18, dsImages22, dsImages32 };

// Modal results of the standard buttons.
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8
};

// A list of equally sized images drawn by index.
class IImageList {
public:
    virtual ~IImageList() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int Count() const = 0;
    // Draws image index with its top left at (x, y); disabled in the list's greyed look.
    virtual void Draw(QPainter& painter, int x, int y, int index, bool enabled) const = 0;
};

// The image push button of the dialogs.
class IImgButton {
public:
    virtual ~IImgButton() = default;
    virtual QPushButton* Button() = 0;
    virtual TImgButtonKind Kind() = 0;
    virtual void SetKind(TImgButtonKind kind) = 0;
    virtual void SetDefaultImages(bool value) = 0;
    virtual void SetDefaultSize(TBtnDefaultSize value) = 0;
    virtual void SetEnabledImages(IImageList* list) = 0;
    virtual void SetDisabledImages(IImageList* list) = 0;
    virtual void SetEnabledIndex(int index) = 0;
    virtual void SetDisabledIndex(int index) = 0;
    virtual int ModalResult() const = 0;
    virtual void SetModalResult(int value) = 0;
    virtual bool Default() const = 0;
    virtual void SetDefault(bool value) = 0;
    virtual bool Cancel() const = 0;
    virtual void SetCancel(bool value) = 0;
    virtual int Spacing() const = 0;
    virtual int GetImageWidth() = 0;
    virtual int GetImageHeight() = 0;
};

// The progress bar of the status window; the progress line drives it while it is registered.
class IProgressBar {
public:
    virtual ~IProgressBar() = default;
    virtual QWidget* Widget() = 0;
    virtual void SetPosition(int value) = 0;
    virtual void SetMax(int value) = 0;
    virtual void SetMarquee(bool value) = 0;
    virtual void SetAnimateMarquee(bool value) = 0;
};

// Factories set by the controls library's start routine; nullptr before it ran.
// The created widgets belong to their Qt parent.
extern IImgButton* (*CreateImgButton)(QWidget* parent);
extern IProgressBar* (*CreateProgressBar)(QWidget* parent);
// An image list of the given image size filled with the named images prefix + "00" up to
// prefix + last (two digits at least); owned by owner.
extern IImageList* (*CreateResourceImageList)(QObject* owner, int width, int height, const QString& prefix, int last);
