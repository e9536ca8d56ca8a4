#include "foundation/translator.h"

#include <cstdlib>

#include "foundation/assert.h"
#include "foundation/runtime.h"

namespace {

const char kNotFound[] = "String not found";

/*
 * Leaf data of the group and language trees: a malloc'd tree of the next level. The
 * configuration of that tree arrives as the content handed to ovAddTreeContent, so the
 * callbacks need no global state.
 */
void* newSubtree(const void*, void* configuration) {
    auto* tree = static_cast<OvTree*>(ovMallocOrFail(sizeof(OvTree)));
    ovInitTree(tree, static_cast<OvTreeConfiguration*>(configuration));
    return tree;
}

void deleteSubtree(void* data) {
    auto* tree = static_cast<OvTree*>(data);
    ovEmptyTree(tree);
    std::free(tree);
}

OvTreeConfiguration* newKeyedConfiguration(bool ownsSubtrees) {
    OvTreeConfiguration* c = ovNewTreeConfiguration(OV_TREE_KEY_UINT32 | OV_TREE_AVL);
    if (ownsSubtrees) {
        c->leafDataConstructor = newSubtree;
        c->leafDataDestructor = deleteSubtree;
    }
    return c;
}

// The process's one translator; the application record reaches it through ovGetTranslator.
OvTranslator* translator = nullptr;

OvTranslator* theTranslator() {
    OvTranslator* t = translator;
    OV_ASSERT(t && "the translator is not started");
    return t;
}

/*
 * The leaf data under `key`, created (through the constructor) when missing.
 */
void* findOrAddLeaf(OvTree* tree, uint32_t key, void* content) {
    OvTreeIterator it;
    ovInitTreeIterator(&it, tree);
    ovAddTreeContent(&it, &key, content, false);
    return ovGetTreeIteratorData(&it);
}

/*
 * The leaf data under `key`, or null.
 */
void* findLeaf(OvTree* tree, uint32_t key) {
    OvTreeIterator it;
    ovInitTreeIterator(&it, tree);
    if (!ovLocateTreeKey(&it, &key, false)) return nullptr;
    return ovGetTreeIteratorData(&it);
}

bool locateLanguage(OvListIterator* it, OvList* list, OvLanguageCode code) {
    ovInitListIterator(it, list);
    while (ovIterateListForward(it))
        if (*static_cast<OvLanguageCode*>(ovGetListCurrent(it)) == code) return true;
    return false;
}

OvLanguageCode* newLanguageEntry(OvLanguageCode code) {
    auto* entry = static_cast<OvLanguageCode*>(ovMallocOrFail(sizeof(OvLanguageCode)));
    *entry = code;
    return entry;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

/*
 * The translator and its three tree configurations; the group tree starts empty. The
 * record is malloc'd: there is only ever one.
 */
void ovStartTranslator() {
    OV_ASSERT(!translator && "the translator is already started");
    auto* t = static_cast<OvTranslator*>(ovMallocOrFail(sizeof(OvTranslator)));
    t->groupConfiguration = newKeyedConfiguration(true);
    t->languageConfiguration = newKeyedConfiguration(true);
    t->textConfiguration = newKeyedConfiguration(false);
    ovInitTree(&t->groups, t->groupConfiguration);
    ovInitList(&t->preferredLanguages);
    t->currentGroup = -1;
    t->insertLanguage = 0;
    translator = t;
}

/*
 * Emptying the group tree frees every language and text tree through the leaf
 * destructors; the texts themselves belong to the caller.
 */
void ovStopTranslator() {
    OvTranslator* t = theTranslator();
    ovEmptyTree(&t->groups);
    OvListIterator it;
    ovInitListIterator(&it, &t->preferredLanguages);
    while (ovIterateListForward(&it))
        std::free(ovGetListCurrent(&it));
    ovClearList(&t->preferredLanguages);
    ovRelease(t->textConfiguration);
    ovRelease(t->languageConfiguration);
    ovRelease(t->groupConfiguration);
    std::free(t);
    translator = nullptr;
}

OvTranslator* ovGetTranslator() {
    return translator;
}

int32_t ovRegisterTranslatorGroup() {
    OvTranslator* t = theTranslator();
    t->currentGroup += 1;
    return t->currentGroup;
}

void ovSetTranslatorInsertLanguage(OvLanguageCode code) {
    OvTranslator* t = theTranslator();
    t->insertLanguage = static_cast<int32_t>(code);
    OvListIterator it;
    if (!locateLanguage(&it, &t->preferredLanguages, code))
        ovAddListLast(&t->preferredLanguages, newLanguageEntry(code));
}

void ovInsertTranslatorString(uint32_t id, const char* text) {
    OvTranslator* t = theTranslator();
    OV_ASSERT(t->currentGroup >= 0 && "register a group before inserting texts");
    auto* languages = static_cast<OvTree*>(findOrAddLeaf(
        &t->groups, static_cast<uint32_t>(t->currentGroup), t->languageConfiguration));
    auto* texts = static_cast<OvTree*>(
        findOrAddLeaf(languages, static_cast<uint32_t>(t->insertLanguage), t->textConfiguration));
    OvTreeIterator it;
    ovInitTreeIterator(&it, texts);
    // The tree never writes through its content pointers; the text stays constant.
    ovAddTreeContent(&it, &id, const_cast<char*>(text), true);
}

/*
 * A listed language moves to the front. A Swiss German system shows German when only
 * German is listed; any other unlisted code goes in front as it is, so that lookups pass
 * over it to the next language that has texts.
 */
void ovSetTranslatorLanguagePreference(OvLanguageCode code) {
    OvTranslator* t = theTranslator();
    OvListIterator it;
    OvLanguageCode* entry = nullptr;
    if (locateLanguage(&it, &t->preferredLanguages, code) ||
        (ovMapLanguageCodeAlias(code) != code &&
         locateLanguage(&it, &t->preferredLanguages, ovMapLanguageCodeAlias(code)))) {
        entry = static_cast<OvLanguageCode*>(ovGetListCurrent(&it));
        ovRemoveListCurrent(&it);
    } else {
        entry = newLanguageEntry(code);
    }
    ovAddListFirst(&t->preferredLanguages, entry);
}

/*
 * One search for the group, then per preferred language two (language, then id) until a
 * language has the text.
 */
const char* ovTranslate(int32_t group, uint32_t id) {
    OvTranslator* t = theTranslator();
    if (group < 0) return kNotFound;
    auto* languages = static_cast<OvTree*>(findLeaf(&t->groups, static_cast<uint32_t>(group)));
    if (!languages) return kNotFound;
    OvListIterator it;
    ovInitListIterator(&it, &t->preferredLanguages);
    while (ovIterateListForward(&it)) {
        OvLanguageCode code = *static_cast<OvLanguageCode*>(ovGetListCurrent(&it));
        auto* texts = static_cast<OvTree*>(findLeaf(languages, code));
        if (!texts) continue;
        if (const void* text = findLeaf(texts, id)) return static_cast<const char*>(text);
    }
    return kNotFound;
}

/*
 * Up to three leading ASCII letters, lower-cased. Three letters are a code already
 * ("gsw-CH" stays gsw); two go through the table, so that "de_DE.UTF-8" gives deu; fewer,
 * or an empty name, give English.
 */
OvLanguageCode ovGetLanguageCode(const char* name) {
    OvLanguageCode code = 0;
    for (int i = 0; i < 3 && isAsciiLetter(name[i]); i++)
        code = code * 256 + static_cast<uint8_t>(name[i] | 0x20);
    if (code > 0xFFFF) return code;
    return ovMapTwoLetterLanguageCode(code);
}

OvLanguageCode ovMapLanguageCodeAlias(OvLanguageCode code) {
    return code == ovPackLanguageCode("gsw") ? ovPackLanguageCode("deu") : code;
}

/*
 * Every shipped language has its two-letter name here: without da and hi, a Danish or
 * Hindi system would fall back to English although its texts are registered.
 */
OvLanguageCode ovMapTwoLetterLanguageCode(OvLanguageCode twoLetters) {
    static constexpr struct {
        OvLanguageCode twoLetters;
        OvLanguageCode code;
    } table[] = {
        {ovPackLanguageCode("da"), ovPackLanguageCode("dan")},
        {ovPackLanguageCode("de"), ovPackLanguageCode("deu")},
        {ovPackLanguageCode("en"), ovPackLanguageCode("eng")},
        {ovPackLanguageCode("es"), ovPackLanguageCode("spa")},
        {ovPackLanguageCode("fr"), ovPackLanguageCode("fra")},
        {ovPackLanguageCode("hi"), ovPackLanguageCode("hin")},
        {ovPackLanguageCode("ja"), ovPackLanguageCode("jpn")},
        {ovPackLanguageCode("zh"), ovPackLanguageCode("zho")},
    };
    for (const auto& entry : table)
        if (entry.twoLetters == twoLetters) return entry.code;
    return ovPackLanguageCode("eng");
}
