#include "book/book_builder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "board/makemove.h"
#include "board/notation.h"
#include "book/polyglot.h"
#include "book/polyglot_format.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "driver/text.h"
#include "platform/platform.h"
#include "search/records.h"
#include "tools/pgn_lines.h"
#include "tools/pgn_result.h"
#include "tools/tool_files.h"

namespace {

constexpr int kBuckets = 16384;  // lists chosen by the key's top 14 bits
constexpr int kChunkNodes = 4096;

inline int BucketOf(u64 key) { return static_cast<int>(key >> 50); }

// Outcome of a game for the side that made a move.
enum Outcome { kWin, kLoss, kDraw };

// The (position, move) statistics: sorted bucket lists of nodes that come
// from zero-filled chunks, all released together when the table goes.
class NodeTable {
 public:
  bool Ready() const { return heads_ != nullptr; }
  int Count() const { return nodes_; }

  // Counts one outcome for (key, move); false when memory ran out.
  bool Add(u64 key, u16 move, Outcome outcome) {
    BookNode** link = &heads_[BucketOf(key)];
    while (*link && (*link)->key <= key) {
      if ((*link)->key == key && (*link)->move == move) {
        Tally(*link, outcome);
        return true;
      }
      link = &(*link)->next;
    }
    BookNode* node = NewNode();
    if (!node) return false;
    node->key = key;
    node->move = move;
    node->next = *link;
    *link = node;
    Tally(node, outcome);
    ++nodes_;
    return true;
  }

  BookNode* Head(int bucket) const { return heads_[bucket]; }

 private:
  struct Chunk {
    BookNode nodes[kChunkNodes];
  };

  static void Tally(BookNode* node, Outcome outcome) {
    if (outcome == kWin) ++node->wins;
    else if (outcome == kLoss) ++node->losses;
    else ++node->draws;
  }

  BookNode* NewNode() {
    if (used_ == kChunkNodes) {
      std::unique_ptr<Chunk> chunk(new (std::nothrow) Chunk());
      if (!chunk) return nullptr;
      chunks_.push_back(std::move(chunk));
      used_ = 0;
    }
    return &chunks_.back()->nodes[used_++];
  }

  std::unique_ptr<BookNode*[]> heads_{new (std::nothrow) BookNode*[kBuckets]()};
  std::vector<std::unique_ptr<Chunk>> chunks_;
  int used_ = kChunkNodes;
  int nodes_ = 0;
};

// Splits a movetext line: blanks and tabs separate tokens (PGN counts a tab
// as white space), each bracket is a token of its own, and other bytes
// outside 32..127 are left out of the token text.  A token is a view into
// the line (or, when it holds such bytes, into a copy without them), so a
// line of any length is held once.
template <typename Handler>
bool ForEachToken(std::string_view line, Handler&& handle) {
  auto is_bracket = [](char c) { return c == '{' || c == '}' || c == '(' || c == ')'; };
  auto is_text = [](char c) { return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 127; };
  std::string filtered;
  size_t i = 0, n = line.size();
  while (i < n) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i == n) break;
    const size_t from = i;
    if (is_bracket(line[i])) {
      ++i;
    } else {
      while (i < n && !IsBlank(line[i]) && !is_bracket(line[i])) ++i;
    }
    std::string_view token = line.substr(from, i - from);
    if (!std::all_of(token.begin(), token.end(), is_text)) {
      filtered.clear();
      std::copy_if(token.begin(), token.end(), std::back_inserter(filtered), is_text);
      token = filtered;
    }
    if (!handle(token)) return false;
  }
  return true;
}

// Where the move text of a token begins: its first letter, or a '0' followed
// by '-' (castling written with zeros) when that comes first; npos for none.
size_t MoveTextStart(std::string_view token) {
  for (size_t i = 0; i < token.size(); ++i) {
    char c = token[i];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return i;
    if (c == '0' && i + 1 < token.size() && token[i + 1] == '-') return i;
  }
  return std::string_view::npos;
}

// The move text as the move reader takes it, ended with a NUL: its first
// characters only, one more than the longest text the reader matches, so
// that a longer text is still refused.
std::array<char, 40> MoveText(std::string_view text) {
  std::array<char, 40> out{};
  text.copy(out.data(), out.size() - 1);
  return out;
}

// Replays the games of a PGN file line by line into the node table.
class GameReader {
 public:
  explicit GameReader(NodeTable* table) : table_(table) {}
  int Games() const { return games_; }

  // One logical line of the file (pgn_lines.h); false when the table ran
  // out of memory.
  bool Line(const PgnLine& pgn_line) {
    const std::string_view line = pgn_line.text;
    // A tag line that holds "[Result" starts a game.  Any other tag line
    // after the game's movetext has begun (a move of it, or its game-end
    // token, has been read) belongs to the next game's tag section: the
    // game is over, so a game whose Result tag is lost adds none of its
    // moves to the one before it, nor to a game of no moves ("1-0" alone, a
    // forfeit).  Before that a tag line ends nothing: a comment, a glyph or
    // a stray word between two tag lines costs the game none of its moves.
    if (pgn_line.tag) {
      if (line.find("[Result") != std::string_view::npos) StartGame(line);
      else if (plies_ > 0 || ended_) game_over_ = true;
      return true;
    }
    if (games_ == 0) return true;  // nothing before the first game counts
    // Comment lines, indented or not, and "[%...]" command lines: white
    // space at the start of a line is layout.
    const char first = *SkipBlanks(line.data());
    if (braces_ == 0 && (first == ';' || first == '[')) return true;
    if (result_ == PgnResult::kNone || plies_ >= kBookPlies) return true;
    return ForEachToken(line, [this](std::string_view token) { return Token(token); });
  }

 private:
  void StartGame(std::string_view line) {
    SetPosition(&CTD->pos, fen_opn);
    result_ = FindPgnResult(line);
    if (++games_ % 1024 == 0) {
      std::fputc('.', stdout);
      std::fflush(stdout);
    }
    plies_ = braces_ = parens_ = 0;
    game_over_ = ended_ = false;
  }

  bool Token(std::string_view token) {
    if (game_over_ || token.empty()) return true;
    if (token[0] == ';' || token[0] == '$') return true;
    switch (token[0]) {
      case '{': ++braces_; return true;
      case '}': --braces_; return true;
      case '(': ++parens_; return true;
      case ')': --parens_; return true;
      default: break;
    }
    if (braces_ != 0 || parens_ != 0) return true;
    if (IsGameEndToken(token)) ended_ = true;
    size_t start = MoveTextStart(token);
    if (start == std::string_view::npos) return true;
    // The ply limit holds within a line too: a game on one line stops here.
    if (plies_ >= kBookPlies) {
      game_over_ = true;
      return true;
    }

    Position* pos = &CTD->pos;
    Move move;
    if (!IsValidMove(MoveText(token.substr(start)).data(), &move)) {
      game_over_ = true;
      return true;
    }
    u64 key = GetHashKey(pos);
    Outcome outcome = kDraw;
    if (result_ != PgnResult::kDraw)
      outcome = (result_ == PgnResult::kWhiteWins) == (pos->stm == kWhite) ? kWin : kLoss;
    u16 pg_move = PolyglotMove(move, pos->board[MoveFrom(move)]);
    MakeMove(pos, move);
    ++plies_;
    return table_->Add(key, pg_move, outcome);
  }

  NodeTable* table_;
  PgnResult result_ = PgnResult::kDraw;  // games without a result are skipped
  int plies_ = 0;
  int braces_ = 0;
  int parens_ = 0;
  bool game_over_ = false;
  bool ended_ = false;  // the game's game-end token has been read
  int games_ = 0;
};

// Writes the selected moves of every position in key order; false on a
// write error.
bool WriteBook(const NodeTable& table, std::FILE* out) {
  std::vector<BookEntry> entries;
  std::vector<int> scores;
  for (int b = 0; b < kBuckets; ++b) {
    for (const BookNode* group = table.Head(b); group;) {
      entries.clear();
      scores.clear();
      const BookNode* node = group;
      for (; node && node->key == group->key; node = node->next) {
        int score = 4 * static_cast<int>(node->wins) - 2 * static_cast<int>(node->losses) +
                    static_cast<int>(node->draws);
        if (score > 9 && node->wins >= 3) {
          entries.push_back(BookEntry{node->key, node->move, 0, 0});
          scores.push_back(score);
        }
      }
      group = node;
      if (entries.empty()) continue;
      int max = *std::max_element(scores.begin(), scores.end());
      double factor = std::min(1.0, 60000.0 / max);
      for (size_t i = 0; i < entries.size(); ++i)
        entries[i].weight = static_cast<u16>(static_cast<int>(scores[i] * factor));
      std::stable_sort(entries.begin(), entries.end(),
                       [](const BookEntry& a, const BookEntry& c) { return key_compare(a, c) < 0; });
      for (const BookEntry& e : entries)
        if (!WriteEntry(out, e)) return false;
    }
  }
  return true;
}

}  // namespace

int key_compare(const BookEntry& a, const BookEntry& b) {
  if (a.key > b.key) return 1;
  if (a.key < b.key) return -1;
  return b.weight - a.weight;
}

int PG_CreateBook() {
  const char* pgn = PBlock.pgn_file;
  FileHandle in = OpenInputFile(pgn, "PGN");
  if (!in) return 1;
  // The book is removed before it is written: an input in its place would
  // be gone before the book holds anything.  A book option naming
  // "tmp_book.bin" is no such input: renewing that book is this job.
  if (InputIsOutput(pgn, {kBookFileName}, Writer::kBook)) return 1;
  ShowMessageF(" Creating file %s from games in %s", kBookFileName, pgn);

  NodeTable table;
  if (!table.Ready()) {
    ShowMessage("not enough memory to build the book");
    return 1;
  }
  GameReader reader(&table);
  PgnLineReader lines(in.get());
  PgnLine line;
  while (lines.Next(line)) {
    if (!reader.Line(line)) {
      ShowMessage("not enough memory to build the book");
      return 1;
    }
  }
  if (lines.Failed(pgn)) return 1;
  in.reset();

  std::printf("\nwriting book file ...\n");
  std::fflush(stdout);
  // A file or a link in the book's place is removed (a link is not
  // followed); a folder there is left alone and said.  An old book that
  // cannot be removed (its folder may not be changed) is written over, as
  // long as it is a regular file: the creation never follows a link, and
  // refuses a pipe or a device without waiting on it.
  OutputFile out(kBookFileName, Writer::kBook);
  if (out) WriteBook(table, out.get());  // a failed write is said by the close
  const bool written = out.Close();
  std::printf("\nngames= %d, nmoves= %d\n", reader.Games(), table.Count());
  std::fflush(stdout);
  if (!written) return 1;
  std::printf("done\n\n");
  std::fflush(stdout);
  return 0;
}
