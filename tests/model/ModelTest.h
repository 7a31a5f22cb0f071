/*
 * Declares the one test object whose slots are defined across several source files. Qt Test finds
 * the private slots through the meta-object and runs them in the order declared here. A slot
 * ending in _data is not run as a test itself: it fills the table for the slot of the same name
 * without the ending, which then runs once per row.
 */
#pragma once

#include <QObject>

// The configuration model: settings, directory, editing checks, sorting, the code page and the
// comparison of two configurations.
class TModelTest : public QObject {
    Q_OBJECT
private slots:
    // DeviceSettingsTest.cpp
    void assignmentClamps_data();
    void assignmentClamps();
    void flagCaptions_data();
    void flagCaptions();
    void wholeSettingsOperations_data();
    void wholeSettingsOperations();
    void settingsNotifications_data();
    void settingsNotifications();

    // NumberDirectoryTest.cpp
    void newDirectoryHoldsStartupValues();
    void wholeDirectoryOperations_data();
    void wholeDirectoryOperations();
    // With no _data slot beside it, this test runs once. Adding such a slot later would make its
    // body run for each row instead.
    void numberTextJoinsCells();
    void hasName_data();
    void hasName();
    void nameIsCutToWidth();
    void storeEntry_data();
    void storeEntry();
    void storeOverwritesLongerNumber();
    void directoryNotifications_data();
    void directoryNotifications();

    // DirectoryEditingTest.cpp
    void insertChecks_data();
    void insertChecks();

    // SortByNameTest.cpp
    void sortExample();
    void sortWithoutNamesEmptiesEverySlot();
    void sortOrder_data();
    void sortOrder();
    void sortMatchesExchangeSort_data();
    void sortMatchesExchangeSort();

    // CodePageTest.cpp
    void codePageMapping_data();
    void codePageMapping();
    void decodeMatchesEveryByte_data();
    void decodeMatchesEveryByte();
    void everyByteRoundTrips();
    void unmappableEncodesAsQuestionMark_data();
    void unmappableEncodesAsQuestionMark();
    void everyByteOfThePage_data();
    void everyByteOfThePage();
    void pageMatchesQtsConverter();

    // ConfigurationDifferencesTest.cpp
    void configurationDifferences_data();
    void configurationDifferences();
    void slotNamesCompared_data();
    void slotNamesCompared();
};
