#pragma once
// One rule for every command that reads files and writes others: no output
// may be an input of the run or another output of it, however it is spelled
// (another path, a link, a hard link). Writing it would replace what the run
// reads, or what it wrote a moment before, with what it made.

#include <string>
#include <vector>

#include "app/text/Result.h"

/// A file named on the command line, with the option that named it ("-o",
/// "--picture"; the argument's name, such as "PROJECT", for an input).
struct NamedFile {
  std::string option;
  std::string path;  // "-": standard input or output
};

/// Refuses `output`, given with `option` ("-o", "--picture"), when it is
/// the file `input`; standard input and output are never the same file.
Result<Done> CheckOutputNotInput(const char* option, const std::string& output, const std::string& input);

/// Refuses the first output that is one of `inputs` or an output before it,
/// naming both; two outputs on standard output are refused too (their bytes
/// would run together). Outputs that are not given may be left out.
Result<Done> CheckOutputsApart(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);
