/*
 * Implements a push button that paints its own glyph and caption over the style's bevel and can
 * close its dialog when clicked. Setting a kind copies caption, roles and modal result from a
 * table into the button, and the kind itself is kept to choose the picture and the click's
 * behaviour. Later changes to the roles or the result are noticed only when Kind() is read. Image
 * lists are borrowed, and signals from them trigger repaints and clear pointers to destroyed
 * lists.
 */
#include "controls/ImgButton.h"

#include "base/QlxCtrl.h"
#include "controls/MyImgList.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <array>

namespace {

// A row of KindTable, found by using the kind's value as the index, so a new kind needs its row at
// the same place. Surplus rows fail to compile, but a row too few leaves an empty one at the end.
// Results don't identify a kind: bkHelp and bkHelpNew both carry 11.
struct TKindInfo {
    const char* caption; // UTF-8; empty: the kind clears the caption
    int modalResult;
};

// Caption and modal result of every kind, in the order of TImgButtonKind.
constexpr std::array<TKindInfo, ImgButtonKindCount> KindTable{{
    {"", 0},                    // bkCustom
    {"OK", mrOk},               // bkOK
    {"Abbrechen", mrCancel},    // bkCancel
    {"Hilfe", 11},              // bkHelp
    {"Ja", mrYes},              // bkYes
    {"Nein", mrNo},             // bkNo
    {"Schließen", 12},          // bkClose
    {"Abbrechen", mrAbort},     // bkAbort
    {"Wiederholen", mrRetry},   // bkRetry
    {"Ignorieren", mrIgnore},   // bkIgnore
    {"Alle", mrAll},            // bkAll
    {"Zurück", 13},             // bkBack
    {"Beenden", 14},            // bkExit
    {"Entfernen", 15},          // bkDelete
    {"Löschen", 15},            // bkErase
    {"Neu", 16},                // bkNew
    {"Bearbeiten", 17},         // bkEdit
    {"Infos", 18},              // bkInfo
    {"Hilfe", 11},              // bkHelpNew
    {"Farbe", 19},              // bkColor
    {"Infos", 20},              // bkQuestion
    {"", 21},                   // bkChkMarkGreen
    {"", 22},                   // bkChkMarkYellow
    {"", 23},                   // bkArrowUp
    {"", 24},                   // bkArrowDown
    {"", 25},                   // bkArrowLeft
    {"", 26},                   // bkArrowRight
    {"Drucken", 27},            // bkPrinter
    {"Drucker auswählen", 28},  // bkPrntChoise
    {"Drucker einrichten", 29}, // bkPrntProp
    {"Druck starten", 30},      // bkStartPrint
    {"Optionen", 31},           // bkOptions
    {"Schrift auswählen", 32},  // bkFont
    {"", 33},                   // bkArrowTop
    {"", 34},                   // bkArrowBottom
    {"Neu", 35},                // bkFileNew
    {"Öffnen... ", 36},         // bkFileOpen
    {"Speichern", 37},          // bkFileSave
    {"Speichern unter...", 38}, // bkFileAs
    {"Rückgängig", 39},         // bkUndo
    {"Ausschneiden", 40},       // bkCut
    {"Kopieren", 41},           // bkCopy
    {"Einfügen", 42},           // bkPaste
    {"", 43},                   // bkArrowStart
    {"", 44},                   // bkArrowEnd
    {"Löschen", 45},            // bkEditDelete
    {"Wiederholen", 46},        // bkRedo
    {"Aktualisieren", 47},      // bkRefresh
    {"Sortieren", 48},          // bkAlphaSort
    {"Neuen Ordner", 49},       // bkFolderNew
    {"Ordner auswählen", 50},   // bkFolderFind
    {"Hilfe-Inhalt", 51},       // bkHelpContext
    {"Optionen", 52},           // bkOptions2
    {"Optionen", 53},           // bkOptions3
    {"Zurück", 54},             // bkGoBack
    {"Bild", 55},               // bkImage
    {"Bild hizufügen", 56},     // bkImageAdd
    {"Bild entfernen", 57},     // bkImageDel
    {"Bild bearbeiten", 58},    // bkImageEdit
    {"Scanner", 59},            // bkScanner
    {"", 60},                   // bkDblArrowLeft
    {"", 61},                   // bkDblArrowRight
    {"", 62},                   // bkDblArrowUp
    {"", 63},                   // bkDblArrowDown
    {"Hineinzoomen", 64},       // bkZoomIn
    {"Herauszoomen", 65},       // bkZoomOut
    {"", 66},                   // bkYellowStar
    {"", 67},                   // bkBlueChkMark
    {"Aktualisieren", 68},      // bkRefresh2
    {"Aktualisieren", 69},      // bkRefresh3
    {"Ersetzen", 70},           // bkReplace
    {"", 71},                   // bkYellowRefresh
    {"Download", 72},           // bkDownload1
    {"Download", 73},           // bkDownload2
    {"Zustimmen", 74},          // bkThumbUp
    {"Ablehnen", 75},           // bkThumbDown
    {"Werkzeuge", 76},          // bkTools
    {"Ausführen", 77},          // bkAction
}};

// SetKind applies this role and Kind() checks against it, so both have to use the same rule.
bool KindIsDefault(TImgButtonKind kind)
{
    return kind == bkOK || kind == bkYes;
}

// bkAbort is not among these, although its caption is the same as that of bkCancel.
bool KindIsCancel(TImgButtonKind kind)
{
    return kind == bkCancel || kind == bkNo;
}

} // namespace

// The range is checked before the cast, which would turn a negative kind into a huge index.
QString TImgButton::KindCaption(TImgButtonKind kind)
{
    if (kind < 0 || kind >= ImgButtonKindCount)
        return {};
    return QString::fromUtf8(KindTable[size_t(kind)].caption);
}

int TImgButton::KindModalResult(TImgButtonKind kind)
{
    if (kind < 0 || kind >= ImgButtonKindCount)
        return 0;
    return KindTable[size_t(kind)].modalResult;
}

TImgButton::TImgButton(QWidget* parent) : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);
    resize(125, 25);
    // Connected in the constructor, so it runs before handlers that are connected later.
    // HandleClick relies on this to set the dialog's result before they can change it.
    connect(this, &QAbstractButton::clicked, this, &TImgButton::HandleClick);
}

TImgButton::~TImgButton() = default;

// Reading can write: on a mismatch FKind is replaced for good, and putting the old values back
// doesn't restore it. For example, bkOK followed by SetModalResult(mrNone) reads as bkCustom.
TImgButtonKind TImgButton::Kind()
{
    if (FKind != bkCustom
        && (FDefault != KindIsDefault(FKind) || FCancel != KindIsCancel(FKind)
            || FModalResult != KindModalResult(FKind)))
        FKind = bkCustom;
    return FKind;
}

void TImgButton::SetKind(TImgButtonKind kind)
{
    // Comparing with Kind() rather than FKind lets the same kind be set again to restore its
    // values after one of them was changed.
    if (kind < 0 || kind >= ImgButtonKindCount || kind == Kind())
        return;
    if (kind != bkCustom) {
        SetDefault(KindIsDefault(kind));
        SetCancel(KindIsCancel(kind));
        // Outside loading the caption is replaced even by an empty one, as with bkArrowUp. During
        // loading only an empty caption is filled.
        if (!FLoading || text().isEmpty())
            setText(KindCaption(kind));
        FModalResult = KindModalResult(kind);
    }
    // For bkCustom this is the only change; caption, roles and modal result stay as the former
    // kind left them.
    FKind = kind;
    update();
}

void TImgButton::SetDefaultImages(bool value)
{
    FDefaultImages = value;
    update();
}

void TImgButton::SetDefaultSize(TBtnDefaultSize value)
{
    FDefaultSize = value;
    update();
}

// The button doesn't own its lists. Only a TCustomImageList can report changes or its end; any
// other list must outlive its use here. Disconnecting removes both connections at once.
void TImgButton::WatchList(IImageList* oldList, IImageList* newList)
{
    if (auto* old = dynamic_cast<TCustomImageList*>(oldList))
        disconnect(old, nullptr, this, nullptr);
    if (auto* list = dynamic_cast<TCustomImageList*>(newList)) {
        connect(list, &TCustomImageList::Changed, this, qOverload<>(&QWidget::update));
        connect(list, &QObject::destroyed, this, [this, newList] {
            // Only addresses are compared, as the list is already being destroyed and must not be
            // called. Both fields are checked because they may share one list.
            if (FEnabledImages == newList)
                FEnabledImages = nullptr;
            if (FDisabledImages == newList)
                FDisabledImages = nullptr;
            update();
        });
    }
}

void TImgButton::SetEnabledImages(IImageList* list)
{
    // A list that also serves as the disabled list must stay watched, so it is disconnected only
    // when the two differ. With A in both fields, setting B here keeps A connected for the
    // disabled look.
    if (FEnabledImages != FDisabledImages)
        WatchList(FEnabledImages, nullptr);
    FEnabledImages = list;
    WatchList(nullptr, list);
    // The kind would otherwise win in CurrentImage and hide the new list.
    FKind = bkCustom;
    update();
}

void TImgButton::SetDisabledImages(IImageList* list)
{
    if (FEnabledImages != FDisabledImages)
        WatchList(FDisabledImages, nullptr);
    FDisabledImages = list;
    WatchList(nullptr, list);
    FKind = bkCustom;
    update();
}

void TImgButton::SetEnabledIndex(int index)
{
    // The disabled index follows as long as both are equal: from -1 and -1, setting 3 gives 3 and
    // 3. After SetDisabledIndex(5), setting 4 gives 4 and 5.
    if (FEnabledIndex == FDisabledIndex)
        FDisabledIndex = index;
    FEnabledIndex = index;
    FKind = bkCustom;
    if (FDefaultImages || FEnabledImages)
        update();
}

void TImgButton::SetDisabledIndex(int index)
{
    FDisabledIndex = index;
    if (FDefaultImages || FDisabledImages)
        update();
}

void TImgButton::SetLayout(TButtonLayout value)
{
    FLayout = value;
    update();
}

void TImgButton::SetMargin(int value)
{
    // -1 is the lowest value with a meaning, so lower ones are ignored and the old margin stays.
    if (value < -1)
        return;
    FMargin = value;
    update();
}

void TImgButton::SetSpacing(int value)
{
    FSpacing = value;
    update();
}

void TImgButton::SetWordWrap(bool value)
{
    FWordWrap = value;
    update();
}

void TImgButton::SetModalResult(int value)
{
    FModalResult = value;
}

// FDefault keeps the requested role for Kind() to compare, while setDefault passes it on to Qt.
void TImgButton::SetDefault(bool value)
{
    FDefault = value;
    setDefault(value);
}

void TImgButton::SetCancel(bool value)
{
    FCancel = value;
}

// Uses the 18-pixel set for built-in pictures whatever FDefaultSize says, so a kind drawn at 32
// pixels still reports 18.
const IImageList* TImgButton::SizingList() const
{
    if (FKind == bkCustom && FEnabledIndex < 0)
        return nullptr;
    return (FKind != bkCustom || FDefaultImages) ? BuiltInImages18() : FEnabledImages;
}

int TImgButton::GetImageWidth()
{
    const IImageList* list = SizingList();
    return list ? list->Width() : 0;
}

int TImgButton::GetImageHeight()
{
    const IImageList* list = SizingList();
    return list ? list->Height() : 0;
}

// A kind comes first, then the default images, then the button's own lists. The 18-pixel pictures
// have a ready-made greyed set, so they keep the enabled look even when disabled; the larger sets
// are greyed through enabledLook instead.
TImgButton::TImageChoice TImgButton::CurrentImage() const
{
    TImageChoice choice;
    const bool disabled = !isEnabled();
    auto largeSet = [this]() -> IImageList* {
        return FDefaultSize == dsImages22 ? static_cast<IImageList*>(BuiltInImages22())
                                          : static_cast<IImageList*>(BuiltInImages32());
    };
    // The kind that was set draws its picture even after its roles were changed.
    const TImgButtonKind kind = FKind;
    if (kind != bkCustom) {
        // Kinds count from bkOK = 1 and pictures from 0, as bkCustom has none.
        choice.index = kind - 1;
        if (FDefaultSize == dsImages18) {
            choice.images = disabled ? BuiltInImages18Disabled() : BuiltInImages18();
            choice.enabledLook = true;
        } else {
            choice.images = largeSet();
            choice.enabledLook = !disabled;
        }
    } else if (FDefaultImages) {
        if (FDefaultSize == dsImages18) {
            choice.images = disabled ? BuiltInImages18Disabled() : BuiltInImages18();
            choice.index = disabled ? FDisabledIndex : FEnabledIndex;
            choice.enabledLook = true;
        } else {
            choice.images = largeSet();
            // One picture serves both states here, so FDisabledIndex plays no part.
            choice.index = FEnabledIndex;
            choice.enabledLook = !disabled;
        }
    } else if (disabled) {
        if (FDisabledImages) {
            choice.images = FDisabledImages;
            choice.index = FDisabledIndex;
            choice.enabledLook = true;
        } else {
            // Without a disabled list the enabled picture is drawn in its disabled look, again
            // without FDisabledIndex.
            choice.images = FEnabledImages;
            choice.index = FEnabledIndex;
            choice.enabledLook = false;
        }
    } else {
        choice.images = FEnabledImages;
        choice.index = FEnabledIndex;
        choice.enabledLook = true;
    }
    return choice;
}

QSize TImgButton::sizeHint() const
{
    return QSize(125, 25);
}

void TImgButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style gets no label, since caption and glyph are placed and drawn below.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int state = !isEnabled() ? 1 : (isDown() ? 2 : 0);
    const TImageChoice choice = CurrentImage();
    // Must come before DrawGlyphAndText, which measures in this font and draws an enabled caption
    // with this pen.
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::ButtonText));
    QRect textBounds;
    DrawGlyphAndText(painter, choice.images, choice.index, textBounds, choice.enabledLook, state, FWordWrap, FSpacing,
                     FMargin, FLayout, text(), QPoint(0, 0), face);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void TImgButton::changeEvent(QEvent* event)
{
    // Font and enabled state are read only while painting, so a repaint is enough to lay out the
    // caption and choose the picture again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange)
        update();
    QPushButton::changeEvent(event);
}

// bkHelp with a help context and bkClose in a surrounding window finish here without using the
// modal result. bkHelp without a context falls through and ends a dialog like any other button
// with a result.
void TImgButton::HandleClick()
{
    const TImgButtonKind kind = FKind;
    if (kind == bkHelp) {
        if (const int context = NearestHelpContext(this)) {
            ApplicationHelpContext(context);
            return;
        }
    } else if (kind == bkClose) {
        if (QWidget* form = window(); form && form != this) {
            form->close();
            return;
        }
    }
    if (FModalResult == mrNone)
        return;
    auto* form = qobject_cast<QDialog*>(window());
    if (!form)
        return;
    // The result is set now and closes the dialog once every click handler ran; a handler
    // that sets the result back to mrNone keeps the dialog open.
    const int result = FModalResult;
    form->setResult(result);
    QMetaObject::invokeMethod(
        form,
        [form, result] {
            // A handler may have closed the dialog already, or changed its result. If bkOK stored
            // mrOk and a handler then set mrNone, the values differ and the dialog stays open.
            if (form->isVisible() && form->result() == result)
                form->done(result);
        },
        Qt::QueuedConnection);
}
