#include "dialogs/common/TextFormDialog.h"

#include "controls/CheckPageControl.h"
#include "controls/FraSchrift.h"
#include "controls/PromptEdit.h"
#include "dialogs/common/FraFuellung3.h"
#include "dialogs/common/FraRahmen3.h"
#include "dialogs/common/FraSchatten.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "dialogs/common/Frame_SchriftEffekte.h"
#include "dialogs/common/Frame_Text.h"
#include "dialogs/common/Frame_TextInfos.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "fields/FeldTextBasis.h"
#include "text/FontInfo.h"
#include "text/TextInfo.h"

#include <QVBoxLayout>

TTextFormDialog::TTextFormDialog(QWidget* parent) : TFieldDialog(parent)
{
}

TFeldTextBasis& TTextFormDialog::TextField() const
{
    return static_cast<TFeldTextBasis&>(*Field());
}

int TTextFormDialog::CountVisibleChars() const
{
    int count = 0;
    if (Field())
        for (const QChar c : TextField().Text())
            if (c.unicode() > 32)
                ++count;
    return std::max(count, 4);
}

TGPFontInfo* TTextFormDialog::AreaFont() const
{
    if (!Field())
        return nullptr;
    if (TLayoutBereich* area = Field()->GetArea())
        return const_cast<TFontInfo*>(&area->GetFont());
    if (Document)
        return &Document->Sheet().Font();
    return nullptr;
}

TFraText* TTextFormDialog::MakeTextEntry(QWidget* page)
{
    FFraText = new TFraText(page);
    FFraText->setObjectName(QStringLiteral("FraText"));
    FFraText->OnChange = [this] { ChangedLive(); };
    // The text reaches the field at once and is repainted after the typing pause; the apply
    // buttons come on with the first key.
    connect(FFraText->Memo(), &QPlainTextEdit::textChanged, this, [this] {
        if (!Binder().Loading() && Field())
            SetModified(true);
    });
    return FFraText;
}

TFraSchrift* TTextFormDialog::MakeFontFrame(QWidget* page)
{
    FFraSchrift = new TFraSchrift(page);
    FFraSchrift->setObjectName(QStringLiteral("FraSchrift"));
    FFraSchrift->setFixedSize(FFraSchrift->size());
    connect(FFraSchrift, &TFraSchrift::OnFontChange, this, [this] {
        if (Binder().Loading())
            return;
        TextField().SetUseAreaFont(FFraSchrift->UseAreaFont());
        TextField().ResetTextCache();
        if (FFraText)
            FFraText->UpdateMemoFont();
        ChangedLive();
    });
    connect(FFraSchrift, &TFraSchrift::OnSizeTextChange, this, [this] {
        if (!Binder().Loading())
            SetModified(true);
    });
    return FFraSchrift;
}

TFraTextInfos* TTextFormDialog::MakeTextInfos(QWidget* page)
{
    FFraTextInfos = new TFraTextInfos(page);
    FFraTextInfos->setObjectName(QStringLiteral("FraTextInfos"));
    FFraTextInfos->OnChange = [this] {
        TextField().ResetTextCache();
        if (FFraText)
            FFraText->AlignMemo();
        ChangedLive();
    };
    FFraTextInfos->OnEditing = [this] { SetModified(true); };
    return FFraTextInfos;
}

TFraSchriftEffekte* TTextFormDialog::MakeEffects(QWidget* page)
{
    FFraEffekte = new TFraSchriftEffekte(page);
    FFraEffekte->setObjectName(QStringLiteral("FraSchriftEffekte"));
    FFraEffekte->OnChange = [this] {
        TextField().ResetTextCache();
        ChangedLive();
    };
    FFraEffekte->OnEditing = [this] { SetModified(true); };
    FFraEffekte->OnGetCharCount = [this] { return CountVisibleChars(); };
    return FFraEffekte;
}

TCheckTabSheet* TTextFormDialog::AddFrameFillPage()
{
    TCheckTabSheet* page = AddPage("TSRahmenFuellung", QStringLiteral("Rahmen + Füllung"), 88);
    auto* layout = new QVBoxLayout(page);
    FFraRahmen = new TFraRahmen3(page);
    FFraRahmen->setObjectName(QStringLiteral("FraRahmen"));
    layout->addWidget(FFraRahmen, 1);
    FFraRahmen->OnChange = [this] {
        TextField().SetOutlineOn(FFraRahmen->Outline());
        OutlineChanged();
        ChangedLive();
    };
    FFraFuellung = new TFraFuellung3(page);
    FFraFuellung->setObjectName(QStringLiteral("FraFuellung"));
    FFraFuellung->setFixedHeight(120);
    layout->addWidget(FFraFuellung);
    FFraFuellung->OnFillChange = [this](TFraFuellung3*) {
        FillChanged();
        ChangedLive();
    };
    return page;
}

TCheckTabSheet* TTextFormDialog::AddShadowPage()
{
    TCheckTabSheet* page = AddPage("TSSchatten", QStringLiteral("Formschatten"), 255);
    auto* layout = new QVBoxLayout(page);
    FFraSchatten = new TFraSchatten(page);
    FFraSchatten->setObjectName(QStringLiteral("FraSchatten"));
    layout->addWidget(FFraSchatten);
    layout->addStretch(1);
    FFraSchatten->OnChange = [this] { ChangedLive(); };
    return page;
}

void TTextFormDialog::AddTextPositionPage()
{
    TFraLageGroesse* position = AddPositionPage(true);
    position->OnAreaChange = [this](TLayoutBereich*) {
        if (FFraSchrift)
            FFraSchrift->SetAreaFont(AreaFont());
        TextField().ResetTextCache();
        ChangedLive();
    };
    position->OnAngleChange = [this](float degrees) {
        TextField().SetAngle(degrees);
        TextField().ResetTextCache();
        ChangedLive();
    };
    position->OnSizeChange = [this, position] {
        position->StoreField(TextField());
        TextField().ResetTextCache();
        ChangedLive();
    };
    position->OnMarginChange = [this](float margin) {
        TextField().SetMargin(margin);
        TextField().ResetTextCache();
        ChangedLive();
    };
}

void TTextFormDialog::LoadTextFrames(int textInfoOptions)
{
    TLoadingScope loading(Binder().LoadingFlag());
    TFeldTextBasis& field = TextField();
    if (FFraSchrift)
        FFraSchrift->Init(&field.OwnFont(), AreaFont(), QStringLiteral("Feldschrift auswählen:"), field.Text(),
                          field.UseAreaFont());
    if (FFraTextInfos)
        FFraTextInfos->Load(field.Layout(), textInfoOptions);
    if (FFraText)
        FFraText->Init(&field, FFraSchrift, FFraTextInfos);
    if (FFraTextInfos)
        FFraTextInfos->SetText(field.GetContentText());
    if (FFraEffekte)
        FFraEffekte->Load(field.Effects());
}

void TTextFormDialog::LoadOutlineFrames()
{
    TLoadingScope loading(Binder().LoadingFlag());
    TFeldTextBasis& field = TextField();
    if (FFraRahmen)
        FFraRahmen->LoadLine(field.OutlineOn(), field.Line());
    if (FFraFuellung)
        FFraFuellung->SetFill(&field.Fill(), 1, nullptr);
    if (FFraSchatten)
        FFraSchatten->LoadShadow(field.Shadow());
}

void TTextFormDialog::OutlineChanged()
{
    TextField().ResetTextCache();
}

void TTextFormDialog::Leaving(int result)
{
    if (FFraText)
        FFraText->Finish();
    TFieldDialog::Leaving(result);
}
