/*
 * Gives the score report's help button this screen's topic.
 */
#include "practiceresults.h"

#include "practicehelp.h"

void TPracticeResults::Button3Click() {
    PracticeHelp(Program, QStringLiteral("The_Results_Screen"));
}
