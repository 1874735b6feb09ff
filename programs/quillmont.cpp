/*
 * Starts the main program by handing TProgram to RunProgram.
 */
#include "program.h"
#include "runprogram.h"

int main(int argc, char** argv) {
    return RunProgram<TProgram>(argc, argv);
}
