#pragma once

#include "programfixture.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDisclaimer;
class TFixedClock;

// One question of a test table: its objective, its checka..checke as "T"/"F" and whether
// it is marked deleted.
struct TQuestionRow {
    QString Objective;
    QString Checks = QStringLiteral("TFFFF");
    bool Deleted = false;
};

TDbfTableSpec QuestionTable(const QList<TQuestionRow>& rows);
// `perObjective` questions for each of `objectives`, one objective after another.
QList<TQuestionRow> RowsFor(const QStringList& objectives, int perObjective);

// The "[Objectives]" body for a list of names.
QString ObjectivesSection(const QStringList& names);
// A settings file with the given question count, time limit and "[Objectives]" body.
QString SettingsText(const QString& objectives, int questions = 10, int minutes = 60);

// A test installed as ev101 in the program folder and the program brought to its options
// screen through the start screen, with a clock the test sets.
class TOptionsFixture {
public:
    TOptionsFixture();

    TProgram& Open(const QString& settings, const QList<TQuestionRow>& rows,
                   const QStringList& arguments = {});

    TProgram& Program() const { return F.Program(); }
    TDisclaimer& Options() const;
    // The UTC time of day the selection seeds from.
    void SetClock(int hour, int minute, int second, int millisecond);
    // Checks exactly the given objective numbers (1-based) on the options screen.
    void CheckOnly(const QList<int>& objectives) const;
    // RecordNo after its placeholder, as numbers.
    QList<int> Drawn() const;
    // Destroys what the program released, as the message loop would.
    static void DeleteReleased();

    TProgramFixture F;

private:
    TFixedClock* FClock = nullptr;
};
