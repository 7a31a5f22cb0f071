#pragma once

#include <QString>
#include <QStringView>

#include "texts/Language.h"
#include "texts/MessageKinds.h"

// Every Italian text the user reads: the window's (its controls, menus, questions, dialogs and
// the Strumenti tools), the link's in the status line and the labels, the core's failures, and
// the window's wording of what the checks, the import and the comparison find. The command line
// prints several of them as the window shows them.
//
// Each text is a function that returns it on the literal's own data: nothing is copied, and
// nothing runs at start-up, as a global QString would in every file that includes this one.
// Compile-time views are the texts a table or a check needs as constants: the captions of the
// settings table (model/SettingsTable.h) and the messages that state the directory's widths
// (model/DirectoryEditing.cpp).
namespace Italian {

// The window's title; also the heading of the printed sheet.
inline QString Title() {
    return QStringLiteral("Programmazione Dorvanex");
}

// The status line (Label13). The link's texts:
inline QString Connecting() {
    return QStringLiteral("CONNESSIONE");
}
inline QString Connected() {
    return QStringLiteral("CONNESSIONE RIUSCITA");
}
inline QString ConnectionFailed() {
    return QStringLiteral("CONNESSIONE FALLITA");
}
inline QString Retry() {
    return QStringLiteral("RIPROVA");
}
inline QString Reading() {
    return QStringLiteral("LETTURA");
}
inline QString Uninitialised() {
    return QStringLiteral("EEPROM NON INIZIALIZZATA!");
}
inline QString Writing() {
    return QStringLiteral("SCRITTURA");
}
inline QString WriteFailed() {
    return QStringLiteral("SCRITTURA NON RIUSCITA");
}
// A close asked for between two blocks of a write, which waits for the write's end.
inline QString CloseAfterWrite() {
    return QStringLiteral("SCRITTURA - chiusura al termine");
}
// "&Apri", and the other tools, on a file without the marker.
inline QString FileRejected() {
    return QStringLiteral("File non corretto");
}
// "Inserisci": the number's and the name's widths are stated in the first and the last.
inline constexpr QStringView NumberTooLong = u"Numero massimo 24 cifre!";
inline constexpr QStringView NumberMissing = u"Inserire Numero!";
inline constexpr QStringView NameTooLong = u"Nome massimo 16 caratteri!";

// The link-state label (Label17).
inline QString LinkUp() {
    return QStringLiteral("CONNESSO");
}
inline QString LinkDown() {
    return QStringLiteral("SCONNESSO");
}

// The signal label (Label18): the design's text, and the start of every reading's, which the
// level's two characters follow.
inline QString SignalCaption() {
    return QStringLiteral("Livello GSM:");
}
inline QString SignalReading() {
    return QStringLiteral("Livello GSM: ");
}

// The port label's design text, which start-up replaces with the selected port at once.
inline QString PortCaption() {
    return QStringLiteral("Com1");
}

// The headings of the settings and of the directory; the captions of the number editors.
inline QString ConfigurationCaption() {
    return QStringLiteral("Configurazione:");
}
inline QString DirectoryCaption() {
    return QStringLiteral("Numeri attuatore:");
}
inline QString NameEditorCaption() {
    return QStringLiteral("NOME:");
}
inline QString NumberEditorCaption() {
    return QStringLiteral("NUMERO:");
}

// The grid's header: slot, name, and the number spelt across its digit columns.
inline QString SlotHeader() {
    return QStringLiteral("N:");
}
inline QString NameHeader() {
    return QStringLiteral("NOME");
}
inline QString NumberHeader() {
    return QStringLiteral("NUMERO:");
}

// The captions of the four settings beside their editors, and of the eleven option flags in
// the check list, in the order of the settings table. The trailing blank of GsmNetworkAlarm is
// part of the caption the users know.
namespace Captions {
inline constexpr QStringView IdCode = u"Codice identificativo:";
inline constexpr QStringView VolumeRx = u"Volume RX:";
inline constexpr QStringView VolumeTx = u"Volume TX:";
inline constexpr QStringView CompDelay = u"Ritardo Comp.";

inline constexpr QStringView AlarmMainsBattery = u"Allarme rete/batteria";
inline constexpr QStringView BatteryNiMh = u"Batteria NI/MH";
inline constexpr QStringView ClipBlockGsm = u"Blocco CLIP al GSM";
inline constexpr QStringView ClipBlockPhone = u"Blocco CLIP al telefono";
inline constexpr QStringView DialTone = u"Tono di libero";
inline constexpr QStringView CreditAlarm = u"Allarme su credito < 10 Euro";
inline constexpr QStringView RingTone = u"Tono chiamata";
inline constexpr QStringView GsmNetworkAlarm = u"Allarme rete GSM ";
inline constexpr QStringView ActuatorEnable = u"Abilita attuatore";
inline constexpr QStringView SmsResend = u"Reinvio SMS";
inline constexpr QStringView AutoOff24h = u"Autospegnimento ogni 24 ore";
}  // namespace Captions

// The buttons, and the hints of three of them. Both "Leggi" buttons read the same.
inline QString ResetButton() {
    return QStringLiteral("Reset");
}
inline QString ResetHint() {
    return QStringLiteral("Valori di default");
}
inline QString ReadButton() {
    return QStringLiteral("Leggi");
}
inline QString ReadHint() {
    return QStringLiteral("Legge la configurazione del combinatore");
}
inline QString PortButton() {
    return QStringLiteral("Porta:");
}
inline QString WriteButton() {
    return QStringLiteral("Scrivi");
}
inline QString WriteHint() {
    return QStringLiteral("Memorizza la configurazione nel combinatore");
}
inline QString InsertButton() {
    return QStringLiteral("Inserisci");
}
inline QString SortButton() {
    return QStringLiteral("Ordina");
}

// The menus; "&" marks the access key of the letter after it.
inline QString FileMenu() {
    return QStringLiteral("&File");
}
inline QString OpenItem() {
    return QStringLiteral("&Apri");
}
inline QString SaveItem() {
    return QStringLiteral("&Salva");
}
inline QString ExitItem() {
    return QStringLiteral("&Esci");
}
inline QString EditMenu() {
    return QStringLiteral("&Modifica");
}
inline QString UndoItem() {
    return QStringLiteral("&Annulla");
}
inline QString ToolsMenu() {
    return QStringLiteral("&Strumenti");
}
inline QString ImportListItem() {
    return QStringLiteral("&Importa elenco...");
}
inline QString ExportListItem() {
    return QStringLiteral("&Esporta elenco...");
}
inline QString PrintSheetItem() {
    return QStringLiteral("&Stampa scheda...");
}
inline QString CheckFileItem() {
    return QStringLiteral("&Controlla file...");
}
inline QString CompareFileItem() {
    return QStringLiteral("Con&fronta con file...");
}

// The file dialogs: their types of file, and the titles of the Strumenti tools' dialogs (the
// dialogs of "&Apri" and "&Salva" keep the platform's own titles).
inline QString DataFileFilter() {
    return QStringLiteral("Data File (*.dat)");
}
inline QString ListFilter() {
    return QStringLiteral("Elenco CSV (*.csv)");
}
inline QString ExcelListFilter() {
    return QStringLiteral("Elenco CSV per Excel (*.csv)");
}
inline QString ImportListTitle() {
    return QStringLiteral("Importa elenco");
}
inline QString ExportListTitle() {
    return QStringLiteral("Esporta elenco");
}
inline QString PrintSheetTitle() {
    return QStringLiteral("Stampa scheda");
}
inline QString CheckFileTitle() {
    return QStringLiteral("Controlla file");
}
inline QString CompareFileTitle() {
    return QStringLiteral("Confronta con file");
}

// The buttons of a question that can also be answered with doing nothing.
inline QString Yes() {
    return QStringLiteral("Sì");
}
inline QString No() {
    return QStringLiteral("No");
}
inline QString Cancel() {
    return QStringLiteral("Annulla");
}

// The questions before what cannot be undone, and the warning after opening a damaged file. A
// finding is named by its line: %1 the line, %2 what was found; the lines it runs on to follow.
inline QString SaveChangesQuestion() {
    return QStringLiteral("Salvare le modifiche?");
}
inline QString SortDropsQuestion() {
    return QStringLiteral("Ordina eliminerà %1 numeri senza nome. Continuare?");
}
inline QString WriteNoNumberQuestion() {
    return QStringLiteral("Il combinatore verrà programmato senza alcun numero. Continuare?");
}
inline QString WriteDamagedQuestion() {
    return QStringLiteral(
        "La configurazione viene da un file che sembra danneggiato: %1.\nProgrammare comunque il "
        "combinatore?");
}
inline QString DamagedFileWarning() {
    return QStringLiteral("Il file sembra danneggiato: ");
}
inline QString FindingOnLine() {
    return QStringLiteral("riga %1: %2");
}
inline QString FindingRunsOn() {
    return QStringLiteral(" (righe %1-%2)");
}

// "Importa elenco...": the question before it replaces slots in use (%1 how many), the list
// refused (%1 its file's name, %2 how many problems) and the list taken with warnings.
inline QString ImportReplaceQuestion() {
    return QStringLiteral("L'elenco sostituirà %1 voci. Continuare?");
}
inline QString ImportRefused() {
    return QStringLiteral("L'elenco %1 non è stato importato (%2): nessuna voce è stata cambiata.");
}
inline QString OneProblem() {
    return QStringLiteral("1 problema");
}
inline QString Problems() {
    return QStringLiteral("%1 problemi");
}
inline QString ImportWarned() {
    return QStringLiteral("L'elenco è stato importato, con questi avvisi:");
}
inline QString WarningColumn() {
    return QStringLiteral("Avviso");
}

// "Controlla file...": %1 the file's name, %2 how many problems were found.
inline QString CheckFoundNothing() {
    return QStringLiteral("In %1 non è stato trovato alcun problema.");
}
inline QString CheckFound() {
    return QStringLiteral(
        "In %1 %2: la finestra apre il file lo stesso, ma ciò che carica non è ciò che il file "
        "sembra dire.");
}
inline QString OneProblemFound() {
    return QStringLiteral("è stato trovato 1 problema");
}
inline QString ProblemsFound() {
    return QStringLiteral("sono stati trovati %1 problemi");
}
// The columns of the check's and the import's problems.
inline QString LineColumn() {
    return QStringLiteral("Riga");
}
inline QString ProblemColumn() {
    return QStringLiteral("Problema");
}

// "Confronta con file...": %1 the file's name, %2 in how many fields they differ.
inline QString CompareSame() {
    return QStringLiteral("La configurazione della finestra e %1 sono uguali.");
}
inline QString CompareDiffer() {
    return QStringLiteral("La configurazione della finestra e %1 differiscono in %2:");
}
inline QString OneField() {
    return QStringLiteral("1 campo");
}
inline QString Fields() {
    return QStringLiteral("%1 campi");
}
inline QString FieldColumn() {
    return QStringLiteral("Campo");
}
inline QString WindowColumn() {
    return QStringLiteral("Nella finestra");
}
inline QString FileColumn() {
    return QStringLiteral("In %1");
}
// A slot with neither a name nor a number.
inline QString EmptySlot() {
    return QStringLiteral("(vuota)");
}

// "Stampa scheda..." on a printer that cannot be used.
inline QString PrintFailed() {
    return QStringLiteral("La stampa non è riuscita: la stampante non si può usare");
}
// "Stampa scheda..." when its printing module cannot be loaded: why, as the system and Qt say
// it, or that it is missing (its name, the folders it was looked for in, joined by the
// separator).
inline QString PrintingUnavailable() {
    return QStringLiteral("La stampa non è disponibile: %1");
}
inline QString PrintingModuleMissing() {
    return QStringLiteral("manca il modulo %1 (cercato in %2)");
}
inline QString FolderSeparator() {
    return QStringLiteral(" e ");
}

// Saves the file routines refuse.
inline QString NoNewFiles() {
    return QStringLiteral(
        "la cartella non consente di creare file, e riscrivere il file sul posto lo perderebbe "
        "se la scrittura si interrompesse: salvare in un'altra cartella");
}
inline QString ForeignLink() {
    return QStringLiteral(
        "il collegamento simbolico appartiene a un altro utente in una cartella condivisa: "
        "non viene seguito");
}

// The window's wording of each kind of finding, problem and warning (MessageKinds.h).
inline QString Finding(TDatProblem problem) {
    switch (problem) {
        case TDatProblem::NoLastLineEnd:
            return QStringLiteral("l'ultima riga non ha il fine riga (il file è troncato)");
        case TDatProblem::LineFeedAlone:
            return QStringLiteral("la riga termina con il solo LF, non con CR LF");
        case TDatProblem::LineCount:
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
    return QString();
}

inline QString ImportProblem(TImportProblemKind kind) {
    using TKind = TImportProblemKind;
    switch (kind) {
        case TKind::ListTooLarge:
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
            return QStringLiteral(
                "il numero è vuoto e la voce non è data (una riga con la voce e "
                "senza numero svuota quella voce)");
        case TKind::NumberTooLong:
            return QStringLiteral("il numero %1 supera le %2 cifre");
        case TKind::NumberCharacter:
            return QStringLiteral("il numero %1 contiene un carattere diverso da 0-9 e *: %2");
        case TKind::NumberWithPlus:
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

inline QString ImportWarning(TImportWarningKind kind) {
    using TKind = TImportWarningKind;
    switch (kind) {
        case TKind::IgnoredColumn:
            return QStringLiteral("colonna ignorata: %1");
        case TKind::IgnoredColumns:
            return QStringLiteral("colonne ignorate: %1");
        case TKind::DuplicateNumber:
            return QStringLiteral("il numero %1 è nelle voci %2 e %3");
    }
    return QString();
}

// The window's wording of what is found, with the texts that fill its arguments.
inline constexpr TLanguage Language{
    Finding,
    ImportProblem,
    ImportWarning,
    u"\"%1...\" (%2 caratteri)",
    u"colonna %1 (senza intestazione)",
    u"Voce %1",
    u"sì",
    u"no",
};

}  // namespace Italian
