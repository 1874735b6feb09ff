/*
 * Reads the sample test's settings file and question table once from the program folder and checks
 * them against what the program relies on: settings keys, objectives, table fields, answers,
 * exhibits, book pages, drill flags, logos and accented text. Load fills one TSample, and Sample
 * caches it for every test in the run. A read failure is kept in its Error, so REQUIRE_SAMPLE
 * stops each test with the reason instead of throwing out of it. Two tests start the program in a
 * TProgramFixture over copies of the sample files and walk every record on the question screen.
 */
#include "errors.h"
#include "practiceprogram.h"
#include "programfixture.h"
#include "questions.h"
#include "startup.h"
#include "stregini.h"
#include "tzdbf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfDocument>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

// Checks the bundled sample test as the build wrote it into the program folder.

namespace {

// Default handed to every settings read, so a key counts as absent exactly when this text comes
// back.
const QString Missing = QStringLiteral("<missing>");
// Column names of the five answers and their correct flags, index 0 being answer A; the loader and
// the field check both use them.
const QString AnswerFields[5] = {"answera", "answerb", "answerc", "answerd", "answere"};
const QString CheckFields[5] = {"checka", "checkb", "checkc", "checkd", "checke"};

// One table record as read by Load; RecNo keeps the table's own record number so the screen test
// can move back to it with Go.
struct TQuestionRecord {
    int RecNo = 0;
    QString Question, Objective, ExhibFile, SelectNote;
    QString Answers[5];
    bool Checks[5] = {};
    bool Brisquet = false;
    QString Topics[3], Pages[3];
};

struct TSample {
    QString Folder;
    QString Error; // why the sample could not be read
    QStringList Objectives;
    int ObjectiveCount = 0;
    int NumberOfQuestions = 0;
    QString BookFormat;
    QStringList TableFields;
    QList<TQuestionRecord> Records;
};

// The tests run from build/tests, the programs and the sample sit in build/bin.
QString ProgramFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../bin");
}

TSample Load() {
    TSample s;
    s.Folder = ProgramFolder();
    const QDir dir(s.Folder);
    // Both files are checked first so an unbuilt sample gives a plain message instead of whatever
    // the readers would raise.
    if (!QFileInfo::exists(dir.filePath("ev101.ini")) ||
        !QFileInfo::exists(dir.filePath("ev101.dbf"))) {
        s.Error = "no sample test in " + s.Folder + " (build the target sample_test)";
        return s;
    }
    try {
        TStRegIni ini(dir.filePath("ev101.ini"));
        ini.SelectSection("TestInfo");
        s.NumberOfQuestions = ini.ReadNumber("Number of Questions", 0);
        ini.SelectSection("BookFormat");
        s.BookFormat = ini.ReadText("Format", Missing);
        ini.SelectSection("Objectives");
        s.ObjectiveCount = ini.ReadNumber("ObjectiveCount", 0);
        // Objectives are numbered from 0, so ObjectiveCount 10 reads Objective0 to Objective9;
        // each missing one becomes Missing and is caught by the objective test.
        for (int i = 0; i < s.ObjectiveCount; ++i)
            s.Objectives << ini.ReadText("Objective" + QString::number(i), Missing);

        TTzDbf table;
        table.SetFileName(dir.filePath("ev101.dbf"));
        table.Open();
        for (const TTzDbf::TField& f : table.Fields())
            s.TableFields << f.Name;
        table.GoTop();
        // Next runs in the loop's step, after each record is stored, and the count comes from
        // RecCount rather than an end test.
        for (int n = 0; n < table.RecCount(); ++n, table.Next()) {
            TQuestionRecord r;
            r.RecNo = table.RecNo();
            r.Question = table.FieldText("question");
            r.Objective = table.FieldText("objective");
            r.ExhibFile = table.FieldText("exhibfile");
            r.SelectNote = table.FieldText("selectnote");
            for (int i = 0; i < 5; ++i) {
                r.Answers[i] = table.FieldText(AnswerFields[i]);
                r.Checks[i] = table.FieldBool(CheckFields[i]);
            }
            r.Brisquet = table.FieldBool("brisquet");
            for (int i = 0; i < 3; ++i) {
                r.Topics[i] = table.FieldText(QStringLiteral("topic%1").arg(i + 1));
                r.Pages[i] = table.FieldText(QStringLiteral("top%1acropg").arg(i + 1));
            }
            s.Records << r;
        }
    } catch (const EPlatformError& e) {
        s.Error = e.Message();
    }
    return s;
}

const TSample& Sample() {
    // Built on the first call and shared by every later test, so the files are read once per run.
    static const TSample sample = Load();
    return sample;
}

// Declares `sample` in the caller's scope; ASSERT_TRUE returns from the caller on failure, so it
// only works in functions returning void, such as the test bodies and ExpectEveryAnswerShown.
#define REQUIRE_SAMPLE()                                                                           \
    const TSample& sample = Sample();                                                              \
    ASSERT_TRUE(sample.Error.isEmpty()) << sample.Error.toStdString()

std::string Where(const TQuestionRecord& r) {
    // Names a record in failure messages by its number and the first 60 characters of its
    // question.
    return "record " + std::to_string(r.RecNo) + ": " + r.Question.left(60).toStdString();
}

TEST(SampleTest, SettingsFileHasEveryKeyTheProgramReads) {
    REQUIRE_SAMPLE();
    const struct {
        const char* Section;
        const char* Key;
    } keys[] = {{"TestInfo", "Test Name"},        {"TestInfo", "Number of Questions"},
                {"TestInfo", "Time Limit"},       {"TestInfo", "Passing Score"},
                {"Menu Options", "Write Scores"}, {"Menu Options", "Show Links"},
                {"Menu Options", "Show Chapter"}, {"Menu Options", "Show References"},
                {"BookFormat", "Format"},         {"Objectives", "ObjectiveCount"}};
    TStRegIni ini(QDir(sample.Folder).filePath("ev101.ini"));
    for (const auto& k : keys) {
        ini.SelectSection(k.Section);
        EXPECT_NE(ini.ReadText(k.Key, Missing), Missing) << k.Section << " / " << k.Key;
    }
    ini.SelectSection("BookFormat");
    EXPECT_EQ(ini.ReadText("Format", Missing), "Acrobat"); // compared exactly by the program
    ini.SelectSection("TestInfo");
    EXPECT_GT(ini.ReadNumber("Time Limit", 0), 0);
    const int passing = ini.ReadNumber("Passing Score", 0);
    // The passing score is accepted from 1 to 1000 inclusive.
    EXPECT_TRUE(passing > 0 && passing <= 1000) << passing;
}

TEST(SampleTest, ObjectiveCountMatchesTheListedObjectives) {
    REQUIRE_SAMPLE();
    EXPECT_GE(sample.ObjectiveCount, 8);
    EXPECT_LE(sample.ObjectiveCount, 30); // only the first 30 take part in a test
    QSet<QString> distinct;
    for (int i = 0; i < sample.Objectives.size(); ++i) {
        // A missing name would silently repeat the one before it on the options screen.
        EXPECT_NE(sample.Objectives[i], Missing) << "Objective" << i;
        distinct.insert(sample.Objectives[i]);
    }
    // Load reads exactly ObjectiveCount names, so this equality fails on any duplicate name.
    EXPECT_EQ(distinct.size(), sample.ObjectiveCount);
    TStRegIni ini(QDir(sample.Folder).filePath("ev101.ini"));
    ini.SelectSection("Objectives");
    // With ObjectiveCount 10 this asks for Objective10, which must be absent.
    EXPECT_EQ(ini.ReadText("Objective" + QString::number(sample.ObjectiveCount), Missing), Missing)
        << "more objectives are listed than ObjectiveCount says";
}

TEST(SampleTest, TableHoldsEnoughQuestionsWithEveryField) {
    REQUIRE_SAMPLE();
    EXPECT_GE(sample.Records.size(), 80);
    EXPECT_GE(sample.NumberOfQuestions, 1);
    EXPECT_LE(sample.NumberOfQuestions, sample.Records.size());
    QStringList expected = {"question", "objective",  "exhibfile",  "topic1",
                            "topic2",   "topic3",     "top1help",   "top2help",
                            "top3help", "top1acropg", "top2acropg", "top3acropg",
                            "chapter",  "feedback",   "selectnote", "brisquet"};
    for (int i = 0; i < 5; ++i)
        expected << AnswerFields[i] << CheckFields[i];
    for (const QString& name : expected)
        EXPECT_TRUE(sample.TableFields.contains(name)) << name.toStdString();
}

TEST(SampleTest, EveryQuestionBelongsToAListedObjectiveAndEveryObjectiveHasQuestions) {
    REQUIRE_SAMPLE();
    QMap<QString, int> perObjective;
    for (const TQuestionRecord& r : sample.Records) {
        // The selection matches names character for character.
        EXPECT_TRUE(sample.Objectives.contains(r.Objective))
            << Where(r) << " has objective '" << r.Objective.toStdString() << "'";
        ++perObjective[r.Objective];
    }
    for (const QString& name : sample.Objectives)
        EXPECT_GE(perObjective.value(name), 3) << name.toStdString();
}

TEST(SampleTest, CorrectAnswersAreAmongTheGivenAnswers) {
    REQUIRE_SAMPLE();
    for (const TQuestionRecord& r : sample.Records) {
        int correct = 0;
        for (int i = 0; i < 5; ++i) {
            if (r.Checks[i]) {
                ++correct;
                EXPECT_FALSE(r.Answers[i].trimmed().isEmpty())
                    << Where(r) << ": answer " << char('A' + i) << " is correct but empty";
            }
            // Given answers must run without a gap from A: if C is filled, B must be too, which,
            // checked at each step, means A as well.
            if (i > 0 && !r.Answers[i].isEmpty()) {
                EXPECT_FALSE(r.Answers[i - 1].isEmpty())
                    << Where(r) << ": gap before answer " << char('A' + i);
            }
        }
        EXPECT_GE(correct, 1) << Where(r);
        EXPECT_FALSE(r.Question.trimmed().isEmpty()) << Where(r);
    }
}

// A question with several correct answers says how many to pick, and only then.
TEST(SampleTest, MultipleAnswerQuestionsSayHowManyToChoose) {
    REQUIRE_SAMPLE();
    // Indexed by the number of correct answers; entries 0 and 1 are never used because the loop
    // starts at 2.
    const QString words[] = {"", "", "two", "three", "four", "five"};
    int multiple = 0;
    for (const TQuestionRecord& r : sample.Records) {
        const int correct = int(std::count(std::begin(r.Checks), std::end(r.Checks), true));
        // Every count from 2 to 5 is checked both ways: a question with three correct answers must
        // say "Choose three" in its text or note and must not say "Choose two", "Choose four" or
        // "Choose five".
        for (int n = 2; n <= 5; ++n) {
            const QString phrase = "Choose " + words[n];
            const bool says = r.Question.contains(phrase) || r.SelectNote.contains(phrase);
            EXPECT_EQ(says, correct == n) << Where(r) << " (" << correct << " correct)";
        }
        multiple += correct > 1;
    }
    EXPECT_GT(multiple, 0);
}

TEST(SampleTest, EveryExhibitNamedExistsAndLoads) {
    REQUIRE_SAMPLE();
    const QDir exhibits(QDir(sample.Folder).filePath("EX101"));
    QSet<QString> kinds;
    for (const TQuestionRecord& r : sample.Records) {
        if (r.ExhibFile.isEmpty())
            continue;
        const QString path = exhibits.filePath(r.ExhibFile);
        ASSERT_TRUE(QFileInfo::exists(path)) << Where(r) << ": " << path.toStdString();
        // The last four characters, lowered, so "map.BMP" gives ".bmp"; any exhibit that is not a
        // bitmap must end in ".txt".
        const QString ext = r.ExhibFile.right(4).toLower();
        kinds.insert(ext);
        if (ext == ".bmp")
            EXPECT_FALSE(QImage(path, "BMP").isNull()) << path.toStdString();
        else
            EXPECT_EQ(ext, ".txt") << Where(r);
        EXPECT_TRUE(r.Question.startsWith("Refer to the exhibit")) << Where(r);
    }
    // Both kinds must occur at least once in the sample.
    EXPECT_TRUE(kinds.contains(".txt"));
    EXPECT_TRUE(kinds.contains(".bmp"));
}

// Every given answer of every question can be read and chosen on the question screen: its text
// is shown whole beside its box, and no other text or box lies over them. Each record is reached as
// the test build reaches it, by the table's move after the selection's walk, once after a record
// with a fifth answer and once after one without: the screen keeps the layout of the record before.
void ExpectEveryAnswerShown(const TProgramFixture::TProgramFactory& factory) {
    REQUIRE_SAMPLE();
    TProgramFixture fixture;
    // The program under test works on copies in the fixture's own folder, so the built sample is
    // left as it is.
    for (const char* name : {"ev101.ini", "ev101.dbf", "ev101.dbt"})
        ASSERT_TRUE(QFile::copy(QDir(sample.Folder).filePath(name),
                                QDir(fixture.ProgramFolder()).filePath(name)))
            << name;
    // An empty factory starts the default program; the practice test passes one that builds
    // TPracticeProgram.
    TProgram& program = fixture.Start({}, {}, factory);
    fixture.FireSplash();
    ASSERT_TRUE(program.StartUp->Visible());
    fixture.Dialogs().ExpectNoMoreBoxes();

    TQuestions& screen = *program.Questions;
    TTzDbf& table = *screen.TzDbf1;
    // The empty loop only moves the table's cursor from the top to its end before the screen is
    // shown.
    for (table.GoTop(); !table.Eof(); table.Next()) {
    }
    screen.Show();

    int withFifth = 0, withoutFifth = 0;
    // Keeps the last record number with and without a fifth answer; a 0 left over means the sample
    // has no such record.
    for (const TQuestionRecord& r : sample.Records)
        (r.Answers[4].isEmpty() ? withoutFifth : withFifth) = r.RecNo;
    ASSERT_NE(withFifth, 0);
    ASSERT_NE(withoutFifth, 0);

    for (const TQuestionRecord& r : sample.Records)
        for (int before : {withFifth, withoutFifth}) {
            table.Go(before);
            table.Go(r.RecNo);
            SCOPED_TRACE(testing::Message() << Where(r) << ", after record " << before);
            for (int i = 0; i < 5; ++i) {
                if (r.Answers[i].isEmpty())
                    continue;
                const char letter = char('A' + i);
                const TLazyRichEdit* edit = screen.AnswerEdit(i);
                const TrsSuperCheck* box = screen.AnswerBox(i);
                EXPECT_TRUE(edit->isVisible()) << "text of answer " << letter << " hidden";
                EXPECT_EQ(edit->Text(), r.Answers[i]) << letter;
                EXPECT_TRUE(box->isVisible()) << "box " << letter << " hidden";
                // The five-answer layout leaves room for one line: a longer text is cut.
                EXPECT_LE(edit->document()->size().height(), edit->viewport()->height())
                    << "text of answer " << letter << " does not fit";
                // The box stands beside its text.
                EXPECT_TRUE(box->geometry().top() < edit->geometry().bottom() &&
                            edit->geometry().top() < box->geometry().bottom())
                    << "box " << letter << " is not beside its text";
                // Compares the answer's box with every other visible box, and its text with every
                // other visible text.
                for (int j = 0; j < 5; ++j) {
                    const QWidget* other = screen.AnswerBox(j);
                    if (j != i && other->isVisible()) {
                        EXPECT_FALSE(other->geometry().intersects(box->geometry()))
                            << "box " << char('A' + j) << " lies over box " << letter;
                    }
                    const QWidget* otherText = screen.AnswerEdit(j);
                    if (j != i && otherText->isVisible()) {
                        EXPECT_FALSE(otherText->geometry().intersects(edit->geometry()))
                            << "text " << char('A' + j) << " lies over text " << letter;
                    }
                }
            }
        }
    fixture.Dialogs().ExpectNoMoreBoxes();
}

TEST(SampleTest, EveryGivenAnswerIsShownOnTheQuestionScreen) {
    // Default factory: the ordinary program's question screen.
    ExpectEveryAnswerShown({});
}

TEST(SampleTest, EveryGivenAnswerIsShownOnThePracticeQuestionScreen) {
    ExpectEveryAnswerShown(
        [](TApplication& app) { return std::make_unique<TPracticeProgram>(app); });
}

TEST(SampleTest, EveryTopicPointsAtAPageOfTheBookHeadedByIt) {
    REQUIRE_SAMPLE();
    EXPECT_EQ(sample.BookFormat, "Acrobat");
    QPdfDocument book;
    ASSERT_EQ(book.load(QDir(sample.Folder).filePath("ev101.pdf")), QPdfDocument::Error::None);
    int topics = 0;
    for (const TQuestionRecord& r : sample.Records)
        for (int i = 0; i < 3; ++i) {
            if (r.Topics[i].isEmpty())
                continue;
            ++topics;
            bool number = false;
            // The page field must be a whole number within the book; 1-based here, while
            // getAllText counts from 0.
            const int page = r.Pages[i].toInt(&number);
            ASSERT_TRUE(number && page >= 1 && page <= book.pageCount())
                << Where(r) << ": page '" << r.Pages[i].toStdString() << "'";
            // A long heading wraps.
            const QString text = book.getAllText(page - 1).text().simplified();
            EXPECT_TRUE(text.startsWith(r.Topics[i]))
                << Where(r) << ": " << r.Topics[i].toStdString();
            // The page must also carry its own printed number, as the book writer puts "Page N" at
            // each foot.
            EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(page))) << Where(r);
        }
    // More topics than records means the records average more than one topic.
    EXPECT_GT(topics, sample.Records.size());
}

TEST(SampleTest, AboutHalfOfTheQuestionsAreInTheDrillSet) {
    REQUIRE_SAMPLE();
    int drill = 0;
    QSet<QString> objectivesInDrill;
    for (const TQuestionRecord& r : sample.Records) {
        if (r.Brisquet) {
            ++drill;
            objectivesInDrill.insert(r.Objective);
        }
    }
    // Share of records flagged brisquet; 45 of 90 gives 0.5, inside the accepted 0.4 to 0.6.
    const double share = double(drill) / double(sample.Records.size());
    EXPECT_GE(share, 0.4);
    EXPECT_LE(share, 0.6);
    // An objective without drill questions would make a drill on it alone fail to build.
    for (const QString& name : sample.Objectives)
        EXPECT_TRUE(objectivesInDrill.contains(name)) << name.toStdString();
}

TEST(SampleTest, LogosFitTheirPlaces) {
    REQUIRE_SAMPLE();
    for (int k = 1; k <= 3; ++k) {
        const QString path = QDir(sample.Folder).filePath(QStringLiteral("Logo%1.bmp").arg(k));
        const QImage logo(path, "BMP");
        ASSERT_FALSE(logo.isNull()) << path.toStdString();
        // Each of the three logos must have exactly this pixel size.
        EXPECT_EQ(logo.size(), QSize(89, 81)) << path.toStdString();
    }
}

TEST(SampleTest, AccentedLettersSurviveTheCodePage) {
    REQUIRE_SAMPLE();
    bool found = false;
    for (const TQuestionRecord& r : sample.Records)
        found = found || r.Question.contains(QStringLiteral("caf\u00e9"));
    EXPECT_TRUE(found);
}

} // namespace
