// The QPainter context: colours live in the painter's pen and brush, so that its own
// save and restore keep them the way a PDF graphics state does.
#include "drawing/pdf/qt_painter_context.h"

#include <QColor>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

namespace {

// Carries out the drawing context's operations directly on a QPainter. The qtPainterOps table
// leads each call to a function here; path calls collect segments in the context, and qtDrawPath
// paints and then discards them. Line style and colours go into the painter's pen and brush, while
// the path and the loaded font stay in this record, outside the painter's save and restore. The
// painter must outlive the context's use of it.
struct QtPainterContext {
    PdfContext context;             // the head
    QPainter* painter;              // borrowed
    QPainterPath path;              // the path being built
    QRawFont font;                  // the glyphs' font file at fontSize
    const ExportFontFile* fontFile; // what font was loaded from, or null
    double fontSize;                //
};

QtPainterContext* contextOf(PdfContext* context) {
    return reinterpret_cast<QtPainterContext*>(context);
}

/*
 * Print output is RGB; a CMYK colour goes through Qt's own conversion.
 */
QColor qtColor(const PdfColor* color) {
    // NaN fails the first comparison and becomes 0.
    auto clamp = [](double v) { return v > 0 ? (v < 1 ? v : 1.0) : 0.0; };
    const double* c = color->components;
    // The alpha is not passed on here, so a CMYK colour comes out opaque.
    if (color->model == PDF_COLOR_CMYK)
        return QColor::fromCmykF(static_cast<float>(clamp(c[0])), static_cast<float>(clamp(c[1])),
                                 static_cast<float>(clamp(c[2])), static_cast<float>(clamp(c[3])));
    return QColor::fromRgbF(static_cast<float>(clamp(c[0])), static_cast<float>(clamp(c[1])),
                            static_cast<float>(clamp(c[2])),
                            static_cast<float>(clamp(color->alpha)));
}

void qtDestroy(PdfContext* context) {
    // Frees the record with its path and font; the painter is left to its owner.
    delete contextOf(context);
}

void qtSaveState(PdfContext* context) {
    contextOf(context)->painter->save();
}

void qtRestoreState(PdfContext* context) {
    contextOf(context)->painter->restore();
}

void qtConcat(PdfContext* context, const PdfMatrix* m) {
    // The final true combines the matrix with the current transform; without it the matrix would
    // replace everything set before.
    contextOf(context)->painter->setTransform(QTransform(m->a, m->b, m->c, m->d, m->e, m->f), true);
}

void qtSetLineWidth(PdfContext* context, double width) {
    QPainter* painter = contextOf(context)->painter;
    // The pen is copied, changed and set again, so that its colour, caps and joins survive a
    // change of width.
    QPen pen = painter->pen();
    // Qt draws a pen of width 0 one pixel wide whatever the transform, which is its thinnest line.
    pen.setWidthF(width > 0 ? width : 0.0);
    painter->setPen(pen);
}

void qtSetRoundCapsAndJoins(PdfContext* context) {
    QPainter* painter = contextOf(context)->painter;
    QPen pen = painter->pen();
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
}

void qtSetFillColor(PdfContext* context, const PdfColor* color) {
    contextOf(context)->painter->setBrush(qtColor(color));
}

void qtSetStrokeColor(PdfContext* context, const PdfColor* color) {
    QPainter* painter = contextOf(context)->painter;
    QPen pen = painter->pen();
    pen.setColor(qtColor(color));
    painter->setPen(pen);
}

void qtMoveTo(PdfContext* context, double x, double y) {
    contextOf(context)->path.moveTo(x, y);
}

void qtLineTo(PdfContext* context, double x, double y) {
    contextOf(context)->path.lineTo(x, y);
}

void qtCurveTo(PdfContext* context, double x1, double y1, double x2, double y2, double x3,
               double y3) {
    contextOf(context)->path.cubicTo(x1, y1, x2, y2, x3, y3);
}

void qtClosePath(PdfContext* context) {
    contextOf(context)->path.closeSubpath();
}

void qtDrawPath(PdfContext* context, int32_t mode) {
    QtPainterContext* c = contextOf(context);
    // QPainterPath fills by the odd-even rule unless told otherwise. The nonzero rule is the one
    // PDF's f and B operators use, and it must be set each time because the path is replaced after
    // every draw.
    c->path.setFillRule(Qt::WindingFill);
    if (mode == PDF_PATH_FILL || mode == PDF_PATH_FILL_STROKE)
        c->painter->fillPath(c->path, c->painter->brush());
    // Comes after the fill, so that the stroke lies on top where they overlap.
    if (mode == PDF_PATH_STROKE || mode == PDF_PATH_FILL_STROKE)
        c->painter->strokePath(c->path, c->painter->pen());
    // Done for every mode, so a mode that paints nothing still discards the path.
    c->path = QPainterPath();
}

/*
 * The painter's y axis points up, so the glyph is drawn in a frame turned upright at its
 * origin; text takes the fill colour, which Qt draws with the pen.
 */
void qtShowGlyph(PdfContext* context, const PdfGlyph* glyph, double x, double y) {
    QtPainterContext* c = contextOf(context);
    // Qt's raw fonts need the application object's font machinery.
    if (!glyph->font || !(glyph->size > 0) ||
        !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Reloads only when the font or size differs from the last glyph's. A font that failed to load
    // is remembered as well and is not tried again for the next glyph of the same font and size.
    if (c->fontFile != glyph->font || c->fontSize != glyph->size) {
        c->font =
            QRawFont(QString::fromUtf8(glyph->font->path), glyph->size, QFont::PreferNoHinting);
        c->fontFile = glyph->font;
        c->fontSize = glyph->size;
    }
    if (!c->font.isValid()) return;
    QGlyphRun run;
    run.setRawFont(c->font);
    // The index goes straight to the font file's glyph, with no character lookup or shaping by Qt.
    run.setGlyphIndexes({static_cast<quint32>(glyph->glyph.glyph)});
    run.setPositions({QPointF(0, 0)});
    QPainter* painter = c->painter;
    // The shift, the flip and the text pen below last for this glyph only; restore brings back the
    // stroke pen and the transform.
    painter->save();
    painter->translate(x, y);
    // Qt's glyphs grow towards negative y. A point at -10 in the glyph's frame lands 10 units
    // above the origin once flipped.
    painter->scale(1, -1);
    painter->setPen(QPen(painter->brush().color()));
    painter->drawGlyphRun(QPointF(0, 0), run);
    painter->restore();
}

const PdfContextOps qtPainterOps = {
    .destroy = qtDestroy,
    .saveState = qtSaveState,
    .restoreState = qtRestoreState,
    .concat = qtConcat,
    .setLineWidth = qtSetLineWidth,
    .setRoundCapsAndJoins = qtSetRoundCapsAndJoins,
    .setFillColor = qtSetFillColor,
    .setStrokeColor = qtSetStrokeColor,
    .moveTo = qtMoveTo,
    .lineTo = qtLineTo,
    .curveTo = qtCurveTo,
    .closePath = qtClosePath,
    .drawPath = qtDrawPath,
    .showGlyph = qtShowGlyph,
};

} // namespace

// The caller gets a context to release through its destroy operation, or null for a null painter.
// The render hints set here stay on the painter afterwards.
PdfContext* pdfNewQtPainterContext(void* qpainter) {
    if (!qpainter) return nullptr;
    auto* c = new QtPainterContext{};
    c->context.ops = &qtPainterOps;
    c->painter = static_cast<QPainter*>(qpainter);
    // No drawable glyph has a null font or size 0, so the first one always loads its font.
    c->fontFile = nullptr;
    c->fontSize = 0;
    c->painter->setRenderHint(QPainter::Antialiasing, true);
    c->painter->setRenderHint(QPainter::TextAntialiasing, true);
    return &c->context;
}
