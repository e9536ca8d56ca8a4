/*
 * Fills, copies, compares and edits the record of export choices. Preferences are read once, at
 * creation; after that the record stands alone, and a setter changes only the record it is given.
 * Setters neither check ranges nor report a change, so a caller that wants to know compares with
 * an earlier copy through exportSettingsEqual. The name tables are indexed by the stored numbers,
 * which must therefore lie from 0 to below the matching COUNT.
 */
#include "document/export_settings.h"

#include "prefs_texts/app_preferences.h"

// Create and copy both allocate under this type, and the record holds only flags and numbers, so
// it owns nothing else.
OvTypeInfo exportSettingsType = OV_TYPE_INFO(ExportSettings, nullptr, 0);

// Position is the value: 1 finds "MultiplePages". These words stand in document files, so a
// changed spelling no longer matches files already written.
const char* const exportPaginationNames[EXPORT_PAGINATION_COUNT] = {"FitOnOnePage",
                                                                    "MultiplePages"};
// Follows the order of CommentStyle, so 9 gives "REM". A name left out would shift the later ones
// and leave a null at the end, without a compile error.
const char* const commentStyleNames[COMMENT_STYLE_COUNT] = {
    "None", "DoubleSlash", "TripleSlash", "SlashStar", "SlashDoubleStar", "SlashStarExclamation",
    "Hash", "Percent",     "Exclamation", "REM",       "Apostroph"};
// Runs parallel to exportFontPostScriptNames: font 2 is "Courier New" here and "CourierNewPSMT"
// there, so both tables change together.
const char* const exportFontNames[EXPORT_FONT_COUNT] = {"Andale Mono", "Courier", "Courier New",
                                                        "Menlo", "Monaco"};
const char* const exportFontPostScriptNames[EXPORT_FONT_COUNT] = {
    "AndaleMono", "Courier", "CourierNewPSMT", "Menlo-Regular", "Monaco"};

/*
 * Pooled records are not cleared, so every field is set here, in the order in which a new
 * document has always read the preferences.
 */
ExportSettings* exportSettingsCreate() {
    // A field added to the struct needs a line here and a term in exportSettingsEqual;
    // exportSettingsCopy takes it along by itself.
    auto* settings = ovNewStructOf<ExportSettings>(&exportSettingsType);
    settings->usePaddingSymmetry = prefsGetExportUsePaddingSymmetry();
    settings->margin = prefsGetExportMargin();
    settings->paddingX = prefsGetExportPaddingX();
    settings->paddingY = prefsGetExportPaddingY();
    settings->font = static_cast<int32_t>(prefsGetExportFont());
    settings->compressHeight = prefsGetExportCompressHeight();
    settings->addCommentSymbols = prefsGetExportAddCommentSymbols();
    settings->commentType = static_cast<int32_t>(prefsGetExportCommentType());
    settings->borderVisible = prefsGetExportBorderVisible();
    settings->gridVisible = prefsGetExportGridVisible();
    settings->useCMYK = prefsGetExportUseCMYK();
    settings->pagination = static_cast<int32_t>(prefsGetExportPagination());
    return settings;
}

ExportSettings* exportSettingsCopy(const ExportSettings* settings) {
    // The pooled record arrives with old contents, but the assignment below overwrites every
    // field; with no pointers inside, later edits to either record leave the other alone.
    auto* copy = ovNewStructOf<ExportSettings>(&exportSettingsType);
    *copy = *settings;
    return copy;
}

/*
 * Field by field, never by bytes: the record has padding, and doubles compare as numbers.
 */
bool exportSettingsEqual(const ExportSettings* a, const ExportSettings* b) {
    // Flags compare as stored bytes, so 1 and 2 would differ although both read as true. A NaN
    // length makes a record unequal even to itself.
    return a->borderVisible == b->borderVisible && a->gridVisible == b->gridVisible &&
           a->usePaddingSymmetry == b->usePaddingSymmetry && a->margin == b->margin &&
           a->paddingX == b->paddingX && a->paddingY == b->paddingY && a->font == b->font &&
           a->useCMYK == b->useCMYK && a->compressHeight == b->compressHeight &&
           a->addCommentSymbols == b->addCommentSymbols && a->commentType == b->commentType &&
           a->pagination == b->pagination;
}

bool exportSettingsGetBorderVisible(const ExportSettings* settings) {
    // Any nonzero byte counts as set.
    return settings->borderVisible != 0;
}

void exportSettingsSetBorderVisible(ExportSettings* settings, bool visible) {
    // Converting from bool stores exactly 0 or 1, which keeps the byte comparison in
    // exportSettingsEqual meaningful.
    settings->borderVisible = visible;
}

bool exportSettingsGetGridVisible(const ExportSettings* settings) {
    return settings->gridVisible != 0;
}

void exportSettingsSetGridVisible(ExportSettings* settings, bool visible) {
    settings->gridVisible = visible;
}

bool exportSettingsGetUsePaddingSymmetry(const ExportSettings* settings) {
    return settings->usePaddingSymmetry != 0;
}

void exportSettingsSetUsePaddingSymmetry(ExportSettings* settings, bool symmetric) {
    // The paddings keep their values when this flag changes.
    settings->usePaddingSymmetry = symmetric;
}

double exportSettingsGetMargin(const ExportSettings* settings) {
    return settings->margin;
}

void exportSettingsSetMargin(ExportSettings* settings, double margin) {
    settings->margin = margin;
}

double exportSettingsGetPaddingX(const ExportSettings* settings) {
    return settings->paddingX;
}

void exportSettingsSetPaddingX(ExportSettings* settings, double padding) {
    settings->paddingX = padding;
}

double exportSettingsGetPaddingY(const ExportSettings* settings) {
    return settings->paddingY;
}

void exportSettingsSetPaddingY(ExportSettings* settings, double padding) {
    settings->paddingY = padding;
}

int32_t exportSettingsGetFont(const ExportSettings* settings) {
    // The raw number, not necessarily an ExportFont; compare it with EXPORT_FONT_COUNT before
    // indexing either font table.
    return settings->font;
}

void exportSettingsSetFont(ExportSettings* settings, int32_t font) {
    settings->font = font;
}

bool exportSettingsGetUseCMYK(const ExportSettings* settings) {
    return settings->useCMYK != 0;
}

void exportSettingsSetUseCMYK(ExportSettings* settings, bool useCMYK) {
    settings->useCMYK = useCMYK;
}

bool exportSettingsGetCompressHeight(const ExportSettings* settings) {
    return settings->compressHeight != 0;
}

void exportSettingsSetCompressHeight(ExportSettings* settings, bool compress) {
    settings->compressHeight = compress;
}

bool exportSettingsGetAddCommentSymbols(const ExportSettings* settings) {
    return settings->addCommentSymbols != 0;
}

void exportSettingsSetAddCommentSymbols(ExportSettings* settings, bool add) {
    // Leaves commentType alone, so turning markers off and on again brings back the same style.
    settings->addCommentSymbols = add;
}

int32_t exportSettingsGetCommentType(const ExportSettings* settings) {
    return settings->commentType;
}

void exportSettingsSetCommentType(ExportSettings* settings, int32_t type) {
    settings->commentType = type;
}

int32_t exportSettingsGetPagination(const ExportSettings* settings) {
    return settings->pagination;
}

void exportSettingsSetPagination(ExportSettings* settings, int32_t pagination) {
    settings->pagination = pagination;
}
