#pragma once

#include "printing/logic/ReportTemplate.h"

#include <QSizeF>
#include <QStringList>

#include <vector>

// One thing to paint on a prepared page, in millimetres from the paper's top-left corner.
struct ReportItem {
    enum class Kind { Text, Line, Rect };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    ReportFontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int frame = 0;
    double lineWidth = 0.2;
    bool wordWrap = true;
};

struct ReportPage {
    std::vector<ReportItem> items;
};

// A report with its values filled in, laid out on pages; what the preview shows and the printer prints.
struct ReportDocument {
    QSizeF paperSize; // mm, as oriented
    bool landscape = false;
    std::vector<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    // The texts of one page in painting order (for searching and checks).
    QStringList texts(int page) const
    {
        QStringList out;
        for (const ReportItem &item : pages.at(size_t(page)).items)
            if (item.kind == ReportItem::Kind::Text) out << item.text;
        return out;
    }
};
