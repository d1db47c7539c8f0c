#pragma once
// A watchdog for a test that may hang inside an event loop: while it lives, every step must end
// within its time. A step that does not ends the test program at once, with a failure that names
// the test and the step, instead of leaving the suite to spin until its time limit. The alarm
// runs on a thread of its own, so it fires while the GUI thread is stuck; it touches nothing of
// the program, it only writes its message and exits with a failure code.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace TestSupport {

class TWatchdog {
public:
    TWatchdog(std::string test, std::chrono::seconds limit) : FTest(std::move(test)), FLimit(limit)
    {
        FDeadline = std::chrono::steady_clock::now() + FLimit;
        FThread = std::thread([this] { Watch(); });
    }
    ~TWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FStopped = true;
        }
        FWake.notify_all();
        FThread.join();
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

    // The next step starts: it has the whole time again.
    void Step(std::string step)
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FStep = std::move(step);
        FDeadline = std::chrono::steady_clock::now() + FLimit;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(FMutex);
        while (!FStopped) {
            if (FWake.wait_until(lock, FDeadline) == std::cv_status::timeout && !FStopped
                && std::chrono::steady_clock::now() >= FDeadline) {
                std::fprintf(stderr,
                             "\n[  FAILED  ] %s: the step \"%s\" did not end within %lld s: the program hangs "
                             "(stopped by the test's watchdog)\n",
                             FTest.c_str(), FStep.c_str(), static_cast<long long>(FLimit.count()));
                std::fflush(stderr);
                std::fflush(stdout);
                std::_Exit(EXIT_FAILURE);
            }
        }
    }

    const std::string FTest;
    const std::chrono::seconds FLimit;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::chrono::steady_clock::time_point FDeadline;
    std::string FStep = "start";
    bool FStopped = false;
    std::thread FThread;
};

} // namespace TestSupport
