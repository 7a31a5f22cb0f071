/*
 * Gives tests the window's controls by name. One table pairs each name with the accessor that
 * returns the control, and both the lookup and the list of names read it, so the two cannot drift
 * apart. No widget is kept: the accessor runs on the form passed in, so one table serves every
 * form a test creates.
 */
#include "FormFixture.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

#include "ui/AutoSizeLabel.h"
#include "ui/DirectoryGrid.h"
#include "ui/SpinEdit.h"

namespace {

using TAccessor = std::function<QWidget*(const TForm1&)>;

// The order of the rows is the order ControlNames() hands out, so a new control belongs at its
// place in the window's order, not at the end.
const std::vector<std::pair<QString, TAccessor>>& Accessors() {
    static const std::vector<std::pair<QString, TAccessor>> accessors = {
        {"Bevel2", &TForm1::Bevel2},
        {"Label11", &TForm1::Label11},
        {"Label13", &TForm1::Label13},
        {"Label16", &TForm1::Label16},
        {"Label22", &TForm1::Label22},
        {"Label5", &TForm1::Label5},
        {"Label14", &TForm1::Label14},
        {"LabelCom", &TForm1::LabelCom},
        {"Label2", &TForm1::Label2},
        {"Label6", &TForm1::Label6},
        {"Label17", &TForm1::Label17},
        {"Label18", &TForm1::Label18},
        {"Label1", &TForm1::Label1},
        {"BReset", &TForm1::BReset},
        {"Bleggi", &TForm1::Bleggi},
        {"BCom", &TForm1::BCom},
        {"BScrivi", &TForm1::BScrivi},
        {"CheckListBox1", &TForm1::CheckListBox1},
        {"SpinVolRx", &TForm1::SpinVolRx},
        {"SpinVolTx", &TForm1::SpinVolTx},
        {"ProgressBar1", &TForm1::ProgressBar1},
        {"SpinEdit2", &TForm1::SpinEdit2},
        {"SpinEdit1", &TForm1::SpinEdit1},
        {"StringGrid1", &TForm1::StringGrid1},
        {"ENome", &TForm1::ENome},
        {"ENumero", &TForm1::ENumero},
        {"BInserisci", &TForm1::BInserisci},
        {"ProgressBar2", &TForm1::ProgressBar2},
        {"BleggiGSM", &TForm1::BleggiGSM},
        {"Ordina", &TForm1::Ordina},
    };
    return accessors;
}

}  // namespace

QWidget* ControlNamed(const TForm1& form, const QString& name) {
    for (const auto& [controlName, accessor] : Accessors()) {
        if (controlName == name) {
            return accessor(form);
        }
    }
    // A name missing from the table gives null, which the caller has to check unless the name came
    // from ControlNames().
    return nullptr;
}

const QStringList& ControlNames() {
    // Built at the first call and kept, so the returned reference stays valid.
    static const QStringList names = [] {
        QStringList list;
        for (const auto& entry : Accessors()) {
            list << entry.first;
        }
        return list;
    }();
    return names;
}

bool LinkButtonsEnabled(const TForm1& form) {
    return form.Bleggi()->isEnabled() && form.BScrivi()->isEnabled() && form.BCom()->isEnabled();
}
