// The configuration file: options given as lines of "name = value".
//
// Each line sets one option through the same setter as UCI "setoption", so
// it gets the same clamps and confirmation lines; '#' starts a comment and
// lines without '=' are skipped.  The name ends at the '=' (blanks before it
// removed; an indented line names no option), the value starts after it
// (leading blanks skipped, a trailing carriage return removed).  A file may
// set "ConfigFilePath" and so load another file; a file that is being loaded
// is never loaded again from inside itself, and nesting is bounded, so the
// work stays in proportion to the lines read.  After a whole file the values become the defaults
// that "uci" reports and the next search re-derives its parameters.
#pragma once

// Deepest nesting of files loaded through "ConfigFilePath" lines.
inline constexpr int kMaxConfigNesting = 8;

// Loads the file named by Personality.ConfigFilePath: 1 when it was opened
// and read, 0 when it cannot be opened (silently), is being loaded already
// or nesting is too deep.
int LoadConfigFile();
