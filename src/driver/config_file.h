// The configuration file: options given as lines of "name = value".
//
// Each line sets one option through the same setter as UCI "setoption", so
// it gets the same clamps and confirmation lines; '#' starts a comment and
// lines without '=' are skipped.  The name ends at the '=' (blanks and tabs
// before it removed; an indented line names no option), the value starts
// after it (leading blanks and tabs skipped, a trailing carriage return
// removed).  A file may set "ConfigFilePath" and so load another file; a
// file that is being loaded is never loaded again from inside itself, and
// nesting is bounded, so the work stays in proportion to the lines read.
// Only a regular file is read: one that cannot be opened, and a device,
// pipe or folder in its place (a device such as /dev/zero would be read
// without end), is said on one line, as a book file that cannot be used
// is.  After a whole file the values become the defaults that "uci"
// reports and the next search re-derives its parameters.
#pragma once

// Deepest nesting of files loaded through "ConfigFilePath" lines.
inline constexpr int kMaxConfigNesting = 8;

// Loads the file named by Personality.ConfigFilePath: 1 when it was opened
// and read, 0 when no file is named ("" or "<empty>", silently), when it
// cannot be opened or is not a regular file ("cannot open configuration
// file <path>: <reason>"), is being loaded already or nesting is too deep.
// A file that is opened is noted among the run's inputs (run_inputs.h).
int LoadConfigFile();
