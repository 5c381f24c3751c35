#pragma once

#include <string>

// What stands in the way of writing a file at `path`: a folder that does not
// exist or cannot be written to, or a folder where the file should be. Empty
// when nothing does.
std::string OutputPathProblem(const std::string& path);

// Raises an input error naming the problem, if there is one.
void CheckOutputPath(const std::string& path);
