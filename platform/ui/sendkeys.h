#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <Qt>

// Control codes of a key string: hold Ctrl down, and let it go again.
inline constexpr char16_t SendKeysCtrlDown = 252;
inline constexpr char16_t SendKeysCtrlUp = 253;

// One key as the sender types it.
struct TKeyStroke {
    enum TKind {
        Type,    // pressed and released
        Press,   // pressed and held (Ctrl)
        Release, // let go (Ctrl)
    };
    TKind Kind = Type;
    int Key = 0; // a Qt::Key
    Qt::KeyboardModifiers Modifiers;
    QString Text; // what the key types; empty while Ctrl is held

    bool operator==(const TKeyStroke&) const = default;
};

// The keys that type `keys` on a US keyboard, one entry per key: a character with Shift
// where the keyboard needs it, a carriage return as Enter, a tab as Tab, the two control
// codes as Ctrl held and let go. Other control characters are not typed.
QList<TKeyStroke> KeyStrokes(const QString& keys);

// Types key strings into a window found by its exact title.
class TSendKeys : public QObject {
    Q_OBJECT
public:
    explicit TSendKeys(QObject* owner = nullptr);

    // Brings the shown top-level window titled exactly `windowTitle` to the front (restoring
    // it when minimised) and types `keys` into its focused control one key at a time,
    // letting pending events run after each. Only this program's own windows are looked
    // for, so the keys never reach another program's window. Returns whether the window
    // was found; when it was not, nothing is typed.
    bool SendKeysToWindow(const QString& windowTitle, const QString& keys);

signals:
    // Every request, before the window is looked for.
    void Sending(const QString& windowTitle, const QString& keys);
};
