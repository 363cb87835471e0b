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
// "quit" sent along: the trainer looks at the input every 8000 positions,
// where the "quit" waits, so the passes printed by then tell how many
// positions a pass counts.
struct TuneRun {
  std::vector<std::string> lines;  // up to "done!"
  bool done = false;               // "done!" came within the timeout
  int exit_code = -1;
};
inline TuneRun RunTuneUntilQuit(const std::string& dir, double timeout) {
  auto e = StartConsole({}, dir);
  e->Send("tune mtl_pawn");
  e->Send("quit");
  TuneRun run;
  run.lines = e->ReadUntil("done!", timeout, &run.done);
  run.exit_code = e->WaitExit(timeout);
  return run;
}

// Quits and expects a clean exit.
inline void QuitConsole(EngineProcess& e) {
  e.Send("quit");
  EXPECT_EQ(e.WaitExit(kReplyTimeout), 0);
}
