/*
 * Passes the command line to Port_Main, whose result becomes the exit status.
 */
#include "port/engine/ProgramEntry.h"

int main(int argc, char** argv) {
    return Port_Main(argc, argv);
}
