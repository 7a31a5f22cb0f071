#include "ui/WriteQuestions.h"

#include "model/NumberDirectory.h"
#include "texts/Language.h"
#include "ui/UserPrompts.h"

namespace {

// "riga 12: ...", with the lines the same problem runs on to; the text alone for the file as a
// whole.
QString WhereAndWhat(const TDatFinding& finding) {
    const QString what = Worded(Italian(), finding);
    if (finding.FirstLine == 0) {
        return what;
    }
    QString text = QStringLiteral("riga %1: %2").arg(QString::number(finding.FirstLine), what);
    if (finding.LastLine > finding.FirstLine) {
        text += QStringLiteral(" (righe %1-%2)").arg(finding.FirstLine).arg(finding.LastLine);
    }
    return text;
}

bool HoldsNoNumber(const TNumberDirectory& directory) {
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        if (directory.Entry(slot).HoldsNumber()) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString DamagedFileWarning(const TDatFinding& first) {
    return QStringLiteral("Il file sembra danneggiato: ") + WhereAndWhat(first);
}

bool ConfirmWrite(const TNumberDirectory& directory, const std::optional<TDatFinding>& damage,
                  IUserPrompts& prompts) {
    if (HoldsNoNumber(directory) &&
        !prompts.AskYesNo(
            QStringLiteral("Il combinatore verrà programmato senza alcun numero. Continuare?"))) {
        return false;
    }
    return !damage ||
           prompts.AskYesNo(QStringLiteral("La configurazione viene da un file che sembra "
                                           "danneggiato: %1.\nProgrammare comunque il "
                                           "combinatore?")
                                .arg(WhereAndWhat(*damage)));
}
