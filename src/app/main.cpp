/*
 * Hands the command line to velocitroneMain and returns its exit code.
 */
#include "app/entry.h"

int main(int argc, char** argv) {
    return velocitroneMain(argc, argv);
}
