#include "pgn_readings.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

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

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteAll(const char* name, const std::string& bytes) {
  std::FILE* f = std::fopen(name, "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// In the child: the readings, each output kept under a name of its own.
void ReadInChild(int games) {
  std::fflush(stdout);
  const int fd = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || dup2(fd, 1) != 1) _exit(3);
  close(fd);
  CopyTruncated(PBlock.pgn_file, "games.pgn");
  PG_CreateBook();
  std::fflush(stdout);
  for (int mode = 1; mode <= 4; ++mode) {
    Scan_PGN_File("games.pgn", mode);
    const std::string name = "scan" + std::to_string(mode) + ".txt";
    std::rename(mode == 1 ? "tmp.pgn" : "tmp.epd", name.c_str());
  }
  std::fflush(stdout);
  std::string boards;
  for (int game = 1; game <= games; ++game) {
    std::fflush(stdout);
    const int load_fd = open("load.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (load_fd < 0 || dup2(load_fd, 1) != 1) _exit(3);
    close(load_fd);
    LoadGame("games.pgn", std::to_string(game).c_str());
    std::fflush(stdout);
    char fen[128];
    MakeEPD(&CTD->pos, fen);
    boards += std::string(fen) + "\n";
    for (const std::string& line : Lines(ReadAll("load.txt")))
      if (line.find("can't parse") != std::string::npos) boards += line + "\n";
    boards += "--\n";
  }
  if (!WriteAll("boards.txt", boards)) _exit(4);
  _exit(0);
}

}  // namespace

bool ReadPgnInChild(const std::string& text, int games, PgnReading* out, std::string* error) {
  static int runs = 0;
  const fs::path folder = fs::temp_directory_path() / ("vrel-pgn-" + std::to_string(getpid()) + "-" +
                                                       std::to_string(++runs));
  std::error_code ec;
  fs::remove_all(folder, ec);
  if (!fs::create_directory(folder, ec)) {
    *error = "cannot create " + folder.string();
    return false;
  }
  const fs::path games_file = folder / "games.pgn";
  if (!WriteAll(games_file.c_str(), text)) {
    *error = "cannot write " + games_file.string();
    return false;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    *error = std::string("cannot fork: ") + std::strerror(errno);
    return false;
  }
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(2);
    ReadInChild(games);
  }
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = "the reading child failed (status " + std::to_string(status) + ")";
    fs::remove_all(folder, ec);
    return false;
  }
  *out = PgnReading();
  const std::string book = ReadAll(folder / "tmp_book.bin");
  for (std::size_t at = 0; at + 16 <= book.size(); at += 16) {
    std::uint64_t key = 0;
    for (int i = 0; i < 8; ++i) key = key << 8 | static_cast<unsigned char>(book[at + i]);
    const auto move = static_cast<std::uint16_t>(static_cast<unsigned char>(book[at + 8]) << 8 |
                                                 static_cast<unsigned char>(book[at + 9]));
    out->book.insert({key, move});
  }
  for (const std::string& line : Lines(ReadAll(folder / "stdout.txt")))
    if (std::sscanf(line.c_str(), "ngames= %d", &out->book_games) == 1) break;
  for (int mode = 1; mode <= 4; ++mode) {
    std::vector<std::string>& lines = out->scan[mode];
    for (std::string& line : Lines(ReadAll(folder / ("scan" + std::to_string(mode) + ".txt")))) {
      if (line.rfind("[Tag \"game_", 0) == 0) line = "[Tag \"game_\"]";
      lines.push_back(line);
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
  }
  std::string board;
  for (const std::string& line : Lines(ReadAll(folder / "boards.txt"))) {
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

#include "pgn_damage.h"

namespace {

std::string Joined(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to && i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

}  // namespace

bool OtherGamesCheck::Ready(std::string* error) {
  if (ready_) return true;
  const int n = games_.Count();
  if (!ReadPgnInChild(games_.Join(0, n), n, &plain_, error)) return false;
  alone_.resize(n);
  for (int i = 0; i < n; ++i)
    if (!ReadPgnInChild(games_.Join(i, i + 1), 0, &alone_[i], error)) return false;
  without_.resize(n);
  without_read_.assign(n, false);
  ready_ = true;
  return true;
}

const PgnReading* OtherGamesCheck::BookWithout(int game, std::string* error) {
  if (!without_read_[game] && !ReadPgnInChild(games_.Without(game), 0, &without_[game], error)) return nullptr;
  without_read_[game] = true;
  return &without_[game];
}

std::string OtherGamesCheck::Check(const Damage& damage) {
  std::string error;
  if (!Ready(&error)) return error;
  const PgnReading* others = BookWithout(damage.game, &error);
  if (!others) return error;
  const int n = games_.Count();
  const int k = damage.game;
  PgnReading got;
  if (!ReadPgnInChild(damage.text, n, &got, &error)) return error;

  std::string faults;
  // The book: every other game counted, every entry of theirs written.
  if (got.book_games < others->book_games)
    faults += "-mkbook counts " + std::to_string(got.book_games) + " games, the other games alone " +
              std::to_string(others->book_games) + "\n";
  std::size_t lost = 0;
  for (const auto& entry : others->book) lost += got.book.count(entry) == 0;
  if (lost > 0)
    faults += "-mkbook loses " + std::to_string(lost) + " of the other games' " +
              std::to_string(others->book.size()) + " book entries\n";

  // The scanner: the games before the damaged one give what they give
  // alone, and so do the games after it.
  for (int mode = 1; mode <= 4; ++mode) {
    std::vector<std::string> before, after;
    for (int i = 0; i < k; ++i) before.insert(before.end(), alone_[i].scan[mode].begin(), alone_[i].scan[mode].end());
    for (int i = k + 1; i < n; ++i) after.insert(after.end(), alone_[i].scan[mode].begin(), alone_[i].scan[mode].end());
    const std::vector<std::string>& lines = got.scan[mode];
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
      faults += "load " + std::to_string(j + 1) + " gives\n" + got.boards[j] + "where the fixture gives\n" +
                plain_.boards[j];
  for (const int shift : {0, 1}) {
    bool same = true;
    for (int j = k + 1; j < n; ++j) same = same && got.boards[j - shift] == plain_.boards[j];
    if (same) break;
    if (shift == 1)
      for (int j = k + 1; j < n; ++j)
        if (got.boards[j] != plain_.boards[j])
          faults += "load " + std::to_string(j + 1) + " gives\n" + got.boards[j] + "where the fixture gives\n" +
                    plain_.boards[j];
  }
  return faults;
}
