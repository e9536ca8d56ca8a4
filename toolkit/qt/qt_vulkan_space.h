// The native view of the Vulkan space: a widget holding, in a window container, the Vulkan
// window that the painter draws into. The window gets the input and the exposures: it makes
// commands of them for the space's element, and redraws (command 0) when shown, exposed or
// asked to.
#pragma once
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

    OvVulkanSpace* qtVulkanSpace;  // the record, null once it let go
    OvQtVulkanSpaceWindow* window; // owned by the container
    QWidget* container;            // a child filling the view

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class OvQtVulkanSpaceWindow : public QWindow {
public:
    explicit OvQtVulkanSpaceWindow(OvQtNativeVulkanSpace* owner);
    bool hasVulkan() const { return vulkanInstance() != nullptr; }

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
