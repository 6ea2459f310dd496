#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace reports {

enum class DocumentReportView { Detail, Partner, Product, Ranking };
enum class PartnerSide { None, Supplier, Customer };

struct DocumentReportTab {
    DocumentReportView view;
    QString caption;
    QString exportItem;   // the export menu's caption
    QString exportObject; // the menu item's objectName
    QString exportFile;   // the default file name
};

// One document report window over a document kind: its tables, the party's name column, the line's location
// and price column as the kind's row names them; its own right, labels, titles, tabs and groupings.
struct DocumentReportKind {
    QString windowClass;
    QString caption;
    QString subtitle;
    QString right;
    QString header, lines;
    PartnerSide side = PartnerSide::None;
    QString partnerColumn; // of the header; also where no box is offered (其它入库主.公司名 is grouped by)
    QString partnerLabel;
    QString partnerTitle;
    QString lineLocation;
    QString locationLabel;
    QString locationTitle;
    QString linePrice;                    // the line's price column
    QString productPrice;                 // 商品's price column a category run shows instead
    bool filterShowsProductPrice = false; // the sales detail shows the product's current 售价
    QString detailQuantityTitle, detailAmountTitle, dateTitle;
    QString summaryQuantityTitle, summaryAmountTitle;
    QList<DocumentReportTab> tabs;
    // group expressions (h. header, l. lines) of the summaries, filter and category runs
    QStringList partnerGroupFilter, partnerGroupCategory, productGroupFilter, productGroupCategory;
};

const QList<DocumentReportKind> &documentReportKinds();
// The kind of a window class; nullptr when none.
const DocumentReportKind *documentReportKind(const QString &windowClass);

} // namespace reports
