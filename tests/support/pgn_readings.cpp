/*
 * Runs the program's PGN readers on a PGN text in a child process and compares what they give with
 * what the sound fixture gives. ReadPgnInChild writes the text into a new temporary folder, runs
 * ReadAllReaders through RunInChild with that folder, and then parses the files left there into a
 * PgnReading: book entries and counts, four scanner outputs and one board per loaded game.
 * DamageCheck reads the fixture, each game alone and the file without each game once, in Prepare,
 * and keeps those readings. Check then reads a damaged file and holds it to the whole fixture when
 * the damage touches no move, or else only to the undamaged games.
 */
#include "pgn_readings.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "child_reading.h"
#include "pgn_damage.h"
#include "board/position.h"
#include "book/book_builder.h"
#include "driver/game_files.h"
#include "driver/options.h"
#include "driver/program_state.h"
#include "driver/text.h"
#include "search/records.h"
#include "tools/pgn_scanner.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// In the child: the readings, each output kept under a name of its own.
bool ReadAllReaders(int games) {
  if (!StdoutTo("stdout.txt")) return false;
  CopyTruncated(PBlock.pgn_file, "games.pgn");
  PG_CreateBook();
  for (int mode = 1; mode <= 4; ++mode) {
    Scan_PGN_File("games.pgn", mode);
    const std::string name = "scan" + std::to_string(mode) + ".txt";
    // The scanner leaves its output in tmp.pgn for mode 1 and in tmp.epd for the other modes;
    // renaming it under the mode's own name keeps the next mode from writing over it.
    std::rename(mode == 1 ? "tmp.pgn" : "tmp.epd", name.c_str());
  }
  std::string boards;
  for (int game = 1; game <= games; ++game) {
    // Stdout goes to load.txt for each game, and the flush pushes the game's messages there before
    // the file is read back for "can't parse" lines.
    if (!StdoutTo("load.txt")) return false;
    LoadGame("games.pgn", std::to_string(game).c_str());
    std::fflush(stdout);
    char fen[128];
    MakeEPD(&CTD->pos, fen);
    boards += std::string(fen) + "\n";
    for (const std::string& line : Lines(ReadWhole("load.txt")))
      if (line.find("can't parse") != std::string::npos) boards += line + "\n";
    // "--" closes each game's entry (its board in EPD, then any parse messages), and the parent
    // splits boards.txt on it.
    boards += "--\n";
  }
  return WriteWhole("boards.txt", boards);
}

}  // namespace

bool ReadPgnInChild(const std::string& text, int games, PgnReading* out, std::string* error) {
  // The counter keeps the folders of successive calls in one process apart, and the pid keeps
  // parallel test processes apart.
  static int runs = 0;
  const fs::path folder = fs::temp_directory_path() / ("vrel-pgn-" + std::to_string(getpid()) + "-" +
                                                       std::to_string(++runs));
  std::error_code ec;
  // Clears any folder left under the same name, so that create_directory can succeed.
  fs::remove_all(folder, ec);
  if (!fs::create_directory(folder, ec) || !WriteWhole(folder / "games.pgn", text)) {
    *error = "cannot write " + (folder / "games.pgn").string();
    return false;
  }
  *error = RunInChild(folder, [games] { return ReadAllReaders(games); });
  if (!error->empty()) {
    fs::remove_all(folder, ec);
    return false;
  }
  *out = PgnReading();
  const std::string book = ReadWhole(folder / "tmp_book.bin");
  auto u16_at = [&book](std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(book[i]) << 8 |
                                      static_cast<unsigned char>(book[i + 1]));
  };
  // The book is a run of 16-byte records: an 8-byte big-endian key, then two big-endian 16-bit
  // numbers at bytes 8 and 10, stored as (key, first) mapped to second. Bytes 12 to 15 are not
  // read, and a trailing partial record is skipped.
  for (std::size_t at = 0; at + 16 <= book.size(); at += 16) {
    std::uint64_t key = 0;
    for (int i = 0; i < 8; ++i) key = key << 8 | static_cast<unsigned char>(book[at + i]);
    out->book[{key, u16_at(at + 8)}] = u16_at(at + 10);
  }
  for (const std::string& line : Lines(ReadWhole(folder / "stdout.txt")))
    if (std::sscanf(line.c_str(), "ngames= %d, nmoves= %d", &out->book_games, &out->book_moves) == 2) break;
  for (int mode = 1; mode <= 4; ++mode) {
    std::vector<std::string>& lines = out->scan[mode];
    for (std::string& line : Lines(ReadWhole(folder / ("scan" + std::to_string(mode) + ".txt")))) {
      // Tags whose value starts with "game_" are reduced to one form, so that outputs of files
      // that number their games differently still compare equal line for line.
      if (line.rfind("[Tag \"game_", 0) == 0) line = "[Tag \"game_\"]";
      lines.push_back(line);
    }
    // Drops one trailing empty line, so that outputs joined game after game line up with the
    // output of the whole file.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
  }
  std::string board;
  for (const std::string& line : Lines(ReadWhole(folder / "boards.txt"))) {
    if (line == "--") {
      out->boards.push_back(board);
      board.clear();
    } else {
      board += line + "\n";
    }
  }
  fs::remove_all(folder, ec);
  return true;
}

namespace {

std::string Joined(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to && i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

// What "load" of game number j + 1 gave where the fixture gives another board.
std::string BoardFault(std::size_t j, const std::string& got, const std::string& want) {
  return "load " + std::to_string(j + 1) + " gives\n" + got + "where the fixture gives\n" + want;
}

}  // namespace

bool DamageCheck::Prepare(std::string* error) {
  if (ready_) return true;
  const int n = games_.Count();
  // Only the fixture is loaded game by game. The alone and without readings pass 0 games and so
  // have no boards; they serve the book and the scanner checks.
  if (!ReadPgnInChild(games_.Join(0, n), n, &plain_, error)) return false;
  alone_.resize(n);
  without_.resize(n);
  for (int i = 0; i < n; ++i)
    if (!ReadPgnInChild(games_.Join(i, i + 1), 0, &alone_[i], error) ||
        !ReadPgnInChild(games_.Without(i), 0, &without_[i], error))
      return false;
  // A failed read leaves ready_ false, so the next Check tries all the reads again.
  ready_ = true;
  return true;
}

std::string DamageCheck::Check(const Damage& damage) {
  std::string error;
  if (!Prepare(&error)) return error;
  // A damage that changes nothing would pass trivially, so it is reported as a failure of the
  // damage itself.
  if (damage.text == games_.Join(0, games_.Count())) return "the damage left the file as it was\n";
  PgnReading got;
  if (!ReadPgnInChild(damage.text, games_.Count(), &got, &error)) return error;
  return TouchesNoMove(damage.kind) ? CheckNoMoveLost(got) : CheckOtherGames(damage, got);
}

std::string DamageCheck::CheckNoMoveLost(const PgnReading& got) const {
  // Both readings load games_.Count() games, so their board lists have the same length and are
  // compared index by index.
  if (got == plain_) return "";
  std::string faults;
  if (got.book != plain_.book || got.book_games != plain_.book_games || got.book_moves != plain_.book_moves)
    faults += "-mkbook gives " + std::to_string(got.book.size()) + " entries, ngames= " +
              std::to_string(got.book_games) + ", nmoves= " + std::to_string(got.book_moves) + "; the fixture " +
              std::to_string(plain_.book.size()) + " entries, ngames= " + std::to_string(plain_.book_games) +
              ", nmoves= " + std::to_string(plain_.book_moves) + "\n";
  for (int mode = 1; mode <= 4; ++mode)
    if (got.scan[mode] != plain_.scan[mode])
      faults += "-scan_pgn" + std::to_string(mode) + " writes\n" + Joined(got.scan[mode], 0, got.scan[mode].size()) +
                "where the fixture gives\n" + Joined(plain_.scan[mode], 0, plain_.scan[mode].size());
  for (std::size_t j = 0; j < plain_.boards.size(); ++j)
    if (got.boards[j] != plain_.boards[j])
      faults += BoardFault(j, got.boards[j], plain_.boards[j]);
  return faults;
}

std::string DamageCheck::CheckOtherGames(const Damage& damage, const PgnReading& got) const {
  const int n = games_.Count();
  const int k = damage.game;
  const PgnReading& others = without_[k];
  std::string faults;
  // The book: every other game counted, every entry of theirs written; and
  // nothing gained: no entry that neither the fixture nor the other games
  // give, and no (position, move) pair beyond the fixture's (a damaged game
  // that ran on into the next one would replay its moves in positions no
  // game reaches).
  if (got.book_games < others.book_games)
    faults += "-mkbook counts " + std::to_string(got.book_games) + " games, the other games alone " +
              std::to_string(others.book_games) + "\n";
  // A lost entry is one the other games give and the damaged file does not. A gained entry is one
  // that neither the other games nor the whole fixture give, so entries from the damaged game's
  // own sound moves are allowed.
  std::size_t lost = 0, gained = 0;
  for (const auto& [entry, weight] : others.book) lost += got.book.count(entry) == 0;
  for (const auto& [entry, weight] : got.book) gained += others.book.count(entry) + plain_.book.count(entry) == 0;
  if (lost > 0)
    faults += "-mkbook loses " + std::to_string(lost) + " of the other games' " + std::to_string(others.book.size()) +
              " book entries\n";
  if (gained > 0) faults += "-mkbook writes " + std::to_string(gained) + " entries that no game gives\n";
  if (got.book_moves > plain_.book_moves)
    faults += "-mkbook counts nmoves= " + std::to_string(got.book_moves) + ", more than the fixture's " +
              std::to_string(plain_.book_moves) + "\n";

  // The scanner: the games before the damaged one give what they give
  // alone, and so do the games after it.
  for (int mode = 1; mode <= 4; ++mode) {
    std::vector<std::string> before, after;
    for (int i = 0; i < k; ++i) before.insert(before.end(), alone_[i].scan[mode].begin(), alone_[i].scan[mode].end());
    for (int i = k + 1; i < n; ++i) after.insert(after.end(), alone_[i].scan[mode].begin(), alone_[i].scan[mode].end());
    const std::vector<std::string>& lines = got.scan[mode];
    // head holds when the output begins with the outputs of the games before k, each read alone,
    // and tail when it ends with those of the games after k. The size check for tail keeps the two
    // from overlapping: with 3 lines before and 2 after, a 4-line output fails even when its last
    // 2 lines match.
    const bool head = lines.size() >= before.size() && std::equal(before.begin(), before.end(), lines.begin());
    const bool tail = lines.size() >= before.size() + after.size() &&
                      std::equal(after.rbegin(), after.rend(), lines.rbegin());
    if (!head || !tail)
      faults += "-scan_pgn" + std::to_string(mode) + " " + (head ? "after" : "before") +
                " the damaged game writes\n" + Joined(lines, 0, lines.size()) + "where the other games give\n" +
                Joined(before, 0, before.size()) + "...\n" + Joined(after, 0, after.size());
  }

  // "load": every other game number loads the board it loads in the fixture
  // (the games after the damaged one one number lower when the damage
  // took the damaged game's Event tag).
  for (int j = 0; j < k; ++j)
    if (got.boards[j] != plain_.boards[j])
      faults += BoardFault(j, got.boards[j], plain_.boards[j]);
  // Shift 0 compares fixture game j with got's game j, and shift 1 with got's game j - 1. With k =
  // 2 and n = 5, shift 1 compares got.boards[2] and [3] with plain_.boards[3] and [4]. When
  // neither shift lines up, the faults are listed against shift 0.
  for (const int shift : {0, 1}) {
    bool same = true;
    for (int j = k + 1; j < n; ++j) same = same && got.boards[j - shift] == plain_.boards[j];
    if (same) break;
    if (shift == 1)
      for (int j = k + 1; j < n; ++j)
        if (got.boards[j] != plain_.boards[j])
          faults += BoardFault(j, got.boards[j], plain_.boards[j]);
  }
  return faults;
}
