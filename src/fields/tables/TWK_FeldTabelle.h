#pragma once
// TTWK_FeldTabelle, the table field the program makes (type 14, file tag 0xFF0D): a table
// (fields/tables/FeldTabelle.h) whose rows, unless it uses fixed contents, are the recordings of
// the current cassette (datasources/TWK_Daten.h), at most the row limit (0 all), and whose
// columns (TTWK_TabSpalte) each show one data item of the catalogue (datasources/TWK_Zentral.h).
// The rows follow the current cassette at every paint.
//
// A column names its data item by code (-1 none), kept as stored and looked up where it is used:
// a code the catalogue lacks shows "<? Daten-Quelle ?>". A column without data item is 1 wide
// when automatic and draws nothing; a symbol item draws the recording's option symbol in a square
// as high as "Xy" (at most the cell), placed by the content alignments; the rating draws its
// faces in "Wingdings"; other items draw their text, multi-line with word wrap.
//
// Record: the table record with each column record followed by its Integer code (none in
// layouts of major version 10 and below, where columns have no data item), then Integer row
// limit.
#include "fields/tables/FeldTabelle.h"

class TTWK_TabSpalte : public TTabSpalte {
public:
    explicit TTWK_TabSpalte(const TFontInfo& tableFont);

    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    std::unique_ptr<TTabSpalte> Clone() const override;
    void DrawDataCell(TGPGraphics& graphics, const TGPStringFormat& format, int row, const TGPRectF& rect,
                      const TGPBrush& brush, const TColumnFonts& fonts) const override;
    void DrawTextCell(TGPGraphics& graphics, const TGPStringFormat& format, const QString& text, const TGPRectF& rect,
                      const TGPBrush& brush, const TColumnFonts& fonts) const override;
    float GetDataWidth(TGPGraphics& graphics, int rowCount, const TColumnFonts& fonts) const override;
    void GetDataRowHeights(TGPGraphics& graphics, std::vector<float>& heights, float width, int rowCount,
                           const TColumnFonts& fonts) const override;

    // The data item's code, or -1 for none.
    std::int32_t DataCode = -1;
    bool HasDataItem() const { return DataCode >= 0; }

private:
    TTWK_TabSpalte(const TTWK_TabSpalte& source) = default;
};

class TTWK_FeldTabelle : public TFeldTabelle {
public:
    // A new table at the sheet point with one column.
    TTWK_FeldTabelle(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TTWK_FeldTabelle() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);

    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    bool UsesData() const override { return true; }
    // The recording count, or the row limit when that is above 0 and smaller.
    int GetDataRowCount() const override;
    // The content list, then a column whose fonts are copies of the table's own font.
    void AddColumn() override;
    void InsertColumn(int index) override;
    // The table's settings and contents, the row limit, and clones of the other's columns.
    void Assign(const TFeldBasis& source) override;

    TTWK_TabSpalte& Column(int index) const { return static_cast<TTWK_TabSpalte&>(GetColumn(index)); }

    std::int32_t RowLimit = 0;
};
