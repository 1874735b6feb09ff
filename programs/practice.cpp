/*
 * Starts the practice program by handing its class to RunProgram.
 */
#include "practiceprogram.h"
#include "runprogram.h"

int main(int argc, char** argv) {
    return RunProgram<TPracticeProgram>(argc, argv);
}
