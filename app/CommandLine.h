#pragma once
#include <optional>

// The headless commands, run without a window or display:
//   posterly info <drawing-folder>            the design as one JSON object on stdout
//   posterly export <drawing-folder> <out>    the flattened design as .png or .jpg
// They only read the folder; an interrupted save's "_bak" twin is read in its
// place without repairing anything on disk.
namespace CommandLine {
// Runs the command named by argv[1] and answers its exit code; nullopt (and
// nothing done) when argv names no command, so the application starts.
std::optional<int> runIfCommand(int argc, char** argv);
} // namespace CommandLine
