#include "module/ui/OutputFiles.h"

// Stand-in until the file selection lands.
int16_t ChooseOutputFiles(ExportSettings*) { return 1; }
