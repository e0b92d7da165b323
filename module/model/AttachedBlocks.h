#pragma once
// The blocks that hang on events (level curves and transitions) are shared
// between events in several ways: split halves carry one transition, outgoing
// copies and sub-events point at their source's blocks. Every such block is
// therefore registered for the run when it is made, and unregistered when
// it is freed early; the run's teardown frees whatever is still registered,
// so each block is freed exactly once and none is left behind.

#include <cstdint>

/// A new attached block (zero-filled when `clear`), registered for the run;
/// null without memory (the run is then marked out of memory).
void* NewAttachedBlock(int32_t size, bool clear);

/// Frees an attached block now and forgets it; a block the run does not know
/// (null, or freed already) is left alone.
void FreeAttachedBlock(void* block);

/// Frees every attached block still registered, and the registry itself.
void FreeAllAttachedBlocks();

/// Number of attached blocks registered now.
int32_t AttachedBlockCount();
