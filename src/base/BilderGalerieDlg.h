#pragma once
// The dialogs of the picture gallery: the gallery with its topics and the pictures of a topic
// as thumbnails, and the preview of one picture.
//
// Thumbnails are fetched lazily: a cell whose thumbnail is not there yet is painted without it
// and asks for it; the thumbnail is fetched right after the painting and the cell is painted
// again. Downloaded picture bytes are freed whenever the gallery closes.
#include "base/ModalForm.h"

#include <QByteArray>
#include <QImage>
#include <QListWidget>
#include <QStyledItemDelegate>

class QLabel;
class QPushButton;
class TBilderThema;
class TGalerieBildInfo;

// The pictures of a topic as cells of 270 × 270 pixels.
class TGalleryPictureView : public QListWidget {
    Q_OBJECT
public:
    static constexpr int CellSize = 270;

    explicit TGalleryPictureView(QWidget* parent = nullptr);
    // Shows the pictures of the topic (nullptr: none).
    void ShowPictures(TBilderThema* topic);
    TGalerieBildInfo* PictureAt(int row) const;
    TGalerieBildInfo* CurrentPicture() const;
    // Asks for a cell's thumbnail after the painting.
    void RequestThumbnail(int row);
    // How many thumbnails were fetched.
    int FetchedThumbnails() const { return FFetched; }

private:
    void FetchThumbnail(int row);

    int FFetched = 0;
};

// Paints a gallery cell: the cell less 3 pixels a side; the thumbnail fitted into its upper
// part; the caption centred in a strip of 20 pixels at its bottom.
class TGalleryCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TGalleryCellDelegate(TGalleryPictureView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The parts of a cell.
    static QRect InnerRect(const QRect& cell);
    static QRect TextRect(const QRect& cell);
    static QRect PictureRect(const QRect& cell, const QSize& picture);

private:
    TGalleryPictureView* FView;
};

class TDlgBilderGalerie : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgBilderGalerie(QWidget* parent = nullptr);
    ~TDlgBilderGalerie() override;

    // Shows the gallery; a topic and a tag given preselect them. On OK the picture's bytes, its
    // topic and its tag are handed back.
    static bool Execute(QByteArray& bytes, QString& topic, QString& tag);

    // The controls' work.
    void SelectTopic(int row);
    void SelectPicture(int row);
    void Load();
    void Preview();

    QListWidget* Topics() const { return FTopics; }
    TGalleryPictureView* Pictures() const { return FPictures; }
    QLabel* CaptionText() const { return FCaption; }
    QPushButton* LoadButton() const { return FLoad; }
    QPushButton* PreviewButton() const { return FPreview; }
    TBilderThema* CurrentTopic() const { return FCurrentTopic; }
    const QByteArray& LoadedBytes() const { return FBytes; }

private:
    void FillTopics();
    void ShowPictureError(int code);

    QListWidget* FTopics = nullptr;
    TGalleryPictureView* FPictures = nullptr;
    QLabel* FCaption = nullptr;
    QPushButton* FLoad = nullptr;
    QPushButton* FPreview = nullptr;
    TBilderThema* FCurrentTopic = nullptr;
    QByteArray FBytes;
};

// The preview of one picture: a window with the picture's aspect ratio, as large as fits into
// 80 % of the screen, the picture fitted into it.
class TDlgBilderGalerieVorschau : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgBilderGalerieVorschau(QWidget* parent = nullptr);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return FPicture; }
    // The client size for a picture on a screen of the given size.
    static QSize PreviewSize(const QSize& picture, const QSize& screen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FPicture;
};

// Shows the preview of the picture (its bytes are fetched and kept); a result code.
int ShowPreview(TGalerieBildInfo* picture);
