#include "app/WindowProgram.h"

#include <QApplication>

TWindowProgram::TWindowProgram() : form_(port_, clock_, prompts_) {
    // The window's own icon, decoded once, is the program's too (the dialogs show it).
    QApplication::setWindowIcon(form_.windowIcon());
}
