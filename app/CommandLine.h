#pragma once
#include <QtCore/QString>
#include <optional>

// The command line, read before any window (or display) is needed:
//   posterly [--drawing <id>]                 opens the design window
//   posterly <picture.ora|png|jpg>            opens the window on a new design made from the file
//   posterly info <drawing-folder>            the design as one JSON object on stdout
//   posterly export <drawing-folder> <out>    the flattened design as .png, .jpg or .pdf, or
//                                             its layers as .ora
//   posterly import <picture>                 a new design from an .ora or a picture
//   posterly --help | --version
// export and info only read the folder; an interrupted save's "_bak" twin is
// read in its place without repairing anything on disk.
namespace CommandLine {

struct Parsed {
    std::optional<int> exitCode; // set: the command ran (or the line was wrong); exit with it
    QString drawingID{};         // otherwise: open the window on this design (empty: a new one)
    QString openFile{};          // or make a new design from this file (absolute path) and open it
};

// Help and version print to stdout and answer 0; a wrong option, command or
// argument prints the usage to stderr and answers 2. None opens a window or
// touches the documents folder.
Parsed run(int argc, char** argv);

// The usage text (what --help prints).
QString usage();

} // namespace CommandLine
