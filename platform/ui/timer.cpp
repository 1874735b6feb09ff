#include "timer.h"

#include "application.h"

TTimer::TTimer(TApplication& app, QObject* parent, const QString& name, int interval, bool enabled)
    : QObject(parent), FApp(app), FInterval(interval) {
    setObjectName(name);
    // The minute count must not drift by the few percent a coarse timer allows.
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
    SetEnabled(enabled);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    if (enabled && FInterval > 0)
        FTimer.start(FInterval);
    else
        FTimer.stop();
}

void TTimer::SetInterval(int interval) {
    if (interval == FInterval)
        return;
    FInterval = interval;
    // A new interval starts over from now.
    FTimer.stop();
    if (FEnabled && FInterval > 0)
        FTimer.start(FInterval);
}

bool TTimer::Tick() {
    if (!FEnabled || !OnTimer)
        return false;
    // Copied: the handler may replace OnTimer while it runs.
    const std::function<void()> handler = OnTimer;
    FApp.Dispatch(handler);
    return true;
}
