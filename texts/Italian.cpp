// The window's wording, in Italian.
#include "texts/Language.h"

namespace {

// Supplies the Italian wording for what the file check, the list import and the comparison find.
// Three functions with internal linkage each turn a kind into a text pattern through a switch, and
// Italian() hands them out as function pointers in one constant table, next to a few short texts.
// Callers therefore reach the wording through that table. The patterns come back with their %1, %2
// markers unfilled, so the caller must put in the arguments, in the order each kind lists them.
QString Finding(TDatProblem problem) {
    switch (problem) {
        case TDatProblem::NoLastLineEnd:
            return QStringLiteral("l'ultima riga non ha il fine riga (il file è troncato)");
        case TDatProblem::LineFeedAlone:
            return QStringLiteral("la riga termina con il solo LF, non con CR LF");
        case TDatProblem::LineCount:
            // The second figure is the sum of the last two: 98 lines found where 10 header lines
            // and 100 records belong reads "98 righe, non 110 (10 righe di intestazione e 100
            // record)".
            return QStringLiteral(
                "il file ha %1 righe, non %2 (%3 righe di intestazione e %4 "
                "record)");
        case TDatProblem::EndOfFileMark:
            return QStringLiteral(
                "un segno di fine file (byte 0x1A): la finestra non legge nulla "
                "dopo di esso");
        case TDatProblem::CarriageReturnInside:
            return QStringLiteral("un CR che non termina la riga");
        case TDatProblem::MarkerMissing:
            return QStringLiteral(
                "%1 al posto del contrassegno \"A\": la finestra rifiuta il file "
                "(\"File non corretto\")");
        case TDatProblem::MarkerNotAlone:
            return QStringLiteral("%1 dove questo programma scrive soltanto \"A\"");
        case TDatProblem::FlagNotBinary:
            return QStringLiteral("%1 dove l'opzione \"%2\" vale 0 o 1");
        case TDatProblem::SettingOutOfRange:
            // Four arguments in a fixed order: the line's excerpt, the setting's caption, the
            // minimum, the maximum. Swapping markers here would still compile and only show in the
            // message.
            return QStringLiteral("%1 dove \"%2\" è una cifra da %3 a %4");
        case TDatProblem::FixedLineDiffers:
            return QStringLiteral("%1 dove questo programma scrive \"%2\"");
        case TDatProblem::RecordWidth:
            return QStringLiteral(
                "un record di %1 caratteri, non %2: ogni record successivo viene "
                "letto spostato");
        case TDatProblem::NumberFieldNotDigits:
            return QStringLiteral("il campo del numero %1 contiene altro oltre a cifre, * e spazi");
        case TDatProblem::OnlyStartChecked:
            return QStringLiteral("il file supera i %1 byte; ne è stato controllato solo l'inizio");
    }
    // Reached only by a value that matches no case. The switch has no default, so a compiler that
    // checks enum switches can warn when a new kind lacks its wording; otherwise that kind would
    // yield an empty text.
    return QString();
}

QString ImportProblem(TImportProblem::TKind kind) {
    using TKind = TImportProblem::TKind;
    switch (kind) {
        case TKind::ListTooLarge:
            // The limit appears twice, as the argument %2 in bytes and as the fixed "16 MiB"
            // (16777216 bytes), so a change of limit must also change this text.
            return QStringLiteral(
                "l'elenco è di %1 byte; un elenco può essere al massimo di %2 "
                "byte (16 MiB)");
        case TKind::ListNotUtf8:
            return QStringLiteral("l'elenco non è testo UTF-8 (salvarlo come \"CSV UTF-8\")");
        case TKind::ListEmpty:
            return QStringLiteral(
                "l'elenco è vuoto; la prima riga deve nominare le colonne slot, "
                "name e number");
        case TKind::HeaderMissing:
            return QStringLiteral(
                "la prima riga deve nominare le colonne slot, name e number "
                "(oppure N:, NOME e NUMERO:, come nella finestra)");
        case TKind::QuoteNotClosed:
            return QStringLiteral("un campo tra virgolette non è chiuso");
        case TKind::TextAfterQuote:
            return QStringLiteral("del testo segue le virgolette di chiusura di un campo");
        case TKind::TooManyFields:
            return QStringLiteral("una riga di più di %1 campi");
        case TKind::FieldCount:
            return QStringLiteral("attesi %1 campi, trovati %2");
        case TKind::SlotNotNumber:
            // The range 0 to 999 is part of the text, not an argument, and has to follow the
            // number of slots by hand.
            return QStringLiteral("la voce %1 non è un numero intero da 0 a 999");
        case TKind::SlotGivenTwice:
            return QStringLiteral("la voce %1 è già data alla riga %2");
        case TKind::NameTooLong:
            return QStringLiteral("il nome %1 supera i %2 caratteri");
        case TKind::NameControlCharacter:
            return QStringLiteral("il nome contiene un carattere di controllo: %1");
        case TKind::NameNotInCodePage:
            return QStringLiteral(
                "il nome %1 contiene un carattere che la codifica del file non "
                "può contenere: %2");
        case TKind::NumberMissing:
            // An empty number is a problem only when the slot is empty too; with a slot given, the
            // row clears that slot, as the text tells the user.
            return QStringLiteral(
                "il numero è vuoto e la voce non è data (una riga con la voce e "
                "senza numero svuota quella voce)");
        case TKind::NumberTooLong:
            return QStringLiteral("il numero %1 supera le %2 cifre");
        case TKind::NumberCharacter:
            return QStringLiteral("il numero %1 contiene un carattere diverso da 0-9 e *: %2");
        case TKind::NumberWithPlus:
            // %2 is the corrected form: for "+39 021" it would be "0039021".
            return QStringLiteral("numero %1: scriverlo come %2 (00 al posto di +, senza spazi)");
        case TKind::NumberWithSpaces:
            return QStringLiteral("numero %1: scriverlo come %2 (senza spazi)");
        case TKind::TooManyRows:
            return QStringLiteral(
                "l'elenco ha %1 righe, più delle %2 voci: da questa riga in poi "
                "nulla viene controllato");
        case TKind::NoFreeSlot:
            return QStringLiteral("non resta alcuna voce libera per questa riga");
    }
    return QString();
}

QString ImportWarning(TImportWarning::TKind kind) {
    using TKind = TImportWarning::TKind;
    switch (kind) {
        case TKind::IgnoredColumn:
            return QStringLiteral("colonna ignorata: %1");
        case TKind::IgnoredColumns:
            return QStringLiteral("colonne ignorate: %1");
        case TKind::DuplicateNumber:
            // %2 can hold several slots already joined by the caller, %3 only the last: a number
            // in slots 4 and 9 reads "nelle voci 4 e 9".
            return QStringLiteral("il numero %1 è nelle voci %2 e %3");
    }
    return QString();
}

}  // namespace

const TLanguage& Italian() {
    // Built on the first call, which C++ makes safe between threads. The values are matched to the
    // members of TLanguage by position: the three functions differ in parameter type, so a swap
    // there fails to compile, but the five texts share one type and a swap among them would go
    // unnoticed.
    static const TLanguage language{
        Finding,
        ImportProblem,
        ImportWarning,
        QStringLiteral("\"%1...\" (%2 caratteri)"),
        QStringLiteral("colonna %1 (senza intestazione)"),
        QStringLiteral("Voce %1"),
        QStringLiteral("sì"),
        QStringLiteral("no"),
    };
    // Each call returns the same static object, so callers may keep the reference and must not
    // free it.
    return language;
}
