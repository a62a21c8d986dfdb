// Fixed texts of the program: the help pages' frames and banners.
#pragma once
#include <string>
#include <vector>

// The lines of help page 1, 2 or 3 (the switches, the later switches, the
// command file) that come before the options' lines, and after them.
std::string help_heading(int page);
const char* help_footing(int page);
// What ends a page on the screen: the program waits for a key.
inline constexpr const char* kKeyPrompt = "\n\n Premi un tasto\n";
// The three credit lines shown under "CROBOTS <version>" in every banner.
std::vector<const char*> credit_lines();
// Five line ends, "CROBOTS <version>", the credits and three empty lines,
// on standard output.
void console_banner(const std::string& version);
// The two lines that thank the engine's author on the banner screen.
std::vector<const char*> engine_credit_lines();
