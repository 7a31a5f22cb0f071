#pragma once

#include <QObject>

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
    QAction* ImportaElenco1() const { return importaElenco1_; }
    QAction* EsportaElenco1() const { return esportaElenco1_; }
    QAction* StampaScheda1() const { return stampaScheda1_; }
    QAction* ControllaFile1() const { return controllaFile1_; }
    QAction* ConfrontaFile1() const { return confrontaFile1_; }

private:
    QAction* AddItem(const QString& caption, const char* name,
                     void (*handler)(TToolsContext& context));

    TToolsContext context_;
    QMenu* strumenti1_ = nullptr;
    QAction* importaElenco1_ = nullptr;
    QAction* esportaElenco1_ = nullptr;
    QAction* stampaScheda1_ = nullptr;
    QAction* controllaFile1_ = nullptr;
    QAction* confrontaFile1_ = nullptr;
};
