#pragma once

#include <QObject>
#include <optional>

#include "model/ConfigurationSnapshot.h"

struct TConfiguration;

// What "Annulla" brings back: the configuration as it was before the last operation that
// replaced much of it ("Apri", "Leggi", "Reset", "Ordina"). Taking it back keeps the
// configuration it replaces in its place, so a second "Annulla" returns to that: an undo never
// throws away what the user had, edits made after the operation included.
class TUndoSlot : public QObject {
    Q_OBJECT
public:
    // Around one operation: takes the configuration at construction and, at destruction (an
    // error that ends the operation included), keeps it for "Annulla" when the operation changed
    // the configuration, or when Keep() was called because more of the operation is yet to come.
    class TChange {
    public:
        TChange(TUndoSlot& slot, const TConfiguration& configuration);
        ~TChange();
        TChange(const TChange&) = delete;
        TChange& operator=(const TChange&) = delete;

        void Keep() { keep_ = true; }

    private:
        TUndoSlot& slot_;
        const TConfiguration& configuration_;
        TConfigurationSnapshot before_;
        bool keep_ = false;
    };

    bool Available() const { return kept_.has_value(); }

    // Puts the kept configuration back, keeping the one it replaces; nothing when none is kept.
    void TakeBack(TConfiguration& configuration);

signals:
    // Once something is kept, something stays kept.
    void BecameAvailable();

private:
    std::optional<TConfigurationSnapshot> kept_;
};
