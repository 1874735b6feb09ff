/*
 * Options screen whose Help button opens the edition's options topic in the help viewer.
 */
#include "brisquetdisclaimer.h"

#include "brisquetprogram.h"

TBrisquetDisclaimer::TBrisquetDisclaimer(TProgram& program) : TDisclaimer(program) {}

void TBrisquetDisclaimer::HelpBtnClick() {
    OpenBrisquetHelp(Program, Program.Literals.OptionsHelpTopic);
}
