/*
 * Builds a throwaway installation for tests that start the program: a temporary folder holds a
 * program folder, a second folder to launch from and a registry file, whose path the constructor
 * puts in the environment variable named by RegistryVariable. Tests write settings files, question
 * tables, registry contents and a logo into it, then call Start, which makes a fresh test
 * application with scripted seams, sets the process's current folder and constructs and starts the
 * program. FireSplash works only after Start. The destructor restores the current folder and the
 * variable, releasing the program before its test application.
 */
#include "programfixture.h"

#include "splash.h"
#include "timer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <stdexcept>

namespace {

const char* const RegistryVariable = "EXAMVALE_REGISTRY";

// Throws when mkpath fails; the canonical form of the path is returned rather than `path` itself.
QString MakeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot create " + path.toStdString());
    // Compared with the current folder, which the system gives with links resolved.
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

// Each of the `records` records holds 25 values for the 25 fields: a question, five answers,
// checks with only A true, the objective, "Chapter k" and an empty note. For records = 0 only the
// field list is written. A record takes 356 bytes: 1 deletion byte, 10 per memo field, 1 per
// logical and the declared widths of the others.
TDbfTableSpec SimpleQuestionTable(int records) {
    TDbfTableSpec spec;
    spec.Fields << TDbfFieldDef{"QUESTION", 'M'};
    for (const char* name : {"ANSWERA", "ANSWERB", "ANSWERC", "ANSWERD", "ANSWERE"})
        spec.Fields << TDbfFieldDef{name, 'M'};
    for (const char* name : {"CHECKA", "CHECKB", "CHECKC", "CHECKD", "CHECKE"})
        spec.Fields << TDbfFieldDef{name, 'L', 1};
    spec.Fields << TDbfFieldDef{"OBJECTIVE", 'C', 40} << TDbfFieldDef{"CHAPTER", 'C', 40}
                << TDbfFieldDef{"SELECTNOTE", 'C', 30};
    // The rest of a question record, after the fields above so that their places stay.
    spec.Fields << TDbfFieldDef{"EXHIBFILE", 'C', 20};
    for (const char* name : {"TOPIC1", "TOPIC2", "TOPIC3"})
        spec.Fields << TDbfFieldDef{name, 'C', 40};
    for (const char* name :
         {"TOP1HELP", "TOP2HELP", "TOP3HELP", "TOP1ACROPG", "TOP2ACROPG", "TOP3ACROPG"})
        spec.Fields << TDbfFieldDef{name, 'N', 5};
    spec.Fields << TDbfFieldDef{"FEEDBACK", 'M'};
    for (int k = 1; k <= records; ++k) {
        TDbfRecord record;
        record.Values << QStringLiteral("Question %1?").arg(k);
        for (const char* letter : {"A", "B", "C", "D", "E"})
            record.Values << QStringLiteral("Answer %1 of %2").arg(QLatin1String(letter)).arg(k);
        record.Values << "T"
                      << "F"
                      << "F"
                      << "F"
                      << "F";
        record.Values << QStringLiteral("Objective 1") << QStringLiteral("Chapter %1").arg(k)
                      << QString();
        // The 11 empty values cover EXHIBFILE, the three topics, the six numeric fields and
        // FEEDBACK; an empty memo value gets no memo block.
        for (int field = 0; field < 11; ++field)
            record.Values << QString();
        spec.Records << record;
    }
    return spec;
}

// The current folder is saved before anything changes it, and an existing value of the registry
// variable is kept so the destructor can put it back; a variable that was unset is unset again.
TProgramFixture::TProgramFixture() : FSavedFolder(QDir::currentPath()) {
    FProgramFolder = MakeFolder(FTemp.File(QStringLiteral("program")));
    FOtherFolder = MakeFolder(FTemp.File(QStringLiteral("elsewhere")));
    FRegistryPath = FTemp.File(QStringLiteral("registry.reg"));
    if (qEnvironmentVariableIsSet(RegistryVariable))
        FSavedRegistry = qgetenv(RegistryVariable);
    qputenv(RegistryVariable, FRegistryPath.toLocal8Bit());
}

TProgramFixture::~TProgramFixture() {
    // Screens released during the test go while the program and its application still stand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The program is released before the test application because it was constructed from
    // FTest->App.
    FProgram.reset();
    FTest.reset();
    QDir::setCurrent(FSavedFolder);
    if (FSavedRegistry)
        qputenv(RegistryVariable, *FSavedRegistry);
    else
        qunsetenv(RegistryVariable);
}

void TProgramFixture::WriteTest(const QString& folder, const QString& iniName,
                                const QString& iniText, int records) const {
    // For iniName "exam.ini" the table goes to "exam.dbf"; chopped(3) keeps the dot, so the name
    // needs a three-character extension.
    WriteIniText(folder + u'/' + iniName, iniText);
    if (records >= 0)
        WriteDbf(folder + u'/' + iniName.chopped(3) + QStringLiteral("dbf"),
                 SimpleQuestionTable(records));
}

void TProgramFixture::WriteRegistry(const QString& body) const {
    QFile file(FRegistryPath);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the registry file");
    // The header and a blank line, with CRLF, precede `body`; WriteOnly replaces any earlier
    // contents on each call.
    file.write(("Windows Registry Editor Version 5.00\r\n\r\n" + body).toUtf8());
}

void TProgramFixture::WriteLogo(const QString& name) const {
    QImage logo(89, 81, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    if (!logo.save(FProgramFolder + u'/' + name, "BMP"))
        throw std::runtime_error("cannot write " + name.toStdString());
}

TProgram& TProgramFixture::Start(const QStringList& arguments, const QString& launchFolder,
                                 const TProgramFactory& factory) {
    FTest = TestApp();
    // Executable name, arguments and current folder are all set before the program is constructed,
    // so its start-up sees them.
    FTest->App.SetExeName(FProgramFolder + QStringLiteral("/Quillmont"));
    FTest->App.SetArguments(arguments);
    QDir::setCurrent(launchFolder.isEmpty() ? FProgramFolder : launchFolder);
    // Without a factory the plain TProgram is built.
    FProgram = factory ? factory(FTest->App) : std::make_unique<TProgram>(FTest->App);
    FProgram->Start();
    return *FProgram;
}

bool TProgramFixture::FireSplash() {
    // Requires Start: the timer is reached through the started program's splash screen.
    return FProgram->Splash->Timer1->Tick();
}

// The objective named here matches "Objective 1", the objective of every record
// SimpleQuestionTable writes.
QString OneObjectiveSettings(const QString& testName) {
    return QStringLiteral("[TestInfo]\nTest Name=%1\nNumber of Questions=2\n"
                          "Time Limit=30\nPassing Score=700\n[Objectives]\n"
                          "ObjectiveCount=1\nObjective0=Objective 1\n")
        .arg(testName);
}
