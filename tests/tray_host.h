// A notification area for the tests that need one: the virtual display has none of its own,
// so Debian's trayer is started as the tray host (once per test suite) and stopped after.
#pragma once

#include <QApplication>
#include <QProcess>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/systray.h"

// Runs the event loop until condition holds; false when milliseconds pass first.
template <typename Condition>
bool Process_events_until(Condition condition, int milliseconds = 5000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class Tray_host {
public:
    ~Tray_host() { Stop(); }

    // Starts trayer, height pixels high, unless the display already has a notification
    // area; returns once the tray is there (or after a few seconds, when it never comes).
    void Start(int height = 32)
    {
        if (Systray_Available())
            return;
        process_ = std::make_unique<QProcess>();
        process_->start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel",
                                   "--width", "200", "--height", QString::number(height)});
        Process_events_until([] { return Systray_Available() != 0; });
    }
    void Stop()
    {
        if (!process_)
            return;
        process_->kill();
        process_->waitForFinished(3000);
        process_.reset();
    }

private:
    std::unique_ptr<QProcess> process_;
};
