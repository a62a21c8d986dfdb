// The help pages: each page's fixed lines around the help lines of the
// option table's rows.
#pragma once
#include <string>

#include "options/option_table.h"

// The text of a page, without the key prompt that ends it on the screen.
std::string help_page(HelpPage page);
