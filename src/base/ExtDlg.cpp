/*
 * Turns a message's settings into a modal window and hands back the answer, and also holds a
 * one-line input dialog. ShowDialog is the centre: it picks a symbol, measures the text, places
 * text, symbol and buttons in pixels, and only then sizes, positions and shows the window. The
 * text, symbol and bevel are painted by the window itself from fields filled beforehand, while
 * buttons and check box are child widgets. The message symbols are one shared image list,
 * available only between StartExtDlgUnit and EndExtDlgUnit.
 */
#include "base/ExtDlg.h"

#include "base/Basics.h"
#include "base/FormatStr.h"
#include "base/ModalForm.h"
#include "base/QlxCtrl.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <memory>

namespace {

// Centres the window on the screen, the main form, its owner or the active form, with the
// fallbacks of CenterFormOn.
void PlaceForm(QWidget& form, TDlgPos position)
{
    switch (position) {
    case TDlgPos::poDefault: return;
    case TDlgPos::poScreenCenter: CenterFormOn(&form, ckScreen); return;
    case TDlgPos::poAppCenter: CenterFormOn(&form, ckMainForm); return;
    case TDlgPos::poParentCenter: CenterFormOn(&form, ckOwner); return;
    case TDlgPos::poActiveCenter: CenterFormOn(&form, ckActiveForm); return;
    }
}

// ShowDialog measures and the window draws with these same flags, so the lines wrap at the same
// places both times. Without accel an ampersand is shown as it is; with it, "&J" becomes an
// underlined J.
int TextFlags(TDlgAlignment alignment, bool accel)
{
    int flags = Qt::TextWordWrap | Qt::AlignTop;
    switch (alignment) {
    case TDlgAlignment::taLeftJustify: flags |= Qt::AlignLeft; break;
    case TDlgAlignment::taRightJustify: flags |= Qt::AlignRight; break;
    case TDlgAlignment::taCenter: flags |= Qt::AlignHCenter; break;
    }
    if (accel)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

// The dialog text: Windows line ends become Qt's; a final line end adds no empty line.
QString DisplayText(QString text)
{
    // The pair has to go first: replacing lone CRs before it would turn each CR LF into two line
    // feeds. "A\r\nB\r\n" becomes "A\nB"; just one final line end is cut, so further empty lines
    // at the end stay.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QStyle::StandardPixmap SystemIcon(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case mtCustom: break;
    }
    // SetUpSymbol handles mtCustom before it asks for a system icon, so this value serves as a
    // fallback.
    return QStyle::SP_CustomBase;
}

// Tells paintEvent which of the window's symbol fields is filled; None also means that no room is
// reserved beside the text.
enum class SymbolKind { None, Picture, ListImage, SystemIcon, Icon };

// The window of one message, built from the dialog's settings.
class TExtDlgWindow : public TModalForm {
public:
    // With CustomizeWindowHint only the listed decorations are requested: a title, but no system
    // menu or close button. The message is therefore meant to be answered by its buttons or by
    // Escape.
    explicit TExtDlgWindow(QWidget* parent)
        : TModalForm(parent,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint
                         | Qt::WindowStaysOnTopHint)
    {
    }

    // ShowDialog fills these fields before the window is shown; painting only reads them. All
    // rectangles are in client coordinates.
    QString text;
    QRect textRect;  // where the text is drawn
    QRect symbolBox; // empty without a symbol
    SymbolKind symbolKind = SymbolKind::None;
    QImage symbolPicture;
    int symbolIndex = -1;
    QIcon symbolIcon;
    int textFlags = 0;
    QFont textFont;
    TBevelSize bevel = TBevelSize::bsNone;
    TBevelShape bevelShape = TBevelShape::bsBox;
    TBevelStyle bevelStyle = TBevelStyle::bsLowered;
    QRect bevelRect;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The bevel is painted first, so that text and symbol lie on top of it.
        if (bevel != TBevelSize::bsNone)
            PaintBevel(painter);
        painter.setFont(textFont);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect, textFlags, text);

        switch (symbolKind) {
        case SymbolKind::None: break;
        case SymbolKind::Picture:
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(symbolBox), symbolPicture, QRectF(symbolPicture.rect()));
            break;
        case SymbolKind::ListImage:
            // The list is fetched at each paint, not kept, because EndExtDlgUnit may have freed
            // it. Without a list the 32 x 32 place stays blank.
            if (IImageList* symbols = ExtDlgSymbols())
                symbols->Draw(painter, symbolBox.left(), symbolBox.top(), symbolIndex, true);
            break;
        case SymbolKind::SystemIcon:
        case SymbolKind::Icon: painter.drawPixmap(symbolBox.topLeft(), symbolIcon.pixmap(symbolBox.size())); break;
        }
    }

private:
    void PaintBevel(QPainter& painter)
    {
        const QColor dark = palette().color(QPalette::Dark);
        const QColor light = palette().color(QPalette::Light);
        // The first colour goes to the top and left edges, the second to the bottom and right.
        // Dark first looks sunken, light first looks raised.
        const QColor first = bevelStyle == TBevelStyle::bsLowered ? dark : light;
        const QColor second = bevelStyle == TBevelStyle::bsLowered ? light : dark;
        const QRect r = bevelRect;
        // Each line shape is a pair of one-pixel lines, the second directly below the first (or to
        // its right in vline), which gives a groove or a ridge.
        auto hline = [&](int y, const QColor& a, const QColor& b) {
            painter.setPen(a);
            painter.drawLine(r.left(), y, r.right(), y);
            painter.setPen(b);
            painter.drawLine(r.left(), y + 1, r.right(), y + 1);
        };
        auto vline = [&](int x, const QColor& a, const QColor& b) {
            painter.setPen(a);
            painter.drawLine(x, r.top(), x, r.bottom());
            painter.setPen(b);
            painter.drawLine(x + 1, r.top(), x + 1, r.bottom());
        };
        switch (bevelShape) {
        case TBevelShape::bsBox:
            painter.setPen(first);
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(second);
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
            break;
        case TBevelShape::bsFrame:
            painter.setPen(first);
            // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and
            // height, hence the reduction by 1. The second outline has the same size, shifted one
            // pixel right and down.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            painter.setPen(second);
            painter.drawRect(r.adjusted(1, 1, 0, 0));
            break;
        case TBevelShape::bsTopLine: hline(r.top(), first, second); break;
        // bottom() is the last row inside the rectangle, so the pair starts one row higher to stay
        // within it. The right line does the same with columns.
        case TBevelShape::bsBottomLine: hline(r.bottom() - 1, first, second); break;
        case TBevelShape::bsLeftLine: vline(r.left(), first, second); break;
        case TBevelShape::bsRightLine: vline(r.right() - 1, first, second); break;
        case TBevelShape::bsSpacer: break;
        }
    }
};

// Gives a reference, so callers can also replace the pointer. It does not own the list; the object
// in SymbolsOwner does, and both have to be changed together.
IImageList*& Symbols()
{
    static IImageList* symbols = nullptr;
    return symbols;
}

std::unique_ptr<QObject>& SymbolsOwner()
{
    static std::unique_ptr<QObject> owner;
    return owner;
}

// The symbol of a message: the own picture or image-list entry of the new style, the custom
// icon, or the system icon of the dialog type. Gives the size of its box (empty without one).
QSize SetUpSymbol(TExtDlgWindow& w, bool newStyle, const QImage& symbol, int symbolIndex, TMsgDlgType type,
                  const QIcon& icon)
{
    QSize box;
    // The order is the precedence: a picture beats a list index, and both beat the dialog type.
    // With the old style both are ignored even when set. mtCustom without an icon leaves the
    // window without a symbol.
    if (newStyle && !symbol.isNull()) {
        w.symbolKind = SymbolKind::Picture;
        w.symbolPicture = symbol;
        box = symbol.size();
    } else if (newStyle && symbolIndex >= 0) {
        w.symbolKind = SymbolKind::ListImage;
        w.symbolIndex = symbolIndex;
        box = QSize(32, 32);
    } else if (type == mtCustom) {
        if (!icon.isNull()) {
            w.symbolKind = SymbolKind::Icon;
            w.symbolIcon = icon;
            const QList<QSize> sizes = icon.availableSizes();
            // An icon that reports no sizes, as scalable ones may, gets 32 x 32.
            box = sizes.isEmpty() ? QSize(32, 32) : sizes.first();
        }
    } else {
        w.symbolKind = SymbolKind::SystemIcon;
        w.symbolIcon = w.style()->standardIcon(SystemIcon(type), nullptr, &w);
        const int size = w.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &w);
        box = QSize(size, size);
    }
    return box;
}

// Vertical placement. The text is drawn from the top of its rectangle; the button line follows
// the rectangle's measured bottom. Places the text rectangle and the symbol box; gives the line.
int PlaceTextAndSymbol(QRect& textRect, bool hasBox, QSize box, QRect& symbolBox)
{
    int buttonLine = 0;
    // A symbol taller than the text sets the height, and the text is centred on it. With a symbol
    // 48 high and text 16 high, the symbol starts at 8, the text at 8 + 24 - 8 = 24, and the
    // button line is 64.
    if (hasBox && box.height() > textRect.height()) {
        symbolBox = QRect(QPoint(10, 8), box);
        textRect.moveTop(symbolBox.top() + box.height() / 2 - textRect.height() / 2);
        buttonLine = symbolBox.top() + box.height() + 8;
    } else {
        buttonLine = textRect.height() + 12;
        textRect.moveTop(10);
        if (hasBox)
            symbolBox = QRect(QPoint(10, (textRect.height() - 10) / 2 - box.height() / 2 + 10), box);
    }
    // The text begins 10 pixels right of the symbol, or at the left margin of 10. A symbol 32 wide
    // puts it at 52.
    textRect.moveLeft(hasBox ? symbolBox.left() + symbolBox.width() + 10 : 10);
    return buttonLine;
}

// The buttons side by side below the button line, the default one focused; gives the right
// edge of the row with its margin.
int PlaceButtonRow(const std::vector<IImgButton*>& buttons, int defaultButton, TBtnSize size, int minWidth,
                   int buttonLine, const QFont& btnFont)
{
    int maxWidth = 0;
    // Buttons are at least 29 high; one taller image raises the whole row.
    int maxHeight = 29;
    int x = 15;
    int position = 0;
    const QFontMetrics btnMetrics(btnFont);
    std::vector<int> widths;
    for (IImgButton* button : buttons) {
        ++position;
        QPushButton* widget = button->Button();
        // Positions are 1-based over the whole row, standard buttons first. A default beyond the
        // row's end leaves every button without the default mark and the focus.
        const bool isDefault = position == defaultButton;
        button->SetDefault(isDefault);
        if (isDefault)
            widget->setFocus();
        const int imageWidth = button->GetImageWidth();
        const int height = std::max(button->GetImageHeight(), maxHeight);
        const int imagePart = imageWidth > 0 ? imageWidth + 8 : 4;
        int width = 0;
        if (size == TBtnSize::bsDefaultSize) {
            width = std::max(75, minWidth);
        } else {
            // Needed width: caption, image part, spacing and 8. A caption of 40 with an image of
            // 18 and spacing 4 gives 40 + 26 + 4 + 8 = 78.
            width = btnMetrics.horizontalAdvance(widget->text()) + imagePart + button->Spacing() + 8;
            if (size == TBtnSize::bsSameSize && width < maxWidth)
                width = std::max(maxWidth, minWidth);
        }
        maxWidth = std::max(maxWidth, width);
        maxHeight = std::max(maxHeight, height);
        widths.push_back(width);
        // This geometry is provisional: a later button can still raise the common width or height,
        // so the last loop sets it again.
        widget->setGeometry(x, buttonLine + 6, width, height);
        x += width + 6;
    }
    // The common width is known only after all buttons were measured, so the earlier ones are
    // widened here to the widest, or to minWidth if that is larger.
    if (size == TBtnSize::bsSameSize) {
        const int width = std::max(maxWidth, minWidth);
        x = 15;
        for (size_t i = 0; i < buttons.size(); ++i) {
            widths[i] = width;
            x += width + 6;
        }
    }
    x = 15;
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->Button()->setGeometry(x, buttonLine + 6, widths[i], maxHeight);
        x += widths[i] + 6;
    }

    // Removes the gap after the last button and adds the right margin. Two buttons 80 wide end at
    // x = 187, which gives 196.
    return x - 6 + 15;
}

} // namespace

QString DialogTypeCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Warnung!");
    case mtError: return QStringLiteral("Fehler!");
    case mtInformation: return QStringLiteral("Hinweis:");
    case mtConfirmation: return QStringLiteral("Bestätigung:");
    case mtCustom: break;
    }
    // Custom messages without a title of their own get this caption.
    return QStringLiteral("Information:");
}

// Values outside the enumeration end as bkCustom.
TImgButtonKind StdButtonKind(TBtnSystem button)
{
    switch (button) {
    case mbYes: return bkYes;
    case mbNo: return bkNo;
    case mbOK: return bkOK;
    case mbCancel: return bkCancel;
    case mbAbort: return bkAbort;
    case mbRetry: return bkRetry;
    case mbIgnore: return bkIgnore;
    case mbAll: return bkAll;
    }
    return bkCustom;
}

// The owner is passed on as QObject parent too, so it deletes a dialog that still exists when the
// owner goes. A dialog on the stack has to end before its owner.
TExtDialog::TExtDialog(QWidget* owner) : QObject(owner), FOwner(owner)
{
}

TExtDialog::~TExtDialog() = default;

// Read anew at each call, so a later change of the owner's font reaches the next message. Without
// an owner the application's font is used.
QFont TExtDialog::OwnerFont() const
{
    return FOwner ? FOwner->font() : QApplication::font();
}

QFont TExtDialog::Font() const
{
    return FParentFont ? OwnerFont() : FFont;
}

// Setting a font also ends following the owner. SetParentFont(true) resumes that and keeps this
// font stored, unused.
void TExtDialog::SetFont(const QFont& font)
{
    FFont = font;
    FParentFont = false;
}

QFont TExtDialog::BtnFont() const
{
    return FBtnParentFont ? OwnerFont() : FBtnFont;
}

void TExtDialog::SetBtnFont(const QFont& font)
{
    FBtnFont = font;
    FBtnParentFont = false;
}

// The help button that ShowDialog may append is not counted.
int TExtDialog::ButtonCount() const
{
    return FBtnSystem.Count() + int(FDlgButtons.size());
}

// With two buttons, 5 becomes 2 and 0 becomes 1. During loading the buttons may still be to come,
// so only the lower bound is applied then.
void TExtDialog::SetBtnDefault(int value)
{
    if (value <= 0)
        value = 1;
    if (!FLoading && value > ButtonCount())
        value = std::max(ButtonCount(), 1);
    FBtnDefault = value;
}

// Own buttons have to be added before the set is emptied; otherwise the empty set turns into OK
// here and that button stays in front of them.
void TExtDialog::SetBtnSystem(TBtnSystemSet buttons)
{
    FBtnSystem = buttons;
    if (buttons.Empty() && FDlgButtons.empty() && !FLoading) {
        FBtnSystem = TBtnSystemSet{mbOK};
        if (FBtnDefault > ButtonCount())
            FBtnDefault = ButtonCount();
    }
}

// The text is not formatted here, so percent signs in the lines appear as written.
int TExtDialog::Execute()
{
    QString text;
    for (const QString& line : std::as_const(FInfo))
        text += line + QStringLiteral("\r\n");
    return ShowDialog(text);
}

// The lines are joined before formatting, so one argument list serves the placeholders of all
// lines.
int TExtDialog::ExecuteFmt(const QVariantList& args)
{
    QString text;
    for (const QString& line : std::as_const(FInfo))
        text += line + QStringLiteral("\r\n");
    return ShowDialog(FormatStr(text, args));
}

// The order of the steps matters: the symbol and text sizes give the button line, the button row
// gives the width, and only then are the final rectangles known. The window lives just for this
// call.
int TExtDialog::ShowDialog(const QString& message)
{
    // The owner's form is the window's parent, so that it is centred on it and stays above it.
    auto window = std::make_unique<TExtDlgWindow>(FOwner ? FOwner->window() : nullptr);
    TExtDlgWindow& w = *window;
    w.setWindowTitle(FTitle.isEmpty() ? DialogTypeCaption(FDialogType) : FTitle);
    const QFont font = Font();
    w.setFont(font);
    w.textFont = font;
    w.text = DisplayText(message);
    // The text is painted and not held in a label, so this is how screen readers get at it.
    w.setAccessibleDescription(w.text);
    w.textFlags = TextFlags(FAlignment, FShowAccelChar);
    ::SetHelpContext(&w, FHelpContext);

    const QSize box = SetUpSymbol(w, FNewStyle, FSymbol, FSymbolIndex, FDialogType, FIcon);
    const bool hasBox = w.symbolKind != SymbolKind::None;

    // The text, measured word-wrapped in half the screen's width.
    const QFontMetrics metrics(font);
    const QRect measured = metrics.boundingRect(QRect(0, 0, RectWidth(ScreenRect()) / 2, 0), w.textFlags, w.text);
    QRect textRect(0, 0, w.text.isEmpty() ? 0 : measured.width(), w.text.isEmpty() ? 0 : measured.height());
    // Kept before the check box enlarges the rectangle; the painted text later gets just this
    // height.
    const int textHeight = textRect.height();

    QCheckBox* checkBox = nullptr;
    if (!FCheckBoxCaption.isEmpty()) {
        checkBox = new QCheckBox(FCheckBoxCaption, &w);
        checkBox->setFont(font);
        checkBox->setChecked(FCheckBoxChecked);
        checkBox->resize(metrics.horizontalAdvance(FCheckBoxCaption) + 19, checkBox->sizeHint().height());
        textRect.setWidth(std::max(textRect.width(), checkBox->width()));
        // The rectangle now stands for text and check box together: text 40 high and a box 17 high
        // make 65, with 8 pixels shared as gaps above and below the box.
        textRect.setHeight(textRect.height() + 8 + checkBox->height());
    }

    int contentHeight = textRect.height() + 10;
    if (hasBox)
        contentHeight = std::max(contentHeight, box.height() + 16);

    QRect symbolBox;
    const int buttonLine = PlaceTextAndSymbol(textRect, hasBox, box, symbolBox);
    if (checkBox) {
        // Leaves 4 of those 8 pixels below the check box. With the rectangle at 10 and 65 high,
        // the box spans 54 to 71, 4 below the text.
        const int bottom = textRect.top() + textRect.height() - 4;
        checkBox->move(textRect.left() + (textRect.width() - checkBox->width()) / 2, bottom - checkBox->height());
    }

    // Buttons.
    std::vector<IImgButton*> buttons;
    const QFont btnFont = BtnFont();
    const TBtnDefaultSize imageSize = FNewStyle ? dsImages22 : dsImages18;
    // The buttons are created for the window; the vector only borrows them, in display order, for
    // the layout below.
    auto newButton = [&]() -> IImgButton* {
        IImgButton* button = CreateImgButton(&w);
        button->Button()->setFont(btnFont);
        button->SetDefaultSize(imageSize);
        buttons.push_back(button);
        return button;
    };
    // CreateImgButton is a replaceable factory; while it is not set, the window is built without
    // buttons.
    if (CreateImgButton) {
        for (TBtnSystem b : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll}) {
            if (!FBtnSystem.Has(b))
                continue;
            IImgButton* button = newButton();
            button->SetKind(StdButtonKind(b));
            // Escape can press one button only; with both shown it belongs to Cancel, not to No.
            if (b == mbNo && FBtnSystem.Has(mbCancel))
                button->SetCancel(false);
        }
        // Counts the own buttons alone: the first answers 1 even when standard buttons stand
        // before it.
        int position = 0;
        for (const TExtDlgButton& item : FDlgButtons) {
            ++position;
            IImgButton* button = newButton();
            button->SetKind(item.Kind);
            if (item.Kind == bkCustom) {
                button->Button()->setText(item.Caption);
                button->SetDefaultImages(item.DefaultImages);
                button->SetEnabledImages(FEnabledImages);
                button->SetDisabledImages(FDisabledImages);
                button->SetEnabledIndex(item.EnabledIndex);
                button->SetDisabledIndex(item.DisabledIndex);
            }
            // The answer comes from the item first, then from what the button's kind already set,
            // and only then from the position. SetKind therefore has to run before this.
            if (item.ModalResult != mrNone) {
                button->SetModalResult(item.ModalResult);
                if (item.ModalResult == mrCancel)
                    button->SetCancel(true);
            } else if (button->ModalResult() == mrNone) {
                button->SetModalResult(position);
            }
        }
        // Reached when both button lists are empty, for instance after SetBtnSystem with an empty
        // set during loading.
        if (buttons.empty())
            newButton()->SetKind(bkOK);
        // A message with OK alone closes with it on Escape, as the system's message box does.
        if (buttons.size() == 1 && buttons.front()->Kind() == bkOK && !buttons.front()->Cancel())
            buttons.front()->SetCancel(true);
        if (FHelpContext != 0) {
            IImgButton* button = newButton();
            // Opens the help of the window's context, which is the dialog's.
            button->SetKind(bkHelp);
            // Help is no answer to the message, so it carries no result. It is added after the
            // check for a lone OK, which would otherwise see two buttons.
            button->SetModalResult(mrNone);
        }
    }

    const int right = PlaceButtonRow(buttons, FBtnDefault, FBtnSize, FBtnMinWidth, buttonLine, btnFont);
    // Short text is widened to the button row, so that right and centred alignment refer to the
    // whole window. With a row edge of 196, text at 10 to 110 is extended to 186. The 1 is needed
    // because right() names the last column inside.
    if (textRect.right() + 1 < right - 10)
        textRect.setRight(right - 10 - 1);
    const int textRight = textRect.left() + textRect.width();
    const int clientWidth = std::max(textRight + 10, right);
    // Text 40 high without a symbol gives 50 + 41 = 91; its buttons, 29 high, span 58 to 87.
    const int clientHeight = std::max(55, contentHeight + 41);
    if (textRight > right) {
        // Centres the row under wider text: a text edge at 400 makes the window 410 wide, and a
        // row edge of 196 moves the buttons by 107.
        const int shift = (clientWidth - right) / 2;
        for (IImgButton* button : buttons)
            button->Button()->move(button->Button()->pos() + QPoint(shift, 0));
    }

    w.bevel = FBevel;
    w.bevelShape = FBevelShape;
    w.bevelStyle = FBevelStyle;
    // bsAll encloses symbol and text; without a symbol it falls back to the text alone. Both
    // frames end just above the button line.
    if (FBevel != TBevelSize::bsNone) {
        if (hasBox && FBevel == TBevelSize::bsAll)
            w.bevelRect = QRect(5, 5, clientWidth - 10, buttonLine - 5);
        else
            w.bevelRect = QRect(QPoint(textRect.left() - 5, textRect.top() - 5), QPoint(textRight + 4, buttonLine - 1));
    }
    w.textRect = QRect(textRect.left(), textRect.top(), textRect.width(), textHeight);
    w.symbolBox = symbolBox;
    // The size must be final before PlaceForm, since centring depends on it.
    w.setFixedSize(clientWidth, clientHeight);
    PlaceForm(w, FPosition);

    // Show.
    std::unique_ptr<QTimer> autoClose;
    if (FAutoCloseTime > 0) {
        autoClose = std::make_unique<QTimer>();
        autoClose->setSingleShot(true);
        // The timer is started before the modal call, whose event loop delivers the timeout. The
        // visibility test keeps a late timeout from closing a window that is already gone from the
        // screen.
        QObject::connect(autoClose.get(), &QTimer::timeout, &w, [&w] {
            if (w.isVisible())
                w.done(mrCancel);
        });
        autoClose->start(FAutoCloseTime * 1000);
    }
    if (FModulSound || FSound)
        QApplication::beep();
    const int result = ShowModalForm(w);
    // Taken over whatever the answer was, cancelling included, and before the window and its check
    // box are destroyed.
    if (checkBox)
        FCheckBoxChecked = checkBox->isChecked();
    return result;
}

bool ExtInputQuery(const QString& caption, const QString& prompt, QString& value, int maxLength, int minWidth)
{
    return ExtInputQueryEx(caption, prompt, value, maxLength, minWidth, false);
}

bool ExtInputQueryEx(const QString& caption, const QString& prompt, QString& value, int maxLength, int minWidth,
                     bool yesNo)
{
    QWidget* owner = ActiveForm();
    TModalForm form(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    form.setWindowTitle(caption);
    // The active form's font; the application's when no form is active.
    form.setFont(owner ? owner->font() : QApplication::font());
    const QFontMetrics metrics(form.font());

    int promptWidth = 0;
    QString shownPrompt = prompt;
    if (prompt.contains(QLatin1Char('\r'))) {
        shownPrompt = DisplayText(prompt);
        // A prompt of several lines needs the width of its longest line; the very wide rectangle
        // keeps the measuring from limiting it.
        promptWidth = metrics.boundingRect(QRect(0, 0, 100000, 0), Qt::AlignLeft, shownPrompt).width();
    } else {
        promptWidth = metrics.horizontalAdvance(prompt);
    }
    // The minimum of 232 leaves room for the two buttons, 110 + 8 + 110 = 228. A caption of 100
    // and a prompt of 300 give max(232, 170, 320) = 320, with the buttons at 46 and 164.
    const int clientWidth = std::max({minWidth, 232, metrics.horizontalAdvance(caption) + 70, promptWidth + 20});

    auto* label = new QLabel(shownPrompt, &form);
    label->setObjectName(QStringLiteral("Prompt"));
    label->setWordWrap(true);
    // Keeps markup characters in a prompt from being read as rich text. Format and word wrap are
    // set before the height is asked for, because it depends on them.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(8, 8, clientWidth - 16, label->heightForWidth(clientWidth - 16));

    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("Edit"));
    edit->setFont(QFont(QStringLiteral("Arial"), 10));
    // Zero keeps the line edit's own limit. A limit also cuts a longer initial value.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setText(value);
    edit->selectAll();
    edit->setGeometry(8, label->geometry().bottom() + 1 + 8, clientWidth - 16, edit->sizeHint().height());

    const int buttonTop = edit->geometry().bottom() + 1 + 8;
    QPushButton* okButton = nullptr;
    if (CreateImgButton) {
        IImgButton* first = CreateImgButton(&form);
        first->SetKind(yesNo ? bkYes : bkOK);
        // Yes answers mrOk as well, so the one test at the end covers both button pairs.
        first->SetModalResult(mrOk);
        IImgButton* second = CreateImgButton(&form);
        second->SetKind(yesNo ? bkNo : bkCancel);
        okButton = first->Button();
        okButton->setGeometry((clientWidth - 228) / 2, buttonTop, 110, 30);
        second->Button()->setGeometry((clientWidth - 228) / 2 + 118, buttonTop, 110, 30);
    } else {
        okButton = new QPushButton(QStringLiteral("OK"), &form);
        okButton->setGeometry((clientWidth - 228) / 2, buttonTop, 110, 30);
        // The plain button has no modal result of its own, so its click has to close the form.
        QObject::connect(okButton, &QPushButton::clicked, &form, [&form] { form.done(mrOk); });
    }
    okButton->setObjectName(QStringLiteral("OK"));
    auto checkOk = [edit, okButton] { okButton->setEnabled(!edit->text().trimmed().isEmpty()); };
    // The initial text was set before the connection exists, so its state has to be checked once
    // by hand.
    checkOk();
    QObject::connect(edit, &QLineEdit::textChanged, okButton, checkOk);
    edit->setFocus();

    form.setFixedSize(clientWidth, buttonTop + 30 + 8);
    CenterFormOn(&form, ckOwner);

    // Any other result, such as No or Escape, leaves the caller's value untouched.
    if (ShowModalForm(form) != mrOk)
        return false;
    value = edit->text();
    return true;
}

namespace {

bool ExtDlgStarted = false;

} // namespace

IImageList* ExtDlgSymbols()
{
    // Drawn on first use: a start that shows no message does without them.
    if (ExtDlgStarted && !Symbols() && CreateResourceImageList) {
        // The owner has to exist before the list that is created for it. If no factory is set, the
        // result stays null and a later call tries again.
        SymbolsOwner() = std::make_unique<QObject>();
        Symbols() = CreateResourceImageList(SymbolsOwner().get(), 32, 32, QStringLiteral("EXTDLGICON"), 42);
    }
    return Symbols();
}

void StartExtDlgUnit()
{
    ExtDlgStarted = true;
}

void EndExtDlgUnit()
{
    // Clearing the flag first keeps ExtDlgSymbols from drawing the list anew. The pointer is
    // cleared before its owner goes, so it never refers to a freed list; pointers handed out
    // earlier become invalid.
    ExtDlgStarted = false;
    Symbols() = nullptr;
    SymbolsOwner().reset();
}

int ExtMessage(QWidget* owner, const QString& title, TMsgDlgType type, const QStringList& lines, TBtnSystemSet buttons,
               const QVariantList& args, const QStringList& ownButtons)
{
    TExtDialog dialog(owner);
    dialog.SetTitle(title);
    dialog.SetDialogType(type);
    dialog.SetInfo(lines);
    // Added before SetBtnSystem, so that the empty set below is not replaced by OK. Captions "A"
    // and "B" answer 1 and 2.
    for (const QString& caption : ownButtons)
        dialog.AddDlgButton({caption});
    dialog.SetBtnSystem(ownButtons.isEmpty() ? buttons : TBtnSystemSet());
    // Without arguments the lines are shown unformatted, so a text such as "50 %" needs no
    // escaping.
    return args.isEmpty() ? dialog.Execute() : dialog.ExecuteFmt(args);
}
