/*
 * Builds the panel's elements once, fills in the texts that depend on the language, and arranges
 * everything in four bands. Creation makes the elements without placing them, so aboutPanelLayout
 * has to run before they stand in the panel's space, and destruction must cope with both states.
 * aboutPanelUpdateTexts can run again at any time after creation to change the language. Both
 * buttons report to one handler, which tells them apart by their pointer.
 */
#include "app/panels/about_panel.h"

#include <cstdlib>

#include "app/app_commands.h"
#include "app/interface_metrics.h"
#include "app/panels/palette_window.h"
#include "app/panels/panel_elements.h"
#include "app/panels/panel_support.h"
#include "foundation/assert.h"
#include "foundation/cstring.h"
#include "foundation/float_image.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/image_set.h"
#include "toolkit/image_space.h"
#include "toolkit/label.h"
#include "toolkit/layout.h"
#include "toolkit/space.h"
#include "toolkit/system_services.h"

namespace {

constexpr double ICON_SIZE = 128;

OvLabel* newCentredLabel(const char* text) {
    OvLabel* label = panelNewLabel(1);
    ovSetLabelText(label, text);
    return label;
}

/*
 * A file that is missing or cannot be read comes back as one transparent pixel: the image
 * space then stays empty rather than showing that pixel blown up.
 */
OvImageSet* newIconSet() {
    // The path string is needed only for loading and is deleted before the image is looked at.
    OvString* path = ovNewApplicationIconPath();
    OvFloatImage* image = ovNewFloatImageWithFilePath(ovGetStringUTF8Pointer(path));
    ovDelete(path);
    OvImageSet* set = nullptr;
    if (image && image->width > 1 && image->height > 1)
        set = ovNewImageSet(image, static_cast<uint64_t>(ICON_SIZE),
                            static_cast<uint64_t>(ICON_SIZE), 0);
    // This function's own reference is dropped whether or not a set was made; the caller gets only
    // the set, or null.
    if (image) ovRelease(image);
    return set;
}

} // namespace

AboutPanel* aboutPanelCreate() {
    // The record starts zeroed, and every element pointer is then filled below.
    auto* panel = static_cast<AboutPanel*>(ovCallocOrFail(1, sizeof(AboutPanel)));
    InterfaceMetrics m = panelMetrics();
    // For interface size 1 this is 598 wide and 47 + 389 = 436 high.
    panel->space = ovNewSpace(static_cast<double>(m.paletteWidth),
                              static_cast<double>(m.stripHeight + m.row10Width));
    panel->headerSpace = panelNewBand(true);
    panel->titleLabel = panelNewTitleLabel();
    panel->infoSpace = panelNewBand(false);
    OvImageSet* icon = newIconSet();
    // The image space is made even without an icon, so layout and destruction need no special
    // case.
    panel->iconSpace = ovNewImageSpace(icon, 10, 10);
    if (icon) ovRelease(icon);
    OvString* name = ovNewApplicationName();
    panel->nameLabel = newCentredLabel(ovGetStringUTF8Pointer(name));
    ovDelete(name);
    ovSetLabelHeight(panel->nameLabel, 30);
    OvFont* large = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM_BOLD, OV_FONT_SIZE_LARGE);
    ovSetLabelFont(panel->nameLabel, large);
    ovRelease(large);
    // Left empty, like the button texts, because aboutPanelUpdateTexts fills it at the end of
    // creation.
    panel->versionLabel = newCentredLabel("");
    panel->linksSpace = panelNewBand(true);
    panel->helpButton = ovNewTextPushButton("", 10);
    panel->mailLabel = newCentredLabel(aboutSupportMail);
    ovSetLabelLink(panel->mailLabel, ovAllocSprintf(true, "mailto:%s", aboutSupportMail));
    panel->buttonsSpace = panelNewBand(false);
    panel->doneButton = ovNewTextPushButton("", 10);
    // The panel travels as the reaction's controller, which is how aboutPanelOnPressed gets it
    // back.
    ovAddUIReaction(&panel->helpButton->head, OV_UI_PRESSED, aboutPanelOnPressed, panel);
    ovAddUIReaction(&panel->doneButton->head, OV_UI_PRESSED, aboutPanelOnPressed, panel);
    // Has to come after the labels and buttons exist, since it writes to them without checking.
    aboutPanelUpdateTexts(panel);
    return panel;
}

/*
 * Until the first layout the elements stand in no space; those are deleted one by one, the
 * rest go with the panel's space.
 */
void aboutPanelDestroy(AboutPanel* panel) {
    if (!panel) return;
    // The list is built from the record and so must come before panelRecordDestroy. An element
    // added to the panel belongs here too, or it is left behind when the panel goes before its
    // first layout.
    Ov_UIElement* elements[] = {
        &panel->headerSpace->head,  &panel->infoSpace->head,    &panel->linksSpace->head,
        &panel->buttonsSpace->head, &panel->titleLabel->head,   &panel->iconSpace->head,
        &panel->nameLabel->head,    &panel->versionLabel->head, &panel->mailLabel->head,
        &panel->helpButton->head,   &panel->doneButton->head,
    };
    for (Ov_UIElement* element : elements)
        panelDeleteIfUnplaced(element);
    panelRecordDestroy(panel);
}

void aboutPanelUpdateTexts(AboutPanel* panel) {
    ovSetLabelText(panel->titleLabel, l10nGetText(TEXT_ABOUT_AND_HELP));
    OvString* version = ovNewApplicationVersionString();
    OvString* build = ovNewApplicationBuildString();
    // The format is a translated text, which the compiler cannot check: each translation must take
    // exactly two strings, the version and then the build.
    const char* format = l10nGetText(TEXT_VERSION_BUILD);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    ovSetLabelText(panel->versionLabel,
                   ovAllocSprintf(true, format, ovGetStringUTF8Pointer(version),
                                  ovGetStringUTF8Pointer(build)));
#pragma GCC diagnostic pop
    // Deleted only after formatting, which reads the characters of both strings.
    ovDelete(build);
    ovDelete(version);
    ovSetButtonText(panel->helpButton, l10nGetText(TEXT_MENU_ONLINE_HELP));
    ovSetButtonText(panel->doneButton, l10nGetText(TEXT_DONE));
}

/*
 * Four bands: the title, the icon with name and version, the mail link above the help
 * button, and Done. Each band's inner block has no space of its own, so its items stand in
 * the band's space.
 */
void aboutPanelLayout(AboutPanel* panel) {
    // The layout calls work on what was begun or added last, so their order is the arrangement: a
    // size or element call refers to the line just before it.
    const double pad = settingsLayout24;
    ovBeginLayoutBlock(panel->space, 0, 0, 0, 0);

    ovBeginLayoutGroup(36, pad, pad, 6, 6);
    ovSetLayoutItemElement(&panel->headerSpace->head);
    ovAddLayoutElement(&panel->titleLabel->head, 0, 400);

    ovBeginLayoutGroup(-1, pad, pad, 12, 12);
    ovSetLayoutItemElement(&panel->infoSpace->head);
    // A nested block puts the icon, the name and the version in rows of their own inside one band;
    // it must be closed before the next band begins.
    ovBeginLayoutBlockWithMargins(nullptr, 0, 0, 0, 0, 0, 0);
    ovBeginLayoutGroup(-1, 0, 0, 6, 12);
    ovAddLayoutElement(&panel->iconSpace->head, 0, 0);
    // Fixes the icon's cell, which keeps its place even when no icon was found.
    ovSetLayoutItemSize(ICON_SIZE, ICON_SIZE);
    ovBeginLayoutGroup(-1, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->nameLabel->head, 0, 0);
    ovBeginLayoutGroup(-1, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->versionLabel->head, 0, 0);
    ovEndLayoutBlock();

    ovBeginLayoutGroup(-1, pad, pad, 12, 12);
    ovSetLayoutItemElement(&panel->linksSpace->head);
    ovBeginLayoutBlockWithMargins(nullptr, 0, 0, 0, 0, 0, 0);
    ovBeginLayoutGroup(settingsLayout24b, 0, 0, 0, 0);
    // The whole band wide, not 120 points: the address is a setting of the build and the
    // label would cut a longer one off.
    ovAddLayoutElement(&panel->mailLabel->head, 0, 0);
    ovSetLayoutItemSize(0, -1);
    ovBeginLayoutGroup(settingsLayout24b, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->helpButton->head, 0, 0);
    ovEndLayoutBlock();

    ovBeginLayoutGroup(-1, pad, pad, 12, 12);
    ovSetLayoutItemElement(&panel->buttonsSpace->head);
    ovAddLayoutElement(&panel->doneButton->head, 0, 0);
    ovSetLayoutItemSize(settingsLayout84, -1);
    // Closes the outer block opened at the top; the two nested ones are already closed.
    ovEndLayoutBlock();
}

void aboutPanelRelayout(AboutPanel* panel) {
    aboutPanelLayout(panel);
}

OvSpace* aboutPanelGetSpace(AboutPanel* panel) {
    return panel->space;
}

void aboutPanelOnPressed(OvReaction reaction) {
    // The controller is the panel given at creation. Leaving the panel comes last, and the record
    // is not touched after it.
    auto* panel = static_cast<AboutPanel*>(reaction.controller);
    if (reaction.uiElement == panel->helpButton)
        appOpenHelp();
    else if (reaction.uiElement == panel->doneButton)
        paletteWindowLeavePanel();
}
