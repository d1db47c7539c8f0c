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

    bool DefaultImages() const { return fDefaultImages; }
    void SetDefaultImages(bool value) override;
    TBtnDefaultSize DefaultSize() const { return fDefaultSize; }
    void SetDefaultSize(TBtnDefaultSize value) override;
    IImageList* EnabledImages() const { return fEnabledImages; }
    void SetEnabledImages(IImageList* list) override;
    IImageList* DisabledImages() const { return fDisabledImages; }
    void SetDisabledImages(IImageList* list) override;
    int EnabledIndex() const { return fEnabledIndex; }
    void SetEnabledIndex(int index) override;
    int DisabledIndex() const { return fDisabledIndex; }
    void SetDisabledIndex(int index) override;
    TButtonLayout Layout() const { return fLayout; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return fMargin; }
    void SetMargin(int value);
    int Spacing() const override { return fSpacing; }
    void SetSpacing(int value);
    bool WordWrap() const { return fWordWrap; }
    void SetWordWrap(bool value);

    int ModalResult() const override { return fModalResult; }
    void SetModalResult(int value) override;
    bool Default() const override { return fDefault; }
    void SetDefault(bool value) override;
    bool Cancel() const override { return fCancel; }
    void SetCancel(bool value) override;

    // Size of the images the button draws from: the 18-pixel set for a kind or default images,
    // else the enabled list; 0 without a list or for a custom button without an image index.
    // Like the picture and the click, they follow the kind that was set, even when Kind has
    // since fallen back to bkCustom.
    int GetImageWidth() override;
    int GetImageHeight() override;

    // While loading a stored form, setting the kind keeps a caption that is already set.
    void BeginLoad() { fLoading = true; }
    void EndLoad() { fLoading = false; }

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

    TImgButtonKind fKind = bkCustom;
    bool fDefaultImages = false;
    TBtnDefaultSize fDefaultSize = dsImages18;
    IImageList* fEnabledImages = nullptr;
    IImageList* fDisabledImages = nullptr;
    int fEnabledIndex = -1;
    int fDisabledIndex = -1;
    TButtonLayout fLayout = blGlyphLeft;
    int fMargin = -1;
    int fSpacing = 4;
    bool fWordWrap = false;
    int fModalResult = 0;
    bool fDefault = false;
    bool fCancel = false;
    bool fLoading = false;
};
