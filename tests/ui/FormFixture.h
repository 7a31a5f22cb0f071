#pragma once

#include <QWidget>
#include <memory>

#include "FakePrompts.h"
#include "tests/support/FakeSerialPort.h"
#include "tests/support/VirtualClock.h"
#include "ui/MainUnit.h"

// The main window on a serial port without a device, in virtual time, with answered dialogs.
struct TFormFixture {
    TVirtualClock Clock;
    TFakeSerialPort Port{&Clock};
    TFakePrompts Prompts;
    std::unique_ptr<TForm1> Form = std::make_unique<TForm1>(Port, Clock, Prompts);
};

// The control of the design with this name, through the window's typed accessors.
QWidget* ControlNamed(const TForm1& form, const QString& name);

// The names of every visible control, in the order the window creates them.
const QStringList& ControlNames();

// "Leggi", "Scrivi" and "Porta:", which go on and off together.
bool LinkButtonsEnabled(const TForm1& form);
