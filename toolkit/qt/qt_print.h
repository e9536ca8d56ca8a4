// The one QPrinter of the run behind the toolkit's print settings (toolkit/print.h).
#pragma once

class QPrinter;

// Made on first use once a QApplication exists (null before), kept for the whole run so that
// the page layout and the printer chosen last stay.
QPrinter* ovQtSharedPrinter();
