/*
 * Declares the factory functions through which a caller gets a command as a TCommand value without
 * seeing how it works.
 */
#pragma once

#include "cli/Command.h"

// The program's commands, one file each.
TCommand PortsCommand();
TCommand ShowCommand();
TCommand ExportCommand();
TCommand ImportCommand();
TCommand ReadCommand();
TCommand WriteCommand();
TCommand EncodeCommand();
TCommand DecodeCommand();
TCommand DiffCommand();
TCommand SignalCommand();
TCommand CheckCommand();
TCommand ReportCommand();
