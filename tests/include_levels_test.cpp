// The levels of the README's Architecture table hold in the code: every #include "…" of the
// product folders names a file of its own folder or of a folder its row allows. The table is
// read from the README itself, so the written levels and the enforced ones are one list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// One row of the table: folders such as "drawing/" or "drawing/*/" (every direct subfolder
// of drawing/) and what they may use.
struct Row {
    int level;
    std::vector<std::string> folders;
    std::vector<std::string> mayUse;
    std::string text; // the row as written, for messages
};

std::vector<std::string> backticked(const std::string& cell) {
    std::vector<std::string> out;
    static const std::regex token("`([^`]+)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), token);
         it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line.substr(1));
    std::string cell;
    while (std::getline(in, cell, '|'))
        cells.push_back(cell);
    return cells;
}

// The rows of the first table after the heading "## Architecture"; empty when there is none.
std::vector<Row> readRows(const std::string& readme) {
    std::vector<Row> rows;
    std::stringstream in(readme);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            if (inSection) break;
            inSection = line == "## Architecture";
            continue;
        }
        if (!inSection) continue;
        if (line.rfind("|", 0) != 0) {
            if (!rows.empty()) break;
            continue;
        }
        std::vector<std::string> cells = cellsOf(line);
        if (cells.size() < 3) continue;
        int level = std::atoi(cells[0].c_str());
        if (level <= 0) continue; // the header and the separator line
        rows.push_back(Row{level, backticked(cells[1]), backticked(cells[2]), line});
    }
    return rows;
}

struct Levels {
    std::vector<Row> rows;

    // The row folder that a concrete folder ("drawing/eps/") falls under: its own row, else
    // the "<parent>/*/" row of its parent; "" when no row covers it.
    std::string patternOf(const std::string& folder) const {
        for (const Row& row : rows)
            for (const std::string& f : row.folders)
                if (f == folder) return f;
        size_t cut = folder.find_last_of('/', folder.size() - 2);
        if (cut == std::string::npos) return "";
        std::string wildcard = folder.substr(0, cut + 1) + "*/";
        for (const Row& row : rows)
            for (const std::string& f : row.folders)
                if (f == wildcard) return f;
        return "";
    }

    const Row* rowOf(const std::string& pattern) const {
        for (const Row& row : rows)
            if (std::find(row.folders.begin(), row.folders.end(), pattern) != row.folders.end())
                return &row;
        return nullptr;
    }
};

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string joined(const std::vector<std::string>& items) {
    if (items.empty()) return "nothing of the project";
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

// "" when the file may include the path, else the complaint: file, line, include and rule.
std::string judge(const Levels& levels, const std::string& file, int line,
                  const std::string& include) {
    std::string where = file + ":" + std::to_string(line) + ": #include \"" + include + "\": ";
    std::string from = levels.patternOf(folderOf(file));
    if (from.empty()) return where + "the folder " + folderOf(file) + " has no row in the levels";
    if (folderOf(include) == folderOf(file)) return "";
    std::string to = levels.patternOf(folderOf(include));
    const Row* rule = levels.rowOf(from);
    if (!to.empty() &&
        std::find(rule->mayUse.begin(), rule->mayUse.end(), to) != rule->mayUse.end())
        return "";
    std::string target = to.empty() ? folderOf(include) + " is no folder of the levels; " : "";
    return where + target + from + " may use " + joined(rule->mayUse);
}

Levels readmeLevels() {
    return Levels{readRows(vexotest::readFile(std::string(VEXO_SOURCE_DIR) + "/README.md"))};
}

// The table itself: every folder it allows is a row of its own, never one of a higher level.
TEST(IncludeLevels, TableAllowsOnlyKnownFoldersAtItsLevelOrBelow) {
    Levels levels = readmeLevels();
    ASSERT_GE(levels.rows.size(), 6u) << "no levels table under \"## Architecture\" in README.md";
    for (const Row& row : levels.rows) {
        ASSERT_FALSE(row.folders.empty()) << row.text;
        for (const std::string& used : row.mayUse) {
            const Row* target = levels.rowOf(used);
            ASSERT_NE(target, nullptr) << used << " has no row: " << row.text;
            EXPECT_LE(target->level, row.level) << used << " lies above: " << row.text;
        }
    }
}

// The checker on includes the levels forbid and allow, the old circles among them.
TEST(IncludeLevels, JudgesIncludesByTheTable) {
    struct Case {
        const char* file;
        const char* include;
        const char* complaint; // "" when allowed
    };
    const Case cases[] = {
        {"document/palette.cpp", "prefs_texts/interface_texts.h", ""},
        {"document/chunk_draw.cpp", "app/glyphs.h",
         "document/ may use foundation/, drawing/, drawing/*/, toolkit/, prefs_texts/"},
        {"drawing/painter.h", "document/palette.h", "drawing/ may use foundation/, drawing/*/"},
        {"drawing/painter_kinds.cpp", "drawing/eps/eps_device.h", ""},
        {"drawing/eps/eps_device.cpp", "drawing/painter.h", ""},
        {"drawing/eps/eps_device.cpp", "drawing/eps/eps_device.h", ""},
        {"drawing/eps/eps_device.cpp", "drawing/svg/svg_device.h",
         "drawing/*/ may use foundation/, drawing/"},
        {"toolkit/qt/qt_font.cpp", "toolkit/font.h", ""},
        {"toolkit/font.cpp", "toolkit/qt/qt_native.h", "toolkit/ may use foundation/"},
        {"toolkit/font.cpp", "drawing/painter.h", "toolkit/ may use foundation/"},
        {"foundation/translator.cpp", "toolkit/app_slots.h",
         "foundation/ may use nothing of the project"},
        {"prefs_texts/app_preferences.cpp", "document/document.h", "prefs_texts/ may use"},
        {"editor/work.cpp", "app/app_views.h", "editor/ may use"},
        {"editor/work.cpp", "toolkit/qt/qt_native.h", "editor/ may use"},
        {"app/main.cpp", "editor/work.h", ""},
        {"document/layer.cpp", "tests/support/layer_walk.h",
         "tests/support/ is no folder of the levels"},
        {"document/parts/layer.cpp", "document/layer.h", "has no row in the levels"},
    };
    Levels levels = readmeLevels();
    for (const Case& c : cases) {
        std::string verdict = judge(levels, c.file, 7, c.include);
        if (*c.complaint == 0) {
            EXPECT_EQ(verdict, "") << c.file << " -> " << c.include;
        } else {
            EXPECT_NE(verdict.find(c.complaint), std::string::npos)
                << c.file << " -> " << c.include << ": " << verdict;
            EXPECT_EQ(verdict.rfind(std::string(c.file) + ":7: #include \"" + c.include + "\"", 0),
                      0u)
                << verdict;
        }
    }
}

// Every source file of the product folders, every quoted include in it.
TEST(IncludeLevels, EveryIncludeOfTheProductFoldersKeepsToTheLevels) {
    Levels levels = readmeLevels();
    ASSERT_FALSE(levels.rows.empty());
    std::set<std::string> roots;
    for (const Row& row : levels.rows)
        for (const std::string& folder : row.folders)
            roots.insert(folder.substr(0, folder.find('/')));
    const fs::path source(VEXO_SOURCE_DIR);
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> complaints;
    size_t files = 0;
    for (const std::string& root : roots) {
        if (!fs::is_directory(source / root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(source / root)) {
            std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            std::string file = fs::relative(entry.path(), source).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            int number = 0;
            files++;
            while (std::getline(in, text)) {
                number++;
                std::smatch match;
                if (!std::regex_search(text, match, includeLine)) continue;
                std::string verdict = judge(levels, file, number, match[1]);
                if (!verdict.empty()) complaints.push_back(verdict);
            }
        }
    }
    EXPECT_GT(files, 100u) << "the product folders were not found under " << VEXO_SOURCE_DIR;
    std::string all;
    for (const std::string& complaint : complaints)
        all += complaint + "\n";
    EXPECT_TRUE(complaints.empty()) << all;
}

} // namespace
