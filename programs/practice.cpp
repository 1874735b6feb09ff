#include "application.h"
#include "practiceprogram.h"
#include "splash.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    TApplication::UseClassicFonts();

    TApplication app;
    app.SetExeName(QCoreApplication::applicationFilePath());
    app.SetArguments(QCoreApplication::arguments().mid(1));

    TPracticeProgram program(app);
    program.CreateForms();
    program.Splash->Show();
    return app.Run();
}
