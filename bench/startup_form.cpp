// dorvanex-bench-startup-form: the program's window, built as its main builds it, for the
// start-up measurements (StartupReport.h). A full directory comes in through "&Apri" and the
// real file dialog, answered as the user would answer it.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/WindowProgram.h"
#include "bench/StartupReport.h"
#include "ui/DirectoryGrid.h"

namespace {

void OpenThroughApri(TForm1& form, const QString& path) {
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            std::fprintf(stderr, "no file dialog to answer\n");
            std::exit(1);
        }
        dialog->selectFile(path);
        // QFileDialog hides its override of the public QDialog::accept.
        static_cast<QDialog*>(dialog)->accept();
    });
    form.Apri1()->trigger();
}

}  // namespace

// One page down, as a click in the scroll bar's trough does, painted and flushed before it
// returns. Named and kept out of line: the instruction count collects this function only.
Q_NEVER_INLINE void MeasuredGridPage(TDirectoryGrid& grid) {
    grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCoreApplication::sendPostedEvents();
}

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TWindowProgram program;
    TForm1& form = program.Form();
    return RunStartupChild(form, {[&form](const QString& path) { OpenThroughApri(form, path); },
                                  [&form] { MeasuredGridPage(*form.StringGrid1()); }});
}
