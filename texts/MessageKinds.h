#pragma once

// The kinds of what the ".dat" check and the import of a list find. The check and the import
// report a kind with its arguments (model/MessageArguments.h), listed beside each kind in order;
// each language words every kind in its own header (English.h, Italian.h).

// What CheckDat can find.
enum class TDatProblem {
    NoLastLineEnd,         // the file is cut short
    LineFeedAlone,         // a line ends with LF, not CR LF
    LineCount,             // lines found, lines written, header lines, records
    EndOfFileMark,         // a byte 0x1A, after which the window reads nothing
    CarriageReturnInside,  // a CR that does not end the line
    MarkerMissing,         // the first line's excerpt: the window refuses the file
    MarkerNotAlone,        // the first line's excerpt
    FlagNotBinary,         // the line's excerpt, the flag's caption
    SettingOutOfRange,     // the line's excerpt, the setting's caption, its minimum and maximum
    FixedLineDiffers,      // the line's excerpt, the one character written there
    RecordWidth,           // the record's length, the length written
    NumberFieldNotDigits,  // the number field's excerpt, without its trailing blanks
    OnlyStartChecked,      // how many bytes were checked
};

// A problem with one line of a list, or with the list as a whole.
enum class TImportProblemKind {
    ListTooLarge,  // the list's size in bytes, the most a list may hold
    ListNotUtf8,   // on the line of the first byte that is not UTF-8
    ListEmpty,
    HeaderMissing,  // the first line does not name the columns
    QuoteNotClosed,
    TextAfterQuote,        // text after the closing quote of a field
    TooManyFields,         // the most fields a row may hold
    FieldCount,            // the header's fields, the row's
    SlotNotNumber,         // the cell's excerpt
    SlotGivenTwice,        // the slot, the line that gives it first
    NameTooLong,           // the name's excerpt, the most characters a name may hold
    NameControlCharacter,  // the character, shown
    NameNotInCodePage,     // the name's excerpt, the character, shown
    NumberMissing,         // and no slot given
    NumberTooLong,         // the number's excerpt, the most digits a number may hold
    NumberCharacter,       // the number's excerpt, the character, shown
    NumberWithPlus,        // the number's excerpt, and as it is to be written
    NumberWithSpaces,      // the number's excerpt, and as it is to be written
    TooManyRows,           // the list's rows, the slots
    NoFreeSlot,
};

// Something an accepted list did that the user should know.
enum class TImportWarningKind {
    IgnoredColumn,    // the column
    IgnoredColumns,   // the columns
    DuplicateNumber,  // the number, the slots it is in but the last, the last
};
