// `cbmtool import`: makes or updates the slide show of the Windows directory from photos.
#pragma once

#include <string>
#include <vector>

// Runs the command on the words after "import"; returns the exit code.
int RunImport(const std::vector<std::string>& arguments);
