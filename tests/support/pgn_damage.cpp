#include "pgn_damage.h"

#include <algorithm>
#include <array>
#include <utility>

#include "layout_fixtures.h"

namespace {

// A whole number below n, from one draw, or two where n is larger than a
// byte can choose from (the fuzzer's draws are bytes).
unsigned DrawBelow(const Choices& choose, std::size_t n) {
  if (n <= 256) return choose(static_cast<unsigned>(n));
  const std::size_t high = choose(static_cast<unsigned>((n + 255) / 256));
  return static_cast<unsigned>(std::min(high * 256 + choose(256), n - 1));
}

// One game's text and, for each offset (a place to insert before, the end
// included), where it lies.
class GameMap {
 public:
  explicit GameMap(const std::string& body) : body_(body) {
    std::size_t at = 0;
    bool tags = true;
    int depth = 0;
    while (at <= body.size()) {
      std::size_t end = body.find('\n', at);
      if (end == std::string::npos) end = body.size();
      const std::string line = body.substr(at, end - at);
      if (tags && depth == 0 && !line.empty() && line[0] != '[') tags = false;
      if (tags && !line.empty()) tag_lines_.push_back({at, line.size()});
      line_starts_.push_back(at);
      for (std::size_t i = at; i <= end && i <= body.size(); ++i) {
        // The place before body[i]: a '}' still has the comment around it.
        std::uint32_t place = tags ? kInTags : depth > 0 ? kInComment : kInMoves;
        if (i == body.size()) place = kAtGameEnd;
        places_.push_back(place);
        if (i == end) break;
        if (!tags && body[i] == '{') ++depth;
        if (!tags && body[i] == '}' && depth > 0) --depth;
        if (!tags && depth == 0 && body[i] == ' ' && i > at && body[i - 1] != ' ') mark_gaps_.push_back(i + 1);
        // A move: a letter outside comments, in a line that is no escape line.
        const char c = body[i];
        if (!tags && depth == 0 && line[0] != '%' && first_move_ == std::string::npos &&
            ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
          first_move_ = i;
      }
      if (!tags) movetext_line_ends_.push_back({end, depth > 0 ? kInComment : kInMoves});
      at = end + 1;
    }
  }

  // An offset whose place is `place` (or, when the game has none, any);
  // *got receives the place it lies in.
  std::size_t Offset(std::uint32_t place, const Choices& choose, std::uint32_t* got) const {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < places_.size(); ++i)
      if (places_[i] == place) offsets.push_back(i);
    if (offsets.empty())
      for (std::size_t i = 0; i < places_.size(); ++i) offsets.push_back(i);
    const std::size_t at = offsets[DrawBelow(choose, offsets.size())];
    *got = places_[at];
    return at;
  }

  // The start of a line (or the end of the game, for a line after the
  // last) in `place`; *got receives the place.
  std::size_t LineStart(std::uint32_t place, const Choices& choose, std::uint32_t* got) const {
    std::vector<std::size_t> starts;
    for (const std::size_t s : line_starts_)
      if (s > 0 && places_[s] == place) starts.push_back(s);
    if (place == kAtGameEnd || starts.empty()) {
      *got = kAtGameEnd;
      return body_.size();
    }
    const std::size_t at = starts[DrawBelow(choose, starts.size())];
    *got = places_[at];
    return at;
  }

  struct Span {
    std::size_t at, size;
  };
  const std::vector<Span>& TagLines() const { return tag_lines_; }
  const std::vector<std::pair<std::size_t, std::uint32_t>>& MovetextLineEnds() const { return movetext_line_ends_; }
  // Offsets right after a blank between two movetext tokens, outside comments.
  const std::vector<std::size_t>& MarkGaps() const { return mark_gaps_; }
  // Whether `at` lies after the game's first move (and so, in the
  // movetext, before its game-end token, the body's last word).
  bool AfterFirstMove(std::size_t at) const { return first_move_ != std::string::npos && at > first_move_; }

 private:
  const std::string& body_;
  std::vector<std::uint32_t> places_;
  std::vector<std::size_t> line_starts_;
  std::vector<Span> tag_lines_;
  std::vector<std::pair<std::size_t, std::uint32_t>> movetext_line_ends_;
  std::vector<std::size_t> mark_gaps_;
  std::size_t first_move_ = std::string::npos;
};

// Inserts `line` as a line of its own at the line start `at` of `body` (or
// after its last line, at its end).
void InsertLine(std::string& body, std::size_t at, const std::string& line) {
  if (at == body.size()) body += "\n" + line;
  else body.insert(at, line + "\n");
}

template <std::size_t N>
const char* Pick(const std::array<const char*, N>& texts, const Choices& choose) {
  return texts[DrawBelow(choose, N)];
}

// Marks writers and tools leave beside the moves.  The last two have the
// shape of a tag pair without quotes: first on a line they are marks only
// between a move and the game-end token (before the first move, or after
// the game-end token, they are tag lines).
constexpr std::array kMarks{"[#]", "[1]", "[!]", "[+0.5]", "[Diagram]", "[see diagram]", "[Result 0-1]"};
constexpr std::size_t kTagShapedMarks = 2;

// A mark; `tag_shape` allows the tag-shaped ones.
const char* PickMark(const Choices& choose, bool tag_shape) {
  return kMarks[DrawBelow(choose, kMarks.size() - (tag_shape ? 0 : kTagShapedMarks))];
}

// The `n`-th place (from 0) of `places`.
std::uint32_t NthPlace(std::uint32_t places, unsigned n) {
  for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
    if (!(places & bit)) continue;
    if (n-- == 0) return bit;
  }
  return 0;
}

unsigned CountPlaces(std::uint32_t places) {
  unsigned n = 0;
  for (; places; places &= places - 1) ++n;
  return n;
}

}  // namespace

const char* DamageKindName(DamageKind kind) {
  switch (kind) {
    case DamageKind::kOpenBrace: return "a '{' left open";
    case DamageKind::kOpenParen: return "a '(' left open";
    case DamageKind::kBraceInComment: return "a '{' inside a comment";
    case DamageKind::kStrayClose: return "a stray '}' or ')'";
    case DamageKind::kSemicolonLine: return "a brace in a ';' comment";
    case DamageKind::kEscapeLine: return "a brace or a tag in a '%' line";
    case DamageKind::kCutGame: return "the game cut off";
    case DamageKind::kCutTagLine: return "a tag line cut";
    case DamageKind::kBracketMark: return "a '[' mark in a movetext line";
    case DamageKind::kMarkLine: return "a '[' mark on a line of its own";
    case DamageKind::kStrayText: return "a comment, a glyph or a stray word between tag lines";
    case DamageKind::kCutValue: return "a tag value cut by a line end";
    case DamageKind::kPlainEscape: return "a '%' line of plain text";
  }
  return "";
}

bool TouchesNoMove(DamageKind kind) { return kind >= DamageKind::kBracketMark; }

std::string DamagePlaceNames(std::uint32_t places) {
  static const char* const kNames[] = {"in the tag section", "in the movetext", "inside a comment",
                                       "at the end of the game"};
  std::string names;
  for (std::size_t i = 0; i < 4; ++i)
    if (places & (1u << i)) names += std::string(names.empty() ? "" : ", ") + kNames[i];
  return names;
}

std::uint32_t DamagePlacesOf(DamageKind kind) {
  switch (kind) {
    case DamageKind::kOpenBrace:
    case DamageKind::kOpenParen:
    case DamageKind::kStrayClose:
    case DamageKind::kSemicolonLine:
    case DamageKind::kEscapeLine:
    case DamageKind::kPlainEscape: return kInTags | kInMoves | kInComment | kAtGameEnd;
    case DamageKind::kBraceInComment: return kInComment;
    case DamageKind::kCutGame: return kInTags | kInMoves | kInComment;
    case DamageKind::kCutTagLine:
    case DamageKind::kStrayText:
    case DamageKind::kCutValue: return kInTags;
    case DamageKind::kBracketMark: return kInMoves;
    case DamageKind::kMarkLine: return kInTags | kInMoves | kAtGameEnd;
  }
  return 0;
}

PgnGames::PgnGames(const std::string& plain) {
  std::size_t at = 0;
  while (at < plain.size()) {
    std::size_t next = plain.find("\n[Event ", at);
    next = next == std::string::npos ? plain.size() : next + 1;
    games_.push_back(plain.substr(at, next - at));
    at = next;
  }
}

std::string PgnGames::Join(int first, int last) const {
  std::string text;
  for (int i = first; i < last; ++i) text += games_[i];
  return text;
}

std::string PgnGames::Without(int skip) const { return Join(0, skip) + Join(skip + 1, Count()); }

Damage PgnGames::Damaged(DamageKind kind, const Choices& choose) const {
  Damage d;
  d.kind = kind;
  d.game = static_cast<int>(DrawBelow(choose, games_.size()));
  const std::string& game = games_[d.game];
  std::string body = game.substr(0, game.find_last_not_of('\n') + 1);
  std::string after = game.substr(body.size());
  const GameMap map(body);
  const std::uint32_t places = DamagePlacesOf(kind);
  const std::uint32_t want = NthPlace(places, choose(CountPlaces(places)));
  std::size_t at = 0;
  std::string inserted;
  switch (kind) {
    case DamageKind::kOpenBrace:
    case DamageKind::kOpenParen:
    case DamageKind::kBraceInComment:
    case DamageKind::kStrayClose:
      at = map.Offset(want, choose, &d.place);
      inserted = kind == DamageKind::kOpenBrace        ? "{"
                 : kind == DamageKind::kOpenParen      ? "("
                 : kind == DamageKind::kBraceInComment ? "{"
                                                       : Pick(std::array{"}", ")"}, choose);
      body.insert(at, inserted);
      break;
    case DamageKind::kSemicolonLine:
    case DamageKind::kEscapeLine:
    case DamageKind::kPlainEscape: {
      const bool semicolon = kind == DamageKind::kSemicolonLine;
      const auto& ends = map.MovetextLineEnds();
      if (semicolon && want != kInTags && want != kAtGameEnd && choose(2) == 1 && !ends.empty()) {
        // A rest-of-line comment after the moves of a line.
        const auto& end = ends[DrawBelow(choose, ends.size())];
        at = end.first;
        d.place = end.second;
        inserted = Pick(std::array{" ; eval {cp", " ; see {", " ; [Event \"no\"] {"}, choose);
        body.insert(at, inserted);
        break;
      }
      at = map.LineStart(want, choose, &d.place);
      // A plain escape line holds nothing a score comment would read ('/',
      // "book", "eval"): inside a comment it is comment text.
      inserted = semicolon ? Pick(std::array{"; engine note: eval {cp", ";{", "  ; {see below"}, choose)
                 : kind == DamageKind::kEscapeLine
                     ? Pick(std::array{"%generated by a tool {see", "%tags: [Event \"no\"]", " %{", "%}"}, choose)
                     : Pick(std::array{"%exported by a tool", "\t% note", "%c 12 x"}, choose);
      InsertLine(body, at, inserted);
      break;
    }
    case DamageKind::kCutGame:
      at = map.Offset(want, choose, &d.place);
      if (d.place == kAtGameEnd) at = body.size() - 1;
      body.resize(at);
      // The next game on a new line, after an empty line or none.
      after = choose(2) == 0 ? "\n" : "\n\n";
      break;
    case DamageKind::kCutTagLine: {
      const auto& tags = map.TagLines();
      const auto& line = tags[DrawBelow(choose, tags.size())];
      at = line.at + DrawBelow(choose, line.size);
      body.erase(at, line.size - (at - line.at));
      d.place = kInTags;
      break;
    }
    case DamageKind::kBracketMark: {
      const auto& gaps = map.MarkGaps();
      at = gaps.empty() ? body.size() : gaps[DrawBelow(choose, gaps.size())];
      inserted = std::string(PickMark(choose, true)) + " ";
      body.insert(at, inserted);
      d.place = kInMoves;
      break;
    }
    case DamageKind::kMarkLine:
      at = map.LineStart(want, choose, &d.place);
      inserted = PickMark(choose, d.place == kInMoves && map.AfterFirstMove(at));
      InsertLine(body, at, inserted);
      break;
    case DamageKind::kStrayText: {
      // After a tag line that another follows: on a line of its own, right
      // before the next tag line, or after the tag pair on its line.
      const auto& tags = map.TagLines();
      const auto& line = tags[DrawBelow(choose, tags.size() - 1)];
      // No game-end token ("*"): that begins the movetext.
      inserted = Pick(std::array{"{pre-game note}", "{+0.10/1 0s}", "!", "?!", "$1", "#", "-", "--", "1."}, choose);
      const unsigned where = choose(3);
      at = line.at + line.size + (where == 2 ? 0 : 1);
      body.insert(at, where == 0 ? inserted + "\n" : where == 1 ? inserted : " " + inserted);
      d.place = kInTags;
      break;
    }
    case DamageKind::kCutValue: {
      // A line end anywhere after the opening quote, up to the closing one.
      const auto& tags = map.TagLines();
      const auto& line = tags[DrawBelow(choose, tags.size())];
      const std::size_t open = body.find('"', line.at);
      const std::size_t close = body.rfind('"', line.at + line.size - 1);
      at = open + 1 + DrawBelow(choose, close - open);
      body.insert(at, "\n");
      inserted = "\n";
      d.place = kInTags;
      break;
    }
  }
  d.text = Join(0, d.game) + body + after + Join(d.game + 1, Count());
  d.what = std::string(DamageKindName(kind)) + ", " + DamagePlaceNames(d.place) + ", in game " +
           std::to_string(d.game + 1) + " at byte " + std::to_string(at) +
           (inserted.empty() ? std::string() : " (\"" + inserted + "\")");
  return d;
}

Damage DrawDamage(const PgnGames& games, const Choices& choose) {
  const auto kind = static_cast<DamageKind>(choose(kDamageKinds));
  return games.Damaged(kind, choose);
}

std::string DamageFixture(const std::string& corpus) {
  const std::string plain_fourth = "{-0.31/11 0.4s}";
  std::string text;
  text += ClubMatchTags(1, "1-0") + "\n" + RuyLopezMoves(plain_fourth);
  text += ClubMatchTags(2, "1-0") + "\n1. d4 {book} d5 {book} 2. c4 {+0.25/10\n0.2s} e6 {-0.20/10 0.2s} 1-0\n\n";
  text += ClubMatchTags(3, "1-0") + "%exported by a tool\n\n" + RuyLopezMoves(plain_fourth, " {[%clk 0:00:59]}");
  text += ClubMatchTags(4, "1-0") + "\n" + RuyLopezMoves(plain_fourth, " {a long think:\n[see the note] it pays}");
  // Tags after the Result tag, as many files write them: stray text
  // before them must cost this game (which reaches the book) nothing.
  text += ClubMatchTags(5, "1-0") + "[Termination \"normal\"]\n[PlyCount \"30\"]\n\n" + RuyLopezMoves(plain_fourth);
  text +=
      "[Event \"Study\"]\n[Round \"6\"]\n[Result \"*\"]\n[SetUp \"1\"]\n"
      "[FEN \"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2\"]\n\n"
      "2. Nf3 {+0.30/8 0.1s} Nc6 {-0.28/8 0.1s} 3. Bc4 {+0.25/8 0.1s} Bc5 {-0.22/8 0.1s} *\n\n";
  return text + CorpusRookEnding(corpus);
}
