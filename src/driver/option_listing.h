// The option listing that "uci" prints.
//
// A user interface builds its option dialog from these lines, so their
// order, names, types and ranges are fixed; the defaults come from
// DefaultPersonality, which holds the values given on the command line, in
// configuration files and by earlier "setoption" commands.  "UCI_Elo" is
// listed with the calibrated full-speed Elo as its maximum (and as its
// default while none was set).
#pragma once

#include "board/types.h"

// "option name <name> type spin default <d> min <min> max <max>"
void ShowOptionSpin(const char* name, int def, int min, int max);
// "option name <name> type check default true|false"
void ShowOptionCheck(const char* name, int flag);
// "option name <name> type string default <mg>,<eg>"
void ShowOptionIntPair(const char* name, const i16* pair);

// Prints every option line in listing order.  A "UCI_Elo" default of 0 in
// DefaultPersonality is first replaced by the calibrated full-speed Elo.
void ShowOptionList();
