#include "sendkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The characters a US keyboard types with Shift, besides the capital letters.
const QString ShiftedSymbols = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");

QWidget* WindowTitled(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isWindow() && !widget->isHidden() && widget->windowTitle() == title)
            return widget;
    return nullptr;
}

void Deliver(QWidget* target, QEvent::Type type, const TKeyStroke& stroke) {
    // A Ctrl key's event carries the state from before it; Qt flips Ctrl back on reading.
    const Qt::KeyboardModifiers before =
        stroke.Key == Qt::Key_Control ? stroke.Modifiers ^ Qt::ControlModifier : stroke.Modifiers;
    QKeyEvent event(type, stroke.Key, before, stroke.Text);
    QApplication::sendEvent(target, &event);
}

} // namespace

QList<TKeyStroke> KeyStrokes(const QString& keys) {
    QList<TKeyStroke> strokes;
    bool ctrl = false;
    for (const QChar c : keys) {
        const char16_t code = c.unicode();
        if (code == SendKeysCtrlDown) {
            ctrl = true;
            strokes.append({TKeyStroke::Press, Qt::Key_Control, Qt::ControlModifier, {}});
            continue;
        }
        if (code == SendKeysCtrlUp) {
            ctrl = false;
            strokes.append({TKeyStroke::Release, Qt::Key_Control, Qt::NoModifier, {}});
            continue;
        }
        TKeyStroke stroke;
        if (code == u'\r') {
            stroke.Key = Qt::Key_Return;
        } else if (code == u'\t') {
            stroke.Key = Qt::Key_Tab;
        } else if (code < u' ' || code == 0x7F) {
            continue;
        } else {
            // Qt names a character's key by the capital form of the character.
            stroke.Key = c.toUpper().unicode();
            if (c.isUpper() || ShiftedSymbols.contains(c))
                stroke.Modifiers |= Qt::ShiftModifier;
        }
        if (ctrl)
            stroke.Modifiers |= Qt::ControlModifier;
        else
            stroke.Text = c;
        strokes.append(stroke);
    }
    return strokes;
}

TSendKeys::TSendKeys(QObject* owner) : QObject(owner) {}

bool TSendKeys::SendKeysToWindow(const QString& windowTitle, const QString& keys) {
    emit Sending(windowTitle, keys);
    QPointer<QWidget> window = WindowTitled(windowTitle);
    if (!window)
        return false;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    for (const TKeyStroke& stroke : KeyStrokes(keys)) {
        // A key may close the window; what is left is not typed anywhere else.
        if (!window)
            break;
        QWidget* target = window->focusWidget() ? window->focusWidget() : window.data();
        if (stroke.Kind != TKeyStroke::Release)
            Deliver(target, QEvent::KeyPress, stroke);
        if (stroke.Kind != TKeyStroke::Press)
            Deliver(target, QEvent::KeyRelease, stroke);
        QApplication::processEvents();
    }
    return true;
}
