/*
 * Builds a question table and a settings file for a test, starts the program, and brings it
 * through the splash and start-up screens to the options screen. Open keeps the records, and Start
 * reads them, so Open must run first. Start runs Start Test and then overwrites the control form's
 * drawn record numbers and answer keys, so the items come in a fixed order. The other helpers read
 * and set the five answer boxes and press the navigation buttons.
 */
#include "questionsfixture.h"

#include "controlform.h"
#include "disclaimer.h"
#include "driving.h"
#include "optionsfixture.h"
#include "questions.h"
#include "startup.h"
#include "tzdbf.h"

#include <gtest/gtest.h>

// The table has 25 fields: six memo fields, five one-character logical fields, thirteen
// 60-character fields and a memo feedback field. Each record's values are added in that same field
// order.
TDbfTableSpec QuestionScreenTable(const QList<TQuestionRecord>& records) {
    TDbfTableSpec spec;
    for (const char* name : {"QUESTION", "ANSWERA", "ANSWERB", "ANSWERC", "ANSWERD", "ANSWERE"})
        spec.Fields << TDbfFieldDef{name, 'M'};
    for (const char* name : {"CHECKA", "CHECKB", "CHECKC", "CHECKD", "CHECKE"})
        spec.Fields << TDbfFieldDef{name, 'L', 1};
    for (const char* name :
         {"OBJECTIVE", "CHAPTER", "TOPIC1", "TOPIC2", "TOPIC3", "EXHIBFILE", "SELECTNOTE",
          "TOP1HELP", "TOP2HELP", "TOP3HELP", "TOP1ACROPG", "TOP2ACROPG", "TOP3ACROPG"})
        spec.Fields << TDbfFieldDef{name, 'C', 60};
    spec.Fields << TDbfFieldDef{"FEEDBACK", 'M'};
    for (const TQuestionRecord& r : records) {
        TDbfRecord record;
        record.Values << r.Question << r.Answers;
        // The question plus the answers make at least six values. With three answers there are
        // four values, so two empty answers are added. With the default five answers nothing is
        // added.
        for (int i = record.Values.size(); i < 6; ++i)
            record.Values << QString();
        // Each check field takes one letter of Checks. A short string such as "TF" gives "T", "F"
        // and three empty values.
        for (int c = 0; c < 5; ++c)
            record.Values << r.Checks.mid(c, 1);
        record.Values << r.Objective << r.Chapter << r.Topic1 << r.Topic2 << r.Topic3 << r.ExhibFile
                      << r.SelectNote;
        // The three help fields and the three page fields are left empty. With the seven fields
        // above, this fills all thirteen character fields.
        for (int i = 0; i < 6; ++i)
            record.Values << QString();
        record.Values << r.Feedback;
        spec.Records << record;
    }
    return spec;
}

// Each objective is listed once, in the order it first appears. The settings ask for as many
// questions as there are records, with the given number of minutes. The options screen is expected
// to be showing when this returns.
TProgram& TQuestionScreenFixture::Open(const QList<TQuestionRecord>& records, int minutes) {
    FRecords = records;
    QStringList objectives;
    for (const TQuestionRecord& r : records)
        if (!objectives.contains(r.Objective))
            objectives << r.Objective;
    F.WriteTest(F.ProgramFolder(), QStringLiteral("ev101.ini"),
                SettingsText(ObjectivesSection(objectives), int(records.size()), minutes), -1);
    WriteDbf(F.ProgramFolder() + QStringLiteral("/ev101.dbf"), QuestionScreenTable(records));
    TProgram& program = F.Start();
    F.FireSplash();
    Click(program.StartUp, QStringLiteral("NextBtn"));
    EXPECT_TRUE(program.Disclaimer->Visible());
    return program;
}

// The ASSERTs return from this function on failure, so nothing after them runs on a screen that is
// not showing.
void TQuestionScreenFixture::Start(const QList<int>& order) {
    TDisclaimer* options = Program().Disclaimer;
    SetText(options, QStringLiteral("NumberOfQuestionsEdit"), QString::number(order.size()));
    Click(options, QStringLiteral("NextBtn"));
    ASSERT_TRUE(Screen().Visible());
    ASSERT_EQ(Program().Settings.NumberOfQuestions, order.size());
    // The draw is random; the items are put in the order the test asks for, with their key,
    // and item 1 is shown again, as Start Test shows it.
    QStringList recordNo{QStringLiteral("0")};
    // Index 0 of both lists is a placeholder, so item k sits at index k.
    QStringList correctAnswers{QStringLiteral("0")};
    for (int record : order) {
        recordNo << QString::number(record);
        // The key as the build writes it: the letters of the true check fields.
        QString key;
        // The numbers in order are 1-based, so record n is FRecords[n - 1]. Checks "TFTFF" gives
        // the key "AC".
        const QString& checks = FRecords.at(record - 1).Checks;
        for (int i = 0; i < checks.size() && i < 5; ++i)
            if (checks[i] == u'T')
                key += QChar(u'A' + i);
        correctAnswers << key;
    }
    Control().RecordNo = recordNo;
    Control().correctAnswers = correctAnswers;
    Program().CurrentItem = 1;
    // Moves the table to the first item's record, to match CurrentItem 1.
    Screen().TzDbf1->Go(order.at(0));
}

TQuestions& TQuestionScreenFixture::Screen() const {
    return *Program().Questions;
}

TControlForm& TQuestionScreenFixture::Control() const {
    return *Program().ControlForm;
}

// With the first and third boxes checked this returns "A.C..".
QString TQuestionScreenFixture::Checked() const {
    QString shown;
    for (int i = 0; i < 5; ++i)
        shown += Screen().AnswerBox(i)->Checked() ? QChar(u'A' + i) : QChar(u'.');
    return shown;
}

// Only boxes whose state differs from the wanted one are clicked, so each change goes through the
// box's click handling. Letters other than upper-case A to E are ignored.
void TQuestionScreenFixture::Answer(const QString& letters) const {
    for (int i = 0; i < 5; ++i) {
        TrsSuperCheck* box = Screen().AnswerBox(i);
        if (box->Checked() != letters.contains(QChar(u'A' + i)))
            box->click();
    }
}

// Click finds the button by its object name, so these names must match exactly, case included.
void TQuestionScreenFixture::Next() const {
    Click(&Screen(), QStringLiteral("NewNextBtn"));
}

void TQuestionScreenFixture::Previous() const {
    Click(&Screen(), QStringLiteral("newPrevBtn"));
}
