/*
 * Builds the inputs of a Brisquet drill test and drives the program as far as its options screen.
 * DrillTable and DrillSettings produce the question table and the settings text.
 * TDrillFixture::Open writes both as ev101 into the program folder of its TProgramFixture, starts
 * the Brisquet program and clicks through the start screen. CheckOnly and StartTest then act on
 * that options screen. DrawnSorted reads back what the build left in the control form's RecordNo.
 */
#include "brisquetfixture.h"

#include "brisquetprogram.h"
#include "controlform.h"
#include "disclaimer.h"
#include "driving.h"
#include "rslistbox.h"
#include "startup.h"

#include <algorithm>
#include <gtest/gtest.h>

// Starts from the simple question table with one record per row and puts each row's objective into
// every record. With withField, the BRISQUET logical field of width 1 is appended to the field
// list, and each record's value is appended in the same row order, so the field and its values
// stay in step as the last column.
TDbfTableSpec DrillTable(const QList<TDrillRow>& rows, bool withField) {
    TDbfTableSpec spec = SimpleQuestionTable(int(rows.size()));
    // Index, within each record's values, of the column that holds the objective.
    const qsizetype objective = 11;
    if (withField)
        spec.Fields << TDbfFieldDef{"BRISQUET", 'L', 1};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        spec.Records[i].Values[objective] = rows[i].Objective;
        if (withField)
            spec.Records[i].Values << rows[i].Brisquet;
    }
    return spec;
}

// Objectives are numbered from 0. For example, {"A", "B"} gives ObjectiveCount=2, Objective0=A and
// Objective1=B after the question count and time limit.
QString DrillSettings(const QStringList& objectives, int questions, int minutes) {
    QString text = QStringLiteral("[TestInfo]\nTest Name=Drill\nNumber of Questions=%1\n"
                                  "Time Limit=%2\n[Objectives]\nObjectiveCount=%3\n")
                       .arg(questions)
                       .arg(minutes)
                       .arg(objectives.size());
    for (qsizetype i = 0; i < objectives.size(); ++i)
        text += QStringLiteral("Objective%1=%2\n").arg(i).arg(objectives[i]);
    return text;
}

TProgramFixture::TProgramFactory BrisquetFactory() {
    return [](TApplication& app) { return std::make_unique<TBrisquetProgram>(app); };
}

// Both files are written before Start, then the splash is fired and Next is pressed on the start
// screen. The visible options screen is checked with EXPECT, not required, so a failure is
// reported and the program is still returned.
TProgram& TDrillFixture::Open(const QString& settings, const TDbfTableSpec& table) {
    F.WriteTest(F.ProgramFolder(), QStringLiteral("ev101.ini"), settings, -1);
    WriteDbf(F.ProgramFolder() + QStringLiteral("/ev101.dbf"), table);
    TProgram& program = F.Start({}, {}, BrisquetFactory());
    F.FireSplash();
    Click(program.StartUp, QStringLiteral("NextBtn"));
    EXPECT_TRUE(program.Disclaimer->Visible());
    return program;
}

// Objective numbers are 1-based and list rows 0-based, so objective 1 is row 0. Unchecking
// everything first keeps checks from an earlier call from remaining.
void TDrillFixture::CheckOnly(const QList<int>& objectives) const {
    TrsListBox* list = Program().Disclaimer->rsListBox1;
    list->UncheckAll();
    for (int k : objectives)
        list->SetChecked(k - 1, true);
}

void TDrillFixture::StartTest(int count) const {
    SetText(Program().Disclaimer, QStringLiteral("NumberOfQuestionsEdit"), QString::number(count));
    Click(Program().Disclaimer, QStringLiteral("NextBtn"));
}

// Index 0 is skipped as a placeholder. The rest are sorted so a test can compare them with a fixed
// list whatever order the draw produced.
QList<int> TDrillFixture::DrawnSorted() const {
    QList<int> numbers;
    const QStringList& recordNo = Program().ControlForm->RecordNo;
    for (qsizetype i = 1; i < recordNo.size(); ++i)
        numbers << recordNo[i].toInt();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
