// What the lock file beside a tournament directory records of it: the
// entries the program made there, so that a start which finds the directory
// left by a run that died tells them from anything else whatever the
// command file says now. A lock file of an earlier version is empty.
#pragma once
#include <string>
#include <vector>

// The record read back from a lock file's text.
struct MadeEntries {
  bool recorded = false;           // false: an earlier version's empty lock file
  std::vector<std::string> names;  // entry names; none when the record is not whole
};

// The lock file's text that records names.
std::string made_entries_text(const std::vector<std::string>& names);
// The record in a lock file's text. A text that is not one whole record
// (cut short by a full disk, or not this program's) records no name, so
// that nothing is taken for the program's own that it may not have made.
MadeEntries read_made_entries(const std::string& text);
