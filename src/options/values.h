// The value of an option: after the '=' of a switch (-x=VALUE) or of an
// option line (X=VALUE), and the warnings of a value that is not one.
#pragma once
#include <string>
#include <string_view>

#include "qzl/state.h"

// -x=N: N into field. Without '=' the switch is ignored; either way, and
// for a value read other than as written, a warning says so. True when
// field was set.
bool numeric_switch(std::string_view arg, Int& field);
// -x=TEXT: the text from the fourth character on into field; false, and
// field unchanged, for a switch shorter than that.
bool text_switch(std::string_view arg, std::string& field);
// -x=VALUE for setter, or the warning of a switch without its '='.
void valued_switch(TournamentState& s, std::string_view arg,
                   void (*setter)(TournamentState&, const std::string& value, const std::string& shown));

// An option line's letter, in upper case ('\0' for an empty line).
char line_letter(const std::string& line);
bool has_equals(const std::string& line);
// What follows the line's first '=', line end included.
std::string after_equals(const std::string& line);
// The same without the line end (and anything after a carriage return or
// line feed in it).
std::string first_line_after_equals(const std::string& line);

// The confidence of a tournament in rounds (-s=P, S=P): P from 51 to 99;
// anything else is said on standard error, naming shown, and ignored.
void set_settle(TournamentState& s, const std::string& value, const std::string& shown);
// Its limit (-n, N=): N rounds, or Hh hours; anything else said and ignored.
void set_round_limit(TournamentState& s, const std::string& value, const std::string& shown);
