/*
 * Times how long the control form takes to build a test from question tables of several sizes,
 * under Google Benchmark. SettingsPath writes one question table with FoxPro memos and a matching
 * settings file for each record count, into a temporary folder kept for the whole run. BuildTest
 * opens a program on that table and shows the options screen. It then times ControlForm->BuildTest
 * on each iteration, and hides the question screen and flushes deferred deletions outside the
 * timed part. main chooses the offscreen platform unless one is already set, and makes the
 * QApplication before the benchmark library reads its arguments.
 */
#include "application.h"
#include "controlform.h"
#include "disclaimer.h"
#include "program.h"
#include "questions.h"
#include "tablewriter.h"
#include "tzdbf.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <map>
#include <stdexcept>

namespace {

// Records cycle through the objectives: record i gets objective i % 12 + 1, so record 11 gets 12
// and record 12 gets 1, and every objective named in the settings file has questions.
constexpr int ObjectiveCount = 12;

// The order matters: SettingsPath gives each record its values by position, 25 of them, one for
// each field here.
const QList<TDbfFieldDef> QuestionFields = {
    {"QUESTION", 'M'},       {"ANSWERA", 'M'},        {"ANSWERB", 'M'},
    {"ANSWERC", 'M'},        {"ANSWERD", 'M'},        {"ANSWERE", 'M'},
    {"CHECKA", 'L'},         {"CHECKB", 'L'},         {"CHECKC", 'L'},
    {"CHECKD", 'L'},         {"CHECKE", 'L'},         {"OBJECTIVE", 'C', 60},
    {"EXHIBFILE", 'C', 40},  {"TOPIC1", 'C', 60},     {"TOPIC2", 'C', 60},
    {"TOPIC3", 'C', 60},     {"TOP1HELP", 'C', 20},   {"TOP2HELP", 'C', 20},
    {"TOP3HELP", 'C', 20},   {"TOP1ACROPG", 'C', 10}, {"TOP2ACROPG", 'C', 10},
    {"TOP3ACROPG", 'C', 10}, {"CHAPTER", 'C', 40},    {"FEEDBACK", 'M'},
    {"SELECTNOTE", 'C', 80},
};

// The settings file keys these names 0 to 11 but numbers them 1 to 12, the same names the table's
// OBJECTIVE field holds.
QString ObjectiveName(int k) {
    return QStringLiteral("Objective %1: planning and running the network").arg(k);
}

// A test folder per table size: settings file and question table with memos of the sizes
// real tests have (a question of about 300 characters, five answers, a feedback paragraph).
QString SettingsPath(int records) {
    // Both statics live until the program exits, so cases that share a record count reuse one pair
    // of files instead of writing it again.
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    if (made.count(records))
        return made[records];
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    const QString stem = QStringLiteral("ev%1").arg(records);
    TDbfTableSpec spec;
    spec.Fields = QuestionFields;
    spec.Memo = TMemoKind::FoxPro;
    spec.MemoBlockSize = 64;
    // The template is about 73 characters, so four copies fit within the 300 kept, and arg later
    // puts the record number in place of every %1.
    const QString question =
        QStringLiteral("Which of the following statements about the routing of item %1 are true? ")
            .repeated(4)
            .left(300) +
        QStringLiteral("\r\nChoose two.");
    spec.Records.reserve(records);
    // Answer E is empty unless i is a multiple of 3, and CHECKC is true only for odd i, so records
    // differ in their answers and checks.
    for (int i = 1; i <= records; ++i) {
        const QString n = QString::number(i);
        spec.Records.append(
            {{question.arg(n),
              "The router forwards the packet of " + n,
              "The switch floods the frame of " + n,
              "Answer C of " + n,
              "Answer D of " + n,
              i % 3 ? QString() : "Answer E of " + n,
              "T",
              "F",
              i % 2 ? "T" : "F",
              "F",
              "F",
              ObjectiveName(i % ObjectiveCount + 1),
              "",
              "Topic one",
              "Topic two",
              "",
              "",
              "",
              "",
              "12",
              "",
              "",
              "Chapter " + QString::number(i % 40),
              QStringLiteral("Because the first and third answers say so. ").repeated(5) +
                  "\r\nSee chapter " + n,
              "Select two answers."}});
    }
    // Written before the settings file, and the path returned below is the .ini one, from which
    // BuildTest works out the table's path.
    WriteDbf(dir.filePath(stem + ".dbf"), spec);
    // The question count in the file is not what gets built: BuildTest sets NumberOfQuestions from
    // its second argument before every build.
    QString ini = QStringLiteral("[TestInfo]\nTest Name=Bench\nNumber of Questions=100\n"
                                 "Time Limit=120\nPassing Score=700\n[Objectives]\n");
    ini += QStringLiteral("ObjectiveCount=%1\n").arg(ObjectiveCount);
    for (int k = 1; k <= ObjectiveCount; ++k)
        ini += QStringLiteral("Objective%1=%2\n").arg(k - 1).arg(ObjectiveName(k));
    WriteIniText(dir.filePath(stem + ".ini"), ini);
    return made[records] = dir.filePath(stem + ".ini");
}

// Builds tests as Start Test does, on the options screen with every objective checked.
// Arguments: records in the table, questions asked for.
void BuildTest(benchmark::State& state) {
    // Argument 0 is the record count and argument 1 the number of questions to build.
    const int records = int(state.range(0));
    const QString iniPath = SettingsPath(records);
    TApplication app;
    TProgram program(app);
    // The forms must exist before the question form's table is reached through program.Questions.
    program.CreateForms();
    program.Location.TestIniPath = iniPath;
    // chopped(3) drops "ini" and keeps the dot, so "ev1000.ini" becomes "ev1000.dbf".
    program.Location.TestDbfPath = iniPath.chopped(3) + QStringLiteral("dbf");
    TTzDbf* table = program.Questions->TzDbf1;
    table->SetFileName(program.Location.TestDbfPath);
    table->Open();
    program.Settings.RecordCount = table->RecCount();
    program.Settings.TimeLimit = 120;
    program.Disclaimer->Show();
    // On a display the options screen is up when Start Test is pressed, as for a user.
    const QDeadlineTimer exposed(5000);
    // Waits at most 5000 ms, so a platform that never exposes the window cannot stall the run.
    while (!program.Disclaimer->windowHandle()->isExposed() && !exposed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    for (auto _ : state) {
        program.Settings.NumberOfQuestions = int(state.range(1));
        program.ControlForm->BuildTest();
        // Hiding the screen and delivering pending deferred deletions stays outside the timing, so
        // cleanup from one build is not charged to the next.
        state.PauseTiming();
        program.Questions->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["records"] = records;
    // Rate flags divide records times iterations by the time, and kInvert turns that into time per
    // record: 10000 records built in 5 ms reads as 0.5 µs per record.
    state.counters["per record"] = benchmark::Counter(
        records, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The last two cases ask for as many questions as there are records.
BENCHMARK(BuildTest)
    ->Args({1000, 100})
    ->Args({10000, 100})
    ->Args({100000, 100})
    ->Args({10000, 10000})
    ->Args({100000, 100000})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // An existing platform setting is kept, so the benchmark can also run on a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication takes its own options out of argv first, so the benchmark library only sees the
    // options left over.
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Any option neither library recognised ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
