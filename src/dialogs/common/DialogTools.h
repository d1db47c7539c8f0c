#pragma once
// Small pieces every property dialog and frame shares: the range message of a numeric input, the
// colour chooser behind colour boxes and blend pickers, and the loading flag of frames.
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"

#include <QString>

#include <functional>

class QGridLayout;
class QRadioButton;
class TCheckPageControl;
class TColorBlend;
class TCustomInput;
class QWidget;

// The first line of the range message as most forms spell it; a few forms write "eingegebene".
inline const QString RangeLineEingegeben = QStringLiteral("Der eingegeben Wert muss");
inline const QString RangeLineEingegebene = QStringLiteral("Der eingegebene Wert muss");

// "Fehlerhafter Wert!": firstLine / "zwischen <min> und <max> liegen!", as a message of the owner's
// window.
void ShowFieldRangeError(QWidget* owner, const QString& firstLine, const QString& minValue, const QString& maxValue);
// The input reports a value outside its range with that message.
void InstallRangeMessage(TCustomInput* input, const QString& firstLine);

// The colour dialog with opacity, as the answer to a colour button: the box takes the colour when
// the dialog is confirmed.
TZCBBtnClick ColorChooser();
// Both colour boxes of a blend picker answered by the colour dialog with opacity.
void ChooseBlendColors(TColorBlend* blend);

// Checks or unchecks a radio button from code, also the checked one of its group (so that a value
// no button stands for shows none checked). Checking one unchecks the others of its group, as a
// click does.
void SetRadioChecked(QRadioButton* radio, bool checked);

// A page control does not pass its pages' sizes on: this makes it at least as large as its largest
// page wants (with the room of its tabs): its preferred size, or with minimumOnly the smallest size
// its layout allows, so that no page is squeezed below it.
void FitToLargestPage(TCheckPageControl* pages, bool minimumOnly = false);

// Moves a widget of the grid to another cell (to put two rows a builder made side by side).
void MoveInGrid(QGridLayout* grid, QWidget* widget, int row, int column);

// A speed button of a group showing a small drawn picture (dash caps, line positions, shadow
// directions); the picture is drawn in black, or in the disabled text colour.
class TPictureSpeedBtn : public TCustomSpeedBtn {
public:
    using TPicture = std::function<void(QPainter& painter, const QRectF& rect, const QColor& colour)>;
    TPictureSpeedBtn(const char* name, const QString& hint, TPicture picture, QWidget* parent);

protected:
    void PaintContent(QPainter& painter, const QRect& face, QPoint offset) override;

private:
    TPicture FPicture;
};

// The loading flag of a frame or dialog: set for the life of a TLoadingScope (also when an
// exception leaves it), so that the change handlers do nothing while values are loaded.
class TLoadingFlag {
public:
    bool IsSet() const { return FDepth > 0; }
    explicit operator bool() const { return IsSet(); }

private:
    friend class TLoadingScope;
    int FDepth = 0;
};

class TLoadingScope {
public:
    explicit TLoadingScope(TLoadingFlag& flag) : FFlag(flag) { ++FFlag.FDepth; }
    ~TLoadingScope() { --FFlag.FDepth; }
    TLoadingScope(const TLoadingScope&) = delete;
    TLoadingScope& operator=(const TLoadingScope&) = delete;

private:
    TLoadingFlag& FFlag;
};
