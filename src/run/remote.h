// The remote command sender.
#pragma once

// Writes the command word cm into the file cmnd of the tournament named by
// argv[2] (or of the current directory) and ends the process.
[[noreturn]] void comando(const char* cm, int argc, char** argv);
