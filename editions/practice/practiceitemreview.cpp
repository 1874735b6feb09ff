/*
 * Gives the item review's help button this screen's topic.
 */
#include "practiceitemreview.h"

#include "practicehelp.h"

void TPracticeItemReview::Button6Click() {
    PracticeHelp(Program, QStringLiteral("The_Item_Review_Screen"));
}
