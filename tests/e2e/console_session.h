// Helpers for end-to-end tests of the text console ("-c").
//
// The console has no "isready": a test knows that its commands are done
// when the reply to a marker command arrives.  Loading a file that does not
// exist serves as the marker: it prints three fixed lines (the loading line,
// its empty line and the line saying the file cannot be opened) and changes
// nothing but the clocks, which every timed test sets itself.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "uci_session.h"

inline constexpr char kConsoleMarker[] = "load vrel-marker.none";
inline constexpr char kConsoleMarkerReply[] = "loading vrel-marker.none, tag ";
inline constexpr char kConsoleMarkerFailure[] = "cannot open PGN file vrel-marker.none: No such file or directory";

// The start position as the console prints it: EPD line, eight ranks, side.
inline const std::vector<std::string> kStartBoard = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "  r n b q k b n r",
    "  o o o o o o o o",
    "  - + - + - + - +",
    "  + - + - + - + -",
    "  - + - + - + - +",
    "  + - + - + - + -",
    "  P P P P P P P P",
    "  R N B Q K B N R",
    "white",
    "",
};

// Sends the commands and then the marker; the lines printed before the
// marker's reply.
inline std::vector<std::string> Console(EngineProcess& e, const std::vector<std::string>& commands,
                                        double timeout = kReplyTimeout) {
  for (const auto& c : commands) e.Send(c);
  e.Send(kConsoleMarker);
  bool found = false;
  auto lines = e.ReadUntil(kConsoleMarkerReply, timeout, &found);
  EXPECT_TRUE(found) << "no reply after " << (commands.empty() ? "" : commands.back());
  if (found) {
    lines.pop_back();
    EXPECT_EQ(e.ReadLine(timeout).value_or("?"), "");  // the reply's own empty line
    EXPECT_EQ(e.ReadLine(timeout).value_or("?"), kConsoleMarkerFailure);
  }
  return lines;
}

// A console engine whose start-up lines (table, calibration, first board)
// have been read.
inline std::unique_ptr<EngineProcess> StartConsole(const std::vector<std::string>& extra = {},
                                                   const std::string& dir = "") {
  std::vector<std::string> args = {"-c", "-hash", "4"};
  args.insert(args.end(), extra.begin(), extra.end());
  auto e = StartEngine(args, dir);
  Console(*e, {}, kStartTimeout);
  return e;
}

// The EPD line of the last board printed among `lines` ("" when none): the
// line before the eight ranks that end with the side to move.
inline std::string LastBoardEpd(const std::vector<std::string>& lines) {
  for (std::size_t i = lines.size(); i-- > 9;)
    if (lines[i] == "white" || lines[i] == "black") return lines[i - 9];
  return "";
}

inline bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The lines that start with `prefix`.
inline std::vector<std::string> WithPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (StartsWith(l, prefix)) out.push_back(l);
  return out;
}

// What "tune" did in a console started in `dir` on its "tune.epd", with
// "quit" sent along.  The trainer looks at its input only every 8000
// positions, so what it printed by "quit" depends on the look that read it:
// 2 positions a pass with "quit" read at the first look print exactly what
// 4 a pass print with it read at the second.  So "tune" and "quit" go in one
// write (of fewer bytes than a pipe passes whole): the engine reads them in
// one block, and "quit" already waits when the trainer first looks, after
// 7999 positions.  A "quit" read later is a fault of the engine's input.
struct TuneRun {
  std::vector<std::string> lines;  // up to "done!"
  bool done = false;               // "done!" came within the timeout
  int exit_code = -1;
};
inline TuneRun RunTuneUntilQuit(const std::string& dir, double timeout) {
  auto e = StartConsole({}, dir);
  e->SendRaw("tune mtl_pawn\nquit\n");
  TuneRun run;
  run.lines = e->ReadUntil("done!", timeout, &run.done);
  run.exit_code = e->WaitExit(timeout);
  return run;
}

// The passes ended (one "pass = N" line each) when the trainer reads
// "quit" at its `look`-th look, with `per_pass` positions a pass: the last
// of the 8000 look - 1 positions counted lies in the pass that was running.
inline long PassesByLook(long look, long per_pass) { return (8000 * look - 2) / per_pass; }

// The positions a pass of `run` counted: the P that gives the passes
// printed by the first look; 0 when no P does (no pass ended, or "quit"
// was not read at the first look).
inline long PositionsAPass(const TuneRun& run) {
  const long passes = CountPrefix(run.lines, "pass = ");
  if (passes == 0) return 0;
  const long p = PassesByLook(1, 1) / passes;
  return p >= 1 && PassesByLook(1, p) == passes ? p : 0;
}

// Whether the passes of `run` are what `per_pass` positions a pass give by
// some look (up to the 1000th): the count a test whose file it knows can
// check whenever "quit" is read.
inline bool PassesFitSomeLook(const TuneRun& run, long per_pass) {
  const long passes = CountPrefix(run.lines, "pass = ");
  for (long look = 1; look <= 1000; ++look)
    if (PassesByLook(look, per_pass) == passes) return true;
  return false;
}

// The passes of `run` as one line: whether every pass line follows the one
// before ("pass = 2", "pass = 3", ...), and whether every pass ended with
// the average error `error`; no number of passes, which changes with the
// look that reads "quit".
inline std::string TunePasses(const TuneRun& run, const std::string& error) {
  const auto passes = WithPrefix(run.lines, "pass = ");
  bool in_order = !passes.empty();
  for (std::size_t i = 0; i < passes.size(); ++i)
    in_order = in_order && passes[i] == "pass = " + std::to_string(i + 2) + ", rewinding EPD file";
  const bool errors = CountPrefix(run.lines, "avg err= ") == static_cast<int>(passes.size()) &&
                      CountPrefix(run.lines, "avg err= " + error) == static_cast<int>(passes.size());
  return std::string(in_order ? "passes in order" : "passes out of order") + ", " +
         (errors ? "avg err= " + error + " every pass" : "other errors");
}

// The lines of `run` that start with `prefix` and come before its first
// pass ended: what one pass printed.
inline std::vector<std::string> FirstPassLines(const TuneRun& run, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : run.lines) {
    if (StartsWith(l, "pass = ")) break;
    if (StartsWith(l, prefix)) out.push_back(l);
  }
  return out;
}

// Quits and expects a clean exit.
inline void QuitConsole(EngineProcess& e) {
  e.Send("quit");
  EXPECT_EQ(e.WaitExit(kReplyTimeout), 0);
}
