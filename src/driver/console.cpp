// Placeholder until the console interpreter lands: console commands do nothing.
#include "driver/console.h"

void ProcessConsole(const char*) {}
