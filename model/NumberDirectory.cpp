/*
 * Keeps a vector of SlotCount entries and reports changes as one inclusive range of slots. The
 * methods that store a single slot compare first and call Touch() only on a difference; those that
 * rewrite the whole vector touch every slot regardless. Touch() emits at once, or, inside a
 * TUpdateScope, widens a pending range that the outermost scope's destructor emits. SetEntries()
 * relies on this to merge its SetEntry() calls.
 */
#include "model/NumberDirectory.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QChar kBlank = QLatin1Char(' ');

// Ordinal by UTF-16 code unit, a prefix before the longer name. Written out so that no
// locale or code point ordering can creep in.
bool NameLess(const QString& a, const QString& b) {
    // By code unit 'Z' (0x5A) comes before 'a' (0x61), so case matters here.
    return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                                        [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
}

QChar UpperAsciiOnly(QChar ch) {
    const char16_t code = ch.unicode();
    // One unit in, one unit out: StoreEntry() counts on the length staying the same.
    return code >= u'a' && code <= u'z' ? QChar(char16_t(code - u'a' + u'A')) : ch;
}

}  // namespace

TNumberDirectory::TNumberDirectory(QObject* parent) : QObject(parent), entries_(SlotCount) {
    for (TDirectoryEntry& entry : entries_) {
        // A new entry's cells are empty, not blank, so they are filled here.
        entry.Digits.fill(TDigitCell(kBlank.unicode()));
    }
}

void TNumberDirectory::SetName(int slot, const QString& name) {
    QString& stored = entries_.at(slot).Name;
    // Cut before the comparison, so a longer name whose first 16 characters are already stored
    // changes nothing.
    const QString cut = name.left(NameWidth);
    if (stored != cut) {
        stored = cut;
        Touch(slot, slot);
    }
}

void TNumberDirectory::SetDigit(int slot, int cell, TDigitCell value) {
    TDigitCell& stored = entries_.at(slot).Digits.at(cell);
    if (stored != value) {
        stored = value;
        Touch(slot, slot);
    }
}

void TNumberDirectory::SetDigits(int slot, const TDirectoryEntry::TDigits& digits) {
    TDirectoryEntry::TDigits& stored = entries_.at(slot).Digits;
    if (stored != digits) {
        stored = digits;
        Touch(slot, slot);
    }
}

void TNumberDirectory::SetEntry(int slot, const TDirectoryEntry& entry) {
    // The copy is a temporary, which selects the overload below; passing the entry itself would
    // make this method call itself forever.
    SetEntry(slot, TDirectoryEntry(entry));
}

void TNumberDirectory::SetEntry(int slot, TDirectoryEntry&& entry) {
    TDirectoryEntry& stored = entries_.at(slot);
    // This cuts the caller's own entry, even when it turns out equal and is not stored.
    entry.Name.truncate(NameWidth);
    if (stored != entry) {
        stored = std::move(entry);
        Touch(slot, slot);
    }
}

void TNumberDirectory::SetEntries(const TEntries& entries) {
    TUpdateScope scope(*this);
    for (int slot = 0; slot < SlotCount; ++slot) {
        // With fewer than SlotCount entries at() throws; the slots stored by then keep their new
        // values, and the scope still announces them.
        SetEntry(slot, entries.at(slot));
    }
}

void TNumberDirectory::ApplyStartupValues() {
    for (TDirectoryEntry& entry : entries_) {
        entry.Name.clear();
        entry.Digits.fill(TDigitCell(kBlank.unicode()));
    }
    Touch(0, SlotCount - 1);
}

void TNumberDirectory::ClearNumbers() {
    for (TDirectoryEntry& entry : entries_) {
        entry.Digits.fill(TDigitCell());
    }
    Touch(0, SlotCount - 1);
}

void TNumberDirectory::ClearAll() {
    // Cleared in place: an empty name gives its text back without a new one per slot.
    for (TDirectoryEntry& entry : entries_) {
        entry.Name.clear();
        entry.Digits.fill(TDigitCell());
    }
    Touch(0, SlotCount - 1);
}

void TNumberDirectory::StoreEntry(int slot, QStringView name, QStringView number) {
    TDirectoryEntry::TDigits digits;
    digits.fill(TDigitCell(kBlank.unicode()));
    // Characters beyond the last cell are dropped.
    const int digitCount = std::min<int>(number.size(), DigitCellCount);
    for (int i = 0; i < digitCount; ++i) {
        digits[i] = TDigitCell(number[i].unicode());
    }
    // Made at its width at once, each character written once, and put straight into the slot:
    // an import stores a thousand.
    QString stored(NameWidth, Qt::Uninitialized);
    const QStringView kept = name.left(NameWidth);
    // Returns the place after the last character written: "Anna" fills 4 units and the next line
    // blanks the other 12, so none stays uninitialized.
    QChar* const blanks = std::transform(kept.begin(), kept.end(), stored.data(), UpperAsciiOnly);
    std::fill(blanks, stored.data() + NameWidth, kBlank);
    TDirectoryEntry& entry = entries_.at(slot);
    if (entry.Name != stored || entry.Digits != digits) {
        entry.Name = std::move(stored);
        entry.Digits = digits;
        Touch(slot, slot);
    }
}

void TNumberDirectory::SortByName() {
    std::vector<TDirectoryEntry> named;
    named.reserve(SlotCount);
    for (const TDirectoryEntry& entry : entries_) {
        if (entry.HasName()) {
            named.push_back(entry);
        }
    }
    // Stable, so equal names keep their order, as a pass-by-pass exchange sort would leave them.
    std::stable_sort(named.begin(), named.end(),
                     [](const TDirectoryEntry& a, const TDirectoryEntry& b) {
                         return NameLess(a.Name, b.Name);
                     });
    std::move(named.begin(), named.end(), entries_.begin());
    // The freed slots at the end get empty cells, not the blank ones of the start-up values. A
    // slot without a name loses its number too.
    std::fill(entries_.begin() + named.size(), entries_.end(), TDirectoryEntry());
    Touch(0, SlotCount - 1);
}

void TNumberDirectory::Touch(int first, int last) {
    if (updateDepth_ > 0) {
        // -1 means nothing is pending and must not enter the minimum, which would then stay -1.
        // Changes to slots 5 and 2 give the range 2 to 5, with the untouched 3 and 4 inside it.
        pendingFirst_ = pendingFirst_ < 0 ? first : std::min(pendingFirst_, first);
        pendingLast_ = std::max(pendingLast_, last);
        return;
    }
    emit SlotsChanged(first, last);
}

TNumberDirectory::TUpdateScope::TUpdateScope(TNumberDirectory& directory) : directory_(directory) {
    ++directory_.updateDepth_;
}

TNumberDirectory::TUpdateScope::~TUpdateScope() {
    if (--directory_.updateDepth_ == 0 && directory_.pendingFirst_ >= 0) {
        const int first = directory_.pendingFirst_;
        const int last = directory_.pendingLast_;
        // Reset before the signal, so that changes a handler groups in its own scope start a fresh
        // range.
        directory_.pendingFirst_ = -1;
        directory_.pendingLast_ = -1;
        emit directory_.SlotsChanged(first, last);
    }
}
