/*
 * Builds the files and program state that option-screen tests start from. QuestionTable and
 * RowsFor turn question rows into a DBF table spec, and ObjectivesSection with SettingsText
 * composes the settings file. TOptionsFixture::Open writes both into the program folder, starts
 * the program, fires the splash and clicks through the start screen to the options screen. Open
 * must be called before the other members: it sets the clock pointer that SetClock writes through,
 * and Options, CheckOnly and Drawn all read the started program.
 */
#include "optionsfixture.h"

#include "controlform.h"
#include "disclaimer.h"
#include "driving.h"
#include "rslistbox.h"
#include "startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

// Starts from a simple table with one record per row. Each row's five check letters go into fields
// 6 to 10 and its objective into field 11. A Checks string shorter than five leaves the missing
// fields empty, because mid past the end returns an empty string.
TDbfTableSpec QuestionTable(const QList<TQuestionRow>& rows) {
    TDbfTableSpec spec = SimpleQuestionTable(int(rows.size()));
    const qsizetype firstCheck = 6, objective = 11;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        TDbfRecord& record = spec.Records[i];
        for (qsizetype c = 0; c < 5; ++c)
            record.Values[firstCheck + c] = rows[i].Checks.mid(c, 1);
        record.Values[objective] = rows[i].Objective;
        record.Deleted = rows[i].Deleted;
    }
    return spec;
}

QList<TQuestionRow> RowsFor(const QStringList& objectives, int perObjective) {
    QList<TQuestionRow> rows;
    for (const QString& name : objectives)
        for (int i = 0; i < perObjective; ++i)
            rows.append({name});
    return rows;
}

QString ObjectivesSection(const QStringList& names) {
    QString text = QStringLiteral("ObjectiveCount=%1\n").arg(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        text += QStringLiteral("Objective%1=%2\n").arg(i).arg(names[i]);
    return text;
}

// The objectives text is appended after the "[Objectives]" header, so it must be that section's
// key lines only.
QString SettingsText(const QString& objectives, int questions, int minutes) {
    return QStringLiteral("[TestInfo]\nTest Name=Routing\nNumber of Questions=%1\n"
                          "Time Limit=%2\nPassing Score=700\n[Objectives]\n")
               .arg(questions)
               .arg(minutes) +
           objectives;
}

TOptionsFixture::TOptionsFixture() = default;

TProgram& TOptionsFixture::Open(const QString& settings, const QList<TQuestionRow>& rows,
                                const QStringList& arguments) {
    F.WriteTest(F.ProgramFolder(), QStringLiteral("ev101.ini"), settings, -1);
    WriteDbf(F.ProgramFolder() + QStringLiteral("/ev101.dbf"), QuestionTable(rows));
    TProgram& program = F.Start(arguments);
    FClock = &F.Clock();
    F.FireSplash();
    Click(program.StartUp, QStringLiteral("NextBtn"));
    EXPECT_TRUE(program.Disclaimer->Visible());
    return program;
}

TDisclaimer& TOptionsFixture::Options() const {
    return *F.Program().Disclaimer;
}

void TOptionsFixture::SetClock(int hour, int minute, int second, int millisecond) {
    // Only the time of day is varied. The date is fixed so the UTC value depends on the four
    // arguments alone.
    FClock->Time = QDateTime(QDate(2024, 3, 5), QTime(hour, minute, second, millisecond), Qt::UTC);
}

void TOptionsFixture::CheckOnly(const QList<int>& objectives) const {
    TrsListBox* list = Options().rsListBox1;
    list->UncheckAll();
    // Objective numbers are 1-based, while list indexes are 0-based.
    for (int k : objectives)
        list->SetChecked(k - 1, true);
}

QList<int> TOptionsFixture::Drawn() const {
    QList<int> numbers;
    const QStringList& recordNo = F.Program().ControlForm->RecordNo;
    // Starts at 1 to skip the placeholder. A non-numeric entry would read as 0.
    for (qsizetype i = 1; i < recordNo.size(); ++i)
        numbers << recordNo[i].toInt();
    return numbers;
}

void TOptionsFixture::DeleteReleased() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
