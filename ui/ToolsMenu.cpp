#include "ui/ToolsMenu.h"

#include <QMenu>
#include <QMenuBar>

#include "ui/ErrorGuard.h"
#include "ui/FileTools.h"
#include "ui/ListTools.h"
#include "ui/SheetPrinting.h"

TToolsMenu::TToolsMenu(QMenuBar& bar, const TToolsContext& context, QObject* parent)
    : QObject(parent), context_(context) {
    strumenti1_ = bar.addMenu(QStringLiteral("&Strumenti"));
    strumenti1_->setObjectName(QStringLiteral("Strumenti1"));
    AddItem(ImportaElenco, QStringLiteral("&Importa elenco..."), "ImportaElenco1", ImportList);
    AddItem(EsportaElenco, QStringLiteral("&Esporta elenco..."), "EsportaElenco1", ExportList);
    AddItem(StampaScheda, QStringLiteral("&Stampa scheda..."), "StampaScheda1", PrintSheet);
    AddItem(ControllaFile, QStringLiteral("&Controlla file..."), "ControllaFile1", CheckFile);
    AddItem(ConfrontaFile, QStringLiteral("Con&fronta con file..."), "ConfrontaFile1",
            CompareWithFile);
}

void TToolsMenu::AddItem(TItem item, const QString& caption, const char* name, THandler handler) {
    QAction* action = strumenti1_->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this,
            [this, handler] { RunGuarded(context_.Prompts, [&] { handler(context_); }); });
    items_[item] = action;
}
