// Bounded text copies.
//
// Every text the engine takes from outside (command lines, option values,
// configuration lines, switch arguments, the fields of EPD and PGN records)
// lands in a fixed-size field.  These helpers copy at most what the field
// holds and always terminate it, so a longer input is cut, never written
// past the end.  Cutting is what the option fields promise (a path keeps its
// first 143 characters); nothing here reports it.  Numbers in such texts
// are read the one way below.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

// White space between the words of a command: a blank or a tab (the
// protocol allows either, and any number of them).  The files users write
// (PGN, EPD, configuration and parameter files) follow the same rule: a run
// of blanks and tabs is one separator, and white space at the start of a
// line is layout, not content.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first character of `text` that is neither a blank nor a tab.
inline const char* SkipBlanks(const char* text) {
  while (IsBlank(*text)) ++text;
  return text;
}

// Where `word` first stands in `text` followed by a blank or a tab (game and
// record files write either, or a run of them, between a name and what
// follows it); nullptr when it never does.
inline const char* FindWordThenBlank(const char* text, const char* word) {
  const std::size_t n = std::strlen(word);
  for (const char* at = std::strstr(text, word); at; at = std::strstr(at + 1, word))
    if (IsBlank(at[n])) return at;
  return nullptr;
}

// Where `word` first stands in `text` followed by a run of blanks and tabs
// and then `next` (an EPD record's opcode and its operand, say); nullptr
// when it never does.
inline const char* FindWordThenText(const char* text, const char* word, const char* next) {
  const std::size_t n = std::strlen(word);
  const std::size_t m = std::strlen(next);
  for (const char* at = FindWordThenBlank(text, word); at; at = FindWordThenBlank(at + 1, word))
    if (std::strncmp(SkipBlanks(at + n), next, m) == 0) return at;
  return nullptr;
}

// Decimal as strtol reads it: a text without digits is 0, one out of range
// LONG_MIN or LONG_MAX.
inline long ReadInteger(const char* text) { return std::strtol(text, nullptr, 10); }

// Decimal fraction as strtod reads it; what is no finite number (nan, inf,
// an overflow) reads as 0.
inline double ReadDouble(const char* text) {
  const double v = std::strtod(text, nullptr);
  return std::isfinite(v) ? v : 0.0;
}

// Copies at most size - 1 characters of src into dst and terminates it.
inline void CopyTruncated(char* dst, std::size_t size, const char* src) {
  if (size == 0) return;
  std::size_t n = 0;
  while (n + 1 < size && src[n]) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = '\0';
}

template <std::size_t N>
inline void CopyTruncated(char (&dst)[N], const char* src) {
  CopyTruncated(dst, N, src);
}

// Copies at most `count` characters starting at src (fewer when the text ends
// first) into dst of `size` bytes, cut to fit, and terminates it.
inline void CopySpan(char* dst, std::size_t size, const char* src, std::size_t count) {
  if (size == 0) return;
  std::size_t n = 0;
  while (n < count && n + 1 < size && src[n]) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = '\0';
}
