#pragma once

#include "programfixture.h"

#include <QList>
#include <QString>
#include <QStringList>

class TControlForm;
class TResults;

// An item as the question screen left it: its objective, the letters checked and the key.
struct TLeftItem {
    QString Objective;
    QString Checked;
    QString Key = QStringLiteral("A");
};

// `count` items of `objective`, the first `right` of them answered right.
QList<TLeftItem> Items(const QString& objective, int count, int right);

// A program with its screens, the test lists filled as the question screen fills them, to
// be graded.
class TGrading {
public:
    TGrading();

    // `items` left on the question screen, of a test of `questions` (the items' count when
    // negative); the drawn items never left keep their answer key only.
    void Leave(const QStringList& objectives, const QList<TLeftItem>& items, int questions = -1);
    void SetPassingScore(int passingScore, int passPercent);
    // Grade Now, as the item review's button runs it.
    void Grade();

    int Score() const;
    QString GradeText() const;
    QStringList Analysis() const;

    TProgramFixture F;
    TProgram& Program;
    TControlForm& Control;
    TResults& Results;
};
