#pragma once

#include "application.h"
#include "endsignals.h"
#include "program.h"
#include "splash.h"

#include <QApplication>

// The entry of every edition's program: the application object and the signals it answers,
// the screens in their order, the splash screen, then the message loop until the program ends.
template <typename TEditionProgram> int RunProgram(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    TApplication app;
    const TEndSignals endSignals(app);
    app.SetExeName(QCoreApplication::applicationFilePath());
    app.SetArguments(QCoreApplication::arguments().mid(1));

    TEditionProgram program(app);
    program.Start();
    return app.Run();
}
