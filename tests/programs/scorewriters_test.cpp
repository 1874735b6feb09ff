// Programs that reach the score report at the same moment share one score file: each
// report lands whole, one after the other.
#include "fixtures.h"
#include "scorerun.h"
#include "stregini.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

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

} // namespace
