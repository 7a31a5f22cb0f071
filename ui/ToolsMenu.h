#pragma once

#include <QObject>
#include <array>

#include "ui/ToolsContext.h"

class QAction;
class QMenu;
class QMenuBar;

// The "Strumenti" menu, placed on `bar` after the menus already there: what the command line
// does with lists and files, for the window's configuration. Each item runs through the
// window's one error guard: an error that leaves it is shown in the error box.
class TToolsMenu : public QObject {
    Q_OBJECT
public:
    TToolsMenu(QMenuBar& bar, const TToolsContext& context, QObject* parent = nullptr);

    QMenu* Strumenti1() const { return strumenti1_; }
    QAction* ImportaElenco1() const { return items_[ImportaElenco]; }
    QAction* EsportaElenco1() const { return items_[EsportaElenco]; }
    QAction* StampaScheda1() const { return items_[StampaScheda]; }
    QAction* ControllaFile1() const { return items_[ControllaFile]; }
    QAction* ConfrontaFile1() const { return items_[ConfrontaFile]; }

private:
    // The items, in the menu's order.
    enum TItem { ImportaElenco, EsportaElenco, StampaScheda, ControllaFile, ConfrontaFile, Count };
    using THandler = void (*)(TToolsContext& context);

    void AddItem(TItem item, const QString& caption, const char* name, THandler handler);

    TToolsContext context_;
    QMenu* strumenti1_ = nullptr;
    std::array<QAction*, Count> items_{};
};
