// `cbmtool check`: reads the show of the Windows directory as the saver will, and names every
// problem that would keep a picture from being shown.
#pragma once

#include <string>
#include <vector>

// Runs the command on the words after "check"; returns 0 when the show runs through every
// picture, 1 when it does not, 2 on a usage error.
int RunCheck(const std::vector<std::string>& arguments);
