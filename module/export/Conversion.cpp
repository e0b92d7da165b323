#include "module/export/Conversion.h"

// The pipeline lands with the construction phases; until then nothing is converted.
void RunConversion(ChunkRef, ExportSettings*) {}
