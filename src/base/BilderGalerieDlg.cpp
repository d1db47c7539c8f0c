/*
 * Lets the user browse the gallery's topics and thumbnails and hands the bytes of the chosen
 * picture back to the caller. Execute builds the dialog from the index held by BilderInfos(),
 * preselects what the caller names and runs it modally. Choosing a topic refills the picture view,
 * and choosing a picture enables the preview and load buttons. List items hold plain addresses of
 * topics and pictures that belong to the index, so the index must outlive the dialog. Picture
 * bytes fetched for the preview stay in the picture object, where a later load finds them.
 */
#include "base/BilderGalerieDlg.h"

#include "base/Basics.h"
#include "base/BilderGalerie.h"
#include "base/ExtDlg.h"
#include "base/QlxCtrl.h"
#include "base/Zentral.h"
#include "platform/gdiplus/ImageCodecs.h"
#include "platform/vcl/Forms.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QRgb CellSelected = 0xFFFFE4E1;
constexpr QRgb CellNormal = 0xFFF8F8FF;
constexpr QRgb TextSelected = 0xFFFF0000;
constexpr QRgb TextNormal = 0xFF808080;
// Limit in pixels for either side, checked before the picture is decoded; 16384 itself still
// passes.
constexpr int PreviewMaxSide = 16384;

// The address travels through the item model as a quintptr. An index without data yields 0 and so
// nullptr, which callers must check.
TGalerieBildInfo* PictureOf(const QModelIndex& index)
{
    return reinterpret_cast<TGalerieBildInfo*>(index.data(Qt::UserRole).value<quintptr>());
}

} // namespace

// --- the picture view -------------------------------------------------------------------------

TGalleryPictureView::TGalleryPictureView(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setGridSize(QSize(CellSize, CellSize));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TGalleryCellDelegate(this));
}

void TGalleryPictureView::ShowPictures(TBilderThema* topic)
{
    // The old items go first, because they hold addresses of the previous topic's pictures.
    clear();
    if (!topic)
        return;
    for (int i = 0; i < topic->PictureCount(); ++i) {
        // An item built with the view as parent appends itself, so an item's row equals the
        // picture's index in the topic.
        auto* item = new QListWidgetItem(this);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(topic->Picture(i))));
        item->setSizeHint(QSize(CellSize, CellSize));
    }
}

// item() gives nullptr for a row out of range, so row -1 (nothing chosen) ends as nullptr here.
TGalerieBildInfo* TGalleryPictureView::PictureAt(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? PictureOf(indexFromItem(it)) : nullptr;
}

TGalerieBildInfo* TGalleryPictureView::CurrentPicture() const
{
    return PictureAt(currentRow());
}

void TGalleryPictureView::RequestThumbnail(int row)
{
    // A zero timer fires from the event loop, after the current paint has returned. With this as
    // context the call is dropped when the view dies first. The row is captured instead of the
    // picture, so a topic change in between leaves no stale address behind.
    QTimer::singleShot(0, this, [this, row] { FetchThumbnail(row); });
}

void TGalleryPictureView::FetchThumbnail(int row)
{
    TGalerieBildInfo* picture = PictureAt(row);
    // Several paints may queue requests for one row before the first fetch runs; the later ones
    // end here.
    if (!picture || picture->ThumbnailLoaded())
        return;
    ++FFetched;
    try {
        picture->GetThumbnail();
    } catch (const std::exception& error) {
        // The exception has to stop here, since this runs from a timer and Qt's event loop is not
        // made to let exceptions through.
        ShowApplicationError(error);
    }
    // Repaints this one cell, so that paint() can draw a thumbnail that has arrived.
    if (QListWidgetItem* it = item(row))
        update(indexFromItem(it));
}

// The view is also the parent, so the delegate is deleted with it and FView stays valid
// throughout.
TGalleryCellDelegate::TGalleryCellDelegate(TGalleryPictureView* view) : QStyledItemDelegate(view), FView(view)
{
}

QRect TGalleryCellDelegate::InnerRect(const QRect& cell)
{
    return cell.adjusted(3, 3, -3, -3);
}

QRect TGalleryCellDelegate::TextRect(const QRect& cell)
{
    const QRect inner = InnerRect(cell);
    // QRect::bottom() is the last row inside, hence 19 for a strip of 20. A cell at (0, 0) of 270
    // pixels has the inner rectangle 3 to 266, and the strip covers rows 247 to 266.
    return QRect(inner.left(), inner.bottom() - 19, inner.width(), 20);
}

QRect TGalleryCellDelegate::PictureRect(const QRect& cell, const QSize& picture)
{
    const QRect inner = InnerRect(cell);
    // Leaves off the text strip: in a 270 pixel cell the area is 264 × 244 and ends at row 246,
    // right above the caption.
    const QRect area(inner.left(), inner.top(), inner.width(), inner.height() - 20);
    if (picture.isEmpty() || area.isEmpty())
        return QRect();
    // Scales up as well as down. A 400 × 300 thumbnail becomes 264 × 198 in the 264 × 244 area and
    // is moved down by (244 - 198) / 2 = 23 pixels.
    const QSize fitted = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.left() + (area.width() - fitted.width()) / 2, area.top() + (area.height() - fitted.height()) / 2,
                 fitted.width(), fitted.height());
}

void TGalleryCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TGalerieBildInfo* picture = PictureOf(index);
    if (!picture)
        return;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The view uses one painter for its cells, so font, pen and render hint must be put back
    // before the next one.
    painter->save();
    painter->fillRect(InnerRect(option.rect), QColor::fromRgba(selected ? CellSelected : CellNormal));
    // GetThumbnail() is called here only once the thumbnail is loaded; otherwise it would start a
    // transfer in the middle of painting.
    if (picture->ThumbnailLoaded()) {
        const QImage& thumbnail = picture->GetThumbnail();
        const QRect target = PictureRect(option.rect, thumbnail.size());
        if (!target.isEmpty()) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, thumbnail);
        }
    } else {
        FView->RequestThumbnail(index.row());
    }
    QFont font(QStringLiteral("Arial"));
    // Sized in pixels, not points, because the strip has a fixed height whatever the screen's
    // resolution.
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(QColor::fromRgba(selected ? TextSelected : TextNormal));
    painter->drawText(TextRect(option.rect), Qt::AlignCenter, picture->GetCaption());
    painter->restore();
}

QSize TGalleryCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(TGalleryPictureView::CellSize, TGalleryPictureView::CellSize);
}

// --- the gallery dialog -----------------------------------------------------------------------

TDlgBilderGalerie::TDlgBilderGalerie(QWidget* parent) : TModalForm(parent)
{
    setWindowTitle(QStringLiteral("Zandt's Bilder-Galerie:"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(840, 400);
    SetHelpContext(this, 5002);
    auto* grid = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Themen"), this));
    FTopics = new QListWidget(this);
    FTopics->setMaximumWidth(260);
    left->addWidget(FTopics, 1);
    left->addWidget(new QLabel(QStringLiteral("Aktuell ausgewählt:"), this));
    FCaption = new QLabel(this);
    FCaption->setWordWrap(true);
    left->addWidget(FCaption);
    auto* small = new QHBoxLayout;
    FPreview = new QPushButton(QStringLiteral("Vorschau"), this);
    FPreview->setToolTip(QStringLiteral("Vorschau"));
    auto* help = new QPushButton(QStringLiteral("Hilfe"), this);
    small->addWidget(FPreview);
    small->addWidget(help);
    left->addLayout(small);
    grid->addLayout(left, 0, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Bilder zum ausgewählten Thema:"), this));
    FPictures = new TGalleryPictureView(this);
    right->addWidget(FPictures, 1);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    FLoad = new QPushButton(QStringLiteral("Laden"), this);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setProperty("Cancel", true);
    buttons->addWidget(FLoad);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 1, 0, 1, 2);
    // Both need a picture; SelectPicture enables them as soon as one is chosen.
    FLoad->setEnabled(false);
    FPreview->setEnabled(false);
    connect(FTopics, &QListWidget::currentRowChanged, this, &TDlgBilderGalerie::SelectTopic);
    connect(FPictures, &QListWidget::currentRowChanged, this, &TDlgBilderGalerie::SelectPicture);
    connect(FPictures, &QListWidget::itemDoubleClicked, this, [this] { Load(); });
    connect(FLoad, &QPushButton::clicked, this, &TDlgBilderGalerie::Load);
    connect(FPreview, &QPushButton::clicked, this, &TDlgBilderGalerie::Preview);
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(help, &QPushButton::clicked, this, [] { ApplicationHelpContext(5002); });
    FillTopics();
    CenterOnMainForm(this);
}

// The index outlives the dialog, so bytes kept by previews would otherwise stay in memory. What
// Execute handed out is unaffected, because QByteArray shares its data by reference count.
TDlgBilderGalerie::~TDlgBilderGalerie()
{
    if (BilderInfos())
        BilderInfos()->FreeAllDownloaded();
}

void TDlgBilderGalerie::FillTopics()
{
    FTopics->clear();
    TBilderInfos* infos = BilderInfos();
    if (!infos)
        return;
    TStringList lines;
    infos->FillTopicList(lines);
    // Without the block, filling the list could report a current row and run SelectTopic before
    // the user has chosen anything.
    const QSignalBlocker block(FTopics);
    for (int i = 0; i < lines.Count(); ++i) {
        auto* item = new QListWidgetItem(lines.Get(i), FTopics);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(lines.GetObject(i))));
    }
    // Starts with no topic chosen, in step with FCurrentTopic, which is still nullptr.
    FTopics->setCurrentRow(-1);
}

void TDlgBilderGalerie::SelectTopic(int row)
{
    QListWidgetItem* item = FTopics->item(row);
    auto* topic = item ? reinterpret_cast<TBilderThema*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
    // Choosing the shown topic again keeps its cells, the chosen picture and the caption.
    if (topic == FCurrentTopic)
        return;
    FCurrentTopic = topic;
    FPictures->ShowPictures(topic);
    // The new topic starts without a chosen picture, so nothing of the old choice may remain
    // usable.
    FCaption->clear();
    FPreview->setEnabled(false);
    FLoad->setEnabled(false);
}

// Row -1 arrives when the choice is lost; it empties the caption and disables both buttons.
void TDlgBilderGalerie::SelectPicture(int row)
{
    TGalerieBildInfo* picture = FPictures->PictureAt(row);
    FCaption->setText(picture ? picture->GetCaption() : QString());
    FPreview->setEnabled(picture != nullptr);
    FLoad->setEnabled(picture != nullptr);
}

void TDlgBilderGalerie::ShowPictureError(int code)
{
    // A version that is too new gets its own text, as trying again would not help. Other codes are
    // shown as a number, for example 4 for prMagic.
    if (code == prVersion)
        ExtMessage(this, QStringLiteral("Falsche Dateiversion!"), mtError,
                   {QStringLiteral("Damit das ausgewählte Bild geladen werden kann,"),
                    QStringLiteral("benötigen Sie eine aktuellere Version dieses Programms.")});
    else
        ExtMessage(this, QStringLiteral("Fehler beim Download!"), mtError,
                   {QStringLiteral("Beim Download des Bildes kam es zu einem Fehler."),
                    QStringLiteral("Error-Code: %d"), QString(), QStringLiteral("Es wurde kein Bild geladen."),
                    QString(), QStringLiteral("Versuchen Sie es ggf. später noch einmal.")},
                   {mbOK}, {code});
}

void TDlgBilderGalerie::Load()
{
    TGalerieBildInfo* picture = FPictures->CurrentPicture();
    if (!picture)
        return;
    int code = prOk;
    QByteArray bytes;
    try {
        // Bytes held since a preview are used again. Otherwise the download goes straight into
        // bytes and is not kept in the picture, as the dialog is about to close.
        if (picture->HasPictureData())
            code = picture->GetPictureData(bytes);
        else
            code = picture->DownloadPicture(bytes);
    } catch (const std::exception& error) {
        ShowApplicationError(error);
        // Leaving without done() keeps the dialog open, so the user can try again or take another
        // picture.
        return;
    }
    if (code != prOk) {
        ShowPictureError(code);
        return;
    }
    // Must be set before done(), because Execute reads FBytes once the modal loop has ended.
    FBytes = bytes;
    done(mrOk);
}

void TDlgBilderGalerie::Preview()
{
    TGalerieBildInfo* picture = FPictures->CurrentPicture();
    if (!picture)
        return;
    int code = prOk;
    try {
        code = ShowPreview(picture);
    } catch (const std::exception& error) {
        ShowApplicationError(error);
        return;
    }
    if (code != prOk)
        ShowPictureError(code);
}

bool TDlgBilderGalerie::Execute(QByteArray& bytes, QString& topic, QString& tag)
{
    TDlgBilderGalerie dialog(ActiveForm());
    if (!topic.isEmpty() && BilderInfos()) {
        if (TBilderThema* wanted = BilderInfos()->FindTopic(topic)) {
            // Compares addresses, not texts, since the lines also carry the picture count.
            for (int row = 0; row < dialog.FTopics->count(); ++row)
                if (dialog.FTopics->item(row)->data(Qt::UserRole).value<quintptr>()
                    == reinterpret_cast<quintptr>(wanted))
                    dialog.FTopics->setCurrentRow(row);
            // Works only after the topic's row is set: that change calls SelectTopic at once,
            // which fills FPictures with the cells searched here.
            if (TGalerieBildInfo* picture = wanted->FindPicture(tag))
                for (int row = 0; row < dialog.FPictures->count(); ++row)
                    if (dialog.FPictures->PictureAt(row) == picture)
                        dialog.FPictures->setCurrentRow(row);
        }
    }
    // The second condition guards the call on CurrentPicture() below. After a cancel the caller's
    // three arguments stay as they were.
    const bool ok = ShowModalForm(dialog) == mrOk && dialog.FPictures->CurrentPicture();
    if (ok) {
        bytes = dialog.FBytes;
        topic = dialog.FCurrentTopic ? dialog.FCurrentTopic->Name() : QString();
        tag = dialog.FPictures->CurrentPicture()->GetPictureName();
    }
    dialog.FBytes.clear();
    return ok;
}

// --- the preview ------------------------------------------------------------------------------

TDlgBilderGalerieVorschau::TDlgBilderGalerieVorschau(QWidget* parent) : TModalForm(parent)
{
    setWindowTitle(QStringLiteral("Zandt's Bilder-Galerie - Bildvorschau:"));
}

void TDlgBilderGalerieVorschau::SetPicture(const QImage& picture)
{
    FPicture = picture;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(PreviewSize(picture.size(), available.size()));
    // Follows resize(), because rect() must already have the new size for the window to be
    // centred.
    move(available.center() - rect().center());
    update();
}

QSize TDlgBilderGalerieVorschau::PreviewSize(const QSize& picture, const QSize& screen)
{
    // A screen of 1920 × 1040 gives a room of 1536 × 832. A picture of 800 × 600 is then limited
    // by the height and shown at 1109 × 832.
    const QSize room(screen.width() * 8 / 10, screen.height() * 8 / 10);
    if (picture.isEmpty())
        return room;
    // As large as fits, small pictures enlarged.
    return picture.scaled(room, Qt::KeepAspectRatio);
}

void TDlgBilderGalerieVorschau::paintEvent(QPaintEvent*)
{
    if (FPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fitted anew to the current window size on each paint, so a resized window shows the whole
    // picture undistorted, with margins on two sides.
    const QSize fitted = FPicture.size().scaled(size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                      FPicture);
}

int ShowPreview(TGalerieBildInfo* picture)
{
    QByteArray bytes;
    const int code = picture->GetPictureData(bytes);
    if (code != prOk)
        return code;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // Asks for the size before decoding, so that an oversized picture is refused before memory for
    // its pixels is taken. A format that reports no size is refused too.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > PreviewMaxSide || size.height() > PreviewMaxSide)
        return prRead;
    const QImage image = ImageCodecs::DecodeAny(bytes);
    if (image.isNull())
        return prRead;
    TDlgBilderGalerieVorschau preview(ActiveForm());
    preview.SetPicture(image);
    ShowModalForm(preview);
    return prOk;
}
