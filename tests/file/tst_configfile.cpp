/*
 * Runs the tests of TConfigFileTest as a console program, needing no display.
 */
#include <QtTest>

#include "tests/file/ConfigFileTest.h"

QTEST_GUILESS_MAIN(TConfigFileTest)
