#pragma once

#include <QByteArrayList>

// What the program takes from the system as it starts, as each system gives it
// (ProcessStartPosix.cpp, ProcessStartWin32.cpp).
namespace ProcessStart {

// The arguments as bytes for RunProgram: on Linux as given; on Windows from the system's wide
// command line as UTF-8, so that names in any letters arrive whole whatever the code page.
// Called once the application object exists.
QByteArrayList Arguments(int argc, char* argv[]);

// The platform the printable sheet's fonts come from, chosen before the application object is
// made: Qt's offscreen one on Linux, which needs no display; Windows' own, which has its fonts.
void ChooseSheetPlatform();

// Standard output and error as the commands write them, for as long as the object lives: the
// bytes as they are (Windows would turn every LF into CR LF, which a saved image or ".dat" must
// not get), and a Windows console that shows the UTF-8 they are written in.
class TStandardStreams {
public:
    TStandardStreams();
    ~TStandardStreams();
    TStandardStreams(const TStandardStreams&) = delete;
    TStandardStreams& operator=(const TStandardStreams&) = delete;

private:
    unsigned consoleCodePage_ = 0;  // the console's page before, to give back; 0 for none
};

}  // namespace ProcessStart
