#pragma once
// Helpers of the input control tests: German number formats, a counting sound hook, an active
// window for focus, an event log.
#include "base/Basics.h"
#include "controls/SoundHook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace InputTest {

// The German date and month formats (and numbers, German anyway) while it lives.
class GermanFormats {
public:
    GermanFormats() : FSaved(FormatSettings)
    {
        FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    }
    ~GermanFormats() { FormatSettings = FSaved; }

private:
    TFormatSettings FSaved;
};

// Counts the sounds given while it lives.
class SoundCounter {
public:
    SoundCounter() : FSaved(MessageSoundProc)
    {
        Sounds().clear();
        MessageSoundProc = [](TSoundType sound) { Sounds().push_back(sound); };
    }
    ~SoundCounter() { MessageSoundProc = FSaved; }
    int Count() const { return int(Sounds().size()); }
    TSoundType Last() const { return Sounds().empty() ? sndNone : Sounds().back(); }

private:
    static std::vector<TSoundType>& Sounds()
    {
        static std::vector<TSoundType> sounds;
        return sounds;
    }
    TMessageSoundProc FSaved;
};

// Shows the window and makes it the active one, so that focus changes reach its widgets.
inline bool ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// Events in the order they came.
using TLog = std::vector<std::string>;

inline std::string Join(const TLog& log)
{
    std::string s;
    for (const std::string& e : log)
        s += (s.empty() ? "" : " ") + e;
    return s;
}

// A key event marked as the keyboard's own repetition.
inline void SendRepeat(QWidget* widget, QEvent::Type type, Qt::Key key)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(widget, &event);
}

// Types text character by character.
inline void Type(QWidget* widget, const QString& text)
{
    QTest::keyClicks(widget, text);
}

} // namespace InputTest
