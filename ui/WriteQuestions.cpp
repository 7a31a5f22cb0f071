/*
 * Words a finding about a damaged file and asks the confirmations needed before a write.
 * WhereAndWhat serves both the warning and the question, so they describe a problem alike.
 */
#include "ui/WriteQuestions.h"

#include "model/NumberDirectory.h"
#include "texts/Italian.h"
#include "ui/UserPrompts.h"
#include "wording/Wording.h"

namespace {

// "riga 12: ...", with the lines the same problem runs on to; the text alone for the file as a
// whole.
QString WhereAndWhat(const TDatFinding& finding) {
    const QString what = Worded(Italian::Language, finding);
    if (finding.FirstLine == 0) {
        return what;
    }
    QString text = Italian::FindingOnLine().arg(QString::number(finding.FirstLine), what);
    if (finding.LastLine > finding.FirstLine) {
        text += Italian::FindingRunsOn().arg(finding.FirstLine).arg(finding.LastLine);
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
    return Italian::DamagedFileWarning() + WhereAndWhat(first);
}

bool ConfirmWrite(const TNumberDirectory& directory, const std::optional<TDatFinding>& damage,
                  IUserPrompts& prompts) {
    // A No here returns at once, so the question about damage is not asked.
    if (HoldsNoNumber(directory) && !prompts.AskYesNo(Italian::WriteNoNumberQuestion())) {
        return false;
    }
    return !damage || prompts.AskYesNo(Italian::WriteDamagedQuestion().arg(WhereAndWhat(*damage)));
}
