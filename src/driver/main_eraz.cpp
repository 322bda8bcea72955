// The program eraz: no arguments, works in its current directory.
#include "driver/gibbsmain.h"
#include "platform/fstop.h"

int main() { return fort::run_main(GIBBSMAIN); }
