// Paints fields and fill records into PNG pictures, and compares two folders of such pictures: the
// check that a change to drawing leaves every picture as it was, upright and turned, at screen and
// print resolutions. Built as paint_seeds beside the program.
//
//   paint_seeds paint <out folder> [--corpus <fuzz corpus folder>] [--dpi 96,300,768]
//                     [--angles 0,15,30,90] [--modes window,print] [--only <part of a name>]
//                     [--max-px 2048] [--list]
//   paint_seeds compare <folder a> <folder b> <out folder> [--levels 2]
//
// paint: the subjects are the inputs of the painting fuzz targets (the field records of
// FieldRecords, TableFields, FeldFlaeche and GHSBlock, read as those targets read them, and the
// fill records of PatternRecords and FillRecords), and made fields: line fields of every kind and
// pattern type and of every blend kind of their elements, frames of every kind and bevel, area
// fields with every dash style, cap, alignment and compound outlines (of every dash style, thin
// and a device pixel wide too), and the seeded table with every cell effect. Each subject is painted at every
// resolution and angle (a field turned by the angle on top of its own; a fill record in a world turned by it) in each
// mode: "window" paints as the layout window does (a painter whose transform maps sheet units onto the screen's
// pixels), "print" as the print engine does (the printer context of a page of that
// resolution, printing on). The picture is a square around the subject's centre, wide enough for
// every angle, cut to at most --max-px pixels a side (a huge field shows its middle). The file
// names are <subject>@<dpi>dpi@<angle>deg@<mode>.png; the time of each paint goes to
// paint-times.tsv.
//
// compare: for every picture in both folders, the pixels whose channels differ by more than
// --levels, the largest difference and the mean; each picture that differs gets a picture of
// a, b and the difference (amplified) side by side in the out folder. A table to standard
// output, the largest differences first; pictures in one folder only are named.
#include "FieldFuzzSheet.h"
#include "FuzzApp.h"
#include "FuzzCassette.h"
#include "FuzzRecordKinds.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "document/FeldBasis.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternTiles.h"
#include "drawing/Patterns.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldLinie.h"
#include "fields/FieldKinds.h"
#include "fields/frame/FeldRahmen.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"
#include "fields/tables/FeldTabelle.h"
#include "platform/gdiplus/GpPath.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// --- subjects ---------------------------------------------------------------------------------------

struct TSubject {
    QString Name;
    // A field, made anew for each picture (painting may cache), or nullptr for a record subject.
    std::function<std::unique_ptr<TFeldBasis>()> Field;
    // A record painted into a rectangle of sheet units (the world already turned and placed).
    std::function<void(TGPGraphics&, const TGPRectF&)> Record;
};

QByteArray ReadBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The field of an input of a field fuzz target, read as the target reads it; nullptr when it does
// not read.
std::unique_ptr<TFeldBasis> ReadSeedField(const QString& target, const QByteArray& data)
{
    const int head = target == QLatin1String("FieldRecords") || target == QLatin1String("TableFields") ? 3 : 2;
    if (data.size() < head)
        return nullptr;
    ReadMajorVersion = std::uint8_t(data[0]) % 20;
    ReadMinorVersion = std::uint8_t(data[1]) % 28;
    QByteArray input = data.mid(head);
    std::unique_ptr<TFeldBasis> field;
    try {
        if (target == QLatin1String("FieldRecords")) {
            const int type = FuzzRecordKindOf(std::uint8_t(data[2]));
            if (type == ftGruppe || !IsFieldType(type) || !FieldKindFactory(type))
                return nullptr;
            TFelder list;
            list.Add(CreateFieldOfType(type, nullptr));
            QBuffer stream(&input);
            stream.open(QIODevice::ReadOnly);
            {
                TReader reader(stream);
                list.GetItem(0)->ReadFromReader(reader);
            }
            list.ReadSideData(stream);
            field = CreateFieldOfType(type, nullptr);
            field->Assign(*list.GetItem(0));
        } else if (target == QLatin1String("TableFields")) {
            field = CreateFieldOfType(std::uint8_t(data[2]) % 2 == 0 ? ftSammel : ftTabelle, nullptr);
            TReader reader(input);
            field->ReadFromReader(reader);
        } else if (target == QLatin1String("FeldFlaeche")) {
            field = TFeldFlaeche::CreateEmpty(nullptr);
            TReader reader(input);
            field->ReadFromReader(reader);
        } else if (target == QLatin1String("GHSBlock")) {
            field = std::make_unique<TFeldCLP_GHS>(nullptr, TGPPointF{}, nullptr);
            QBuffer stream(&input);
            stream.open(QIODevice::ReadOnly);
            TReader reader(stream);
            field->ReadFromReader(reader);
        }
    } catch (const EReadError&) {
        field.reset();
    }
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = ProgMinorVersion;
    if (field)
        field->SetArea(FieldFuzzSheet().GetFirstBereich());
    return field;
}

// The paint of an input of a fill fuzz target, as the target draws it; empty when it does not read.
std::function<void(TGPGraphics&, const TGPRectF&)> ReadSeedRecord(const QString& target, const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    const std::uint8_t first = std::uint8_t(data[0]);
    const QByteArray bytes = data.mid(1);
    try {
        TReader reader(bytes);
        if (target == QLatin1String("PatternRecords")) {
            switch (first % 4) {
            case 3: {
                auto fill = std::make_shared<TFillInfo>(false, std::uint8_t(first / 4 % 3));
                fill->ReadFromReader(reader);
                fill->Active = true;
                return [fill](TGPGraphics& g, const TGPRectF& r) { fill->FillRect(g, r); };
            }
            case 0: {
                std::shared_ptr<TPatternBasic> pattern(ReadPatternObject(reader));
                return [pattern](TGPGraphics& g, const TGPRectF& r) { pattern->Draw(g, r); };
            }
            case 1: {
                std::shared_ptr<TPatternTileBasic> tile(ReadTileObject(reader));
                return [tile](TGPGraphics& g, const TGPRectF& r) { tile->Draw(g, r); };
            }
            default: {
                std::shared_ptr<TPatternFill> fill(TPatternFill::CreateFromReader(reader));
                return [fill](TGPGraphics& g, const TGPRectF& r) { fill->FillRect(g, r, true, nullptr); };
            }
            }
        }
        if (target == QLatin1String("FillRecords")) {
            ReadMajorVersion = ProgMajorVersion;
            ReadMinorVersion = first >> 3;
            std::function<void(TGPGraphics&, const TGPRectF&)> paint;
            switch (first & 7) {
            case 1: {
                std::shared_ptr<TFillLine> fill(TFillLine::CreateFromReader(reader));
                paint = [fill](TGPGraphics& g, const TGPRectF& r) {
                    TGPGraphicsPath path;
                    path.AddRectangle(r);
                    fill->FillPath(g, r, path);
                };
                break;
            }
            case 2:
            case 3:
            case 4: {
                auto line = std::make_shared<TLineInfo>(bfVert, 0xFF000000, 0xFFFFFFFF, 3);
                if ((first & 7) == 2)
                    line->ReadFromReader(reader);
                else if ((first & 7) == 3)
                    line->ReadOldFormat(reader);
                else
                    line->ReadOldFill(reader);
                paint = [line](TGPGraphics& g, const TGPRectF& r) {
                    TGPGraphicsPath path;
                    path.AddRectangle(
                        TGPRectF{r.X + r.Width / 10, r.Y + r.Height / 10, r.Width * 0.8f, r.Height * 0.8f});
                    line->DrawPath(g, path);
                };
                break;
            }
            default: {
                std::shared_ptr<TFillBasic> fill(ReadFillObject(reader));
                paint = [fill](TGPGraphics& g, const TGPRectF& r) { fill->Paint(g, r); };
                break;
            }
            }
            ReadMinorVersion = ProgMinorVersion;
            return paint;
        }
    } catch (const EReadError&) {
    }
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = ProgMinorVersion;
    return {};
}

void AddCorpusSubjects(const QString& corpus, std::vector<TSubject>& subjects)
{
    for (const QString& target : {QStringLiteral("FieldRecords"), QStringLiteral("TableFields"),
                                  QStringLiteral("FeldFlaeche"), QStringLiteral("GHSBlock")}) {
        const QDir dir(QDir(corpus).filePath(target));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            const QByteArray data = ReadBytes(dir.filePath(name));
            if (!ReadSeedField(target, data))
                continue;
            subjects.push_back(
                {target + QLatin1Char('-') + name, [target, data] { return ReadSeedField(target, data); }, {}});
        }
    }
    for (const QString& target : {QStringLiteral("PatternRecords"), QStringLiteral("FillRecords")}) {
        const QDir dir(QDir(corpus).filePath(target));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            auto paint = ReadSeedRecord(target, ReadBytes(dir.filePath(name)));
            if (paint)
                subjects.push_back({target + QLatin1Char('-') + name, {}, paint});
        }
    }
}

// --- made fields ----------------------------------------------------------------------------------

TLayoutBereich* SheetArea()
{
    return FieldFuzzSheet().GetFirstBereich();
}

TBlendRec Blend(TBlendFillType kind, TColor c1, TColor c2)
{
    TBlendRec b;
    b.Color1 = c1;
    b.Color2 = c2;
    b.Kind = kind;
    b.Enabled = true;
    return b;
}

void AddLineSubjects(std::vector<TSubject>& subjects)
{
    const auto make = [](int kind, int pattern, TBlendFillType elementBlend) {
        return [=]() -> std::unique_ptr<TFeldBasis> {
            auto f = std::make_unique<TFeldLinie>(SheetArea(), TGPPointF{100, 100}, nullptr);
            f->SetWidth(kind == laVertikal ? 80 : 500);
            f->SetHeight(kind == laHorizontal ? 80 : 300);
            f->Kind = std::uint8_t(kind);
            f->Thickness = 60;
            f->LineColors = Blend(bfHorz, 0x0000C0, 0x00C0FF);
            f->PatternOn = pattern != mtKeins;
            f->PatternType = std::uint8_t(pattern);
            f->PatternColors = Blend(elementBlend, 0x800000, 0xFFFF80);
            f->PatternThickness = 70;
            f->PatternLength = 150;
            f->PatternGap = 220;
            return f;
        };
    };
    const char* kinds[] = {"frame", "horizontal", "vertical"};
    for (int kind = laRahmen; kind <= laVertikal; ++kind)
        for (int pattern = mtKeins; pattern <= mtSchraeg2; ++pattern)
            subjects.push_back({QStringLiteral("line-%1-pattern%2").arg(QLatin1String(kinds[kind])).arg(pattern),
                                make(kind, pattern, bfCircular),
                                {}});
    for (int blend = 0; blend < BlendFillTypeCount; ++blend)
        subjects.push_back({QStringLiteral("line-frame-oval-blend%1").arg(blend, 2, 10, QLatin1Char('0')),
                            make(laRahmen, mtOval, TBlendFillType(blend)),
                            {}});
}

void AddFrameSubjects(std::vector<TSubject>& subjects)
{
    for (int kind = 0; kind < FrameKindCount; ++kind)
        for (int bevel = 0; bevel <= 2; ++bevel)
            subjects.push_back({QStringLiteral("frame-kind%1-bevel%2").arg(kind).arg(bevel),
                                [=]() -> std::unique_ptr<TFeldBasis> {
                                    auto f = std::make_unique<TFeldRahmen>(SheetArea(), TGPPointF{100, 100}, nullptr);
                                    f->SetWidth(500);
                                    f->SetHeight(320);
                                    f->Kind = std::uint8_t(kind);
                                    f->BevelStyle = std::uint8_t(bevel);
                                    f->FillInner = true;
                                    return f;
                                },
                                {}});
}

void AddAreaSubjects(std::vector<TSubject>& subjects)
{
    struct TOutline {
        int Dash, Cap, Align;
        bool Compound;
        float Width = 40;
    };
    std::vector<TOutline> outlines;
    for (int dash = 0; dash < 17; ++dash)
        outlines.push_back({dash, 0, laCenter, false});
    for (int cap : {2, 3})
        outlines.push_back({5, cap, laCenter, false});
    for (int align : {laInside, laOutside})
        outlines.push_back({0, 0, align, false});
    outlines.push_back({0, 0, laCenter, true});
    outlines.push_back({5, 2, laCenter, true});
    // Compound outlines of every dash style, and dashed ones thin and a device pixel wide.
    for (int dash = 1; dash < 17; ++dash)
        outlines.push_back({dash, 0, laCenter, true});
    outlines.push_back({3, 3, laInside, true});
    outlines.push_back({3, 0, laCenter, true, 4});
    outlines.push_back({3, 0, laCenter, true, 0});
    for (const TOutline& o : outlines)
        subjects.push_back({QStringLiteral("area-dash%1-cap%2-align%3%4%5")
                                .arg(o.Dash, 2, 10, QLatin1Char('0'))
                                .arg(o.Cap)
                                .arg(o.Align)
                                .arg(o.Compound ? QStringLiteral("-compound") : QString())
                                .arg(o.Width != 40 ? QStringLiteral("-width%1").arg(double(o.Width)) : QString()),
                            [=]() -> std::unique_ptr<TFeldBasis> {
                                auto f = std::make_unique<TFeldFlaeche>(SheetArea(), TGPPointF{100, 100}, nullptr);
                                f->SetWidth(500);
                                f->SetHeight(300);
                                f->SetOutlineOn(true);
                                TLineInfo& line = f->Line();
                                line.Width = o.Width;
                                line.DashStyle = std::uint8_t(o.Dash);
                                line.DashCap = o.Cap;
                                line.Alignment = std::uint8_t(o.Align);
                                line.Compound = o.Compound;
                                return f;
                            },
                            {}});
}

void AddTableSubjects(const QString& corpus, std::vector<TSubject>& subjects)
{
    const QByteArray seed = ReadBytes(QDir(corpus).filePath(QStringLiteral("TableFields/table_fixed_contents")));
    if (!ReadSeedField(QStringLiteral("TableFields"), seed))
        return;
    for (int effect = ceNone; effect <= ceSunkenCell; ++effect)
        for (bool shadow : {false, true})
            subjects.push_back({QStringLiteral("table-effect%1%2").arg(effect).arg(shadow ? "-shadow" : ""),
                                [=]() -> std::unique_ptr<TFeldBasis> {
                                    auto f = ReadSeedField(QStringLiteral("TableFields"), seed);
                                    auto* table = dynamic_cast<TFeldTabelle*>(f.get());
                                    if (table) {
                                        table->CellEffect = effect;
                                        table->CellShadow = shadow;
                                    }
                                    return f;
                                },
                                {}});
}

// --- painting ---------------------------------------------------------------------------------------

// A printer page on a picture: the print engine's context of a page at the resolution.
class TPicturePage : public TPrintTarget {
public:
    TPicturePage(QPainter& painter, int dpi, const QTransform& place) : FPainter(painter), FDpi(dpi), FPlace(place) {}
    QPainter* PagePainter() override { return &FPainter; }
    int ResolutionX() const override { return FDpi; }
    int ResolutionY() const override { return FDpi; }
    // Sheet units (tenths of a millimetre) onto the picture, as the engine maps a page.
    QTransform PageTransform() const override { return FPlace; }

private:
    QPainter& FPainter;
    int FDpi;
    QTransform FPlace;
};

struct TOptions {
    std::vector<int> Dpis{96, 300, 768};
    std::vector<float> Angles{0, 15, 30, 90};
    QStringList Modes{QStringLiteral("window"), QStringLiteral("print")};
    QString Only;
    int MaxPx = 2048;
};

// The rectangle a subject is painted around (sheet units), unturned.
TGPRectF SubjectRect(TFeldBasis* field)
{
    if (!field)
        return TGPRectF{0, 0, 480, 320};
    // A field read from a record places itself, and a table sizes its rows, as it paints.
    QImage probe(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&probe);
    field->Paint(*TMyGraphics::CreateCanvas(&painter, false, true));
    return field->FieldRect();
}

// The point a subject turns about, and the radius of the circle about it that holds the subject
// at every angle.
QPointF SubjectCentre(const TGPRectF& rect, double& radius)
{
    // A field turns about the centre of its rectangle.
    const QPointF centre(rect.X + rect.Width / 2.0, rect.Y + rect.Height / 2.0);
    radius = 0;
    for (const QPointF corner :
         {QPointF(rect.X, rect.Y), QPointF(rect.X + rect.Width, rect.Y), QPointF(rect.X, rect.Y + rect.Height),
          QPointF(rect.X + rect.Width, rect.Y + rect.Height)})
        radius = std::max(radius, std::hypot(corner.x() - centre.x(), corner.y() - centre.y()));
    return centre;
}

QImage PaintSubject(const TSubject& subject, int dpi, float angle, bool print, int maxPx)
{
    // Patterns with random parts (threads) draw the same picture in every build.
    SeedSharedRandom(1);
    std::unique_ptr<TFeldBasis> field = subject.Field ? subject.Field() : nullptr;
    const TGPRectF rect = SubjectRect(field.get());
    const double scale = dpi / 254.0; // pixels per tenth of a millimetre
    double radius = 0;
    const QPointF centre = SubjectCentre(rect, radius);
    const double side = radius * 2.08 + 20;
    const int px = int(std::min<double>(maxPx, std::ceil(side * scale)));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    // Sheet units onto the picture, the subject's centre in the middle.
    const QTransform place = QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform::fromScale(scale, scale)
        * QTransform::fromTranslate(px / 2.0, px / 2.0);
    if (field && angle != 0)
        field->SetAngleRadians(field->GetAngle() - double(angle) * 3.14159265358979323846 / 180);
    QPainter painter(&image);
    std::unique_ptr<TMyGraphics> graphics;
    std::unique_ptr<TPicturePage> page;
    if (print) {
        page = std::make_unique<TPicturePage>(painter, dpi, place);
        graphics = TMyGraphics::CreatePrinter(*page, false);
        PrintingActive = true;
    } else {
        painter.setTransform(place);
        graphics = TMyGraphics::CreateCanvas(&painter, false, true);
    }
    if (field) {
        field->Paint(*graphics);
    } else {
        graphics->TranslateTransform(float(centre.x()), float(centre.y()));
        graphics->RotateTransform(-angle);
        graphics->TranslateTransform(float(-centre.x()), float(-centre.y()));
        subject.Record(*graphics, rect);
    }
    graphics.reset();
    PrintingActive = false;
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

std::vector<int> IntList(const QString& text)
{
    std::vector<int> values;
    for (const QString& part : text.split(QLatin1Char(',')))
        values.push_back(part.toInt());
    return values;
}

int Paint(const QStringList& args)
{
    if (args.isEmpty())
        return 2;
    const QString out = args[0];
    QString corpus = QStringLiteral(TAFELWERK_SOURCE_DIR "/fuzz/corpus");
    TOptions options;
    bool list = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--list")) {
            list = true;
            continue;
        }
        ++i;
        if (a == QLatin1String("--corpus"))
            corpus = value;
        else if (a == QLatin1String("--dpi"))
            options.Dpis = IntList(value);
        else if (a == QLatin1String("--angles")) {
            options.Angles.clear();
            for (int v : IntList(value))
                options.Angles.push_back(float(v));
        } else if (a == QLatin1String("--modes"))
            options.Modes = value.split(QLatin1Char(','));
        else if (a == QLatin1String("--only"))
            options.Only = value;
        else if (a == QLatin1String("--max-px"))
            options.MaxPx = std::max(16, value.toInt());
        else {
            std::fprintf(stderr, "paint_seeds: unknown option %s\n", qPrintable(a));
            return 2;
        }
    }
    std::vector<TSubject> subjects;
    AddCorpusSubjects(corpus, subjects);
    AddLineSubjects(subjects);
    AddFrameSubjects(subjects);
    AddAreaSubjects(subjects);
    AddTableSubjects(corpus, subjects);
    QDir().mkpath(out);
    QFile times(QDir(out).filePath(QStringLiteral("paint-times.tsv")));
    times.open(QIODevice::WriteOnly | QIODevice::Append);
    QTextStream timeLog(&times);
    int painted = 0;
    for (const TSubject& s : subjects) {
        if (!options.Only.isEmpty() && !s.Name.contains(options.Only))
            continue;
        if (list) {
            std::printf("%s\n", qPrintable(s.Name));
            continue;
        }
        for (const int dpi : options.Dpis)
            for (const float angle : options.Angles)
                for (const QString& mode : options.Modes) {
                    QElapsedTimer clock;
                    clock.start();
                    const QImage image = PaintSubject(s, dpi, angle, mode == QLatin1String("print"), options.MaxPx);
                    const QString name =
                        QStringLiteral("%1@%2dpi@%3deg@%4.png").arg(s.Name).arg(dpi).arg(double(angle)).arg(mode);
                    timeLog << name << '\t' << clock.elapsed() << '\n';
                    if (!image.save(QDir(out).filePath(name))) {
                        std::fprintf(stderr, "paint_seeds: cannot write %s\n", qPrintable(name));
                        return 1;
                    }
                    ++painted;
                }
    }
    std::fprintf(stderr, "paint_seeds: %d pictures of %zu subjects\n", painted, subjects.size());
    return 0;
}

// --- comparing -------------------------------------------------------------------------------------

struct TDifference {
    QString Name;
    qint64 Pixels = 0; // pixels off by more than the levels
    int Worst = 0;
    double Mean = 0;
};

int Compare(const QStringList& args)
{
    if (args.size() < 3)
        return 2;
    const QDir a(args[0]), b(args[1]), out(args[2]);
    int levels = 2;
    for (int i = 3; i + 1 < args.size(); i += 2)
        if (args[i] == QLatin1String("--levels"))
            levels = args[i + 1].toInt();
    QDir().mkpath(out.path());
    const QStringList namesA = a.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    const QStringList namesB = b.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    std::vector<TDifference> differences;
    int same = 0;
    for (const QString& name : namesA) {
        if (!namesB.contains(name)) {
            std::printf("only in a: %s\n", qPrintable(name));
            continue;
        }
        const QImage ia = QImage(a.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QImage ib = QImage(b.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        TDifference d{name};
        if (ia.size() != ib.size()) {
            d.Pixels = -1;
            differences.push_back(d);
            continue;
        }
        QImage diff(ia.width() * 3, ia.height(), QImage::Format_ARGB32);
        diff.fill(0xFFFFFFFF);
        double sum = 0;
        for (int y = 0; y < ia.height(); ++y) {
            const auto* pa = reinterpret_cast<const QRgb*>(ia.constScanLine(y));
            const auto* pb = reinterpret_cast<const QRgb*>(ib.constScanLine(y));
            auto* pd = reinterpret_cast<QRgb*>(diff.scanLine(y));
            for (int x = 0; x < ia.width(); ++x) {
                const int dr = std::abs(qRed(pa[x]) - qRed(pb[x])), dg = std::abs(qGreen(pa[x]) - qGreen(pb[x]));
                const int db = std::abs(qBlue(pa[x]) - qBlue(pb[x])), da = std::abs(qAlpha(pa[x]) - qAlpha(pb[x]));
                const int worst = std::max({dr, dg, db, da});
                sum += (dr + dg + db) / 3.0;
                d.Worst = std::max(d.Worst, worst);
                d.Pixels += worst > levels;
                pd[x] = pa[x];
                pd[x + ia.width()] = pb[x];
                const int shown = std::min(255, worst * 8);
                pd[x + 2 * ia.width()] = worst > levels ? qRgb(255, 255 - shown, 255 - shown) : qRgb(255, 255, 255);
            }
        }
        d.Mean = sum / std::max<qint64>(1, qint64(ia.width()) * ia.height());
        if (d.Pixels == 0) {
            ++same;
            continue;
        }
        diff.save(out.filePath(name));
        differences.push_back(d);
    }
    for (const QString& name : namesB)
        if (!namesA.contains(name))
            std::printf("only in b: %s\n", qPrintable(name));
    std::sort(differences.begin(), differences.end(),
              [](const TDifference& x, const TDifference& y) { return x.Pixels > y.Pixels; });
    std::printf("pixels_off\tworst\tmean\tpicture\n");
    for (const TDifference& d : differences)
        std::printf("%lld\t%d\t%s\t%s\n", static_cast<long long>(d.Pixels), d.Worst,
                    qPrintable(QString::number(d.Mean, 'f', 3)), qPrintable(d.Name)); // a decimal point always
    std::printf("%d the same (within %d levels), %zu differ\n", same, levels, differences.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    StartFuzzApplication();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() >= 1 && args[0] == QLatin1String("compare"))
        return Compare(args.mid(1));
    if (args.size() < 2 || args[0] != QLatin1String("paint")) {
        std::fprintf(stderr, "usage: paint_seeds paint <out folder> [options] | compare <a> <b> <out folder>\n");
        return 2;
    }
    TexturesStart();
    RegisterFieldKinds();
    SetLayoutBlatt(&FieldFuzzSheet());
    FillFuzzCassette();
    return Paint(args.mid(1));
}
