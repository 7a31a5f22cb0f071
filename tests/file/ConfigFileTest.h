#pragma once

#include <QObject>

// Reading and writing ".dat" configuration files.
class TConfigFileTest : public QObject {
    Q_OBJECT
private slots:
    // LoadConfigTest.cpp
    void loadsFixture();
    void readerEdgeCases_data();
    void readerEdgeCases();
    void everyByteInBothFields();
    void recordsAfterTheLastSlotIgnored();
    void openFailure_data();
    void openFailure();
    void largeFiles_data();
    void largeFiles();
    void loadNotifiesOncePerObject();
    void loadedFindings_data();
    void loadedFindings();

    // SaveConfigTest.cpp
    void savesFixture();
    void emptyDirectoryLayout_data();
    void emptyDirectoryLayout();
    void savedFields_data();
    void savedFields();
    void eachFieldOnItsLine_data();
    void eachFieldOnItsLine();
    void saveAndLoadRestoresModel();
    void saveFailureLeavesTarget_data();
    void saveFailureLeavesTarget();

#ifdef Q_OS_UNIX
    // SaveConfigFaultsPosix.cpp: file size limits, full disks, permission bits and FIFOs (the
    // Windows build's own are in tests/windows).
    void saveFailurePartWayKeepsOldFile();
    void saveOnFullDiskKeepsOldFile_data();
    void saveOnFullDiskKeepsOldFile();
    void saveWhereFolderTakesNoNewFiles_data();
    void saveWhereFolderTakesNoNewFiles();
    void saveRefusesWhatIsNotAFile_data();
    void saveRefusesWhatIsNotAFile();
#endif
};
