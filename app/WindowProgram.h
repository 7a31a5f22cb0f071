#pragma once

#include "app/QtTranslation.h"
#include "link/ComPort.h"
#include "ui/MainUnit.h"
#include "ui/WidgetPrompts.h"
#include "ui/WindowClock.h"

// The window as the program runs it, inside a QApplication: Qt's own dialogs in Italian, the
// real serial port, the window's clock and dialogs, and the program's icon. The program's main
// and the start-up benchmark both build it here.
class TWindowProgram {
public:
    TWindowProgram();

    TForm1& Form() { return form_; }

private:
    // First, so that every dialog the window makes finds Qt's texts in Italian.
    TQtTranslation qtTexts_;
    TComPort port_;
    TWindowClock clock_;
    TWidgetPrompts prompts_;
    TForm1 form_;
};
