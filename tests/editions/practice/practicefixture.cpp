/*
 * Sets up Practice tests. PracticeSettings builds the text of a settings file and TableOn builds a
 * question table. Start writes both as ev101 into the program folder, starts the Practice program
 * with the given arguments, fires the splash and expects the start screen. Rewrite later replaces
 * the settings file alone, so the next read sees new settings over the same table.
 */
#include "practicefixture.h"

#include "practiceprogram.h"
#include "startup.h"

#include <QDir>
#include <gtest/gtest.h>

QString PracticeSettings(const QString& testName, int questions, int minutes, int passingScore,
                         const QStringList& objectives) {
    // Objectives are keyed from 0, so {"A", "B"} gives ObjectiveCount=2, Objective0=A and
    // Objective1=B.
    QString text = QStringLiteral("[TestInfo]\nTest Name=%1\nNumber of Questions=%2\n"
                                  "Time Limit=%3\nPassing Score=%4\n"
                                  "[BookFormat]\nFormat=Acrobat\n"
                                  "[Objectives]\nObjectiveCount=%5\n")
                       .arg(testName)
                       .arg(questions)
                       .arg(minutes)
                       .arg(passingScore)
                       .arg(objectives.size());
    for (qsizetype i = 0; i < objectives.size(); ++i)
        text += QStringLiteral("Objective%1=%2\n").arg(i).arg(objectives[i]);
    return text;
}

TDbfTableSpec TableOn(const QStringList& objectives) {
    TDbfTableSpec spec = SimpleQuestionTable(int(objectives.size()));
    // Column 11 of each record holds the question's objective, so record i+1 is on objectives[i].
    const qsizetype objective = 11;
    for (qsizetype i = 0; i < objectives.size(); ++i)
        spec.Records[i].Values[objective] = objectives[i];
    return spec;
}

TProgram& TPracticeFixture::Start(const QString& settings, const QStringList& objectives,
                                  const QStringList& arguments) {
    return Start(settings, TableOn(objectives), arguments);
}

TProgram& TPracticeFixture::Start(const QString& settings, const TDbfTableSpec& table,
                                  const QStringList& arguments) {
    F.WriteTest(F.ProgramFolder(), QStringLiteral("ev101.ini"), settings, -1);
    WriteDbf(F.ProgramFolder() + QStringLiteral("/ev101.dbf"), table);
    TProgram& program = F.Start(
        arguments, {}, [](TApplication& app) { return std::make_unique<TPracticeProgram>(app); });
    F.FireSplash();
    EXPECT_TRUE(program.StartUp->Visible());
    return program;
}

void TPracticeFixture::Rewrite(const QString& settings) const {
    WriteIniText(F.ProgramFolder() + QStringLiteral("/ev101.ini"), settings);
}

QString TPracticeFixture::ParentFolder() const {
    QDir folder(F.ProgramFolder());
    folder.cdUp();
    return folder.path();
}
