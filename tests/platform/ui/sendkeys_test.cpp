/*
 * Tests the key sending that drives windows by title. KeyStrokes turns a string into strokes, with
 * the SendKeysCtrlDown and SendKeysCtrlUp characters pressing and releasing Ctrl around the keys
 * between them. TSendKeys::SendKeysToWindow finds a shown window by its exact title, announces
 * each request with its Sending signal, and types the strokes into the focused widget.
 * TKeyRecorder and TEditWindow are the targets that show what arrives.
 */
#include "sendkeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <ostream>

// gtest uses this PrintTo for TKeyStroke, so a failed comparison shows the kind, the key and
// modifiers in hex and the text.
void PrintTo(const TKeyStroke& stroke, std::ostream* out) {
    *out << "{kind " << stroke.Kind << ", key 0x" << std::hex << stroke.Key << std::dec
         << ", modifiers 0x" << std::hex << stroke.Modifiers.toInt() << std::dec << ", text '"
         << stroke.Text.toStdString() << "'}";
}

namespace {

// One-character strings of the codes that KeyStrokes reads as Ctrl pressed and Ctrl released.
const QString CtrlDown{QChar(SendKeysCtrlDown)};
const QString CtrlUp{QChar(SendKeysCtrlUp)};

// A Type stroke, which reaches a widget as a press and a release, as the recorder test shows.
TKeyStroke Typed(int key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
    return {TKeyStroke::Type, key, modifiers, text};
}

TEST(KeyStrokes, TypesEachCharacterWithShiftWhereTheKeyboardNeedsIt) {
    struct TCase {
        QString Keys;
        QList<TKeyStroke> Expected;
    };
    // Ctrl down carries the Control modifier and Ctrl up carries none.
    const TKeyStroke ctrlDown{TKeyStroke::Press, Qt::Key_Control, Qt::ControlModifier, {}};
    const TKeyStroke ctrlUp{TKeyStroke::Release, Qt::Key_Control, Qt::NoModifier, {}};
    const QList<TCase> cases = {
        // A page of two digits and Enter: three keys.
        {"12\r", {Typed(Qt::Key_1, "1"), Typed(Qt::Key_2, "2"), Typed(Qt::Key_Return, "\r")}},
        // Ctrl held over a key: the key types no text.
        {CtrlDown + "5" + CtrlUp, {ctrlDown, Typed(Qt::Key_5, "", Qt::ControlModifier), ctrlUp}},
        {"aB", {Typed(Qt::Key_A, "a"), Typed(Qt::Key_B, "B", Qt::ShiftModifier)}},
        {"-!?",
         {Typed(Qt::Key_Minus, "-"), Typed(Qt::Key_Exclam, "!", Qt::ShiftModifier),
          Typed(Qt::Key_Question, "?", Qt::ShiftModifier)}},
        {"i\tv", {Typed(Qt::Key_I, "i"), Typed(Qt::Key_Tab, "\t"), Typed(Qt::Key_V, "v")}},
        // Other control characters are not keys.
        {QString("x\n") + QChar(0x1B) + QChar(0x7F), {Typed(Qt::Key_X, "x")}},
        {"", {}},
    };
    // Capitals and shifted signs carry ShiftModifier; newline, escape and delete give no stroke at
    // all.
    for (const TCase& c : cases)
        EXPECT_EQ(KeyStrokes(c.Keys), c.Expected) << c.Keys.toStdString();
}

// Records the keys that reach it.
class TKeyRecorder : public QWidget {
public:
    using QWidget::QWidget;
    // Each press as a Type stroke, built from the event's key, modifiers and text, so it compares
    // directly with KeyStrokes output.
    QList<TKeyStroke> Pressed;
    // The key of each release event, in the order they came.
    QList<int> Released;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        Pressed.append({TKeyStroke::Type, event->key(), event->modifiers(), event->text()});
    }
    void keyReleaseEvent(QKeyEvent* event) override { Released.append(event->key()); }
};

// A shown window with a focused edit.
struct TEditWindow {
    explicit TEditWindow(const QString& title) {
        Window.setWindowTitle(title);
        auto* layout = new QVBoxLayout(&Window);
        Edit = new QLineEdit(&Window);
        layout->addWidget(Edit);
        Window.show();
        // The edit takes focus so that keys sent to the window land in it.
        Edit->setFocus();
    }
    QWidget Window;
    QLineEdit* Edit;
};

TEST(SendKeys, TypesIntoTheFocusedControlOfTheWindowWithTheExactTitle) {
    TEditWindow page("Go To Page");
    int entered = 0;
    // Counts Enter: the \r stroke reaches the edit as a return key.
    QObject::connect(page.Edit, &QLineEdit::returnPressed, [&] { ++entered; });
    TSendKeys sender;
    EXPECT_TRUE(sender.SendKeysToWindow("Go To Page", "12\r"));
    EXPECT_EQ(page.Edit->text(), "12");
    EXPECT_EQ(entered, 1);
}

TEST(SendKeys, HoldsCtrlDownBetweenItsCodes) {
    QWidget window;
    window.setWindowTitle("Acrobat Reader - [book.pdf]");
    auto* recorder = new TKeyRecorder(&window);
    recorder->setFocusPolicy(Qt::StrongFocus);
    window.show();
    recorder->setFocus();
    TSendKeys sender;
    // Ctrl down, 5, Ctrl up, then x.
    ASSERT_TRUE(sender.SendKeysToWindow(window.windowTitle(), CtrlDown + "5" + CtrlUp + "x"));
    const QList<TKeyStroke> expected = {
        {TKeyStroke::Type, Qt::Key_Control, Qt::ControlModifier, ""},
        {TKeyStroke::Type, Qt::Key_5, Qt::ControlModifier, ""},
        {TKeyStroke::Type, Qt::Key_X, Qt::NoModifier, "x"},
    };
    // The Ctrl press and the 5 carry the Control modifier and type no text; x, after Ctrl up,
    // types normally.
    EXPECT_EQ(recorder->Pressed, expected);
    // Ctrl is released after the 5, where its up code stands, and each typed key has its own
    // release.
    EXPECT_EQ(recorder->Released, (QList<int>{Qt::Key_5, Qt::Key_Control, Qt::Key_X}));
}

TEST(SendKeys, KeysForAWindowThatIsNotThereReachNoOtherWindow) {
    // A title with more after it, a title differing only in case, and the exact title on a hidden
    // window: none of them is the window asked for.
    TEditWindow other("Go To Page 2");
    TEditWindow lower("go to page");
    TEditWindow hidden("Go To Page");
    hidden.Window.hide();
    TSendKeys sender;
    QSignalSpy requests(&sender, &TSendKeys::Sending);
    // The empty title matches none of the windows either.
    for (const QString title : {"Go To Page", "Acrobat Reader - [book.pdf]", ""})
        EXPECT_FALSE(sender.SendKeysToWindow(title, "7\r")) << title.toStdString();
    EXPECT_EQ(other.Edit->text(), "");
    EXPECT_EQ(lower.Edit->text(), "");
    EXPECT_EQ(hidden.Edit->text(), "");
    // Every request is announced, found or not.
    ASSERT_EQ(requests.size(), 3);
    // Each announcement carries the title and the keys of its request.
    EXPECT_EQ(requests.at(0), (QVariantList{"Go To Page", "7\r"}));
}

TEST(SendKeys, RestoresAMinimisedWindowBeforeTyping) {
    TEditWindow page("Go To Page");
    // The window is minimised first, so the key can only reach the edit once it has been restored.
    page.Window.showMinimized();
    TSendKeys sender;
    EXPECT_TRUE(sender.SendKeysToWindow("Go To Page", "3"));
    EXPECT_FALSE(page.Window.isMinimized());
    EXPECT_EQ(page.Edit->text(), "3");
}

} // namespace
