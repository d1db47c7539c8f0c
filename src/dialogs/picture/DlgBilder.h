#pragma once
// TDlgBilder ("Informationen zum Bild:"): the picture dialog. It edits one picture (TBild) on
// copies of its settings and of its picture data: where the picture comes from (a file, the
// clipboard, the scanner, the picture gallery, a serial-print data field), how it fits its area,
// its frame, what is printed without a picture, a crop rectangle, a transparent colour, colour
// corrections, one effect and the opacity. Only "&Übernehmen" (result 6) writes back;
// "&Verwerfen" (7) and the close box leave the picture untouched. Help context 136.
//
// Contract:
//   - Execute runs the one dialog of the program run (made on first use) on the picture.
//   - The colour bars show value × 100 div 256 (saturation: × 100 div 256 − 100) and write back
//     only when a bar's scroll ends (position × 256 div 100), so values that are no multiples of
//     2.56 survive an untouched run. Opacity: position × 255 div 100.
//   - Write-back on 6, after the settings, by the first branch that applies: the gallery's data
//     (SetStream); a scanned or pasted bitmap (SetImage); a newly loaded picture or a changed
//     source kind (Reload); otherwise the render entry is brought up to the new settings
//     (ApplyEffects). LastWriteBack tells which ran.
//   - Nothing loadable: no working picture, the previews show "Kein Bild verfügbar!" and the
//     crop rectangle is (0, 0, 0, 0).
//   - The pictures folder is compared exactly (Linux file names tell letter case apart): only a
//     file of that very folder is stored without folder.
//   - The crop frame is drawn as an overlay of the "Original-Bild" view; after a drag the
//     rectangle is normalised. The renderer clips it to the picture.
//   - The home-video page is hidden (no sibling database is connected in this program yet); the
//     serial-print page shows when a serial-print source with fields exists.
#include "base/ModalForm.h"
#include "dialogs/common/PageBuilder.h"
#include "drawing/BitmapEffects.h"
#include "platform/gdiplus/GpTypes.h"
#include "platform/vcl/Types.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QPainter;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QToolButton;
class QCheckBox;
class QPushButton;
class TBild;
class TFloatInput;
class TGPBitmap;
class TIntInput;
class TPaintBox;
class TZanColorBox;

// The handle zone of a point against a frame enlarged by 3 pixels with a 5-pixel border:
// 1 2 3 / 4 5 6 / 7 8 9 by rows, 0 outside.
int RectHitZone(const QRect& frame, QPoint at);
// A paint box of the picture dialogs (mouse moves reported without a button too), and the size
// of the device a painter paints on.
TPaintBox* NewPictureBox(const char* name, QWidget* parent);
QSize DeviceSize(const QPainter& painter);

class TDlgBilder : public TModalForm {
    Q_OBJECT
public:
    enum TWriteBack { wbNone, wbGallery, wbSetImage, wbReload, wbApplyEffects };

    explicit TDlgBilder(QWidget* parent = nullptr);
    ~TDlgBilder() override;

    // The dialog of the program run on the picture; true when left with "&Übernehmen".
    static bool Execute(TBild& picture, bool frameOptions);
    static TDlgBilder* Instance();
    // Frees the dialog of the program run (at the end of the program).
    static void FreeInstance();
    // The file chooser (tests replace it): title, folder, name, filter → the chosen file or "".
    static std::function<QString(const QString&, const QString&, const QString&, const QString&)> ChooseFile;

    bool Run(TBild& picture, bool frameOptions);

    // --- state, for the views and for tests -----------------------------------------------
    const TGPBitmap* WorkPicture() const { return FPicture.get(); }
    const TGPBitmap* WorkBitmap() const { return FWork.get(); }
    TRect Crop() const { return FCrop; }
    void SetCrop(const TRect& crop) { FCrop = crop; }
    ARGB TransColor() const { return FTransColor; }
    int Opacity() const { return FOpacity; }
    TWriteBack LastWriteBack() const { return FLastWriteBack; }
    int WorkBitmapBuilds() const { return FBuilds; }
    bool Shown() const { return FShown; }

    // The handlers a user reaches (also called by tests).
    void LoadFromSource();
    void RebuildWorkBitmap();
    void ChooseFileClick();
    void ClipboardClick();
    void ScannerClick();
    void GalleryClick();
    void SerialFolderClick();
    void SerialStandardClick();
    void ResetClick();
    void TransparentClick();
    void EndPipette(bool commit);
    // Takes a scanned or pasted bitmap as the working picture.
    void TakeBitmap(const QImage& bitmap, const QString& name);

    // --- the crop editor of "Original-Bild" -----------------------------------------------
    // Screen point of the view → picture point (rounded).
    QPoint PicturePoint(QPoint at) const;
    QRect CropOnScreen() const;
    void CropMouseDown(Qt::MouseButton button, QPoint at);
    void CropMouseMove(Qt::MouseButtons buttons, QPoint at);
    void CropMouseUp();
    void PaintOriginal(QPainter& painter, const QSize& box);
    int ActiveZone() const { return FZone; }

    // The transparency preview as shown (the working bitmap with the key range cleared); none
    // without a working bitmap.
    QImage TransparentPreview() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildSourcePages();
    void BuildFormatArea(QWidget* parent);
    void BuildPreviewPages();
    void BuildColourPage(QWidget* page);
    void BuildTransparentPage(QWidget* page);
    void BuildEffectPage(QWidget* page);
    void BuildOriginalPage(QWidget* page);
    QSlider* Bar(QWidget* parent, const char* name, int min, int max, std::function<void(int)> endOfScroll);
    void LoadValues(TBild& picture);
    void StoreValues(TBild& picture);
    void SetPictureFrom(std::unique_ptr<TGPBitmap> bitmap);
    void UpdateViews();
    void UpdateViewSizes();
    void UpdateEnabling();
    void UpdateClipboardButton();
    void BuildScannerMenu();
    void PipetteMove(QPoint at);
    int SourcePageKind() const;
    QString ShownFolder() const;
    // Whether a home video database (version 4 or 5) is connected.
    static bool HomeVideoConnected();

    // The numbers of the home video page: recording and picture.
    TIntInput* FNUDBQAufnNr = nullptr;
    TIntInput* FNUDBQBildNr = nullptr;
    // Copies of the picture's values.
    int FSourceKind = 0;
    int FStartKind = 0;
    QString FFolder, FName, FTopic, FGalleryName, FDataField, FDataFolder;
    QByteArray FGalleryData;
    bool FHasGalleryData = false;
    bool FStoreData = true;
    bool FGrey = false;
    int FRed = 0, FGreen = 0, FBlue = 0, FBrightness = 0, FContrast = 0, FSaturation = 256;
    int FEffect = 0, FStrength = 50, FOpacity = 255;
    bool FTransparent = false, FAutoTrans = true;
    ARGB FTransColor = 0xFFFFFFFF;
    int FThreshold = 100;
    TRect FCrop{0, 0, 0, 0};

    std::unique_ptr<TGPBitmap> FPicture;
    std::unique_ptr<TGPBitmap> FWork;
    TGPColorMatrix FMatrix;
    QString FLastFolder;
    int FTransZoom = 1, FOrgZoom = 1;
    TRect FDrawn{0, 0, 0, 0};
    double FScaleX = 1, FScaleY = 1;
    QPoint FLastPoint;
    int FZone = 0;
    bool FRightDrag = false;
    bool FNewPicture = false, FReplaced = false, FShown = false;
    bool FPipette = false;
    TWriteBack FLastWriteBack = wbNone;
    int FBuilds = 0;

    TControlBinder FBinder;
    QTabWidget* FPCBildQuelle = nullptr;
    QWidget* FTSDatei = nullptr;
    QWidget* FTSZFR = nullptr;
    QWidget* FTSSerD = nullptr;
    QWidget* FTSZMT = nullptr;
    QLineEdit* FTxtBQDatei = nullptr;
    QLineEdit* FTxtBQZMT = nullptr;
    QLineEdit* FTxtBQSerDVerz = nullptr;
    QComboBox* FCBBQSerDFeld = nullptr;
    QToolButton* FBtnBQZwAblage = nullptr;
    QToolButton* FBtnBQScanner = nullptr;
    QMenu* FPMScanner = nullptr;
    QGroupBox* FGBKeinBild = nullptr;
    QGroupBox* FGBRahmen = nullptr;
    QWidget* FPnRahmen = nullptr;
    QRadioButton* FRBFuellen = nullptr;
    QRadioButton* FRBNichts = nullptr;
    QRadioButton* FRBRahmenOhne = nullptr;
    QRadioButton* FRBRahmenMit = nullptr;
    TZanColorBox* FCBFuellung = nullptr;
    TZanColorBox* FCBRahmenFarbe = nullptr;
    TFloatInput* FFIRahmenDicke = nullptr;
    QRadioButton* FRBFormat[5] = {};
    QTabWidget* FPCBild = nullptr;
    TPaintBox* FPBVorschauBild = nullptr;
    TPaintBox* FPBTransparentBild = nullptr;
    TPaintBox* FPBEffektBild = nullptr;
    TPaintBox* FPBFarbeBild = nullptr;
    TPaintBox* FPBOriginalBild = nullptr;
    QScrollArea* FSBTransparentBild = nullptr;
    QScrollArea* FSBOriginalBild = nullptr;
    QCheckBox* FCBTransparent = nullptr;
    QWidget* FPnTransparent = nullptr;
    QRadioButton* FRBTransAuto = nullptr;
    QRadioButton* FRBTransFarbe = nullptr;
    QWidget* FPnTransFarbe = nullptr;
    QToolButton* FBtnTransFarbe = nullptr;
    TZanColorBox* FCBTransFarbe = nullptr;
    TIntInput* FIISchwelle = nullptr;
    QSlider* FTBSchwelle = nullptr;
    QLabel* FTxtTransZoom = nullptr;
    QComboBox* FCBBildEffekt = nullptr;
    QWidget* FPnEffektStaerke = nullptr;
    TIntInput* FIIEffektStaerke = nullptr;
    QSlider* FTBDeckungsgrad = nullptr;
    TIntInput* FIIDeckungsgrad = nullptr;
    QGroupBox* FGBFarbanteile = nullptr;
    QSlider* FTBRot = nullptr;
    QSlider* FTBGruen = nullptr;
    QSlider* FTBBlau = nullptr;
    QSlider* FTBHelligkeit = nullptr;
    QSlider* FTBKontrast = nullptr;
    QSlider* FTBSaettigung = nullptr;
    QCheckBox* FCBGraustufen = nullptr;
    QRadioButton* FRBBildKomplett = nullptr;
    QRadioButton* FRBBildAusschnitt = nullptr;
    QLabel* FTxtOrgZoom = nullptr;
};
