// The text files' generator: the header of the text ids comes from the English names, and a
// number or a name given twice, or a translation that names a number otherwise, stops the
// build with the file and line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

struct Generated {
    int status;
    std::string messages; // standard error
    std::string header;
};

// Runs the build's generator on English and German files of the given lines.
Generated generate(const std::string& english, const std::string& german) {
    const std::string dir = vexotest::scratchDir();
    const std::string eng = dir + "/eng.txt", deu = dir + "/deu.txt";
    const std::string header = dir + "/out/prefs_texts/text_ids.h";
    EXPECT_TRUE(vexotest::writeFile(eng, english));
    EXPECT_TRUE(vexotest::writeFile(deu, german));
    std::remove(header.c_str());
    std::string messages;
    int status = vexotest::runCommand("python3 " VEXO_SOURCE_DIR "/scripts/gen_texts.py --output " +
                                          dir + "/table.cpp --ids-header " + header +
                                          " --help-host h --support-mail m " + deu + " " + eng +
                                          " 2>&1 >/dev/null",
                                      &messages);
    return {status, messages, vexotest::readFile(header)};
}

// The header's line of a name, its alignment squeezed out.
std::string lineOf(const std::string& header, const std::string& name) {
    size_t at = header.find("    " + name + " ");
    if (at == std::string::npos) return "";
    std::string line = header.substr(at + 4, header.find('\n', at) - at - 4);
    for (size_t i; (i = line.find("  ")) != std::string::npos;)
        line.erase(i, 1);
    return line;
}

const char kEnglish[] = "# comment\n"
                        "1 TEXT_FIRST \"One \\\"quoted\\\" # not a note\"  # the first: a name\n"
                        "2 TEXT_SECOND \"Two\"\n";

TEST(TextFiles, TheHeaderNamesEveryEnglishNumber) {
    Generated g = generate(kEnglish, "2 TEXT_SECOND \"Zwei\"\n");
    ASSERT_EQ(g.status, 0) << g.messages;
    EXPECT_EQ(lineOf(g.header, "TEXT_FIRST"), "TEXT_FIRST = 1, // the first: a name");
    EXPECT_EQ(lineOf(g.header, "TEXT_SECOND"), "TEXT_SECOND = 2,");
    EXPECT_NE(g.header.find("TEXT_ID_LAST = TEXT_SECOND;"), std::string::npos) << g.header;
}

TEST(TextFiles, ANameOrANumberUsedTwiceFails) {
    const struct {
        const char* english;
        const char* german;
        const char* message;
    } cases[] = {
        {"1 TEXT_A \"a\"\n1 TEXT_B \"b\"\n", "", "eng.txt:2: id 1 given twice"},
        {"1 TEXT_A \"a\"\n2 TEXT_A \"b\"\n", "", "eng.txt:2: name TEXT_A given twice"},
        {kEnglish, "1 TEXT_FIRST \"a\"\n1 TEXT_FIRST \"b\"\n", "deu.txt:2: id 1 given twice"},
        {kEnglish, "1 TEXT_SECOND \"a\"\n", "deu.txt:1: id 1 is TEXT_FIRST in the English"},
        {kEnglish, "3 TEXT_THIRD \"a\"\n", "deu.txt:1: id 3 is not in the English texts"},
        {"1 \"a\"\n", "", "eng.txt:1: expected"},
        {"1 TEXT_A \"a\" b\n", "", "eng.txt:1: only a note"},
        {"1 TEXT_A \"a\n", "", "eng.txt:1: the text has no closing quote"},
    };
    for (const auto& c : cases) {
        Generated g = generate(c.english, c.german);
        EXPECT_NE(g.status, 0) << c.english << c.german;
        EXPECT_NE(g.messages.find(c.message), std::string::npos) << g.messages;
        EXPECT_EQ(g.header, "") << "no header from files that fail";
    }
}

} // namespace
