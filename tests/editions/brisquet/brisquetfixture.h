#pragma once

#include "programfixture.h"

#include <QList>
#include <QString>
#include <QStringList>

// One question of a drill table: its objective and its `brisquet` field as stored
// ("T", "F", "y", "?" ...).
struct TDrillRow {
    QString Objective;
    QString Brisquet = QStringLiteral("T");
};

// A question table with the `brisquet` field after the usual ones; `withField` false leaves
// the field out.
TDbfTableSpec DrillTable(const QList<TDrillRow>& rows, bool withField = true);

// The "[Objectives]" body for a list of names, in a settings file with the given count.
QString DrillSettings(const QStringList& objectives, int questions = 10, int minutes = 30);

// The Brisquet program for a test fixture.
TProgramFixture::TProgramFactory BrisquetFactory();

// A Brisquet test installed as ev101 in the program folder, the program brought to its
// options screen through the start screen.
class TDrillFixture {
public:
    TProgram& Open(const QString& settings, const TDbfTableSpec& table);

    TProgram& Program() const { return F.Program(); }
    // Checks exactly the given objective numbers (1-based) on the options screen.
    void CheckOnly(const QList<int>& objectives) const;
    // Types the count and presses Start Test.
    void StartTest(int count) const;
    // RecordNo after its placeholder, as numbers, sorted.
    QList<int> DrawnSorted() const;

    TProgramFixture F;
};
