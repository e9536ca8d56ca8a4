// Images of image sets for Qt widgets: icons drawn from the set at the size and pixel ratio
// they are shown at, and the painter that ovDrawImageSetInRect draws with.
#pragma once
#include <QIcon>
#include <QObject>
#include <QPainter>

// The native object of an icon.
class OvQtNativeIcon : public QObject {
public:
    explicit OvQtNativeIcon(const QIcon& icon) : icon(icon) {}
    QIcon icon;
};

// The icon of a native object from ovNewQtImageWithImageSet; a null icon for null.
QIcon ovQtIconOf(const void* native);

// While it lives, ovDrawImageSetInRect draws with this painter (scopes nest).
class OvQtPaintingScope {
public:
    explicit OvQtPaintingScope(QPainter* painter);
    ~OvQtPaintingScope();
    OvQtPaintingScope(const OvQtPaintingScope&) = delete;
    OvQtPaintingScope& operator=(const OvQtPaintingScope&) = delete;

private:
    QPainter* previous;
};
QPainter* ovQtCurrentPainter(); // null when nothing is being drawn
