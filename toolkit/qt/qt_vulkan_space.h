// The native view of the Vulkan space: a widget holding, in a window container, the Vulkan
// window that the painter draws into. The window gets the input and the exposures: it makes
// commands of them for the space's element, and redraws (command 0) when shown, exposed or
// asked to.
#pragma once
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include "toolkit/drawing_space.h"
#include "toolkit/qt/qt_native.h"

class OvQtVulkanSpaceWindow;

class OvQtNativeVulkanSpace : public QWidget, public OvQtElementView {
public:
    explicit OvQtNativeVulkanSpace(OvVulkanSpace* space);
    void forgetElement() override { qtVulkanSpace = nullptr; }
    void needsDisplay() override;
    // The pointer came into or went out of the window.
    void windowCrossed(bool entered);

    OvQtVulkanSpaceWindow* window; // owned by the container
    OvVulkanSpace* qtVulkanSpace;  // the record, null once it let go
    QWidget* container;            // a child filling the view

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchAncestors();
    bool pointerInWindow() const;
    void tell(QWidget* ancestor, QEvent* event); // past the filter
    void releaseHeld();
    QList<QPointer<QWidget>> ancestors; // up to the top-level widget, nearest first
    QSet<QWidget*> heldInside;          // ancestors inside on the window's account
    bool telling = false;               // the events sent here pass the filter
};

class OvQtVulkanSpaceWindow : public QWindow {
public:
    explicit OvQtVulkanSpaceWindow(OvQtNativeVulkanSpace* owner);
    bool hasVulkan() const { return vulkanInstance() != nullptr; }
    uint64_t framesShown = 0; // redraws while exposed

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    Ov_UIElement* element() const;
    void redraw();
    void crossed(bool entered);
    OvQtNativeVulkanSpace* owner;
};

// The view of a Vulkan space, null for null.
OvQtNativeVulkanSpace* ovQtVulkanSpaceWidgetOf(const OvVulkanSpace* space);
