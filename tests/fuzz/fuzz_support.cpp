/*
 * Sets the engine up once, gives each fuzz input a fresh state and an emptied scratch working
 * directory, and holds the checks run after a reader. The first FuzzRun calls SetUpEngine, which
 * makes the scratch directory, silences standard output and builds the tables and game record;
 * every FuzzRun after that only re-enters and empties the directory and calls ResetState. The
 * destructor returns to the directory the process started in. FuzzCheck is the one failure path:
 * it prints, removes the scratch directory and aborts, and the Check functions all report through
 * it.
 */
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/position_checks.h"
#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "driver/input.h"
#include "driver/main_loop.h"
#include "driver/program_state.h"
#include "driver/uci.h"
#include "eval/evaluate.h"
#include "eval/kpk.h"
#include "search/params.h"
#include "search/transposition.h"

namespace {

constexpr int kFuzzHashMb = 1;

// Stays empty until SetUpEngine has made the directory, which is how FuzzRun tells the first input
// from the rest.
std::string original_dir;
std::string scratch_dir;

// Errors go into ec rather than throwing, since this also runs as an exit handler.
void RemoveScratchDir() {
  std::error_code ec;
  if (!scratch_dir.empty()) std::filesystem::remove_all(scratch_dir, ec);
}

void EnterScratchDir() {
  if (chdir(scratch_dir.c_str()) != 0) FuzzCheck(false, "cannot enter %s", scratch_dir.c_str());
}

// The records every reader may change, as start-up leaves them.
void ResetState() {
  ResetSearchData();
  SearchData.n_threads = 0;
  SearchData.hash_mb = kFuzzHashMb;
  ResetProgramBlock();
  DefaultPersonality = PersonalityDefaults();
  Personality = DefaultPersonality;
  Personality.params_changed = 0;
  ClearInputQueue();
  uci_debug = 1;
  selfplay = 0;
  SetPosition(&CTD->pos, fen_opn);
}

// Start-up without the thread pool, the log, the switches and the
// calibration: what the readers rely on.
void SetUpEngine() {
  char cwd[4096];
  FuzzCheck(getcwd(cwd, sizeof cwd) != nullptr, "no working directory");
  original_dir = cwd;
  // mkdtemp replaces the XXXXXX in the string's own buffer, so t then names the created directory.
  std::string t = (std::filesystem::temp_directory_path() / "vrel-fuzz-XXXXXX").string();
  FuzzCheck(mkdtemp(t.data()) != nullptr, "cannot create a scratch directory");
  scratch_dir = t;
  // Registered only once the directory exists; abort skips exit handlers, so FuzzCheck removes the
  // directory itself.
  std::atexit(RemoveScratchDir);
  FuzzCheck(std::freopen("/dev/null", "w", stdout) != nullptr, "cannot silence standard output");
  std::setvbuf(stdin, nullptr, _IONBF, 0);

  EnterScratchDir();
  InitBoardTables();
  InitKPKBitbase();
  CTD = NewThreadRecord(0xff);
  FuzzCheck(CTD != nullptr, "no game record");
  // ResetState runs before HashInit so that SearchData.hash_mb already holds kFuzzHashMb when the
  // table is made.
  ResetState();
  FuzzCheck(HashInit() == 1, "no transposition table");
  SetSearchParams();
  EvalInit();
  // Cleared again after the set-up calls, so the first input starts with no option marked as
  // changed.
  Personality.params_changed = 0;
}

}  // namespace

FuzzRun::FuzzRun() {
  // Only the first run sets up; each later run skips this.
  if (scratch_dir.empty()) SetUpEngine();
  EnterScratchDir();
  std::error_code ec;
  // Removes the entries, not the directory itself, so its path stays valid for every later run;
  // removal errors are ignored.
  for (const auto& entry : std::filesystem::directory_iterator(scratch_dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
  ResetState();
}

FuzzRun::~FuzzRun() {
  if (chdir(original_dir.c_str()) != 0) FuzzCheck(false, "cannot return to %s", original_dir.c_str());
}

void FuzzCheck(bool ok, const char* fmt, ...) {
  if (ok) return;
  std::va_list args;
  va_start(args, fmt);
  std::fputs("fuzz check failed: ", stderr);
  std::vfprintf(stderr, fmt, args);
  va_end(args);
  // CTD is still null when set-up fails before NewThreadRecord, so those failures print no
  // position.
  if (CTD) {
    char fen[128];
    MakeEPD(&CTD->pos, fen);
    std::fprintf(stderr, "\ngame position: %s (game ply %d)", fen, CTD->game_ply);
  }
  std::fputc('\n', stderr);
  RemoveScratchDir();  // abort runs no exit handler
  std::abort();
}

std::string InputText(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // Cuts at the first NUL: bytes "ab\0cd" with size 5 give "ab"; without a NUL the terminator
  // c_str adds stops strlen at size.
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Stops at either line-end byte, so "e4\r\nNf3" gives "e4"; text with no line end is returned
// whole.
std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

std::string_view AfterFirstLine(std::string_view text) {
  const std::size_t end = text.find('\n');
  // Splits after '\n' only, so a "\r\n" ending is skipped whole; with no '\n' nothing follows.
  return end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
}

void WriteScratchFile(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // good() also fails when the file could not be opened, so a failed open aborts here too.
  FuzzCheck(out.good(), "cannot write %s", name);
}

std::string ReadScratchFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool SetGameFen(const char* fen) {
  // Any result from -1 up counts as accepted; otherwise the start position is set again, so the
  // game record is not left holding a rejected FEN.
  if (SetPosition(&CTD->pos, fen) >= -1) return true;
  SetPosition(&CTD->pos, fen_opn);
  return false;
}

void CheckPosition(const Position* pos, const char* where) {
  const char* fault = PositionFault(pos);
  if (!fault) return;
  char fen[128];
  MakeEPD(pos, fen);
  FuzzCheck(false, "%s: %s in %s", where, fault, fen);
}

void CheckGameRecord(ThreadRecord* r, const char* where) {
  Position* pos = &r->pos;
  CheckPosition(pos, where);
  // A copy of the final position, compared with the result of replaying the history.
  const Position end = *pos;
  const int plies = r->game_ply;
  FuzzCheck(plies >= 0 && plies < kHistorySize, "%s: game ply %d outside the history", where, plies);

  // Takes back every move of the history, checking each position reached.
  for (int i = plies; i > 0; --i) {
    UnmakeMove(pos);
    CheckPosition(pos, where);
  }
  FuzzCheck(IsPlayable(pos), "%s: the game's first position is not playable", where);
  for (int i = 0; i < plies; ++i) {
    const Move move = r->undo[r->game_ply].move;
    if (!IsLegalMove(pos, move)) {
      char fen[128];
      MakeEPD(pos, fen);
      FuzzCheck(false, "%s: game move %d (%04x) is not legal in %s", where, i + 1, move, fen);
    }
    MakeMove(pos, move);
  }
  // Unwinding and replaying must end on exactly the position the record held.
  FuzzCheck(SamePosition(end, *pos), "%s: replaying the game history does not give the game position", where);
  FuzzCheck(IsPlayable(pos), "%s: the game position is not playable", where);
}

void CheckOptionRanges(const PersonalityRecord& p, const char* where) {
  struct Range {
    const char* name;
    int value;
    int min;
    int max;
  };
  const Range ranges[] = {
      {"MoveOverhead", p.MoveOverhead, 0, 5000},
      {"MultiPV", p.MultiPV, 1, 255},
      {"OwnBook_Variety", p.OwnBook_Variety, 0, 100},
      {"OwnBook_Depth", p.OwnBook_Depth, 0, 60},
      {"OwnBook2_Depth", p.OwnBook2_Depth, 0, 60},
      {"SyzygyProbeDepth5", p.SyzygyProbeDepth5, -5, 100},
      {"SyzygyProbeDepth6", p.SyzygyProbeDepth6, -5, 100},
      {"Contempt", p.Contempt, -150, 150},
      // 0 stands for the calibrated figure until an option sets it.
      {"UCI_Elo", p.UCI_Elo == 0 ? 1500 : p.UCI_Elo, 1500, 3300},
  };
  for (const Range& r : ranges)
    FuzzCheck(r.value >= r.min && r.value <= r.max, "%s: %s is %d, outside %d..%d", where, r.name, r.value, r.min,
              r.max);
  // Both halves of every weight pair must lie in 20..200.
  for (int i = 0; i < kWeightPairs; ++i)
    for (int half = 0; half < 2; ++half) {
      const int v = p.option_weights[i][half];
      FuzzCheck(v >= 20 && v <= 200, "%s: weight pair %d holds %d, outside 20..200", where, i, v);
    }
  for (const char* text : {p.ConfigFilePath, p.OwnBook_File, p.OwnBook2_File, p.SyzygyPath})
    FuzzCheck(std::memchr(text, '\0', kPathLen) != nullptr, "%s: a text option is not terminated", where);
}

std::string ReadDataFile(const char* relative) {
  const char* data = std::getenv("VREL_DATA");
  // VREL_DATA overrides the folder built from VREL_SOURCE_DIR.
  const std::string dir = data ? data : std::string(VREL_SOURCE_DIR) + "/../shared/data";
  std::ifstream in(dir + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
