/*
 * Shows the pool's textures in a combo box and lets the user add picture files to them. Each item
 * carries the address of its texture, which DrawItem uses for the picture and GetTexture for the
 * answer. FLastIndex holds the selection last set or reported; ItemChosen compares against it, so
 * code that moves the selection must update it as well. Adding runs from ButtonClicked through the
 * dialog to AddPictureFile, which extends the pool first and the list second.
 */
#include "controls/GPMusterBox.h"

#include "base/Basics.h"
#include "base/FileStuff.h"
#include "base/Zentral.h"
#include "controls/ClassicPaint.h"
#include "controls/ImgButton.h"
#include "drawing/GPTextures.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/vcl/Classes.h"

#include <QCollator>
#include <QFileDialog>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int ItemHeight = 19;
constexpr int PictureWidth = 57;
// Leaves a gap of 3 after the 57 wide picture.
constexpr int TextLeft = 60;

// The filter of the add dialog as the pattern lists of its entries: description | patterns.
const char* const AddFilter =
    "Alle Dateien (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff)|*.bmp;*.png;*.jpg;*.jpeg;*gif;*.tif;*.tiff|"
    "Bitmaps (*.bmp)|*.bmp|Portable Network Graphics (*.png)|*.png|JPEG Bilddateien (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
    "GIF Bilddateien (*.gif)|*.gif|TIFF Bilddateien (*.tif, *.tiff)|*.tif;*.tiff";

// The item data is a bare address that the list does not own, so a texture has to live as long as
// its item. An index outside the list, such as -1, gives null.
TGPTexture* TextureOf(const QComboBox& list, int index)
{
    if (index < 0 || index >= list.count())
        return nullptr;
    return reinterpret_cast<TGPTexture*>(list.itemData(index).value<quintptr>());
}

class TMusterDelegate : public QStyledItemDelegate {
public:
    explicit TMusterDelegate(TGPMusterCombo* list) : QStyledItemDelegate(list), FList(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FList->DrawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class measures the text alone, so the picture column is added to the width.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + TextLeft, ItemHeight);
    }

private:
    TGPMusterCombo* FList;
};

} // namespace

// --- TGPMusterCombo ----------------------------------------------------------------------------

TGPMusterCombo::TGPMusterCombo(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new TMusterDelegate(this));
}

void TGPMusterCombo::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const
{
    painter.save();
    painter.fillRect(rect, palette().brush(selected ? QPalette::Highlight : QPalette::Base));
    // An item without a texture still gets its background and its text.
    if (TGPTexture* texture = TextureOf(*this, index)) {
        TGPGraphics graphics(&painter);
        graphics.SetPageUnit(TUnit::Pixel);
        texture->DrawPicture(
            graphics, TGPRectF{float(rect.left()), float(rect.top()), float(PictureWidth), float(rect.height())});
    }
    const QRect textRect = rect.adjusted(TextLeft, 0, 0, 0);
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setFont(font());
    // Shortened to the space beside the picture: a 200 wide item leaves 140 for the name.
    const QString text = painter.fontMetrics().elidedText(itemText(index), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

void TGPMusterCombo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect edit = DrawComboBoxFrame(*this, painter);
    if (currentIndex() >= 0)
        DrawItem(painter, edit, currentIndex(), false);
}

// --- TGPMusterBox ------------------------------------------------------------------------------

TGPMusterBox::TGPMusterBox(QWidget* parent)
    : TZanPanel(parent), FList(new TGPMusterCombo(this)), FButton(new TImgButton(this))
{
    setMinimumWidth(162);
    setFixedHeight(33);
    resize(241, 33);
    FButton->setText(QStringLiteral("Hinzufügen ..."));
    FButton->resize(FButton->sizeHint().width(), 25);
    connect(FButton, &QPushButton::clicked, this, [this] { ButtonClicked(); });
    // activated fires for a user's choice but not for setCurrentIndex, which keeps selections made
    // by code silent.
    connect(FList, &QComboBox::activated, this, [this](int index) { ItemChosen(index); });
    LayOut();
}

TGPMusterBox::~TGPMusterBox() = default;

int TGPMusterBox::BtnWidth() const
{
    return FButton->width();
}

void TGPMusterBox::SetBtnWidth(int value)
{
    FButton->resize(value, 25);
    LayOut();
}

// With a width of 241 and a button of 100, the button starts at 137 and the list is 125 wide from
// 4, which leaves a gap of 8. A button too wide for the box squeezes the list to 0, not below.
void TGPMusterBox::LayOut()
{
    FButton->setGeometry(width() - 4 - FButton->width(), 4, FButton->width(), 25);
    FList->setGeometry(4, 4, std::max(FButton->x() - 12, 0), 25);
}

void TGPMusterBox::resizeEvent(QResizeEvent* event)
{
    TZanPanel::resizeEvent(event);
    LayOut();
}

// Drops the former selection without firing OnChange; a caller that wants it back selects it
// again.
void TGPMusterBox::FillList()
{
    TStringList names;
    GPTextures().FillStrings(names);
    FList->clear();
    for (int i = 0; i < names.Count(); ++i)
        FList->addItem(names.Get(i), QVariant::fromValue(reinterpret_cast<quintptr>(names.GetObject(i))));
    FList->setCurrentIndex(FList->count() > 0 ? 0 : -1);
    FLastIndex = FList->currentIndex();
}

// The result is never null, so callers can use it unchecked.
TGPTexture* TGPMusterBox::GetTexture() const
{
    TGPTexture* texture = TextureOf(*FList, FList->currentIndex());
    return texture ? texture : &NoTexture();
}

QString TGPMusterBox::GetTextureName() const
{
    return FList->currentIndex() >= 0 ? FList->currentText() : QString();
}

void TGPMusterBox::SelectTexture(const QString& name)
{
    const int index = FList->findText(name, Qt::MatchExactly);
    if (index >= 0) {
        FList->setCurrentIndex(index);
        // Without this, a user going back to the entry chosen before this call would look like no
        // change, and OnChange would stay silent.
        FLastIndex = index;
    }
}

// Compares addresses, so another texture with the same name does not match.
int TGPMusterBox::IndexOfObject(const TGPTexture* texture) const
{
    for (int i = 0; i < FList->count(); ++i)
        if (TextureOf(*FList, i) == texture)
            return i;
    return -1;
}

void TGPMusterBox::SelectTextureObject(const TGPTexture* texture)
{
    const int index = IndexOfObject(texture);
    if (index >= 0) {
        FList->setCurrentIndex(index);
        FLastIndex = index;
    }
}

// Choosing the current entry again also arrives here and is dropped.
void TGPMusterBox::ItemChosen(int index)
{
    if (index == FLastIndex)
        return;
    FLastIndex = index;
    Q_EMIT OnChange();
}

// OnBtnClick follows in each of these cases: file added, dialog cancelled, file refused, or no
// automatic loading. By then an added texture is already selected.
void TGPMusterBox::ButtonClicked()
{
    if (FAutoLoad && !FolderPath.isEmpty()) {
        const QString file = RunAddDialog();
        try {
            if (!file.isEmpty())
                AddPictureFile(file);
        } catch (const EInOutError& refused) {
            ShowPictureFileRefused(this, refused);
        }
    }
    Q_EMIT OnBtnClick();
}

std::unique_ptr<QFileDialog> TGPMusterBox::CreateAddDialog(QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Musterdatei hinzufügen:"));
    // The size grip and the captions set below belong to Qt's own dialog.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setSizeGripEnabled(true);
    SetFileDialogFilter(*dialog, QString::fromUtf8(AddFilter));
    dialog->selectNameFilter(dialog->nameFilters().first());
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("&Hinzufügen"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("&Abbrechen"));
    return dialog;
}

QString TGPMusterBox::RunAddDialog()
{
    const std::unique_ptr<QFileDialog> dialog = CreateAddDialog(this);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().first();
}

void TGPMusterBox::AddPictureFile(const QString& fileName)
{
    // May raise EInOutError; as the list has not been touched yet, items and selection then stay
    // as they were.
    TGPTexture* texture = GPTextures().AddChosenFile(fileName, FolderPath);
    // The list stays sorted by name, as the pool's name list is.
    QCollator collator(FormatSettings.Locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    int index = 0;
    // Stops at the first name that sorts after the new one: "Marmor" goes to index 1 between
    // "Holz" and "Stein". Because of <= an equal name is passed, so the new entry follows it.
    while (index < FList->count() && collator.compare(FList->itemText(index), texture->Name) <= 0)
        ++index;
    FList->insertItem(index, texture->Name, QVariant::fromValue(reinterpret_cast<quintptr>(texture)));
    FList->setCurrentIndex(index);
    FLastIndex = index;
    // Fired by hand, because setCurrentIndex does not lead to ItemChosen.
    Q_EMIT OnChange();
}
