#include "form.h"

#include <QPushButton>

#include <QKeyEvent>
#include <QPalette>

#include "numbers.h"
#include "windowframe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <QWindowStateChangeEvent>

QPoint ScreenPlace(const QSize& screen, const QSize& window) {
    const long double left = (screen.width() - window.width()) / 2.0L;
    const long double top = (screen.height() - window.height()) / 2.0L;
    return QPoint(int(RoundHalfEven(left)), int(RoundHalfEven(top)) - 11);
}

TForm::TForm(TApplication& app, const QString& name) : QWidget(nullptr, Qt::Window), FApp(app) {
    setObjectName(name);
    SetBorder(TBorder::Single);
    FApp.AddForm(this);
}

TForm::~TForm() {
    FApp.RemoveForm(this);
}

void TForm::SetClientSize(int width, int height) {
    if (FBorder == TBorder::Sizeable)
        resize(width, height);
    else
        setFixedSize(width, height);
}

void TForm::SetBorder(TBorder border, bool systemMenu, bool minimizeBox) {
    const TBorder was = FBorder;
    FBorder = border;
    Qt::WindowFlags flags;
    switch (border) {
    case TBorder::Single:
        flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (systemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // The minimise box sits in the system menu's row: none without it.
        if (systemMenu && minimizeBox)
            flags |= Qt::WindowMinimizeButtonHint;
        break;
    case TBorder::Sizeable:
        flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (systemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (systemMenu && minimizeBox)
            flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        break;
    case TBorder::Dialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (systemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case TBorder::None:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    }
    const bool visible = isVisible();
    if (border == TBorder::Sizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (was == TBorder::Sizeable) {
        setFixedSize(size());
    }
    setWindowFlags(flags);
    if (visible)
        show();
}

void TForm::FinishCreation() {
    setFont(TApplication::SansFont());
    // A layout that fixes the window's size does so on the next round of the event loop; the
    // place counts the size the window shows with.
    if (layout())
        layout()->activate();
    Place();
}

std::optional<QMargins> TForm::Frame() const {
    // Offscreen frames are make-believe.
    const QWindow* window = windowHandle();
    if (!window || !FApp.FollowsWindowSystem())
        return std::nullopt;
    const QMargins drawn = window->frameMargins();
    if (!drawn.isNull())
        return drawn;
    return FToldFrame;
}

void TForm::Place() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || FPlacement == TPlacement::AsCreated)
        return;
    const QRect area = screen->geometry();
    const std::optional<QMargins> frame = Frame();
    const QSize outer = frame ? size().grownBy(*frame) : size();
    const QPoint at = FPlacement == TPlacement::AboveCentre
                          ? area.topLeft() + ScreenPlace(area.size(), outer)
                          : QPoint(area.left() + (area.width() - outer.width()) / 2,
                                   area.top() + (area.height() - outer.height()) / 2);
    FPlacedFrame = frame;
    if (frame && !isVisible() && testAttribute(Qt::WA_WState_Created)) {
        // Not shown yet: the window's own place inside the frame, which the window manager
        // keeps when it frames the window.
        setGeometry(QRect(at + QPoint(frame->left(), frame->top()), size()));
    } else {
        move(at);
    }
}

bool TForm::AskFrame() {
    // How long the first showing waits for a window manager that says it answers and does
    // not; it then shows and is placed again once framed.
    constexpr int FrameAnswerMs = 250;
    if (FPlacement == TPlacement::AsCreated || FBorder == TBorder::None ||
        !FApp.FollowsWindowSystem() || Frame())
        return false;
    winId();
    FToldFrame = AskFrameExtents(this, FrameAnswerMs);
    return FToldFrame.has_value();
}

void TForm::PlaceOnFrame() {
    if (FPlacedOnFrame || FPlacement == TPlacement::AsCreated || !windowHandle() ||
        !FApp.FollowsWindowSystem())
        return;
    const QMargins drawn = windowHandle()->frameMargins();
    if (drawn.isNull())
        return;
    FPlacedOnFrame = true;
    if (FPlacedFrame != drawn)
        Place();
}

void TForm::Show() {
    if (isVisible()) {
        if (isMinimized())
            showNormal();
        BringToFront();
        FApp.Activation().WindowActivated(this);
        return;
    }
    bool shown = false;
    FApp.Guard([&] {
        FormShow();
        shown = true;
    });
    // A failed show handler leaves the screen hidden.
    if (!shown)
        return;
    SettleFocus();
    FExposeAwaited = false;
    if (FOwner) {
        // Both native windows must exist to be tied together.
        FOwner->winId();
        winId();
        windowHandle()->setTransientParent(FOwner->windowHandle());
    }
    // Where the window manager tells the frame now, the screen shows at its final place and
    // stays there.
    if (AskFrame() || FPlacement == TPlacement::Centred)
        Place();
    show();
    BringToFront();
    FApp.Activation().Shown(this);
}

void TForm::SettleFocus() {
    QWidget* focus = focusWidget();
    if (!focus || !focus->isVisibleTo(this)) {
        // The control the window system would give the focus to: the first tab stop.
        focus = nullptr;
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) {
                focus = w;
                break;
            }
    }
    if (!qobject_cast<QPushButton*>(focus) || focus == FDefaultButton)
        return;
    if (FDefaultButton && FDefaultButton->isVisibleTo(this) && FDefaultButton->isEnabled())
        FDefaultButton->setFocus();
    else
        setFocus();
}

void TForm::Hide() {
    hide();
    FApp.Activation().Hidden(this);
}

void TForm::Close() {
    bool closed = false;
    FApp.Guard([&] {
        FormClose();
        closed = true;
    });
    if (closed && !FApp.Terminating())
        Hide();
}

void TForm::Release() {
    deleteLater();
}

void TForm::PaintNow() {
    if (FApp.FollowsWindowSystem() && isVisible()) {
        // A repaint of a window the display server has not exposed yet paints nothing.
        constexpr int ExposeWaitMs = 2000;
        const QEventLoop::ProcessEventsFlags paintOnly = QEventLoop::ExcludeUserInputEvents |
                                                         QEventLoop::ExcludeSocketNotifiers |
                                                         QEventLoop::X11ExcludeTimers;
        const QDeadlineTimer deadline(FExposeAwaited ? 0 : ExposeWaitMs);
        FExposeAwaited = true;
        QCoreApplication::processEvents(paintOnly);
        while (!(windowHandle() && windowHandle()->isExposed()) && !deadline.hasExpired()) {
            QThread::msleep(1);
            QCoreApplication::processEvents(paintOnly);
        }
    }
    repaint();
}

void TForm::UserActivates() {
    if (!isVisible())
        return;
    BringToFront();
    FApp.Activation().WindowActivated(this);
}

void TForm::BringToFront() {
    // Offscreen there is no front to bring a window to.
    if (!FApp.FollowsWindowSystem())
        return;
    raise();
    activateWindow();
}

void TForm::Minimize() {
    if (FMinimizesApplication)
        FApp.Minimize();
    else
        showMinimized();
}

void TForm::closeEvent(QCloseEvent* event) {
    // Hiding is ours to decide: the close handler may end the program instead.
    event->ignore();
    Close();
}

void TForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool was = change->oldState() & Qt::WindowMinimized;
        const bool now = windowState() & Qt::WindowMinimized;
        if (now && !was && FMinimizesApplication)
            FApp.Minimize();
        else if (was && !now)
            FApp.FormRestored(this);
    }
    QWidget::changeEvent(event);
}

bool TForm::event(QEvent* event) {
    // Offscreen, tests decide when a user brings a screen to the front.
    if (event->type() == QEvent::WindowActivate && FApp.FollowsWindowSystem() && isVisible())
        FApp.Activation().WindowActivated(this);
    // A window manager reports the frame once it has taken the window in, with a move.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Show || type == QEvent::WindowActivate) &&
        !FPlacedOnFrame && isVisible())
        PlaceOnFrame();
    return QWidget::event(event);
}

void TForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (!button)
            button = FDefaultButton;
        if (button && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void SetBackground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
