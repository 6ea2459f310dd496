#pragma once

#include "printing/logic/ReportTemplate.h"

#include <QList>
#include <QPointF>

// An object of a template: its band's index and its index inside the band.
struct ReportObjectRef {
    int band = -1;
    int object = -1;
    auto operator<=>(const ReportObjectRef &) const = default;
};
using ReportObjectRefs = QList<ReportObjectRef>;

// The edits of the report designer, as plain functions on a template (the document wraps each in an undoable
// command). Positions and sizes are millimetres; objects never move above or left of their band's corner.
namespace reportdesign {

enum class AlignEdge { Left, Right, Top, Bottom };

// The band kinds in the order the engine prints them, and the names the designer shows.
const QList<ReportBandKind> &bandKinds();
QString bandCaption(ReportBandKind kind);
// Group headers and footers may repeat; every other kind prints once, so a second one is refused.
bool bandKindRepeats(ReportBandKind kind);

const ReportObject *objectAt(const ReportTemplate &t, ReportObjectRef ref);
ReportObject *objectAt(ReportTemplate &t, ReportObjectRef ref);

void moveObjects(ReportTemplate &t, const ReportObjectRefs &refs, QPointF delta);
// Moves an object into another band at the given place; returns its new reference.
ReportObjectRef moveObjectToBand(ReportTemplate &t, ReportObjectRef ref, int band, QPointF topLeft);
void setObjectRect(ReportTemplate &t, ReportObjectRef ref, QRectF rect);
void setBandHeight(ReportTemplate &t, int band, double height);
// Adds a band where the engine's print order puts it; -1 when the kind may not appear twice, or for a group
// footer that no group header is left to close.
int addBand(ReportTemplate &t, ReportBandKind kind);
// Removes a band; a group header takes the group footer that closes it along.
void removeBand(ReportTemplate &t, int band);
// Grows every band to hold its objects, so no object reaches below its band (the engine refuses that).
void fitBandsToObjects(ReportTemplate &t);
// Swaps a group band with its neighbour of the same kind (the only order the engine reads from the file).
bool moveBand(ReportTemplate &t, int band, int step);
ReportObjectRefs addObjects(ReportTemplate &t, int band, const std::vector<ReportObject> &objects);
void removeObjects(ReportTemplate &t, ReportObjectRefs refs);
// Lines the objects up with the first one, or gives them its width and/or height.
void alignObjects(ReportTemplate &t, const ReportObjectRefs &refs, AlignEdge edge);
void makeSameSize(ReportTemplate &t, const ReportObjectRefs &refs, bool width, bool height);

// A new object of the kind with the template's default font.
ReportObject newObject(const ReportTemplate &t, ReportObject::Kind kind, QRectF rect);
// Memo text as a template writes a data set's column: [set."column"].
QString fieldExpression(const QString &dataset, const QString &column);
// A memo of the column dropped at `at` in the band; on a MasterData band the column's name goes into the
// ColumnHeader band above it as well. Returns the new memos.
ReportObjectRefs dropField(ReportTemplate &t, int band, QPointF at, const QString &dataset, const QString &column);
// A column of a fields block's data set; numeric columns print right-aligned and get a sum.
struct FieldColumn {
    QString name;
    bool numeric = false;
    bool summable = false; // totalled in a sums row
};
// Replaces every fields block whose data set is written as `dataset` (empty: the master set) with one memo per
// column at the same place (names, [set."column"] values, SUM of numeric columns), so each column can be moved,
// resized or removed on its own. `setName` is the set's name for the memos. Returns the new memos.
ReportObjectRefs splitFields(ReportTemplate &t, const QString &dataset, const QString &setName,
                             const QList<FieldColumn> &columns);
// Sets memo text and parses it; a text that does not parse is kept (with its error returned), never dropped.
Result<void> setMemoText(ReportObject &object, const QString &text);
Result<void> setGroupCondition(ReportBand &band, const QString &condition);
// Every memo text and group condition that does not parse, in words naming the band and object.
QStringList expressionProblems(const ReportTemplate &t);

double snapped(double value, double grid);
// Page settings from a chosen paper (portrait size in mm): named as the template format names it (A4 …) when
// it is one of those sizes, else as "WxH".
ReportPageSettings pageSettings(QSizeF paper, bool landscape, QMarginsF margins);

} // namespace reportdesign
