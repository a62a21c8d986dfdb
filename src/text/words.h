// Reading blank-separated words and bounded lines from a stream.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The next word (a run of non-white-space characters); false at the end.
// Characters beyond max are read and dropped, so the word stays one word.
bool read_word(std::FILE* fp, std::string& word, std::size_t max = std::string::npos);
// The whole word as a decimal integer, when it is one.
std::optional<long long> parse_number(std::string_view word);
// Up to kOptionRead characters, stopping after a line feed; false at the end.
bool read_line(std::FILE* fp, std::string& line);
// The line of the byte at offset, counted from 1; 0 when the stream cannot
// be read again. The stream's position is put back.
long line_at(std::FILE* fp, long offset);
// The line of the word just read from fp.
long line_of_word(std::FILE* fp, const std::string& word);
// The words of a text, split at white space.
std::vector<std::string> split_words(const std::string& text);
// The words one blank apart.
std::string join_words(const std::vector<std::string>& words);
