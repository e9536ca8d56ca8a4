// Selects on Qt: a combo box whose rows mirror the entries in order, separators included.
#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>

#include "toolkit/menu.h"
#include "toolkit/native_view.h"
#include "toolkit/qt/qt_control_text.h"
#include "toolkit/qt/qt_menu_item.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/select.h"

namespace {

// A combo box stands for the select, and a row's index is also the index of its entry in the
// record. A user's choice goes from row index to entry to command. The functions below go the
// other way, from entry to index to row, so rows and entries must change together.
class OvQtNativeSelect : public QComboBox, public OvQtElementView {
public:
    explicit OvQtNativeSelect(OvSelect* select) : OvQtElementView(this), qtSelect(select) {
        setFocusPolicy(Qt::TabFocus);
        // activated comes for the user's choice only; the entry's own reaction runs first,
        // else the select's with the select as the element.
        connect(this, &QComboBox::activated, this, [this](int index) {
            // Qt uses -1 for no row; cast to uint64_t it would become a huge index.
            if (!qtSelect || index < 0) return;
            if (OvMenuItem* entry = ovGetSelectItemAt(qtSelect, uint64_t(index)))
                ovDispatchUICommand(&entry->head, OV_UI_PRESSED);
        });
    }
    void forgetElement() override { qtSelect = nullptr; }

    OvSelect* qtSelect; // the record, null once it let go
};

QComboBox* widgetOf(const OvSelect* select) {
    // A null native gives null here, which the callers test for.
    return qobject_cast<QComboBox*>(static_cast<QObject*>(select->head.native));
}

} // namespace

OvSelect* ovNewSelect(double width) {
    auto* select = ovNewStructOf<OvSelect>(&ovSelectType);
    auto* view = new OvQtNativeSelect(select);
    // The handle is stored as a QObject pointer because widgetOf casts it back from exactly that;
    // with two base classes, another base's address could differ.
    ovInitSelectRecord(select, static_cast<QObject*>(view));
    // Qualified because QComboBox has a setFrame(bool) of its own, which makes the bare name
    // ambiguous.
    view->OvQtElementView::setFrame({{0, 0}, {width, 25}});
    ovQtApplyFont(view, select->font);
    return select;
}

void ovAddSelectMenuItem(OvSelect* select, OvMenuItem* item, OvMenuItem* before) {
    QComboBox* widget = widgetOf(select);
    OvQtNativeMenuItem* action = ovQtMenuItemOf(item);
    if (widget && action) {
        // The first row put into an empty combo box becomes current, which would emit
        // currentIndexChanged.
        QSignalBlocker blocker(widget);
        int index = widget->count();
        // An index past the rows is cut to the row count, which appends.
        if (before) index = int(std::min<uint64_t>(ovGetChildIndex(&select->head, before), index));
        if (action->isSeparator())
            widget->insertSeparator(index);
        else
            widget->insertItem(index, action->title);
    }
    // Comes after the index lookup: with before at 1, inserting first would move it to 2 and the
    // new row would land behind it.
    ovInsertMenuChild(&select->head, item, before);
}

void ovSelectSelectItem(OvSelect* select, OvMenuItem* item) {
    uint64_t index = ovGetChildIndex(&select->head, item);
    // An index outside the entries leaves the selection as it is.
    if (index >= ovGetListCount(&select->entries)) return;
    ovSelectSelectIndex(select, index);
}

void ovSelectSelectIndex(OvSelect* select, uint64_t index) {
    QComboBox* widget = widgetOf(select);
    if (!widget || index >= uint64_t(widget->count())) return;
    QSignalBlocker blocker(widget);
    widget->setCurrentIndex(int(index));
}

void ovSetSelectEnabled(OvSelect* select, bool enabled) {
    if (QComboBox* widget = widgetOf(select)) widget->setEnabled(enabled);
}

void ovSetSelectVisible(OvSelect* select, bool visible) {
    ovSetNativeViewVisible(select->head.native, visible);
}

void ovRenameSelectEntryNative(OvSelect* select, OvMenuItem* item) {
    QComboBox* widget = widgetOf(select);
    OvQtNativeMenuItem* action = ovQtMenuItemOf(item);
    uint64_t index = ovGetChildIndex(&select->head, item);
    if (!widget || !action || index >= uint64_t(widget->count())) return;
    // The row holds its own copy of the title, so a changed one has to be written into it.
    widget->setItemText(int(index), action->title);
}
