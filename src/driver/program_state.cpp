#include "driver/program_state.h"

ProgramBlock PBlock;
