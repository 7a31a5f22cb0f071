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
    importaElenco1_ = AddItem(QStringLiteral("&Importa elenco..."), "ImportaElenco1", ImportList);
    esportaElenco1_ = AddItem(QStringLiteral("&Esporta elenco..."), "EsportaElenco1", ExportList);
    stampaScheda1_ = AddItem(QStringLiteral("&Stampa scheda..."), "StampaScheda1", PrintSheet);
    controllaFile1_ = AddItem(QStringLiteral("&Controlla file..."), "ControllaFile1", CheckFile);
    confrontaFile1_ =
        AddItem(QStringLiteral("Con&fronta con file..."), "ConfrontaFile1", CompareWithFile);
}

QAction* TToolsMenu::AddItem(const QString& caption, const char* name,
                             void (*handler)(TToolsContext& context)) {
    QAction* action = strumenti1_->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this,
            [this, handler] { RunGuarded(context_.Prompts, [&] { handler(context_); }); });
    return action;
}
