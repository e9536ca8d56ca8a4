// A function's name tells its file: a function whose name starts with the name of a module
// (the camel-case form of a header's name of two or more words, such as `documentView` for
// document_view.h) is declared in that module's header or in one of its parts
// (document_view_keys.h). One-word modules (`layer`, `cell`, `app`) name whole families whose
// functions rightly live in many files, so only the longer names pin a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

const char* const productFolders[] = {"foundation", "drawing",  "toolkit", "prefs_texts",
                                      "document",   "editor",   "app"};

// Headers that rightly declare functions of another module, each with the reason.
struct Exception {
    const char* header; // path from the source folder
    const char* module; // the camel-case module prefix the functions start with
};
const Exception exceptions[] = {
    // The undo actions' kinds are named after the settings or edits they take back; their
    // records and functions stay together with the undo action they are kinds of.
    {"editor/undo_action.h", "exportSettings"},
    {"editor/undo_action.h", "gridSettings"},
    {"editor/undo_action.h", "layerEdit"},
    // A colour's name is the palette's text; the colour id itself lives below the document.
    {"document/palette.h", "colorId"},
    // A device folder's internal header hands its files the device record behind a painter.
    {"drawing/opengl/opengl_internal.h", "openglDevice"},
    {"drawing/vulkan/vulkan_internal.h", "vulkanDevice"},
};

// "document_view_keys" -> "documentViewKeys".
std::string camelOf(const std::string& base) {
    std::string out;
    bool upper = false;
    for (char c : base) {
        if (c == '_') {
            upper = true;
            continue;
        }
        out += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

std::string moduleBase(const fs::path& header) {
    std::string base = header.stem().string();
    const std::string internal = "_internal";
    if (base.size() > internal.size() &&
        base.compare(base.size() - internal.size(), internal.size(), internal) == 0)
        base.erase(base.size() - internal.size());
    return base;
}

// True when `name` starts with `prefix` and the prefix ends at a word of the name.
bool startsWithWord(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.size() == prefix.size()) return true;
    char next = name[prefix.size()];
    return std::isupper(static_cast<unsigned char>(next)) ||
           std::isdigit(static_cast<unsigned char>(next));
}

// The functions a header declares at its top level (not members, not function pointers).
std::set<std::string> declaredFunctions(std::string text) {
    text = std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
    text = std::regex_replace(text, std::regex(R"(//[^\n]*)"), "");
    static const std::regex declaration(
        R"(^(?!return|typedef|using|if|while|for|switch)[A-Za-z_][\w:<>*&, ]*[\s*&]([a-z][A-Za-z0-9_]*)\s*\((?!\s*\*))",
        std::regex::multiline);
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration);
         it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// The longest module prefix of two words or more that the name starts with; "" for none.
std::string moduleOf(const std::string& name, const std::set<std::string>& modules) {
    std::string best;
    for (const std::string& module : modules)
        if (module.size() > best.size() && startsWithWord(name, module)) best = module;
    return best;
}

bool excepted(const std::string& header, const std::string& module) {
    for (const Exception& e : exceptions)
        if (header == e.header && module == e.module) return true;
    return false;
}

// Where a declaration belongs, or "" when the header is a right place.
std::string misplacement(const std::string& header, const std::string& headerModule,
                         const std::string& function, const std::set<std::string>& modules) {
    std::string module = moduleOf(function, modules);
    if (module.empty() || startsWithWord(headerModule, module) || excepted(header, module))
        return "";
    return module;
}

TEST(FunctionNames, JudgesADeclarationByTheLongestModuleItStartsWith) {
    const std::set<std::string> modules = {"documentView", "documentViewWindow", "exportPanel"};
    struct Case {
        const char* header;
        const char* headerModule;
        const char* function;
        const char* belongs; // "" when the header is right
    } cases[] = {
        {"editor/document_view.h", "documentView", "documentViewSetZoom", ""},
        {"editor/document_view_keys.h", "documentViewKeys", "documentViewKeyDown", ""},
        {"editor/canvas_controller.h", "canvasController", "documentViewKeyDown", "documentView"},
        {"app/document_view_window.h", "documentViewWindow", "documentViewWindowShow", ""},
        {"editor/document_view.h", "documentView", "documentViewWindowShow",
         "documentViewWindow"},
        {"app/export_output.h", "exportOutput", "exportPanelPrint", "exportPanel"},
        // A word that only begins like a module's is no part of it.
        {"app/app.h", "app", "exportPanelsCount", ""},
        {"editor/undo_action.h", "undoAction", "layerEditActionCreate", ""}, // one-word: free
    };
    for (const Case& c : cases)
        EXPECT_EQ(misplacement(c.header, c.headerModule, c.function, modules), c.belongs)
            << c.function << " in " << c.header;
    EXPECT_EQ(declaredFunctions("// void commentedOut(int);\nvoid documentViewA(int x);\n"
                                "    void member(int);\ntypedef void (*Hook)(int);\n"
                                "const char* documentViewB(const DocumentView* v,\n"
                                "                          int n); // trailing\n"),
              (std::set<std::string>{"documentViewA", "documentViewB"}));
}

TEST(FunctionNames, EveryProductHeaderDeclaresOnlyItsOwnModulesFunctions) {
    const fs::path source(VEXO_SOURCE_DIR);
    std::map<std::string, std::string> headers; // path from the source folder -> module
    for (const char* folder : productFolders)
        for (const auto& entry : fs::recursive_directory_iterator(source / folder))
            if (entry.is_regular_file() && entry.path().extension() == ".h")
                headers[fs::relative(entry.path(), source).generic_string()] =
                    camelOf(moduleBase(entry.path()));
    std::set<std::string> modules;
    for (const auto& [path, module] : headers)
        if (module.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos)
            modules.insert(module);
    ASSERT_GT(headers.size(), 100u) << "the product folders were not found under "
                                    << VEXO_SOURCE_DIR;

    std::set<std::string> usedExceptions;
    for (const auto& [path, module] : headers) {
        for (const std::string& function :
             declaredFunctions(vexotest::readFile((source / path).string()))) {
            std::string belongs = moduleOf(function, modules);
            if (!belongs.empty() && excepted(path, belongs)) usedExceptions.insert(path + belongs);
            EXPECT_EQ(misplacement(path, module, function, modules), "")
                << path << " declares " << function
                << "; its name says it belongs in the module of that name (its header or one "
                   "named after it with a further word)";
        }
    }
    for (const Exception& e : exceptions)
        EXPECT_TRUE(usedExceptions.count(std::string(e.header) + e.module))
            << "the exception for " << e.module << " in " << e.header
            << " is no longer needed: remove it";
}

} // namespace
