#include "windowframe.h"

#include <QWidget>

#ifdef HAVE_XCB
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

#ifdef HAVE_XCB

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// A property of 32-bit values, whole; empty when it is missing or of another type.
QList<uint32_t> Values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                       xcb_atom_t type) {
    QList<uint32_t> values;
    // A window that is gone gives no reply; the error is dropped with it.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr);
    if (reply && reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values = QList<uint32_t>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// A window manager that runs now (its check window is alive and names itself) and says it
// answers the request. A window manager that has ended may leave its list of features on
// the root window behind.
bool WindowManagerAnswers(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request) {
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    const QList<uint32_t> checkWindow = Values(c, root, check, XCB_ATOM_WINDOW);
    if (checkWindow.size() != 1 ||
        Values(c, checkWindow.front(), check, XCB_ATOM_WINDOW) != checkWindow)
        return false;
    return Values(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM).contains(request);
}

} // namespace

std::optional<QMargins> AskFrameExtents(QWidget* window, int waitMs) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window->windowHandle())
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!geometry)
        return std::nullopt;
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (!WindowManagerAnswers(c, root, request))
        return std::nullopt;

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);

    // The window manager sets the property on the window in answer; until then there is none.
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const QList<uint32_t> v = Values(c, id, extents, XCB_ATOM_CARDINAL);
        if (v.size() == 4) {
            // Left, right, top, bottom, in the display's pixels.
            const qreal ratio = window->windowHandle()->devicePixelRatio();
            const auto logical = [ratio](uint32_t pixels) {
                return int(std::lround(pixels / ratio));
            };
            return QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
        }
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(1);
    }
}

#else

std::optional<QMargins> AskFrameExtents(QWidget*, int) {
    return std::nullopt;
}

#endif
