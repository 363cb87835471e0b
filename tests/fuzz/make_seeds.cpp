// Writes the seed corpora of the fuzz targets, made from the shared test data.
//
//   vrel_fuzz_seeds DATA_DIR OUT_DIR
//
// Each target gets a folder OUT_DIR/NAME of small inputs in its own input
// format: single FENs and EPD records from the EPD suites, single games of
// the PGN files (the builder gets small groups of game openings, since a
// book move needs three won games), command lines that set those positions
// and play those games, and small books cut from the Polyglot books, each
// holding one position's entries after its FEN.  A few inputs that no data
// file holds (options, configuration lines, a parameter file) are written
// from here.  Nothing of the data is kept in the project: the corpus is made
// anew where the fuzzers run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/pgn_damage.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "book/polyglot.h"
#include "book/polyglot_format.h"
#include "driver/program_state.h"
#include "eval/param_file.h"
#include "fuzz_support.h"
#include "platform/input_lines.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCorpusGames = 80;     // single games taken from the large PGN file
constexpr int kBookGroups = 12;      // groups of game openings for the builder
constexpr int kGamesPerGroup = 16;
constexpr int kOpeningLines = 3;     // move lines of each game in a group
constexpr int kBookPositions = 80;   // positions cut from the large book
constexpr int kRecordsPerSeed = 8;   // EPD records per seed of the record target

fs::path out_dir;
int written = 0;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

void Seed(const char* target, const std::string& name, const std::string& bytes) {
  const fs::path dir = out_dir / target;
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
  ++written;
}

// The games of a PGN text, each from its "[Event " line.
std::vector<std::string> Games(const std::string& text) {
  std::vector<std::string> games;
  std::size_t at = text.find("[Event ");
  while (at != std::string::npos) {
    const std::size_t next = text.find("[Event ", at + 1);
    games.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return games;
}

// The move text of a game: its lines that are no tag lines, joined.
std::string MoveText(const std::string& game, int max_lines = 1000) {
  std::string out;
  int n = 0;
  for (const std::string& l : Lines(game)) {
    if (l.empty() || l[0] == '[') continue;
    if (n++ == max_lines) break;
    out += l + "\n";
  }
  return out;
}

// The game's moves in coordinate form, as far as the reader follows them
// from the start position (comments and numbers left out).
std::vector<std::string> CoordinateMoves(const std::string& game, int max_plies) {
  std::vector<std::string> moves;
  SetPosition(&CTD->pos, fen_opn);
  std::string text = MoveText(game);
  for (std::size_t open; (open = text.find('{')) != std::string::npos;) {
    const std::size_t close = text.find('}', open);
    text.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
  }
  std::istringstream words(text);
  for (std::string w; words >> w && static_cast<int>(moves.size()) < max_plies;) {
    const std::size_t letter = w.find_first_of("abcdefghKQRBNO");
    if (letter == std::string::npos) continue;
    std::string m = w.substr(letter) + '\0';
    Move move;
    if (!IsValidMove(m.data(), &move)) break;
    char s[16];
    moves.push_back(MoveToStr(move, s));
    MakeMove(&CTD->pos, move);
  }
  return moves;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Every written form of every legal move of the position, on one line.
std::string AllMoveForms(const char* fen) {
  SetPosition(&CTD->pos, fen);
  MoveEntry list[kMaxPseudoMoves];
  const MoveEntry* end = GenerateLegalMoves(&CTD->pos, list);
  std::string out;
  for (const MoveEntry* e = list; e < end; ++e) {
    char s[4][16];
    GenMoveStrings(&CTD->pos, e->move, s[0], s[1], s[2], s[3]);
    for (const char* f : s)
      if (f[0]) out += std::string(f) + " ";
  }
  return out;
}

struct Records {
  std::vector<std::string> fens;     // four FEN fields (and counters when given)
  std::vector<std::string> records;  // whole EPD lines
};

Records ReadRecords(const fs::path& data) {
  Records r;
  for (const char* file : {"epd/perftsuite.epd", "epd/bratko-kopec.epd", "epd/endgame.epd"}) {
    for (const std::string& line : Lines(ReadText(data / file))) {
      if (line.empty()) continue;
      r.records.push_back(line);
      std::string fen = line.substr(0, line.find(';'));
      while (!fen.empty() && fen.back() == ' ') fen.pop_back();
      // The endgame records carry their operations without a ';' before them.
      std::istringstream fields(fen);
      std::string f[4];
      fields >> f[0] >> f[1] >> f[2] >> f[3];
      if (std::string(file) == "epd/endgame.epd") fen = f[0] + " " + f[1] + " " + f[2] + " " + f[3];
      r.fens.push_back(fen);
    }
  }
  return r;
}

void PositionSeeds(const Records& r) {
  for (std::size_t i = 0; i < r.fens.size(); ++i) {
    const std::string& fen = r.fens[i];
    const std::string n = std::to_string(i);
    Seed("fen", "fen" + n, fen);
    Seed("move_text", "forms" + n, fen + "\n" + AllMoveForms(fen.c_str()) + "\n");
    if (i % 4 != 0) continue;  // command lines need fewer of them
    // The position set over UCI and at the console, with its first legal move.
    SetPosition(&CTD->pos, fen.c_str());
    MoveEntry list[kMaxPseudoMoves];
    const MoveEntry* end = GenerateLegalMoves(&CTD->pos, list);
    std::string moves;
    char s[16];
    if (end > list) moves = MoveToStr(list[0].move, s);
    Seed("command_line", "position" + n, "position fen " + fen + " moves " + moves + "@go depth 5@isready");
    Seed("command_line", "console" + n, "fen " + fen + "@" + moves + "@undo@]@bd");
  }
  for (std::size_t i = 0; i < r.records.size(); i += kRecordsPerSeed) {
    std::string text;
    for (std::size_t j = i; j < r.records.size() && j < i + kRecordsPerSeed; ++j) text += r.records[j] + "\n";
    Seed("epd_record", "records" + std::to_string(i), text);
  }
}

void GameSeeds(const fs::path& data) {
  std::vector<std::string> games;
  for (const auto& entry : fs::directory_iterator(data / "pgn")) {
    if (entry.path().filename() == "corpus.pgn") continue;
    const std::string text = ReadText(entry.path());
    const std::string name = entry.path().stem().string();
    for (const char* target : {"pgn_load", "pgn_scan", "book_build"}) Seed(target, name, text);
    for (const std::string& g : Games(text)) games.push_back(g);
  }
  const std::vector<std::string> corpus = Games(ReadText(data / "pgn/corpus.pgn"));
  for (int i = 0; i < kCorpusGames && i < static_cast<int>(corpus.size()); ++i) games.push_back(corpus[i]);

  for (std::size_t i = 0; i < games.size(); ++i) {
    const std::string n = std::to_string(i);
    Seed("pgn_load", "game" + n, games[i]);
    Seed("pgn_scan", "game" + n, games[i]);
    Seed("move_text", "game" + n, std::string(fen_opn) + "\n" + MoveText(games[i]));
    const std::vector<std::string> moves = CoordinateMoves(games[i], 80);
    Seed("command_line", "game" + n, "position startpos moves " + Joined(moves) + "@go wtime 1000 btime 1000");
    std::string console = "new";
    for (std::size_t k = 0; k < moves.size() && k < 6; ++k) console += "@" + moves[k];
    Seed("command_line", "console_game" + n, console + "@save@load tmp.pgn@jump 2@pv");
  }
  // A game as long as the longest "position" line the engine takes whole:
  // the knights' shuffle in an input of 1 MiB (the largest libFuzzer takes),
  // whose line with "position fen ... moves" in front runs past the limit.
  const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  std::string long_game = std::string(fen_opn) + "\n";
  for (std::size_t k = 0; long_game.size() + 5 <= static_cast<std::size_t>(kInputLineMax); ++k)
    long_game += std::string(shuffle[k % 4]) + " ";
  Seed("move_text", "long_game", long_game);

  // The builder reads only the first plies of each game: groups of openings.
  for (int g = 0; g < kBookGroups; ++g) {
    std::string text;
    for (int j = 0; j < kGamesPerGroup; ++j) {
      const std::size_t k = static_cast<std::size_t>(g * kGamesPerGroup + j);
      if (k >= corpus.size()) break;
      std::string tags;
      for (const std::string& l : Lines(corpus[k]))
        if (!l.empty() && l[0] == '[') tags += l + "\n";
      text += tags + "\n" + MoveText(corpus[k], kOpeningLines) + "\n";
    }
    Seed("book_build", "openings" + std::to_string(g), text);
  }
}

std::vector<BookEntry> ReadBook(const fs::path& p) {
  std::vector<BookEntry> entries;
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return entries;
  for (BookEntry e; !ReadEntry(f, &e);) entries.push_back(e);
  std::fclose(f);
  return entries;
}

std::string EntryBytes(const BookEntry& e) {
  std::string out;
  for (int i = 7; i >= 0; --i) out += static_cast<char>(e.key >> (8 * i));
  for (int i = 1; i >= 0; --i) out += static_cast<char>(e.move >> (8 * i));
  for (int i = 1; i >= 0; --i) out += static_cast<char>(e.weight >> (8 * i));
  for (int i = 3; i >= 0; --i) out += static_cast<char>(e.learn >> (8 * i));
  return out;
}

// Positions along the book's lines from the start, breadth first; each seed
// is the position's FEN and its entries with one neighbour on either side.
void BookSeeds(const fs::path& data) {
  const std::vector<BookEntry> book = ReadBook(data / "books/performance.bin");
  const std::string small = ReadText(data / "books/lasker-trap.bin");
  std::vector<std::string> queue = {fen_opn};
  std::set<std::string> seen = {fen_opn};
  int made = 0;
  for (std::size_t q = 0; q < queue.size() && made < kBookPositions; ++q) {
    SetPosition(&CTD->pos, queue[q].c_str());
    const u64 key = GetHashKey(&CTD->pos);
    Seed("polyglot_book", "lasker" + std::to_string(q), queue[q] + "\n" + small);
    std::size_t first = 0;
    while (first < book.size() && book[first].key < key) ++first;
    std::size_t last = first;
    while (last < book.size() && book[last].key == key) ++last;
    if (first == last) continue;
    std::string bytes;
    for (std::size_t i = first > 0 ? first - 1 : 0; i < last + 1 && i < book.size(); ++i) bytes += EntryBytes(book[i]);
    Seed("polyglot_book", "book" + std::to_string(made++), queue[q] + "\n" + bytes);
    for (std::size_t i = first; i < last; ++i) {
      SetPosition(&CTD->pos, queue[q].c_str());
      const Move move = TranslateMove1(&CTD->pos, book[i].move);
      if (!IsLegalMove(&CTD->pos, move)) continue;
      MakeMove(&CTD->pos, move);
      char fen[128];
      MakeEPD(&CTD->pos, fen);
      if (seen.insert(fen).second) queue.push_back(fen);
    }
  }
}

// Inputs no data file holds.
void FixedSeeds() {
  const char* const commands[] = {
      "uci",
      "isready@isready",
      "setoption name Contempt value -200@setoption name MultiPV value 3@setoption name Mtl_Knight value 110,90",
      "setoption name Clear_Hash@setoption name OwnBook value true@setoption name UCI_Elo value 2000",
      "setoption name ConfigFilePath value tmp.pgn@ucinewgame",
      "go wtime 60000 btime 60000 winc 1000 binc 1000 movestogo 40",
      "go depth 10 nodes 100000 movetime 500 infinite@stop@ponderhit",
      "go ponder@ponderhit@stop@quit",
      "debug on@_show",
      "set level 40 5:00 0@set depth 200@set multipv 3@set hash 2@set noise 9999@set ss 0@set ss 1",
      "set NMP_depth 4@set target_nps 100000@set debug 1@set ponder 1@trace 0",
      "edit\n#\nw Ke1 Ra1 Rh1 Pe2\nb ke8 ra8 rh8 pe7\n.\n",
      "edit\nw xe2 Pz9\nb qd8\n",
      "new@e4@e5@Nf3@undo@undo@]@jump 2@save@load tmp.pgn 1@pv@swap@ev@sp@lmr@book",
      "get id@tune mtl_pawn@perft 2@.@mv@self@an 3",
      "uci@position startpos moves e2e4@go depth 1",
  };
  for (std::size_t i = 0; i < std::size(commands); ++i) Seed("command_line", "fixed" + std::to_string(i), commands[i]);

  Seed("config_file", "options",
       "# engine options\nContempt = 20\nMultiPV=3\nMtl_Pawn = 110,90\nOwnBook = true\nOwnBook_Depth = 12\n"
       "OwnBook_File = book.bin\nUCI_Elo = 2100\nClear_Hash = \n Indented = 1\nNoEquals\n");
  Seed("config_file", "nested", "ConfigFilePath = vrel.cfg\nSelectivity = 150\nKing_Safety = 300,10\n");
  Seed("config_file", "crlf", "Ponder = false\r\nMoveOverhead = 9000\r\nSyzygyProbeDepth5 = -9\r\n");

  std::FILE* f = std::tmpfile();
  WriteEvalParams(f);
  std::rewind(f);
  std::string params;
  for (int c; (c = std::fgetc(f)) != EOF;) params += static_cast<char>(c);
  std::fclose(f);
  Seed("params_file", "trained", params);
  Seed("params_file", "start", params.substr(0, params.find('\n', 2000) + 1));
  Seed("params_file", "odd", "fset(\"king_danger1\",-200,30);\nfset(\"mtl_pawn\",100,100);\nfset(\"x\",40000,-40000);\n\n(,)\n");

  // The layout targets' inputs are draws: the plain file (no bytes), and
  // draws from fixed seeds, each byte one draw.
  const char* const readers[] = {"book",    "scan1",   "scan2", "scan3", "scan4",  "analysis",
                                 "filter",  "trainer", "get",   "load",  "config", "params"};
  std::mt19937 draws(43);
  // The damage target's draws: the first byte chooses the kind of damage.
  for (int kind = 0; kind < kDamageKinds; ++kind) {
    std::string bytes(16, '\0');
    for (char& c : bytes) c = static_cast<char>(draws());
    bytes[0] = static_cast<char>(kind);
    Seed("pgn_damage", "kind" + std::to_string(kind), bytes);
  }
  for (const char* reader : readers) {
    const std::string target = std::string("layout_") + reader;
    Seed(target.c_str(), "plain", "");
    for (int i = 0; i < 4; ++i) {
      std::string bytes(512, '\0');
      for (char& c : bytes) c = static_cast<char>(draws());
      Seed(target.c_str(), "drawn" + std::to_string(i), bytes);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  const fs::path data = fs::absolute(argv[1]);
  out_dir = fs::absolute(argv[2]);
  FuzzRun run;  // the engine set up, as the targets have it
  PositionSeeds(ReadRecords(data));
  GameSeeds(data);
  BookSeeds(data);
  FixedSeeds();
  std::fprintf(stderr, "%d seed inputs written to %s\n", written, out_dir.c_str());
  std::fflush(stderr);
  return 0;
}
