#pragma once

#include "programfixture.h"

#include <QStringList>

// A settings file with a test name, count, time limit, passing score, an Acrobat book
// and the objective names.
QString PracticeSettings(const QString& testName, int questions, int minutes, int passingScore,
                         const QStringList& objectives);

// A question table with one question per entry of `objectives`, on that objective.
TDbfTableSpec TableOn(const QStringList& objectives);

// The Practice program with a test installed as ev101 in its program folder, started until
// the start screen is up.
class TPracticeFixture {
public:
    TProgram& Start(const QString& settings, const QStringList& objectives,
                    const QStringList& arguments = {});
    // The same with a question table of the test's own.
    TProgram& Start(const QString& settings, const TDbfTableSpec& table,
                    const QStringList& arguments = {});
    // Rewrites the settings file, as between two showings of the start screen.
    void Rewrite(const QString& settings) const;
    // The folder above the program folder, where the edition's help file is looked for.
    QString ParentFolder() const;

    TProgram& Program() const { return F.Program(); }
    TProgramFixture F;
};
