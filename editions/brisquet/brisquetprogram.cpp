#include "brisquetprogram.h"

#include "brisquetdisclaimer.h"
#include "brisquetqselector.h"
#include "brisquetquestions.h"
#include "brisquetstartup.h"
#include "paths.h"

namespace {

constexpr int ShowNormal = 1;
// The help viewer takes its command line in a buffer of this size.
constexpr qsizetype HelpParametersLength = 255;

} // namespace

TBrisquetProgram::TBrisquetProgram(TApplication& app) : TProgram(app) {
    Literals.Title = QStringLiteral("Brisquet");
    Literals.HelpFile = QStringLiteral("brisquets.hlp");
    Literals.StartUpHelpTopic = QStringLiteral("The_Welcome_Screen");
    Literals.OptionsHelpTopic = QStringLiteral("The_Options_Screen");
    // Nothing is graded, so no score file is written.
    Literals.ScoreValueName.clear();
    Literals.GradeValueName.clear();
    Literals.NotesPrefix = QStringLiteral("BQnotes");
    Literals.StartOverProgram = QStringLiteral("Brisquet.exe");
    // Only the window system's own help requests use it, so it carries no folder; set
    // before any screen exists.
    app.SetHelpFile(Literals.HelpFile);
}

TStartUp* TBrisquetProgram::CreateStartUp() {
    return new TBrisquetStartUp(*this);
}

TDisclaimer* TBrisquetProgram::CreateDisclaimer() {
    return new TBrisquetDisclaimer(*this);
}

TQuestions* TBrisquetProgram::CreateQuestions() {
    return new TBrisquetQuestions(*this);
}

TQSelector* TBrisquetProgram::CreateQSelector() {
    return new TBrisquetQSelector(*this);
}

void OpenBrisquetHelp(TProgram& program, const QString& topic) {
    const QString parameters =
        (QStringLiteral("-i ") + topic + u' ' + DirectoryPart(program.Location.ExeFolder) + u'/' +
         program.Literals.HelpFile)
            .left(HelpParametersLength);
    LaunchFile(program.App, QStringLiteral("winhlp32.exe"), parameters, program.Location.ExeFolder,
               ShowNormal);
}
