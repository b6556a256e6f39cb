/*
 * Paints the shell's icons in code and files them in three image lists. Small glyph functions draw
 * on a 16 by 16 grid; InFolder, WithBadge and Dragged wrap a glyph in another picture, and Render
 * turns the result into an icon with one pixmap per size. The Draw functions give each icon its
 * key, and Small, Icons and Background draw their list on first use and return the same one
 * afterwards. Since glyphs run one after another on the same painter, each sets its own pen and
 * brush, and whatever moves or scales the painter restores it.
 */
#include "shell/kit/ShellImages.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <numbers>

namespace ShellImages {

namespace {

// Every glyph is drawn on a 16 by 16 grid; the painter scales it to the
// picture's size.
using Glyph = std::function<void(QPainter &)>;

// QColor needs no running application, unlike QPixmap, so these can be constants built before main
// starts.
const QColor Ink(40, 48, 64);
const QColor Blue(52, 110, 196);
const QColor LightBlue(170, 200, 240);
const QColor Folder(236, 190, 80);
const QColor FolderDark(190, 140, 40);
const QColor Paper(252, 252, 248);
const QColor Green(46, 150, 70);
const QColor Red(200, 50, 45);
const QColor Grey(150, 150, 150);
const QColor Gold(214, 160, 40);

QPen Outline(const QColor &color = Ink, double width = 1.0) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The outline runs down the left side, along the lower half of the bottom ellipse, up the right
// side and back over the top. The ellipses are a quarter of the height: with a height of 13 from
// 1.5, as in Database, cap is 3.25 and the straight sides run from 3.125 to 12.875. The lid is
// drawn last, so it covers the upper arc of the body.
void Cylinder(QPainter &p, const QRectF &r, const QColor &fill, const QColor &line, Qt::PenStyle style = Qt::SolidLine)
{
    const double cap = r.height() / 4.0;
    QPainterPath body;
    body.moveTo(r.left(), r.top() + cap / 2);
    body.lineTo(r.left(), r.bottom() - cap / 2);
    body.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180, 180);
    body.lineTo(r.right(), r.top() + cap / 2);
    body.arcTo(QRectF(r.left(), r.top(), r.width(), cap), 0, 180);
    QLinearGradient shade(r.topLeft(), r.topRight());
    shade.setColorAt(0, fill.lighter(130));
    shade.setColorAt(1, fill.darker(115));
    QPen pen = Outline(line, 0.8);
    pen.setStyle(style);
    p.setPen(pen);
    p.setBrush(shade);
    p.drawPath(body);
    p.setBrush(fill.lighter(150));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
}

void Database(QPainter &p) { Cylinder(p, QRectF(2.5, 1.5, 11, 13), Gold, FolderDark); }

void DataSource(QPainter &p)
{
    Cylinder(p, QRectF(2.5, 1.5, 11, 12), Blue, Ink);
    p.setPen(Outline(Ink, 0.8));
    p.setBrush(Green);
    p.drawEllipse(QRectF(10, 10.5, 5, 5));
}

void GhostDataSource(QPainter &p)
{
    p.setOpacity(0.65);
    Cylinder(p, QRectF(2.5, 1.5, 11, 12), QColor(205, 210, 220), Grey, Qt::DashLine);
    // Opacity goes back to 1, not to what it was before, so a wrapper that sets its own opacity
    // would lose it after this glyph.
    p.setOpacity(1);
}

void DataSources(QPainter &p)
{
    // The rear cylinder comes first, so that the front one overlaps it.
    Cylinder(p, QRectF(5.5, 1.0, 9, 10), Blue.lighter(120), Ink);
    Cylinder(p, QRectF(1.5, 5.0, 9, 10), Blue, Ink);
}

void FolderShape(QPainter &p)
{
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(14.5, 5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.setPen(Outline(FolderDark, 0.8));
    // The back with its tab is a shade darker than the front panel, which is drawn over its lower
    // part with the same pen.
    p.setBrush(Folder.darker(108));
    p.drawPath(back);
    QLinearGradient front(0, 6.5, 0, 13.5);
    front.setColorAt(0, Folder.lighter(120));
    front.setColorAt(1, Folder);
    p.setBrush(front);
    p.drawRect(QRectF(1.5, 6.5, 13, 7));
}

void Document(QPainter &p, const QRectF &r = QRectF(3.5, 1.5, 9, 13))
{
    // The turned corner takes a third of the width. For the default page that is 3, so the lines
    // of text start at 1.5 + 3 + 1.5 = 6 and follow at 8, 10 and 12; the next, at 14, would pass
    // the limit of 13.5 above the bottom edge.
    const double fold = r.width() / 3;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(Outline(Ink, 0.8));
    p.setBrush(Paper);
    p.drawPath(page);
    p.setBrush(LightBlue);
    p.drawPolygon(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                             QPointF(r.right(), r.top() + fold)}));
    p.setPen(Outline(Grey, 0.7));
    for (double y = r.top() + fold + 1.5; y < r.bottom() - 1; y += 2)
        p.drawLine(QPointF(r.left() + 1.5, y), QPointF(r.right() - 1.5, y));
}

void Field(QPainter &p)
{
    p.setPen(Outline(Ink, 0.8));
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 5.5, 13, 5));
    p.setBrush(Blue);
    p.drawRect(QRectF(5.5, 5.5, 5, 5));
    p.setPen(Outline(Grey, 0.7));
    p.drawLine(QPointF(3.5, 5.5), QPointF(3.5, 10.5));
    p.drawLine(QPointF(12.5, 5.5), QPointF(12.5, 10.5));
}

// Draws three columns and four rows, the top row being the header. highlightColumn counts from 0,
// and a negative value highlights none.
void Grid(QPainter &p, const QRectF &r, int highlightColumn)
{
    p.setPen(Outline(Ink, 0.8));
    p.setBrush(Paper);
    p.drawRect(r);
    const double columnWidth = r.width() / 3, rowHeight = r.height() / 4;
    if (highlightColumn >= 0) {
        p.setBrush(LightBlue);
        p.drawRect(QRectF(r.left() + columnWidth * highlightColumn, r.top(), columnWidth, r.height()));
    }
    // The header is painted after the highlight, so the tinted column appears to start below it.
    p.setBrush(Blue);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), rowHeight));
    p.setPen(Outline(Grey, 0.6));
    for (int i = 1; i < 3; ++i)
        p.drawLine(QPointF(r.left() + columnWidth * i, r.top() + rowHeight), QPointF(r.left() + columnWidth * i, r.bottom()));
    // Starts at 2 because the header's lower edge already draws the first row line.
    for (int i = 2; i < 4; ++i)
        p.drawLine(QPointF(r.left(), r.top() + rowHeight * i), QPointF(r.right(), r.top() + rowHeight * i));
}

void Table(QPainter &p) { Grid(p, QRectF(1.5, 2.5, 13, 11), -1); }
void Column(QPainter &p) { Grid(p, QRectF(1.5, 2.5, 13, 11), 1); }

// The point is the top centre of the head, and the sizes grow from it by scale. At (8, 2) with
// scale 1 the head spans 5.5 to 10.5 across and 2 to 7 down, and the body ends at 14, between 3
// and 13.
void Person(QPainter &p, const QPointF &at, double scale, const QColor &coat)
{
    p.setPen(Outline(Ink, 0.8));
    p.setBrush(QColor(240, 200, 160));
    p.drawEllipse(QRectF(at.x() - 2.5 * scale, at.y(), 5 * scale, 5 * scale));
    QPainterPath body;
    body.moveTo(at.x() - 5 * scale, at.y() + 12 * scale);
    body.cubicTo(at.x() - 5 * scale, at.y() + 6 * scale, at.x() + 5 * scale, at.y() + 6 * scale, at.x() + 5 * scale,
                 at.y() + 12 * scale);
    body.closeSubpath();
    p.setBrush(coat);
    p.drawPath(body);
}

void User(QPainter &p) { Person(p, QPointF(8, 2), 1.0, Blue); }

void Users(QPainter &p)
{
    Person(p, QPointF(10.5, 1.5), 0.8, Green);
    Person(p, QPointF(6, 4), 0.9, Blue);
}

void Padlock(QPainter &p)
{
    p.setPen(Outline(Ink, 1.2));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, so 180 * 16 is a half circle. Its ends lie at half
    // the rectangle's height, 1.5 + 4 = 5.5, where the two straight sides of the shackle begin;
    // the body drawn later hides their lower ends.
    p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
    p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
    p.setPen(Outline(FolderDark, 0.8));
    p.setBrush(Gold);
    p.drawRoundedRect(QRectF(2.5, 7, 11, 7.5), 1, 1);
    p.setBrush(Ink);
    p.drawEllipse(QRectF(7, 9.5, 2, 2));
}

// A small picture in the lower right corner of a folder.
Glyph InFolder(const Glyph &emblem)
{
    // The emblem is captured by value, since the returned glyph outlives the argument. Scaled by
    // 0.56, a full grid measures 8.96 and reaches from 6.5 to 15.46 across and from 6 to 14.96
    // down, so it stays inside the picture.
    return [emblem](QPainter &p) {
        FolderShape(p);
        p.save();
        p.translate(6.5, 6.0);
        p.scale(0.56, 0.56);
        emblem(p);
        p.restore();
    };
}

void Star(QPainter &p)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart alternate between the outer and the inner radius. The angle
        // starts at minus a quarter turn, which is upwards because y grows downwards, so the first
        // tip is at (8, 2.5).
        const double radius = i % 2 ? 2.4 : 5.5;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
    }
    p.setPen(Outline(FolderDark, 0.8));
    p.setBrush(Gold);
    p.drawPolygon(star);
}

void SpecialColumn(QPainter &p)
{
    Column(p);
    p.save();
    p.translate(7, 7);
    p.scale(0.55, 0.55);
    Star(p);
    p.restore();
}

void Check(QPainter &p)
{
    p.setPen(QPen(Green, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
}

void Cross(QPainter &p, const QRectF &r, double width)
{
    p.setPen(QPen(Red, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void CancelGlyph(QPainter &p) { Cross(p, QRectF(3.5, 3.5, 9, 9), 2.6); }

void Arrow(QPainter &p, const QPointF &from, const QPointF &to, const QColor &color, double width)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // The line runs from the tip back to the tail, so that both wings, copied from it, start at
    // the tip and open 35 degrees to either side. They are 3.5 long whatever the length of the
    // shaft.
    const QLineF shaft(to, from);
    QLineF wing1 = shaft;
    wing1.setLength(3.5);
    wing1.setAngle(shaft.angle() + 35);
    QLineF wing2 = shaft;
    wing2.setLength(3.5);
    wing2.setAngle(shaft.angle() - 35);
    p.drawLine(wing1);
    p.drawLine(wing2);
}

void CircularArrows(QPainter &p, const QColor &color)
{
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Two arcs of 150 degrees start at 30 and 210, leaving a gap of 30 degrees before each start,
    // where the heads go.
    p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 150 * 16);
    p.drawArc(QRectF(3, 3, 10, 10), 210 * 16, 150 * 16);
    p.setBrush(color);
    // The heads are filled without a pen, as the wide round one would blunt their points.
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(14.5, 5), QPointF(11, 6.5), QPointF(14, 9)}));
    p.drawPolygon(QPolygonF({QPointF(1.5, 11), QPointF(5, 9.5), QPointF(2, 7)}));
}

void Undo(QPainter &p)
{
    QPainterPath curve;
    curve.moveTo(4, 6);
    curve.cubicTo(9, 2, 15, 5, 13, 11);
    curve.lineTo(11.5, 13.5);
    p.setPen(QPen(Blue, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawPolygon(QPolygonF({QPointF(1.5, 7.5), QPointF(7, 2.5), QPointF(7.5, 9)}));
}

void Up(QPainter &p)
{
    FolderShape(p);
    Arrow(p, QPointF(8, 13), QPointF(8, 4), Green.darker(120), 2.0);
}

void Tray(QPainter &p)
{
    p.setPen(Outline(Ink, 0.9));
    p.setBrush(QColor(220, 225, 235));
    p.drawPolygon(QPolygonF({QPointF(1.5, 10), QPointF(4, 10), QPointF(5, 12), QPointF(11, 12), QPointF(12, 10),
                             QPointF(14.5, 10), QPointF(14.5, 14.5), QPointF(1.5, 14.5)}));
}

void Import(QPainter &p)
{
    Tray(p);
    // The arrow is drawn over the tray, pointing down into it; Export swaps the two ends.
    Arrow(p, QPointF(8, 1.5), QPointF(8, 10.5), Green, 2.0);
}

void Export(QPainter &p)
{
    Tray(p);
    Arrow(p, QPointF(8, 10.5), QPointF(8, 1.5), Blue, 2.0);
}

void Gear(QPainter &p, const QPointF &centre, double radius)
{
    p.setPen(Outline(Ink, 0.7));
    p.setBrush(QColor(160, 165, 175));
    QPolygonF teeth;
    for (int i = 0; i < 16; ++i) {
        // Sixteen points, 22.5 degrees apart, alternate between the full radius and 0.72 of it,
        // which makes eight teeth. With radius 4.2 the inner points lie at about 3.02 and the hole
        // has a radius of 1.26.
        const double r = i % 2 ? radius : radius * 0.72;
        const double angle = i * std::numbers::pi / 8;
        teeth << QPointF(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
    }
    p.drawPolygon(teeth);
    p.setBrush(Paper);
    p.drawEllipse(centre, radius * 0.3, radius * 0.3);
}

void DataSourceAdmin(QPainter &p)
{
    Cylinder(p, QRectF(1.5, 1.5, 9, 11), Blue, Ink);
    Gear(p, QPointF(11.5, 11.5), 4.2);
}

void DataSourceRefresh(QPainter &p)
{
    Cylinder(p, QRectF(1.5, 1.5, 9, 11), Blue, Ink);
    p.save();
    p.translate(6.5, 6.5);
    p.scale(0.6, 0.6);
    CircularArrows(p, Green);
    p.restore();
}

void Magnifier(QPainter &p, const QPointF &centre)
{
    p.setPen(QPen(Ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The handle starts about 3.1 from the centre, just inside the lens of radius 3.2, which is
    // drawn over it so that no gap shows.
    p.drawLine(centre + QPointF(2.2, 2.2), centre + QPointF(5, 5));
    p.setPen(Outline(Ink, 1.0));
    // Slightly transparent, so the grid beneath stays faintly visible.
    p.setBrush(QColor(230, 240, 255, 220));
    p.drawEllipse(centre, 3.2, 3.2);
}

void ViewData(QPainter &p)
{
    Table(p);
    Magnifier(p, QPointF(9.5, 9.5));
}

// The command badges drawn over an object's picture.
void PlusBadge(QPainter &p)
{
    p.setPen(Outline(Green.darker(140), 0.8));
    p.setBrush(Green);
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(12, 10), QPointF(12, 14));
    p.drawLine(QPointF(10, 12), QPointF(14, 12));
}

void PencilBadge(QPainter &p)
{
    p.save();
    // The pencil is drawn upright around the origin and then turned 45 degrees clockwise. Its
    // point at (0, 4.5) lands at about (8.8, 14.7), so it writes towards the lower left.
    p.translate(12, 11.5);
    p.rotate(45);
    p.setPen(Outline(Ink, 0.7));
    p.setBrush(Gold);
    p.drawRect(QRectF(-1.4, -5.5, 2.8, 7.5));
    p.setBrush(QColor(240, 200, 160));
    p.drawPolygon(QPolygonF({QPointF(-1.4, 2), QPointF(1.4, 2), QPointF(0, 4.5)}));
    p.setBrush(Red);
    p.drawRect(QRectF(-1.4, -6.5, 2.8, 1.2));
    p.restore();
}

void DeleteBadge(QPainter &p)
{
    p.setPen(Qt::NoPen);
    // The pale disc keeps the red cross readable over any picture.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    Cross(p, QRectF(10, 10, 4, 4), 1.8);
}

// The object shrinks to 13.6 of the 16 units towards the upper left. The badge is drawn after
// restore, at full scale, so the badges stay in the same lower right corner and are the same size
// on every object.
Glyph WithBadge(const Glyph &object, void (*badge)(QPainter &))
{
    return [object, badge](QPainter &p) {
        p.save();
        p.scale(0.85, 0.85);
        object(p);
        p.restore();
        badge(p);
    };
}

void CursorArrow(QPainter &p)
{
    p.setPen(Outline(Qt::black, 0.6));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(0.5, 0.5), QPointF(0.5, 8), QPointF(2.5, 6.2), QPointF(4, 9.5),
                             QPointF(5.2, 9), QPointF(3.8, 5.8), QPointF(6.3, 5.8)}));
}

// A dragged object: its picture under the mouse pointer.
Glyph Dragged(const Glyph &object)
{
    return [object](QPainter &p) {
        p.save();
        // Shifted by 5 and scaled by 0.68, the object ends at 15.88, clear of the pointer's tip at
        // (0.5, 0.5). The opacity is set inside save and restore, so the pointer itself is drawn
        // solid.
        p.translate(5, 5);
        p.scale(0.68, 0.68);
        p.setOpacity(0.85);
        object(p);
        p.restore();
        CursorArrow(p);
    };
}

void NoDrop(QPainter &p)
{
    p.setPen(QPen(Red, 2.0));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(2, 2, 12, 12));
    // The slash ends about 5.4 from the centre, within the ring's radius of 6.
    p.drawLine(QPointF(4.2, 4.2), QPointF(11.8, 11.8));
}

// Draws the glyph anew for each size instead of scaling one picture, so lines stay sharp: at 32
// pixels the painter's scale is 2, and a pen of 0.8 becomes 1.6 pixels wide.
QIcon Render(const Glyph &glyph, QList<int> sizes)
{
    QIcon icon;
    for (int size : sizes) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined content, so it must be cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        glyph(p);
        // The painter must let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The object pictures by the word the toolbars use for them.
const QHash<QString, Glyph> &ObjectGlyphs()
{
    static const QHash<QString, Glyph> glyphs{
        {QStringLiteral("Column"), Column}, {QStringLiteral("DB"), Database}, {QStringLiteral("User"), User},
        {QStringLiteral("Field"), Field},   {QStringLiteral("File"), [](QPainter &p) { Document(p); }},
        {QStringLiteral("Table"), Table},
    };
    return glyphs;
}

QIcon Corner(const QColor &colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Centre of the shade and of the pie is the top right corner. For 96 the pie's rectangle runs
    // from 0 to 192 across and from -96 to 96 down, and the quarter from 180 to 270 degrees is the
    // part that falls inside the pixmap. The colour fades to nothing at the rim.
    QRadialGradient shade(QPointF(size, 0), size);
    shade.setColorAt(0, colour);
    shade.setColorAt(0.7, colour.lighter(160));
    shade.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPie(QRectF(0, -size, 2.0 * size, 2.0 * size), 180 * 16, 90 * 16);
    p.end();
    return QIcon(pixmap);
}

// The pictures of a data source and the catalog's objects and folders,
// which both the tree's list and the large icons hold.
template <typename Add>
void AddCatalogObjects(const Add &add)
{
    add(QStringLiteral("Datasource"), DataSource);
    // Document has a second parameter with a default, which a function pointer doesn't carry, so a
    // lambda makes the call.
    add(QStringLiteral("Files"), InFolder([](QPainter &p) { Document(p); }));
    add(QStringLiteral("File"), [](QPainter &p) { Document(p); });
    add(QStringLiteral("Fields"), InFolder(Field));
    add(QStringLiteral("Field"), Field);
    add(QStringLiteral("DBs"), InFolder(Database));
    add(QStringLiteral("Tables"), InFolder(Table));
    add(QStringLiteral("Table"), Table);
    add(QStringLiteral("Columns"), InFolder(Column));
    add(QStringLiteral("Column"), Column);
    add(QStringLiteral("Users"), InFolder(Users));
    add(QStringLiteral("User"), User);
}

}

static ImageList DrawSmall()
{
    ImageList list(QStringLiteral("iml16x16"));
    // The list keeps its standard size of 16; the 32 pixel version serves callers that ask for a
    // larger picture.
    const QList<int> sizes{16, 32};
    const auto add = [&](const QString &key, const Glyph &glyph) { list.Add(key, Render(glyph, sizes)); };

    add(QStringLiteral("DSN Ghost"), GhostDataSource);
    AddCatalogObjects(add);
    add(QStringLiteral("DB"), Database);
    add(QStringLiteral("Special Columns"), InFolder(SpecialColumn));
    add(QStringLiteral("Padlock"), Padlock);

    add(QStringLiteral("DSN Refresh"), DataSourceRefresh);
    add(QStringLiteral("DSN Admin"), DataSourceAdmin);
    add(QStringLiteral("Import"), Import);
    add(QStringLiteral("Export"), Export);
    add(QStringLiteral("Up1"), Up);
    // Each object word gets three keys, such as "Table Add", "Table Edit" and "Table Delete". A
    // QHash has no fixed order, so look these up by key and don't rely on their place in Keys.
    for (auto object = ObjectGlyphs().cbegin(); object != ObjectGlyphs().cend(); ++object) {
        add(object.key() + QStringLiteral(" Add"), WithBadge(object.value(), PlusBadge));
        add(object.key() + QStringLiteral(" Edit"), WithBadge(object.value(), PencilBadge));
        add(object.key() + QStringLiteral(" Delete"), WithBadge(object.value(), DeleteBadge));
    }
    add(QStringLiteral("Special Column Edit"), WithBadge(SpecialColumn, PencilBadge));
    add(QStringLiteral("OK"), Check);
    add(QStringLiteral("Cancel"), CancelGlyph);
    add(QStringLiteral("Undo"), Undo);
    add(QStringLiteral("ViewData"), ViewData);
    add(QStringLiteral("Refresh"), [](QPainter &p) { CircularArrows(p, Blue); });
    return list;
}

static ImageList DrawIcons()
{
    ImageList list(QStringLiteral("imlIcons"));
    // Pictures asked for without a size come out at 32 here.
    list.SetImageSize(32);
    const QList<int> sizes{32, 16};
    const auto add = [&](const QString &key, const Glyph &glyph) { list.Add(key, Render(glyph, sizes)); };

    add(QStringLiteral("Drag Column"), Dragged(Column));
    add(QStringLiteral("Drag Database"), Dragged(Database));
    add(QStringLiteral("Drag Field"), Dragged(Field));
    add(QStringLiteral("Drag File"), Dragged([](QPainter &p) { Document(p); }));
    add(QStringLiteral("Drag Table"), Dragged(Table));
    add(QStringLiteral("Drag User"), Dragged(User));
    add(QStringLiteral("No Drop"), NoDrop);
    add(QStringLiteral("Datasources"), DataSources);
    AddCatalogObjects(add);
    return list;
}

static ImageList DrawBackground()
{
    ImageList list(QStringLiteral("imlBackground"));
    list.SetImageSize(96);
    list.Add(QStringLiteral("Blue Corner"), Corner(QColor(40, 90, 190), 96));
    list.Add(QStringLiteral("Purple Corner"), Corner(QColor(120, 60, 160), 96));
    return list;
}

QPixmap Logo(int size)
{
    // Nothing is kept between calls: the logo is drawn again each time, at just the size asked
    // for.
    return Render(
               [](QPainter &p) {
                   p.setPen(Qt::NoPen);
                   QLinearGradient shade(0, 0, 16, 16);
                   shade.setColorAt(0, Blue.lighter(140));
                   shade.setColorAt(1, Blue.darker(130));
                   p.setBrush(shade);
                   p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
                   p.save();
                   p.translate(3, 2.5);
                   p.scale(0.65, 0.65);
                   Cylinder(p, QRectF(2.5, 1.5, 11, 14), Paper, Ink);
                   p.restore();
               },
               {size})
        .pixmap(size, size);
}

const ImageList &Small()
{
    // Drawn on the first call, which must come after the application object exists because pixmaps
    // need it. The reference stays valid for the rest of the run, and the list is const, so
    // callers can't add to it.
    static const ImageList list = DrawSmall();
    return list;
}

const ImageList &Icons()
{
    static const ImageList list = DrawIcons();
    return list;
}

const ImageList &Background()
{
    static const ImageList list = DrawBackground();
    return list;
}

}
