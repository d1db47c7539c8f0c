// The hazard block: defaults, record, copying, and the layout geometry recorded on a target.
#include "DocTestSupport.h"
#include "TestSupport.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "fields/FieldKinds.h"
#include "fields/ghs/GHSBlockTarget.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"
#include "platform/gdiplus/GpPath.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// What the layout asked for, with fixed text sizes: every text block 40 high (20 + 2m) and as
// wide as its text in tens, every statement text 60.
class TRecorder : public IGHSBlockTarget {
public:
    struct Text {
        TGPRectF Rect;
        QString Value;
        float Size;
        int H, V;
    };
    std::vector<Text> Texts;
    std::vector<TGPRectF> Statements;
    std::vector<std::array<float, 4>> Lines;
    std::vector<std::pair<int, TGPRectF>> Pictograms;

    TGPSizeF DrawTextBlock(const TGPRectF& rect, const QString& text, const TFontInfo& font, int h, int v) override
    {
        Texts.push_back({rect, text, font.Size, h, v});
        return TGPSizeF{float(text.size() * 10), 40};
    }
    float DrawStatementText(const TGPRectF& rect, const QString&, const TFontInfo&) override
    {
        Statements.push_back(rect);
        return 60;
    }
    void DrawLine(float x1, float y1, float x2, float y2) override { Lines.push_back({x1, y1, x2, y2}); }
    void DrawPictogram(const TGHSSymbol& symbol, const TGPRectF& square) override
    {
        Pictograms.emplace_back(symbol.Id, square);
    }

    const Text* Find(const QString& value) const
    {
        for (const Text& t : Texts)
            if (t.Value == value)
                return &t;
        return nullptr;
    }
};

std::unique_ptr<TFeldCLP_GHS> Block(std::initializer_list<int> ids)
{
    auto block = std::make_unique<TFeldCLP_GHS>(nullptr, TGPPointF{}, nullptr);
    for (const int id : ids)
        block->AddSymbol(GHSCatalogue().FindById(id));
    return block;
}

TRecorder Layout(const TFeldCLP_GHS& block, const TGPRectF& r)
{
    TRecorder recorder;
    block.LayoutBlock(r, recorder);
    return recorder;
}

QByteArray Record(const TFeldCLP_GHS& block)
{
    TWriter writer;
    block.WriteToWriter(writer);
    return writer.TakeData();
}

// Reads a record written by WriteToWriter (the tag first) into a new block.
std::unique_ptr<TFeldCLP_GHS> ReadBack(const QByteArray& record)
{
    const DocTest::ReadVersions versions(ProgMajorVersion, ProgMinorVersion);
    QByteArray data = record;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(buffer);
    EXPECT_EQ(reader.ReadInteger(), 0xFF14);
    auto block = Block({});
    block->ReadFromReader(reader);
    EXPECT_EQ(reader.BytesLeft(), 0);
    return block;
}

// The record as its table of items lists them, written item by item with the given ids.
QByteArray ItemByItem(const TFeldCLP_GHS& b, const std::vector<int>& ids)
{
    TWriter w;
    w.WriteInteger(0xFF14);
    b.TFeldBasis::WriteToWriter(w);
    w.WriteInteger(b.LayoutKind);
    w.WriteInteger(b.SignalWord);
    w.WriteInteger(std::int8_t(b.SignalWordAlign));
    w.WriteBoolean(b.TransportKind);
    w.WriteInteger(qint64(ids.size()));
    for (const int id : ids)
        w.WriteInteger(id);
    w.WriteInteger(b.Arrangement);
    w.WriteFloat(b.AreaShare);
    w.WriteInteger(b.SizeMode);
    for (const float v : {b.FixedSize, b.RelativeSize, b.MinSize, b.MaxSize, b.EdgeDistance})
        w.WriteFloat(v);
    for (const QString& s :
         {b.SimpleText, b.ProductName, b.Subtitle, b.Quantity, b.Company, b.ExtraText, b.HStatements, b.PStatements})
        w.WriteString(s);
    for (const bool v : {b.ShowHHeading, b.ShowPHeading, b.ShowSeparator, b.FrameOn})
        w.WriteBoolean(v);
    w.WriteInteger(qint64(b.FrameColour));
    w.WriteFloat(b.FrameWidth);
    w.WriteBoolean(b.RoundCorners);
    w.WriteBoolean(b.InnerLines);
    w.WriteInteger(qint64(b.InnerLineColour));
    w.WriteFloat(b.InnerLineWidth);
    w.WriteInteger(qint64(b.FillColour));
    for (const TFontInfo* f : {&b.TextFont, &b.ProductNameFont, &b.SubtitleFont, &b.QuantityFont, &b.CompanyFont,
                               &b.ExtraTextFont, &b.HStatementFont, &b.PStatementFont})
        f->WriteToWriter(w);
    return w.TakeData();
}

// A block with every setting away from its default.
std::unique_ptr<TFeldCLP_GHS> FullBlock()
{
    auto b = Block({2, 5, 7, 1301});
    b->LayoutKind = 3;
    b->SignalWord = 2;
    b->SignalWordAlign = 2;
    b->Arrangement = 2;
    b->AreaShare = 0.55f;
    b->SizeMode = 1;
    b->FixedSize = 250;
    b->RelativeSize = 0.08f;
    b->MinSize = 120;
    b->MaxSize = 420;
    b->EdgeDistance = 15;
    b->SimpleText = QStringLiteral("Einfach");
    b->ProductName = QString::fromUtf8("Reiniger Ätzend");
    b->Subtitle = QStringLiteral("Konzentrat");
    b->Quantity = QStringLiteral("5 l");
    b->Company = QStringLiteral("Muster GmbH, Hauptstr. 1, 12345 Musterstadt");
    b->ExtraText = QStringLiteral("Nur für gewerbliche Anwender");
    b->HStatements = QStringLiteral("[H225] [H314]");
    b->PStatements = QStringLiteral("[P280] [P378|Sand] [P413|100|25]");
    b->ShowHHeading = b->ShowPHeading = b->ShowSeparator = true;
    b->TextFont.Size = 12;
    b->ProductNameFont.SetName(QStringLiteral("Times New Roman"));
    b->SubtitleFont.SetItalic(true);
    b->QuantityFont.Color = 0xFF102030;
    b->CompanyFont.Size = 7.5f;
    b->ExtraTextFont.SetBold(true);
    b->HStatementFont.Size = 9;
    b->PStatementFont.Color = 0xFF800000;
    b->FrameColour = 0xFF0000FF;
    b->FrameWidth = 5;
    b->RoundCorners = true;
    b->InnerLines = false;
    b->InnerLineColour = 0x80FF0000;
    b->InnerLineWidth = 3;
    b->FillColour = 0xFFFFFFE0;
    b->SignalWordFont.Size = 20;
    return b;
}

bool SameFont(const TFontInfo& a, const TFontInfo& b)
{
    return a.Name == b.Name && a.Size == b.Size && a.Style == b.Style && a.Color == b.Color;
}

// Every member but the signal-word font.
void ExpectSameSettings(const TFeldCLP_GHS& a, const TFeldCLP_GHS& b)
{
    EXPECT_EQ(a.LayoutKind, b.LayoutKind);
    EXPECT_EQ(a.SignalWord, b.SignalWord);
    EXPECT_EQ(a.SignalWordAlign, b.SignalWordAlign);
    EXPECT_EQ(a.TransportKind, b.TransportKind);
    ASSERT_EQ(a.PictogramCount(), b.PictogramCount());
    for (int i = 0; i < a.PictogramCount(); ++i)
        EXPECT_EQ(a.Pictogram(i), b.Pictogram(i)); // the same catalogue entries
    EXPECT_EQ(a.Arrangement, b.Arrangement);
    EXPECT_EQ(a.AreaShare, b.AreaShare);
    EXPECT_EQ(a.SizeMode, b.SizeMode);
    EXPECT_EQ(a.FixedSize, b.FixedSize);
    EXPECT_EQ(a.RelativeSize, b.RelativeSize);
    EXPECT_EQ(a.MinSize, b.MinSize);
    EXPECT_EQ(a.MaxSize, b.MaxSize);
    EXPECT_EQ(a.EdgeDistance, b.EdgeDistance);
    EXPECT_EQ(a.SimpleText, b.SimpleText);
    EXPECT_EQ(a.ProductName, b.ProductName);
    EXPECT_EQ(a.Subtitle, b.Subtitle);
    EXPECT_EQ(a.Quantity, b.Quantity);
    EXPECT_EQ(a.Company, b.Company);
    EXPECT_EQ(a.ExtraText, b.ExtraText);
    EXPECT_EQ(a.HStatements, b.HStatements);
    EXPECT_EQ(a.PStatements, b.PStatements);
    EXPECT_EQ(a.ShowHHeading, b.ShowHHeading);
    EXPECT_EQ(a.ShowPHeading, b.ShowPHeading);
    EXPECT_EQ(a.ShowSeparator, b.ShowSeparator);
    for (const auto& [fa, fb] : {std::pair{&a.TextFont, &b.TextFont},
                                 {&a.ProductNameFont, &b.ProductNameFont},
                                 {&a.SubtitleFont, &b.SubtitleFont},
                                 {&a.QuantityFont, &b.QuantityFont},
                                 {&a.CompanyFont, &b.CompanyFont},
                                 {&a.ExtraTextFont, &b.ExtraTextFont},
                                 {&a.HStatementFont, &b.HStatementFont},
                                 {&a.PStatementFont, &b.PStatementFont}})
        EXPECT_TRUE(SameFont(*fa, *fb)) << fa->Name.toStdString() << " " << fa->Size;
    EXPECT_EQ(a.FrameOn, b.FrameOn);
    EXPECT_EQ(a.FrameColour, b.FrameColour);
    EXPECT_EQ(a.FrameWidth, b.FrameWidth);
    EXPECT_EQ(a.RoundCorners, b.RoundCorners);
    EXPECT_EQ(a.InnerLines, b.InnerLines);
    EXPECT_EQ(a.InnerLineColour, b.InnerLineColour);
    EXPECT_EQ(a.InnerLineWidth, b.InnerLineWidth);
    EXPECT_EQ(a.FillColour, b.FillColour);
}

} // namespace

TEST(FeldCLPGHS, NewBlockDefaults)
{
    const auto b = Block({});
    EXPECT_EQ(b->GetType(), 21);
    EXPECT_EQ(b->GetTypeName(), QStringLiteral("GHS-CLP-Feld"));
    EXPECT_EQ(FieldTypeName(21), QStringLiteral("CLP-GHS-Feld"));
    EXPECT_EQ(b->Margin(), 10);
    EXPECT_TRUE(b->IsRotatable());
    EXPECT_TRUE(b->UsesData());
    EXPECT_EQ(b->SignalWordAlign, 1);
    EXPECT_FLOAT_EQ(b->AreaShare, 0.4f);
    EXPECT_EQ(b->FixedSize, 300);
    EXPECT_FLOAT_EQ(b->RelativeSize, 0.067f);
    EXPECT_TRUE(b->FrameOn);
    EXPECT_EQ(b->FrameWidth, 2);
    EXPECT_EQ(b->InnerLineColour, 0xFF808080u);
    EXPECT_EQ(b->FillColour, 0xFFFFFFFFu);
    EXPECT_TRUE(b->SignalWordFont.GetBold());
    EXPECT_EQ(b->SignalWordFont.Size, 11);
    // The eight stored fonts in record order.
    const auto read = ReadBack(Record(*b));
    const TFontInfo* fonts[] = {&read->TextFont,       &read->ProductNameFont, &read->SubtitleFont,
                                &read->QuantityFont,   &read->CompanyFont,     &read->ExtraTextFont,
                                &read->HStatementFont, &read->PStatementFont};
    const float sizes[] = {10, 13, 9, 10, 8, 8, 8, 8};
    const bool bold[] = {true, true, true, false, true, false, false, false};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(fonts[i]->Name, QStringLiteral("Arial"));
        EXPECT_EQ(fonts[i]->Size, sizes[i]);
        EXPECT_EQ(fonts[i]->GetBold(), bold[i]);
    }
    // The kind registry makes blocks of type 21.
    RegisterFieldKinds();
    const auto made = CreateFieldOfType(ftCLP_GHS, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<TFeldCLP_GHS*>(made.get()), nullptr);
}

TEST(FeldCLPGHS, PictogramsOfBothKindsAreStoredOnlyTheShownKindDrawn)
{
    auto b = Block({5, 1110, 1, 5});
    EXPECT_EQ(b->PictogramCount(), 3);
    EXPECT_TRUE(b->HasSymbol(1110));
    EXPECT_FALSE(b->HasSymbol(2));
    const QByteArray record = Record(*b);
    EXPECT_EQ(record, ItemByItem(*b, {1, 5, 1110})) << "n = 3 and the ids in id order";
    const auto read = ReadBack(record);
    ASSERT_EQ(read->PictogramCount(), 3);
    EXPECT_EQ(read->Pictogram(2), GHSCatalogue().FindById(1110));
    TRecorder drawn = Layout(*read, TGPRectF{0, 0, 1000, 400});
    ASSERT_EQ(drawn.Pictograms.size(), 2u);
    EXPECT_EQ(drawn.Pictograms[0].first, 1);
    EXPECT_EQ(drawn.Pictograms[1].first, 5);
    read->TransportKind = true;
    drawn = Layout(*read, TGPRectF{0, 0, 1000, 400});
    ASSERT_EQ(drawn.Pictograms.size(), 1u);
    EXPECT_EQ(drawn.Pictograms[0].first, 1110);
    read->RemoveSymbol(GHSCatalogue().FindById(5));
    EXPECT_EQ(read->PictogramCount(), 2);
}

TEST(FeldCLPGHS, UnknownIdsAreSkipped)
{
    const auto b = Block({});
    const auto read = ReadBack(ItemByItem(*b, {3, 7777, 9, 0}));
    ASSERT_EQ(read->PictogramCount(), 2);
    EXPECT_EQ(read->Pictogram(0)->Id, 3);
    EXPECT_EQ(read->Pictogram(1)->Id, 9);
}

TEST(FeldCLPGHS, FullBlockRoundTripsByteForByte)
{
    const auto b = FullBlock();
    const QByteArray record = Record(*b);
    EXPECT_EQ(record, ItemByItem(*b, {2, 5, 7, 1301}));
    // The committed fixture of this block: the stored form must not drift.
    if (qEnvironmentVariableIntValue("TAFELWERK_UPDATE_REFERENCES") == 1) {
        QFile file(TestSupport::DataPath(QStringLiteral("ghs/full_block.rec")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(record);
        // Seeds of the block record's fuzz target: the versions, then the record without its tag.
        const auto seed = [](const QString& name, const QByteArray& rec) {
            QFile out(TestSupport::OutputPath(QStringLiteral("fuzz/GHSBlock/") + name));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(1, char(ProgMajorVersion)) + QByteArray(1, char(ProgMinorVersion)) + rec.mid(3));
        };
        seed(QStringLiteral("full_block"), record);
        seed(QStringLiteral("full_block_cut"), record.left(record.size() / 2));
        seed(QStringLiteral("new_block"), Record(*Block({})));
        auto transport = Block({1110, 1210, 1211, 1300, 1410, 1510, 1610, 1800, 1, 9});
        transport->TransportKind = true;
        transport->LayoutKind = 4;
        transport->SizeMode = 2;
        seed(QStringLiteral("transport_kind4"), Record(*transport));
    }
    EXPECT_EQ(record, TestSupport::ReadFixture(QStringLiteral("ghs/full_block.rec")));
    const auto read = ReadBack(record);
    ExpectSameSettings(*b, *read);
    // Not stored: a read block has the default signal-word font.
    EXPECT_EQ(read->SignalWordFont.Size, 11);
    EXPECT_TRUE(read->SignalWordFont.GetBold());
    EXPECT_EQ(Record(*read), record);
    // The signal-word alignment is stored as its low byte, signed.
    b->SignalWordAlign = 0x1FF;
    EXPECT_EQ(ReadBack(Record(*b))->SignalWordAlign, -1);
}

TEST(FeldCLPGHS, AssignCopiesAllNineFonts)
{
    const auto source = FullBlock();
    auto copy = Block({4});
    copy->Assign(*source);
    ExpectSameSettings(*source, *copy);
    EXPECT_EQ(copy->SignalWordFont.Size, 20);
    EXPECT_EQ(Record(*copy), Record(*source));
}

TEST(FeldCLPGHS, AHugePictogramCountIsAReadErrorAtOnce)
{
    const auto b = Block({});
    QByteArray record = ItemByItem(*b, {});
    // Put 10^9 in place of the count 0: the items from the layout kind to the arrangement.
    const auto items = [](qint64 count) {
        TWriter w;
        w.WriteInteger(0);
        w.WriteInteger(0);
        w.WriteInteger(1);
        w.WriteBoolean(false);
        w.WriteInteger(count);
        w.WriteInteger(0);
        return w.TakeData();
    };
    const qsizetype at = record.indexOf(items(0));
    ASSERT_GE(at, 0);
    record.replace(at, items(0).size(), items(1000000000));
    const DocTest::ReadVersions versions(ProgMajorVersion, ProgMinorVersion);
    QBuffer buffer(&record);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(buffer);
    reader.ReadInteger();
    auto read = Block({});
    EXPECT_THROW(read->ReadFromReader(reader), EReadError);
}

// --- layout geometry --------------------------------------------------------------------------------

TEST(FeldCLPGHS, PictogramArrangements)
{
    struct Case {
        const char* Name;
        std::vector<int> Ids;
        bool Transport;
        int Arrangement;
        TGPRectF Area;
        std::vector<TGPRectF> Squares;
    };
    // Zigzag (mode 1): P = 980 x 380 after the edge distance, gap 9.8, f = 2, S = 380 / 1.5.
    const float s1 = 380 / 1.5f, g1 = 9.8f;
    const float a1 = 10 + (980 - (g1 + 2 * s1)) / 2, b1 = 10 + (380 - (1.5f * s1 + g1)) / 2;
    // Straight row (mode 0): S = min((980 - 2 gap) / 3, 380) = 320.13.
    const float s0 = (980 - 2 * g1) / 3, b0 = 10 + (380 - s0) / 2;
    // Square (mode 2): P = 980 x 580, f = 2, S = 580 / 2.
    const float s2 = 290, a2 = 10 + (980 - (g1 + 2 * s2)) / 2, b2 = 10 + (580 - (2 * s2 + g1)) / 2;
    const float o2 = (s2 + g1) / 2;
    const Case cases[] = {
        {"zigzag of three",
         {1, 2, 3},
         false,
         1,
         {0, 0, 1000, 400},
         {{a1, b1, s1, s1}, {a1 + (s1 + g1) / 2, b1 + s1 / 2 + g1, s1, s1}, {a1 + s1 + g1, b1, s1, s1}}},
        {"three with arrangement 2 tiled",
         {1, 2, 3},
         false,
         2,
         {0, 0, 1000, 400},
         {{a1, b1, s1, s1}, {a1 + (s1 + g1) / 2, b1 + s1 / 2 + g1, s1, s1}, {a1 + s1 + g1, b1, s1, s1}}},
        {"transport labels straight",
         {1110, 1210, 1300},
         true,
         1,
         {0, 0, 1000, 400},
         {{10, b0, s0, s0}, {10 + s0 + g1, b0, s0, s0}, {10 + 2 * (s0 + g1), b0, s0, s0}}},
        {"one centred in a tall area", {6}, false, 1, {0, 0, 300, 900}, {{10, 10 + (880 - 280) / 2.0f, 280, 280}}},
        {"a square of four",
         {1, 2, 3, 4},
         false,
         2,
         {0, 0, 1000, 600},
         {{a2, b2 + o2, s2, s2},
          {a2 + o2, b2, s2, s2},
          {a2 + o2, b2 + s2 + g1, s2, s2},
          {a2 + 2 * o2, b2 + o2, s2, s2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto b = Block({});
        for (const int id : c.Ids)
            b->AddSymbol(GHSCatalogue().FindById(id));
        b->TransportKind = c.Transport;
        b->Arrangement = std::uint8_t(c.Arrangement);
        const TRecorder r = Layout(*b, c.Area);
        ASSERT_EQ(r.Pictograms.size(), c.Squares.size());
        for (size_t i = 0; i < c.Squares.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(r.Pictograms[i].second.X, c.Squares[i].X, 0.01);
            EXPECT_NEAR(r.Pictograms[i].second.Y, c.Squares[i].Y, 0.01);
            EXPECT_NEAR(r.Pictograms[i].second.Width, c.Squares[i].Width, 0.01);
            EXPECT_NEAR(r.Pictograms[i].second.Height, c.Squares[i].Width, 0.01);
        }
    }
}

TEST(FeldCLPGHS, PictogramSizeModes)
{
    struct Case {
        int SizeMode;
        float FieldWidth, FieldHeight;
        float Side;
    };
    const Case cases[] = {
        {2, 200, 200, 424.26f},   // fixed 300, even in a smaller area
        {1, 1000, 500, 183.0f},   // e = sqrt(16750) = 129.4
        {1, 100, 100, 141.42f},   // e raised to the minimum 100
        {1, 10000, 10000, 707.1f} // e lowered to the maximum 500
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Side);
        auto b = Block({1});
        b->SizeMode = std::uint8_t(c.SizeMode);
        b->SetWidth(c.FieldWidth);
        b->SetHeight(c.FieldHeight);
        const TRecorder r = Layout(*b, TGPRectF{0, 0, 200, 200});
        ASSERT_EQ(r.Pictograms.size(), 1u);
        EXPECT_NEAR(r.Pictograms[0].second.Width, c.Side, 0.05);
        // Centred on the area whatever its size.
        EXPECT_NEAR(r.Pictograms[0].second.X + c.Side / 2, 100, 0.05);
    }
}

TEST(FeldCLPGHS, SizesThatAreNoNumbersDrawAsTheirDefaults)
{
    const float nan = std::nanf(""), inf = INFINITY;
    for (const float bad : {nan, inf, -5.0f}) {
        auto b = Block({1, 2, 3});
        b->LayoutKind = 1;
        b->AreaShare = bad;
        b->EdgeDistance = bad;
        b->ProductName = QStringLiteral("Name");
        const TRecorder r = Layout(*b, TGPRectF{0, 0, 1000, 400});
        auto good = Block({1, 2, 3});
        good->LayoutKind = 1;
        good->ProductName = QStringLiteral("Name");
        const TRecorder expected = Layout(*good, TGPRectF{0, 0, 1000, 400});
        ASSERT_EQ(r.Pictograms.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(r.Pictograms[i].second.X, expected.Pictograms[i].second.X);
            EXPECT_EQ(r.Pictograms[i].second.Width, expected.Pictograms[i].second.Width);
        }
        for (const int mode : {1, 2}) {
            b->SizeMode = std::uint8_t(mode);
            b->FixedSize = b->RelativeSize = b->MinSize = b->MaxSize = bad;
            b->SetWidth(1000);
            b->SetHeight(500);
            const TRecorder sized = Layout(*b, TGPRectF{0, 0, 1000, 400});
            ASSERT_EQ(sized.Pictograms.size(), 3u);
            for (const auto& p : sized.Pictograms)
                EXPECT_TRUE(std::isfinite(p.second.X) && std::isfinite(p.second.Width) && p.second.Width > 0);
            EXPECT_NEAR(sized.Pictograms[0].second.Width, mode == 2 ? 424.26f : 183.0f, 0.05);
        }
    }
}

TEST(FeldCLPGHS, SignalWordShortensTheColumnOnlyWhenCentred)
{
    for (const int kind : {1, 2}) {
        for (const int align : {0, 1, 2}) {
            SCOPED_TRACE(kind * 10 + align);
            auto b = Block({1});
            b->LayoutKind = std::uint8_t(kind);
            b->SignalWord = 1;
            b->SignalWordAlign = align;
            const TRecorder r = Layout(*b, TGPRectF{0, 0, 500, 1000});
            const auto* word = r.Find(QStringLiteral("Achtung"));
            ASSERT_NE(word, nullptr);
            EXPECT_EQ(word->H, align);
            EXPECT_EQ(word->V, 2);
            EXPECT_EQ(word->Rect.Width, 200); // the column: 0.4 of the width
            ASSERT_EQ(r.Pictograms.size(), 1u);
            const float centreY = r.Pictograms[0].second.Y + r.Pictograms[0].second.Height / 2;
            EXPECT_NEAR(centreY, align == 1 ? (1000 - 40) / 2.0f : 500, 0.01);
        }
    }
}

TEST(FeldCLPGHS, SimpleBlockGivesThePictogramsWhatItsTextsLeave)
{
    // Kind 0, two pictograms in a row 1000 wide: the signal word and the text (40 high each in
    // the recorder) take their height at the bottom first; at the optimal size the pictograms
    // fill the rest less the edge distance (10) above and below, and a block whose texts leave
    // nothing shows none. A fixed size keeps its size even then.
    struct Case {
        const char* Name;
        float Height;
        bool Word;
        const char* Text;
        int SizeMode;
        float Side; // 0: no pictogram drawn
    };
    const Case cases[] = {
        {"no texts", 300, false, "", 0, 280},
        {"the signal word", 300, true, "", 0, 240},
        {"signal word and text", 300, true, "Text", 0, 200},
        {"the texts fill a small block", 100, true, "Text", 0, 0},
        {"the texts need more than the block", 60, true, "Text", 0, 0},
        {"a fixed size in the small block", 100, true, "Text", 2, 424.26f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto b = Block({1, 2});
        b->SignalWord = c.Word ? 2 : 0;
        b->SimpleText = QString::fromUtf8(c.Text);
        b->SizeMode = std::uint8_t(c.SizeMode);
        const TRecorder r = Layout(*b, TGPRectF{0, 0, 1000, c.Height});
        if (c.Side == 0) {
            EXPECT_TRUE(r.Pictograms.empty());
            continue;
        }
        ASSERT_EQ(r.Pictograms.size(), 2u);
        const float texts = (c.Word ? 40.0f : 0.0f) + (*c.Text ? 40.0f : 0.0f);
        for (const auto& p : r.Pictograms) {
            EXPECT_NEAR(p.second.Width, c.Side, 0.05);
            if (c.SizeMode == 0)
                EXPECT_LE(p.second.Y + p.second.Height, c.Height - texts - 10 + 0.01f) << "above the texts";
        }
    }
}

TEST(FeldCLPGHS, HeaderLinesOfTheKinds)
{
    // Kind 4 never puts the quantity on the product line.
    auto d = Block({1});
    d->LayoutKind = 4;
    d->ProductName = QStringLiteral("Produkt");
    d->Quantity = QStringLiteral("5 l");
    TRecorder r = Layout(*d, TGPRectF{0, 0, 800, 600});
    const auto* quantity = r.Find(QStringLiteral("5 l"));
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->Rect.Y, 40);
    EXPECT_EQ(quantity->H, 2);
    // Kinds 1 and 2 put it on the product line without a subtitle, on the subtitle's with one.
    d->LayoutKind = 2;
    r = Layout(*d, TGPRectF{0, 0, 800, 600});
    EXPECT_EQ(r.Find(QStringLiteral("5 l"))->Rect.Y, 0);
    d->Subtitle = QStringLiteral("Unter");
    r = Layout(*d, TGPRectF{0, 0, 800, 600});
    EXPECT_EQ(r.Find(QStringLiteral("5 l"))->Rect.Y, 40);
    EXPECT_EQ(r.Find(QStringLiteral("Unter"))->Rect.Y, 40);
    // Texts empty after trimming are skipped; the untrimmed text is drawn.
    d->Subtitle = QStringLiteral(" \t\r\n");
    d->Company = QStringLiteral("  Firma ");
    r = Layout(*d, TGPRectF{0, 0, 800, 600});
    EXPECT_EQ(r.Find(QStringLiteral(" \t\r\n")), nullptr);
    ASSERT_NE(r.Find(QStringLiteral("  Firma ")), nullptr);
    EXPECT_EQ(r.Find(QStringLiteral("  Firma "))->V, 2);
}

TEST(FeldCLPGHS, KindThreeWithoutProductNameOrPictograms)
{
    auto c = Block({1, 2});
    c->LayoutKind = 3;
    c->SignalWord = 2;
    TRecorder r = Layout(*c, TGPRectF{0, 0, 1000, 500});
    EXPECT_EQ(r.Find(QStringLiteral("Gefahr")), nullptr) << "no signal word without a product name";
    ASSERT_EQ(r.Pictograms.size(), 2u);
    EXPECT_GE(r.Pictograms[0].second.X, 500) << "the pictogram row in the right half";
    c->ProductName = QStringLiteral("Produkt");
    r = Layout(*c, TGPRectF{0, 0, 1000, 500});
    ASSERT_NE(r.Find(QStringLiteral("Gefahr")), nullptr);
    EXPECT_EQ(r.Find(QStringLiteral("Gefahr"))->H, 2);
    EXPECT_EQ(r.Find(QStringLiteral("Produkt"))->Rect.Width, 500);
    // Without visible pictograms the header block has the whole top strip.
    c->TransportKind = true;
    r = Layout(*c, TGPRectF{0, 0, 1000, 500});
    EXPECT_TRUE(r.Pictograms.empty());
    EXPECT_EQ(r.Find(QStringLiteral("Produkt"))->Rect.Width, 1000);
    EXPECT_EQ(r.Find(QStringLiteral("Produkt"))->Rect.Height, 200);
}

TEST(FeldCLPGHS, StatementsWithHeadingsAndTheSeparator)
{
    auto b = Block({});
    b->LayoutKind = 1;
    b->InnerLines = false;
    b->ShowSeparator = true;
    b->ShowHHeading = true;
    b->InnerLineWidth = 3;
    b->HStatements = QStringLiteral("[H225]");
    b->PStatements = QStringLiteral("[P210]");
    const TRecorder r = Layout(*b, TGPRectF{0, 0, 600, 800});
    const auto* heading = r.Find(QStringLiteral("Gefahrenhinweise:"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->Rect.Y, 0);
    EXPECT_EQ(r.Find(QStringLiteral("Sicherheitshinweise:")), nullptr);
    ASSERT_EQ(r.Statements.size(), 2u);
    EXPECT_EQ(r.Statements[0].Y, 40);
    // The separator alone, though inner lines are off, and its width cut from the rest.
    ASSERT_EQ(r.Lines.size(), 1u);
    EXPECT_EQ(r.Lines[0][1], 100);
    EXPECT_EQ(r.Lines[0][3], 100);
    EXPECT_EQ(r.Statements[1].Y, 103);
    // An empty memo draws no statement part; a layout kind beyond 4 draws nothing.
    b->HStatements.clear();
    EXPECT_EQ(Layout(*b, TGPRectF{0, 0, 600, 800}).Statements.size(), 1u);
    b->LayoutKind = 5;
    const TRecorder none = Layout(*b, TGPRectF{0, 0, 600, 800});
    EXPECT_TRUE(none.Texts.empty() && none.Statements.empty() && none.Lines.empty());
}

TEST(FeldCLPGHS, RoundedFrameOfTheBlock)
{
    auto b = Block({});
    b->RoundCorners = true;
    const TGPRectF frame = b->FrameRect(TGPRectF{-100, -50, 200, 100});
    EXPECT_EQ(frame.Width, 198);
    EXPECT_EQ(frame.Height, 98);
    EXPECT_FLOAT_EQ(RoundedFrameRadius(frame), 9.8f);
    EXPECT_EQ(RoundedFrameRadius(TGPRectF{0, 0, 1000, 800}), 30);
    TGPGraphicsPath path;
    RoundedFramePath(path, frame);
    TGPRectF bounds;
    path.GetBounds(bounds);
    EXPECT_NEAR(bounds.Width, 198, 0.01);
    EXPECT_NEAR(bounds.Height, 98, 0.01);
}
