#pragma once

#include <QObject>

#include "model/ConfigurationSnapshot.h"

struct TConfiguration;

// Whether the configuration differs from the one last opened, saved, read or written (at
// start-up, the one the window starts with). It compares the configuration itself each time
// the settings or the directory change, so a change undone by hand counts as none.
class TUnsavedChanges : public QObject {
    Q_OBJECT
public:
    explicit TUnsavedChanges(const TConfiguration& configuration, QObject* parent = nullptr);

    bool Present() const { return present_; }

    // The configuration as it is now is in a file or in the dialer.
    void Keep();
    // `stored` is in the dialer: it is what a write sent, whatever was edited since.
    void Keep(const TConfigurationSnapshot& stored);

signals:
    void PresenceChanged(bool present);

private:
    void Check();

    const TConfiguration& configuration_;
    TConfigurationSnapshot kept_;
    bool present_ = false;
};
