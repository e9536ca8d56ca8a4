// The application's 39 settings in the typed preference store: registration with their
// defaults and ranges at start-up, and one getter and one setter (or toggle) per key.
// Nothing is cached: every getter asks the store. Grid and export keys double as the
// defaults of new documents and the memory of the last settings used.
#pragma once
#include <cstdint>

#include "foundation/translator.h"

struct OvString;

// Registration: run once before any preference is read. Every key missing or out of range
// gets its default; valid stored values stay.
void prefsRegisterAll();    // all 39, in table order
void prefsRegisterApp();    // keys 1-15
void prefsRegisterView();   // keys 16-19
void prefsRegisterGrid();   // keys 20-26
void prefsRegisterExport(); // keys 27-39

// The range that registration enforces for a number key (integers widened to double);
// false for keys without a range. Readers of documents clamp to the same ranges.
bool prefsGetKeyRange(const char* key, double* minimum, double* maximum);

// Application keys. Setters marked "publishes" send an appTopic message when the value
// changed (doubles compared for equality).
OvString* prefsGetLastOpenedVersion(); // new string (ovDelete); empty when unset
void prefsSetLastOpenedVersion(const char* version);
OvLanguageCode prefsGetPreferredLanguage(); // 0 follows the system
// Publishes message 3; in any case the system's languages are put in front of the
// translator's list again, and a code other than 0 before them.
void prefsSetPreferredLanguage(OvLanguageCode code);
bool prefsGetFlipScrollNavigation();
bool prefsToggleFlipScrollNavigation(); // the new value
double prefsGetScrollSpeed();
void prefsSetScrollSpeed(double speed);
bool prefsGetFlipScrollZoom();
bool prefsToggleFlipScrollZoom();
int64_t prefsGetTabToSpacesCount();
void prefsSetTabToSpacesCount(int64_t count);
uint32_t prefsGetToolsAppearance();                // 0 light, 1 dark, 2 system
void prefsSetToolsAppearance(uint32_t appearance); // publishes message 1
uint32_t prefsGetToolsSize();                      // InterfaceSize: 0 small, 1 medium, 2 large
void prefsSetToolsSize(uint32_t size);             // publishes message 1 once the App exists
bool prefsGetAutoCloseTools();
bool prefsToggleAutoCloseTools();
bool prefsGetToolTipsVisible();
bool prefsToggleToolTipsVisible();
bool prefsGetColorValuesVisible();
bool prefsToggleColorValuesVisible();
bool prefsGetColorValuesInCMYK();
void prefsSetColorValuesInCMYK(bool inCMYK);
uint32_t prefsGetGraphicsEngine();            // GraphicsEngine: 0 OpenGL, 1 the batched GPU engine
void prefsSetGraphicsEngine(uint32_t engine); // publishes message 0 once the App exists
double prefsGetRulerSize();
void prefsSetRulerSize(double size); // publishes message 2
double prefsGetGridOpacity();
void prefsSetGridOpacity(double opacity); // publishes message 2

// View keys: what a new document view starts with.
uint32_t prefsGetCurrentTool(); // ToolKind
void prefsSetCurrentTool(uint32_t tool);
bool prefsGetGridVisible();
void prefsSetGridVisible(bool visible);
bool prefsGetRulerVisible();
void prefsSetRulerVisible(bool visible);
bool prefsGetCrosshairVisible();
void prefsSetCrosshairVisible(bool visible);

// Grid keys: the grid settings of new documents.
bool prefsGetGridSubdivisionsVisible();
void prefsSetGridSubdivisionsVisible(bool visible);
int64_t prefsGetGridSubdivisionsCount();
void prefsSetGridSubdivisionsCount(int64_t count);
double prefsGetGridSpacing(); // points
void prefsSetGridSpacing(double spacing);
uint32_t prefsGetGridSpacingUnit(); // LengthUnit
void prefsSetGridSpacingUnit(uint32_t unit);
double prefsGetGridLinesWidth(); // points
void prefsSetGridLinesWidth(double width);
uint32_t prefsGetGridLinesWidthUnit(); // LengthUnit
void prefsSetGridLinesWidthUnit(uint32_t unit);
bool prefsGetPageBoundariesVisible();
void prefsSetPageBoundariesVisible(bool visible);

// Export keys: the export settings of new documents, and the export panel's format.
uint32_t prefsGetExportFormat(); // ExportFormat: 0 txt, 1 eps, 2 svg, 3 pdf, 4 print
void prefsSetExportFormat(uint32_t format);
double prefsGetExportMargin(); // grid squares
void prefsSetExportMargin(double margin);
double prefsGetExportPaddingX();
void prefsSetExportPaddingX(double padding);
double prefsGetExportPaddingY();
void prefsSetExportPaddingY(double padding);
bool prefsGetExportUsePaddingSymmetry();
void prefsSetExportUsePaddingSymmetry(bool symmetric);
uint32_t prefsGetExportFont(); // ExportFont
void prefsSetExportFont(uint32_t font);
bool prefsGetExportCompressHeight();
void prefsSetExportCompressHeight(bool compress);
bool prefsGetExportAddCommentSymbols();
void prefsSetExportAddCommentSymbols(bool add);
uint32_t prefsGetExportCommentType(); // CommentStyle
void prefsSetExportCommentType(uint32_t type);
bool prefsGetExportBorderVisible();
void prefsSetExportBorderVisible(bool visible);
bool prefsGetExportGridVisible();
void prefsSetExportGridVisible(bool visible);
bool prefsGetExportUseCMYK();
void prefsSetExportUseCMYK(bool useCMYK);
uint32_t prefsGetExportPagination(); // 0 fit on one page, 1 multiple pages
void prefsSetExportPagination(uint32_t pagination);
