// The panel family: own enabled flag, check panel, file drops, frames and insets.
#include "PixelHelpers.h"
#include "controls/ZanPanel.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using TestSupport::PixelAt;

namespace {

constexpr unsigned Highlight = 0xFFFFFFFF; // clBtnHighlight of the colour table
constexpr unsigned Shadow = 0xFFA0A0A0;    // clBtnShadow
constexpr unsigned Face = 0xFFF0F0F0;      // clBtnFace

} // namespace

TEST(ZanPanel, DisablingReachesEveryControlInside)
{
    TZanPanel panel;
    auto* edit = new QLineEdit(&panel);
    auto* group = new TZanGroupBox(QStringLiteral("Gruppe"), &panel);
    auto* radio1 = new QRadioButton(group);
    auto* radio2 = new QRadioButton(group);
    auto* plain = new QWidget(&panel); // a plain container: its children are set too
    auto* inner = new QLineEdit(plain);
    QSignalSpy panelChange(&panel, &TCustomZanPanel::OnChange);
    QSignalSpy groupChange(group, &TZanGroupBox::OnChange);

    panel.SetEnabled(false);
    EXPECT_FALSE(panel.Enabled());
    EXPECT_TRUE(panel.isEnabled()); // the panel itself stays live
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(group->Enabled());
    EXPECT_TRUE(group->isEnabled());
    EXPECT_FALSE(radio1->isEnabled());
    EXPECT_FALSE(radio2->isEnabled());
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_FALSE(inner->isEnabled());
    EXPECT_EQ(panelChange.count(), 1);
    EXPECT_EQ(groupChange.count(), 1);

    panel.SetEnabled(false); // no change, no notice
    EXPECT_EQ(panelChange.count(), 1);

    panel.SetEnabled(true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(group->Enabled());
    EXPECT_TRUE(radio1->isEnabled());
    EXPECT_TRUE(radio2->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_EQ(panelChange.count(), 2);
    EXPECT_EQ(groupChange.count(), 2);
}

TEST(ZanPanel, DisabledCaptionIsEmbossedAndTheMouseStillArrives)
{
    TZanPanel panel;
    panel.resize(120, 40);
    panel.SetBevelOuter(bvNone);
    panel.SetCaption(QStringLiteral("Optionen"));
    QFont font = panel.font();
    font.setPixelSize(20);
    panel.setFont(font);
    // Pixels of the caption by colour class: whiter than the face, near the shadow grey, dark.
    auto count = [](const QImage& image, auto test) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += test(PixelAt(image, x, y));
        return n;
    };
    auto whiter = [](unsigned c) { return qRed(c) > 0xF8 && qGreen(c) > 0xF8 && qBlue(c) > 0xF8; };
    auto grey = [](unsigned c) {
        return std::abs(qRed(c) - 0xA0) < 8 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
    };
    auto dark = [](unsigned c) { return qRed(c) < 0x60 && qGreen(c) < 0x60 && qBlue(c) < 0x60; };
    const QImage enabled = Grab(panel);
    panel.SetEnabled(false);
    const QImage disabled = Grab(panel);
    EXPECT_EQ(count(enabled, whiter), 0);
    EXPECT_GT(count(enabled, dark), 30);
    EXPECT_GT(count(disabled, whiter), 30); // the white copy one pixel right and down
    EXPECT_GT(count(disabled, grey), 30);   // the grey text over it
    EXPECT_EQ(count(disabled, dark), 0);

    int clicks = 0;
    struct Filter : QObject {
        int* clicks;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonPress)
                ++*clicks;
            return false;
        }
    } filter;
    filter.clicks = &clicks;
    panel.installEventFilter(&filter);
    panel.show();
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
}

TEST(ZanPanel, FramesAndInsets)
{
    // Raised outer bevel: highlight at top and left, shadow at bottom and right.
    TZanPanel raised;
    raised.resize(40, 30);
    QImage image = Grab(raised);
    EXPECT_EQ(PixelAt(image, 10, 0), Highlight);
    EXPECT_EQ(PixelAt(image, 0, 10), Highlight);
    EXPECT_EQ(PixelAt(image, 10, 29), Shadow);
    EXPECT_EQ(PixelAt(image, 39, 10), Shadow);
    EXPECT_EQ(PixelAt(image, 10, 10), Face);
    EXPECT_EQ(raised.GetInnerRect(), QRect(1, 1, 38, 28));

    // Flat with the top edge only: one highlight line at the top, content inset at the top only.
    TZanPanel flat;
    flat.resize(40, 30);
    flat.SetFlat(true);
    flat.SetBevelEdges(beTop);
    image = Grab(flat);
    for (int x = 0; x < 39; ++x)
        EXPECT_EQ(PixelAt(image, x, 0), Highlight) << x;
    EXPECT_EQ(PixelAt(image, 0, 10), Face);
    EXPECT_EQ(PixelAt(image, 39, 10), Face);
    EXPECT_EQ(PixelAt(image, 10, 29), Face);
    EXPECT_EQ(flat.GetInnerRect(), QRect(0, 1, 40, 29));
    EXPECT_EQ(flat.contentsMargins(), QMargins(0, 1, 0, 0));

    // Lowered outer and raised inner bevel of width 2 with a border of 3.
    TZanPanel deep;
    deep.resize(60, 40);
    deep.SetBevelOuter(bvLowered);
    deep.SetBevelInner(bvRaised);
    deep.SetBevelWidth(2);
    deep.SetBorderWidth(3);
    deep.SetBorderColor(RGBToColor(255, 0, 0));
    image = Grab(deep);
    EXPECT_EQ(PixelAt(image, 20, 1), Shadow);
    EXPECT_EQ(PixelAt(image, 20, 2), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 20, 4), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 20, 5), Highlight);
    EXPECT_EQ(PixelAt(image, 20, 7), Face);
    EXPECT_EQ(deep.GetInnerRect(), QRect(7, 7, 46, 26));
}

TEST(ZanGroupBox, ClassicFrameAndEmbossedCaption)
{
    TZanGroupBox group(QStringLiteral("Gruppe"));
    group.resize(120, 60);
    const int h = QFontMetrics(group.font()).height();
    QImage image = Grab(group);
    // The shadow frame one pixel up and left of the highlight frame, below half the caption.
    EXPECT_EQ(PixelAt(image, 100, h / 2 - 1), Shadow);
    EXPECT_EQ(PixelAt(image, 100, h / 2), Highlight);
    EXPECT_EQ(PixelAt(image, 0, 40), Shadow);
    EXPECT_EQ(PixelAt(image, 1, 40), Highlight);
    EXPECT_EQ(PixelAt(image, 7, h / 2 - 1), Face); // the caption's background breaks the line
    auto darkPixels = [](const QImage& im) {
        int n = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                n += qGray(PixelAt(im, x, y)) < 0x60;
        return n;
    };
    EXPECT_GT(darkPixels(image), 10);
    group.SetEnabled(false);
    image = Grab(group);
    EXPECT_EQ(darkPixels(image), 0);
}

TEST(ZanPanel, ClientIndentInsetsAlignedChildren)
{
    TZanPanel panel;
    panel.resize(100, 60);
    panel.SetClientIndent(3);
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* child = new QWidget(&panel);
    layout->addWidget(child);
    panel.show();
    QCoreApplication::processEvents();
    // Raised bevel of 1, then 3 more on every side.
    EXPECT_EQ(child->geometry(), QRect(4, 4, 92, 52));
}

TEST(ZanCheckPanel, UncheckingDisablesTheContentsButNotTheBox)
{
    TZanCheckPanel panel;
    panel.SetCaption(QStringLiteral("Rahmen"));
    auto* edit = new QLineEdit(&panel);
    auto* group = new TZanGroupBox(&panel);
    auto* radio = new QRadioButton(group);
    QSignalSpy checked(&panel, &TZanCheckPanel::OnChecked);
    EXPECT_EQ(panel.size(), QSize(185, 105));
    EXPECT_TRUE(panel.Checked());
    EXPECT_EQ(panel.CheckBox()->text(), "Rahmen");
    EXPECT_EQ(panel.CheckBox()->pos(), QPoint(8, 0));
    panel.show();

    QTest::mouseClick(panel.CheckBox(), Qt::LeftButton, {}, QPoint(5, panel.CheckBox()->height() / 2));
    EXPECT_FALSE(panel.Checked());
    EXPECT_EQ(checked.count(), 1);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(radio->isEnabled());
    EXPECT_FALSE(group->Enabled());
    EXPECT_TRUE(panel.CheckBox()->isEnabled());

    QTest::mouseClick(panel.CheckBox(), Qt::LeftButton, {}, QPoint(5, panel.CheckBox()->height() / 2));
    EXPECT_TRUE(panel.Checked());
    EXPECT_EQ(checked.count(), 2);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(radio->isEnabled());

    // In code as by a click.
    panel.SetChecked(false);
    EXPECT_EQ(checked.count(), 3);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(panel.CheckBox()->isEnabled());
}

TEST(ZanCheckPanel, DisabledFromOutside)
{
    TZanCheckPanel panel;
    auto* edit = new QLineEdit(&panel);
    panel.SetEnabled(false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(panel.CheckBox()->isEnabled());
    panel.SetEnabled(true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(panel.CheckBox()->isEnabled());

    // Unchecked, then disabled and enabled again: only the check box ends enabled.
    panel.SetChecked(false);
    QSignalSpy change(&panel, &TCustomZanPanel::OnChange);
    panel.SetEnabled(false);
    EXPECT_FALSE(panel.CheckBox()->isEnabled());
    panel.SetEnabled(true);
    EXPECT_TRUE(panel.CheckBox()->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_GE(change.count(), 2);
}

TEST(ZanCheckPanel, FrameLeavesTheCheckBoxOut)
{
    TZanCheckPanel panel;
    panel.SetCaption(QStringLiteral("Rahmen"));
    EXPECT_EQ(panel.GetFrameRect(), QRect(0, 8, 185, 97));
    panel.CheckBox()->hide(); // only the panel's own painting
    const QImage image = Grab(panel);
    // Lowered outer bevel: shadow on the top edge at y 8, except behind the check box.
    EXPECT_EQ(PixelAt(image, 2, 8), Shadow);
    EXPECT_EQ(PixelAt(image, 180, 8), Shadow);
    EXPECT_EQ(PixelAt(image, panel.CheckBox()->x() + 4, 8), Face);
    EXPECT_EQ(PixelAt(image, 2, 4), Face);
}

TEST(DropFilesPanel, AcceptsTheAllowedExtensions)
{
    TDropFilesPanel panel;
    panel.SetAllowedFileExt({"PNG", ".Jpg", ""});
    EXPECT_EQ(panel.AllowedFileExt(), QStringList({".png", ".jpg"}));
    QSignalSpy dropped(&panel, &TDropFilesPanel::OnDropFiles);

    auto drop = [&](const QStringList& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // As the window system delivers a drop to the widget under the mouse.
        static_cast<QObject&>(panel).event(&event);
    };
    drop({"/tmp/A.PNG", "/tmp/b.txt"});
    EXPECT_EQ(panel.DroppedFiles, QStringList({"/tmp/A.PNG"}));
    EXPECT_EQ(dropped.count(), 1);
    drop({"/tmp/b.txt"});
    EXPECT_TRUE(panel.DroppedFiles.isEmpty());
    EXPECT_EQ(dropped.count(), 1);

    panel.SetAllowedFileExt({});
    EXPECT_TRUE(panel.Accepts("/tmp/b.txt"));
}
