#pragma once

#include "printing/logic/ReportExpression.h"

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

enum class ReportBandKind {
    Title,
    PageHeader,
    ColumnHeader,
    MasterData,
    GroupHeader,
    GroupFooter,
    Summary,
    PageFooter
};

struct ReportFontSpec {
    QString family = QStringLiteral("Noto Sans CJK SC");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum ReportFrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

// An object inside a band; positions and sizes are millimetres from the band's top-left corner.
struct ReportObject {
    enum class Kind { Memo, Line, Rect, Fields };
    Kind kind = Kind::Memo;
    QRectF rect;
    QString text;                      // memo text as written, [expressions] included
    std::vector<ReportTextPart> parts; // the same, parsed
    ReportFontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int frame = 0; // ReportFrameSide bits
    double lineWidth = 0.2;
    bool wordWrap = true;
    // Fields: every column of a data set side by side, as column names, row values or column sums.
    enum class Show { Names, Values, Sums };
    QString dataset;
    Show show = Show::Values;
    QList<double> widths;
    int line = 0;         // line of the template file, for messages
    QStringList comments; // comment lines written above the object's section
};

struct ReportBand {
    ReportBandKind kind = ReportBandKind::MasterData;
    double height = 0;   // mm
    QString dataset;     // MasterData: the data set repeated per row
    QString condition;   // GroupHeader: the group expression as written
    ReportExprPtr group; // the same, parsed
    std::vector<ReportObject> objects;
    int line = 0;
    QStringList comments; // comment lines written above the band's section
};

struct ReportPageSettings {
    QString paper = QStringLiteral("A4");
    QSizeF paperSize = QSizeF(210, 297); // mm, portrait
    bool landscape = false;
    QMarginsF margins = QMarginsF(15, 10, 15, 10); // left, top, right, bottom in mm

    QSizeF orientedSize() const { return landscape ? paperSize.transposed() : paperSize; }
};

struct ReportTemplate {
    QString sourceName; // the file it came from, for messages
    ReportPageSettings page;
    ReportFontSpec defaultFont;
    std::vector<ReportBand> bands;
    QStringList comments;    // comment lines at the head of the file, above [page]
    QStringList endComments; // comment lines after the last section

    const ReportBand *firstBand(ReportBandKind kind) const
    {
        for (const ReportBand &b : bands)
            if (b.kind == kind) return &b;
        return nullptr;
    }
};
