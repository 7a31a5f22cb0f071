#pragma once

struct TPrintingModule;

// The printing module (PrintingModule.h), loaded the first time it is asked for. Raises TError
// with what the user reads when it cannot be loaded.
const TPrintingModule& Printing();
