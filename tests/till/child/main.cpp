// Another program on the same set, started twice by the tests of two programs acting at the same moment. It
// opens the set, prints "ready", does one action and prints its outcome: "done <number>" (exit 0), "refused
// <message>" (exit 2) or "failed <message>" (exit 1).
//   <set> save-receipt <draft number>     a purchase receipt of S1 into 一号库, as operator 001
//   <set> save-stocktake <draft number>   a stocktaking sheet of 一号库, as operator 003
//   <set> save-till <draft number>        a till sale of S1, as cashier 004, its receipt body into <folder>
//   <set> approve-receipt <number>        approves the receipt, as operator 001
// <set> is "sqlite <file> <folder>" or "server <host> <port> <database> <user> <folder>".
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/StocktakeActions.h"
#include "inventory/logic/documents/DocumentEngine.h"
#include "till/logic/TillSaleStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

DocumentLine lineOfS1(double quantity, double price)
{
    DocumentLine l;
    l.productCode = QStringLiteral("S1");
    l.enteredUnit = QStringLiteral("个");
    l.enteredQuantity = quantity;
    l.enteredPrice = price;
    l.discount = 1;
    l.location = QStringLiteral("一号库");
    l.name = QStringLiteral("S1");
    return l;
}

DocumentRecord record(const QString &number)
{
    DocumentRecord r;
    r.head.number = number;
    r.head.partyCode = QStringLiteral("G01");
    r.head.partyName = QStringLiteral("红星批发");
    r.head.location = QStringLiteral("一号库");
    r.head.date = QStringLiteral("2026-03-05");
    r.head.time = QStringLiteral("10:00:00");
    return r;
}

Result<QString> act(Tdata &data, const QString &action, const QString &number, const QString &folder)
{
    inventory::DocumentEngine engine(data);
    const OperatorContext manager{QStringLiteral("001"), QStringLiteral("张经理")};
    if (action == QLatin1String("save-receipt")) {
        DocumentRecord r = record(number);
        r.lines = {lineOfS1(1, 2)};
        return engine.save(documentKind(TDocumentKind::dkPurchaseReceipt), r, SaveMode::New, manager);
    }
    if (action == QLatin1String("save-stocktake")) {
        inventory::StocktakeActions sheets(data, engine);
        DocumentRecord r = record(number);
        r.lines = {lineOfS1(1, 0)};
        return sheets.save(documentKind(TDocumentKind::dkStocktake), r, SaveMode::New,
                           OperatorContext{QStringLiteral("003"), QStringLiteral("王库管")});
    }
    if (action == QLatin1String("save-till")) {
        const till::TillLine line{
            QStringLiteral("S1"),   QStringLiteral("个"),   QStringLiteral("1"),    QStringLiteral("1.00"),
            QStringLiteral("3.00"), QStringLiteral("3.00"), QStringLiteral("毛巾"), QString()};
        const till::TillSaleDraft draft{number,
                                        false,
                                        QStringLiteral("2026-03-05"),
                                        QStringLiteral("10:00:00"),
                                        QString(),
                                        QString(),
                                        QString(),
                                        QString(),
                                        QStringLiteral("一号库"),
                                        {line}};
        Result<till::TillSaleSaved> saved =
            till::SaveDocument(data, OperatorContext{QStringLiteral("004"), QStringLiteral("李收银")}, draft, folder);
        if (!saved) return saved.error();
        return saved->number;
    }
    if (action == QLatin1String("approve-receipt")) {
        Result<ApprovalOutcome> approved =
            engine.approve(documentKind(TDocumentKind::dkPurchaseReceipt), number, manager);
        if (!approved) return approved.error();
        return number;
    }
    return makeError(QStringLiteral("unknown action ") + action);
}

void say(const char *word, const QString &text)
{
    std::printf("%s %s\n", word, text.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool server = args.value(0) == QLatin1String("server");
    const DataSource source =
        server ? DataSource::server(args.value(1), args.value(2).toInt(), args.value(3), args.value(4))
               : DataSource::sqliteFile(args.value(1));
    args = args.mid(server ? 5 : 2);
    const QString folder = args.value(0);
    Tdata data;
    if (Result<void> opened = data.open(source); !opened) {
        say("failed", opened.error().message + QLatin1Char(' ') + opened.error().detail);
        return 1;
    }
    say("ready", QString());
    const Result<QString> done = act(data, args.value(1), args.value(2), folder);
    if (done) {
        say("done", *done);
        return 0;
    }
    say(done.error().kind == ErrorKind::Refused ? "refused" : "failed",
        done.error().message + QLatin1Char(' ') + done.error().detail);
    return done.error().kind == ErrorKind::Refused ? 2 : 1;
}
