// Ending the program after a failure it cannot go on from.
//
// Start-up failures (no game record, no thread pool, no transposition table)
// and failed rebuilds after an option change end the program with a reason
// on standard error, where a GUI's log or a person at the terminal sees it,
// and a non-zero exit code.  The search threads may still be polling their
// state bytes, so the process ends at once without running static
// destructors under them; every output line has been flushed already.
#pragma once

// Exit codes of the program besides 0.
inline constexpr int kExitStartupFailure = 1;
inline constexpr int kExitRebuildFailure = -1;  // 255 to a POSIX parent

// Writes "vrel: <reason>" to standard error and ends the process with `code`;
// the reason is formatted as printf formats it.
[[noreturn]] void FailAndExit(int code, const char* reason, ...) __attribute__((format(gnu_printf, 2, 3)));
