#include "book/polyglot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/bitboard.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "book/book_choice.h"
#include "book/polyglot_format.h"
#include "book/polyglot_keys.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "platform/platform.h"
#include "tools/tool_files.h"

namespace {

// Collects the entries of `key` in file order (at most kMaxBookEntries);
// returns their count, 0 when the position is not in the book.
int FindEntries(std::FILE* file, u64 key, BookEntry* entries) {
  // The last entry is the 16 bytes that end the file.
  if (std::fseek(file, -kBookEntrySize, SEEK_END) != 0) return 0;
  long last = std::ftell(file);
  if (last < 0) return 0;
  last /= kBookEntrySize;
  BookEntry candidate;
  if (ReadEntry(file, &candidate)) return 0;

  // First entry whose key is not below `key`: lower < it <= upper.
  long lower = -1, upper = last;
  while (upper - lower != 1) {
    long mid = (lower + upper) / 2;
    BookEntry e;
    if (std::fseek(file, mid * kBookEntrySize, SEEK_SET) != 0 || ReadEntry(file, &e)) return 0;
    if (key <= e.key) {
      upper = mid;
      candidate = e;
    } else {
      lower = mid;
    }
  }
  if (candidate.key != key) return 0;

  entries[0] = candidate;
  int n = 1;
  if (std::fseek(file, (upper + 1) * kBookEntrySize, SEEK_SET) != 0) return n;
  while (n < kMaxBookEntries && !ReadEntry(file, &entries[n]) && entries[n].key == key) ++n;
  return n;
}

// Appends `text` when it fits with `reserve` bytes still free behind it.
void AppendBounded(char* line, size_t size, const char* text, size_t reserve) {
  size_t used = std::strlen(line), add = std::strlen(text);
  if (used + add + reserve < size) std::memcpy(line + used, text, add + 1);
}

}  // namespace

u64 GetHashKey(const Position* pos) {
  u64 key = 0;
  for (int sq = 0; sq < 64; ++sq)
    if (int code = pos->board[sq]; code != 0) key ^= Random64[64 * pg_piece[code & 15] + sq];
  for (int bit = 0; bit < 4; ++bit)
    if (pos->castle & (1 << bit)) key ^= Random64[kPolyglotCastle + bit];
  // The en-passant term counts only when a pawn of the side to move can take.
  if (pos->ep < 64 && (pos->bb[pos->stm][kPawn] & BB_PawnRays[pos->stm ^ 1][pos->ep]))
    key ^= Random64[kPolyglotEnPassant + FileOf(pos->ep)];
  if (pos->stm == kWhite) key ^= Random64[kPolyglotTurn];
  return key;
}

void PG_CheckBookFile(const char* path) {
  if (IsEmptyPath(path) || !IsRegularFileOrSay(path, "book")) return;
  FileHandle file(std::fopen(path, "rb"));
  if (!file) {
    ShowStatus("cannot open book file %s: %s", path, std::strerror(errno));
    return;
  }
  const long long size = RegularFileSize(path);
  if (size >= 0 && size % kBookEntrySize != 0)
    ShowStatus("book file %s has %lld bytes, not a whole number of %ld-byte entries", path, size, kBookEntrySize);
}

Move PG_GetBookMove(Position* pos, const char* path) {
  if (path == nullptr || path[0] == '\0') return 0;
  // Only a regular file is opened, as "setoption" checked and said: a pipe
  // without a writer would hold the open, and the search, for ever.
  if (RegularFileSize(path) < 0) return 0;
  BookEntry entries[kMaxBookEntries];
  int n;
  {
    FileHandle file(std::fopen(path, "rb"));
    if (!file) return 0;
    n = FindEntries(file.get(), GetHashKey(pos), entries);
  }
  if (n == 0) return 0;

  BookWeights w = WeighBookEntries(entries, n, Personality.OwnBook_Variety);
  int r = BookThreshold(std::rand(), w.sum);
  int chosen = ChooseBookEntry(entries, n, w, r);

  // The candidate list: one bounded line in UCI mode, a line per move otherwise.
  static constexpr char kClose[] = " )";
  char line[256] = "info string ( book moves are: ";
  bool uci = PBlock.uci_mode == 1;
  bool verbose = !uci && PBlock.noise < 9999;
  for (int i = 0; i < n; ++i) {
    if (entries[i].weight == 0) continue;
    Move m = TranslateMove1(pos, entries[i].move);
    char text[8];
    std::snprintf(text, sizeof text, "%s%s", tbl[MoveFrom(m)], tbl[MoveTo(m)]);
    if (uci) {
      std::strcat(text, " ");
      AppendBounded(line, sizeof line, text, sizeof kClose - 1);
    } else if (verbose) {
      ShowMessageF("  %s  cnt= %5d, weight= %5.2f%% -> %5.2f%%", text, entries[i].weight,
                   100.0 * entries[i].weight / w.total, w.sum ? 100.0 * w.adjusted[i] / w.sum : 0.0);
    }
  }

  Move move = chosen >= 0 ? TranslateMove1(pos, entries[chosen].move) : 0;
  if (move != 0 && !IsLegalMove(pos, move)) move = 0;

  if (uci) {
    AppendBounded(line, sizeof line, kClose, 0);
    ShowMessage(line);
  } else if (verbose) {
    ShowMessageF("selecting %s%s", tbl[MoveFrom(move)], tbl[MoveTo(move)]);
  }
  return move;
}
