#include "form.h"

#include <QPushButton>

#include <QKeyEvent>
#include <QPalette>

#include "numbers.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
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

void TForm::PlaceOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.topLeft() + ScreenPlace(area.size(), frameGeometry().size()));
}

void TForm::CentreOnScreen() {
    FCentredByWindowingLayer = true;
    Centre();
}

void TForm::Centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = frameGeometry().size();
    move(area.left() + (area.width() - size.width()) / 2,
         area.top() + (area.height() - size.height()) / 2);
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
    if (FCentredByWindowingLayer)
        Centre();
    show();
    BringToFront();
    FApp.Activation().Shown(this);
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
