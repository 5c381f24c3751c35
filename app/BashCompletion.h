#pragma once

#include <ostream>

namespace CLI {
class App;
}

// Writes a bash completion script for the program whose command line `app`
// defines, taken from the definitions themselves: its commands at every
// level, their options, and files or folders for the values whose type name
// says FILE or DIR. Hidden options (in no group) are left out.
void WriteBashCompletion(const CLI::App& app, std::ostream& out);
