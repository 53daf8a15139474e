#include "export_table.h"

std::span<const LintraExport> SectionExports() { return {}; }
