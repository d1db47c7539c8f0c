// The input guard of long operations: what the user sends to the program's windows while a guard
// lives is dropped and not delivered afterwards, close requests are refused, a widget the guard
// admits and a window run modally inside the operation take input, and guards nest.
#include "platform/vcl/InputGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window that counts what reaches it, with two buttons.
class TCountingWindow : public QWidget {
public:
    TCountingWindow()
    {
        Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
        Cancel->setGeometry(10, 10, 100, 30);
        Other = new QPushButton(QStringLiteral("Weiter"), this);
        Other->setGeometry(120, 10, 100, 30);
        QObject::connect(Cancel, &QPushButton::clicked, [this] { ++CancelClicks; });
        QObject::connect(Other, &QPushButton::clicked, [this] { ++OtherClicks; });
        resize(240, 120);
        show();
        QApplication::setActiveWindow(this);
        (void)QTest::qWaitForWindowExposed(this);
    }
    int Keys = 0, Closes = 0, CancelClicks = 0, OtherClicks = 0;
    QPushButton* Cancel;
    QPushButton* Other;

protected:
    void keyPressEvent(QKeyEvent*) override { ++Keys; }
    void closeEvent(QCloseEvent* event) override
    {
        ++Closes;
        event->accept();
    }
};

// Input as the window system queues it: posted to the widget's window, delivered when the message
// loop runs. (The events of the mouse share one point in Qt, so only one click waits at a time.)
void PostClick(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPointF at = widget->mapTo(window, widget->rect().center());
    const QPointF global = window->mapToGlobal(at);
    QCoreApplication::postEvent(
        window->windowHandle(),
        new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        window->windowHandle(),
        new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// A click as the window system delivers it at once: to the widget's window at the widget's place.
void ClickOnScreen(QWidget* widget)
{
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(window, widget->rect().center()));
}

void PostKeyAndClose(QWidget* window)
{
    QCoreApplication::postEvent(window->windowHandle(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
    QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent);
}

} // namespace

// Keys, clicks and close requests, queued and delivered at once, reach no window while a guard
// lives; the program's own close() of a window is refused; what was queued meanwhile is dropped
// with the guard's end. Without a guard the same input arrives.
TEST(InputGuard, DropsInputAndCloseRequestsAndDeliversNothingAfterwards)
{
    TCountingWindow window;
    const int dropped = TInputGuard::Dropped();
    {
        const TInputGuard guard;
        EXPECT_TRUE(TInputGuard::Active());
        PostClick(window.Other);
        PostKeyAndClose(&window);
        ProcessMessages();
        QTest::keyClick(window.windowHandle(), Qt::Key_A);
        QTest::mouseClick(window.Other, Qt::LeftButton);
        EXPECT_FALSE(window.close()) << "the window stays open";
        // Queued again: the guard's end drops it.
        PostClick(window.Other);
        PostKeyAndClose(&window);
    }
    EXPECT_FALSE(TInputGuard::Active());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Keys, 0);
    EXPECT_EQ(window.OtherClicks, 0);
    EXPECT_EQ(window.Closes, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_GE(TInputGuard::Dropped() - dropped, 10);

    PostClick(window.Other);
    PostKeyAndClose(&window);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.OtherClicks, 1);
    EXPECT_EQ(window.Keys, 1);
    EXPECT_EQ(window.Closes, 1);
}

// A widget the guard admits (a progress window's cancel button) takes its clicks; the rest of its
// window does not.
TEST(InputGuard, AnAdmittedCancelButtonTakesClicks)
{
    TCountingWindow window;
    const TInputGuard guard({window.Cancel});
    ClickOnScreen(window.Cancel);
    ClickOnScreen(window.Other);
    PostClick(window.Cancel);
    ProcessMessages();
    EXPECT_EQ(window.CancelClicks, 2);
    EXPECT_EQ(window.OtherClicks, 0);
}

// A window the operation runs modally (a question with its own event loop, or one shown modally
// by the program's test answers) takes input, while the windows open before stay closed to it.
TEST(InputGuard, AWindowRunModallyInsideTheOperationTakesInput)
{
    TCountingWindow window;
    const TInputGuard guard;
    QDialog question;
    auto* yes = new QPushButton(QStringLiteral("Ja"), &question);
    yes->setGeometry(10, 10, 80, 30);
    QObject::connect(yes, &QPushButton::clicked, &question, &QDialog::accept);
    question.resize(100, 50);
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitForWindowExposed(&question);
        ClickOnScreen(window.Other);
        PostClick(yes);
    });
    QTimer::singleShot(5000, &question, &QDialog::reject); // should the click not arrive
    EXPECT_EQ(question.exec(), QDialog::Accepted);
    EXPECT_EQ(window.OtherClicks, 0);

    // Shown modally without a loop of its own.
    {
        const TInputGuard::TModalRun run;
        question.setWindowModality(Qt::ApplicationModal);
        question.show();
        (void)QTest::qWaitForWindowExposed(&question);
        PostClick(yes);
        ProcessMessages();
        EXPECT_FALSE(question.isVisible()) << "the click answered it";
    }
    // Shown again outside a modal run: closed to input like the others.
    question.show();
    (void)QTest::qWaitForWindowExposed(&question);
    PostClick(yes);
    ProcessMessages();
    EXPECT_TRUE(question.isVisible());
    question.hide();
}

// The message loop run once by a progress report drops the input that waited; afterwards input
// flows again.
TEST(InputGuard, ProcessMessagesDropsWhatWaited)
{
    TCountingWindow window;
    PostKeyAndClose(&window);
    PostClick(window.Other);
    ProcessMessages();
    EXPECT_FALSE(TInputGuard::Active());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Keys, 0);
    EXPECT_EQ(window.Closes, 0);
    EXPECT_EQ(window.OtherClicks, 0);
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    EXPECT_EQ(window.Keys, 1);
}

// Guards nest and may end in any order: input flows again only when the last one has ended.
TEST(InputGuard, NestedGuardsEndInAnyOrder)
{
    TCountingWindow window;
    auto outer = std::make_unique<TInputGuard>();
    auto inner = std::make_unique<TInputGuard>();
    outer.reset();
    EXPECT_TRUE(TInputGuard::Active());
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    EXPECT_EQ(window.Keys, 0);
    inner.reset();
    EXPECT_FALSE(TInputGuard::Active());
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    EXPECT_EQ(window.Keys, 1);
}
