/*
 * Drives named controls on a screen the way a user would, failing by exception when a control is
 * missing, hidden or of the wrong kind. Click and SetChecked require the button visible on its
 * form; SetText selects and replaces text so the change arrives as an edit; PressKey delivers a
 * key to the focused control; ShownWindow finds a visible top-level window by title.
 */
#include "driving.h"

#include "sendkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

namespace {

void RequireVisible(const QWidget* form, const QWidget* control) {
    // isVisibleTo judges against the form, so a control counts as shown when the form itself is
    // not yet on screen.
    if (!control->isVisibleTo(form))
        throw std::runtime_error("control '" + control->objectName().toStdString() +
                                 "' is hidden on '" + form->objectName().toStdString() + "'");
}

} // namespace

void Click(const QWidget* form, const QString& name) {
    auto* button = FindControl<QAbstractButton>(form, name);
    RequireVisible(form, button);
    button->click();
}

void PressKey(QWidget* form, int key) {
    // Activating the form first lets the key reach whichever control holds the focus; with none,
    // the form gets it.
    QApplication::setActiveWindow(form);
    QWidget* target = form->focusWidget();
    QTest::keyClick(target ? target : form, Qt::Key(key));
}

void SetText(const QWidget* form, const QString& name, const QString& text) {
    auto* control = FindControl<QWidget>(form, name);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Typed, not set: the edit reports it as the user's change.
        edit->selectAll();
        edit->insert(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        memo->selectAll();
        memo->insertPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->selectAll();
        rich->insertPlainText(text);
    } else {
        throw std::runtime_error("control '" + name.toStdString() + "' takes no text");
    }
}

void SetChecked(const QWidget* form, const QString& name, bool checked) {
    auto* button = FindControl<QAbstractButton>(form, name);
    RequireVisible(form, button);
    // Clicks only when the state differs, so asking for the current state does nothing.
    if (button->isChecked() != checked)
        button->click();
}

QWidget* ShownWindow(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == title)
            return widget;
    return nullptr;
}

QString CtrlKeys(QChar key) {
    // The key is wrapped between the sender's Ctrl-down and Ctrl-up marks.
    return QChar(SendKeysCtrlDown) + QString(key) + QChar(SendKeysCtrlUp);
}
