#pragma once
// One rule for the commands that read a file and write another: the output
// may not be the input, however it is spelled (another path, a link, a hard
// link). Writing it would replace what the run reads with what it made.

#include <string>

#include "app/text/Result.h"

/// Refuses `output`, given with `option` ("-o", "--picture"), when it is
/// the file `input`; standard input and output are never the same file.
Result<Done> CheckOutputNotInput(const char* option, const std::string& output, const std::string& input);
