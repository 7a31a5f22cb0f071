/*
 * Turns a file into text in two steps, size first and then encoding; the first that fails ends the
 * read with its problem and an empty text.
 */
#include "lists/ListFile.h"

#include "file/LimitedInput.h"
#include "lists/CsvList.h"

namespace ListFile {

TText Read(const QString& path) {
    using TKind = TImportProblem::TKind;
    const TLimitedInput input = ReadLimitedInput(path, SizeLimit);
    if (input.SizeOver) {
        return {QString(), TImportProblem{0, TKind::ListTooLarge, {*input.SizeOver, SizeLimit}}};
    }
    CsvList::TText decoded = CsvList::Decoded(input.Bytes);
    // Zero means the decoding met no bad line.
    if (decoded.LineNotUtf8 > 0) {
        return {QString(), TImportProblem{decoded.LineNotUtf8, TKind::ListNotUtf8, {}}};
    }
    return {std::move(decoded.Text), std::nullopt};
}

}  // namespace ListFile
