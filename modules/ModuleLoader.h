#pragma once

#include <QString>
#include <QStringList>
#include <type_traits>

// The program's modules: the parts that bring a Qt module only one command or one action needs
// (the printable sheet's Qt Gui for `report`, the print dialog's Qt PrintSupport for "Stampa
// scheda..."), loaded when that runs. A module sits beside the program (the build tree,
// Windows) or where it is installed, in a folder at a fixed place relative to the program's
// (DORVANEX_MODULE_FOLDER). It exports one plain function that hands out a table of what it
// offers, whose first member is the version it was built as: program and module are built from
// the same tree and pass Qt's and the core's types as they are, so a module of another build
// is refused.
namespace ModuleLoader {

// The folders looked in, in order.
QStringList Folders();

// The table the module `fileName` hands out through its function `entry`; none when the module
// is in none of the Folders(), which the caller then names in its own words. Raises TError (in
// English, as the system and Qt give it) when the module is there but does not load, is not the
// module it is named after or is of another version.
template <typename TTable>
const TTable* Load(const QString& fileName, const char* entry);

// Load, for a module the command cannot run without: raises TError with `failure` ("cannot
// write the sheet: ") in front of why it does not load, or of where it was looked for in vain.
template <typename TTable>
const TTable& Require(const QString& fileName, const char* entry, const QString& failure);

// What Load and Require do, for a table whose first member is `const char* Version`.
const void* LoadTable(const QString& fileName, const char* entry);
const void* RequireTable(const QString& fileName, const char* entry, const QString& failure);

template <typename TTable>
const TTable* Load(const QString& fileName, const char* entry) {
    static_assert(std::is_standard_layout_v<TTable>);
    return static_cast<const TTable*>(LoadTable(fileName, entry));
}

template <typename TTable>
const TTable& Require(const QString& fileName, const char* entry, const QString& failure) {
    static_assert(std::is_standard_layout_v<TTable>);
    return *static_cast<const TTable*>(RequireTable(fileName, entry, failure));
}

}  // namespace ModuleLoader
