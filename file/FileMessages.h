#pragma once

#include "texts/English.h"

// The file layer's own failure texts, the same on every system (the others are the system's):
// English ones, written in texts/English.h with the core's other English texts.
namespace FileMessages = English;
