#pragma once

#include <QObject>
#include <csignal>

class QSocketNotifier;
class TApplication;

// The signals a running program answers, while the object lives. SIGTERM and SIGINT end it
// as closing it does: the signal is only noted, and the message loop asks for the end once
// the event it is running (a save among them) is done; a message box or dialog open at that
// moment closes at once. SIGXFSZ is caught and dropped, so that a write past the file-size
// limit fails with its reason and is reported instead of killing the program. One object
// per process.
class TEndSignals : public QObject {
    Q_OBJECT
public:
    explicit TEndSignals(TApplication& app);
    ~TEndSignals() override;

private:
    void EndRequested();

    TApplication& FApp;
    QSocketNotifier* FNotifier = nullptr;
    // What the signals did before, given back when the object goes.
    struct sigaction FOldTerm {};
    struct sigaction FOldInt {};
    struct sigaction FOldFileSize {};
};
