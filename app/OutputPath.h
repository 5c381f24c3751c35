#pragma once

#include <string>
#include <vector>

#include "ProgressDisplay.h"
#include "files/SafeReplacement.h"

// What stands in the way of writing a file at `path` the safe way (the new
// file beside the old, then renamed over it): a folder that does not exist or
// cannot be written to, a folder where the file should be, an existing file
// that is read-only, a symbolic link someone else made in a shared folder.
// Empty when nothing does. `links` as the file will be written.
std::string OutputPathProblem(const std::string& path,
                              TelmFiles::LinkHandling links = TelmFiles::LinkHandling::kFollow);

// Raises an input error naming the problem, if there is one.
void CheckOutputPath(const std::string& path,
                     TelmFiles::LinkHandling links = TelmFiles::LinkHandling::kFollow);

// Raises an input error when `output` would replace one of the run's `inputs`
// (the case file, a template, ...): the same file (device and inode) for one
// that exists, the same folder and name otherwise, symbolic links followed.
void CheckOutputIsNoInput(const std::string& output, const std::vector<std::string>& inputs);

// Whether two paths name one file: the same device and inode for files that
// exist, the same folder and name otherwise, symbolic links followed.
bool IsSameFile(const std::string& a, const std::string& b);

// Before `path` is written: the user's partial files that stopped runs left in
// its folder more than an hour ago are removed (each said on `display`), and
// the partial file of this run is removed should the user stop it.
void PrepareToWrite(const std::string& path, ProgressDisplay& display,
                    TelmFiles::LinkHandling links = TelmFiles::LinkHandling::kFollow);
