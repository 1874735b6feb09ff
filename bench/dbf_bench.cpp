/*
 * Times the question-table reader on tables written once per size into a temporary folder. One
 * benchmark walks every record and reads every field by name; the other opens a table and counts
 * its records. TablePath caches each path by record count in statics, so repeated cases share a
 * file. Both benchmarks open a fresh TTzDbf on each iteration, so opening is part of the timed
 * work.
 */
#include "tablewriter.h"
#include "tzdbf.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <stdexcept>

namespace {

// The walk uses this size, and it is the larger of the two open-and-count cases.
constexpr int RecordCount = 100000;

// A question table as tests ship it: a question memo of about 300 characters, five
// answers, five check fields, the feedback memo and the reference fields.
const QList<TDbfFieldDef> QuestionFields = {
    {"QUESTION", 'M'},      {"ANSWERA", 'M'},    {"ANSWERB", 'M'},        {"ANSWERC", 'M'},
    {"ANSWERD", 'M'},       {"ANSWERE", 'M'},    {"CHECKA", 'L'},         {"CHECKB", 'L'},
    {"CHECKC", 'L'},        {"CHECKD", 'L'},     {"CHECKE", 'L'},         {"OBJECTIVE", 'C', 60},
    {"EXHIBFILE", 'C', 40}, {"TOPIC1", 'C', 60}, {"TOPIC2", 'C', 60},     {"TOPIC3", 'C', 60},
    {"CHAPTER", 'C', 40},   {"FEEDBACK", 'M'},   {"SELECTNOTE", 'C', 80},
};

// The table of `records` questions, written once.
QString TablePath(int records) {
    // Statics keep the folder and the paths until exit, so the 100,000-record table is written
    // once even though both benchmarks use it.
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    if (made.count(records))
        return made[records];
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    TDbfTableSpec spec;
    spec.Fields = QuestionFields;
    spec.Memo = TMemoKind::FoxPro;
    spec.MemoBlockSize = 64;
    // The accented characters put non-ASCII text through the writer and the reader.
    const QString question =
        QString("Which of the following statements about the résumé of item %1 are true? ")
            .repeated(4)
            .left(300) +
        "\r\nChoose two.";
    spec.Records.reserve(records);
    for (int i = 1; i <= records; ++i) {
        const QString n = QString::number(i);
        // 19 values, one for each field of QuestionFields and in the same order.
        spec.Records.append(
            {{question.arg(n), "Answer A of " + n, "Answer B of " + n, "Answer C of " + n,
              "Answer D of " + n, i % 3 ? QString() : "Answer E of " + n, "T", "F",
              i % 2 ? "T" : "F", "F", "F", "Objective " + QString::number(i % 12), "", "Topic one",
              "", "", "Chapter " + QString::number(i % 40),
              "Because the first and third answers say so.\r\nSee chapter " + n, ""}});
    }
    const QString path = dir.filePath(QStringLiteral("bench%1.dbf").arg(records));
    WriteDbf(path, spec);
    return made[records] = path;
}

// Reads every field by its lower-cased name on every record, opening the table again on each
// iteration.
void WalkEveryField(benchmark::State& state) {
    const QString path = TablePath(RecordCount);
    QStringList names;
    for (const TDbfFieldDef& f : QuestionFields)
        names << f.Name.toLower();
    // Counts across all iterations, so the rate counter below covers the whole run and not only
    // the last walk.
    qint64 records = 0;
    for (auto _ : state) {
        TTzDbf table;
        table.SetFileName(path);
        table.Open();
        qsizetype chars = 0;
        for (table.GoTop(); !table.Eof(); table.Next()) {
            for (const QString& name : names)
                chars += table.FieldText(name).size();
            ++records;
        }
        // The character total goes to DoNotOptimize so that the field reads cannot be optimised
        // away.
        benchmark::DoNotOptimize(chars);
    }
    // kIsRate divides the total by the elapsed time, giving records read per second.
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}

BENCHMARK(WalkEveryField)->Unit(benchmark::kMillisecond);

// What the start screen does with the table: open it and count its records. Argument:
// records in the table.
void OpenAndCount(benchmark::State& state) {
    const QString path = TablePath(int(state.range(0)));
    for (auto _ : state) {
        TTzDbf table;
        table.SetFileName(path);
        table.Open();
        benchmark::DoNotOptimize(table.RecCount());
    }
}

// 100 and 100,000 records show whether opening and counting grow with the size of the table.
BENCHMARK(OpenAndCount)->Arg(100)->Arg(RecordCount)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
