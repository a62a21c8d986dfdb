// Fixed texts of the program: help pages and banners.
#pragma once
#include <string>
#include <vector>

// The help pages, without the key prompt that ends each on the screen: the
// switches, the later switches, the command file.
std::vector<const char*> help_page_one();
std::vector<const char*> help_page_more();
std::vector<const char*> help_page_two();
// What ends a page on the screen: the program waits for a key.
inline constexpr const char* kKeyPrompt = "\n\n Premi un tasto\n";
// The three credit lines shown under "CROBOTS <version>" in every banner.
std::vector<const char*> credit_lines();
// Five line ends, "CROBOTS <version>", the credits and three empty lines,
// on standard output.
void console_banner(const std::string& version);
// The two lines that thank the engine's author on the banner screen.
std::vector<const char*> engine_credit_lines();
