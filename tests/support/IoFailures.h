#pragma once
// Makes one file operation of the code under test fail, counting every
// operation that writes below a folder: opening a file for writing, making
// a temporary file or a folder, each write, each sync, each close of such a
// file, each rename or link. The C library's functions are replaced in the
// test program itself; unarmed, they only pass each call on.

#include <cstdint>
#include <string>
#include <vector>

/// Counts the operations below `folder` (an absolute path) from now on, and
/// makes operation number `failing` fail (counting from 1; 0: none).
void ArmIoFailures(const std::string& folder, int64_t failing);

/// Stops counting; the number of operations counted since ArmIoFailures.
int64_t DisarmIoFailures();

/// What each counted operation was, in order, with the path it concerns
/// ("open /x/OUT.EDL.tmp", "write /x/OUT.EDL.tmp", "rename /x/OUT.EDL", ...).
const std::vector<std::string>& CountedIoOperations();
