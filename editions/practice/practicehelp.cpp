/*
 * Builds the help viewer's parameters for a topic and starts the viewer in the program folder,
 * pointing it at the edition's help file.
 */
#include "practicehelp.h"

#include "application.h"
#include "paths.h"
#include "program.h"

namespace {

constexpr int ShowNormal = 1;
// The viewer's parameters came in a short string.
constexpr qsizetype MaxParameters = 255;

} // namespace

void PracticeHelp(TProgram& program, const QString& topic) {
    const QString exeFolder = program.Location.ExeFolder;
    // With program folder /a/b the parameters read "-i topic /a/" followed by the help file name,
    // cut to 255 characters.
    const QString parameters = (QStringLiteral("-i ") + topic + u' ' + DirectoryPart(exeFolder) +
                                u'/' + program.Literals.HelpFile)
                                   .left(MaxParameters);
    LaunchFile(program.App, QStringLiteral("winhlp32.exe"), parameters, exeFolder, ShowNormal);
}
