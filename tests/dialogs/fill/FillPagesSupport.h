#pragma once
// What the tests of the pattern pages share: the designer run on an area field's fill with a
// pattern of the kind under test, the colour dialog answered from a queue (a colour, or a cancel),
// messages recorded and answered, and controls found by their names.
#include "FillTestSupport.h"
#include "base/ControlServices.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DlgColors.h"
#include "controls/ImgButton.h"
#include "controls/PaintBox.h"
#include "controls/SpeedBtn.h"
#include "drawing/PatternTiles.h"
#include "drawing/Patterns.h"

#include <QTest>

#include <deque>
#include <optional>

namespace FillTest {

// A pattern of the kind with its defaults (tiles: a tile pattern of the tile kind).
inline TPatternPtr DefaultPattern(int kind, int tileKind = tkRechteck)
{
    if (kind == pkTiles) {
        std::unique_ptr<TPatternTileBasic> tile = std::make_unique<TPatternTileRechteck>();
        switch (tileKind) {
        case tkRaute: tile = std::make_unique<TPatternTileRaute>(); break;
        case tkSechseck: tile = std::make_unique<TPatternTileSechseck>(); break;
        case tkAchteck: tile = std::make_unique<TPatternTileAchteck>(); break;
        case tkEllenbogen: tile = std::make_unique<TPatternTileEllenbogen>(); break;
        case tkParkett: tile = std::make_unique<TPatternTileParkett>(); break;
        default: break;
        }
        return TPatternPtr(TPatternTiles::CreateWithTile(*tile).release());
    }
    const TPatternBasic& none = NoPattern();
    switch (kind) {
    case pkFlower: return TPatternPtr(TPatternFlower::CreateCopy(none).release());
    case pkStar: return TPatternPtr(TPatternStar::CreateCopy(none).release());
    case pkCircles: return TPatternPtr(TPatternCircles::CreateCopy(none).release());
    case pkRays: return TPatternPtr(TPatternRays::CreateCopy(none).release());
    case pkStripes: return TPatternPtr(TPatternStripes::CreateCopy(none).release());
    case pkThreads: return TPatternPtr(TPatternThreads::CreateCopy(none).release());
    case pkVichy: return TPatternPtr(TPatternVichy::CreateCopy(none).release());
    case pkTartan: return TPatternPtr(TPatternTartan::CreateCopy(none).release());
    default: return NoPattern().Clone();
    }
}

template <class T = QWidget>
T* Find(const QObject& root, const QString& name)
{
    T* found = root.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// A click on the widget: check boxes and radio buttons at their box, other widgets in the middle.
inline void Click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    const bool box = widget->inherits("QCheckBox") || widget->inherits("QRadioButton");
    QTest::mouseClick(widget, Qt::LeftButton, {}, box ? QPoint(8, widget->height() / 2) : widget->rect().center());
}

// Types a value into the named input below root; true when the input took it.
inline bool Type(const QObject& root, const QString& name, double value)
{
    auto* input = Find<TCustomInput>(root, name);
    return input && DialogTest::TypeInto(input, value);
}

inline QString Shown(const QObject& root, const QString& name)
{
    auto* input = Find<TCustomInput>(root, name);
    return input ? input->Edit()->text() : QString();
}

class PagesFixture : public FillFixture {
protected:
    // Runs the designer on the fill; steps act on it, then it is left with "Übernehmen" (apply)
    // or "Verwerfen". Nested windows: the colour dialog takes the next queued answer (a colour
    // with full opacity, or a cancel for an empty answer); messages are recorded and answered
    // with MessageAnswer.
    bool Run(std::function<void(TDlgFuellung&)> steps, bool apply = true)
    {
        SetModalHook([this, steps, apply](QDialog& window) {
            if (auto* designer = qobject_cast<TDlgFuellung*>(&window)) {
                ++DesignerRuns;
                designer->activateWindow();
                QApplication::setActiveWindow(designer);
                QCoreApplication::processEvents();
                steps(*designer);
                QCoreApplication::processEvents();
                QTest::mouseClick(apply ? static_cast<QWidget*>(designer->ApplyButton()) : designer->DiscardButton(),
                                  Qt::LeftButton);
                return;
            }
            if (auto* colours = qobject_cast<TDlgColors*>(&window)) {
                ++ColourDialogs;
                std::optional<TColor> answer;
                if (!ColourAnswers.empty()) {
                    answer = ColourAnswers.front();
                    ColourAnswers.pop_front();
                }
                if (answer) {
                    colours->SetColor(*answer);
                    colours->done(mrOk);
                } else {
                    colours->done(mrCancel);
                }
                return;
            }
            Messages << window.windowTitle() + "|" + window.accessibleDescription();
            window.done(MessageAnswer);
        });
        const bool applied = TDlgFuellung::Execute(&Fill());
        SetModalHook(nullptr);
        return applied;
    }
    void Use(TPatternPtr pattern) { Fill().SetPattern(pattern.get()); }
    QByteArray PatternBytes() const { return DocTest::Record(Fill().Pattern()); }

    std::deque<std::optional<TColor>> ColourAnswers;
    int ColourDialogs = 0;
    int MessageAnswer = mrYes;
    QStringList Messages;
};

} // namespace FillTest
