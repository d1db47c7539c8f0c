#pragma once
// The texture chooser: a list of every texture of the pool, each item showing the texture's
// picture and name, and a button "Hinzufügen ..." that copies a picture file into the texture
// folder and adds it to the pool and the list.
#include "controls/ZanPanel.h"

#include <QComboBox>

#include <memory>

class QFileDialog;
class TGPTexture;
class TImgButton;

// The list of the chooser: each item drawn with its texture's picture (the leftmost 57 units)
// and its name, in the list and in the closed box alike.
class TGPMusterCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TGPMusterCombo(QWidget* parent = nullptr);

    // Draws item index (its texture and its text) into rect.
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TGPMusterBox : public TZanPanel {
    Q_OBJECT
public:
    explicit TGPMusterBox(QWidget* parent = nullptr);
    ~TGPMusterBox() override;

    // With AutoLoad and a folder path the button adds a picture file itself.
    bool AutoLoad() const { return FAutoLoad; }
    void SetAutoLoad(bool value) { FAutoLoad = value; }
    int BtnWidth() const;
    void SetBtnWidth(int value);
    // The texture folder new pictures are copied into.
    QString FolderPath;

    // The textures of the pool in name order; the first is selected.
    void FillList();
    // The selected texture, or the no-texture entry when nothing is selected.
    TGPTexture* GetTexture() const;
    // The selected item's text, or an empty text.
    QString GetTextureName() const;
    // Select the entry without firing OnChange; nothing when it is not in the list.
    void SelectTexture(const QString& name);
    void SelectTextureObject(const TGPTexture* texture);

    TGPMusterCombo* List() const { return FList; }
    TImgButton* Button() const { return FButton; }

    // The dialog the button opens: title, filters and button captions set up, not shown.
    static std::unique_ptr<QFileDialog> CreateAddDialog(QWidget* parent);
    // Adds a picture file as the button does after the dialog: copied into the folder unless it
    // lies there already, added to the pool and the list, selected, OnChange fired. A file the
    // pool refuses raises EInOutError with the reason and leaves no copy; the button shows it.
    void AddPictureFile(const QString& fileName);

Q_SIGNALS:
    void OnChange();
    void OnBtnClick();

protected:
    // Shows the add dialog; the chosen file, or an empty text when it was cancelled.
    virtual QString RunAddDialog();
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    void ButtonClicked();
    void ItemChosen(int index);
    int IndexOfObject(const TGPTexture* texture) const;

    TGPMusterCombo* FList;
    TImgButton* FButton;
    bool FAutoLoad = false;
    int FLastIndex = -1;
};
