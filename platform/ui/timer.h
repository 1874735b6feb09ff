#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class TApplication;

// A window-system timer. Switching it on while off starts a full interval; while on it
// changes nothing; switching it off stops it. Ticks run their handler under the
// application's guard; tests fire a tick with Tick().
class TTimer : public QObject {
    Q_OBJECT
public:
    TTimer(TApplication& app, QObject* parent, const QString& name, int interval, bool enabled);

    void SetEnabled(bool enabled);
    bool Enabled() const { return FEnabled; }
    void SetInterval(int interval);
    int Interval() const { return FInterval; }
    // Milliseconds until the next tick; -1 when off.
    int RemainingTime() const { return FTimer.remainingTime(); }

    std::function<void()> OnTimer;

    // Delivers one tick now, as the message loop would: nothing when the timer is off.
    // Returns whether the handler ran.
    bool Tick();

private:
    TApplication& FApp;
    QTimer FTimer;
    int FInterval;
    bool FEnabled = false;
};
