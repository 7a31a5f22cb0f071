// "Stampa scheda..." when the printing module it loads is missing (nothing puts it beside this
// suite): the error box says where it was looked for, no print dialog opens, and the window goes
// on as before.
#include <QDir>
#include <QTest>

#include "FormFixture.h"
#include "ui/ToolsMenu.h"

class TPrintingMissingTest : public QObject {
    Q_OBJECT
private slots:
    void theErrorBoxNamesWhereItWasLookedFor() {
        TFormFixture fixture;
        const QString here = QCoreApplication::applicationDirPath();
        const QString module = QStringLiteral(DORVANEX_PRINTING_MODULE);
        QVERIFY(!QFile::exists(QDir(here).filePath(module)));

        fixture.Form->Tools()->StampaScheda1()->trigger();
        fixture.Form->Tools()->StampaScheda1()->trigger();

        // Windows looks beside the program alone.
        const QString installed = QStringLiteral(DORVANEX_MODULE_FOLDER);
        const QString folders =
            installed.isEmpty()
                ? here
                : QStringLiteral("%1 e %2").arg(here, QDir::cleanPath(here + "/" + installed));
        const QString error =
            QStringLiteral("La stampa non è disponibile: manca il modulo %1 (cercato in %2)")
                .arg(module, folders);
        QCOMPARE(fixture.Prompts.Errors, QStringList({error, error}));
        QCOMPARE(fixture.Prompts.PrintDialogs, 0);
    }
};

QTEST_MAIN(TPrintingMissingTest)
#include "tst_printingmissing.moc"
