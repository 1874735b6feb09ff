#pragma once

#include "programfixture.h"

#include <QList>
#include <QString>
#include <QStringList>

class TControlForm;
class TQuestions;

// One record of a question table, every field the question screen shows.
struct TQuestionRecord {
    QString Question = QStringLiteral("What is asked?");
    QStringList Answers = {QStringLiteral("First"), QStringLiteral("Second"),
                           QStringLiteral("Third"), QStringLiteral("Fourth"), QString()};
    QString Checks = QStringLiteral("TFFFF"); // checka..checke
    QString Objective = QStringLiteral("Routing");
    QString Chapter;
    QString Topic1, Topic2, Topic3;
    QString ExhibFile;
    QString Feedback;
    QString SelectNote;
};

TDbfTableSpec QuestionScreenTable(const QList<TQuestionRecord>& records);

// A test of the given records installed as ev101 and the program brought to its options
// screen; Start then runs Start Test and puts the drawn items in a known order.
class TQuestionScreenFixture {
public:
    TProgram& Open(const QList<TQuestionRecord>& records, int minutes = 60);
    // Start Test for a test of `order.size()` items, then items 1..N are the records in
    // `order` (1-based record numbers), shown from item 1 as Start Test shows it.
    void Start(const QList<int>& order);

    TProgram& Program() const { return F.Program(); }
    TQuestions& Screen() const;
    TControlForm& Control() const;

    // The five answer boxes' checks as "A.C.." (a letter for each checked box, '.' else).
    QString Checked() const;
    // Checks exactly the boxes whose letters `letters` holds, as the user would.
    void Answer(const QString& letters) const;
    void Next() const;
    void Previous() const;

    TProgramFixture F;

private:
    QList<TQuestionRecord> FRecords;
};
