/*
 * Brisquet start screen: the constructor sets the product picture from the title, SetBookFile
 * picks the reference book path, and Button1 opens the start-up help topic.
 */
#include "brisquetstartup.h"

#include "brisquetprogram.h"
#include "pictures.h"
#include "textparts.h"

#include <QLabel>

TBrisquetStartUp::TBrisquetStartUp(TProgram& program) : TStartUp(program) {
    Image1->resize(323, 58);
    Image1->setPixmap(ProductPicture(program.Literals.Title, 323, 58));
}

void TBrisquetStartUp::SetBookFile() {
    TTestSettings& settings = Program.Settings;
    const TTestLocation& location = Program.Location;
    // A registry path of two or more characters is used as it stands; anything shorter counts as
    // unset.
    if (location.RegBookPath.size() >= 2) {
        settings.BookFile = location.RegBookPath;
        return;
    }
    // A bare name: the book is looked for in the current folder when the references open it.
    if (settings.BookFileFormat == QStringLiteral("Acrobat"))
        settings.BookFile = WithoutLast(settings.TestDbfName, 3) + QStringLiteral("pdf");
    else if (settings.BookFileFormat == QStringLiteral("Help"))
        settings.BookFile = WithoutLast(settings.TestDbfName, 3) + QStringLiteral("hlp");
}

void TBrisquetStartUp::Button1Click() {
    OpenBrisquetHelp(Program, Program.Literals.StartUpHelpTopic);
}
