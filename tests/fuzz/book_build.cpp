// PGN games through the book builder ("-mkbook").
//
// The book it writes ("tmp_book.bin") must be a Polyglot book the reader can
// use: whole 16-byte entries in key order, one position's moves by weight
// (highest first) and each (key, move) pair once, weights from 1 to 60000,
// learn fields 0.  Every game starts from the start position, so the entries
// of the start position and of the positions one move later must name legal
// moves there.
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "board/makemove.h"
#include "board/movegen.h"
#include "book/book_builder.h"
#include "book/polyglot.h"
#include "book/polyglot_format.h"
#include "driver/program_state.h"
#include "driver/text.h"
#include "fuzz_support.h"

namespace {

std::vector<BookEntry> ReadBook(const std::string& bytes) {
  FuzzCheck(bytes.size() % kBookEntrySize == 0, "the book's size %zu is no whole number of entries", bytes.size());
  std::vector<BookEntry> entries;
  std::FILE* f = std::fopen(kBookFileName, "rb");
  FuzzCheck(f != nullptr, "the book cannot be read back");
  for (BookEntry e; !ReadEntry(f, &e);) entries.push_back(e);
  std::fclose(f);
  return entries;
}

void CheckOrder(const std::vector<BookEntry>& book) {
  std::set<std::pair<u64, u16>> seen;
  for (std::size_t i = 0; i < book.size(); ++i) {
    const BookEntry& e = book[i];
    FuzzCheck(e.weight >= 1 && e.weight <= 60000, "entry %zu has the weight %u", i, e.weight);
    FuzzCheck(e.learn == 0, "entry %zu has a learn field", i);
    FuzzCheck(seen.insert({e.key, e.move}).second, "entry %zu repeats a move of its position", i);
    if (i == 0) continue;
    const BookEntry& p = book[i - 1];
    FuzzCheck(p.key <= e.key, "entry %zu is out of key order", i);
    FuzzCheck(p.key != e.key || p.weight >= e.weight, "entry %zu is out of weight order", i);
  }
}

// The book's moves for the position must be legal there.
void CheckMovesOf(Position* pos, const std::multimap<u64, u16>& moves) {
  const auto [first, last] = moves.equal_range(GetHashKey(pos));
  for (auto it = first; it != last; ++it) {
    const Move move = TranslateMove1(pos, it->second);
    FuzzCheck(IsLegalMove(pos, move), "the book move %04x is not legal in its position", it->second);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run;
  WriteScratchFile("games.pgn", std::string_view(reinterpret_cast<const char*>(data), size));
  CopyTruncated(PBlock.pgn_file, "games.pgn");
  if (PG_CreateBook() != 0) return 0;
  CheckPosition(&CTD->pos, "after the book builder");

  const std::vector<BookEntry> book = ReadBook(ReadScratchFile(kBookFileName));
  CheckOrder(book);
  std::multimap<u64, u16> moves;
  for (const BookEntry& e : book) moves.emplace(e.key, e.move);
  Position* pos = &CTD->pos;
  SetPosition(pos, fen_opn);
  CheckMovesOf(pos, moves);
  MoveEntry list[kMaxPseudoMoves];
  const MoveEntry* end = GenerateLegalMoves(pos, list);
  for (const MoveEntry* e = list; e < end; ++e) {
    MakeMove(pos, e->move);
    CheckMovesOf(pos, moves);
    UnmakeMove(pos);
  }
  return 0;
}
