#pragma once
// The image push button of the dialogs: a glyph from image lists or from the built-in image
// sets beside its caption. A button kind gives a ready-made button: picture, caption, modal
// result and the default or cancel role. Clicking a button with a modal result closes its
// dialog with that result, unless a click handler sets the dialog's result back to mrNone.
#include "base/ControlServices.h"
#include "controls/ImageButtons.h"

#include <QPointer>
#include <QPushButton>

class TCustomImageList;

class TImgButton : public QPushButton, public IImgButton {
    Q_OBJECT
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
public:
    explicit TImgButton(QWidget* parent = nullptr);
    ~TImgButton() override;

    QPushButton* Button() override { return this; }

    // The kind; reads bkCustom (and stays so) once Default, Cancel or ModalResult no longer
    // match the kind that was set.
    TImgButtonKind Kind() override;
    void SetKind(TImgButtonKind kind) override;

    bool DefaultImages() const { return FDefaultImages; }
    void SetDefaultImages(bool value) override;
    TBtnDefaultSize DefaultSize() const { return FDefaultSize; }
    void SetDefaultSize(TBtnDefaultSize value) override;
    IImageList* EnabledImages() const { return FEnabledImages; }
    void SetEnabledImages(IImageList* list) override;
    IImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(IImageList* list) override;
    int EnabledIndex() const { return FEnabledIndex; }
    void SetEnabledIndex(int index) override;
    int DisabledIndex() const { return FDisabledIndex; }
    void SetDisabledIndex(int index) override;
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    int Spacing() const override { return FSpacing; }
    void SetSpacing(int value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    int ModalResult() const override { return FModalResult; }
    void SetModalResult(int value) override;
    bool Default() const override { return FDefault; }
    void SetDefault(bool value) override;
    bool Cancel() const override { return FCancel; }
    void SetCancel(bool value) override;

    // Size of the images the button draws from: the 18-pixel set for a kind or default images,
    // else the enabled list; 0 without a list or for a custom button without an image index.
    // Like the picture and the click, they follow the kind that was set, even when Kind has
    // since fallen back to bkCustom.
    int GetImageWidth() override;
    int GetImageHeight() override;

    // While loading a stored form, setting the kind keeps a caption that is already set.
    void BeginLoad() { FLoading = true; }
    void EndLoad() { FLoading = false; }

    // Caption and modal result that a kind brings (bkCustom: empty and 0).
    static QString KindCaption(TImgButtonKind kind);
    static int KindModalResult(TImgButtonKind kind);

    // The list and index the button draws now, and whether it draws the enabled look.
    struct TImageChoice {
        IImageList* images = nullptr;
        int index = -1;
        bool enabledLook = true;
    };
    TImageChoice CurrentImage() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void HandleClick();
    void WatchList(IImageList* oldList, IImageList* newList);
    const IImageList* SizingList() const;

    TImgButtonKind FKind = bkCustom;
    bool FDefaultImages = false;
    TBtnDefaultSize FDefaultSize = dsImages18;
    IImageList* FEnabledImages = nullptr;
    IImageList* FDisabledImages = nullptr;
    int FEnabledIndex = -1;
    int FDisabledIndex = -1;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    bool FWordWrap = false;
    int FModalResult = 0;
    bool FDefault = false;
    bool FCancel = false;
    bool FLoading = false;
};
