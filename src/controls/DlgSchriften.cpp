/*
 * Runs a modal dialog for choosing a font: name, size, colour and style, with samples of the
 * styles and a preview. One form is kept and reused; Run loads the caller's font into the
 * controls, shows the form and writes the choice back only when it was accepted. Choosing a name
 * goes through SelectFontName, which finds the available styles; other changes go through
 * UpdatePreviewState, which decides what the preview says, and then LayOutPreview, which measures
 * it, so that order matters. FLoading mutes handlers while code sets controls, and FFamily exists
 * only during a run.
 */
#include "controls/DlgSchriften.h"

#include "base/QlxCtrl.h"
#include "controls/ClassicPaint.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/DlgColors.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/PaintBox.h"
#include "controls/PromptEdit.h"
#include "controls/ZanColorBox.h"
#include "drawing/GPFontInfo.h"
#include "drawing/GdiPStuff.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpStringFormat.h"
#include "platform/resources/Resources.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <map>

namespace {

// Owns the form between calls, so the chosen class filter survives from one run to the next.
// FreeInstance has to be called while the QApplication still exists, because a widget must not
// outlive it.
std::unique_ptr<TDlgSchriften> KeptForm;

// The controls stand at fixed pixel positions made for this size: the button row, for example,
// ends at 576 + 28 = 604 of 609.
constexpr int ClientWidth = 580;
constexpr int ClientHeight = 609;
constexpr int SampleSize = 6; // points of the style samples
// The size of a name drawn in its own font; the plain repetition in brackets uses the smaller one
// below.
constexpr int ItemNameSize = 5;
constexpr int ItemPlainNameSize = 4;

// Shown whenever the preview field is empty, so the preview has text to measure and draw.
const QString DefaultPreviewSentence =
    QStringLiteral("Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich.");

// Builds a text from Windows-1252 codes. Each code must fit into a byte; the conversion is needed
// because the codes 128 to 159 differ from the Unicode numbers.
QString Cp1252Line(std::initializer_list<int> codes)
{
    QString line;
    for (const int code : codes)
        line += QChar(char16_t(CodePage::Cp1252ToUnicode(std::uint8_t(code))));
    return line;
}

// A drawing context for measuring outside of painting: millimetres at the screen's resolution.
struct TMeasureCanvas {
    // The order of these members counts: the painter needs the image and the graphics need the
    // painter. Destruction runs in reverse, so the painter is gone before the image it paints on.
    QImage Image{1, 1, QImage::Format_ARGB32_Premultiplied};
    QPainter Painter{&Image};
    std::unique_ptr<TMyGraphics> Graphics = TMyGraphics::CreateCanvas(&Painter, false, false);
};

TGPRectF ToRectF(const QRect& r)
{
    return TGPRectF{float(r.x()), float(r.y()), float(r.width()), float(r.height())};
}

// The format of the name list: no wrapping, near, centred vertically, ellipsis.
std::unique_ptr<TGPStringFormat> NameListFormat()
{
    auto format = std::make_unique<TGPStringFormat>(StringFormatFlags::NoWrap);
    format->SetAlignment(TStringAlignment::Near);
    format->SetLineAlignment(TStringAlignment::Center);
    format->SetTrimming(TStringTrimming::EllipsisCharacter);
    return format;
}

} // namespace

// Serves both the class boxes and the name list, so a class has the same picture in both. Class 0
// and unknown numbers share the default.
QString FamilyClassPictureName(int familyClass)
{
    switch (familyClass) {
    case 1: return QStringLiteral("BM_FONT_ROMAN");
    case 2: return QStringLiteral("BM_FONT_SWISS");
    case 3: return QStringLiteral("BM_FONT_MODERN");
    case 4: return QStringLiteral("BM_FONT_SCRIPT");
    case 5: return QStringLiteral("BM_FONT_DECORATIVE");
    case 6: return QStringLiteral("BM_FONT_SYMBOL");
    default: return QStringLiteral("BM_FONT_DONTCARE");
    }
}

QString FontSampleText()
{
    const QStringList lines = {
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXZY"),
        QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
        QStringLiteral("AÖÜ äöüß 0123456789"),
        Cp1252Line({64, 128, 176, 33,  34, 167, 36,  37, 38, 47, 40, 41,  61, 63, 96, 94, 123, 125,
                    91, 93,  92,  180, 42, 43,  126, 39, 35, 60, 62, 124, 44, 46, 59, 58, 45,  95}),
        Cp1252Line({161, 191, 162, 163, 164, 165, 166, 169, 174, 153, 187,
                    171, 177, 215, 247, 185, 178, 179, 188, 189, 137, 190}),
        QStringLiteral("ÀÁÂÃÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕØÙÚÛÝŸŒÞŠ"),
        QStringLiteral("àáâãåæçèéêëìíîïðñòóôõøùúûýÿœþš"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

// Looks only at the bits for bold (1) and italic (2): style 13, which is 8 + 4 + 1, gives 13 & 3 =
// 1 and so "Fett".
QString StyleCaption(int style)
{
    switch (style & 3) {
    case 1: return QStringLiteral("Fett");
    case 2: return QStringLiteral("Kursiv");
    case 3: return QStringLiteral("Fett kursiv");
    default: return QStringLiteral("Normal");
    }
}

QString StyleMissingText(int style)
{
    return QStringLiteral("Der Schriftschnitt \"") + StyleCaption(style)
        + QStringLiteral("\" ist bei dieser Schrift nicht verfügbar!\r\nWählen Sie einen anderen Schriftschnitt aus.");
}

// --- the form ------------------------------------------------------------------------------------

TDlgSchriften::TDlgSchriften(QWidget* parent) : TModalForm(parent)
{
    QFont font(QStringLiteral("Arial"));
    // A size in pixels, not points, keeps the captions matched to the fixed pixel layout.
    font.setPixelSize(12);
    setFont(font);
    // The same help topic as the one opened by the help button in BuildControls; change both
    // together.
    SetHelpContext(this, 249);
    setFixedSize(ClientWidth, ClientHeight);
    BuildControls();
}

TDlgSchriften::~TDlgSchriften() = default;

// Creates the form on first use and after FreeInstance; otherwise the existing one comes back with
// the state of its last run.
TDlgSchriften& TDlgSchriften::Instance()
{
    if (!KeptForm)
        KeptForm = std::make_unique<TDlgSchriften>();
    return *KeptForm;
}

// Must not be called while Run is active, as Run still reads the controls after the modal loop.
// Without a form it does nothing.
void TDlgSchriften::FreeInstance()
{
    KeptForm.reset();
}

bool TDlgSchriften::Execute(const QString& Caption, TGPFontInfo& Font, const QString& PreviewText)
{
    return Instance().Run(Caption, Font, PreviewText);
}

// Called once, by the constructor. Several handlers reach controls that are created further down,
// so none of them may fire before this method is through.
void TDlgSchriften::BuildControls()
{
    FGBFontFamilies = new QGroupBox(QStringLiteral("Schriftklassen in Aufklappliste \"Schriftart\":"), this);
    FGBFontFamilies->setGeometry(8, 6, 290, 200);
    struct TClassBox {
        int familyClass;
        const char* caption;
    };
    // The order here is only the order on screen. FClassBoxes is indexed by the class number, so
    // the first box shown is stored at index 2.
    static const TClassBox boxes[] = {
        {2, "ohne Serifen (Sans-serif / Swiss)"},
        {1, "mit Serifen (Serif / Roman)"},
        {3, "dicktengleich (Monospace / Modern)"},
        {4, "schreibschriftartig (Cursive / Script)"},
        {5, "ungewöhnlich (Fantasy / Decorative)"},
        {6, "Symbolschriftarten"},
        {0, "Ohne Angabe"},
    };
    int y = 20;
    for (const TClassBox& b : boxes) {
        auto* box = new TMyCheckBox(QString::fromUtf8(b.caption), FGBFontFamilies);
        box->setGeometry(10, y, 272, 20);
        const QImage picture = ResourceImage(FamilyClassPictureName(b.familyClass));
        if (!picture.isNull())
            box->setIcon(QIcon(QPixmap::fromImage(picture)));
        const int familyClass = b.familyClass;
        connect(box, &TMyCheckBox::OnClick, this, [this, familyClass] { ClassBoxClicked(familyClass); });
        FClassBoxes[size_t(b.familyClass)] = box;
        y += 21;
    }
    // After seven boxes y is 20 + 7 * 21 = 167, so the button covers 171 to 195 and still fits
    // into the group box of height 200.
    FBtnAllFamilies = new TImgButton(FGBFontFamilies);
    FBtnAllFamilies->setText(QStringLiteral("Alle Schriftklassen anzeigen"));
    FBtnAllFamilies->setGeometry(10, y + 4, 272, 24);
    connect(FBtnAllFamilies, &QPushButton::clicked, this, [this] { AllFamiliesClicked(); });

    auto* nameLabel = new QLabel(QStringLiteral("Schriftart:"), this);
    nameLabel->setGeometry(310, 10, 260, 16);
    FCBFontname = new TDataComboBox(this);
    FCBFontname->SetStyle(csOwnerDrawVariable);
    FCBFontname->SetItemHeight(24);
    FCBFontname->setGeometry(310, 28, 262, 30);
    FCBFontname->setMaxVisibleItems(16);
    FCBFontname->OnDrawItem = [this](QObject*, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) {
        if (state & odSelected)
            canvas.fillRect(rect, QColorOf(clHighlight));
        // The pen hands the text colour on: DrawFontNameItem reads it back from the canvas.
        canvas.setPen(QColorOf(state & odSelected ? clHighlightText : clWindowText));
        DrawNameItem(canvas, index, rect);
    };
    connect(FCBFontname, &TMyComboBox::OnSelect, this, [this] { SelectFontName(FCBFontname->Text()); });

    auto* sizeLabel = new QLabel(QStringLiteral("Größe in Pt:"), this);
    sizeLabel->setGeometry(310, 72, 90, 20);
    FFIFontSize = new TFloatInput(this);
    FFIFontSize->setGeometry(400, 70, 70, 22);
    FFIFontSize->SetMin(4.0);
    FFIFontSize->SetMax(150.0);
    FFIFontSize->SetIncrement(1.0);
    FFIFontSize->SetPrecision(1);
    FFIFontSize->SetAutoRange(true);
    // Set before the handler is connected, because the handler reads radios and preview controls
    // that do not exist yet at this point.
    FFIFontSize->SetValue(10.0);
    // FLoading is not tested here. If Run triggers this while setting the size, LayOutPreview
    // returns at once, as no family is loaded then, and Run refreshes the preview itself later.
    connect(FFIFontSize, &TCustomInput::OnChangeValue, this, [this] {
        UpdatePreviewState();
        LayOutPreview();
    });

    auto* colorLabel = new QLabel(QStringLiteral("Farbe:"), this);
    colorLabel->setGeometry(310, 104, 90, 20);
    FCBFontColor = new TZanColorBox(this);
    FCBFontColor->setGeometry(400, 100, 172, 28);
    // Colour and opacity go in and out by reference. A cancelled colour dialog gives false, so no
    // change is reported. The preview needs no refresh, since it is not drawn in the chosen
    // colour.
    FCBFontColor->OnBtnClick = [](QObject*, TColor& color, std::uint8_t& alpha, bool& changed) {
        changed = TDlgColors::ExecuteAlpha(color, alpha);
    };

    // Indexed by style bits, not by position on screen.
    static const char* const radioCaptions[4] = {"Normal:", "Fett:", "Kursiv:", "Fett Kursiv:"};
    // Style bits 0 (normal), 2 (italic), 1 (bold), 3 (bold italic) in reading order.
    static const int order[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const int style = order[i];
        // Two columns and two rows: i = 1 (italic) stands at 294, 214 and i = 2 (bold) at 8, 342.
        // The lower samples end at 342 + 22 + 100 = 464, just above the preview.
        const int left = 8 + (i % 2) * 286, top = 214 + (i / 2) * 128;
        auto* radio = new TMyRadioButton(QString::fromLatin1(radioCaptions[style]), this);
        radio->setGeometry(left, top, 278, 20);
        connect(radio, &TMyRadioButton::OnClick, this, [this] {
            // Run selects a radio before the new font is loaded; reacting then would work on the
            // state of the previous font.
            if (FLoading)
                return;
            UpdatePreviewState();
            LayOutPreview();
        });
        auto* scroller = new QScrollArea(this);
        scroller->setGeometry(left, top + 22, 278, 100);
        // The sample keeps the size that SelectFontName measured, and scroll bars appear when it
        // is larger than the view.
        scroller->setWidgetResizable(false);
        auto* sample = new TPaintBox;
        sample->OnPaint = [this, style](QPainter& canvas) { PaintSample(canvas, style); };
        // The scroll area takes ownership of the sample, which was created without a parent.
        scroller->setWidget(sample);
        FRadios[size_t(style)] = radio;
        FSamples[size_t(style)] = sample;
        FSampleScrollers[size_t(style)] = scroller;
    }

    auto* previewLabel = new QLabel(QStringLiteral("Vorschau:   "), this);
    previewLabel->setGeometry(8, 472, 80, 20);
    FPEVorschau = new TPromptEdit(this);
    FPEVorschau->SetPrompt(QStringLiteral("Geben Sie hier einen anderen Text für die Vorschau ein"));
    FPEVorschau->setGeometry(90, 470, 482, 22);
    connect(FPEVorschau, &TPromptEdit::OnChange, this, [this] {
        if (FLoading)
            return;
        UpdatePreviewState();
        LayOutPreview();
    });
    FPreviewScroller = new QScrollArea(this);
    FPreviewScroller->setGeometry(8, 496, 564, 72);
    FPreviewScroller->setWidgetResizable(false);
    FPBVorschau = new TPaintBox;
    FPBVorschau->OnPaint = [this](QPainter& canvas) { PaintPreview(canvas); };
    FPreviewScroller->setWidget(FPBVorschau);

    // Never visible: they carry the underline and strike-out bits through the dialog.
    FCBUnderline = new TMyCheckBox(QStringLiteral("Unterstrichen"), this);
    FCBStrikeOut = new TMyCheckBox(QStringLiteral("Durchgestrichen"), this);
    FCBUnderline->hide();
    FCBStrikeOut->hide();
    for (TMyCheckBox* box : {FCBUnderline, FCBStrikeOut})
        connect(box, &TMyCheckBox::OnClick, this, [this] {
            if (FLoading)
                return;
            UpdatePreviewState();
            LayOutPreview();
        });

    FBtnOK = new TImgButton(this);
    FBtnOK->SetKind(bkOK);
    FBtnOK->setText(QStringLiteral("Übernehmen"));
    // Run accepts the choice on mrYes alone, so this value and the comparison there belong
    // together. It is set after the kind so that it holds whatever the kind presets.
    FBtnOK->SetModalResult(mrYes);
    FBtnOK->setGeometry(158, 576, 130, 28);
    FBtnCancel = new TImgButton(this);
    FBtnCancel->SetKind(bkCancel);
    FBtnCancel->setText(QStringLiteral("Verwerfen"));
    FBtnCancel->SetModalResult(mrNo);
    FBtnCancel->setGeometry(296, 576, 130, 28);
    FBtnHelp = new TImgButton(this);
    FBtnHelp->SetKind(bkHelp);
    FBtnHelp->setText(QStringLiteral("Hilfe"));
    FBtnHelp->SetModalResult(mrNone);
    FBtnHelp->setGeometry(442, 576, 130, 28);
    connect(FBtnHelp, &QPushButton::clicked, this, [] { ApplicationHelpContext(249); });
}

QAbstractButton* TDlgSchriften::AllFamiliesButton() const
{
    return FBtnAllFamilies;
}

// Refers to the font name selected last; numbers outside 0 to 3 give false instead of reaching the
// array.
bool TDlgSchriften::StyleAvailable(int style) const
{
    return style >= 0 && style < 4 && FAvailable[size_t(style)];
}

// The index of a radio is also its style: 1 bold, 2 italic, 3 both. The answer can be a style the
// font lacks, because SelectFontName disables a radio without unchecking it. Without a checked
// radio it is 0.
int TDlgSchriften::SelectedStyle() const
{
    for (int style = 0; style < 4; ++style)
        if (FRadios[size_t(style)]->isChecked())
            return style;
    return 0;
}

// Returns true and changes Font only when the form ends with mrYes; otherwise Font stays as it
// was.
bool TDlgSchriften::Run(const QString& Caption, TGPFontInfo& Font, const QString& PreviewText)
{
    setWindowTitle(Caption);
    setFixedSize(ClientWidth, ClientHeight);
    FLoading = true;
    FFIFontSize->SetValue(Font.Size);
    FCBFontColor->SetARGB(Font.Color);
    FCBUnderline->SetChecked(Font.GetUnderline());
    FCBStrikeOut->SetChecked(Font.GetStrikeOut());
    // The style is used directly as an index, so it has to lie in 0 to 3.
    FRadios[size_t(Font.GetGPStyle())]->setChecked(true);
    // An empty filter occurs on a new form or after the user unticked every class. It starts with
    // the class of the given font; any other filter is kept from the last run.
    if (FFamilyFilter == 0)
        FFamilyFilter = FamilyClassBit(GetFontFamilyClass(Font.Name));
    for (int familyClass = 0; familyClass < 7; ++familyClass)
        FClassBoxes[size_t(familyClass)]->SetChecked(FFamilyFilter & FamilyClassBit(familyClass));
    // Has to come before FillNameList, which works with the FFontName set here.
    SelectFontName(Font.Name);
    FillNameList();
    FPEVorschau->setText(PreviewText);
    FLoading = false;
    // Needed although SelectFontName has already laid out a preview: at that time the field did
    // not yet hold PreviewText.
    UpdatePreviewState();
    LayOutPreview();

    const bool taken = ShowModalForm(*this) == mrYes;
    if (taken) {
        // Assigns the bold and italic bits only. Underline and strike-out are written afterwards,
        // so this assignment cannot wipe them.
        Font.Style = std::uint8_t(SelectedStyle());
        Font.Color = FCBFontColor->GetARGB();
        Font.Size = float(FFIFontSize->Value());
        Font.SetName(FFontName);
        Font.SetUnderline(FCBUnderline->Checked());
        Font.SetStrikeOut(FCBStrikeOut->Checked());
    }
    // An absent family is the sign for painting and layout that there is nothing to show.
    FFamily.reset();
    return taken;
}

// Loads the family, then adapts radios, samples and preview to the styles it has. Run calls it for
// the caller's font, the name list for each selection.
void TDlgSchriften::SelectFontName(const QString& name)
{
    FFontName = name;
    FFamily = std::make_unique<TGPFontFamily>(name);
    for (int style = 0; style < 4; ++style) {
        FAvailable[size_t(style)] = FFamily->IsStyleAvailable(style);
        FRadios[size_t(style)]->setEnabled(FAvailable[size_t(style)]);
    }
    // Needs the availability just stored, and sets the text and size that LayOutPreview measures
    // at the end.
    UpdatePreviewState();
    TMeasureCanvas measure;
    const QString sample = FontSampleText();
    for (int style = 0; style < 4; ++style) {
        QScrollArea* scroller = FSampleScrollers[size_t(style)];
        if (!FAvailable[size_t(style)]) {
            scroller->hide();
            continue;
        }
        TPoint size{0, 0};
        measure.Graphics->MeasureTextCeil(sample, *FFamily, style, SampleSize, size);
        // The 10 extra pixels are the margin of 5 on each side that PaintSample leaves around the
        // text.
        FSamples[size_t(style)]->resize(size.X + 10, size.Y + 10);
        FSamples[size_t(style)]->update();
        scroller->show();
    }
    LayOutPreview();
}

// Rebuilds the list from the class filter. Each item carries the value delivered with its name,
// which DrawNameItem later reads as the family class.
void TDlgSchriften::FillNameList()
{
    TNamedValueList items;
    FillFontListByFamily(items, FFamilyFilter, FFontName);
    FCBFontname->ClearItems();
    for (const TNamedValue& item : items)
        FCBFontname->AddItem(item.Name, item.Value);
    // Puts the current name back after the list was emptied; changing the filter does not change
    // the chosen font.
    FCBFontname->SetText(FFontName);
}

// Adds or removes the bit of one class and refills the list. Clearing the last bit is allowed; the
// next Run then replaces the empty filter.
void TDlgSchriften::ClassBoxClicked(int familyClass)
{
    if (FLoading || !isVisible())
        return;
    if (FClassBoxes[size_t(familyClass)]->Checked())
        FFamilyFilter |= FamilyClassBit(familyClass);
    else
        FFamilyFilter &= TFamilyClassSet(~FamilyClassBit(familyClass));
    FillNameList();
}

void TDlgSchriften::AllFamiliesClicked()
{
    // Keeps ClassBoxClicked quiet while the boxes are ticked, so the list is filled once at the
    // end and not once per box.
    FLoading = true;
    // Seven set bits, one for each of the classes 0 to 6.
    FFamilyFilter = 0x7F;
    for (TMyCheckBox* box : FClassBoxes)
        box->SetChecked(true);
    FLoading = false;
    FillNameList();
}

// Decides text, size and style of the preview and whether the dialog can be accepted. It neither
// measures nor repaints; callers follow it with LayOutPreview.
void TDlgSchriften::UpdatePreviewState()
{
    const int style = SelectedStyle();
    FStyleMissing = !FAvailable[size_t(style)];
    // A font cannot be taken over with a style it lacks; the user must first choose another style
    // or font.
    FBtnOK->setEnabled(!FStyleMissing);
    if (FStyleMissing) {
        // The notice replaces the preview text, at a fixed size and without style bits, whatever
        // the user has entered.
        FPreviewText = StyleMissingText(style);
        FPreviewSize = 10;
        FPreviewStyle = 0;
        return;
    }
    FPreviewText = FPEVorschau->text().isEmpty() ? DefaultPreviewSentence : FPEVorschau->text();
    FPreviewSize = float(FFIFontSize->Value());
    // Adds 4 for underline and 8 for strike-out to the style bits: bold italic and underlined
    // gives 3 + 4 = 7.
    FPreviewStyle = style | (FCBUnderline->Checked() ? 4 : 0) | (FCBStrikeOut->Checked() ? 8 : 0);
}

// Sizes the preview box to its text so that the scroll area can scroll it. Outside a run, or
// before the font is loaded, it does nothing.
void TDlgSchriften::LayOutPreview()
{
    if (!FFamily)
        return;
    TMeasureCanvas measure;
    TGPRectF measured;
    // Lines wrap at 580 - 30 = 550; the huge height leaves the number of lines practically
    // unlimited.
    const TGPRectF layout{0, 0, float(width() - 30), 1e6f};
    measure.Graphics->MeasureTextFamilyMM(FPreviewText, *FFamily, FPreviewStyle, PtToTenthMM(FPreviewSize) / 2, layout,
                                          measured);
    const QSize client = FPreviewScroller->viewport()->size();
    // Converting an infinite or NaN value to int is undefined, so such a measurement counts as 0
    // and the box takes the size of the view.
    const int w = std::isfinite(measured.Width) ? int(std::ceil(measured.Width)) + 10 : 0;
    const int h = std::isfinite(measured.Height) ? int(std::ceil(measured.Height)) + 10 : 0;
    // The view is the lower limit, so the box fills it even for a short text. A measured height of
    // 90.3 gives 91 + 10 = 101, more than the scroll area's 72, and can be scrolled.
    FPBVorschau->resize(std::max(w, client.width()), std::max(h, client.height()));
    FPBVorschau->update();
}

// Draws a frame of 2 pixels, a white ground and the text 5 pixels inside, matching the size set in
// SelectFontName.
void TDlgSchriften::PaintSample(QPainter& canvas, int style)
{
    TPaintBox* box = FSamples[size_t(style)];
    canvas.fillRect(box->rect(), QColorOf(clBtnFace));
    canvas.fillRect(box->rect().adjusted(2, 2, -2, -2), Qt::white);
    if (!FFamily)
        return;
    auto graphics = TMyGraphics::CreateCanvas(&canvas, false, false);
    TGPRectF measured;
    graphics->DrawTextInRect(FontSampleText(), *FFamily, style, SampleSize, ToRectF(box->rect().adjusted(5, 5, -5, -5)),
                             0, 0, 0xFF000000, measured);
}

void TDlgSchriften::PaintPreview(QPainter& canvas)
{
    canvas.fillRect(FPBVorschau->rect(), QColorOf(clBtnFace));
    canvas.fillRect(FPBVorschau->rect().adjusted(2, 2, -2, -2), Qt::white);
    if (!FFamily)
        return;
    auto graphics = TMyGraphics::CreateCanvas(&canvas, false, false);
    const TGPRectF layout = ToRectF(FPBVorschau->rect().adjusted(5, 5, -5, -5));
    TGPRectF measured;
    // The notice about a missing style is drawn in red and in Arial, since the chosen family may
    // not offer the normal style either.
    if (FStyleMissing)
        graphics->DrawTextFamilyMM(FPreviewText, *ArialFamily, 0, PtToTenthMM(FPreviewSize) / 2, layout, 1, 1,
                                   0xFFFF0000, measured);
    else
        graphics->DrawTextFamilyMM(FPreviewText, *FFamily, FPreviewStyle, PtToTenthMM(FPreviewSize) / 2, layout, 1, 1,
                                   0xFF000000, measured);
}

void TDlgSchriften::DrawNameItem(QPainter& canvas, int index, const QRect& rect)
{
    // Skips items that begin above the visible area and indexes without an item.
    if (rect.top() < 0 || index < 0 || index >= FCBFontname->ItemCount())
        return;
    DrawFontNameItem(canvas, FCBFontname->ItemString(index), int(FCBFontname->ItemObject(index)), rect);
}

void DrawFontNameItem(QPainter& canvas, const QString& name, int familyClass, const QRect& rect)
{
    // The caller must set the pen first; its colour is used for the texts.
    const ARGB color = canvas.pen().color().rgba();
    const QImage picture = ResourceImage(FamilyClassPictureName(familyClass));
    if (!picture.isNull())
        canvas.drawImage(QRect(rect.left() + 2, rect.top() + (rect.height() - 16) / 2, 16, 16), picture);

    // 2 pixels margin, 16 for the picture and 4 as a gap make 22; the width is 24 less, which
    // leaves 2 pixels free on the right.
    QRect textBox(rect.left() + 22, std::max(0, rect.top() - 1), rect.width() - 24, rect.height() + 2);
    auto graphics = TMyGraphics::CreateCanvas(&canvas, false, false);
    const auto format = NameListFormat();
    TGPRectF measured;
    // Names of symbol fonts are drawn in Arial, because their own characters would not spell the
    // name.
    if (familyClass == 6) {
        graphics->DrawTextFormatted(name, *ArialFamily, 0, ItemNameSize, *format, ToRectF(textBox), color, measured);
        return;
    }
    const TGPFontFamily family(name);
    int style = -1;
    // Takes the first available style in the order normal, italic, bold, bold italic; the test for
    // style < 0 keeps later ones from replacing it.
    for (const int candidate : {0, 2, 1, 3})
        if (style < 0 && family.IsStyleAvailable(candidate))
            style = candidate;
    // No style can be used, so the name appears in Arial alone.
    if (style < 0) {
        graphics->DrawTextFormatted(name, *ArialFamily, 0, ItemNameSize, *format, ToRectF(textBox), color, measured);
        return;
    }
    graphics->DrawTextFormatted(name, family, style, ItemNameSize, *format, ToRectF(textBox), color, measured);
    // Fonts of the classes 4 and 5 get their name a second time, in Arial and in brackets,
    // whatever was measured.
    if (measured.Y > -50 || familyClass == 4 || familyClass == 5) {
        if (measured.Y > 0) {
            const int shift = int(measured.Width) + 4;
            // setLeft keeps the right edge, so the box gets narrower: from a width of 238, a name
            // measured at 80.6 gives a shift of 84 and leaves 154.
            textBox.setLeft(textBox.left() + shift);
        }
        // With 30 pixels or less remaining, the bracketed name is left out.
        if (textBox.width() > 30)
            graphics->DrawTextFormatted(QLatin1Char('(') + name + QLatin1Char(')'), *ArialFamily, 0, ItemPlainNameSize,
                                        *format, ToRectF(textBox), color, measured);
    }
}
