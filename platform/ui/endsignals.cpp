#include "endsignals.h"

#include "application.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The self-pipe: a signal handler may do little more than write a byte.
int EndPipe[2] = {-1, -1};

void NoteEnd(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds an end request.
    [[maybe_unused]] const ssize_t written = write(EndPipe[1], &byte, 1);
    errno = saved;
}

// Caught rather than ignored: an ignored signal stays ignored in the programs we start.
void DropFileSizeSignal(int) {}

void Catch(int signal, void (*handler)(int), struct sigaction* old) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, old);
}

} // namespace

TEndSignals::TEndSignals(TApplication& app) : FApp(app) {
    Catch(SIGXFSZ, DropFileSizeSignal, &FOldFileSize);
    if (pipe2(EndPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe the two signals keep their usual effect.
        EndPipe[0] = EndPipe[1] = -1;
        return;
    }
    FNotifier = new QSocketNotifier(EndPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TEndSignals::EndRequested);
    Catch(SIGTERM, NoteEnd, &FOldTerm);
    Catch(SIGINT, NoteEnd, &FOldInt);
}

TEndSignals::~TEndSignals() {
    sigaction(SIGXFSZ, &FOldFileSize, nullptr);
    if (!FNotifier)
        return;
    sigaction(SIGTERM, &FOldTerm, nullptr);
    sigaction(SIGINT, &FOldInt, nullptr);
    delete FNotifier;
    close(EndPipe[0]);
    close(EndPipe[1]);
    EndPipe[0] = EndPipe[1] = -1;
}

void TEndSignals::EndRequested() {
    char bytes[16];
    while (read(EndPipe[0], bytes, sizeof bytes) > 0) {
    }
    FApp.Terminate();
    // A box waiting for its answer would hold the end off: it closes as every box shown
    // from now on does.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window);
            dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
}
