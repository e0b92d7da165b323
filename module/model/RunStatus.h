#pragma once
// Whether the current conversion run ran out of memory. An operation whose
// request fails and that has no result to say so marks the run; the pipeline
// then writes nothing more and the user is told once.

/// Clears the mark at the start of a run.
void ResetRunStatus();

/// Marks the run as out of memory (the user is not told yet).
void MarkOutOfMemory();

/// True once anything in this run found no memory.
bool RunOutOfMemory();

/// Notes that the "Out of Memory" box has been shown in this run.
void NoteOutOfMemoryShown();

/// Shows the "Out of Memory" box unless this run has shown it already.
void ReportOutOfMemory();
