// DOS names on this host: '\' separates directories, and a drive prefix
// "X:" stands for the directory in $DOS_DRIVE_X (or "/" when unset).
#pragma once

#include <string>

namespace dos {

std::string to_host_path(std::string word);
bool is_null_device(const std::string& word);  // NUL, any case

}  // namespace dos
