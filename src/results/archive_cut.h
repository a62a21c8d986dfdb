// Cutting back a results archive that several tournaments may share: only
// the rows of the tournament that cuts go, and a kill between the steps of
// a cut loses nobody's rows.
#pragma once
#include <functional>
#include <string>
#include <vector>

// With the archive path (open as fd) locked: a cut that a process killed in
// its middle left behind is finished first. False with errno set, or with
// refusal saying why the file it left is not the user's to trust (another
// user could put rows in the archive through it).
bool finish_cut(const std::string& path, int fd, std::string& refusal);

// With the archive locked: takes away the rows after its first saved bytes
// for which own is true, keeping every other row in its order, and a torn
// last row. When other rows stay, they are first put whole in a file
// beside the archive, from which finish_cut completes the cut. The bytes
// taken away, or -1 with errno set.
long long cut_own_rows(const std::string& path, int fd, long long saved,
                       const std::function<bool(const std::vector<std::string>&)>& own);
