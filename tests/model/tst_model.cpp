/*
 * Provides the main function that runs TModelTest without a GUI.
 */
#include <QtTest>

#include "tests/model/ModelTest.h"

QTEST_GUILESS_MAIN(TModelTest)
