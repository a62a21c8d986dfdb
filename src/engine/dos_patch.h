// The engine copy "c.exe" that every engine run of the DOS build starts,
// made from crobots.exe and, for the engine version patch.dat fits, patched.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "model/failure.h"

namespace dos {
// Length of the engine version patch.dat is made for.
inline constexpr long kPatchedEngineBytes = 60224;

// The copy of engine with patch_list applied when patch is set. Line 1 of
// the list is read in either case; the rest only as the copy needs it.
std::vector<unsigned char> apply_patch(const std::vector<unsigned char>& engine, std::FILE* patch_list, bool patch);

// Makes dir\c.exe from crobots.exe and patch.dat in the current
// directory; says whether the engine is a fake (an unpatched version) and
// its switch, or the message for the user on a failure.
Found<engine::Prepared> copiaexe(const std::string& dir);
// Deletes the copy this run made, whatever the current directory.
void cancellaexe();
}  // namespace dos
