// Helpers of the opening-book tests: raw book files written and read byte by
// byte (without the engine's own reader), coordinate moves played on a
// position, and the Debian polyglot tool as an independent oracle.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "board/makemove.h"
#include "board/notation.h"
#include "board_helpers.h"
#include "test_support.h"

namespace booktest {

namespace fs = std::filesystem;

struct RawEntry {
  u64 key;
  u16 move;
  u16 weight;
  u32 learn = 0;
  bool operator==(const RawEntry&) const = default;
};

inline void PutBig(std::string& out, u64 v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

inline std::string EncodeEntries(const std::vector<RawEntry>& entries) {
  std::string bytes;
  for (const RawEntry& e : entries) {
    PutBig(bytes, e.key, 8);
    PutBig(bytes, e.move, 2);
    PutBig(bytes, e.weight, 2);
    PutBig(bytes, e.learn, 4);
  }
  return bytes;
}

inline std::vector<RawEntry> ReadBook(const std::string& path) {
  const std::string bytes = ReadFileText(path);
  std::vector<RawEntry> out;
  auto big = [&](size_t at, int n) {
    u64 v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  for (size_t at = 0; at + 16 <= bytes.size(); at += 16)
    out.push_back({big(at, 8), static_cast<u16>(big(at + 8, 2)), static_cast<u16>(big(at + 10, 2)),
                   static_cast<u32>(big(at + 12, 4))});
  return out;
}

// A Polyglot move from square names ("e2", "e4") and a promotion code.
inline u16 PgMove(const char* from, const char* to, int promo = 0) {
  return static_cast<u16>(Sq(to) | (Sq(from) << 6) | (promo << 12));
}

// Plays coordinate moves ("e2e4 d7d5") on the position; false when one is
// not a legal move there.
inline bool Play(Position* pos, const std::string& moves) {
  size_t i = 0;
  while (i + 4 <= moves.size()) {
    int from = Sq(moves.c_str() + i), to = Sq(moves.c_str() + i + 2);
    bool found = false;
    for (Move m : LegalMoves(pos))
      if (MoveFrom(m) == from && MoveTo(m) == to && (!IsPromotion(m) || (m & kPromoQueen))) {
        MakeMove(pos, m);
        found = true;
        break;
      }
    if (!found) return false;
    i += 4;
    while (i < moves.size() && moves[i] == ' ') ++i;
  }
  return true;
}

// Path of the Debian polyglot tool, empty when it is not installed.
inline std::string PolyglotTool() {
  for (const char* dir : {"/usr/games", "/usr/bin", "/usr/local/bin"}) {
    std::string p = std::string(dir) + "/polyglot";
    if (access(p.c_str(), X_OK) == 0) return p;
  }
  return "";
}

#define REQUIRE_POLYGLOT(tool)                                                              \
  std::string tool = booktest::PolyglotTool();                                              \
  if (tool.empty()) GTEST_SKIP() << "the polyglot tool is not installed (Debian package polyglot)"

}  // namespace booktest
