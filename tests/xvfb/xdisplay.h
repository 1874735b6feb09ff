#pragma once

// The real display server in tests: a window manager to run, input as a user's mouse and
// keyboard give it, and the server's own view of the windows.

#include "display.h"

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <cstdint>
#include <memory>

class QWidget;

// Whether a window manager has framed the window.
bool FrameKnown(const QWidget* window);

// openbox on the test's display for as long as the object lives.
class TWindowManager {
public:
    bool Start();
    ~TWindowManager();

private:
    QProcess FProcess;
};

// A window manager's marks on the root window with no window manager behind them, for as long
// as the object lives: one that says it tells a window's frame before the window shows
// (_NET_REQUEST_FRAME_EXTENTS) and never answers or, when `gone`, one that has ended and left
// its marks naming a window that is no more.
class TSilentWindowManager {
public:
    explicit TSilentWindowManager(bool gone);
    ~TSilentWindowManager();
    bool Started() const { return FConnection != nullptr; }

private:
    struct xcb_connection_t* FConnection = nullptr;
    std::uint32_t FCheck = 0;
};

// Starts openbox into `manager` when `wanted`; false when it was wanted and cannot run.
bool StartWindowManager(bool wanted, std::unique_ptr<TWindowManager>& manager);

// Whether the display server takes test input (the XTest extension), and this test build
// can send it.
bool CanFakeInput();
// Skips the test unless it runs on a real display that takes test input.
#define REQUIRE_DISPLAY_INPUT()                                                                    \
    do {                                                                                           \
        if (!HasRealDisplay())                                                                     \
            GTEST_SKIP() << "needs an X display (run under Xvfb)";                                 \
        if (!CanFakeInput())                                                                       \
            GTEST_SKIP() << "the display server takes no test input";                              \
    } while (0)

// A left click at a point of the screen, through the server as a mouse would give it: the
// window manager sees it first, and the program gets it in its queue. Returns once the server
// has handled it.
void FakeClick(QPoint global, int clicks = 1);
// An impatient user: left clicks at one point of the screen, one every `intervalMs`, from a
// connection of its own, so they go on while the program is busy. The storm stops on Stop, or
// `clicksAfterMap` clicks after the window `stopAfterMapOf` (0: none) is mapped.
class TClickStorm {
public:
    TClickStorm(QPoint global, int intervalMs, std::uint32_t stopAfterMapOf = 0,
                int clicksAfterMap = 3);
    ~TClickStorm();
    TClickStorm(const TClickStorm&) = delete;
    TClickStorm& operator=(const TClickStorm&) = delete;
    // Waits for the last click to reach the server; returns the number of clicks.
    int Stop();
    bool Running() const;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

// The close request a window manager sends when its close button is pressed. With
// `throughWindowManager` the window manager is asked to close the window, as a pager would,
// and sends the request itself.
void SendCloseRequest(const QWidget* window, bool throughWindowManager = false);
// What a window asks of the window manager's frame (_MOTIF_WM_HINTS): the functions it allows
// (close, minimise, maximise) and whether it wants a frame at all.
struct TFrameRequest {
    bool Frame = true;
    bool Close = true, Minimize = true, Maximize = true;
};
TFrameRequest FrameRequest(const QWidget* window);

// The client windows from bottom to top, as the window manager keeps them; empty without one.
QList<std::uint32_t> StackingOrder();

// Where the display server has the program's windows, read on a connection of its own every
// couple of milliseconds while the recorder lives, whatever the program's thread is doing:
// every top-level window shown meanwhile, from the moment the server maps it. Empty where
// this test build cannot talk to the server.
class TPlaceRecorder : public QObject {
public:
    struct TSample {
        int Showing = 0; // the window's mappings so far, this one included
        QRect Client;    // the client area, in the display's pixels
        QMargins Frame;  // the frame the window manager says it drew (_NET_FRAME_EXTENTS)
    };
    TPlaceRecorder();
    ~TPlaceRecorder() override;
    // The samples of `window` taken while it was mapped, oldest first.
    QList<TSample> Samples(const QWidget* window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
