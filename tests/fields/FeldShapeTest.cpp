// The shape field: defaults, the record with its second outline (byte fixture, round trip,
// truncation), copying, SetShapeKind and the glyph cache, painting (defaults, text fill
// "Feldhintergrund", text modes 7 and 8, draft view, drag outline) and the text rectangle editor.
#include "fields/FeldShape.h"

#include "DocTestSupport.h"
#include "DocumentFakes.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "PixelDifference.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "drawing/BlendInfo.h"
#include "drawing/FillTypes.h"
#include "drawing/GPTextures.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "editor/file/LayoutFile.h"
#include "fields/FieldKinds.h"
#include "shapes/GdiPExtPolygons.h"
#include "text/FontInfo.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FieldTest::CountPixels;
using FieldTest::ExpectTextTurnsWithField;
using FieldTest::FakeView;
using FieldTest::InstalledSheet;
using FieldTest::Painted;
using TestSupport::PixelAt;

namespace {

// Colours are packed as 0xAARRGGBB. Each of the three readers shifts its channel down and masks
// off the rest, so 0xFFFF7F50 gives red 0xFF, green 0x7F and blue 0x50. The alpha byte is ignored.
int Red(unsigned p)
{
    return (p >> 16) & 0xFF;
}
int Green(unsigned p)
{
    return (p >> 8) & 0xFF;
}
int Blue(unsigned p)
{
    return p & 0xFF;
}
// All three channels must lie below 100, so a pure blue area (blue 255) or a white page never
// counts as ink. Of the soft edge pixels of black letters on white, only those more than about 61
// percent covered count.
bool Dark(unsigned p)
{
    return Red(p) < 100 && Green(p) < 100 && Blue(p) < 100;
}
// Red on white keeps its red channel at 255 while green and blue fall with the coverage, so the
// limit of 110 accepts pixels covered by more than about 57 percent. White itself fails on green
// and blue.
bool Reddish(unsigned p)
{
    return Red(p) > 180 && Green(p) < 110 && Blue(p) < 110;
}

// Fixture that installs the sheet whose area the fields are built on. Shape() leaves the defaults
// of a new field alone, while TextOnly() strips everything but the letters, so that pixel counts
// see text and nothing else.
class FeldShape : public ::testing::Test {
protected:
    InstalledSheet FSheet; // area 1000 x 600
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    TLayoutBereich* Area() const { return FSheet.Area(); }

    // The caller owns the field, and no view is attached. Only position and size are set, so the
    // field still has shape 22, the outline of width 3 and the gradient fill that the Defaults
    // test pins down.
    std::unique_ptr<TFeldShape> Shape(TGPPointF at = {100, 100}, float w = 200, float h = 100)
    {
        auto f = std::make_unique<TFeldShape>(Area(), at, nullptr);
        f->SetWidth(w);
        f->SetHeight(h);
        return f;
    }
    // Without outline and fill, with a black bold text of the given size.
    std::unique_ptr<TFeldShape> TextOnly(const QString& text, int size, TGPPointF at = {50, 50}, float w = 300,
                                         float h = 200)
    {
        auto f = Shape(at, w, h);
        f->SetOutlineOn(false);
        f->Fill().Active = false;
        // The field has to leave the area's font before the settings of its own font can show. The
        // font colour as text fill and an inner margin of 0 then make the ink dark and keep the
        // text rectangle from shrinking. The shape stays at the default 22 unless a test changes
        // it.
        f->SetUseAreaFont(false);
        f->OwnFont().SetName(QStringLiteral("Arial"));
        f->OwnFont().Size = size;
        f->OwnFont().Style = 1;
        f->Effects().FillKind = tfFontColor;
        f->SetInnerMargin(0);
        f->SetText(text);
        return f;
    }
};

// The items after the text base record.
QByteArray ShapeItems(const TFeldShape& f)
{
    // The order of the calls is the order of the record, and a new item has to be added here at
    // its place in the record. The tests use the result both as expected bytes and, through its
    // length, to find where the items start within a whole record.
    return Written([&](TWriter& w) {
        f.Shape().WriteToWriter(w);
        w.WriteBoolean(f.SecondOutlineOn);
        f.SecondShape().WriteToWriter(w);
        w.WriteBoolean(f.SecondOutlineFlag);
        f.SecondLine().WriteToWriter(w);
        f.SecondFill().WriteToWriter(w);
    });
}

// The second outline's items of the record: the switch, the shape, the flag, the line, the fill.
QByteArray SecondOutlineItems(const TFeldShape& f)
{
    // The same sequence as the end of ShapeItems, without the first shape. Comparing it on its own
    // before the whole record tells a damaged second outline from damage elsewhere in the field.
    return Written([&](TWriter& w) {
        w.WriteBoolean(f.SecondOutlineOn);
        f.SecondShape().WriteToWriter(w);
        w.WriteBoolean(f.SecondOutlineFlag);
        f.SecondLine().WriteToWriter(w);
        f.SecondFill().WriteToWriter(w);
    });
}

// A field whose every item differs from the defaults.
void ChangeEverything(TFeldShape& f)
{
    f.SetText(QStringLiteral("Form"));
    // The kind comes before the text rectangle: while the standard rectangle is in use,
    // SetShapeKind replaces it with that of the new shape, and a rectangle set earlier would be
    // lost.
    f.SetShapeKind(23);
    f.Shape().SetEqualValues(false);
    f.Shape().SetValue1(35);
    f.Shape().SetTextRect(TGPRectF{0.2f, 0.3f, 0.5f, 0.4f});
    f.Shape().SetUsesStandardTextRect(false);
    f.SecondOutlineOn = true;
    f.SecondShape().Clear();
    f.SecondShape().SetShapeType(20);
    f.SecondOutlineFlag = false;
    f.SecondLine().Width = 7.5f;
    f.SecondLine().DashStyle = 2;
    f.SecondFill().SetSolidColor(0xFF123456);
    f.SecondFill().Active = false;
}

} // namespace

// --- defaults --------------------------------------------------------------------------------------------------

TEST_F(FeldShape, Defaults)
{
    // Built directly instead of through Shape(), so that no setter has run and each value checked
    // is the constructor's own. Several painting and editing tests below count on the shape 22 and
    // the outline width of 3.
    TFeldShape f(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(f.GetType(), ftShape);
    EXPECT_EQ(f.GetTypeName(), "Shape");
    EXPECT_TRUE(f.IsRotatable());
    EXPECT_EQ(f.GetShapeKind(), 22);
    EXPECT_GE(f.Shape().OutlineCount(), 1);
    EXPECT_TRUE(f.Shape().UsesStandardTextRect());
    EXPECT_TRUE(f.OutlineOn());
    EXPECT_EQ(f.Line().Width, 3);
    EXPECT_TRUE(f.Line().LineFill().On);
    EXPECT_EQ(f.Line().LineFill().Kind, fkBlending);
    EXPECT_EQ(f.Line().LineFill().Blending().Blend, TBlendInfo(bfColor1, 0xFFFF7F50, 0xFFBC8F8F));
    EXPECT_TRUE(f.HasFill());
    // The fill is held through its base type. The cast with the ASSERT after it turns a default
    // fill of another type into a failed test instead of a null pointer access.
    const auto* fill = dynamic_cast<const TFillBlending*>(&f.Fill().BaseFill());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Blend, TBlendInfo(bfHorz, 0xFFEE82EE, 0xFFD8BFD8));

    EXPECT_FALSE(f.SecondOutlineOn);
    EXPECT_TRUE(f.SecondOutlineFlag);
    EXPECT_EQ(f.SecondShape().ShapeNumber(), 19);
    EXPECT_EQ(f.SecondLine().Width, 1.0f);
    EXPECT_TRUE(f.SecondLine().LineFill().On);
    EXPECT_EQ(f.SecondLine().LineFill().Blending().Blend, TBlendInfo(bfColor1, 0xFFBFBF00, 0xFF808000));
    EXPECT_TRUE(f.SecondFill().Active);
    EXPECT_EQ(f.SecondFill().ActiveFlagPos, 1);
    const auto* second = dynamic_cast<const TFillBlending*>(&f.SecondFill().BaseFill());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Blend, TBlendInfo(bfToOuter, 0xFF8A2BE2, 0xFF6495ED));

    // The factory is asked only after the kinds are registered; the cast then shows that the
    // number ftShape leads to this class.
    RegisterFieldKinds();
    auto made = CreateFieldOfType(ftShape, nullptr);
    EXPECT_NE(dynamic_cast<TFeldShape*>(made.get()), nullptr);
}

// --- record ----------------------------------------------------------------------------------------------------

TEST_F(FeldShape, RecordIsTheTextRecordAndTheShapeItems)
{
    auto f = Shape();
    ChangeEverything(*f);
    const QByteArray bytes = Record(*f);
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("0412ff0000"))) << "the tag 0xFF12 as a 32-bit integer";
    const QByteArray head = Written([&](TWriter& w) {
        w.WriteInteger(0xFF12);
        // The qualified call bypasses virtual dispatch and writes the base class's part alone. An
        // unqualified call would write the complete shape record, and the items would then appear
        // twice in the expected bytes.
        f->TFeldTextBasis::WriteToWriter(w);
    });
    const QByteArray items = ShapeItems(*f);
    EXPECT_EQ(bytes, head + items);
    // The shape record opens with its number; the second outline's switch follows the shape.
    EXPECT_TRUE(items.startsWith(QByteArray::fromHex("0217"))) << "shape number 23";
    // The length of the first shape's record gives the offsets of what follows: the switch stands
    // at shape.size(), the second shape starts one byte later, and its flag comes after
    // second.size() more bytes. Booleans are single bytes, 0x09 for true and 0x08 for false; small
    // integers are 0x02 and the value, so 0x14 is 20.
    const QByteArray shape = Record(f->Shape());
    ASSERT_GT(items.size(), shape.size());
    EXPECT_EQ(items.at(shape.size()), '\x09') << "second outline on";
    EXPECT_EQ(items.mid(shape.size() + 1, 2), QByteArray::fromHex("0214")) << "second shape number 20";
    const QByteArray second = Record(f->SecondShape());
    EXPECT_EQ(items.at(shape.size() + 1 + second.size()), '\x08') << "second outline flag off";
}

// Reading expects the tag to be consumed already, which is why the test takes 0xFF12 off first.
// The end position shows that no byte is left over, the equal bytes that reading and writing
// agree, and the single getters that each value has landed in its own member rather than in a
// neighbour's.
TEST_F(FeldShape, RecordRoundTripsWithTheSecondOutline)
{
    auto f = Shape();
    ChangeEverything(*f);
    const QByteArray bytes = Record(*f);
    TReader r(bytes);
    ASSERT_EQ(r.ReadInteger(), 0xFF12);
    TFeldShape g(nullptr, TGPPointF{}, nullptr);
    g.ReadFromReader(r);
    EXPECT_EQ(r.Position(), bytes.size());
    EXPECT_EQ(Record(g), bytes);
    EXPECT_EQ(g.GetShapeKind(), 23);
    EXPECT_FALSE(g.Shape().UsesStandardTextRect());
    EXPECT_EQ(g.Shape().TextRect(), (TGPRectF{0.2f, 0.3f, 0.5f, 0.4f}));
    EXPECT_TRUE(g.SecondOutlineOn);
    EXPECT_FALSE(g.SecondOutlineFlag);
    EXPECT_EQ(g.SecondShape().ShapeNumber(), 20);
    EXPECT_EQ(g.SecondLine().Width, 7.5f);
    EXPECT_EQ(g.SecondLine().DashStyle, 2);
    EXPECT_FALSE(g.SecondFill().Active);
    EXPECT_EQ(g.Text(), "Form");
}

TEST_F(FeldShape, TruncatedRecordIsAReadError)
{
    auto f = Shape();
    ChangeEverything(*f);
    const QByteArray bytes = Record(*f);
    // Everything before this offset is the tag and the text base record. A cut at itemsAt + 1
    // leaves only the type byte of the shape number. The cut at the shape's size plus 3 keeps the
    // switch and the two bytes of the second shape's number, and loses the rest of that shape.
    const qsizetype itemsAt = bytes.size() - ShapeItems(*f).size();
    // Cuts inside the shape, at the switches, inside the second shape, the line and the fill.
    for (qsizetype cut : {itemsAt + 1, itemsAt + 10, itemsAt + Record(f->Shape()).size(),
                          itemsAt + Record(f->Shape()).size() + 3, bytes.size() - 20, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        const QByteArray part = bytes.left(cut);
        TReader r(part);
        (void)r.ReadInteger();
        // A new field for each cut, so that values read before one failure cannot carry over into
        // the next attempt.
        TFeldShape g(nullptr, TGPPointF{}, nullptr);
        EXPECT_THROW(g.ReadFromReader(r), EReadError);
    }
}

TEST_F(FeldShape, AbsurdSecondLineWidthIsBounded)
{
    auto f = Shape();
    f->SecondLine().Width = 1e30f;
    const QByteArray bytes = Record(*f);
    TReader r(bytes);
    (void)r.ReadInteger();
    TFeldShape g(nullptr, TGPPointF{}, nullptr);
    g.ReadFromReader(r);
    EXPECT_EQ(g.SecondLine().Width, MaxLineWidth);
    // The comparison starts from the record of g, in which the width is already bounded. It shows
    // that the bound is stable: MaxLineWidth is written and read back as MaxLineWidth, so repeated
    // saving does not alter the field any further.
    const QByteArray again = Record(g);
    TReader r2(again);
    (void)r2.ReadInteger();
    TFeldShape h(nullptr, TGPPointF{}, nullptr);
    h.ReadFromReader(r2);
    EXPECT_EQ(Record(h), again) << "written and read back alike";
}

TEST_F(FeldShape, AssignCopiesTheShapesAndTheSecondOutline)
{
    auto a = Shape();
    ChangeEverything(*a);
    // The target starts with the defaults: shape 22, second shape 19, second outline off and the
    // standard text rectangle. The values 23, 20, true and false checked below can therefore only
    // come from the source; the comparison of the records covers the remaining items.
    TFeldShape b(nullptr, TGPPointF{}, nullptr);
    b.Assign(*a);
    EXPECT_EQ(b.GetShapeKind(), 23);
    EXPECT_TRUE(b.SecondOutlineOn);
    EXPECT_EQ(b.SecondShape().ShapeNumber(), 20);
    EXPECT_FALSE(b.Shape().UsesStandardTextRect()) << "the copy keeps its own text rectangle";
    EXPECT_EQ(Record(b), Record(*a));
}

TEST_F(FeldShape, PrepareSaveMarksTheSecondFillOnlyWhenTheSecondOutlineIsOn)
{
    // Nothing to observe without a structure; the call must not touch an inactive outline.
    auto f = Shape();
    const QByteArray before = Record(*f);
    f->PrepareSave();
    EXPECT_EQ(Record(*f), before);

    // With a structure in the second fill: marked exactly while the second outline is on.
    TexturesStart();
    QTemporaryDir dir;
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(0x80FFFFFF);
    const QString file = dir.filePath(QStringLiteral("rauh.png"));
    ASSERT_TRUE(picture.save(file));
    TStruktur* structure = Strukturen().AddFile(file);
    ASSERT_NE(structure, nullptr);
    f->SecondFill().SetStructure(structure);
    f->SecondFill().UseStructure = true;
    for (const bool on : {false, true}) {
        // Cleared before each pass, so that a mark seen afterwards comes from this PrepareSave and
        // not from an earlier one. With the second outline off the mark must stay clear, although
        // the fill still holds the structure and has UseStructure set.
        structure->Used = false;
        f->SecondOutlineOn = on;
        f->PrepareSave();
        EXPECT_EQ(structure->Used, on) << on;
    }
}

// The only shape field of the document's list.
TFeldShape* OnlyShapeField(TFelder& list)
{
    // Goes through the whole list and skips fields of other kinds. The result is null when there
    // is no shape field, so callers assert on it first; a second one is reported as a failure, and
    // the search continues and returns the last.
    TFeldShape* found = nullptr;
    for (int i = 0; i < list.GetCount(); ++i)
        if (auto* f = dynamic_cast<TFeldShape*>(list.GetItem(i))) {
            EXPECT_EQ(found, nullptr) << "one shape field";
            found = f;
        }
    return found;
}

TEST(FeldShapeDocument, SecondOutlineSurvivesSaveCopyAndUndo)
{
    // The textures are started before a structure is added, and the field kinds are registered
    // before any document adds or reads a field by its number.
    TexturesStart();
    RegisterFieldKinds();
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(0x80FFFFFF);
    const QString structureFile = dir.filePath(QStringLiteral("leinen.png"));
    ASSERT_TRUE(picture.save(structureFile));
    TStruktur* structure = Strukturen().AddFile(structureFile);
    ASSERT_NE(structure, nullptr);

    DocFakes::TestDocument source(1000, 600);
    auto* field = dynamic_cast<TFeldShape*>(source.Add(ftShape, 100, 100, 300, 200));
    ASSERT_NE(field, nullptr);
    field->SetText(QStringLiteral("Zwei"));
    field->SetAngle(30);
    // The default second outline (the ellipse with the gradient to the outside), then another
    // shape with its own values and text rectangle, line and fill with a structure.
    ASSERT_EQ(field->SecondShape().ShapeNumber(), 19);
    ASSERT_EQ(dynamic_cast<const TFillBlending&>(field->SecondFill().BaseFill()).Blend.Kind, bfToOuter);
    field->SecondOutlineOn = true;
    field->SecondShape().Clear();
    field->SecondShape().SetShapeType(23);
    field->SecondShape().SetEqualValues(false);
    field->SecondShape().SetValue1(35);
    field->SecondShape().SetValue2(12);
    field->SecondShape().SetTextRect(TGPRectF{0.25f, 0.2f, 0.5f, 0.45f});
    field->SecondShape().SetUsesStandardTextRect(false);
    field->SecondOutlineFlag = false;
    field->SecondLine().Width = 4.5f;
    field->SecondLine().DashStyle = 3;
    field->SecondFill().SetBlending(TFillBlending(bfVert, 0xFF102030, 0xFFA0B0C0));
    field->SecondFill().SetStructure(structure);
    field->SecondFill().UseStructure = true;
    // Both snapshots are taken after the last change and before the first save. The three blocks
    // below compare against them, so the source field must not be altered until the undo block,
    // which is for that reason the last one.
    const QByteArray second = SecondOutlineItems(*field);
    const QByteArray record = Record(*field);

    {
        SCOPED_TRACE("saved to a layout file and opened");
        // Cleared here so that the mark checked after the save was set by painting or writing this
        // document.
        structure->Used = false;
        const QString path = dir.filePath(QStringLiteral("zwei"));
        // The preview paints the field before its record is written.
        WriteLayoutFile(
            path, source.Doc, [&](TMyGraphics& g) { source.Doc.Felder().Paint(g, source.Area()); }, false);
        EXPECT_TRUE(structure->Used) << "the second fill's structure is stored with the document";
        QFile file(path + LayoutExtension);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        DocFakes::TestDocument target(1000, 600);
        ASSERT_EQ(ReadLayoutDocument(file, target.Doc), TLayoutReadResult::Read);
        TFeldShape* read = OnlyShapeField(target.Doc.Felder());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(SecondOutlineItems(*read), second);
        // Compares addresses: the opened field must refer to the structure that is already loaded,
        // not to a second copy of it.
        EXPECT_EQ(read->SecondFill().Structure(), structure);
        EXPECT_EQ(Record(*read), record);
    }
    {
        SCOPED_TRACE("copied to the clipboard and pasted into another document");
        // Emptied first, so that the paste cannot succeed with content left over from before this
        // copy.
        QGuiApplication::clipboard()->clear();
        source.Doc.Selection().Select(field, true);
        source.Doc.CopySelectionToClipboard();
        DocFakes::TestDocument target(1000, 600);
        ASSERT_TRUE(target.Doc.PasteFromClipboard(nullptr));
        TFeldShape* pasted = OnlyShapeField(target.Doc.Felder());
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(SecondOutlineItems(*pasted), second);
        EXPECT_EQ(Record(*pasted), record);
    }
    {
        SCOPED_TRACE("changed and undone");
        // The state is pushed before the changes, since PopUndo returns to what was there at the
        // push. Changing the field first would make the altered second outline the state that is
        // restored.
        source.Doc.PushUndo(QStringLiteral("Eigenschaften"));
        field->SecondOutlineOn = false;
        field->SecondShape().Clear();
        field->SecondShape().SetShapeType(1);
        field->SecondLine().Width = 1;
        field->SecondFill().SetSolidColor(0xFFFF0000);
        source.Doc.PopUndo();
        // The field is looked up in the list again, because the test does not count on the old
        // pointer still being valid after the undo.
        TFeldShape* undone = OnlyShapeField(source.Doc.Felder());
        ASSERT_NE(undone, nullptr);
        EXPECT_EQ(SecondOutlineItems(*undone), second);
        EXPECT_EQ(Record(*undone), record);
    }
}

// --- shape kind and glyph cache ------------------------------------------------------------------------------

TEST_F(FeldShape, SetShapeKindWithTheSameNumberKeepsTheGlyphs)
{
    // Painting builds the glyph paths, and they must exist before the test can tell whether
    // SetShapeKind keeps or drops them. The field already has shape 22, so setting 22 is the case
    // without a change.
    auto f = TextOnly(QStringLiteral("Ab"), 30);
    (void)Painted(*f);
    ASSERT_TRUE(f->HasGlyphPaths());
    // Kept only to compare addresses while the shape stays the same. It must not be dereferenced
    // after the change to shape 19, which replaces the outlines.
    const TGPExtPolygon* outline = f->Shape().Outlines(0);
    f->SetShapeKind(22);
    EXPECT_TRUE(f->HasGlyphPaths());
    EXPECT_EQ(f->Shape().Outlines(0), outline) << "the shape is not rebuilt";

    f->SetShapeKind(19);
    EXPECT_FALSE(f->HasGlyphPaths());
    EXPECT_EQ(f->GetShapeKind(), 19);
    EXPECT_EQ(f->Shape().OutlineCount(), 1);
    EXPECT_EQ(f->Shape().TextRect(), f->Shape().GetStandardTextRect()) << "the standard text rectangle follows";

    f->Shape().SetTextRect(TGPRectF{0.1f, 0.1f, 0.3f, 0.3f});
    f->Shape().SetUsesStandardTextRect(false);
    f->SetShapeKind(22);
    EXPECT_EQ(f->Shape().TextRect(), (TGPRectF{0.1f, 0.1f, 0.3f, 0.3f})) << "an own text rectangle stays";
}

TEST_F(FeldShape, TextRectangleEditorIsNotOfferedWhenTheTextFillsTheShape)
{
    auto f = Shape();
    const struct {
        TTextMode mode;
        bool editable;
    } cases[] = {{tmNormal, true}, {tmFillShape, false}, {tmFitShape, true}};
    // One field serves all three modes with nothing reset in between, so the answer has to follow
    // the current mode each time.
    for (const auto& c : cases) {
        f->Layout().Mode = c.mode;
        EXPECT_EQ(f->CanEditShape(), c.editable) << int(c.mode);
    }
}

// --- painting --------------------------------------------------------------------------------------------------

TEST_F(FeldShape, NewFieldIsAWaveWithACoralOutlineAndAVioletGradient)
{
    auto f = Shape(); // (100, 100, 200, 100)
    const QImage img = Painted(*f);
    // The outline lies inside the field: with a width of 3 it covers x from 100 to 103 on the left
    // and from 297 to 300 on the right. Hence the probes at 101 and 298, and a white pixel at 97.
    EXPECT_EQ(PixelAt(img, 101, 150), 0xFFFF7F50u) << "coral outline of width 3 on the left";
    EXPECT_EQ(PixelAt(img, 298, 150), 0xFFFF7F50u) << "and on the right";
    EXPECT_EQ(PixelAt(img, 97, 150), 0xFFFFFFFFu);
    // The probes lie about 5 and 95 percent along the gradient. Green runs from 0x82 (130) to 0xBF
    // (191), which gives roughly 133 and 188 there, well within the tolerance of 12.
    const unsigned left = PixelAt(img, 110, 150), right = PixelAt(img, 290, 150);
    EXPECT_NEAR(Red(left), 0xEE, 8);
    EXPECT_NEAR(Green(left), 0x82, 12) << "violet on the left";
    EXPECT_NEAR(Green(right), 0xBF, 12) << "thistle on the right";
    EXPECT_LT(Green(left), Green(PixelAt(img, 200, 150)));
    EXPECT_LT(Green(PixelAt(img, 200, 150)), Green(right)) << "a horizontal gradient";
    // The wave: the top edge falls towards the right end, the bottom edge rises at the left end.
    EXPECT_EQ(PixelAt(img, 292, 104), 0xFFFFFFFFu) << "above the top wave at the right";
    EXPECT_NE(PixelAt(img, 292, 120), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(img, 108, 196), 0xFFFFFFFFu) << "below the bottom wave at the left";
    EXPECT_NE(PixelAt(img, 292, 196), 0xFFFFFFFFu);
}

TEST_F(FeldShape, FillOnlyWithoutOutlineFillsTheShape)
{
    auto f = Shape();
    f->SetOutlineOn(false);
    f->Fill().SetSolidColor(0xFF0000FF);
    f->SetShapeKind(19); // the ellipse
    const QImage img = Painted(*f);
    EXPECT_EQ(PixelAt(img, 200, 150), 0xFF0000FFu);
    // Measured from the centre (200, 150) with radii 100 and 50, the middle of this pixel gives
    // 0.975² + 0.01² = 0.95, just inside the ellipse. The pixel (104, 104) gives 0.955² + 0.91² =
    // 1.74, clearly outside, although a plain rectangle would cover it.
    EXPECT_EQ(PixelAt(img, 102, 150), 0xFF0000FFu) << "the ellipse's left end";
    EXPECT_EQ(PixelAt(img, 104, 104), 0xFFFFFFFFu) << "not the rectangle's corner";
}

TEST_F(FeldShape, FieldBackgroundTextFillCutsTheLettersOutOfTheArea)
{
    auto f = TextOnly(QStringLiteral("I"), 40);
    f->SetShapeKind(1);
    f->Fill().SetSolidColor(0xFF0000FF);
    f->Fill().Active = true;
    const QImage drawn = Painted(*f);
    ASSERT_TRUE(Dark(PixelAt(drawn, 200, 150))) << "the letter in the font colour";
    ASSERT_EQ(PixelAt(drawn, 80, 150), 0xFF0000FFu);

    f->Effects().FillKind = tfFieldBackground;
    // FillKind is assigned directly, so the test drops the cached text itself to have the next
    // painting work with the new fill.
    f->ResetTextCache();
    EXPECT_FALSE(f->PaintsArea());
    const QImage cut = Painted(*f);
    EXPECT_EQ(PixelAt(cut, 200, 150), 0xFFFFFFFFu) << "the letter is a hole in the area";
    EXPECT_EQ(PixelAt(cut, 80, 150), 0xFF0000FFu) << "the area around it is painted by the text";

    // The area is now painted along with the text, so an empty text is the edge case: there is
    // nothing to cut out, yet the area must not vanish.
    f->SetText(QString());
    f->ResetTextCache();
    const QImage blank = Painted(*f);
    EXPECT_EQ(PixelAt(blank, 200, 150), 0xFF0000FFu) << "without letters the area is still painted";
}

TEST_F(FeldShape, TextStaysInsideTheShape)
{
    // A wide text in the ellipse: nothing drawn at the corners of the field.
    auto f = TextOnly(QStringLiteral("WWWWWWWWWW"), 24);
    f->SetShapeKind(19);
    // Widens the text rectangle to the whole field, so that it does not keep the letters away from
    // the corners and the shape's own clipping is what the corner probes test.
    f->Shape().SetTextRectToField();
    const QImage img = Painted(*f);
    EXPECT_GT(CountPixels(img, TGPRectF{150, 120, 200, 60}, Dark), 100) << "the text is drawn";
    // The whole box lies outside the ellipse: even its corner nearest the centre, (80, 80), gives
    // (120/150)² + (70/100)² = 1.13, which is more than 1. The box at the lower right mirrors it.
    EXPECT_EQ(CountPixels(img, TGPRectF{50, 50, 30, 30}, Dark), 0) << "clipped to the ellipse";
    EXPECT_EQ(CountPixels(img, TGPRectF{320, 220, 30, 30}, Dark), 0);
}

TEST_F(FeldShape, TextTurnsWithTheField)
{
    // A red text in a turned field: the letters appear inside the turned field, turned with it
    // (the upright picture turned about the centre lands on the same ink). The plain rectangle,
    // the default wave with its outline and fill, and the wave's envelope of text mode 8.
    const struct {
        int shape;
        bool outlineAndFill;
        TTextMode mode;
    } cases[] = {{1, false, tmNormal}, {22, true, tmNormal}, {22, true, tmFitShape}, {19, true, tmNormal}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " mode " << int(c.mode));
        auto f = TextOnly(QStringLiteral("Ab"), 20, {100, 100}, 200, 100);
        f->SetShapeKind(c.shape);
        f->SetOutlineOn(c.outlineAndFill);
        f->Fill().Active = c.outlineAndFill;
        f->Layout().Mode = c.mode;
        // Red tells the letters from the default outline and fill in the cases that show them:
        // coral has green 127 and violet 130, both above the limit of 110 in Reddish, so only text
        // is compared.
        f->OwnFont().Color = 0xFFFF0000;
        ExpectTextTurnsWithField(*f, Reddish);
    }
}

TEST_F(FeldShape, FitToShapeWithoutEnvelopeDrawsPlainText)
{
    auto f = TextOnly(QStringLiteral("Hallo"), 20);
    f->SetShapeKind(1);
    ASSERT_FALSE(f->Shape().HasTextEnvelope());
    const QImage plain = Painted(*f);
    f->Layout().Mode = tmFitShape;
    f->ResetTextCache();
    const QImage fitted = Painted(*f);
    // Two blank pictures would be equal as well, so the text has to be seen before the comparison
    // means anything.
    EXPECT_GT(CountPixels(plain, TGPRectF{50, 50, 300, 200}, Dark), 100);
    EXPECT_EQ(fitted, plain);
}

// Text fitted to a shape is warped as laid out, only its overlapping glyphs merged: it fills
// what the warp of the fully merged figure fills. Letters pushed onto each other, some apart;
// at one and four pixels per tenth of a millimetre no channel of any pixel differs by more than
// 24 of 255 (curves against their flattening, on edge pixels only) and the ink by less than a
// thousandth.
TEST_F(FeldShape, FitToShapeWarpsTheGlyphsAsTheirMergedFigure)
{
    auto f = TextOnly(QStringLiteral("ffWAV Ä l T"), 24, {50, 50}, 300, 200);
    f->SetShapeKind(22);
    f->Layout().Mode = tmFitShape;
    f->Effects().OffsetChars = true;
    f->Effects().CharOffsets = {{0, 0}, {-10, 0}, {-20, 0}, {-25, 5}, {-30, 0}};
    // The text has 11 characters counting the three blanks, and each gets an offset of its own:
    // the five listed above, then -30 for the remaining six.
    f->Effects().CharOffsets.resize(11, TGPPointF{-30, 0});
    ASSERT_TRUE(f->Shape().HasTextEnvelope());
    (void)Painted(*f);
    ASSERT_TRUE(f->HasGlyphPaths());
    // A copy of the outline, available only after the painting above has laid the text out. The
    // second copy below is flattened and merged by Outline with a flatness of 0.1 and serves as
    // the reference, while this one keeps its curves.
    const TGPGraphicsPath laidOut(f->TextOutline());
    ASSERT_TRUE(TGPGraphicsPathIterator(&laidOut).HasCurve()) << "the glyphs apart are not merged";
    TGPGraphicsPath merged(laidOut);
    ASSERT_EQ(merged.Outline(nullptr, 0.1f), TStatus::Ok);
    const TGPRectF r = f->PaintRect();
    TGPGraphicsPath glyphsWarped, mergedWarped;
    ASSERT_TRUE(f->Shape().WarpTextPath(r, laidOut, glyphsWarped));
    ASSERT_TRUE(f->Shape().WarpTextPath(r, merged, mergedWarped));
    // Draws a path alone, with the corner of the paint rectangle at the picture's origin. The
    // translation is set after the scale and so acts on the points first: at scale 4 a point 10 to
    // the right of r.X lands at 40, and both scales show the same section.
    auto fill = [&](const TGPGraphicsPath& path, float scale) {
        return DocTest::Render(int(std::ceil(r.Width * scale)), int(std::ceil(r.Height * scale)), [&](TMyGraphics& g) {
            g.SetSmoothingMode(TSmoothingMode::AntiAlias);
            g.ScaleTransform(scale, scale);
            g.TranslateTransform(-r.X, -r.Y);
            const TGPSolidBrush black(0xFF000000);
            g.FillPath(&black, &path);
        });
    };
    for (const float scale : {1.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        const PixelTest::TPixelDifference d =
            PixelTest::Difference(fill(glyphsWarped, scale), fill(mergedWarped, scale));
        ASSERT_GT(d.InkOfA, 1000) << "the text is drawn";
        EXPECT_LE(d.Worst, 24);
        EXPECT_LT(d.Ink, 0.001);
    }
}

// The topmost dark row in the columns, or -1.
int TopOfInk(const QImage& img, int x0, int x1)
{
    // Rows are searched from the top and x1 is not included, so the first hit is the highest ink.
    // Callers check for -1 before comparing two results, because a difference taken with it would
    // look like a real height.
    for (int y = 0; y < img.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (Dark(PixelAt(img, x, y)))
                return y;
    return -1;
}

TEST_F(FeldShape, FitToShapeFollowsTheArchedBorders)
{
    // Shape 22: the top border lies 0.1 of the height lower at a quarter of the width than at
    // three quarters. The letters fill the text rectangle; in mode 8 their tops follow it.
    auto f = TextOnly(QStringLiteral("IIIIIIIIIIIIII"), 24, {50, 50}, 300, 200);
    f->Layout().Mode = tmNormal;
    const QImage plain = Painted(*f);
    // A quarter of the width is x = 50 + 75 = 125 and three quarters is 275. Each window reaches
    // 15 pixels to either side, and the row of many narrow letters is meant to put ink in both.
    const int plainQuarter = TopOfInk(plain, 110, 140), plainThree = TopOfInk(plain, 260, 290);
    ASSERT_GE(plainQuarter, 0);
    EXPECT_NEAR(plainQuarter, plainThree, 2) << "unwarped the tops are level";

    f->Layout().Mode = tmFitShape;
    f->ResetTextCache();
    ASSERT_TRUE(f->Shape().HasTextEnvelope());
    const QImage fitted = Painted(*f);
    const int quarter = TopOfInk(fitted, 110, 140), three = TopOfInk(fitted, 260, 290);
    ASSERT_GE(quarter, 0);
    ASSERT_GE(three, 0);
    // A tenth of the height of 200 is 20 pixels between the two places on the border. Asking for 8
    // leaves room for the distance between the letters' tops and the border.
    EXPECT_GE(quarter - three, 8) << "the letters at a quarter start lower than at three quarters";
}

TEST_F(FeldShape, DraftViewShowsTheTypeName)
{
    auto f = Shape();
    // A global switch that affects the painting of other fields too. It is set back right after
    // the one painting and before any check, so that later tests do not paint in draft view.
    FieldDraftPaint = true;
    const QImage img = Painted(*f);
    FieldDraftPaint = false;
    EXPECT_EQ(PixelAt(img, 102, 102), 0xFFC0C0C0u) << "the silver box, not the shape";
    int blue = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 300; ++x) {
            const unsigned p = PixelAt(img, x, y);
            // Adds 1 for each bluish pixel. The silver of the box has 0xC0 (192) in both channels
            // and fails both limits, so only the writing is counted.
            blue += Blue(p) > 200 && Red(p) < 90;
        }
    EXPECT_GT(blue, 50) << "\"Shape\" in blue";
}

TEST_F(FeldShape, ShadowFollowsTheShape)
{
    auto f = Shape();
    f->SetOutlineOn(false);
    f->Fill().SetSolidColor(0xFF0000FF);
    f->SetShapeKind(19);
    f->Shadow().Kind = saSchatten;
    f->Shadow().Width = 20;
    f->Shadow().HardShadow = true;
    const QImage img = Painted(*f);
    // The point lies outside the ellipse itself, as 0.9² + 0.8² = 1.45 is more than 1, so colour
    // found here can only be the shadow. The next check rules out the blue of the fill.
    EXPECT_NE(PixelAt(img, 290, 190), 0xFFFFFFFFu) << "the ellipse's shadow, moved down and right";
    EXPECT_NE(PixelAt(img, 290, 190), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(img, 305, 215), 0xFFFFFFFFu) << "not the rectangle's";
    EXPECT_EQ(PixelAt(img, 200, 150), 0xFF0000FFu) << "the shape stays on top";
}

TEST_F(FeldShape, DragOutlineIsTheShapeExclusiveOr)
{
    FakeView view(500, 400, 1.0);
    auto f = Shape();
    f->SetShapeKind(19);
    f->SetView(&view);
    f->SetSelected(true);
    // QImage shares its pixels until one side is written to, so this copy keeps the old picture
    // when the view's image is drawn on.
    const QImage before = view.Image;
    f->DrawEditOutline(true);
    const QImage once = view.Image;
    int changedOnEdge = 0;
    for (int y = 140; y <= 160; ++y)
        for (int x = 97; x <= 101; ++x)
            changedOnEdge += once.pixel(x, y) != before.pixel(x, y);
    EXPECT_GT(changedOnEdge, 0) << "the ellipse's left end";
    EXPECT_EQ(once.pixel(100, 100), before.pixel(100, 100)) << "not the rectangle's corner";
    // Drawing the same outline a second time with exclusive or inverts the same pixels back. The
    // view must match the first picture exactly; a single differing pixel would mean the two calls
    // drew different lines.
    f->DrawEditOutline(false);
    EXPECT_EQ(view.Image, before);
    f->SetView(nullptr);
}

// --- text rectangle editing ------------------------------------------------------------------------------------

TEST_F(FeldShape, TextRectangleEditorDrawsAndDragsTheEdges)
{
    // Field (100, 100, 200, 100), outline 3: the editing rectangle is (-97, -47, 194, 94) about
    // the centre. The rectangle shape's text rectangle is the whole field.
    auto f = Shape();
    f->SetShapeKind(1);
    f->Shape().SetTextRectToField();
    f->SetText(QStringLiteral("Text"));
    const QImage img = DocTest::Render(400, 300, [&](TMyGraphics& g) { f->PaintShapeEditor(g, true, 1); });
    const TGPRectF screen = f->Shape().ScreenTextRect();
    // The editing rectangle is the field less the outline on every side, measured from the centre:
    // 200 - 2 * 3 = 194 wide, so it starts at -97, and 100 - 2 * 3 = 94 high, so it starts at -47.
    EXPECT_NEAR(screen.X, -97, 0.01);
    EXPECT_NEAR(screen.Width, 194, 0.01);
    EXPECT_GT(CountPixels(img, TGPRectF{150, 120, 100, 60}, [](unsigned p) { return p == 0xFF0000FFu; }), 20)
        << "the text in opaque blue";

    const TGPRectF field = f->FieldRect();
    // Turns a position relative to the field's centre into the coordinates the mouse methods take.
    // With the centre at (200, 150), at(-97, 0) is (103, 150), the middle of the left edge.
    const auto at = [&](float lx, float ly) {
        return TPoint{int(field.X + field.Width / 2 + lx), int(field.Y + field.Height / 2 + ly)};
    };
    EXPECT_EQ(f->TextRectHitTest(at(-97, 0)), int(Qt::SplitHCursor));
    EXPECT_EQ(f->TextRectHitTest(at(0, 47)), int(Qt::SplitVCursor));
    EXPECT_EQ(f->TextRectHitTest(at(0, 0)), int(Qt::ArrowCursor));
    EXPECT_FALSE(f->TextRectMouseDown(at(0, 0)));
    // A move without a successful TextRectMouseDown before it must leave the rectangle as it is,
    // here still the whole field in fractions.
    f->TextRectMouseMove(at(10, 10));
    EXPECT_EQ(f->Shape().TextRect(), (TGPRectF{0, 0, 1, 1})) << "nothing grabbed, nothing moves";

    // This one grab of the left edge serves all three moves below. The painting after it builds
    // the glyph paths again, so that their loss can be put down to the first move.
    ASSERT_TRUE(f->TextRectMouseDown(at(-97, 0)));
    (void)Painted(*f);
    ASSERT_TRUE(f->HasGlyphPaths());
    f->TextRectMouseMove(at(-47, 0));
    EXPECT_FALSE(f->HasGlyphPaths()) << "the text is laid out again";
    EXPECT_FALSE(f->Shape().UsesStandardTextRect());
    // The left edge goes from -97 to -47, which is 50 of the 194 units or about 0.258. The right
    // edge stays at 1, so the width shrinks to about 0.742 instead of the rectangle being shifted.
    EXPECT_NEAR(f->Shape().TextRect().X, 50.0 / 194, 1e-3);
    EXPECT_NEAR(f->Shape().TextRect().X + f->Shape().TextRect().Width, 1, 1e-5);
    f->TextRectMouseMove(at(-300, 0));
    EXPECT_NEAR(f->Shape().TextRect().X, 0, 1e-5) << "stops at the editing rectangle";
    // Far beyond the right edge the dragged left edge must neither cross it nor meet it: a tenth
    // of the editing rectangle remains as width, which keeps the size positive.
    f->TextRectMouseMove(at(300, 0));
    EXPECT_NEAR(f->Shape().TextRect().Width, 0.1, 1e-4) << "leaves the least width";
}
