#pragma once
// Helpers of the document model tests: version scopes, rendering, the bytes of records, a fake
// printer, and test-only writers of records in the layouts of older versions.
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "base/ZentralRecords.h"
#include "document/EtikettenInfos.h"
#include "document/LayoutBlatt.h"
#include "drawing/BlendRec.h"
#include "drawing/Fuellungen.h"
#include "drawing/GdiPStuff.h"
#include "text/FeldSchatten.h"
#include "text/FontInfo.h"
#include "text/SchriftInfo.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <functional>

namespace DocTest {

// The versions being read for one test, put back afterwards.
class ReadVersions {
public:
    ReadVersions(int major, int minor) : FMajor(ReadMajorVersion), FMinor(ReadMinorVersion)
    {
        ReadMajorVersion = major;
        ReadMinorVersion = minor;
    }
    ~ReadVersions()
    {
        ReadMajorVersion = FMajor;
        ReadMinorVersion = FMinor;
    }
    ReadVersions(const ReadVersions&) = delete;
    ReadVersions& operator=(const ReadVersions&) = delete;

private:
    int FMajor, FMinor;
};

inline QByteArray Written(const std::function<void(TWriter&)>& write)
{
    TWriter writer;
    write(writer);
    return writer.TakeData();
}

template <class T>
QByteArray Record(const T& object)
{
    return Written([&](TWriter& w) { object.WriteToWriter(w); });
}

// A white picture drawn on in pixels (one world unit per pixel).
inline QImage Render(int width, int height, const std::function<void(TMyGraphics&)>& paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    {
        QPainter painter(&image);
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        paint(*graphics);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A PDF file of one page of the size in millimetres at the resolution, drawn on as the printer
// draws (one world unit per device pixel).
inline void PrintPdf(const QString& file, int dpi, const QSizeF& millimetres,
                     const std::function<void(TMyGraphics&)>& paint)
{
    QPdfWriter writer(file);
    writer.setResolution(dpi);
    writer.setPageSize(QPageSize(millimetres, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    TPagedPrintTarget target(&writer);
    auto graphics = TMyGraphics::CreatePrinter(target, true);
    paint(*graphics);
}

// A printer of A4 paper (2970 high) with the given unprintable bottom margin, installed as the
// sheet's printer for as long as it lives.
class FakePrinter : public TSheetPrinter {
public:
    explicit FakePrinter(int bottomMargin, int paperHeight = 2970)
        : FBottom(bottomMargin), FHeight(paperHeight), FPrevious(SheetPrinterProc)
    {
        Current() = this;
        SheetPrinterProc = [] { return static_cast<TSheetPrinter*>(Current()); };
    }
    ~FakePrinter() override
    {
        Current() = nullptr;
        SheetPrinterProc = FPrevious;
    }
    void SetUserPaperSize(int, int) override {}
    void GetPageMargins(int& left, int& top, int& right, int& bottom, int& pageWidth, int& pageHeight) override
    {
        left = top = right = 40;
        bottom = FBottom;
        pageWidth = 2100;
        pageHeight = FHeight;
    }

private:
    static FakePrinter*& Current()
    {
        static FakePrinter* current = nullptr;
        return current;
    }
    int FBottom, FHeight;
    TSheetPrinter* (*FPrevious)();
};

// --- test-only writers of older layouts ------------------------------------------------------

// The font record of layouts before minor version 13: name, whole points, Windows colour, bold,
// italic.
inline void WriteOldFont(TWriter& w, const QString& name, int size, TColor color, bool bold)
{
    TFontDesc font;
    font.Name = name;
    font.Size = size;
    font.Color = color;
    font.Style = bold ? 1 : 0;
    WriteFont(w, font);
}

// An empty picture record (no data, no file) of a minor version below 13 (the major version
// being the same), without vignette.
inline void WriteOldEmptyPicture(TWriter& w, int v)
{
    w.WriteInteger(0); // source: a file
    w.WriteInteger(0); // recording and picture number
    w.WriteInteger(0);
    if (v > 11) {
        w.WriteString(u""); // data field and its folder
        w.WriteString(u"");
    }
    if (v >= 8)
        w.WriteBoolean(false); // no picture data stored
    w.WriteString(u"");        // folder
    w.WriteString(u"");        // file name
    w.WriteInteger(0);         // fit mode
    w.WriteBoolean(false);     // strips
    w.WriteInteger(0);         // strip number
    w.WriteBoolean(false);     // framed
    w.WriteInteger(0);         // frame width
    w.WriteInteger(0);         // frame colour
    w.WriteBoolean(false);     // fill missing
    w.WriteInteger(0);         // missing colour
    if (v >= 3) {
        w.WriteBoolean(true); // whole picture
        for (int i = 0; i < 4; ++i)
            w.WriteInteger(0); // crop
        w.WriteBoolean(false); // transparent
        w.WriteBoolean(true);  // automatic transparent colour
        w.WriteInteger(0);     // transparent colour
    }
    if (v >= 8) {
        w.WriteInteger(0);  // effect
        w.WriteInteger(50); // effect strength
    }
}

// A common field record of minor versions below 13 (the area of label kind 1, at (100, 80),
// 240 x 120).
inline void WriteOldCommon(TWriter& w, int minor)
{
    w.WriteInteger(1);
    for (int v : {100, 80, 240, 120})
        w.WriteInteger(v);
    w.WriteBoolean(false);
    w.WriteBoolean(false);
    w.WriteInteger(0);
    w.WriteInteger(0);
    if (minor > 7)
        w.WriteFloat(0.0);
    if (minor > 8)
        w.WriteBoolean(true);
}

// The common field record as that minor version wrote it: below 13 the older integer layout,
// from 13 the current one without the shadow (up to 16) and the lock (up to 17). Page 0, area
// 0, at (100, 80), 240 x 120.
inline void WriteCommonRecordAs(TWriter& w, int minor)
{
    if (minor < 13) {
        WriteOldCommon(w, minor);
        return;
    }
    w.WriteInteger(0);
    w.WriteInteger(0);
    for (double v : {100.0, 80.0, 240.0, 120.0})
        w.WriteFloat(v);
    w.WriteBoolean(false);
    w.WriteBoolean(false);
    w.WriteInteger(0);
    w.WriteInteger(0);
    w.WriteFloat(0.0);
    w.WriteBoolean(true);
    if (minor > 16)
        TFeldSchatten().WriteToWriter(w); // no shadow
    if (minor > 17)
        w.WriteBoolean(false);
}

// The line record of minor versions 3 to 12.
inline void WriteOldLine(TWriter& w, int minor, int kind, int width)
{
    w.WriteInteger(kind);
    w.WriteInteger(width);
    w.WriteInteger(0x000000); // colours
    w.WriteInteger(0x0000FF);
    if (minor >= 10) {
        w.WriteInteger(255);
        w.WriteInteger(255);
    }
    w.WriteInteger(bfHorz);
    w.WriteString(u"");
    if (minor >= 10)
        for (int v : {3, 0, 255, 0xFFFFFF, 255})
            w.WriteInteger(v);
}

// The fill record of minor versions 3 to 12 (green to blue), its flag kept by the owner.
inline void WriteOldFill(TWriter& w, int minor, int kind)
{
    w.WriteInteger(kind);
    w.WriteInteger(0x00FF00);
    w.WriteInteger(0xFF0000);
    if (minor >= 10) {
        w.WriteInteger(255);
        w.WriteInteger(255);
    }
    w.WriteInteger(bfVert);
    w.WriteString(u"");
    if (minor >= 10)
        for (int v : {3, 0, 255, 0xFFFFFF, 255})
            w.WriteInteger(v);
    WriteOldEmptyPicture(w, minor);
}

// The text info record of minor versions 12 to 22 (angle a float from 13), or below 12.
inline void WriteLayoutAs(TWriter& w, int minor)
{
    w.WriteInteger(0);
    w.WriteInteger(1);
    w.WriteBoolean(true); // word wrap
    w.WriteBoolean(false);
    if (minor >= 13)
        w.WriteFloat(0);
    else
        w.WriteInteger(0);
    w.WriteBoolean(false); // vertical
    if (minor >= 12) {
        w.WriteBoolean(false);
        w.WriteInteger(1);
        w.WriteFloat(225);
        w.WriteFloat(45);
        w.WriteBoolean(false);
    }
}

// The effects record of minor versions up to 22: a shadow of width 3.
inline void WriteOldEffectsAs(TWriter& w, int minor)
{
    w.WriteInteger(1);
    w.WriteInteger(3);
    w.WriteBoolean(false);
    w.WriteInteger(0x0000FF);
    if (minor >= 13) {
        w.WriteBoolean(false);
        TSchriftInfo().OwnFill->WriteToWriter(w);
    } else {
        WriteOldFill(w, minor, 0);
    }
}

// The base record as a version of that minor number wrote it (13 and later).
inline QByteArray BaseRecordAs(const TLayoutBasis& s, int minor)
{
    return Written([&](TWriter& w) {
        w.WriteFloat(s.Width);
        w.WriteFloat(s.Height);
        s.Font().WriteToWriter(w);
        if (minor >= 20) {
            w.WriteBoolean(s.SheetMarginsOn);
            w.WriteFloat(s.SheetMarginLeft);
            w.WriteFloat(s.SheetMarginRight);
            w.WriteFloat(s.SheetMarginTop);
            w.WriteFloat(s.SheetMarginBottom);
        }
        if (minor > 20)
            w.WriteBoolean(s.SettingA);
        if (minor > 23) {
            if (minor >= 27)
                w.WriteBoolean(s.SettingC);
            w.WriteString(s.BasePrinterName);
            w.WriteInteger(s.Byte1);
            w.WriteInteger(s.Byte2);
            w.WriteBoolean(s.SettingB);
            w.WriteInteger(qint64(s.Colour));
        }
        for (int p = 0; p < s.PageCount(); ++p)
            s.Page(p)->WriteToWriter(w);
    });
}

// An area record of minor versions 3 to 12.
struct OldArea {
    int Width = 1000, Height = 500;
    int Margins[4] = {11, 12, 13, 14};
    bool Flag1 = true, Flag2 = false;
    int FillCode = 1; // 1 gradient, 2 texture, 3 picture, 4 hatch
    TColor Color1 = 0x0000FF, Color2 = 0x00FF00;
    int BlendKind = bfHorz;
    bool UseSheetFont = false;
    QString FontName = QStringLiteral("Arial");
    int FontSize = 12;
};

inline void WriteOldArea(TWriter& w, const OldArea& a, int v)
{
    w.WriteInteger(a.Width);
    w.WriteInteger(a.Height);
    w.WriteInteger(77);
    w.WriteInteger(88);
    w.WriteBoolean(a.Flag2);
    w.WriteBoolean(a.Flag1);
    for (int m : a.Margins)
        w.WriteInteger(m);
    w.WriteInteger(a.FillCode);
    w.WriteInteger(a.Color1);
    w.WriteInteger(a.Color2);
    if (v >= 10) {
        w.WriteInteger(255);
        w.WriteInteger(128);
    }
    w.WriteInteger(a.BlendKind);
    w.WriteString(u"Marmor");
    w.WriteBoolean(a.UseSheetFont);
    if (v >= 10) {
        w.WriteInteger(7);        // hatch style
        w.WriteInteger(0x0000FF); // foreground
        w.WriteInteger(255);
        w.WriteInteger(0xFFFFFF); // background
        w.WriteInteger(255);
    }
    WriteOldFont(w, a.FontName, a.FontSize, 0x0000FF, true);
    WriteOldEmptyPicture(w, v);
}

// The geometry of one label kind in the record of sheet-format version 2 (integers).
inline void WriteInfoV2(TWriter& w, const TEtikettenInfo& i)
{
    for (float v : {i.Hoehe, i.Breite, i.RandOben, i.RandLinks})
        w.WriteInteger(std::lround(v));
    w.WriteInteger(i.Spalten);
    w.WriteInteger(std::lround(i.SpAbst));
    w.WriteInteger(i.Reihen);
    w.WriteInteger(std::lround(i.ReiAbst));
    w.WriteBoolean(i.Reserviert);
    w.WriteInteger(std::lround(i.InnenKreis));
    w.WriteInteger(std::lround(i.GriffLoch));
    w.WriteInteger(i.Versatz);
    w.WriteInteger(std::lround(i.VersRandL));
    w.WriteInteger(std::lround(i.VersRandO));
    w.WriteBoolean(i.VersWeniger);
}

inline void WriteFormatV2(TWriter& w, const TEtikettenBlatt& f)
{
    w.WriteInteger(7);
    w.WriteInteger(-1);
    w.WriteString(u"Name");
    w.WriteString(u"Größe");
    w.WriteInteger(f.PapierArt);
    w.WriteInteger(f.BlattHoehe);
    w.WriteInteger(f.BlattBreite);
    w.WriteInteger(f.Querformat);
    w.WriteInteger(f.Form);
    WriteInfoV2(w, *f.Etikett1);
    if (f.Etikett2)
        WriteInfoV2(w, *f.Etikett2);
}

// The sheet record as the versions of that major and minor number wrote it.
inline QByteArray SheetAs(const TLayoutBlatt& s, int major, int minor)
{
    return Written([&](TWriter& w) {
        if (major <= 16) {
            WriteFormatV2(w, s.Format());
        } else {
            w.WriteInteger(4);
            s.Format().WriteToWriter(w);
        }
        w.WriteBoolean(s.Rotated);
        w.WriteBoolean(s.LastRowRule);
        if (major <= 16)
            w.WriteInteger(std::lround(s.LastRowPercent));
        else
            w.WriteFloat(s.LastRowPercent);
        if (major > 17) {
            for (const TLayoutCounter& c : s.Counters) {
                w.WriteInteger(c.Start);
                w.WriteInteger(c.End);
                w.WriteInteger(c.Step);
                w.WriteInteger(c.Value);
                w.WriteBoolean(c.Keep);
            }
        } else if (major >= 12) {
            w.WriteInteger(s.Counters[0].Start);
            w.WriteInteger(s.Counters[0].Step);
        }
        if (major > 16) {
            w.WriteFloat(s.Bleed);
            w.WriteInteger(s.Copies);
            w.WriteInteger(s.DateMode);
            w.WriteInteger(s.OffsetDays);
            w.WriteInteger(s.OffsetWeeks);
            w.WriteInteger(s.OffsetMonths);
            w.WriteInteger(s.OffsetYears);
            w.WriteFloat(s.FixedDate);
            w.WriteInteger(s.PrintKind);
            w.WriteString(s.PrinterName);
            w.WriteBoolean(s.CutMarks);
            w.WriteBoolean(s.CutLines);
            w.WriteFloat(s.CutLineWidth);
            w.WriteInteger(qint64(s.CutLineColor));
        }
        w.Write(BaseRecordAs(s, minor));
        w.WriteInteger(0); // no data source
    });
}

} // namespace DocTest
