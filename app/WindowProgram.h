#pragma once

#include "link/ComPort.h"
#include "ui/MainUnit.h"
#include "ui/WidgetPrompts.h"
#include "ui/WindowClock.h"

class QApplication;

// The window as the program runs it: the real serial port, the window's clock and dialogs,
// and the program's icon. The program's main and the start-up benchmark both build it here.
class TWindowProgram {
public:
    explicit TWindowProgram(QApplication& application);

    TForm1& Form() { return form_; }

private:
    TComPort port_;
    TWindowClock clock_;
    TWidgetPrompts prompts_;
    TForm1 form_;
};
