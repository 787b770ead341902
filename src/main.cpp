/*
 * Hands control to runGame and ignores the command-line arguments.
 */
#include "shell/startup.h"

int main(int, char**) { runGame(); }
