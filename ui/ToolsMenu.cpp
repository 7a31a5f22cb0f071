/*
 * Fills one menu whose items all run the same way: the constructor adds them in turn, and
 * triggering one calls its handler with the stored context under RunGuarded.
 */
#include "ui/ToolsMenu.h"

#include <QMenu>
#include <QMenuBar>

#include "texts/Italian.h"
#include "ui/ErrorGuard.h"
#include "ui/FileTools.h"
#include "ui/ListTools.h"
#include "ui/SheetPrinting.h"

TToolsMenu::TToolsMenu(QMenuBar& bar, const TToolsContext& context, QObject* parent)
    : QObject(parent), context_(context) {
    strumenti1_ = bar.addMenu(Italian::ToolsMenu());
    strumenti1_->setObjectName(QStringLiteral("Strumenti1"));
    AddItem(ImportaElenco, Italian::ImportListItem(), "ImportaElenco1", ImportList);
    AddItem(EsportaElenco, Italian::ExportListItem(), "EsportaElenco1", ExportList);
    AddItem(StampaScheda, Italian::PrintSheetItem(), "StampaScheda1", PrintSheet);
    AddItem(ControllaFile, Italian::CheckFileItem(), "ControllaFile1", CheckFile);
    AddItem(ConfrontaFile, Italian::CompareFileItem(), "ConfrontaFile1", CompareWithFile);
}

void TToolsMenu::AddItem(TItem item, const QString& caption, const char* name, THandler handler) {
    QAction* action = strumenti1_->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // With `this` as the receiver, the connection ends when the menu object does, so the lambda
    // never reaches a destroyed context_.
    connect(action, &QAction::triggered, this,
            [this, handler] { RunGuarded(context_.Prompts, [&] { handler(context_); }); });
    // Filed under the enum value, which the header's accessors use as index.
    items_[item] = action;
}
