#include "app/WindowProgram.h"

#include <QApplication>

TWindowProgram::TWindowProgram(QApplication& application) : form_(port_, clock_, prompts_) {
    application.setWindowIcon(QIcon(QStringLiteral(":/dorvanex.png")));
}
