// The score file between programs: reports written at the same moment land whole, one after
// the other; a report that cannot be written whole leaves the old file as it was; a report
// kept out by another program's lock is written once the lock is free, before the program ends.
#include "fixtures.h"
#include "scorerun.h"
#include "stregini.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// A complete report of an earlier run of `size` bytes: it asked the objectives that scorerun
// asks ("Shared" and "Run 5 part 1" to "part 4", this run's with other values) and many more.
QByteArray EarlierReport(qsizetype size) {
    QByteArray report = "[Overall Test Scores]\r\nQuillmontScore=912\r\nQuillmontGrade=Pass\r\n"
                        "[Shared]\r\nQuillmontScore=90\r\n";
    for (int part = 1; part <= 4; ++part)
        report += "[Run 5 part " + QByteArray::number(part) + "]\r\nQuillmontScore=0\r\n";
    const QByteArray last = "[Earlier objective ]\r\nQuillmontScore=75\r\n";
    for (int k = 1; report.size() + 60 + last.size() <= size; ++k)
        report += "[Earlier objective " + QByteArray::number(k).rightJustified(2, '0') +
                  "]\r\nQuillmontScore=75\r\n";
    // The last name takes up what is left.
    const QByteArray fill(size - report.size() - last.size(), 'x');
    return report + "[Earlier objective " + fill + "]\r\nQuillmontScore=75\r\n";
}

// The lock another program writing its report holds on the score folder, held by this test's
// process until it lets go. Not handed on to the programs the test starts: their copy would
// hold the lock as well.
class THeldLock {
public:
    explicit THeldLock(const QString& folder)
        : FHandle(open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    }
    ~THeldLock() { Release(); }
    THeldLock(const THeldLock&) = delete;
    THeldLock& operator=(const THeldLock&) = delete;
    bool Take() { return FHandle >= 0 && flock(FHandle, LOCK_EX) == 0; }
    void Release() {
        if (FHandle >= 0)
            close(std::exchange(FHandle, -1));
    }

private:
    int FHandle;
};

TEST(ScoreWritersTest, ReportsWrittenAtOnceLandOneAfterTheOther) {
    // Every run writes the shared values (overall score and grade, objective "Shared") and
    // four objectives of its own; runs differ in how many "Shared" questions were right.
    constexpr int Runs = 8;
    TTempFolder scores;
    std::vector<std::unique_ptr<TScoreRunProcess>> runs;
    for (int run = 0; run < Runs; ++run)
        runs.push_back(std::make_unique<TScoreRunProcess>(
            scores.Path(), QStringList{QStringLiteral("race"), QString::number(run)}));
    // All graded and waiting; then they write at once.
    for (auto& run : runs)
        ASSERT_TRUE(run->WaitForLine(QStringLiteral("ready")));
    for (auto& run : runs) {
        run->Process.write("go\n");
        ASSERT_TRUE(run->Process.waitForBytesWritten());
    }

    QStringList written; // each run's "<score> <grade>"
    for (auto& run : runs) {
        ASSERT_TRUE(run->WaitForEnd());
        ASSERT_TRUE(run->EndedNormally()) << run->Lines().join(u'\n').toStdString();
        written << run->Lines().value(1);
    }
    EXPECT_EQ(QDir(scores.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({"123.INI"}));

    TStRegIni file(scores.File(QStringLiteral("123.INI")));
    for (int run = 0; run < Runs; ++run)
        for (int part = 1; part <= 4; ++part) {
            file.SelectSection(QStringLiteral("Run %1 part %2").arg(run).arg(part));
            EXPECT_EQ(file.ReadText(QStringLiteral("QuillmontScore"), {}), "100")
                << "run " << run << " part " << part << " lost";
        }
    // The shared values are all the last report's.
    file.SelectSection(QStringLiteral("Overall Test Scores"));
    const QString overall = file.ReadText(QStringLiteral("QuillmontScore"), {}) + u' ' +
                            file.ReadText(QStringLiteral("QuillmontGrade"), {});
    const qsizetype last = written.indexOf(overall);
    ASSERT_GE(last, 0) << overall.toStdString() << " is no run's";
    file.SelectSection(QStringLiteral("Shared"));
    EXPECT_EQ(file.ReadText(QStringLiteral("QuillmontScore"), {}), QString::number(last * 10))
        << "overall score of run " << last << ", objective of another";
}

// Under `ulimit -f 2` (no file past 2048 bytes) a report that would grow the file past the
// limit is refused whole: the earlier run's report stays byte for byte, not this run's first
// values beside the earlier run's others.
TEST(ScoreWritersTest, AReportCutShortByTheFileSizeLimitLeavesTheOldReportWhole) {
    constexpr rlim_t Limit = 2048;
    struct Case {
        const char* Name;
        qsizetype OldSize;
    };
    const Case cases[] = {
        // The overall score, grade, "Shared" and part 1 fit; part 2 goes past the limit.
        {"the limit reached half-way", Limit - 3},
        {"an old report already past the limit", Limit + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder scores;
        const QByteArray old = EarlierReport(c.OldSize);
        ASSERT_EQ(old.size(), c.OldSize);
        const QString path = scores.Write(QStringLiteral("123.INI"), old);
        TScoreRunProcess run(scores.Path(), {QStringLiteral("once")}, [] {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = Limit;
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, SIG_DFL);
        });
        ASSERT_TRUE(run.WaitForEnd());
        EXPECT_TRUE(run.EndedNormally());
        EXPECT_EQ(run.Lines(), QStringList({QStringLiteral("box: Cannot write the settings file "
                                                           "\"%1\": File too large")
                                                .arg(path)}));
        EXPECT_EQ(ReadBytes(path).toStdString(), old.toStdString());
        EXPECT_EQ(FilesIn(scores.Path()), QStringList({"123.INI"}));
    }
}

// Another program holds the score folder's lock: the report says so in one box, and writes
// once the lock is free, when the box is closed or, at the latest, as the program ends, by
// whichever road. A lock never freed costs no further box, and the program still ends.
TEST(ScoreWritersTest, AReportKeptOutByAnotherProgramsLockIsWrittenOnceTheLockIsFree) {
    enum class TFreed { WhileTheBoxIsOpen, BeforeTheEnd, Never };
    struct Case {
        const char* Name;
        TFreed Freed;
        const char* End; // a command on the input, or a signal
        int Signal;
    };
    const Case cases[] = {
        {"freed while the box is open", TFreed::WhileTheBoxIsOpen, "exit", 0},
        {"freed before Exit", TFreed::BeforeTheEnd, "exit", 0},
        {"freed before the window is closed", TFreed::BeforeTheEnd, "close", 0},
        {"freed before SIGTERM", TFreed::BeforeTheEnd, nullptr, SIGTERM},
        {"freed before SIGINT", TFreed::BeforeTheEnd, nullptr, SIGINT},
        {"never freed, Exit", TFreed::Never, "exit", 0},
        {"never freed, SIGTERM", TFreed::Never, nullptr, SIGTERM},
    };
    constexpr int Cases = int(std::size(cases));
    const QByteArray old = EarlierReport(400);

    // What the run writes with nothing in its way.
    TTempFolder free;
    free.Write(QStringLiteral("123.INI"), old);
    TScoreRunProcess reference(free.Path(), {QStringLiteral("once")});

    // Every case waits for the lock's five seconds; they run side by side.
    std::vector<std::unique_ptr<TTempFolder>> folders;
    std::vector<std::unique_ptr<THeldLock>> locks;
    std::vector<std::unique_ptr<TScoreRunProcess>> runs;
    for (int i = 0; i < Cases; ++i) {
        folders.push_back(std::make_unique<TTempFolder>());
        folders[i]->Write(QStringLiteral("123.INI"), old);
        locks.push_back(std::make_unique<THeldLock>(folders[i]->Path()));
        ASSERT_TRUE(locks[i]->Take());
        runs.push_back(std::make_unique<TScoreRunProcess>(folders[i]->Path(),
                                                          QStringList{QStringLiteral("held")}));
    }
    auto say = [&](int i, const char* line) {
        runs[i]->Process.write(QByteArray(line) + '\n');
        ASSERT_TRUE(runs[i]->Process.waitForBytesWritten());
    };
    const QString busy = QStringLiteral("box: Cannot write the settings file \"%1\": another "
                                        "program is writing its scores there");
    for (int i = 0; i < Cases; ++i)
        ASSERT_TRUE(runs[i]->WaitForLine(busy.arg(folders[i]->File(QStringLiteral("123.INI")))))
            << cases[i].Name << ": " << runs[i]->Lines().join(u'|').toStdString();
    for (int i = 0; i < Cases; ++i) {
        if (cases[i].Freed == TFreed::WhileTheBoxIsOpen)
            locks[i]->Release();
        say(i, "ok");
    }
    for (int i = 0; i < Cases; ++i)
        ASSERT_TRUE(runs[i]->WaitForLine(QStringLiteral("graded"))) << cases[i].Name;
    for (int i = 0; i < Cases; ++i) {
        if (cases[i].Freed == TFreed::BeforeTheEnd)
            locks[i]->Release();
        if (cases[i].End)
            say(i, cases[i].End);
        else
            ASSERT_EQ(kill(pid_t(runs[i]->Process.processId()), cases[i].Signal), 0);
    }

    ASSERT_TRUE(reference.WaitForEnd());
    ASSERT_TRUE(reference.EndedNormally());
    const QByteArray written = ReadBytes(free.File(QStringLiteral("123.INI")));
    ASSERT_NE(written, old);
    for (int i = 0; i < Cases; ++i) {
        SCOPED_TRACE(cases[i].Name);
        ASSERT_TRUE(runs[i]->WaitForEnd()) << "still running";
        EXPECT_TRUE(runs[i]->EndedNormally());
        EXPECT_EQ(runs[i]->Lines(),
                  QStringList({busy.arg(folders[i]->File(QStringLiteral("123.INI"))),
                               QStringLiteral("graded")}))
            << "one box, and no other";
        EXPECT_EQ(ReadBytes(folders[i]->File(QStringLiteral("123.INI"))).toStdString(),
                  (cases[i].Freed == TFreed::Never ? old : written).toStdString());
        EXPECT_EQ(FilesIn(folders[i]->Path()), QStringList({"123.INI"}));
    }
}

} // namespace
