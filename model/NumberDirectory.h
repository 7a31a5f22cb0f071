#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "model/DirectoryEntry.h"

// The directory of SlotCount numbered slots (0..999). Slots are never added or removed.
// SlotsChanged(first, last) tells a view which slots to re-read: one emission per store,
// and one for the whole range per whole-model operation, sort, decode or load.
class TNumberDirectory : public QObject {
    Q_OBJECT
public:
    static constexpr int SlotCount = 1000;
    static constexpr int NameWidth = TDirectoryEntry::NameWidth;
    static constexpr int DigitCellCount = TDirectoryEntry::DigitCellCount;

    // Every slot's entry, by slot: SlotCount of them.
    using TEntries = std::vector<TDirectoryEntry>;

    // Starts with the start-up values: names empty, every cell one blank.
    explicit TNumberDirectory(QObject* parent = nullptr);

    const TDirectoryEntry& Entry(int slot) const { return entries_.at(slot); }
    const TEntries& Entries() const { return entries_; }

    // A name longer than NameWidth is cut to it.
    void SetName(int slot, const QString& name);
    void SetDigit(int slot, int cell, TDigitCell value);
    void SetDigits(int slot, const TDirectoryEntry::TDigits& digits);
    void SetEntry(int slot, const TDirectoryEntry& entry);
    // The same, taking the entry's texts over instead of copying them.
    void SetEntry(int slot, TDirectoryEntry&& entry);
    // Every slot as SetEntry does, in one SlotsChanged() covering what changed.
    void SetEntries(const TEntries& entries);

    void ApplyStartupValues();  // every name empty, every cell one blank
    void ClearNumbers();        // every cell empty, names kept
    void ClearAll();            // every name and every cell empty

    // Stores one slot as the window's Insert does: all blanks first, then the number's
    // characters into the leading cells unchanged, then the name upper-cased ('a'..'z' only)
    // and filled with blanks to NameWidth. The caller has checked the lengths.
    void StoreEntry(int slot, QStringView name, QStringView number);
    void StoreEntry(int slot, const QString& name, const QString& number) {
        StoreEntry(slot, QStringView(name), QStringView(number));
    }

    // Drops slots without a name (compaction, keeping order), then orders the rest by name:
    // ordinal UTF-16 comparison, equal names keep their relative order.
    void SortByName();

    // Groups several changes into one SlotsChanged() emission covering what changed.
    class TUpdateScope {
    public:
        explicit TUpdateScope(TNumberDirectory& directory);
        ~TUpdateScope();
        TUpdateScope(const TUpdateScope&) = delete;
        TUpdateScope& operator=(const TUpdateScope&) = delete;

    private:
        TNumberDirectory& directory_;
    };

signals:
    void SlotsChanged(int firstSlot, int lastSlot);

private:
    void Touch(int first, int last);

    TEntries entries_;
    int updateDepth_ = 0;
    int pendingFirst_ = -1;
    int pendingLast_ = -1;
};
