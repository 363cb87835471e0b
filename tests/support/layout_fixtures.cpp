#include "layout_fixtures.h"

namespace {

// Three games of one Ruy Lopez that White wins (so that the book keeps
// White's moves), one of whose comments holds a word that begins with '['
// (wrapped before it, a line of the comment begins with '['), and a game
// from a FEN tag whose tags hold one longer than any reader's line buffer.
std::string PgnFixture() {
  std::string text;
  for (int game = 1; game <= 3; ++game)
    text += ClubMatchTags(game, "1-0") + "\n" + RuyLopezMoves("{-0.31/11 0.4s [see the note] ok}");
  text +=
      "[Event \"Study\"]\n[Round \"4\"]\n[Result \"*\"]\n[SetUp \"1\"]\n"
      "[FEN \"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2\"]\n"
      "[Annotator \"" + std::string(1100, 'a') + "\"]\n\n"
      "2. Nf3 {+0.30/8 0.1s} Nc6 {-0.28/8 0.1s} 3. Bc4 {+0.25/8 0.1s} Bc5 {-0.22/8 0.1s} *\n\n";
  return text;
}

// The game of the shared corpus that reaches rook and pawn against rook,
// for the scanner's fourth mode.
constexpr int kCorpusRookEnding = 398;

// Four test positions with the operations every EPD reader here uses.  A
// record comes first, so that a byte-order mark stands before one; the
// comment line comes between records.
constexpr char kEpdFixture[] =
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8; id \"mate\"; ce 900; gr 1.0; c0 \"Ra8=10, Rb1=1\";\n"
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - am Qe2 Ke2; id \"ruy\"; ce 30; gr 0.5;\n"
    "# two more test positions\n"
    "8/8/8/3pP3/8/8/8/4K2k w - d6 0 40 bm exd6; id \"ep\"; ce 150; gr 1.0;\n"
    "4k3/8/8/8/8/8/4P3/4K3 b - - bm Kd7; id \"pawn\"; ce -120; gr 0.0;\n";

// An option on the first line: a byte-order mark before it must not make
// it part of the option's name.
constexpr char kConfigFixture[] =
    "Hash = 16\n"
    "# engine settings\n"
    "Contempt = 7\n"
    "MoveOverhead = 120\n"
    "Mtl_Knight = 110, 90\n"
    "Ponder = true\n";

// Written by hand, with the blanks people put after commas and around
// parentheses.
constexpr char kParamsFixture[] =
    "fset(\"mtl_pawn\", 90, 95);\n"
    "fset(\"mtl_knight\", 400, 450);\n"
    "fset ( \"mtl_bishop\" , 370 , 430 ) ;\n";

}  // namespace

std::string LayoutFixture(FileFormat format, const std::string& corpus) {
  switch (format) {
    case FileFormat::kPgn: return PgnFixture() + CorpusRookEnding(corpus);
    case FileFormat::kEpd: return kEpdFixture;
    case FileFormat::kConfig: return kConfigFixture;
    case FileFormat::kParams: return kParamsFixture;
  }
  return "";
}

std::string ClubMatchTags(int round, const char* result) {
  const std::string n = std::to_string(round);
  return "[Event \"Club match\"]\n[Site \"Home\"]\n[Date \"2026.12.0" + n + "\"]\n[Round \"" + n +
         "\"]\n[White \"Engine A\"]\n[Black \"Engine B\"]\n[Result \"" + result + "\"]\n";
}

std::string RuyLopezMoves(const std::string& fourth, const std::string& extra) {
  const char* moves[] = {"e4",  "e5",   "Nf3", "Nc6", "Bb5", "a6",  "Ba4", "Nf6", "O-O", "Be7",
                         "Re1", "b5",   "Bb3", "d6",  "c3",  "O-O", "h3",  "Nb8", "d4",  "Nbd7",
                         "Nbd2", "Bb7", "Bc2", "Re8", "Nf1", "Bf8", "Ng3", "g6",  "a4",  "c5"};
  const std::string comments[] = {"{+0.20/9 0.1s}", "{-0.15/9 0.2s}", "{eval 31, depth 9}", fourth};
  std::string text;
  for (int i = 0; i < 30; ++i) {
    if (i % 2 == 0) text += std::to_string(i / 2 + 1) + ". ";
    text += std::string(moves[i]) + " " + (i < 2 ? std::string("{book}") : comments[i % 4]);
    if (i == 6) text += extra;
    text += i % 8 == 7 ? "\n" : " ";
  }
  return text + "1-0\n\n";
}

std::string CorpusRookEnding(const std::string& corpus) {
  std::size_t at = std::string::npos;
  for (int game = 0; game < kCorpusRookEnding; ++game) {
    at = corpus.find("[Event ", at == std::string::npos ? 0 : at + 1);
    if (at == std::string::npos) return "";
  }
  const std::size_t end = corpus.find("[Event ", at + 1);
  return corpus.substr(at, end == std::string::npos ? std::string::npos : end - at);
}
