#include "xdisplay.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <thread>

#ifdef HAVE_XCB_XTEST
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#endif

bool FrameKnown(const QWidget* window) {
    return window->windowHandle() && !window->windowHandle()->frameMargins().isNull();
}

bool TWindowManager::Start() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty())
        return false;
    FProcess.start(program, {QStringLiteral("--sm-disable")});
    if (!FProcess.waitForStarted())
        return false;
    // Managed once it frames a window of ours.
    QWidget probe;
    probe.resize(100, 50);
    probe.show();
    return QTest::qWaitFor([&] { return FrameKnown(&probe); });
}

TWindowManager::~TWindowManager() {
    FProcess.terminate();
    if (!FProcess.waitForFinished(3000))
        FProcess.kill();
    FProcess.waitForFinished();
}

#ifdef HAVE_XCB_XTEST

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// A round trip: every request before it has been handled by the server.
void Sync(xcb_connection_t* c) {
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

} // namespace

bool CanFakeInput() {
    xcb_connection_t* c = Connection();
    if (!c)
        return false;
    xcb_test_get_version_reply_t* reply =
        xcb_test_get_version_reply(c, xcb_test_get_version(c, 2, 2), nullptr);
    const bool present = reply != nullptr;
    free(reply);
    return present;
}

void FakeClick(QPoint global, int clicks) {
    xcb_connection_t* c = Connection();
    const QPoint device = global * qGuiApp->devicePixelRatio();
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(c), int16_t(device.x()),
                        int16_t(device.y()), 0);
    for (int i = 0; i < clicks; ++i) {
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    Sync(c);
}

struct TClickStorm::TState {
    std::atomic<bool> Stopping{false}, Done{false};
    std::atomic<int> Clicks{0};
    std::thread Thread;
};

TClickStorm::TClickStorm(QPoint global, int intervalMs, std::uint32_t stopAfterMapOf,
                         int clicksAfterMap)
    : FState(std::make_unique<TState>()) {
    const QPoint device = global * qGuiApp->devicePixelRatio();
    FState->Thread =
        std::thread([state = FState.get(), device, intervalMs, stopAfterMapOf, clicksAfterMap] {
            xcb_connection_t* c = xcb_connect(nullptr, nullptr);
            if (xcb_connection_has_error(c)) {
                xcb_disconnect(c);
                state->Done = true;
                return;
            }
            xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(c),
                                int16_t(device.x()), int16_t(device.y()), 0);
            int left = -1; // clicks still to come once the window is mapped
            while (!state->Stopping && left != 0) {
                xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
                xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
                Sync(c);
                ++state->Clicks;
                if (left > 0) {
                    --left;
                } else if (stopAfterMapOf) {
                    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
                        c, xcb_get_window_attributes(c, stopAfterMapOf), nullptr);
                    if (reply && reply->map_state == XCB_MAP_STATE_VIEWABLE)
                        left = clicksAfterMap;
                    free(reply);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
            }
            xcb_disconnect(c);
            state->Done = true;
        });
}

TClickStorm::~TClickStorm() {
    Stop();
}

int TClickStorm::Stop() {
    FState->Stopping = true;
    if (FState->Thread.joinable())
        FState->Thread.join();
    return FState->Clicks;
}

bool TClickStorm::Running() const {
    return !FState->Done;
}

void SendCloseRequest(const QWidget* window, bool throughWindowManager) {
    xcb_connection_t* c = Connection();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    if (throughWindowManager) {
        message.type = Atom(c, "_NET_CLOSE_WINDOW");
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = 2; // from a pager: the user's own request
        xcb_send_event(c, 0, Root(c),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
    } else {
        message.type = Atom(c, "WM_PROTOCOLS");
        message.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
    }
    Sync(c);
}

TFrameRequest FrameRequest(const QWidget* window) {
    xcb_connection_t* c = Connection();
    const xcb_atom_t hints = Atom(c, "_MOTIF_WM_HINTS");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window->winId()), hints, hints, 0, 5), nullptr);
    TFrameRequest request;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 12) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        enum { Functions = 1, Decorations = 2 };
        enum { FuncAll = 1, FuncMinimize = 8, FuncMaximize = 16, FuncClose = 32 };
        if ((values[0] & Functions) && !(values[1] & FuncAll)) {
            request.Close = values[1] & FuncClose;
            request.Minimize = values[1] & FuncMinimize;
            request.Maximize = values[1] & FuncMaximize;
        }
        if ((values[0] & Decorations) && values[2] == 0)
            request.Frame = false;
    }
    free(reply);
    return request;
}

QList<std::uint32_t> StackingOrder() {
    xcb_connection_t* c = Connection();
    QList<std::uint32_t> order;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, Root(c), Atom(c, "_NET_CLIENT_LIST_STACKING"),
                                                XCB_ATOM_WINDOW, 0, 4096),
                               nullptr);
    if (reply && reply->format == 32) {
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i)
            order << windows[i];
    }
    free(reply);
    return order;
}

#else

struct TClickStorm::TState {};
TClickStorm::TClickStorm(QPoint, int, std::uint32_t, int) {}
TClickStorm::~TClickStorm() = default;
int TClickStorm::Stop() {
    return 0;
}
bool TClickStorm::Running() const {
    return false;
}

bool CanFakeInput() {
    return false;
}
void FakeClick(QPoint, int) {}
void SendCloseRequest(const QWidget*, bool) {}
TFrameRequest FrameRequest(const QWidget*) {
    return {};
}
QList<std::uint32_t> StackingOrder() {
    return {};
}

#endif
