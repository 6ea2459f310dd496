#include "inventory/logic/LineFill.h"

namespace {
AppError notYet()
{
    return makeError(QStringLiteral("此功能尚未完成"));
}
} // namespace

Result<LineProduct> findLineProduct(const Tdata &, const QString &)
{
    return notYet();
}
Result<LineProduct> findProductByBarcode(const Tdata &, const QString &)
{
    return notYet();
}
Result<UnitChoice> chooseLineUnit(const LineProduct &, const QString &, double)
{
    return notYet();
}
Result<double> lineUnitFactor(const ProductUnits &, const QStringList &, const QString &)
{
    return notYet();
}
Money lineAmount(double quantity, double price, double discount)
{
    return Money::fromDouble(quantity * price * discount);
}
Money linesTotal(const QList<DocumentLine> &lines)
{
    Money total;
    for (const DocumentLine &l : lines)
        total += l.amount;
    return total;
}
Result<double> parseNumberText(const QString &, const QString &, double)
{
    return notYet();
}
DocumentLine lineForProduct(const LineProduct &, const QString &, double)
{
    return {};
}
void applyScan(QList<DocumentLine> &, const LineProduct &, double, ScanMode, const QString &) {}
