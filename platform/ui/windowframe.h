#pragma once

#include <QMargins>
#include <optional>

class QWidget;

// The frame a window manager is going to draw around a top-level window that is created but
// not shown yet, asked of the window manager itself (_NET_REQUEST_FRAME_EXTENTS), so that the
// window can be put at its final place before it shows. Nothing when no window manager runs,
// when it does not offer the request or does not answer within `waitMs`, or on a window
// system other than X11; the window's frame is then known only once it has shown.
std::optional<QMargins> AskFrameExtents(QWidget* window, int waitMs);
