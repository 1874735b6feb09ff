// Signals from outside the program: the end signals end it as closing it does, and a write
// past the file-size limit is reported instead of killing it. Real processes, real signals.
#include "fixtures.h"
#include "scorerun.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

TEST(EndSignalsTest, EndTheProgramAsClosingItDoes) {
    struct Case {
        const char* Mode;
        const char* Busy; // printed once the program is at it
        int Signal;
    };
    const Case cases[] = {
        // Saves follow one another: the one the signal falls into is finished, then the end.
        {"loop", "saving", SIGTERM},
        {"loop", "saving", SIGINT},
        // A box waiting for its answer closes.
        {"box", "box", SIGTERM},
        {"box", "box", SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Mode) + " signal " + std::to_string(c.Signal));
        TTempFolder scores;
        TScoreRunProcess run(scores.Path(), {QString::fromLatin1(c.Mode)});
        ASSERT_TRUE(run.WaitForLine(QString::fromLatin1(c.Busy)));
        ASSERT_EQ(kill(pid_t(run.Process.processId()), c.Signal), 0);
        ASSERT_TRUE(run.WaitForEnd()) << "still running";
        EXPECT_TRUE(run.EndedNormally())
            << "exit status " << run.Process.exitStatus() << " code " << run.Process.exitCode();
        // No temporary file of a save left beside the score file.
        const QStringList files = FilesIn(scores.Path());
        EXPECT_TRUE(files.isEmpty() || files == QStringList({"123.INI"}))
            << files.join(' ').toStdString();
    }
}

TEST(EndSignalsTest, AWritePastTheFileSizeLimitIsReportedAndTheOldFileKept) {
    TTempFolder scores;
    const QByteArray old = "[Overall Test Scores]\r\nQuillmontScore=400\r\nQuillmontGrade=Fail\r\n";
    const QString path = scores.Write(QStringLiteral("123.INI"), old);
    // As `ulimit -f` leaves it: no file may grow past 32 bytes, and the signal that says so
    // would end the process as it comes.
    TScoreRunProcess run(scores.Path(), {QStringLiteral("once")}, [] {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 32;
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_DFL);
    });
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_TRUE(run.EndedNormally())
        << "exit status " << run.Process.exitStatus() << " code " << run.Process.exitCode();
    EXPECT_EQ(
        run.Lines(),
        QStringList({QStringLiteral("box: Cannot write the settings file \"%1\": File too large")
                         .arg(path)}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(FilesIn(scores.Path()), QStringList({"123.INI"}));
}

} // namespace
