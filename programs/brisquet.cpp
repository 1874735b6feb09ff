/*
 * Starts the Brisquet program by handing its class to RunProgram.
 */
#include "brisquetprogram.h"
#include "runprogram.h"

int main(int argc, char** argv) {
    return RunProgram<TBrisquetProgram>(argc, argv);
}
