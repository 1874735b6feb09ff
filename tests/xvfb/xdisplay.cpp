/*
 * Helpers for tests on a real X display: they start openbox as the window manager, fake pointer
 * clicks through the XTEST extension, send close requests, read a window's Motif hints and the
 * manager's stacking list, pose as a window manager that never answers, and record where each
 * shown top-level window sits. Most helpers use Qt's own X connection. The click storm, the silent
 * manager and the place recorder each open their own connection, and the storm and the recorder
 * work from a thread of their own. Without HAVE_XCB_XTEST every helper does nothing and returns
 * false, zero or empty.
 */
#include "xdisplay.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#ifdef HAVE_XCB_XTEST
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#endif

// True once Qt reports frame margins that are not all zero for the window; a widget with no native
// window yet counts as unframed.
bool FrameKnown(const QWidget* window) {
    return window->windowHandle() && !window->windowHandle()->frameMargins().isNull();
}

// Fails when openbox is not on the PATH or does not start. Otherwise it waits (qWaitFor's default
// timeout) until a probe window gets a frame, so callers know windows are really managed before
// they show their own.
bool TWindowManager::Start() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty())
        return false;
    // --sm-disable keeps openbox away from any session manager.
    FProcess.start(program, {QStringLiteral("--sm-disable")});
    if (!FProcess.waitForStarted())
        return false;
    // Managed once it frames a window of ours.
    QWidget probe;
    probe.resize(100, 50);
    probe.show();
    return QTest::qWaitFor([&] { return FrameKnown(&probe); });
}

// With no manager wanted, manager stays empty and the test runs bare. Otherwise manager owns the
// process even when Start fails, so its destructor still stops whatever started.
bool StartWindowManager(bool wanted, std::unique_ptr<TWindowManager>& manager) {
    if (!wanted)
        return true;
    manager = std::make_unique<TWindowManager>();
    return manager->Start();
}

// Asks openbox to quit, kills it after three seconds without an exit, then waits so the process is
// reaped.
TWindowManager::~TWindowManager() {
    FProcess.terminate();
    if (!FProcess.waitForFinished(3000))
        FProcess.kill();
    FProcess.waitForFinished();
}

#ifdef HAVE_XCB_XTEST

namespace {

// Null when Qt runs on a platform other than xcb, which makes CanFakeInput report false.
xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Root window of the connection's first screen.
xcb_window_t Root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// A round trip: every request before it has been handled by the server.
void Sync(xcb_connection_t* c) {
    // GetInputFocus is cheap and has a reply, so waiting for that reply flushes the queue and
    // orders everything sent before it.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The atom is created if it does not exist yet; a failed request gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

} // namespace

// Asks for XTEST version 2.2; any reply means the server has the extension, and no connection or
// no reply means false.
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

// Qt's global position is in device-independent pixels and the server's is not: (100, 50) at a
// ratio of 2 becomes (200, 100). The pointer moves on the root window and each click presses and
// releases button 1 where it now is. Sync returns once the server has handled the input, though Qt
// may not have delivered the resulting events yet.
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

// Shared by the storm object and its thread, hence the atomics.
struct TClickStorm::TState {
    std::atomic<bool> Stopping{false}, Done{false};
    std::atomic<int> Clicks{0};
    std::thread Thread;
};

// Clicks at one place every intervalMs on a connection of its own. With stopAfterMapOf set, each
// click is followed by a check of that window; when it is found viewable, clicksAfterMap more
// clicks follow and the thread ends. With clicksAfterMap 2, that window is found viewable after
// click 5, then clicks 6 and 7 run and left reaches 0. With stopAfterMapOf 0 it runs until Stop.
TClickStorm::TClickStorm(QPoint global, int intervalMs, std::uint32_t stopAfterMapOf,
                         int clicksAfterMap)
    : FState(std::make_unique<TState>()) {
    const QPoint device = global * qGuiApp->devicePixelRatio();
    FState->Thread =
        std::thread([state = FState.get(), device, intervalMs, stopAfterMapOf, clicksAfterMap] {
            xcb_connection_t* c = xcb_connect(nullptr, nullptr);
            // A failed connection ends the thread at once with Done set and no clicks.
            if (xcb_connection_has_error(c)) {
                xcb_disconnect(c);
                state->Done = true;
                return;
            }
            xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(c),
                                int16_t(device.x()), int16_t(device.y()), 0);
            // While negative, the loop keeps going and each click is followed by the map check.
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

// Joins the thread and returns how many clicks were sent. A second call finds nothing to join and
// returns the same count.
int TClickStorm::Stop() {
    FState->Stopping = true;
    if (FState->Thread.joinable())
        FState->Thread.join();
    return FState->Clicks;
}

// False once the thread has ended for any reason: Stop, the clicks after the map, or a failed
// connection.
bool TClickStorm::Running() const {
    return !FState->Done;
}

void SendCloseRequest(const QWidget* window, bool throughWindowManager) {
    xcb_connection_t* c = Connection();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    // The first path goes through the window manager as an EWMH request sent to the root; the
    // second sends WM_DELETE_WINDOW straight to the window, as a manager does when the user closes
    // it.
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

// Reads up to five 32-bit values of _MOTIF_WM_HINTS: flags, functions, decorations, and two more
// that are not used. Nothing is taken unless at least the first three came back. Function bits are
// read only when the functions flag is set and FuncAll is not, since FuncAll flips the meaning of
// the other bits. Any other case leaves the request as default-constructed.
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
        // A decorations field of 0, with its flag set, asks for no frame at all.
        if ((values[0] & Decorations) && values[2] == 0)
            request.Frame = false;
    }
    free(reply);
    return request;
}

// The window manager's list of client windows in stacking order, bottom first per EWMH, with at
// most 4096 entries. It is empty when no manager sets the property or the platform is not xcb.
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
        // The length is in bytes, four per window.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i)
            order << windows[i];
    }
    free(reply);
    return order;
}

// Advertises an EWMH manager: a check window that the root and the window itself point to, and
// _NET_SUPPORTED naming the frame-extents request. Nothing ever answers such requests. With gone,
// the check window is destroyed, so the root points to a window that no longer exists. The
// connection stays open because X frees a client's windows when it disconnects.
TSilentWindowManager::TSilentWindowManager(bool gone) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    const xcb_window_t root = Root(c);
    FCheck = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, FCheck, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    for (const xcb_window_t window : {root, xcb_window_t(FCheck)})
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, check, XCB_ATOM_WINDOW, 32, 1,
                            &FCheck);
    const xcb_atom_t supported[] = {Atom(c, "_NET_REQUEST_FRAME_EXTENTS"),
                                    Atom(c, "_NET_FRAME_EXTENTS")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM,
                        32, 2, supported);
    if (gone) {
        xcb_destroy_window(c, FCheck);
        FCheck = 0;
    }
    Sync(c);
    FConnection = c;
}

// Removes both root properties and the check window; this runs only when the constructor
// connected.
TSilentWindowManager::~TSilentWindowManager() {
    xcb_connection_t* c = FConnection;
    if (!c)
        return;
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"})
        xcb_delete_property(c, Root(c), Atom(c, name));
    if (FCheck)
        xcb_destroy_window(c, FCheck);
    Sync(c);
    xcb_disconnect(c);
}

// Shared by the Qt thread, where the event filter adds windows and Samples reads, and the polling
// thread.
struct TPlaceRecorder::TState {
    xcb_connection_t* Connection = nullptr;
    xcb_window_t Root = XCB_NONE;
    xcb_atom_t FrameExtents = XCB_NONE;
    std::atomic<bool> Stop{false};
    std::thread Thread;
    mutable std::mutex Lock;
    QList<xcb_window_t> Windows;                 // under Lock
    QHash<xcb_window_t, QList<TSample>> Samples; // under Lock

    void Run();
};

// Polls each known window about every 2 ms. mapped holds each window's last state, so showings
// counts moves from unmapped to viewable: the first map gives Showing 1, and a hide and a show
// give 2. Samples are kept only for viewable windows.
void TPlaceRecorder::TState::Run() {
    QHash<xcb_window_t, bool> mapped;
    QHash<xcb_window_t, int> showings;
    while (!Stop) {
        QList<xcb_window_t> windows;
        {
            std::lock_guard<std::mutex> lock(Lock);
            // Copied so the X requests run without holding the lock.
            windows = Windows;
        }
        struct TAsked {
            xcb_get_window_attributes_cookie_t Attributes;
            xcb_translate_coordinates_cookie_t Place;
            xcb_get_geometry_cookie_t Geometry;
            xcb_get_property_cookie_t Frame;
        };
        QList<TAsked> asked;
        // All questions first, then all answers: one round trip per poll.
        for (const xcb_window_t window : windows)
            asked << TAsked{
                xcb_get_window_attributes(Connection, window),
                xcb_translate_coordinates(Connection, window, Root, 0, 0),
                xcb_get_geometry(Connection, window),
                xcb_get_property(Connection, 0, window, FrameExtents, XCB_ATOM_CARDINAL, 0, 4)};
        for (qsizetype i = 0; i < windows.size(); ++i) {
            xcb_generic_error_t* error = nullptr;
            auto* attributes =
                xcb_get_window_attributes_reply(Connection, asked[i].Attributes, &error);
            // Errors, such as those for a window already destroyed, are dropped; the null replies
            // make that window not viewable.
            free(error);
            auto* place = xcb_translate_coordinates_reply(Connection, asked[i].Place, &error);
            free(error);
            auto* geometry = xcb_get_geometry_reply(Connection, asked[i].Geometry, &error);
            free(error);
            auto* frame = xcb_get_property_reply(Connection, asked[i].Frame, &error);
            free(error);
            const bool viewable =
                attributes && place && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            const xcb_window_t window = windows[i];
            if (viewable) {
                if (!mapped.value(window))
                    ++showings[window];
                TSample sample;
                sample.Showing = showings.value(window);
                // The client area's position relative to the root, inside any frame, with its own
                // size.
                sample.Client =
                    QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
                if (frame && frame->format == 32 && xcb_get_property_value_length(frame) == 16) {
                    const auto* v =
                        static_cast<const std::uint32_t*>(xcb_get_property_value(frame));
                    // _NET_FRAME_EXTENTS is left, right, top, bottom; QMargins takes left, top,
                    // right, bottom.
                    sample.Frame = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
                }
                std::lock_guard<std::mutex> lock(Lock);
                Samples[window] << sample;
            }
            mapped[window] = viewable;
            free(attributes);
            free(place);
            free(geometry);
            free(frame);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// With no connection there is no thread and no event filter, and Samples stays empty.
TPlaceRecorder::TPlaceRecorder() : FState(std::make_unique<TState>()) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    FState->Connection = c;
    FState->Root = Root(c);
    FState->FrameExtents = Atom(c, "_NET_FRAME_EXTENTS");
    FState->Thread = std::thread([state = FState.get()] { state->Run(); });
    QCoreApplication::instance()->installEventFilter(this);
}

// The filter goes first so no more windows are added; the thread is joined before the connection
// it uses is closed.
TPlaceRecorder::~TPlaceRecorder() {
    QCoreApplication::instance()->removeEventFilter(this);
    if (!FState->Connection)
        return;
    FState->Stop = true;
    FState->Thread.join();
    xcb_disconnect(FState->Connection);
}

// internalWinId does not create a native window; a widget without one gives 0 and an empty list.
QList<TPlaceRecorder::TSample> TPlaceRecorder::Samples(const QWidget* window) const {
    std::lock_guard<std::mutex> lock(FState->Lock);
    return FState->Samples.value(xcb_window_t(window->internalWinId()));
}

// Records each top-level window with a native id when it is shown, so the thread can watch it get
// mapped; events always pass on.
bool TPlaceRecorder::eventFilter(QObject* watched, QEvent* event) {
    // A window is created before it is shown, and shown before the server maps it.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        const auto window = xcb_window_t(widget->internalWinId());
        if (widget->isWindow() && window != XCB_NONE) {
            std::lock_guard<std::mutex> lock(FState->Lock);
            if (!FState->Windows.contains(window))
                FState->Windows << window;
        }
    }
    return QObject::eventFilter(watched, event);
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

TSilentWindowManager::TSilentWindowManager(bool) {}
TSilentWindowManager::~TSilentWindowManager() = default;

struct TPlaceRecorder::TState {};
TPlaceRecorder::TPlaceRecorder() : FState(std::make_unique<TState>()) {}
TPlaceRecorder::~TPlaceRecorder() = default;
QList<TPlaceRecorder::TSample> TPlaceRecorder::Samples(const QWidget*) const {
    return {};
}
bool TPlaceRecorder::eventFilter(QObject* watched, QEvent* event) {
    return QObject::eventFilter(watched, event);
}

#endif
