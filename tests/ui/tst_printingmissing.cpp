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
        QVERIFY(!QFile::exists(QDir(here).filePath("dorvanex-printing.so")));

        fixture.Form->Tools()->StampaScheda1()->trigger();
        fixture.Form->Tools()->StampaScheda1()->trigger();

        const QString error =
            QStringLiteral(
                "La stampa non è disponibile: manca il modulo dorvanex-printing.so "
                "(cercato in %1 e %2)")
                .arg(here, QDir::cleanPath(here + "/" + DORVANEX_MODULE_FOLDER));
        QCOMPARE(fixture.Prompts.Errors, QStringList({error, error}));
        QCOMPARE(fixture.Prompts.PrintDialogs, 0);
    }
};

QTEST_MAIN(TPrintingMissingTest)
#include "tst_printingmissing.moc"
