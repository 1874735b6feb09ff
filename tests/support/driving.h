#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>
#include <typeinfo>

class QWidget;

// Drives a screen's controls by name, as a user would. A control that is missing fails the
// test (the exception ends it with the control's name).
template <typename T> T* FindControl(const QObject* form, const QString& name) {
    if (T* control = form->findChild<T*>(name))
        return control;
    throw std::runtime_error("no control '" + name.toStdString() + "' of type " + typeid(T).name() +
                             " on '" + form->objectName().toStdString() + "'");
}

// Clicks the button (a disabled button ignores the click, as it would for the user). A
// button hidden on its screen cannot be clicked: that fails the test.
void Click(const QWidget* form, const QString& name);

// Replaces the text of an edit or memo as if typed.
void SetText(const QWidget* form, const QString& name, const QString& text);

// Presses a key on the screen as the user would: it goes to the control with the focus and
// on to the screen when that control leaves it (shortcuts are not looked at).
void PressKey(QWidget* form, int key);

// Ticks or unticks a check box or radio button by clicking it when needed.
void SetChecked(const QWidget* form, const QString& name, bool checked);

// The visible top-level window titled exactly `title`, or null.
QWidget* ShownWindow(const QString& title);

// The keystroke sender's text for Ctrl held down while `key` is typed.
QString CtrlKeys(QChar key);
