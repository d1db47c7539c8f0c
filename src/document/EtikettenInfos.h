#pragma once
// Label sheet formats: the paper, its orientation, the shape of the labels and where they lie.
// TEtikettenInfo is the geometry of one label kind, TEtikettenBlatt the sheet format with one
// or two label kinds. All lengths are tenths of a millimetre.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdiplus/GpBase.h"
#include "platform/gdiplus/GpTypes.h"

class QPainter;
class TGPGraphics;
class TRegion;
class TReader;
class TWriter;

// What a sheet format needs of the printer object; the printer unit implements it.
class TSheetPrinter {
public:
    virtual ~TSheetPrinter() = default;
    // Sets a user-defined paper of that width and length (tenths of a millimetre).
    virtual void SetUserPaperSize(int width, int length) = 0;
    // The unprintable margins and the page size, in the printer's current unit.
    virtual void GetPageMargins(int& left, int& top, int& right, int& bottom, int& pageWidth, int& pageHeight) = 0;
};

// Shape types (one byte).
enum : std::uint8_t {
    efRechteck = 0,      // "rechteckige Form, alle Etiketten gleich"
    efRechteck2 = 1,     // "rechteckige Form, zwei Etikettenarten"
    efAbgerundet = 2,    // "abgerundete Form, alle Etiketten gleich"
    efAbgerundet2 = 3,   // "abgerundete Form, zwei Etikettenarten"
    efRund = 4,          // "runde Form"
    efOval = 5,          // "ovale Form"
    efCD = 6,            // "CD-Etiketten"
    efOrdnerruecken = 7, // "Etiketten für Orderrücken"
    efLast = efOrdnerruecken,
};

// Paper kinds (one signed byte).
enum : std::int8_t { paEndlos = -1, paFrei = 0, paA4 = 1, paA5 = 2 };

// Stagger modes.
enum : std::uint8_t { vaKeinVersatz = 0, vaSpalten = 1, vaReihen = 2 };

// Shape groups.
bool ShapeHasTwoKinds(int shapeType);    // 1, 3
bool ShapeIsRounded(int shapeType);      // 2, 3 (corner radius 3 mm)
bool ShapeIsCircle(int shapeType);       // 4, 6: height equals width
bool ShapeMayBeStaggered(int shapeType); // 4, 5, 6

// Long names (shape lists of the dialogs) and short names (sheet information).
QString ShapeLongName(int shapeType);
QString ShapeShortName(int shapeType);

// Millimetres of a length in tenths of a millimetre, with the German decimal comma and no
// thousands separator ("%.*f" of the German number format).
QString MMText(double tenths, int decimals);

// Corner radius of rounded labels and the diameter of the finger hole of folder spines.
constexpr float RoundedCornerRadius = 30;
constexpr float FingerHoleDiameter = 300;

// The version of the sheet-format records being read; set by the catalogue, favourites and
// document sheet readers before they read records.
extern int SheetFormatVersion;
// The version the writers write.
constexpr int CurrentSheetFormatVersion = 4;

// Limits of what a stored record may hold; anything beyond is refused as a damaged record.
constexpr int MaxLabelColumns = 500;
constexpr int MaxLabelRows = 500;
constexpr int MaxLabelsPerKind = 5000;
constexpr float MaxLength = 1000000.0f; // 100 m
constexpr int MaxSheetSize = 1000000;

// One label position of a walk over a label kind: column and row from 1, and the top-left
// corner on the layout page.
struct TLabelPos {
    int Column = 0;
    int Row = 0;
    float X = 0;
    float Y = 0;
    friend bool operator==(const TLabelPos&, const TLabelPos&) = default;
};

class TEtikettenInfo {
public:
    float Breite = 1050;
    float Hoehe = 410;
    float RandLinks = 0;
    float RandOben = 50;
    std::int32_t Spalten = 2;
    float SpAbst = 0;
    std::int32_t Reihen = 7;
    float ReiAbst = 0;
    bool Reserviert = false;
    float InnenKreis = 410;
    float GriffLoch = 600;
    std::uint8_t Versatz = vaKeinVersatz;
    float VersRandL = 0;
    float VersRandO = 0;
    bool VersWeniger = true;

    TEtikettenInfo() = default;
    TEtikettenInfo(const TEtikettenInfo&) = default;
    TEtikettenInfo& operator=(const TEtikettenInfo&) = default;
    static std::unique_ptr<TEtikettenInfo> CreateCopy(const TEtikettenInfo& source)
    {
        return std::make_unique<TEtikettenInfo>(source);
    }
    void Assign(const TEtikettenInfo& source) { *this = source; }

    // The geometry record, by SheetFormatVersion when reading. A damaged record (absurd
    // counts or lengths) raises a read error.
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;

    // Three-way comparison for the given shape type (the catalogue's order).
    int Compare(const TEtikettenInfo& other, int shapeType) const;

    // The block of all labels, stagger not taken into account.
    TGPRectF GetBlockRect() const;
    TGPRectF LabelRectAt(float x, float y) const { return TGPRectF{x, y, Breite, Hoehe}; }
    // "%.1f × %.1f mm" of width and height.
    QString GetSizeText() const;

    // Every label position in walk order (rows outer, columns inner, left to right), with the
    // stagger of shapes 4 to 6 applied; the second label kind passes a plain-grid shape.
    std::vector<TLabelPos> LabelPositions(int shapeType) const;
    int LabelCount(int shapeType) const;

    // Paints the label's shape white and clips the drawing to it; with showWaste the parts of
    // the rectangle outside a round shape are painted silver.
    void FillAndClip(TGPGraphics& g, int shapeType, bool showWaste, const TGPRectF& rect) const;
    // Prepares the clip before a label's fields are painted with the document's bleed; the
    // label's shape is painted white first unless paintPaper is false (the white paper of a
    // print shows it already).
    void PrepareLabelClip(TGPGraphics& g, int shapeType, int column, int row, float bleed, bool rotated, bool showWaste,
                          const TGPRectF& sheetRect, const TGPRectF& labelRect, TGPRectF& grownRect,
                          bool paintPaper = true) const;
    // L-shaped marks at the corners (none for round, oval and CD labels).
    void DrawCutMarks(TGPGraphics& g, int shapeType, ARGB colour, float width, const TGPRectF& rect) const;
    // The cut line of the label's shape.
    void DrawOutline(TGPGraphics& g, int shapeType, ARGB colour, float width, const TGPRectF& rect) const;
    // A label that will not be printed: its shape, crossed out in red.
    void DrawCrossedLabel(TGPGraphics& g, int shapeType, const TGPRectF& rect) const;

private:
    void CheckSane() const;
};

class TEtikettenBlatt {
public:
    std::uint8_t Herkunft = 0; // 0 user sheet, 1 standard sheet
    std::int8_t PapierArt = paA4;
    std::int32_t BlattHoehe = 2970;
    std::int32_t BlattBreite = 2100;
    std::uint8_t Querformat = 0;
    std::uint8_t Form = efRechteck;
    std::unique_ptr<TEtikettenInfo> Etikett1 = std::make_unique<TEtikettenInfo>();
    std::unique_ptr<TEtikettenInfo> Etikett2; // exactly for shape types 1 and 3

    TEtikettenBlatt() = default;
    // A copy of the source (or the default format without one) with the given origin.
    static std::unique_ptr<TEtikettenBlatt> CreateCopy(const TEtikettenBlatt* source, std::uint8_t origin);
    TEtikettenBlatt(const TEtikettenBlatt&) = delete;
    TEtikettenBlatt& operator=(const TEtikettenBlatt&) = delete;

    // Copies everything but the origin.
    void Assign(const TEtikettenBlatt& source);
    void SetShapeType(std::uint8_t shapeType);
    bool HasTwoLabelKinds() const { return ShapeHasTwoKinds(Form); }
    bool IsRounded() const { return ShapeIsRounded(Form); }

    // The sheet-format record, by SheetFormatVersion when reading. A damaged record raises
    // a read error.
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;
    // Boolean True and the record, only when the origin matches (the catalogue writer).
    void WriteIfOrigin(TWriter& writer, std::uint8_t origin) const;

    int Compare(const TEtikettenBlatt& other) const;
    bool SameFormat(const TEtikettenBlatt& other) const { return Compare(other) == 0; }

    // Texts.
    QString GetDescription() const;
    static QString DescriptionOf(const TEtikettenBlatt* sheet); // "???" for none
    QString GetFormatText() const;
    QString GetSheetSizeText() const;
    QString GetShapeName() const { return ShapeShortName(Form); }

    // Height of the layout page on which the label positions are measured (the sheet width
    // for a sheet laid out turned by -90 degrees).
    std::int32_t LayoutPageHeight() const { return Querformat ? BlattBreite : BlattHoehe; }

    // The parts of the sheet that belong to each label kind, for a document sheet that is
    // rotated or not; the second part is empty for one label kind.
    void GetKindRects(bool rotated, TGPRectF& kind1, TGPRectF& kind2) const;
    std::unique_ptr<TRegion> GetKind1Region(bool rotated) const;
    std::unique_ptr<TRegion> GetKind2Region(bool rotated) const;

    // FillAndClip of the first or second label kind, the waste shown silver.
    void FillAndClipLabel1(TGPGraphics& g, const TGPRectF& rect) const;
    void FillAndClipLabel2(TGPGraphics& g, const TGPRectF& rect) const;
    // The sheet in its background colour, width and height exchanged when rotated.
    void FillSheet(TGPGraphics& g, bool rotated) const;
    // Hatches the printer's unprintable margins on a printer page (in the printer's unit).
    void DrawPrinterMargins(QPainter& canvas, bool rotated, TSheetPrinter& printer) const;
    // The printer's user paper becomes the sheet's size.
    void SetPrinterPaper(TSheetPrinter& printer) const { printer.SetUserPaperSize(BlattBreite, BlattHoehe); }
};

// A label rectangle on a document sheet rotated by 90 degrees: (pageHeight - y - h, x) with
// width and height exchanged; pageHeight is the unrotated layout page's height.
TGPRectF RotateLabelRect(const TGPRectF& rect, float pageHeight);

// The rectangles of a label painted with bleed: grownRect is the label grown by the bleed on
// every side; extRect grows each outer side by the bleed (limited to the sheet) and each inner
// side by at most half the gap in that direction.
void ComputeBleedRects(const TEtikettenInfo& info, int column, int row, float bleed, bool rotated,
                       const TGPRectF& sheetRect, const TGPRectF& labelRect, TGPRectF& grownRect, TGPRectF& extRect);

// The long shape names with their types, in type order; without two kinds 1 and 3 are left out.
struct TSheetShapeEntry {
    QString Name;
    int Type;
};
std::vector<TSheetShapeEntry> SheetShapeList(bool withTwoKinds);

// The default sheet format, to which a reset document sheet refers.
const TEtikettenBlatt& DefaultSheetFormat();
