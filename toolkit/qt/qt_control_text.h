// What the Qt controls share about their texts, fonts and colours: titles without mnemonics,
// the toolkit's fonts and colours applied to a widget.
#pragma once
#include <QPalette>
#include <QString>
#include <QWidget>

#include "foundation/colour.h"
#include "toolkit/font.h"

// A title as the widget shows it: empty for null, and '&' doubled, so that Qt makes no
// mnemonic shortcut that would compete with the toolkit's own shortcuts.
QString ovQtTitleOf(const char* text);
QString ovQtTextOf(const char* text); // empty for null
// The font's native font on the widget; nothing for a font without one.
void ovQtApplyFont(QWidget* widget, const OvFont* font);
// Applies the font and makes it the record's `held` font: the new one retained (null may
// be given), the one held before released.
void ovQtReplaceFont(QWidget* widget, OvFont** held, OvFont* font);
// The colour (taken as 8-bit RGBA) in the palette role, or the system label colour for null.
void ovQtApplyTextColor(QWidget* widget, QPalette::ColorRole role, const OvColor* color);
// A new string (ovDelete it) with the text's UTF-8 bytes.
struct OvString;
OvString* ovQtNewString(const QString& text);
// The Qt alignment of a stored text alignment for the element, mirrored when its enclosing
// space runs right to left.
struct Ov_UIElement;
Qt::Alignment ovQtElementTextAlignment(const Ov_UIElement* element, int32_t alignment);
