#pragma once

#include "application.h"

#include <QColor>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;

// Where a screen of `window` size places itself on a screen of `screen` size:
// left = round((screen width - width) / 2), top = round((screen height - height) / 2) - 11,
// halves to even.
QPoint ScreenPlace(const QSize& screen, const QSize& window);

// Base of every screen: a top-level window of fixed client size whose controls sit at
// exact places. Show runs the show handler, shows the window and activates it; closing
// runs the close handler and hides the window unless the handler ends the program.
class TForm : public QWidget {
    Q_OBJECT
public:
    enum class TBorder { Single, Dialog, None, Sizeable };
    // Where the finishing step puts the screen: nowhere in particular, by the placement rule
    // (round((screen - outer size) / 2), 11 pixels above centre), or centred by the windowing
    // layer on every showing.
    enum class TPlacement { AsCreated, AboveCentre, Centred };

    TForm(TApplication& app, const QString& name);
    ~TForm() override;

    TApplication& App() const { return FApp; }

    // Fixed unless the border is sizeable, where it is the size the window starts with.
    void SetClientSize(int width, int height);
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    QString Caption() const { return windowTitle(); }
    // Window frame and border icons: Single is a fixed border with the system menu (close
    // button) and the minimise box as asked; Sizeable the same on a border the user can
    // drag, its minimise box coming with a maximise box; Dialog a dialog frame, with or
    // without the system menu; None no frame at all.
    void SetBorder(TBorder border, bool systemMenu = true, bool minimizeBox = true);
    TBorder Border() const { return FBorder; }
    // Taken up by the finishing step; a constructor only says which.
    void SetPlacement(TPlacement placement) { FPlacement = placement; }
    TPlacement Placement() const { return FPlacement; }
    // The finishing step, run once the most-derived constructor is done (an edition may still
    // have changed the size there): the classic font, then the place. Under a window manager
    // the place counts the frame: told by the window manager before the first showing where
    // it can tell it, so that the screen shows at its final place; else taken again once the
    // window is framed.
    void FinishCreation();
    // The screen this one belongs to while shown, as a window manager understands it: it
    // keeps this one above its owner.
    void SetOwner(TForm* owner) { FOwner = owner; }
    TForm* Owner() const { return FOwner; }
    // The minimise command minimises the whole program.
    void SetMinimizesApplication(bool on) { FMinimizesApplication = on; }
    bool MinimizesApplication() const { return FMinimizesApplication; }

    // Shows the screen (show handler, then the window, then activation) or hides it. Showing
    // a screen that is already visible only brings it to the front.
    void Show();
    void Hide();
    bool Visible() const { return isVisible(); }
    // The window's close command: the close handler, then hide (unless the handler ended
    // the program or raised an error).
    void Close();
    // Releases the screen once the current event has been handled.
    void Release();
    // Paints the window now, from inside a long handler: the window system's pending paint
    // and expose events are handled first (user input and timers wait), and a window just
    // shown is waited for until the display server has exposed it (once per showing: a window
    // unmapped later, on another workspace say, must not stall the handler on every call).
    void PaintNow();

    // The user brings this screen to the front; the activation model decides about the handler.
    void UserActivates();

    // Enter presses the focused button, or else this one (as a dialog's default button would).
    void SetDefaultButton(QPushButton* button) { FDefaultButton = button; }
    QPushButton* DefaultButton() const { return FDefaultButton; }

    // Handlers a screen overrides; the defaults do nothing.
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormClose() {}
    // Minimise command: the whole program on the screens that ask for it.
    void Minimize();

protected:
    // Connects a control's signal to a handler that runs under the application's guard.
    template <typename Sender, typename Signal, typename Handler>
    void Bind(Sender* sender, Signal signal, Handler handler) {
        connect(sender, signal, this, [this, handler](auto&&...) { FApp.Guard(handler); });
    }
    // The same for a screen's own handler method: Bind(NextBtn, &QPushButton::clicked,
    // &TStartUp::NextBtnClick).
    template <typename Sender, typename Signal, typename Screen>
    void Bind(Sender* sender, Signal signal, void (Screen::*handler)()) {
        Screen* screen = static_cast<Screen*>(this);
        Bind(sender, signal, [screen, handler] { (screen->*handler)(); });
    }

    void closeEvent(class QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(class QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Enter on a new showing presses the default button (or nothing, without one), never
    // another button that happens to be first in line or kept the focus from before.
    void SettleFocus();
    // Puts the outer window where the placement asks, with the frame as far as it is known.
    void Place();
    // Before the first showing: asks the window manager for the frame it will draw. Returns
    // whether it told.
    bool AskFrame();
    // Once the window manager has framed the window: places it again unless its place
    // already counted that frame.
    void PlaceOnFrame();
    // The frame as far as it is known: as drawn, or as told before the showing.
    std::optional<QMargins> Frame() const;
    void BringToFront();

    TApplication& FApp;
    TBorder FBorder = TBorder::Single;
    bool FMinimizesApplication = false;
    TPlacement FPlacement = TPlacement::AsCreated;
    bool FPlacedOnFrame = false;
    std::optional<QMargins> FToldFrame;
    std::optional<QMargins> FPlacedFrame; // the frame the last place counted
    bool FExposeAwaited = false;          // since the last Show
    QPushButton* FDefaultButton = nullptr;
    QPointer<TForm> FOwner;
};

// Fills a window's or control's background with one colour.
void SetBackground(QWidget* widget, const QColor& color);

// Creates a child control of `Type` with its name and exact place.
template <typename Type, typename... Args>
Type* MakeControl(QWidget* parent, const QString& name, int left, int top, int width, int height,
                  Args&&... args) {
    auto* control = new Type(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    control->setGeometry(left, top, width, height);
    return control;
}
